#include "engine/documents/after_close.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/documents/invoice_text.h"
#include "engine/documents/invoice_totals.h"
#include "engine/documents/registration.h"
#include "engine/documents/suppliers.h"
#include "engine/documents/text.h"

namespace cw::documents {
namespace {

// The labels under which a first page names another party than the document's own
// business: whom it bills, ships to or ships by, whom it is for.
const Regex& party_label() {
  static const Regex pattern(
      R"((?i)^\W*(?:bill(?:ed)?\s+to|sold\s+to|ship(?:ped)?\s+(?:to|via)|via|carrier|courier|deliver(?:ed)?\s+to)"
      R"(|invoice\s+to|customer|client|attention|attn|c/o|care\s+of|factur[ée]r?\s+[àa]|vendu\s+[àa])"
      R"(|livr[ée]r?\s+[àa]|exp[ée]di[ée]r?\s+(?:[àa]|par))\b\W*)");
  return pattern;
}

// How many lines under a party's label alone may be that party's name and address.
constexpr int kPartyLines = 4;

// A remittance label: the name and address after it (or under it, where the label stands
// alone) are the payee's, the document's own or its parent company's; or the card
// processor's a sentence names ("Payments processed by Square Inc.").
const Regex& remit_label() {
  static const Regex pattern(
      R"re((?i)^\W*(?:please\s+)?(?:(?P<remit>remit(?:\s+payment)?\s+to|send\s+payment\s+to|mail\s+(?:payment\s+)?to))re"
      R"re(|remettre\s+[àa]|(?:faire\s+(?:les\s+|vos\s+)?ch[èe]ques\s+)?(?:payables?\s+)?[àa]\s+l['’]ordre\s+de)re"
      R"re(|(?:make\s+(?:all\s+)?)?(?:cheques?|checks?)\s+payable\s+to|payable\s+to)re"
      R"re(|(?:payments?\s+)?(?:by\s+|via\s+)?(?:direct\s+deposit|e-?transfer|wire\s+transfer|eft)\s+to)re"
      R"re(|(?P<by>payments?\s+processed\s+by|powered\s+by))\s*:?)re");
  return pattern;
}

// How many lines under a remittance label alone may be the payee's name and address; one
// fewer after a label with the name beside it.
constexpr int kRemitLines = 3;

// Words after which a number is a reference a card slip, a till or a stub prints: an
// authorisation, a terminal, a lane, an account.
bool reference_label(const std::string& word) {
  static const std::set<std::string> words = {
      "AUTH",        "AUTHORIZATION", "AUTHORISATION", "AUTORISATION", "AUTOR",    "APPROVAL", "APPROVED", "APPROUVE",
      "CODE",        "REF",           "REFERENCE",     "TERMINAL",     "TERM",     "TID",      "MID",      "ID",
      "TRANS",       "TRANSACTION",   "TXN",           "SEQ",          "SEQUENCE", "BATCH",    "LOT",      "TRACE",
      "ACCOUNT",     "ACCT",          "COMPTE",        "CUSTOMER",     "CLIENT",   "CASHIER",  "CAISSIER", "CAISSIERE",
      "SERVER",      "SERVEUR",       "SERVEUSE",      "CLERK",        "OPERATOR", "LANE",     "CAISSE",   "REGISTER",
      "REG",         "STORE",         "MAGASIN",       "TILL",         "STATION",  "NO",       "NUMBER",   "NUMERO",
      "NUM",         "AID",           "TVR",           "TSI",          "ARQC",     "TC",       "POINTS",   "ITEMS",
      "COUNT",       "QTY",           "BOX",           "CP",           "PAGE",     "OF",       "NET",      "TRANSIT",
      "INSTITUTION", "BRANCH",        "MERCHANT",      "DECLINED",     "REFUSE"};
  return words.contains(word);
}

// Words after a figure of days, months or years ("Net 30 days").
bool unit_word(const std::string& word) {
  static const std::set<std::string> words = {"DAYS",  "DAY",  "JOURS", "JOUR", "MONTHS", "MONTH", "MOIS",
                                              "YEARS", "YEAR", "ANS",   "AN",   "HOURS",  "HRS",   "HEURES"};
  return words.contains(word);
}

// A printing date's label: a reprint dates itself when it was printed, which says nothing
// of whose it is. A due or statement date the document did not print before its close
// is another bill's as likely as its own (a coupon book's next month): it needs the
// document's number on its page.
const Regex& printing_date_label() {
  static const Regex pattern(
      R"((?i)(?:\bprinted(?:\s+on)?|\bprint\s+date|\bdate\s+printed|\bimprim[ée]e?\s+le)\s*:?\s*$)");
  return pattern;
}
constexpr std::size_t kDateLabelWindow = 24;

// A card's number printed masked ("************1234", "XXXX-XXXX-XXXX-4421").
const Regex& masked_number() {
  static const Regex pattern(R"(^(?:[*xX•#]{3,}[-\s]?)+\d{0,4}$)");
  return pattern;
}
const Regex& mask_alone() {
  static const Regex pattern(R"(^[*xX•#-]{3,}$)");
  return pattern;
}
const Regex& percent_or_time() {
  static const Regex pattern(R"(^(?:\d{1,3}(?:[.,]\d{1,3})?\s*%|\d{1,2}:\d{2}(?::\d{2})?(?:[ap]m)?)$)");
  return pattern;
}
// Phrases of a document's own parts whose words alone would be another document's: "due
// upon receipt", a "remittance slip" (not a packing slip), a "statement date", a payment's
// "RECEIPT" heading its tender (not a delivery receipt).
const Regex& own_phrases() {
  static const Regex pattern(
      R"((?i)\b(?:upon|on)\s+receipt\b|\bsur\s+r[ée]ception\b)"
      R"(|\b(?:remittance|payment|deposit)\s+(?:slip|stub|coupon|portion|advice)\b|\bstatement\s+date\b)"
      R"(|^\W*(?:payment\s+)?receipt(?:\s+of\s+payment)?\W*$)");
  return pattern;
}

// Whether a line prints a document's number label: no payee's name nor its address.
bool number_label_in(const std::string& text) {
  static const Regex pattern(R"((?i)\b(?:invoice|inv|receipt|facture|account|acct|customer|client)\b)");
  return pattern.search(text).has_value();
}

// The token without the punctuation around it.
std::string_view core_of(std::string_view token) {
  constexpr std::string_view kAround = ".,;:!?()[]{}\"'*_-/\\|#<>";
  while (!token.empty() && kAround.find(token.front()) != std::string_view::npos) token.remove_prefix(1);
  while (!token.empty() && kAround.find(token.back()) != std::string_view::npos) token.remove_suffix(1);
  return token;
}

// Whether a name is the document's own: a line of its first page, or its own name's words.
bool names_own(std::string_view name, const OwnPrint& own) {
  const std::string key = name_key(name);
  if (own.lines.contains(key)) return true;
  const std::vector<std::string> pieces = split_whitespace(key);
  return !pieces.empty() && std::all_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
    return own.words.contains(piece) || (closing_word(piece) && piece.size() <= 4);
  });
}

