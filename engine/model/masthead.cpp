/*
 * Finds the institution a masthead names by searching its lines, top-most first, for known terms.
 * Both search patterns and their lookup tables are built once from the institution table and then
 * shared by every call. Text is lower-cased before matching because the terms are lower-case, and
 * the spaceless search runs only when the ordinary one finds nothing.
 */
#include "engine/model/masthead.h"

#include <algorithm>
#include <utility>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/model/institution_terms.h"

namespace cw {
namespace {

// Puts a backslash before pattern characters so that a term is matched literally.
std::string escaped(std::string_view literal) {
  static constexpr std::string_view kSpecial = R"(.^$|?*+()[]{}\/-)";
  std::string text;
  for (char c : literal) {
    if (kSpecial.find(c) != std::string_view::npos) text += '\\';
    text += c;
  }
  return text;
}

std::string without_spaces(std::string_view text) {
  std::string compact;
  for (char c : text) {
    if (c != ' ') compact += c;
  }
  return compact;
}

// Longest first; equal lengths keep table order.
template <typename Pairs>
void longest_first(Pairs& pairs) {
  // Alternation takes the first branch that fits, so with "ab" ahead of "abc" the longer term
  // would never be matched.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

struct Matcher {
  std::vector<std::pair<std::string, std::string>> term_to_key;
  std::vector<std::pair<std::string, std::string>> compact_to_key;
  // Placeholder patterns, replaced in the constructor once the tables are filled.
  Regex terms{"x"};
  Regex compact{"x"};

  Matcher() {
    for (const InstitutionTerms& entry : INSTITUTIONS) {
      for (std::string_view term : entry.terms) {
        if (!term.empty()) term_to_key.emplace_back(std::string(term), std::string(entry.key));
      }
    }
    for (const auto& [term, key] : term_to_key) {
      std::string form = without_spaces(term);
      // Length is counted without spaces: "ab cdef" has six letters and stays, "ab cde" has five
      // and is dropped.
      if (form.size() < COMPACT_MIN_LENGTH) continue;
      const bool known = std::any_of(compact_to_key.begin(), compact_to_key.end(),
                                     [&](const auto& entry) { return entry.first == form; });
      // When two terms shrink to the same form, the first in table order keeps it.
      if (!known) compact_to_key.emplace_back(std::move(form), key);
    }
    auto sorted_terms = term_to_key;
    longest_first(sorted_terms);
    auto sorted_compact = compact_to_key;
    longest_first(sorted_compact);
    // The lookbehind stops a term from matching inside a longer word; nothing guards its end, so a
    // term may match the start of one.
    std::string pattern = "(?<![a-z])(";
    for (std::size_t index = 0; index < sorted_terms.size(); ++index) {
      if (index > 0) pattern += '|';
      pattern += escaped(sorted_terms[index].first);
    }
    terms = Regex(pattern + ")");
    std::string compact_pattern;
    for (std::size_t index = 0; index < sorted_compact.size(); ++index) {
      if (index > 0) compact_pattern += '|';
      compact_pattern += escaped(sorted_compact[index].first);
    }
    // No lookbehind here, since with the spaces gone a letter from the previous word may stand
    // right before the name.
    compact = Regex(compact_pattern);
  }

  // The matched text must equal a stored form exactly; if a term is listed under two keys, the
  // earlier entry wins.
  static std::optional<std::string> key_of(const std::vector<std::pair<std::string, std::string>>& table,
                                           const std::string& text) {
    for (const auto& [form, key] : table) {
      if (form == text) return key;
    }
    return std::nullopt;
  }
};

const Matcher& matcher() {
  static const Matcher instance;
  return instance;
}

}  // namespace

std::size_t institution_term_count() { return matcher().term_to_key.size(); }
std::size_t compact_form_count() { return matcher().compact_to_key.size(); }

std::optional<std::string> institution_in(std::string_view text) {
  const Matcher& tables = matcher();
  const std::string lowered = to_lower(text);
  // Group 1 holds the term itself.
  if (auto found = tables.terms.search(lowered)) return Matcher::key_of(tables.term_to_key, found->str(1));
  if (auto found = tables.compact.search(without_spaces(lowered))) {
    return Matcher::key_of(tables.compact_to_key, found->str());
  }
  return std::nullopt;
}

std::vector<Word> masthead_words(const WordDocument& document) {
  std::vector<Word> words;
  if (!document.pages.empty()) {
    const PageWords& first = document.pages.front();
    // On a page 800 points high the floor is 640, so a word whose bottom edge is at 639 is left
    // out even if its top reaches into the band.
    const double band_floor = first.height * (1.0 - MASTHEAD_FRACTION);
    for (const Word& word : first.words) {
      if (word.y0 >= band_floor) words.push_back(word);
    }
  }
  // Added even when the document holds no pages.
  words.insert(words.end(), document.masthead.begin(), document.masthead.end());
  return words;
}

std::optional<std::string> institution_of(const std::vector<Word>& words) {
  // Each line is searched by itself, so a name broken over two lines is not joined.
  for (const auto& line : rows_by_y(words)) {
    if (auto key = institution_in(line_text(line))) return key;
  }
  return std::nullopt;
}

}  // namespace cw
