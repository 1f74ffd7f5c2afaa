/*
 * Compiles the layout's patterns once, scores how well a document fits the layout, and packs each
 * reader instance into the record the registry holds. Both detect and read take their line
 * tolerance from the same function, so they group a page's words into the same lines. The pattern
 * set and the label function also serve the steps that read the identity, the summary, the rows
 * and the other pages, so a changed pattern changes detection and reading together. The constants
 * at the end are built in order: first the instances, then the records that point back at them.
 */
#include "engine/readers/amex/amex_card.h"

#include <algorithm>
#include <array>

#include "engine/core/unicode.h"
#include "engine/readers/amex/internal/amex_card.h"
#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/lines.h"

namespace cw::amex_card {
namespace {

// The month is a capture group, so each use shifts the numbers of the groups after it. In the
// period pattern, "Jan 5, 2024 - Feb 4, 2024" gives groups 1 to 3 as Jan, 5, 2024 and groups 4 to
// 6 as Feb, 4, 2024, and the identity step reads them by those numbers.
#define AMEX_MONTH "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)"

// Only the two OCR routes are listed; other acquisitions take the LINE_TOLERANCE that tolerance()
// passes as the fallback.
constexpr std::array<reader_kit::LineTolerance, 2> kTolerances = {{
    {.acquisition = ACQUISITION_OCR, .tolerance = LINE_TOLERANCE_OCR},
    {.acquisition = ACQUISITION_OCR_TEXT_REFUSED, .tolerance = LINE_TOLERANCE_OCR},
}};

// Detection reads this many leading pages, and no more.
constexpr int kDetectPages = 3;

// The document carries its acquisition as text, so the enum values are compared through their
// names. A label that names none of the set gives false, and detect then scores 0.0.
bool accepts(const std::set<Acquisition>& acquisitions, std::string_view label) {
  return std::any_of(acquisitions.begin(), acquisitions.end(),
                     [&](Acquisition acquisition) { return to_name(acquisition) == label; });
}

}  // namespace

// The set is built on the first call and shared from then on; C++ makes that first construction of
// a local static thread-safe. Callers pick captures by number, so a group added to a pattern has
// to be non-capturing or its callers must change too.
const Patterns& patterns() {
  static const Patterns compiled{
      .month = Regex("^" AMEX_MONTH "$"),
      .day = Regex(R"(^(\d{1,2})$)"),
      .box_date = Regex("^" AMEX_MONTH R"( (\d{1,2})$)"),
      .institution = Regex(R"(\b(Amex Bank of Canada|American Express)\b)"),
      .product = Regex(R"(^(?:The|American Express) [A-Za-z][A-Za-z ]* Card$)"),
      .account = Regex(R"(\bX{4} X{5}\d \d{5}\b)"),
      .period = Regex(R"(\b)" AMEX_MONTH R"( (\d{1,2}) ?, ?(\d{4})(?: -)? )" AMEX_MONTH R"( (\d{1,2}) ?, ?(\d{4})\b)"),
      .summary_heading = Regex("^ACCOUNT SUMMARY$"),
      .summary_line = Regex("^(?:(Less|Plus|Equals) )?([A-Z][A-Za-z ]+?)$"),
      .operator_word = Regex("^(Less|Plus) "),
      .header = Regex(R"(\bDetails\b.*\bAmount ?\(\$\)$)"),
      .section_total =
          Regex(R"((?i)^(?:.* )?Total of (?:Payment Activity|New Transactions|Other Account Transactions)\b)"),
      .panel_labels = Regex(R"(\b(Limit|Amount Due|Minimum Amount|Amount Paid|New Balance)\b)"),
      .rewards_page = Regex(R"(^Membership Rewards\b)"),
      .rewards_row_date = Regex(R"(^\d{2}/\d{2}/\d{4}$)"),
      .rewards_caption = Regex(R"(\bNo\. of Points$)"),
      .notice_page = Regex(R"(^About Your\b)"),
      .rate_table_line = Regex("%"),
      .comma_shape = Regex(R"(^\d[\d,]*,\d{2}\.?$)"),
      .debit_notice = Regex(R"(\bfrom your financial\b)"),
      .payments_heading = Regex("^New Payments$"),
      .other_section = Regex(R"(^(New Transactions for|Other Account Transactions)\b)"),
      .payments_total = Regex(R"((?i)\bTotal of Payment Activity\b)"),
  };
  return compiled;
}

double tolerance(const WordDocument& document) {
  return reader_kit::line_tolerance(kTolerances, document.acquisition, LINE_TOLERANCE);
}

// Joins the words before the first figure and drops a leading operator: "Less Payments 500.00"
// gives "Payments". A line that opens with a figure leaves an empty text, which the pattern
// refuses, and so does a label holding a digit or punctuation.
std::optional<std::string> label(const Line& line) {
  std::string text;
  bool first = true;
  for (const Word& word : line) {
    if (is_money_shaped(word.text)) break;
    if (!first) text += ' ';
    text += strip(word.text);
    first = false;
  }
  const auto found = patterns().summary_line.match(text);
  if (!found) return std::nullopt;
  return std::string(strip(found->str(2)));
}

AmexCard::AmexCard(std::string reader_id, std::set<Acquisition> acquisitions, SupportStatus status)
    : id_(std::move(reader_id)), acquisitions_(std::move(acquisitions)), status_(status) {}

double AmexCard::detect(const WordDocument& document) const {
  // The test for no pages must come first, since front() on an empty vector is undefined.
  if (document.pages.empty() || !accepts(acquisitions_, document.acquisition)) return 0.0;
  const double t = tolerance(document);
  const std::vector<Line> first = rows_by_y(document.pages.front().words, t);
  const auto any_line = [&](const std::vector<Line>& lines, auto&& test) {
    return std::any_of(lines.begin(), lines.end(), test);
  };
  const Patterns& re = patterns();
  if (!any_line(first, [&](const Line& line) { return re.institution.search(line_text(line)).has_value(); }))
    return 0.0;
  const double width = document.pages.front().width;
  // The heading pattern is anchored at both ends, so words to the right of the panel on the same
  // line would defeat it; they are cut away first.
  const bool heading = any_line(first, [&](const Line& line) {
    return re.summary_heading.match(line_text(summary_panel(line, width))).has_value();
  });
  // This takes the whole line, not just the panel, because label stops at the first figure and so
  // ignores what stands after the balance. A line without a label compares unequal to PREVIOUS.
  const bool previous = any_line(first, [&](const Line& line) { return label(line) == PREVIOUS; });
  const bool period = any_line(first, [&](const Line& line) { return re.period.search(line_text(line)).has_value(); });
  bool caption = false;
  const std::size_t pages = std::min<std::size_t>(kDetectPages, document.pages.size());
  for (std::size_t index = 0; index < pages && !caption; ++index) {
    // Page 1 is already grouped, so its lines are reused. Both loops end at the first caption
    // found, which spares grouping the later pages.
    const std::vector<Line> lines = index == 0 ? first : rows_by_y(document.pages[index].words, t);
    for (std::size_t at = 0; at < lines.size() && !caption; ++at) {
      // The read looks for its caption through the same candidate line, so a caption split over
      // two lines counts here as it does there.
      caption = re.header.search(line_text(caption_candidate(lines, at, t))).has_value();
    }
  }
  // Dividing by 4.0 keeps the fraction: heading, period and caption without the previous balance
  // give 3 / 4.0 = 0.75.
  return (int(heading) + int(previous) + int(period) + int(caption)) / 4.0;
}

// The two callbacks hold a bare pointer to this instance, so the instance must outlive the record
// and its copies. The namespace-scope constants below meet that; a record taken from a temporary
// would not.
Reader AmexCard::reader() const {
  const AmexCard* self = this;
  return Reader{
      .id = id_,
      .institution = std::string(INSTITUTION),
      .doc_kind = DocKind::kCardStatement,
      .status = status_,
      .acquisitions = acquisitions_,
      .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance},
      .page_controls = false,
      .period_join = PeriodJoin::kNextDay,
      .masthead_ocr = false,
      .detect = [self](const WordDocument& document) { return self->detect(document); },
      .read = [self](const WordDocument& document) { return self->read(document); },
      .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place_in_period},
      .detect_pages = kDetectPages,
      .page_numbering = page_n_of_m(),
      // The new balance again in the panel and on the stub, each section's total, and
      // the summary's lines, payments on the rows' debit side and charges on their credit side.
      .restatements = {{.label = "(?:Equals )?New Balance", .restates = Restates::kClosingBalance},
                       {.label = "Previous Balance", .restates = Restates::kOpeningBalance},
                       {.label = "Less (?:Payments|Other Credits)", .restates = Restates::kDebitPart},
                       {.label = "Plus (?:Interest|Purchases|Fees|Cash Advances|Other Charges)",
                        .restates = Restates::kCreditPart},
                       // A cardholder's total goes on with the name.
                       {.label = "(?:.* )?Total of (?:Payment Activity|New Transactions|Other Account Transactions)"
                                 "(?: .+)?",
                        .restates = Restates::kSectionNet,
                        .opens = "^(?:New Payments|New Transactions for|Other Account Transactions)\\b"}},
  };
}

// The three acquisition sets do not overlap, so an acquisition belongs to one instance and the
// others score its documents 0.0.
const AmexCard READER{"amex-card-statement-text-g1", {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
                      SupportStatus::kSupported};
const AmexCard OCR_READER{"amex-card-statement-ocr-g1", {Acquisition::kOcr}, SupportStatus::kExperimental};
const AmexCard ROUTE_READER{"amex-card-statement-refused-text-ocr-g1", {Acquisition::kOcrTextLayerRefused},
                            SupportStatus::kExperimental};

// Constants in one source file are initialised from top to bottom, so these records must stay
// below the instances they copy from and point to.
const Reader REGISTERED_READER = READER.reader();
const Reader REGISTERED_OCR_READER = OCR_READER.reader();
const Reader REGISTERED_ROUTE_READER = ROUTE_READER.reader();

}  // namespace cw::amex_card