bool account_word(const std::string& piece) {
  return piece == "ACCOUNT" || piece == "ACCT" || piece == "CUSTOMER" || piece == "CLIENT" || piece == "COMPTE";
}

// The numbers the text prints after an account's or a customer's label, as compared.
std::set<std::string> account_numbers(std::string_view text) {
  std::set<std::string> numbers;
  bool after_label = false;
  for (const std::string& token : split_whitespace(text)) {
    const std::string core(core_of(token));
    if (std::any_of(core.begin(), core.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      if (after_label) numbers.insert(compared_number(core));
      after_label = false;
      continue;
    }
    const std::vector<std::string> pieces = split_whitespace(name_key(core));
    if (std::any_of(pieces.begin(), pieces.end(), account_word)) after_label = true;
  }
  return numbers;
}

// Whether the line names a business or a person as a masthead prints a name.
bool names_business(const Line& line) { return head_of(line).masthead.has_value(); }

bool has_digit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool has_alnum(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c >= 0x80; });
}

// A line's columns: its gapped text parted at each tab, blanks around each trimmed.
std::vector<std::string> columns_of(const Line& line) {
  const std::string gapped = gapped_text(line);
  std::vector<std::string> columns;
  std::size_t from = 0;
  while (from <= gapped.size()) {
    const std::size_t tab = std::min(gapped.find('\t', from), gapped.size());
    if (const std::string_view column = strip(std::string_view(gapped).substr(from, tab - from)); !column.empty()) {
      columns.emplace_back(column);
    }
    from = tab + 1;
  }
  return columns;
}

