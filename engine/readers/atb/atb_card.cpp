// The three instances, page lines without the margin barcode, detection by four
// page-1 marks behind the institution gate, the identity, and the one rule that
// places a printed month and day.
#include "engine/readers/atb/internal/atb_card.h"

#include <algorithm>
#include <utility>

#include "engine/core/regex.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/lines.h"

namespace cw::atb_card {
namespace {

// The pattern is compiled at the first call and kept for later ones, as in the pattern functions
// below. The anchor asks for the title at the line's start, so the same words inside a sentence
// are no mark.
const Regex& TITLE() {
  static const Regex pattern(R"(^MONTHLY STATEMENT\b)");
  return pattern;
}

// Groups 1 to 5 are the start month, start day, end month, end day and year, as in "DEC 16 to JAN
// 15, 2024". The one printed year belongs to the end date; `identity` works out the start's.
const Regex& PERIOD() {
  static const Regex pattern(R"(\b([A-Z]{3}) (\d{1,2}) to ([A-Z]{3}) (\d{1,2}), ?(\d{4})\b)");
  return pattern;
}

// The capture leaves the caption out and keeps the mask as printed.
const Regex& ACCOUNT() {
  static const Regex pattern(R"(\bAccount Number: +(\d{4} x{4} x{4} \d{4})\b)");
  return pattern;
}

// The first engine may lose the colon, the blanks and an x of the mask ("Account
// Number5191...", "1234 xxxx xxx 5678"): on its lines the number is still the number,
// labelled as printed, its digits as read.
const Regex& ACCOUNT_OCR() {
  // The mask is not captured, since it may be damaged; `identity` puts a full one between the two
  // groups. The closing lookahead refuses a longer run of digits instead of cutting it to its
  // first four.
  static const Regex pattern(R"(\bAccount Number:? *(\d{4}) ?x{3,4} ?x{3,4} ?(\d{4})(?!\d))");
  return pattern;
}

// Takes the capitalised words directly before "BusinessCard" into the name; with none before it,
// the word alone matches.
const Regex& PRODUCT() {
  static const Regex pattern(R"(\b((?:[A-Z][a-z]+ )*BusinessCard))");
  return pattern;
}

const Regex& INSTITUTION() {
  static const Regex pattern(R"(\bATB Financial\b)");
  return pattern;
}

// Month and day must fill one word's text, "Jan 5", with nothing around them.
const Regex& ROW_DATE() {
  static const Regex pattern(R"(^([A-Z][a-z]{2}) (\d{1,2})$)");
  return pattern;
}

bool on_ocr_route(std::string_view acquisition) {
  return acquisition == ACQUISITION_OCR || acquisition == ACQUISITION_OCR_TEXT_REFUSED;
}

// The year and day are checked before the casts, where a negative number would turn into a huge
// unsigned one. An absent month or day gives no date, so callers can pass a failed lookup straight
// in.
std::optional<Date> calendar(int year, std::optional<int> month, std::optional<int> day) {
  if (!month || !day || year < 1 || *day < 1 || *day > 31) return std::nullopt;
  return make_date(year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
}

// The three instances differ in id, status and routes alone. `detect` captures its own copy of the
// routes, because the parameter is gone by the time the reader is used.
Reader reader(std::string id, SupportStatus status, std::set<Acquisition> routes) {
  return Reader{
      .id = std::move(id),
      .institution = "atb",
      .doc_kind = DocKind::kCardStatement,
      .status = status,
      .acquisitions = routes,
      .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance},
      .page_controls = false,
      .period_join = PeriodJoin::kNextDay,
      .masthead_ocr = false,
      .detect = [routes](const WordDocument& document) { return detect_on(document, routes); },
      .read = read,
      .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place},
      .page_numbering = page_n_of_m(),
      // The box and the stub on page 1 (payments and returns on the rows' debit side,
      // charges and interest on their credit side), then each section's total.
      // The box prints each component with the sign it adds with, payments and credits
      // with their minus, and totals its payments and credits, then its new charges;
      // its new balance is the previous balance with every component.
      .restatements = {{.label = "Total payments and credits|Total new charges",
                        .restates = Restates::kColumnTotal,
                        .first_page = true,
                        .column_opens = "^Your previous balance"},
                       // The interest section prints a line a rate type and their total.
                       {.label = "Total interest charges",
                        .restates = Restates::kColumnTotal,
                        .column_opens = "^INTEREST CHARGES\\b"},
                       {.label = "Your previous balance", .restates = Restates::kOpeningBalance},
                       {.label = "Your new balance",
                        .restates = Restates::kSummaryBalance,
                        .first_page = true,
                        .region = std::string(CLOSING_BALANCE)},
                       {.label = "Your new balance(?: :)?", .restates = Restates::kClosingBalance},
                       {.label = "Payments|Credits", .restates = Restates::kDebitPart, .adds_as_printed = true},
                       {.label = "Purchases and returns|Cash advances and cheques|Fees|Interest charges",
                        .restates = Restates::kCreditPart,
                        .adds_as_printed = true},
                       // The summary prints "Total payments and credits" too, before the
                       // sections open. Each cardholder's total is one part of the
                       // purchases' total.
                       {.label = "Total payments and credits",
                        .restates = Restates::kSectionNet,
                        .opens = "^(?:PAYMENTS AND CREDITS|PURCHASES AND RETURNS)\\b"},
                       {.label = "Total for .+", .restates = Restates::kSectionNet, .scope = SectionScope::kPart},
                       {.label = "Total purchases and returns|Total fees|Total cash advances(?: and cheques)?",
                        .restates = Restates::kSectionNet,
                        .scope = SectionScope::kParts}},
  };
}

}  // namespace

