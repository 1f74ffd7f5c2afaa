/*
 * Reduces a statement description to its A to Z words and derives the keys from them. Both
 * clean_text and identity_words start from description_words and drop stopwords, but only
 * clean_text falls back to all the words when nothing else is left. vendor_key builds on
 * clean_text and so inherits that fallback.
 */
#include "engine/categorise/text.h"

#include <algorithm>

#include "engine/core/unicode.h"

namespace cw::categorise {

// Entries must be single runs of capital letters, as description_words yields them. "E-TRANSFER"
// arrives as "E" and "TRANSFER", both listed; "ETRANSFER" covers the unbroken spelling.
const std::set<std::string, std::less<>>& stopwords() {
  static const std::set<std::string, std::less<>> words = {
      "ACCOUNT", "AND",     "AUTODEP", "AUTODEPOSIT", "BANKING",  "BILL",     "BUSINESS", "CANADA",    "CHECK",
      "CHEQUE",  "COMPANY", "CORP",    "DEBIT",       "DEPOSIT",  "DIRECT",   "DRAFT",    "DUES",      "E",
      "EFT",     "ENTERPRISES", "ETRANSFER", "FEES",   "FOR",      "FROM",     "GROUP",    "HOLDINGS",  "INC",
      "INTERAC", "LIMITED", "LTD",     "MASTERCARD",  "MISC",     "MOBILE",   "MONTHLY",  "ONLINE",    "PAD",
      "PAYMENT", "PAYMENTS", "POS",    "PURCHASE",    "RCVD",     "REALTIME", "RECEIVED", "SENT",      "SERVICE",
      "SERVICES", "TFR",    "THE",     "TO",          "TRANSFER", "UTILITY",  "VISA"};
  return words;
}

std::vector<std::string> description_words(std::string_view description) {
  // Bytes of multi-byte characters are all above 0x7F, so an ASCII scan of the
  // UTF-8 text finds the runs of A to Z exactly.
  const bool ascii = std::all_of(description.begin(), description.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  std::string upper;
  if (ascii) {
    // ASCII upper-cases to ASCII; the full mapping is only needed beyond it.
    upper.reserve(description.size());
    for (const char c : description) upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  } else {
    // Letters still outside A to Z after upper-casing split words: "Café Roma" gives "CAF" and
    // "ROMA".
    upper = to_upper(description);
  }
  std::vector<std::string> words;
  std::string word;
  for (const char c : upper) {
    if (c >= 'A' && c <= 'Z') {
      word.push_back(c);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has no guaranteed content, so it is cleared before the next run.
      word.clear();
    }
  }
  // A run that reaches the end of the text has no separator to close it.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string clean_text(std::string_view description) {
  const std::vector<std::string> words = description_words(description);
  std::string kept;
  for (const std::string& word : words) {
    if (stopwords().contains(word)) continue;
    if (!kept.empty()) kept.push_back(' ');
    kept += word;
  }
  // "Monthly fees" holds only stopwords and comes back as "MONTHLY FEES"; "1234" has no words at
  // all and gives "".
  if (!kept.empty()) return kept;
  std::string all;
  for (const std::string& word : words) {
    if (!all.empty()) all.push_back(' ');
    all += word;
  }
  return all;
}

// "POS Purchase Corner-Shop #12" cleans to "CORNER SHOP" and gives "CORNERSHOP", the same key as
// "cornershop".
std::string vendor_key(std::string_view description) {
  std::string key;
  for (const char c : clean_text(description)) {
    if (c != ' ') key.push_back(c);
  }
  return key;
}

std::set<std::string> identity_words(std::string_view description) {
  std::set<std::string> words;
  for (std::string& word : description_words(description)) {
    if (word.size() >= 3 && !stopwords().contains(word)) words.insert(std::move(word));
  }
  return words;
}

}  // namespace cw::categorise
