#pragma once
// Two views of a statement description that the learning layers share: the exact
// vendor key (no digits, punctuation, case, spaces or rail words) and the cleaned
// words for the n-gram model.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cw::categorise {

// Rail, corporate and short common words left out of keys.
const std::set<std::string, std::less<>>& stopwords();

// The maximal runs of the letters A to Z in the upper-cased description.
std::vector<std::string> description_words(std::string_view description);
// The words that are no stopwords joined by single spaces, or all the words when
// every one is a stopword.
std::string clean_text(std::string_view description);
// clean_text without its spaces.
std::string vendor_key(std::string_view description);
// The distinct non-stopwords of three or more letters.
std::set<std::string> identity_words(std::string_view description);

}  // namespace cw::categorise