// Words that start in the barcode's strip are dropped before the grouping, so they can neither
// join a printed line nor shift it. The strip is a share of the page width, and the OCR routes
// group with their own tolerance.
std::vector<Line> lines(const std::vector<Word>& words, double width, std::string_view acquisition) {
  std::vector<Word> kept;
  std::copy_if(words.begin(), words.end(), std::back_inserter(kept),
               [&](const Word& word) { return word.x0 < width * BARCODE_X; });
  return rows_by_y(std::move(kept), on_ocr_route(acquisition) ? LINE_TOLERANCE_OCR : LINE_TOLERANCE);
}

// Scores page 1 alone. An input without pages, with an unknown acquisition name or on a route
// outside `routes` scores 0 before any line is built.
double detect_on(const WordDocument& document, const std::set<Acquisition>& routes) {
  if (document.pages.empty()) return 0.0;
  const std::optional<Acquisition> route = from_name<Acquisition>(document.acquisition);
  if (!route || !routes.contains(*route)) return 0.0;
  const PageWords& first = document.pages.front();
  std::vector<std::string> texts;
  for (const Line& line : lines(first.words, first.width, document.acquisition)) texts.push_back(line_text(line));
  const auto any = [&](auto test) { return std::any_of(texts.begin(), texts.end(), test); };
  // The bank's name gates the marks; it is no mark itself.
  if (!any([](const std::string& text) { return INSTITUTION().search(text).has_value(); })) return 0.0;
  // The previous balance must open its line, while the period and the product may stand anywhere
  // in theirs. The marks may come from four different lines, in any order.
  return reader_kit::score_marks({any([](const std::string& text) { return TITLE().search(text).has_value(); }),
                                  any([](const std::string& text) { return PERIOD().search(text).has_value(); }),
                                  any([](const std::string& text) { return text.starts_with(PREVIOUS); }),
                                  any([](const std::string& text) { return PRODUCT().search(text).has_value(); })});
}

// Each field comes from the first line that yields it, and later lines never replace it. A field
// that no line yields stays empty, which `read` and `place` have to allow for.
ReadIdentity identity(const WordDocument& document) {
  ReadIdentity read;
  if (document.pages.empty()) return read;
  const PageWords& first = document.pages.front();
  for (const Line& line : lines(first.words, first.width, document.acquisition)) {
    if (!read.institution) {
      if (auto found = search_line(line, INSTITUTION()))
        read.institution = reader_kit::text_value("ATB Financial", found->words, TEXT_RULE);
    }
    if (!read.product) {
      if (auto found = search_line(line, PRODUCT()))
        read.product = reader_kit::text_value(found->match.str(1), found->words, TEXT_RULE);
    }
    if (!read.account_label) {
      if (auto found = search_line(line, ACCOUNT())) {
        read.account_label = reader_kit::text_value(found->match.str(1), found->words, TEXT_RULE);
      } else if (line.front().source == WordSource::kOcr) {
        // The looser pattern is tried after the strict one has failed, and then on OCR lines
        // alone, so a text layer line must print the number in full.
        if (auto read_ocr = search_line(line, ACCOUNT_OCR())) {
          const Match& match = read_ocr->match;
          // The mask is written out whole: "1234 xxxx xxx 5678" becomes "1234 xxxx xxxx 5678", the
          // same label the strict pattern gives for that card. The words kept as evidence are
          // still the ones on the page.
          read.account_label =
              reader_kit::text_value(match.str(1) + " xxxx xxxx " + match.str(2), read_ocr->words, TEXT_RULE);
        }
      }
    }
    // This skips just the period search below, so it must stay the last step of the loop; the
    // other fields are still looked for on later lines.
    if (read.period_start) continue;
    const std::optional<LineMatch> found = search_line(line, PERIOD());
    if (!found) continue;
    const std::optional<int> start_month = MONTHS_UPPER.find(found->match.str(1));
    const std::optional<int> end_month = MONTHS_UPPER.find(found->match.str(3));
    const std::optional<int> year = reader_kit::digits_int(found->match.str(5));
    // A month name outside the table, or an unreadable year, passes over this line and lets a
    // later one supply the period.
    if (!start_month || !end_month || !year) continue;
    // A start month later than the end month means the period crosses New Year. "DEC 16 to JAN 15,
    // 2024" has 12 > 1, so it starts in 2023; "JAN 16 to FEB 15, 2024" starts in 2024.
    const int start_year = *start_month > *end_month ? *year - 1 : *year;
    const std::optional<Date> start = calendar(start_year, start_month, reader_kit::digits_int(found->match.str(2)));
    const std::optional<Date> end = calendar(*year, end_month, reader_kit::digits_int(found->match.str(4)));
    // Both dates are set or neither is, so a half-read period never reaches the rows. They share
    // the same words, as one phrase prints both.
    if (!start || !end) continue;
    read.period_start = DateValue::make({.value = *start, .words = found->words, .rule = std::string(PERIOD_RULE)});
    read.period_end = DateValue::make({.value = *end, .words = found->words, .rule = std::string(PERIOD_RULE)});
  }
  return read;
}

