#pragma once
// An invoice's total, subtotals and taxes, each bound to the label that prints
// it by position (first figure after the label, else a figure alone on the next
// line of the same page), never by size and never because it balances. Also the
// test for several invoices in one file and the totals block printed without
// labels. Pure functions of the document's lines; the patterns are compiled
// once.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/core/regex.h"
#include "engine/documents/acquire.h"
#include "engine/documents/text.h"

namespace cw {
namespace documents {

// The value names an invoice records a printed tax under, in label order.
enum class TaxName : int { kGstHst = 0, kGst = 1, kHst = 2, kPst = 3, kQst = 4, kTaxUnlabelled = 5 };

}  // namespace documents

template <>
struct NameTable<documents::TaxName> {
  static constexpr std::array<std::pair<documents::TaxName, std::string_view>, 6> entries = {{
      {documents::TaxName::kGstHst, "gst_hst"},
      {documents::TaxName::kGst, "gst"},
      {documents::TaxName::kHst, "hst"},
      {documents::TaxName::kPst, "pst"},
      {documents::TaxName::kQst, "qst"},
      {documents::TaxName::kTaxUnlabelled, "tax_unlabelled"},
  }};
};

namespace documents {

inline constexpr std::array<TaxName, 6> TAX_NAMES = {TaxName::kGstHst, TaxName::kGst, TaxName::kHst,
                                                     TaxName::kPst,    TaxName::kQst, TaxName::kTaxUnlabelled};

// One figure bound to a label. `position` is the line's place in the document's
// one sequence of lines, so a caller never has to look the line up again.
struct Bound {
  Decimal value;
  Line line;
  std::string raw;  // as printed, trimmed
  std::size_t position;
  bool operator==(const Bound&) const = default;
};

// Two candidate figures and nothing printed to say which is meant. Its own
// type, so no printed text can be mistaken for it.
struct Ambiguous {
  static constexpr std::string_view text = "ambiguous";
  bool operator==(const Ambiguous&) const = default;
};
inline constexpr Ambiguous AMBIGUOUS{};

// A bound figure, AMBIGUOUS, or nothing.
using Binding = std::variant<std::monostate, Bound, Ambiguous>;
inline const Bound* bound_of(const Binding& binding) { return std::get_if<Bound>(&binding); }
inline bool is_ambiguous(const Binding& binding) { return std::holds_alternative<Ambiguous>(binding); }

struct Taxes {
  std::vector<std::pair<TaxName, Bound>> bound;  // in binding order
  std::vector<TaxName> ambiguous;                // every ambiguous line's name, repeats kept
  std::vector<TaxName> unread;                   // labels with no figure bound, bound names removed
};

// Patterns other readers of the module share.
const Regex& subtotal_label();  // a subtotal label, never the plural
const Regex& not_a_total();     // labels that look like a total and are not
const Regex& gst_regno();       // a line carrying a registration number
const Regex& account_due();     // an amount-due line of a statement of account

// The figures of a text where documents part: those the money lexis reads, or where it
// reads none, those printed with a decimal comma ("26,25 $", "1 234,56", "- 105,00 $"). A
// slip or a stub below a document printed with full stops may print its amounts the
// French way; its figures and their signs are read all the same.
std::vector<MoneyValue> amounts(std::string_view text);

// The figures bound by the best-ranked total label that binds any, in reading
// order.
std::vector<Bound> total_hits(const std::vector<Line>& lines, bool account);
// The labelled grand total: nothing, AMBIGUOUS when the best rank binds two
// values, else the last hit.
Binding find_total(const std::vector<Line>& lines, bool account = false);
// Each line's best-ranked total with its rank, in reading order (an audit aid).
std::vector<std::pair<int, Bound>> printed_totals(const std::vector<Line>& lines, bool account = false);
// Every labelled subtotal at most the ceiling, with its label line's position.
std::vector<std::pair<Bound, std::size_t>> find_subtotals(const std::vector<Line>& lines,
                                                          const std::optional<Decimal>& ceiling);
// The taxes printed from `start` to `stop` inclusive (to the last line without
// one).
Taxes find_taxes(const std::vector<Line>& lines, const std::optional<Decimal>& ceiling, std::size_t start = 0,
                 std::optional<std::size_t> stop = std::nullopt);

// What a reader is told of a file beyond what it prints.
struct ReadOptions {
  // A person put the file's pages together as one document (photos merged into one):
  // every page counts as tied to the pages before it. A page's mark of another
  // document, or different totals one per page, still make the file several.
  bool pages_tied = false;
  // A person answered that the pages are all this document's, where what follows its
  // close was not read as its own: those lines, and what later pages print of another
  // document past the close, are not asked about. Money of its own, different totals one
  // per page and a page's mark of another document before the close still make the file
  // several.
  bool one_document = false;
};

// A tip or a charge one document's print bills after its totals block, and its line (page
// and place on it) where the reading knows it.
struct AddedFigure {
  Decimal value;
  std::optional<std::pair<int, int>> line;
  bool operator==(const AddedFigure&) const = default;
};

// A cause found after a close where the file parts: the line, what was found there, and the
// figure it printed where money decided.
struct TailFound {
  Line line;
  TailCause cause = TailCause::kShowsAnother;
  std::optional<Decimal> figure;
  bool operator==(const TailFound&) const = default;
};

// Whether a file holds several documents, and after which pages each further one may
// start (suggestions a person accepts or changes, never applied).
struct DocumentStarts {
  bool several = false;
  std::vector<int> split_after;  // ascending; the last page never
  // The first line after a document's close that was not read as its own, where that is
  // what made the file several: what a person is asked about.
  std::optional<Line> foreign_line;
  // Why, as the reader decided it there, and the figure the line printed where money decided.
  TailCause foreign_cause = TailCause::kShowsAnother;
  std::optional<Decimal> foreign_figure;
  // The causes found where the file parts again after that one, each at its own close.
  std::vector<TailFound> further;
  // For one document whose money after its close was read: what it bills (its close's
  // total with the charges and tips its own print added after it), those charges and tips,
  // and the balance money applied left, which is what is still owed.
  std::optional<Decimal> billed;
  Decimal billed_extra;
  std::vector<AddedFigure> added;  // what billed_extra adds up, figure by figure
  std::optional<Decimal> balance_left;
  // Read as one document by a person's answer, money after its close that no sum of its own
  // explains would bill more than it does: what it bills cannot be read.
  bool billed_unread = false;
  bool operator==(const DocumentStarts&) const = default;
};

// A file is one document only where its pages show that they belong together. It is
// several where the best-ranked total label binds a different figure on each of
// several pages (split after each page bearing one). Pages are read in order, each
// held against the document its earlier pages make:
// - A page printing a mark of another document (another number, registration,
//   supplier's name heading it, kind of document, or own date under the same label)
//   starts another.
// - A page printing money after pages that printed some must show it belongs: tied to
//   them (the same document number, a page mark continuing the page before, or a
//   remittance portion printing the document's own total), or heading itself with
//   nothing the document's first page does not print and printing no total other than
//   the document's.
// - A document's money ends at its total: the first total printed after its other money
//   (an item, a subtotal or a tax) closes it, with the rest of that page. A later page
//   may then print, as money, only a total of the closing page again; any other money
//   starts another document, whatever ties it, unless the closing page printed its total
//   alone (no subtotal, no tax) and the page goes on under the same number, printing
//   that total as each of its totals, a running total in each page's foot.
// - A document prints one totals block: once it printed a subtotal and a tax (not one
//   said to be included), a later subtotal, or a later page opening with items, starts
//   another document, whatever label its total was printed under.
// - Its items make its subtotal (or its first total, where it prints none): a page whose
//   items, with the pages before it, make it is tied by its money; where the items from
//   a later page on make it alone while earlier pages print items no carried figure
//   ("Report", "Balance forward") brings on, the earlier pages are another document.
// - A figure printed with a mark of its sign ("CR", "DR", a trailing minus, parentheses)
//   is never a total printed without; a credit so marked is negative.
// - Past the close, a business's name alone that the first page does not name starts
//   another document; totals on consecutive lines are one document's where the later is
//   nil or what its money makes; a fee its terms state is no money.
// - Past the close every line up to the last money is read by what it is (after_close.h):
//   a line that is none of the document's own makes the money after it another
//   document's, and so does one below the total printed again; the total printed again
//   needs a line since the close that ties it to the document.
// - Two totals blocks side by side, or another's name or number with a total in a column
//   beside the lines, are two documents.
// A split is offered after the last page of each document. A page printing no money
// needs no tie. Each page is read once and held against what the document before it
// prints, so the cost is linear in pages.
DocumentStarts document_starts(const std::vector<Line>& lines, int page_count, bool account = false,
                               const ReadOptions& options = {});
// document_starts' answers alone.
bool several_documents(const std::vector<Line>& lines, bool account = false, const ReadOptions& options = {});
std::vector<int> split_points(const std::vector<Line>& lines, int page_count, bool account = false,
                              const ReadOptions& options = {});

struct BlockFigures {
  Bound total;
  Bound subtotal;
  Bound tax;
  bool operator==(const BlockFigures&) const = default;
};

// Three figures among the document's last lines where one is another plus a
// declared rate of it. Found only to refuse or question a total: chosen because
// they balance, such figures can never prove one.
struct UnlabelledBlock {
  std::vector<Decimal> rates = {Decimal::from_parts(5, 2)};
  std::size_t window = 12;
  std::optional<BlockFigures> operator()(const std::vector<Line>& lines) const;
};

using Adapter = std::function<std::optional<BlockFigures>(const std::vector<Line>&)>;
inline constexpr std::string_view UNLABELLED_TOTALS_BLOCK = "unlabelled_totals_block";
// The block readers by name.
const std::map<std::string, Adapter, std::less<>>& adapters();

}  // namespace documents
}  // namespace cw
