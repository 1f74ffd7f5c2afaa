#pragma once
// Reading one column of a line after a document's close by what it is: the document's own
// marks (its dates, contact, registration) judged and set aside, then a heading or a
// standing line, a sentence, labels of the closed list with their values, or a row of
// its own values. Shared by what reads the close and what reads the document's own print.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/regex.h"
#include "engine/documents/after_close.h"

namespace cw::documents::internal {

// What reading a column tells beyond whether it is the document's own.
struct Seen {
  std::vector<std::pair<std::string, std::string>> codes;  // what each code is, its value
  bool own_date = false;   // it printed a date of the document's own
  bool party = false;      // it named the party its first page bills, under a party's label
  bool processor = false;  // it named a card processor
  bool declined = false;   // it said the card was declined
  bool tie = false;        // it ties what follows to the document (see AfterClose::tied)
};

// What a column is read against.
struct Context {
  const OwnPrint& own;
  bool numbered;  // its page printed the document's own number after the close
  bool figured;   // its line prints money, which the caller judges
  // It stands on a card slip: below a card's or a network's line, or beside one. Off a
  // slip a reference's label prints a document's number, no transaction's code.
  bool on_slip = true;
};

// Whether a column of a line after the close is one of the kinds a document prints there.
bool read_column(const std::string& column, const Context& context, Seen& seen);
// The codes of a transaction a line of the document's own print names: its till, table,
// server, card, counts.
std::vector<std::pair<std::string, std::string>> printed_codes(std::string_view text, const OwnPrint& own);

// What a transaction's code is, as the codes are compared: its kind's name, or the label
// it is printed under ("AID", "ITEMS", "POINTS EARNED").
std::string code_key(CodeKind kind, std::string_view label);
std::string code_key(CodeKind kind);
// The numbers the text prints after an account's or a customer's label, as compared; a
// card printed masked there is none.
std::set<std::string> account_numbers(std::string_view text);

// A provincial registration: a Quebec sales tax number ("1234567890 TQ0001"), a British
// Columbia or Saskatchewan PST number ("PST-1234-5678").
const Regex& provincial_pattern();
// Every digit of a text, in order.
std::string digits_of_all(std::string_view text);

// The token without the punctuation around it.
std::string_view core_of(std::string_view token);
bool has_digit(std::string_view text);
// The digits of a text, its last ten at most (a phone's).
std::string digits_of(std::string_view text);
// Whether a word (a name key piece) only says a number follows ("No", "Number").
bool number_word(const std::string& word);
// The text with the spans [start, end) written as `with`.
std::string replaced(const std::string& text, std::vector<std::pair<std::size_t, std::size_t>> spans,
                     std::string_view with);

// The times of day the text prints ("14:32", "2:32 pm", "10:15:42"), in minutes.
std::vector<int> times_in(std::string_view text);
// A due date's label, ending just before its date, within the window.
const Regex& due_label();
inline constexpr std::size_t kDueLabelWindow = 24;
// The text before a date at `start` that its due label may stand in: at most the window's
// bytes, begun on a character of its own, so a letter such as "é" is never cut in half.
inline std::string_view due_label_window(std::string_view text, std::size_t start) {
  std::size_t from = start > kDueLabelWindow ? start - kDueLabelWindow : 0;
  while (from < start && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
  return text.substr(from, start - from);
}
// A phone number as a page prints one, its groups parted; an e-mail or a web address; an
// address as compared (lower case, no scheme, "www." or closing slash).
const Regex& phone_pattern();
const Regex& address_pattern();
std::string address_key(std::string_view text);

}  // namespace cw::documents::internal
