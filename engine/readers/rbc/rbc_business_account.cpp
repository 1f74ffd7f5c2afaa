// The three instances, detection by four first-page marks, and the division of a
// document into statements at each summary page or change of printed period.
#include "engine/readers/rbc/internal/rbc_business_account.h"

#include <array>

#include "engine/readers/kit/lines.h"

namespace cw::rbc_business {
namespace {

// Builds three Reader records from one factory and supplies the detect and read steps they share.
// Detection scores the first page alone, while reading makes a Page of every page, lets split
// group them and hands each group to read_statement. Both take their line tolerance from the same
// function, so the lines that detection saw are the lines that get read. page_of must come before
// split, which decides by the period and summary flag it sets.
const Regex& TITLE() {
  static const Regex pattern(R"(\bBusiness Account Statement\b)");
  return pattern;
}

const Regex& SUMMARY() {
  static const Regex pattern(R"(\bAccount Summary\b)");
  return pattern;
}

// Lists only the exceptions: these two acquisitions group lines at 4.0, and others take the
// default of 2.0.
constexpr std::array<reader_kit::LineTolerance, 2> LINE_TOLERANCE = {{
    {.acquisition = ACQUISITION_OCR, .tolerance = OCR_LINE_TOLERANCE},
    {.acquisition = ACQUISITION_OCR_TEXT_REFUSED, .tolerance = OCR_LINE_TOLERANCE},
}};

// Gives 0.0 for a document without pages, an acquisition name that is not known, or a route
// outside this reader's set. The three sets below do not overlap, so at most one of the readers
// can score on a given document.
double detect_on(const WordDocument& document, const std::set<Acquisition>& routes) {
  if (document.pages.empty()) return 0.0;
  const std::optional<Acquisition> route = from_name<Acquisition>(document.acquisition);
  if (!route || !routes.contains(*route)) return 0.0;
  bool title = false;
  bool caption = false;
  bool opening = false;
  bool header = false;
  // The marks may stand on different lines, so each is gathered over the whole page. The header
  // counts only if columns can calibrate from it.
  for (const Line& line : rows_by_y(document.pages.front().words, tolerance(document))) {
    const std::string text = line_text(line);
    title = title || TITLE().search(text).has_value();
    caption = caption || SUMMARY().search(text).has_value();
    opening = opening || OPENING().search(text).has_value();
    header = header || columns(line).has_value();
  }
  return reader_kit::score_marks({title, caption, opening, header});
}

// The routes are stored in the record and also copied into the detect lambda, which outlives this
// call and so cannot refer to the parameter.
Reader reader(std::string id, SupportStatus status, std::set<Acquisition> routes) {
  return Reader{
      .id = std::move(id),
      .institution = "rbc",
      .doc_kind = DocKind::kBankStatement,
      .status = status,
      .acquisitions = routes,
      .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits,
                            ControlId::kTotalCredits, ControlId::kDebitCount, ControlId::kCreditCount},
      .page_controls = false,
      .period_join = PeriodJoin::kSameDay,
      .masthead_ocr = false,
      .detect = [routes](const WordDocument& document) { return detect_on(document, routes); },
      .read = read,
      .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = printed_row_date, .place = place_in_period},
      .page_numbering = page_numbering(R"(^(\d{1,3}) ?of ?(\d{1,3})$)"),
      // The account summary on page 1, and the table's opening and closing lines.
      .restatements = {{.label = R"((?:[A-Z][a-z]{2} \d{1,2} )?Opening balance(?: on .+)?)",
                        .restates = Restates::kOpeningBalance,
                        // Later pages open on the page before's closing, not the statement's.
                        .first_page = true},
                       {.label = R"((?:[A-Z][a-z]{2} \d{1,2} )?Closing balance(?: on .+?)?(?: =)?)",
                        .restates = Restates::kClosingBalance},
                       {.label = R"(Total deposits & credits \(\d+\)(?: \+)?)", .restates = Restates::kCreditTotal},
                       {.label = R"(Total cheques & debits \(\d+\)(?: -)?)", .restates = Restates::kDebitTotal}},
  };
}

}  // namespace

double tolerance(const WordDocument& document) {
  return reader_kit::line_tolerance(LINE_TOLERANCE, document.acquisition, DEFAULT_LINE_TOLERANCE);
}

Page page_of(const PageWords& words, double line_tolerance) {
  Page page{.page = words, .lines = rows_by_y(words.words, line_tolerance), .period = std::nullopt,
            .period_words = {}, .has_summary = false, .marker = std::nullopt};
  // Both fields are assigned together: a page that prints no readable period gets no period and no
  // words.
  std::tie(page.period, page.period_words) = period(page.lines);
  for (const Line& line : page.lines) {
    const std::string text = line_text(line);
    // The flag rests on the opening balance line and not on the "Account Summary" caption, so the
    // caption alone does not start a statement in split.
    page.has_summary = page.has_summary || OPENING().search(text).has_value();
    if (!page.marker) {
      if (std::optional<Match> found = PAGE_MARKER().match(text)) {
        // A run too long for an int is an unread marker, and the next line may still give one.
        page.marker = reader_kit::read_marker(*found);
      }
    }
  }
  return page;
}

// The first page always opens a statement, so no Statement is left without pages; identity relies
// on that when it takes the front page.
std::vector<Statement> split(std::vector<Page> pages) {
  std::vector<Statement> statements;
  for (Page& page : pages) {
    std::optional<Period> current;
    if (!statements.empty()) {
      // The open statement's period is the first one printed on its pages, so pages without a
      // period do not hide it.
      for (const Page& earlier : statements.back().pages) {
        if (earlier.period) {
          current = earlier.period;
          break;
        }
      }
    }
    // A period missing on either side is no difference, and such a page stays with the open
    // statement. Pages with a summary and January, with nothing, and with February alone give two
    // statements: the first two pages, then the third.
    const bool differs = page.period && current && *page.period != *current;
    if (statements.empty() || page.has_summary || differs) statements.emplace_back();
    statements.back().pages.push_back(std::move(page));
  }
  return statements;
}

std::vector<ParsedStatement> read(const WordDocument& document) {
  const double line_tolerance = tolerance(document);
  std::vector<Page> pages;
  for (const PageWords& words : document.pages) pages.push_back(page_of(words, line_tolerance));
  std::vector<ParsedStatement> statements;
  for (const Statement& statement : split(std::move(pages))) statements.push_back(read_statement(statement));
  return statements;
}

// A const at namespace scope is private to its source file by default; the extern declarations in
// the included header make these three visible to other files.
const Reader READER = reader("rbc-business-account-statement-text-g1", SupportStatus::kSupported,
                             {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed});
const Reader OCR_READER =
    reader("rbc-business-account-statement-ocr-g1", SupportStatus::kExperimental, {Acquisition::kOcr});
const Reader ROUTE_READER = reader("rbc-business-account-statement-refused-text-ocr-g1", SupportStatus::kExperimental,
                                   {Acquisition::kOcrTextLayerRefused});

}  // namespace cw::rbc_business