// The text with the spans [start, end) blanked.
std::string blanked(std::string text, const std::vector<std::pair<std::size_t, std::size_t>>& spans) {
  for (const auto& [start, end] : spans) {
    for (std::size_t i = start; i < end && i < text.size(); ++i) text[i] = ' ';
  }
  return text;
}

// The text with its money figures blanked.
std::string without_figures(const std::string& text) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const MoneyValue& figure : money_values(text))
    spans.emplace_back(figure.match.match.start(), figure.match.match.end());
  return blanked(text, spans);
}

// Whether a line's party label leaves its name to the lines under it.
bool label_alone(const std::string& text) {
  const std::optional<Match> label = party_label().search(text);
  return label && strip(std::string_view(text).substr(label->end())).empty();
}

// What a text after the close showed beyond being explained: the references a slip or a
// till printed under their labels (one transaction prints one of each), and a date of the
// document's own.
struct Seen {
  std::vector<std::pair<std::string, std::string>> references;
  bool own_date = false;
};

// The label a transaction's reference stands under, one name for its spellings; empty for
// any other label.
std::string reference_kind(const std::string& label) {
  static const std::map<std::string, std::string> kinds = {
      {"AUTH", "AUTH"},         {"AUTHORIZATION", "AUTH"}, {"AUTHORISATION", "AUTH"},
      {"AUTORISATION", "AUTH"}, {"AUTOR", "AUTH"},         {"APPROVAL", "AUTH"},
      {"REF", "REF"},           {"REFERENCE", "REF"},      {"TRANS", "TRANS"},
      {"TRANSACTION", "TRANS"}, {"TXN", "TRANS"},          {"SEQ", "SEQ"},
      {"SEQUENCE", "SEQ"},      {"TRACE", "TRACE"}};
  const auto found = kinds.find(label);
  return found == kinds.end() ? std::string() : found->second;
}

// The words that only say a number follows: the label before them says whose it is.
bool number_word(const std::string& word) {
  return word == "NO" || word == "NUMBER" || word == "NUMERO" || word == "NUM" || word == "CODE" || word == "ID";
}

// An e-mail or a web address on the document's own domain ("billing@harbourplumbing.ca").
bool own_address(const std::string& token, const OwnPrint& own) {
  static const Regex address(R"((?i)^(?:[\w.+-]+@|https?://|www\.)?[\w-]+(?:\.[\w-]+)+/?$)");
  if (token.find('.') == std::string::npos || !address.fullmatch(token)) return false;
  const std::string lower = to_lower(token);
  return std::any_of(own.words.begin(), own.words.end(), [&](const std::string& word) {
    return word.size() >= 4 && lower.find(to_lower(word)) != std::string::npos;
  });
}

