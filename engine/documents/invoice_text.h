#pragma once
// What an invoice prints beside its figures: the invoice number, the invoice
// date with the basis it was chosen on, and the document's class from its
// content. No check depends on them; nothing is taken from a file name and
// nothing is defaulted.
#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/documents/acquire.h"

namespace cw {
namespace documents {

// What a document is by its content. The invoice reader may make an invoice a
// credit note.
enum class DocumentClass : int {
  kStatementOfAdjustments = 0,
  kPaymentProof = 1,
  kInsurance = 2,
  kInvoice = 3,
  kCreditNote = 4,
};

// Why a date was chosen, or why none was.
enum class DateBasis : int { kLabelled = 0, kFirstUnambiguousDatePrinted = 1 };
enum class DateMissing : int { kDateAmbiguous = 0, kDateNotFound = 1 };
// The labels under which a document prints its own date.
enum class OwnDateLabel : int { kInvoiceDate = 0, kReceiptDate = 1, kBillDate = 2, kDate = 3 };
// The kinds of document a page's title names: an invoice, a bill or a receipt is a
// sale; a credit note and a statement are other documents.
enum class TitledKind : int { kSale = 0, kCreditNote = 1, kStatement = 2 };

}  // namespace documents

template <>
struct NameTable<documents::DocumentClass> {
  static constexpr std::array<std::pair<documents::DocumentClass, std::string_view>, 5> entries = {{
      {documents::DocumentClass::kStatementOfAdjustments, "statement_of_adjustments"},
      {documents::DocumentClass::kPaymentProof, "payment_proof"},
      {documents::DocumentClass::kInsurance, "insurance"},
      {documents::DocumentClass::kInvoice, "invoice"},
      {documents::DocumentClass::kCreditNote, "credit_note"},
  }};
};

template <>
struct NameTable<documents::DateBasis> {
  static constexpr std::array<std::pair<documents::DateBasis, std::string_view>, 2> entries = {{
      {documents::DateBasis::kLabelled, "labelled"},
      {documents::DateBasis::kFirstUnambiguousDatePrinted, "first_unambiguous_date_printed"},
  }};
};

template <>
struct NameTable<documents::DateMissing> {
  static constexpr std::array<std::pair<documents::DateMissing, std::string_view>, 2> entries = {{
      {documents::DateMissing::kDateAmbiguous, "date_ambiguous"},
      {documents::DateMissing::kDateNotFound, "date_not_found"},
  }};
};

template <>
struct NameTable<documents::OwnDateLabel> {
  static constexpr std::array<std::pair<documents::OwnDateLabel, std::string_view>, 4> entries = {{
      {documents::OwnDateLabel::kInvoiceDate, "invoice_date"},
      {documents::OwnDateLabel::kReceiptDate, "receipt_date"},
      {documents::OwnDateLabel::kBillDate, "bill_date"},
      {documents::OwnDateLabel::kDate, "date"},
  }};
};

template <>
struct NameTable<documents::TitledKind> {
  static constexpr std::array<std::pair<documents::TitledKind, std::string_view>, 3> entries = {{
      {documents::TitledKind::kSale, "sale"},
      {documents::TitledKind::kCreditNote, "credit_note"},
      {documents::TitledKind::kStatement, "statement"},
  }};
};

namespace documents {

// Either a date with its line, the line's position and its basis, or only the
// reason.
struct InvoiceDate {
  std::optional<Date> date;
  std::optional<Line> line;
  std::optional<std::size_t> position;
  std::optional<DateBasis> basis;
  std::optional<DateMissing> missing;
  bool operator==(const InvoiceDate&) const = default;
};

// The invoice number as printed, at most 20 characters, from the whole text
// (lines joined by line feeds); none when no label gives one.
std::optional<std::string> find_invoice_no(std::string_view text);
// What some pages print of whose document they are: every number a document's number
// label prints (an invoice's, a receipt's, a bill's, an order's, a credit note's, a
// statement's, a till's transaction, in English or French, under "No.", "#", "Number",
// a colon or in a title), each match of each label read (where `find_invoice_no` gives
// only the number recorded). A number is read whole to the end of its field: a single
// space or hyphen inside it belongs to it, a wider gap, another word or a label ends
// it. It is kept without spaces, hyphens and leading zeros and upper-cased, so one
// number printed two ways is one. Also every date printed right after a label naming
// the document's own date, with that label. A due, statement, order or printing date
// and a dated line are no mark of the document. On a statement of account (`account`)
// the numbers printed on its money lines are the invoices it lists, not its own.
struct IdentityMarks {
  std::set<std::string> numbers;
  // Those printed under the document's own label (an invoice's, a receipt's, a bill's, a
  // credit note's; "Numéro"), not an order's, a statement's or a transaction's.
  std::set<std::string> own;
  std::set<std::pair<OwnDateLabel, Date>> dates;
  bool operator==(const IdentityMarks&) const = default;
};
IdentityMarks identity_marks(const std::vector<Line>& lines, bool account = false);
// Whether the text prints one of the numbers (as `identity_marks` keeps them) as a field
// of its own, as a remittance table prints an invoice's number beside its amount.
bool prints_number(std::string_view text, const std::set<std::string>& numbers);

// The number as `identity_marks` keeps it: without spaces, hyphens, an "INV" before its
// digits and leading zeros, upper case.
std::string compared_number(std::string_view number);
// The line's text with a gap wider than a blank between two words (a column's) written
// as a tab.
std::string gapped_text(const Line& line);
// The text with what says where a page stands blanked: its page marks ("Page 2 of 2",
// "- 2 -"), "continued", a printing date's label and a remittance portion's phrases
// ("Please detach and return this stub").
std::string without_marks(std::string_view text);
// The text with its page marks and "continued" blanked, nothing else.
std::string without_page_marks(std::string_view text);

// What one page prints of where it stands among a file's pages, read from its own
// lines in reading order.
struct PageMarks {
  bool figures = false;                    // it prints a money line (`ends_in_money`)
  std::set<std::pair<int, int>> numbered;  // each "Page 2 of 3" or "2/3" as (2, 3), "Page 2" alone as (2, 0)
  // It says it goes on from the page before: "Continued from page 1", or "(continued)",
  // "Suite" above its figures.
  bool goes_on_from_before = false;
  // It says the next page goes on from it: "Carried forward", "À reporter", "Continued
  // on next page", or "Continued" below its first figure.
  bool goes_on_after = false;
  bool remittance = false;              // a portion returned with the payment
  std::optional<TitledKind> title;      // the kind of document its heading names
  std::optional<std::string> masthead;  // the business its first line names, as a name key
  // What it prints above its first money line, column by column as name keys, its page
  // marks, "continued" and a printing date aside: what it says of whose document it is.
  std::vector<std::string> head;
  bool operator==(const PageMarks&) const = default;
};
PageMarks page_marks(const std::vector<Line>& page);
// What a line may say of whose document follows, read from its first column once.
struct LineHead {
  // The business it names alone, as a masthead prints it, as a name key without its
  // company designation; none for any other line (a sentence naming one, a heading, a
  // label, a card slip's words).
  std::optional<std::string> masthead;
  // The kind of document its heading names, as a page's title is read ("CREDIT NOTE
  // CN-0042", "Harbourline Electrical Supply Ltd. INVOICE").
  std::optional<TitledKind> title;
};
LineHead head_of(const Line& line);
// Whether a printed word is a company's designation ("Ltd.", "Inc", "S.E.N.C.", "ltée").
bool designates_company(std::string_view word);
// The invoice date from every line in reading order.
InvoiceDate find_date(const std::vector<Line>& lines);
// The class from the lines: the first class whose words the first 4,000 characters of
// the whole text print. A proof of payment only where the payment is the document: its
// title stands above the first page's first figure, or
// nothing printed is a sale's (an item's, a tax's, a subtotal's figure). Never a credit
// note.
DocumentClass classify(const std::vector<Line>& lines);

}  // namespace documents
}  // namespace cw
