#pragma once
// What a document prints after its total, as whole lines and as labels: the headings of
// its stub, its reminder, its terms, notes and copies, a card slip's standing lines and
// its processor's name; and the labels a stub, a slip, a till, a remittance and a contact
// line print, each with what may stand after it. Closed lists of whole headings and
// labels: a line is read against whole entries, never word by word.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/regex.h"
#include "engine/model/vocabulary.h"

namespace cw {
namespace documents {

// What a label's value must be for the line to be the document's own.
enum class ValueKind : int {
  kNone = 0,           // a heading or a standing line: nothing after it
  kOwnNumber = 1,      // the document's own number
  kAccount = 2,        // its account or customer number, a card masked, an account's type
  kDate = 3,           // its dates, and a time
  kRegistration = 4,   // its registration
  kMoney = 5,          // money, which the caller judges: nothing but a currency after it
  kCode = 6,           // one transaction's code
  kCount = 7,          // a till's, a table's or a route's small number
  kWords = 8,          // words of the label's own closed set (an entry method, a card's kind)
  kPerson = 9,         // a person's name, as a cashier, a server or a driver signs
  kParty = 10,         // the party its first page names, or its own name
  kTerms = 11,         // the terms' shape: "Net 30", "Due on receipt"
  kContact = 12,       // its own phone, e-mail or web address
  kApplied = 13,       // what money applied refers to: a cheque, a credit memo, an earlier invoice
  kCard = 14,          // a card masked or its last four digits, its kind and how it was read
};

// The one value of each that a transaction prints; kOther is no such one.
enum class CodeKind : int {
  kOther = 0,
  kCard = 1,
  kApproval = 2,
  kReference = 3,
  kSequence = 4,
  kTrace = 5,
  kTerminal = 6,
  kBatch = 7,
  kMerchant = 8,
  kCardBrand = 9,  // the card's network: one card pays one transaction
  kStore = 10,     // a till's store, till, table and route, and who served or drove
  kTill = 11,
  kTable = 12,
  kRoute = 13,
  kCashier = 14,
  kServer = 15,
  kDriver = 16,
  kTransaction = 17,  // a till's or a terminal's transaction number
  kSurvey = 18,       // a survey invitation's code for the visit, off a slip too
};

// The closed sets of words a label's value may be.
enum class WordSet : int { kNone = 0, kEntry = 1, kAccountType = 2, kTransactionType = 3, kCardKind = 4, kRate = 5 };

}  // namespace documents

template <>
struct NameTable<documents::CodeKind> {
  static constexpr std::array<std::pair<documents::CodeKind, std::string_view>, 19> entries = {{
      {documents::CodeKind::kOther, "other"},
      {documents::CodeKind::kCard, "card"},
      {documents::CodeKind::kApproval, "approval"},
      {documents::CodeKind::kReference, "reference"},
      {documents::CodeKind::kSequence, "sequence"},
      {documents::CodeKind::kTrace, "trace"},
      {documents::CodeKind::kTerminal, "terminal"},
      {documents::CodeKind::kBatch, "batch"},
      {documents::CodeKind::kMerchant, "merchant"},
      {documents::CodeKind::kCardBrand, "card_brand"},
      {documents::CodeKind::kStore, "store"},
      {documents::CodeKind::kTill, "till"},
      {documents::CodeKind::kTable, "table"},
      {documents::CodeKind::kRoute, "route"},
      {documents::CodeKind::kCashier, "cashier"},
      {documents::CodeKind::kServer, "server"},
      {documents::CodeKind::kDriver, "driver"},
      {documents::CodeKind::kTransaction, "transaction"},
      {documents::CodeKind::kSurvey, "survey"},
  }};
};

namespace documents {

// One entry of the closed list: its words as a name key prints them, what may follow it.
struct ClosingLabel {
  std::string_view words;
  ValueKind value = ValueKind::kNone;
  CodeKind code = CodeKind::kOther;
  WordSet set = WordSet::kNone;
  // A heading or a standing line of a slip: it stands alone, or beside others such
  // ("REMINDER - PAST DUE", "APPROVED - THANK YOU").
  bool standing = false;
  // A remittance table's column: a line of them alone heads the table.
  bool column = false;
  // A status a terminal prints beside its response code ("00 APPROVED", "THANK YOU 027").
  bool response = false;
  // A card processor's name: its own only on a card slip, which prints a card or an
  // approval.
  bool processor = false;
  // A status saying the card was declined: that attempt's card is no transaction's.
  bool declined = false;
};

// Every label, headings and standing lines among them.
const std::vector<ClosingLabel>& closing_labels();
// Every entry printed with those words (a name key's), in the list's order; none for
// words no entry has.
const std::vector<const ClosingLabel*>& closing_entries(std::string_view words);
// Money printed as US dollars ("USD", "US$").
const Regex& us_dollars();
// Whether a name key's words are one of the set.
bool in_word_set(WordSet set, const std::string& key);
// The network a card label or a card's kind names ("VISA CREDIT" is VISA, "INTERAC
// FLASH" and "DEBIT" INTERAC), as a name key; empty for none.
std::string card_network(const std::string& key);
// Whether a word (as a name key piece) may be capitalised inside a sentence that names no
// one: a card's, a payment network's, a tax's, a month's or a day's name.
bool always_safe_word(const std::string& key);
// Whether a word (as a name key piece) says what a figure before it counts: days, months,
// hours, kilometres.
bool unit_word(const std::string& key);
// Whether the text, its halves parted at " / " or " - " each, is a heading or a standing
// line of the list: no name of a business, whatever its shape.
bool standing_line(std::string_view text);
// Whether the text is a card processor's name alone ("MONERIS").
bool processor_line(std::string_view text);
// Whether the text says a card was declined ("DECLINED 05", "05 TRANSACTION DECLINED").
bool declined_line(std::string_view text);
// Whether the text names no business: a standing line, or a card's, a slip code's or a
// slip value's label alone ("AMERICAN EXPRESS", "INTERAC DEBIT").
bool names_no_business(std::string_view text);

}  // namespace documents
}  // namespace cw
