// The reader frame of the Cash statement: the page marker, the identity, the two dated
// balances, detection, the completeness of the page numbering and the one instance.
#include <algorithm>
#include <set>
#include <string>

#include "engine/core/regex.h"
#include "engine/readers/kit/compact_search.h"
#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/kit/months.h"
#include "engine/readers/wealthsimple/internal/wealthsimple_cash.h"

namespace cw::wealthsimple_cash {
namespace {

// Turns the words of a document into one parsed statement. detect scores the first page; read
// groups each page's words into lines, takes the identity from the first page, sets the dated
// balances there against the period just found, and hands the pages in order to read_page, which
// gathers the rows. One CashReading passes through summary and read_page, collecting controls,
// rows and findings, until freeze consumes it. Problems met on the way become findings, so a
// document that has pages still yields a statement.
constexpr std::string_view kMon = "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec";
// Text matched by these two lists is looked up in MONTHS_TITLE (period) or MONTHS (balance
// captions). A spelling missing from its map yields no month, and the period or caption is then
// dropped.
constexpr std::string_view kMonUpper = "JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC";

// Tested on the normalized text of one word, unlike the patterns below, which run on compact text.
// The word boundary admits "Wealthsimple," but not "WealthsimpleCash".
const Regex& INSTITUTION() {
  static const Regex pattern(R"(^Wealthsimple\b)");
  return pattern;
}
const Regex& TITLE() {
  static const Regex pattern("^Cashmonthlystatement$");
  return pattern;
}
// "Nov1-Nov30,2024" gives groups 1 and 2 as Nov and 1, group 3 unmatched, and groups 4 to 6 as
// Nov, 30 and 2024. period_of relies on this numbering.
const Regex& PERIOD() {
  static const Regex pattern("^(" + std::string(kMon) + R"()(\d{1,2})(?:,(\d{4}))?-()" + std::string(kMon) +
                             R"()(\d{1,2}),(\d{4})$)");
  return pattern;
}
const Regex& ACCOUNT() {
  static const Regex pattern(R"(^Accountnumber:(\d{6,12})$)");
  return pattern;
}
const Regex& BALANCE_CAPTION() {
  static const Regex pattern("(" + std::string(kMonUpper) + R"()(\d{1,2})BALANCE)");
  return pattern;
}
const Regex& PAGE_OF() {
  static const Regex pattern(R"(Page(\d+)of(\d+))");
  return pattern;
}

// Lines are grouped by height across the whole page, so text at the left can share a line with the
// title. Dropping it here lets the anchored title and period patterns match. The left edge
// decides: a word starting at 240 is left out even if it reaches past 250.
std::vector<Word> right_block(const Line& line) {
  std::vector<Word> out;
  for (const Word& word : line) {
    if (word.x0 > RIGHT_BLOCK_X0) out.push_back(word);
  }
  return out;
}

// The printed period; none where a date of it does not exist.
std::optional<std::pair<Date, Date>> period_of(const Match& found) {
  const auto number = [&](std::size_t group) { return reader_kit::digits_int(found.str(group)); };
  const std::optional<int> start_month = MONTHS_TITLE.find(found.str(1));
  const std::optional<int> end_month = MONTHS_TITLE.find(found.str(4));
  const std::optional<int> start_day = number(2);
  const std::optional<int> end_day = number(5);
  const std::optional<int> end_year = number(6);
  if (!start_month || !end_month || !start_day || !end_day || !end_year) return std::nullopt;
  // The end comes first because a start printed without a year borrows the end's year.
  const std::optional<Date> end = make_date(*end_year, static_cast<unsigned>(*end_month), static_cast<unsigned>(*end_day));
  if (!end) return std::nullopt;
  std::optional<Date> start;
  if (found.matched(3)) {
    const std::optional<int> start_year = number(3);
    if (!start_year) return std::nullopt;
    start = make_date(*start_year, static_cast<unsigned>(*start_month), static_cast<unsigned>(*start_day));
  } else {
    // A start printed without its year lies in the end's year, or the year before
    // where that would put it after the end ("Dec 16 - Jan 15, 2024").
    const auto in_year = [&](int year) {
      return make_date(year, static_cast<unsigned>(*start_month), static_cast<unsigned>(*start_day));
    };
    start = in_year(*end_year);
    if (start && *start > *end) start = in_year(*end_year - 1);
  }
  if (!start) return std::nullopt;
  return std::pair{*start, *end};
}

}  // namespace

// Also serves as a test of a single line: identity and read_page pass one line to ask whether it
// carries the page marker.
std::optional<PageMarker> page_of(const std::vector<Line>& lines) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    const std::optional<Match> found = PAGE_OF().search(compact_text(*line));
    if (found) return reader_kit::read_marker(*found);
  }
  return std::nullopt;
}