// Whether every word, number and date of the text (a line's column, its figures blanked)
// is the document's own or on the closed list.
bool explained_text(std::string text, const OwnPrint& own, bool numbered, Seen& seen) {
  // Its dates: the document's own, the date a reprint was printed, or any below its own
  // number on the page (a stub's, a slip's).
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  DateScan scan = dates_in(text);
  while (const std::optional<DateFound> found = scan.next()) {
    const std::size_t start = found->read.match.match.start();
    const bool own_date = found->read.value && own.dates.contains(*found->read.value);
    seen.own_date = seen.own_date || own_date;
    const std::size_t from = start > kDateLabelWindow ? start - kDateLabelWindow : 0;
    if (!own_date && !numbered && !printing_date_label().search(std::string_view(text).substr(from, start - from))) {
      return false;
    }
    spans.emplace_back(start, found->read.match.match.end());
  }
  text = without_marks(own_phrases().replace(blanked(std::move(text), spans), " "));
  const bool registered = gst_regno().search(text).has_value();
  if (registered) {
    for (const std::string& number : printed_registrations({text})) {
      if (std::none_of(own.registrations.begin(), own.registrations.end(),
                       [&](const std::string& mine) { return same_registration(number, mine); })) {
        return false;
      }
    }
  }
  // An account or a customer number other than the one the document printed is another
  // account's bill.
  if (!own.accounts.empty()) {
    for (const std::string& number : account_numbers(text)) {
      if (!own.accounts.contains(number)) return false;
    }
  }
  const std::vector<std::string> tokens = split_whitespace(text);
  const bool by_card = names_card(text);
  std::string word_before;   // the last word, as a name key piece
  std::string label_before;  // the word before it
  bool mask_before = false;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const std::string& token = tokens[t];
    const std::string core(core_of(token));
    if (masked_number().fullmatch(token) || mask_alone().fullmatch(token)) {
      mask_before = true;
      continue;
    }
    if (!has_alnum(core)) continue;
    if (own_address(core, own)) continue;
    if (has_digit(core)) {
      // "No." or "Number" alone says nothing of whose number it is: the label before it
      // must ("Store No 14", "Customer No: 3310"), or the number must be the document's.
      const std::string label = number_word(word_before) ? label_before : word_before;
      const bool referenced = !number_word(label) && reference_label(label);
      const std::string next = t + 1 < tokens.size() ? name_key(tokens[t + 1]) : std::string();
      const std::string compared = compared_number(core);
      const bool ok = percent_or_time().fullmatch(core) || own.numbers.contains(compared) ||
                      (registered && core.size() >= 4) || referenced || (mask_before && core.size() <= 4) ||
                      (core.size() <= 3 && unit_word(next));
      if (!ok) return false;
      if (referenced && !reference_kind(label).empty()) seen.references.emplace_back(reference_kind(label), compared);
      mask_before = false;
      word_before.clear();
      label_before.clear();
      continue;
    }
    mask_before = false;
    for (const std::string& piece : split_whitespace(name_key(core))) {
      const bool card_credit = by_card && (piece == "CREDIT");
      if (!closing_word(piece) && !own.words.contains(piece) && !card_credit) return false;
      label_before = word_before;
      word_before = piece;
    }
  }
  return true;
}

}  // namespace

bool names_card(std::string_view text) {
  static const Regex pattern(R"((?i)\b(?:visa|master\s?card|mc|amex|american\s+express|discover|card|carte)\b)");
  return pattern.search(text).has_value();
}

bool payee_below(std::string_view text) {
  const std::optional<Match> label = remit_label().search(text);
  return label && strip(text.substr(label->end())).empty();
}

