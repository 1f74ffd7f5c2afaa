#pragma once
// The interface of one layout of one institution's document: its declarations
// (id, routes, status, required controls, period join) and its two operations.
// A reader is a record of declarations plus small functions; a layout family is
// one function set configured by a layout record per bank.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"

namespace cw {

// Detection picks the best score only where it reaches this and beats the runner-up
// by at least DETECTION_MARGIN.
inline constexpr double DETECTION_THRESHOLD = 0.75;
inline constexpr double DETECTION_MARGIN = 0.2;

inline constexpr std::string_view kDetectPagesMessage = "detect_pages must be a whole number of pages, at least 1";
inline constexpr std::string_view kTailDaysMessage = "period_tail_days out of range";
inline constexpr int kMaxPeriodTailDays = 1;

// How a layout prints its page numbers: a pattern searched in each line's text (its
// words joined by one space), the page's number in group 1 and, where the layout
// prints it, the page count in group 2. `first` is the number of the first page that
// prints one (a layout whose first page is unnumbered starts at 2).
struct PageNumbering {
  std::shared_ptr<const Regex> pattern;
  int first = 1;
};
// "Page n of m", with or without the spaces and a colon after "Page".
PageNumbering page_n_of_m();
PageNumbering page_numbering(std::string_view pattern, int first = 1);
// Where a layout prints a figure again: the words standing before it on its line
// (from the line's start or the figure before) match `label` in full, or, `below`,
// the label's words stand on a line and the figure under them; `first_page`, only on
// the statement's first page. The figures that follow on the label's line with nothing
// between them (a totals line) restate `then`, in order.
// A summary of several accounts prints each one's figure beside its name: there the
// label's group 1 names the statement (`names`), and a printing that names another
// account is none of this statement's; `document_first_page`, only on the document's
// first page, whether or not the statement's pages hold it.
// A row's amount printed again names its row by the number its label's group 1 holds:
// the one row whose description prints that number (leading zeros aside); with no such
// row, or several, the printing restates nothing.
// `region`, where given, keeps the printing to one region of the page: only a figure the
// reading set apart under that exclusion rule, or bound as that control, is read (a box's
// line, never a rate chart's row that shares its label).
enum class LabelNames : int { kNothing = 0, kProduct = 1, kAccount = 2 };
// Which rows a section subtotal restates. A section runs from where the last subtotal
// closed one (or the statement's first row) to its subtotal line, across pages, and is
// empty (its subtotal zero) where no row came between:
// - kSection: its section's rows; it closes the section;
// - kSoFar: its section's rows so far, leaving it open for the subtotal that closes it
//   (one side's subtotal printed before the other side's);
// - kPart: its section's rows, closing it as one part of a total that adds several;
// - kParts: every row since the last subtotal that was not a part: the parts it adds.
enum class SectionScope : int { kSection = 0, kSoFar = 1, kPart = 2, kParts = 3 };
struct Restatement {
  std::string label;
  Restates restates;
  bool below = false;
  bool first_page = false;
  std::vector<Restates> then = {};
  LabelNames names = LabelNames::kNothing;
  bool document_first_page = false;
  SectionScope scope = SectionScope::kSection;
  // A line whose text starts with a match opens a section of this subtotal: a subtotal
  // met before any row is that section's (zero) only once such a line came before it,
  // and else a summary's line printed with the same label.
  std::string opens = "";
  std::string region = {};
  // The block this printing belongs to: a block line adds to it; any other printing
  // naming it (its total line, a summary's line repeating that total) is held against
  // the sum of the block's lines, where the statement prints any.
  std::string block = {};
  // A column total's block opens at a line whose text holds a match; the figures of
  // the lines after it, in the total's column, are what the total adds. The block starts
  // again after each total and ends with its page or at a line a row reads.
  std::string column_opens = {};
  // A box component printed with the sign it adds with (see RestatedFigure).
  bool adds_as_printed = false;
  bool operator==(const Restatement&) const = default;
};

using DetectFunction = std::function<double(const WordDocument& document)>;
using ReadFunction = std::function<std::vector<ParsedStatement>(const WordDocument& document)>;
using CouldDetectFunction = std::function<bool(const WordDocument& first_pages)>;

struct Reader {
  // Unique across the registry: lower-case words joined by hyphens, e.g.
  // "td-visa-statement-text-g1".
  std::string id;
  // Lower-case institution key ("td", "rbc", ...).
  std::string institution;
  DocKind doc_kind;
  SupportStatus status;
  // The acquisitions whose words this reader may read.
  std::set<Acquisition> acquisitions;
  // The controls whose absence blocks a PASS.
  std::set<ControlId> required_controls;
  // True when every transaction page prints a control box.
  bool page_controls;
  PeriodJoin period_join;
  // True when the institution is printed only as a logo.
  bool masthead_ocr;
  // Confidence in [0, 1] that the document prints this layout; reads only the first
  // detect_pages pages unless could_detect is declared.
  DetectFunction detect;
  // The statements the document holds, in printed order.
  ReadFunction read;

  // Optional declarations; the defaults are what an undeclared member means.
  // No row_dates: none of the reader's row dates re-derive.
  std::optional<RowDates> row_dates = std::nullopt;
  std::optional<int> detect_pages = std::nullopt;
  // Empty: judged by its detect score on the leading pages.
  CouldDetectFunction could_detect = nullptr;
  std::optional<int> period_tail_days = std::nullopt;
  // None: the layout prints no page numbers, or none the statement's pages are held to.
  std::optional<PageNumbering> page_numbering = std::nullopt;
  // The figures the layout prints again, each read and held against what it restates.
  std::vector<Restatement> restatements = {};
};

// A raw detection score made usable: not finite counts as 0, the rest is clamped
// into [0, 1].
double normalise_score(double raw);
// The reader's normalised score; a raise counts as 0 and logs
// "reader_detect_error reader=<id> exception=<type name>" (never the message).
double detection_score(const Reader& reader, const WordDocument& document);
// The position of the chosen score: the highest, when it reaches DETECTION_THRESHOLD
// and beats the runner-up by DETECTION_MARGIN; else none.
std::optional<std::size_t> choose_reader(const std::vector<double>& scores);

// The reader's detect_pages (1 when undeclared); throws InvalidValue below 1.
int detect_pages_of(const Reader& reader);
// The greatest detect_pages among the candidates, 1 when there are none.
int pages_needed(const std::vector<const Reader*>& candidates);
// Whether a document starting with these pages could still reach the threshold.
bool could_be_detected(const Reader& reader, const WordDocument& first_pages);
// Whether the reader declares this control (by its stored name) required; an
// unknown name is not.
bool is_required(const Reader& reader, std::string_view control_id);
// The reader's period_tail_days (0 when undeclared); throws InvalidValue outside 0..1.
int tail_days_of(const Reader& reader);

}  // namespace cw