// The first match of each field wins and later lines cannot replace it. A field that is not found
// stays empty, and no finding is recorded here. The account line must hold nothing but its caption
// and 6 to 12 digits.
ReadIdentity identity(const std::vector<Line>& lines) {
  ReadIdentity out{};
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    for (const Word& word : line) {
      if (out.institution) break;
      if (!INSTITUTION().search(norm(word.text))) continue;
      // The name counts only on a line that also prints the page marker, so a mention elsewhere on
      // the page does not identify the institution.
      if (!page_of({line})) continue;
      out.institution = reader_kit::text_value("Wealthsimple", {word}, TEXT_RULE);
    }
    if (!out.product) {
      const std::vector<Word> title = right_block(line);
      if (!title.empty() && TITLE().fullmatch(compact_text(title))) {
        out.product = reader_kit::text_value("Cash", title, TEXT_RULE);
        // The period is looked for only on the line directly below the title. As the product is
        // already set, no later title is tried: if this line does not match, both dates stay empty
        // and summary can place no balance.
        const std::vector<Word> period_words = k + 1 < lines.size() ? right_block(lines[k + 1]) : std::vector<Word>{};
        const std::optional<Match> found =
            period_words.empty() ? std::nullopt : PERIOD().fullmatch(compact_text(period_words));
        if (found) {
          if (const auto period = period_of(*found)) {
            out.period_start = DateValue::make({.value = period->first, .words = period_words, .rule = std::string(PERIOD_RULE)});
            out.period_end = DateValue::make({.value = period->second, .words = period_words, .rule = std::string(PERIOD_RULE)});
          }
        }
      }
    }
    if (!out.account_label) {
      if (const std::optional<Match> found = ACCOUNT().fullmatch(compact_text(line))) {
        out.account_label = reader_kit::text_value(found->str(1), line, TEXT_RULE);
      }
    }
  }
  return out;
}

// With "NOV 1 BALANCE NOV 30 BALANCE" boxed so that one word holds "BALANCENOV", that word falls
// in both matches, neither caption has an edge of its own, and the whole line gives nothing. The
// day's range is not checked: a day of 45 passes here and then equals neither period date in
// summary.
std::vector<BalanceCaption> captions(const Line& line) {
  std::vector<BalanceCaption> out;
  std::set<SharedText> seen;
  for (const Match& found : BALANCE_CAPTION().find_all(compact_text(line))) {
    const std::optional<int> month = MONTHS.find(found.str(1));
    const std::optional<int> day = reader_kit::digits_int(found.str(2));
    if (!month || !day) continue;
    std::vector<Word> words = reader_kit::words_at(line, found.start(), found.end());
    for (const Word& word : words) {
      if (!seen.insert(word.word_id).second) return {};
    }
    out.push_back(BalanceCaption{.words = std::move(words), .month = *month, .day = *day});
  }
  return out;
}

// Uses the first line that holds captions and the line right after it. A caption prints no year,
// so month and day alone are compared with the period. Without any caption it returns silently,
// leaving the controls empty.
void summary(int page, const std::vector<Line>& lines, const std::optional<Date>& start,
             const std::optional<Date>& end, CashReading& reading) {
  std::size_t at = 0;
  std::vector<BalanceCaption> found;
  for (; at < lines.size(); ++at) {
    found = captions(lines[at]);
    if (!found.empty()) break;
  }
  if (found.empty()) return;
  // Stands in for the figure line when the captions are on the page's last line, and must outlive
  // the reference taken below.
  const Line none;
  const Line& figures = at + 1 < lines.size() ? lines[at + 1] : none;
  const auto same_day = [](const BalanceCaption& caption, const Date& date) {
    return caption.month == static_cast<int>(static_cast<unsigned>(date.month())) &&
           caption.day == static_cast<int>(static_cast<unsigned>(date.day()));
  };
  for (const BalanceCaption& caption : found) {
    const double left = caption.words.front().x0;
    const double right = caption.words.back().x1;
    double bottom = caption.words.front().y0;
    for (const Word& word : caption.words) bottom = std::min(bottom, word.y0);
    std::vector<Word> under;
    for (const Word& word : figures) {
      // The figure must overlap the caption horizontally and lie close below it. Heights fall down
      // the page: with the caption's lower edge at 600, a figure whose top is at 580 is 20 away
      // and kept, while one at 570 is 30 away and ignored.
      if (word.x0 < right && word.x1 > left && bottom - word.y1 <= CAPTION_GAP) under.push_back(word);
    }
    std::string_view control_id;
    if (start && same_day(caption, *start)) {
      control_id = OPENING_BALANCE;
    } else if (end && same_day(caption, *end)) {
      control_id = CLOSING_BALANCE;
    } else {
      reading.reading.record_finding(SUMMARY_CAPTION_OUTSIDE_PERIOD, page);
      continue;
    }
    // Two words under one caption, such as a figure split into two boxes, are refused rather than
    // joined or chosen between.
    const std::optional<MoneyValue> figure =
        under.size() == 1 ? money_value(under.front(), MONEY_SPACED_SYMBOL) : std::nullopt;
    if (!figure) {
      reading.reading.record_finding(SUMMARY_LINE_UNREADABLE, page, std::string(control_id));
      continue;
    }
    reading.reading.controls.push_back(
        ReadControl{.control_id = std::string(control_id), .value = *figure, .label_words = caption.words});
  }
}

