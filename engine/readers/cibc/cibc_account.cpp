// The three instances and detection by three page-1 marks: the title line, the
// summary's opening line and the table's caption line.
#include "engine/readers/cibc/internal/cibc_account.h"

#include <algorithm>

#include "engine/readers/kit/lines.h"

namespace cw::cibc_account {
namespace {

// Matched against a line's compacted text, which is why the pattern holds no blanks.
const Regex& TITLE() {
  static const Regex pattern(R"(^CIBCAccountStatement$)");
  return pattern;
}

// Both "CiBCAccountStatement" and "CIBCBusinessAccountStatement" match; each extra product word
// must be a capital followed by lower-case letters.
const Regex& TITLE_OCR() {
  // A recogniser may read the bank's I in lower case, and a product word may stand
  // before "Account".
  static const Regex pattern(R"(^C[Ii]BC(?:[A-Z][a-z]+)*AccountStatement$)");
  return pattern;
}

// The instances differ only in id, status and routes. They share one `read`, which takes its
// tolerances and title pattern from the document's acquisition, not from the instance. `routes` is
// copied into both the field and the `detect` closure, so the two agree.
Reader reader(std::string id, SupportStatus status, std::set<Acquisition> routes) {
  return Reader{
      .id = std::move(id),
      .institution = "cibc",
      .doc_kind = DocKind::kBankStatement,
      .status = status,
      .acquisitions = routes,
      .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits,
                            ControlId::kTotalCredits},
      .page_controls = false,
      .period_join = PeriodJoin::kNextDay,
      .masthead_ocr = false,
      .detect = [routes](const WordDocument& document) { return detect_on(document, routes); },
      .read = read,
      .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place_in_period},
      .page_numbering = page_n_of_m(),
      // The account summary on page 1, and the table's first and last lines.
      .restatements = {{.label = R"((?:[A-Z][a-z]{2} \d{1,2} )?Opening balance(?: on .+)?)",
                        .restates = Restates::kOpeningBalance},
                       {.label = "Closing balance(?: on .+?)?(?: =)?", .restates = Restates::kClosingBalance},
                       {.label = "Withdrawals(?: -)?", .restates = Restates::kDebitTotal},
                       {.label = R"(Deposits(?: \+)?)", .restates = Restates::kCreditTotal}},
  };
}

}  // namespace

// Needs a digit before the point and exactly two after it: "1,234.56" and "-$5.00" match, while
// ".50", "$-5.00" and a bare year such as "2024" do not.
const Regex& FIGURE() {
  static const Regex pattern(R"(^-?\$?\d[\d,]*\.\d\d$)");
  return pattern;
}

const Regex& SUMMARY_OPENING() {
  static const Regex pattern(R"(^Openingbalanceon(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\d{1,2},\d{4}$)");
  return pattern;
}

// Detection and reading both choose their line tolerance and title pattern through this test, so a
// document is cut into the same lines in both. Any acquisition other than these two gets the exact
// title and `LINE_TOLERANCE`.
bool on_ocr_route(const WordDocument& document) {
  return document.acquisition == ACQUISITION_OCR || document.acquisition == ACQUISITION_OCR_TEXT_REFUSED;
}

double tolerance(const WordDocument& document) { return on_ocr_route(document) ? LINE_TOLERANCE_OCR : LINE_TOLERANCE; }

const Regex& title(const WordDocument& document) { return on_ocr_route(document) ? TITLE_OCR() : TITLE(); }

// Gives one label per line, empty where nothing qualifies. "Opening balance on Jan 1, 2024
// $1,234.56" becomes "OpeningbalanceonJan1,2024": the label stops at the first figure, and words
// from `PANEL_X` rightwards are skipped so that panel text on the same line cannot spoil the full
// match.
std::vector<std::string> summary_labels(const std::vector<Line>& lines) {
  std::vector<std::string> labels;
  for (const Line& line : lines) {
    std::vector<Word> label;
    for (const Word& word : line) {
      if (word.x0 >= PANEL_X) continue;
      if (FIGURE().fullmatch(word.text)) break;
      label.push_back(word);
    }
    labels.push_back(compact_text(label));
  }
  return labels;
}

// Scores 0 for a document without pages, an acquisition name that is not recognised, or a route
// outside `routes`. The marks are sought on the first page only, and the caption line must equal
// `HEADER` exactly on every route.
double detect_on(const WordDocument& document, const std::set<Acquisition>& routes) {
  if (document.pages.empty()) return 0.0;
  const std::optional<Acquisition> route = from_name<Acquisition>(document.acquisition);
  if (!route || !routes.contains(*route)) return 0.0;
  const std::vector<Line> lines = rows_by_y(document.pages.front().words, tolerance(document));
  const Regex& title_pattern = title(document);
  bool titled = false;
  bool table = false;
  for (const Line& line : lines) {
    const std::string compact = compact_text(line);
    titled = titled || title_pattern.fullmatch(compact).has_value();
    table = table || compact == HEADER;
  }
  const std::vector<std::string> labels = summary_labels(lines);
  const bool opening = std::any_of(labels.begin(), labels.end(), [](const std::string& label) {
    return SUMMARY_OPENING().fullmatch(label).has_value();
  });
  return reader_kit::score_marks({titled, opening, table});
}

// The three route sets do not overlap, so at most one of these instances can score a given
// document above 0.
const Reader READER = reader("cibc-account-statement-g1", SupportStatus::kSupported,
                             {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed});
const Reader ROUTE_READER = reader("cibc-account-statement-refused-text-ocr-g1", SupportStatus::kExperimental,
                                   {Acquisition::kOcrTextLayerRefused});
const Reader OCR_READER =
    reader("cibc-account-statement-ocr-g1", SupportStatus::kExperimental, {Acquisition::kOcr});

}  // namespace cw::cibc_account