OwnPrint own_print(const std::vector<Line>& lines, std::set<std::string> numbers,
                   std::vector<std::string> registrations) {
  OwnPrint own{.lines = {},
               .names = {},
               .words = {},
               .numbers = std::move(numbers),
               .accounts = {},
               .dates = {},
               .registrations = std::move(registrations)};
  int under_party = 0;
  const int first_page = lines.empty() ? 0 : lines.front().page;
  for (const Line& line : lines) {
    DateScan scan = dates_in(line.text);
    while (const std::optional<DateFound> found = scan.next()) {
      if (found->read.value) own.dates.insert(*found->read.value);
    }
    if (line.page != first_page) continue;
    const std::set<std::string> accounts = account_numbers(line.text);
    own.accounts.insert(accounts.begin(), accounts.end());
    const std::vector<std::string> columns = columns_of(line);
    const bool party = std::any_of(columns.begin(), columns.end(),
                                   [](const std::string& column) { return party_label().search(column).has_value(); });
    if (party) {
      if (std::any_of(columns.begin(), columns.end(), label_alone)) under_party = kPartyLines;
      continue;
    }
    if (under_party > 0) {
      --under_party;
      continue;
    }
    if (ends_in_money(line.text)) continue;
    own.lines.insert(name_key(line.text));
    for (const std::string& column : columns) own.lines.insert(name_key(column));
    // The words of its business's name, its title and the label of its number may stand
    // in its sentences and its slips again ("Thank you for choosing Harbour Plumbing").
    const LineHead head = head_of(line);
    if (head.masthead) own.names.insert(name_key(line.text));
    const bool names_it = head.masthead || head.title || !identity_marks({line}).own.empty();
    if (!names_it) continue;
    for (const std::string& piece : split_whitespace(name_key(line.text))) {
      if (!has_digit(piece)) own.words.insert(piece);
    }
  }
  return own;
}

bool AfterClose::explained(const Line& line, const OwnPrint& own) {
  const std::string text = without_figures(line.text);
  // Under a remittance label alone, the payee's name (and its bank's) and its address (a
  // street, a box, a postal code); a label, a number's label or money ends them.
  if (under_remit_label > 0 && !ends_in_money(line.text) && text.find(':') == std::string::npos &&
      !number_label_in(line.text)) {
    // A name (the payee's, its bank's) or an address line.
    const bool named = names_business(line);
    if (named || has_digit(text)) {
      if (named && !names_own(text, own)) paid_elsewhere = true;
      --under_remit_label;
      return true;
    }
  }
  under_remit_label = 0;
  const IdentityMarks marks = identity_marks({line});
  const bool own_number = std::any_of(marks.own.begin(), marks.own.end(),
                                      [&](const std::string& number) { return own.numbers.contains(number); });
  // A document's own number other than its: another document's.
  if (std::any_of(marks.own.begin(), marks.own.end(),
                  [&](const std::string& number) { return !own.numbers.contains(number); })) {
    return false;
  }
  if (own_number) {
    numbered_page = line.page;
    numbered = true;
  }
  // Money remitted to a payee the document does not name is its own only below its number
  // and its date or its name.
  if (paid_elsewhere && !(numbered && (own_dated || own_named)) && !money_values(line.text).empty()) return false;
  // A remittance table's row: the document's own number beside its date and amount.
  const bool row = !money_values(line.text).empty() && prints_number(gapped_text(line), own.numbers);
  if (own.names.contains(name_key(text))) own_named = true;
  if (own.lines.contains(name_key(text))) return true;
  Seen seen;
  for (const std::string& column : columns_of(line)) {
    std::string bare = without_figures(column);
    if (strip(bare).empty() || own.lines.contains(name_key(bare))) continue;
    if (const std::optional<Match> label = remit_label().search(bare)) {
      const std::string rest(strip(std::string_view(bare).substr(label->end())));
      if (rest.empty()) {
        under_remit_label = kRemitLines;
        continue;
      }
      // The payee named beside the label, its address under it.
      Line named = line;
      named.text = rest;
      named.words.clear();
      if (names_business(named)) {
        if (label->matched("remit")) under_remit_label = kRemitLines - 1;
        // A card processor named beside its payments is no payee.
        if (!label->matched("by") && !names_own(rest, own)) paid_elsewhere = true;
        continue;
      }
      bare = rest;
    }
    if (!explained_text(bare, own, row || numbered_page == line.page, seen)) return false;
  }
  own_dated = own_dated || seen.own_date;
  // One transaction prints one authorisation, one reference: a second is another's.
  for (const auto& [kind, number] : seen.references) {
    const auto [at, inserted] = references.emplace(kind, number);
    if (!inserted && at->second != number) {
      another_transaction = true;
      return false;
    }
  }
  return true;
}

}  // namespace cw::documents