// The shared period rule decides first, and its answer stands unless it says the date is outside
// the period. That one case gets a second try, for a row dated up to `PRE_PERIOD_DAYS` before the
// start.
Placed placed(int month, int day, const Date& start, const Date& end) {
  const auto [date, reason] = date_in_period(month, day, start, end);
  if (date || reason != ROW_DATE_OUTSIDE_PERIOD) return {date, reason};
  std::vector<Date> kept;
  const int start_year = static_cast<int>(start.year());
  // The year before is needed when the period opens early in January. For a start of 3 January
  // 2024 and a row of 30 December, 2023 gives a date four days earlier, while 2024 gives one long
  // after the start.
  for (const int year : {start_year - 1, start_year}) {
    const std::optional<Date> candidate = calendar(year, month, day);
    if (!candidate) continue;
    const int before = days_between(*candidate, start);
    if (before >= 1 && before <= PRE_PERIOD_DAYS) kept.push_back(*candidate);
  }
  // Exactly one year must fit. With none, or with two, the row keeps its outside-period reason
  // instead of a guessed date.
  if (kept.size() == 1) return {kept.front(), ""};
  return {std::nullopt, ROW_DATE_OUTSIDE_PERIOD};
}

// A wrong shape, an unknown month name and an unreadable day share one reason; a readable date
// that does not fit the period gets its reason from `placed`.
Placed row_date(std::string_view text, const Date& start, const Date& end) {
  const std::optional<Match> found = ROW_DATE().fullmatch(text);
  if (!found) return {std::nullopt, ROW_DATE_UNREADABLE};
  std::string month = found->str(1);
  // The month table is keyed in capitals, so "Jan" is looked up as "JAN". The lambda takes an
  // unsigned char because `toupper` is undefined for negative values.
  std::transform(month.begin(), month.end(), month.begin(), [](unsigned char c) { return std::toupper(c); });
  const std::optional<int> number = MONTHS_UPPER.find(month);
  const std::optional<int> day = reader_kit::digits_int(found->str(2));
  if (!number || !day) return {std::nullopt, ROW_DATE_UNREADABLE};
  return placed(*number, *day, start, end);
}

// The reader's `row_dates` entry point to the rule that `read` applies through `row_date`, so both
// place a date alike. The reason is dropped, and an identity without a full period gives no date.
std::optional<Date> place(int month, int day, const ReadIdentity& identity, int) {
  if (!identity.period_start || !identity.period_end) return std::nullopt;
  return placed(month, day, identity.period_start->value(), identity.period_end->value()).first;
}

// No route is listed twice among the three instances, so `detect_on` can score a given document
// above 0 for one of them at most.
const Reader READER = reader("atb-business-card-statement-text-g1", SupportStatus::kSupported,
                             {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed});
const Reader OCR_READER =
    reader("atb-business-card-statement-ocr-g1", SupportStatus::kExperimental, {Acquisition::kOcr});
const Reader ROUTE_READER = reader("atb-business-card-statement-refused-text-ocr-g1", SupportStatus::kExperimental,
                                   {Acquisition::kOcrTextLayerRefused});

}  // namespace cw::atb_card