// Gives one third each for the title, a line with exactly two balance captions, and the table
// caption, all on the first page. Title and balances without a table score 2/3. An empty document
// or another acquisition route scores 0.
double detect(const WordDocument& document) {
  if (document.pages.empty() || document.acquisition != ACQUISITION_OCR_TEXT_REFUSED) return 0.0;
  bool title = false;
  bool balances = false;
  bool table = false;
  for (const Line& line : rows_by_y(document.pages.front().words, LINE_TOLERANCE)) {
    const std::vector<Word> block = right_block(line);
    title = title || (!block.empty() && TITLE().fullmatch(compact_text(block)).has_value());
    balances = balances || captions(line).size() == 2;
    table = table || header(line).has_value();
  }
  return (static_cast<int>(title) + static_cast<int>(balances) + static_cast<int>(table)) / 3.0;
}

namespace {

// Exactly one page count, a marker on every page, and the numbers 1 to m once each, in
// any order.
bool pages_complete(const std::vector<std::optional<PageMarker>>& markers) {
  std::set<int> counts;
  std::vector<int> numbers;
  for (const auto& marker : markers) {
    if (!marker) return false;
    counts.insert(marker->count);
    numbers.push_back(marker->number);
  }
  // Markers that disagree on the count fail here, and so does an empty list, whose set has size 0.
  if (counts.size() != 1) return false;
  std::sort(numbers.begin(), numbers.end());
  if (static_cast<int>(numbers.size()) != *counts.begin()) return false;
  // After sorting, 2, 1, 3 reads 1, 2, 3 and passes, while 1, 1, 3 fails at the second place
  // although its size equals the count.
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    if (numbers[index] != static_cast<int>(index) + 1) return false;
  }
  return true;
}

}  // namespace

// lines and numbers run in parallel, one entry per page. The document's own page numbers label the
// findings; the printed markers serve only the completeness check.
std::vector<ParsedStatement> read(const WordDocument& document) {
  if (document.pages.empty()) return {};
  std::vector<std::vector<Line>> lines;
  std::vector<int> numbers;
  for (const PageWords& page : document.pages) {
    lines.push_back(rows_by_y(page.words, LINE_TOLERANCE));
    numbers.push_back(page.number);
  }
  CashReading reading;
  ReadIdentity read_identity = identity(lines.front());
  const std::optional<Date> start =
      read_identity.period_start ? std::optional<Date>(read_identity.period_start->value()) : std::nullopt;
  const std::optional<Date> end =
      read_identity.period_end ? std::optional<Date>(read_identity.period_end->value()) : std::nullopt;
  // Must follow identity, since the captions become opening or closing balance by comparison with
  // its dates.
  summary(numbers.front(), lines.front(), start, end, reading);
  for (std::size_t index = 0; index < lines.size(); ++index) read_page(numbers[index], lines[index], reading);
  if (reading.reading.transaction_pages.empty()) reading.reading.record_finding(reader_kit::NO_TRANSACTION_PAGE);
  std::vector<std::optional<PageMarker>> markers;
  for (const std::vector<Line>& page : lines) markers.push_back(page_of(page));
  if (!pages_complete(markers)) reading.reading.record_finding(STATEMENT_PAGES_MISSING);
  std::vector<ParsedStatement> out;
  // Moves the reading, the identity and the page numbers away, so none of them may be used after
  // this line.
  out.push_back(std::move(reading.reading).freeze(std::move(read_identity), std::move(numbers)));
  return out;
}

// A const at namespace scope has internal linkage by default; the extern declaration in
// wealthsimple_cash.h is what makes this object visible to other files. The two required controls
// are the ones summary can supply.
const Reader ROUTE_READER = Reader{
    .id = "wealthsimple-cash-statement-refused-text-ocr-g1",
    .institution = "wealthsimple",
    .doc_kind = DocKind::kBankStatement,
    .status = SupportStatus::kExperimental,
    .acquisitions = {Acquisition::kOcrTextLayerRefused},
    .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance},
    .page_controls = false,
    .period_join = PeriodJoin::kNextDay,
    .masthead_ocr = false,
    .detect = [](const WordDocument& document) { return detect(document); },
    .read = [](const WordDocument& document) { return read(document); },
    .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = iso_date, .place = place_in_period},
    .page_numbering = page_n_of_m(),
};

}  // namespace cw::wealthsimple_cash
