// The two Visa instances and detection: the bank's name as a condition, three page-1
// marks (the period line, the payments/credits summary label in the panel, the table's
// captions) and the product line on any page.
#include "engine/readers/scotia/scotia_visa.h"

#include <algorithm>
#include <utility>

#include "engine/core/unicode.h"
#include "engine/readers/scotia/internal/scotia_visa.h"

namespace cw::scotia_visa {
namespace {

// Regular expressions, the two summary tables and the scoring that decides whether a document
// belongs to these readers. Each pattern sits behind a function holding a local static, so it is
// built on first use, even while the two global instances at the end are being constructed. Both
// scoring functions count the page-1 marks through page_one_marks; the full one then adds the
// product line and demands the bank's name. The constructor picks a summary table from the
// acquisition set and hands that table and the line tolerance to detection and reading alike, so
// both see the same lines and labels.
constexpr std::string_view kMon = "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)";

// A name that from_name does not recognise counts as not declared, so such a document is turned
// down before its pages are looked at.
bool declares(const std::set<Acquisition>& acquisitions, std::string_view acquisition) {
  const std::optional<Acquisition> route = from_name<Acquisition>(acquisition);
  return route && acquisitions.contains(*route);
}

}  // namespace

// Groups 1 to 3 are the start's month, day and year, groups 4 to 6 the end's. The identity reader
// passes 1 and 4 as first groups, so adding a group here shifts its dates. "Statement Period Jan
// 5, 2024 - Feb 4, 2024" gives Jan, 5, 2024 and Feb, 4, 2024.
const Regex& PERIOD() {
  static const Regex pattern(std::string(R"(Statement\s+Period\s+)") + std::string(kMon) +
                             R"(\s+(\d{1,2}),\s*(\d{4})\s+-\s+)" + std::string(kMon) + R"(\s+(\d{1,2}),\s*(\d{4}))");
  return pattern;
}

// Group 1 holds only the four blocks of four digits, without the words before them, and becomes
// the account label as it stands.
const Regex& ACCOUNT() {
  static const Regex pattern(R"(Account # (\d{4}(?: \d{3}){4})\b)");
  return pattern;
}

// Anchored at both ends, so the line must end in "card" and group 1 is the whole line. The
// asterisk after the brand is optional.
const Regex& PRODUCT() {
  static const Regex pattern(R"(^(.*\b(?:VISA|Visa)\*? card)$)");
  return pattern;
}

const Regex& NAME() {
  static const Regex pattern(R"(\b(The Bank of Nova Scotia|Scotiabank)\b)");
  return pattern;
}

const Regex& INTEREST_BLOCK() {
  static const Regex pattern(R"(^Interest charges\b)");
  return pattern;
}

// A rate line or a total that ends in an equals sign and a dollar figure, such as "2% on groceries
// = $4.10". Figures above the table on any other line are reported instead of set apart.
const Regex& REWARDS_LINE() {
  static const Regex pattern(R"(^(\d+% .+|Total .+) = \$[\d,]+\.\d\d$)");
  return pattern;
}

// Matched against a single word's text, so month and day must stand together in one word, as in
// "Jan 5". No year is printed; row_date finds it from the statement period.
const Regex& ROW_DATE() {
  static const Regex pattern("^" + std::string(kMon) + R"( (\d{1,2}) ?$)");
  return pattern;
}

const Regex& REF() {
  static const Regex pattern(R"(^\d{3}$)");
  return pattern;
}

// Group 1 tells the two sub-totals apart: CREDITS fills in the current card, DEBITS closes it. The
// blank after the hyphenated word may be absent.
const Regex& SUBTOTAL() {
  static const Regex pattern(R"(^SUB-TOTAL ?(CREDITS|DEBITS)\b)");
  return pattern;
}

// A text, a hyphen and a sixteen-digit number. The wrap step tests it so that a card's heading is
// not joined to the description of the row above.
const Regex& CARD_HEADING() {
  static const Regex pattern(R"(^.+ - \d{4}(?: \d{3}){4}$)");
  return pattern;
}

const Regex& PANEL() {
  static const Regex pattern(
      R"(^(Credit limit|Credit available|Total minimum payment|Current minimum payment|Payment due date)\b)");
  return pattern;
}

// The order of the rows matters: page_one_marks takes the payments pattern from index 2. A row
// without a control is still recognised, so its figure is set apart by name instead of being
// reported as unread. The table keeps pointers to the patterns, which is why they are static too.
const SummaryTable& SUMMARY() {
  static const Regex previous(R"(^Previous balance\b)");
  static const Regex closing(R"(^New balance =$)");
  static const Regex payments(R"(^Payments/credits -$)");
  static const Regex interest(R"(^Interest \+$)");
  static const Regex purchases(R"(^Purchases/charges \+$)");
  static const SummaryTable table = {{&previous, OPENING_BALANCE},
                                     {&closing, CLOSING_BALANCE},
                                     {&payments, TOTAL_DEBITS},
                                     {&interest, std::nullopt},
                                     {&purchases, std::nullopt}};
  return table;
}

// Same rows in the same order as SUMMARY, but the printed operator after a label may be missing:
// "New balance" matches as well as "New balance =".
const SummaryTable& SUMMARY_OCR() {
  static const Regex previous(R"(^Previous balance\b)");
  static const Regex closing(R"(^New balance(?: =)?$)");
  static const Regex payments(R"(^Payments/credits(?: -)?$)");
  static const Regex interest(R"(^Interest(?: \+)?$)");
  static const Regex purchases(R"(^Purchases/charges(?: \+)?$)");
  static const SummaryTable table = {{&previous, OPENING_BALANCE},
                                     {&closing, CLOSING_BALANCE},
                                     {&payments, TOTAL_DEBITS},
                                     {&interest, std::nullopt},
                                     {&purchases, std::nullopt}};
  return table;
}

// Words that start left of LEFT_MARGIN are dropped before grouping, so they can neither join a
// line nor become its first word. The identity and the search for name and product group the
// page's words without this cut.
Lines lines_of(const std::vector<Word>& words, double tolerance) {
  std::vector<Word> kept;
  for (const Word& word : words) {
    if (word.x0 >= LEFT_MARGIN) kept.push_back(word);
  }
  return rows_by_y(std::move(kept), tolerance);
}

// Cuts a money figure off the end of a line so that a label pattern anchored at its end can match.
// "Payments/credits - $1,234.56" becomes "Payments/credits -": the minus stays because a blank
// parts it from the figure. Text without a closing figure is only stripped.
std::string label(std::string_view text) {
  static const Regex figure(R"(\s*\$?-?[\d,]+\.\d\d-?$)");
  // The leftmost place from which the figure runs to the end.
  std::string_view kept = text;
  // Later starts such as "234.56" also reach the end of the text, so stopping at the first one
  // that does is what removes the whole figure.
  for (const Match& found : figure.at_every_start(text)) {
    if (found.end() == text.size()) {
      kept = text.substr(0, found.start());
      break;
    }
  }
  return std::string(strip(kept));
}

// Returns 0 to 3, each mark counted once however many lines show it. The document must have a
// page, which both callers check first.
int page_one_marks(const WordDocument& document, double tolerance, const SummaryTable& summary) {
  bool period = false;
  bool payments = false;
  bool captions = false;
  const Regex& payments_label = *summary[2].pattern;
  for (const Line& line : lines_of(document.pages.front().words, tolerance)) {
    const std::string text = line_text(line);
    // Only the words from PANEL_X rightwards are tested for the payments label. The pattern is
    // anchored at the start, so text further left on the same line would otherwise hide it.
    std::vector<Word> panel;
    for (const Word& word : line) {
      if (word.x0 >= PANEL_X) panel.push_back(word);
    }
    period = period || PERIOD().search(text).has_value();
    payments = payments || payments_label.match(label(line_text(panel))).has_value();
    // Both captions must stand on the same line.
    captions = captions || (text.find("AMOUNT($)") != std::string::npos && text.find("DETAILS") != std::string::npos);
  }
  return static_cast<int>(period) + static_cast<int>(payments) + static_cast<int>(captions);
}

double detect(const WordDocument& document, const std::set<Acquisition>& acquisitions, double tolerance,
              const SummaryTable& summary) {
  if (document.pages.empty() || !declares(acquisitions, document.acquisition)) return 0.0;
  bool named = false;
  bool product = false;
  for (const PageWords& page : document.pages) {
    for (const std::vector<const Word*>& line : row_views_by_y(page.words, tolerance)) {
      const std::string text = line_text(line);
      named = named || NAME().search(text).has_value();
      product = product || PRODUCT().match(text).has_value();
    }
  }
  // Without the bank's name the score is 0, however many marks were found.
  if (!named) return 0.0;
  return static_cast<double>(page_one_marks(document, tolerance, summary) + (product ? 1 : 0)) / DETECT_MARKS;
}

// An upper bound on what detect can give, worked out from the first page alone: the product is
// counted as found and the name is not asked for. A false answer therefore means that further
// pages could not lift the score to the threshold. A new mark in detect that can come from a later
// page has to be added here as well, or documents would be ruled out too early.
bool could_detect(const WordDocument& first, const std::set<Acquisition>& acquisitions, double tolerance,
                  const SummaryTable& summary) {
  if (first.pages.empty() || !declares(acquisitions, first.acquisition)) return false;
  // The product may stand on a later page; the name can only take the score to 0.
  return static_cast<double>(page_one_marks(first, tolerance, summary) + 1) / DETECT_MARKS >= DETECTION_THRESHOLD;
}

// The three function members are filled in the body, once the summary table has been chosen. The
// acquisition set is copied, not moved, into the base because the table choice and the lambdas
// still need it.
ScotiaVisa::ScotiaVisa(std::string reader_id, std::set<Acquisition> acquisitions, SupportStatus status,
                       double line_tolerance)
    : Reader{.id = std::move(reader_id),
             .institution = "scotiabank",
             .doc_kind = DocKind::kCardStatement,
             .status = status,
             .acquisitions = acquisitions,
             .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits},
             .page_controls = false,
             .period_join = PeriodJoin::kNextDay,
             .masthead_ocr = false,
             .detect = nullptr,
             .read = nullptr,
             .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place_in_period},
             .detect_pages = 1,
             .page_numbering = page_n_of_m(),
             // The summary's lines on page 1, then each card's two subtotals.
             .restatements = {{.label = "Previous balance, .+", .restates = Restates::kOpeningBalance},
                              {.label = "New balance(?: =)?", .restates = Restates::kClosingBalance},
                              {.label = "Payments/credits -", .restates = Restates::kCreditPart},
                              {.label = "Purchases/charges \\+", .restates = Restates::kDebitPart},
                              // The summary's interest is the interest-charges block's, whose
                              // lines give it by balance type (a margin barcode digit may
                              // stand before a line's label).
                              {.label = "Interest \\+", .restates = Restates::kDebitPart, .block = "interest"},
                              {.label = "(?:\\d+ )*Total interest charges",
                               .restates = Restates::kBlockTotal,
                               .region = std::string(EXCLUDE_INTEREST_DETAIL),
                               .block = "interest"},
                              {.label = "(?:\\d+ )*(?!Total\\b)[^\\d ].*",
                               .restates = Restates::kBlockLine,
                               .region = std::string(EXCLUDE_INTEREST_DETAIL),
                               .block = "interest"},
                              // The card's credits are the rows' debit side here.
                              // Each card's credits, then its debits, which close it.
                              {.label = "SUB-TOTAL CREDITS",
                               .restates = Restates::kSectionDebits,
                               .scope = SectionScope::kSoFar,
                               .opens = "\\bREF\\.#"},
                              {.label = "SUB-TOTAL DEBITS", .restates = Restates::kSectionCredits}}},
      tolerance(line_tolerance),
      summary(acquisitions.contains(Acquisition::kOcrTextLayerRefused) ? &SUMMARY_OCR() : &SUMMARY()) {
  // The lambdas capture the set, the tolerance and the table pointer by value and not this object,
  // so they stay valid in a copy of the Reader. The pointer refers to a static table.
  const SummaryTable* table = summary;
  detect = [acquisitions, line_tolerance, table](const WordDocument& document) {
    return scotia_visa::detect(document, acquisitions, line_tolerance, *table);
  };
  could_detect = [acquisitions, line_tolerance, table](const WordDocument& first) {
    return scotia_visa::could_detect(first, acquisitions, line_tolerance, *table);
  };
  read = [line_tolerance, table](const WordDocument& document) {
    return scotia_visa::read(document, line_tolerance, *table);
  };
}

// Neither acquisition here is the refused route, so this instance gets SUMMARY, whose operators
// are required.
const ScotiaVisa READER("scotia-visa-statement-text-g1", {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
                        SupportStatus::kExperimental, LINE_TOLERANCE);
// The refused route selects SUMMARY_OCR. Its tolerance matters beyond line grouping: read regroups
// transaction pages by columns whenever the tolerance differs from LINE_TOLERANCE.
const ScotiaVisa ROUTE_READER("scotia-visa-statement-refused-text-ocr-g1", {Acquisition::kOcrTextLayerRefused},
                              SupportStatus::kExperimental, LINE_TOLERANCE_OCR);

}  // namespace cw::scotia_visa
