// The reader frame: detection on page 1's three marks, the page loop of one
// statement, each page's calibration off its own header, and the year a printed
// month and day is placed in.
#include <algorithm>
#include <set>

#include "engine/core/unicode.h"
#include "engine/readers/dates.h"
#include "engine/readers/eqbank/internal/eqbank_account.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/final_row.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/kit/reading.h"

namespace cw::eqbank_account {
namespace {

inline constexpr std::string_view SUMMARY_HEADING = "Your activity summary";
inline constexpr std::string_view CAPTIONS[] = {"Date", "Description", "Withdrawals", "Deposits"};

// detect() scores any document of another acquisition 0.0 on this test, before it looks at a
// single line. The two values match the acquisitions listed in READER.
bool declares(std::string_view acquisition) {
  return acquisition == ACQUISITION_TEXT_LAYER || acquisition == ACQUISITION_TEXT_LAYER_OCR_CONFIRMED;
}

// The first line that reads as a header calibrates the whole page. None means the page has no
// table, and read() then checks it with left_unread() instead of reading rows.
std::optional<Columns> columns_of(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (auto found = header(line)) return found;
  }
  return std::nullopt;
}

// A page without a table must print nothing left unread: no figure, and on a later
// page no digit above the footer band, that no control read and no rule set apart.
bool left_unread(const PageWords& page, bool later, const reader_kit::Reading& reading) {
  // Words summary() has already used count as read, so it must have filled the reading's controls
  // and exclusions before this runs on page 1.
  std::set<SharedText> read_ids;
  for (const ReadControl& control : reading.controls) {
    std::visit([&](const auto& value) {
      for (const Word& word : value.words()) read_ids.insert(word.word_id);
    }, control.value);
  }
  for (const Exclusion& pair : reading.excluded) read_ids.insert(pair.first.word_id);
  return std::any_of(page.words.begin(), page.words.end(), [&](const Word& word) {
    if (read_ids.contains(word.word_id)) return false;
    // Page 1 may print digits outside any figure, such as the account number and the period, so
    // there only a money-shaped word counts. The footer band excuses plain digits on a later page,
    // but a money-shaped word counts wherever it stands.
    return is_money_shaped(word.text) || (later && word.y0 >= FOOTER_Y && holds_digit(word.text));
  });
}

}  // namespace

bool holds_digit(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto [code_point, length] = decode_utf8(text, at);
    if (is_digit(code_point)) return true;
    at += length;
  }
  return false;
}


// Group 1 is the product, from the first non-blank character of the line up to "Account", and
// group 2 the number in three groups of three digits. detect() needs only the match; identity()
// takes both groups, so their order matters there.
const Regex& ACCOUNT() {
  static const Regex pattern(R"((\S.*?Account) # (\d{3}-\d{3}-\d{3})\b)");
  return pattern;
}

// Each caption must come as one word and in this order; a split caption or a sixth word on the
// line makes it no header, and the page then has no calibration.
std::optional<Columns> header(const Line& line) {
  if (line.size() != 5) return std::nullopt;
  for (std::size_t index = 0; index < 4; ++index) {
    if (norm(line[index].text) != CAPTIONS[index]) return std::nullopt;
  }
  const std::string last = norm(line[4].text);
  if (last != "Balance" && last != "Balance >") return std::nullopt;
  // The amount zone opens 20 left of the Withdrawals caption, so a figure wider than its caption
  // still falls inside it: a caption starting at 300 opens the zone at 280. The three right edges
  // are what figures are later matched against.
  return Columns{.description_x0 = line[1].x0,
                 .amount_zone_x0 = line[2].x0 - AMOUNT_ZONE_LEAD,
                 .out_x1 = line[2].x1,
                 .in_x1 = line[3].x1,
                 .balance_x1 = line[4].x1,
                 .header_y = line[0].y0};
}

// A date inside the period has distance 0; one outside has the days to the nearer end. For Dec 15,
// 2023 to Jan 14, 2024, "Dec 20" is tried in 2023, 2024 and 2025: 2023 lies inside and wins, while
// 2024 is 341 days past the end. Distance has no cap, so a date well outside the period still gets
// a year.
std::optional<Date> nearest(int month, int day, const Date& start, const Date& end) {
  const int year = static_cast<int>(end.year());
  std::optional<Date> best;
  int best_distance = 0;
  for (int candidate_year : {year - 1, year, year + 1}) {
    const auto candidate = make_date(candidate_year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Feb 29 exists in leap years only, so a year without the date is skipped, not treated as a
    // failure.
    if (!candidate) continue;
    const int distance = std::max({days_between(*candidate, start), days_between(end, *candidate), 0});
    // Strictly less: at equal distances the earlier year, tried first, stays.
    if (!best || distance < best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

// Shares nearest() with row_date(), so the same printed date and period give the same year on both
// paths.
std::optional<Date> place(int month, int day, const ReadIdentity& identity, int) {
  if (!identity.period_start || !identity.period_end) return std::nullopt;
  return nearest(month, day, identity.period_start->value(), identity.period_end->value());
}

double detect(const WordDocument& document) {
  if (document.pages.empty() || !declares(document.acquisition)) return 0.0;
  bool account = false;
  bool heading = false;
  bool table = false;
  // The three marks may stand on different lines of page 1, so each flag stays set once found and
  // the score is taken after the last line.
  for (const Line& line : rows_by_y(document.pages.front().words, LINE_TOLERANCE)) {
    account = account || search_line(line, ACCOUNT()).has_value();
    heading = heading || norm(line_text(line)) == SUMMARY_HEADING;
    table = table || header(line).has_value();
  }
  return reader_kit::score_marks({account, heading, table});
}

// Returns one statement whatever the input: trouble is recorded as findings on it, not thrown from
// here. On the first page summary() has to run before left_unread(), which relies on the controls
// and exclusions it leaves behind.
std::vector<ParsedStatement> read(const WordDocument& document) {
  reader_kit::Reading reading;
  // identity() takes the front page without checking, so an empty document must leave here.
  if (document.pages.empty()) {
    reading.record_finding(reader_kit::NO_TRANSACTION_PAGE);
    return {std::move(reading).freeze(ReadIdentity{}, {})};
  }
  const ReadIdentity read_identity = identity(document);
  std::optional<Date> start;
  std::optional<Date> end;
  if (read_identity.period_start) start = read_identity.period_start->value();
  if (read_identity.period_end) end = read_identity.period_end->value();

  std::vector<int> pages;
  const int first = document.pages.front().number;
  for (const PageWords& page : document.pages) {
    pages.push_back(page.number);
    const std::vector<Line> lines = rows_by_y(page.words, LINE_TOLERANCE);
    const std::optional<Columns> columns = columns_of(lines);
    if (page.number == first) {
      std::vector<ReadControl> controls = summary(lines, reading.excluded, reading.findings, page.number);
      reading.controls.insert(reading.controls.end(), controls.begin(), controls.end());
    }
    // A page without a header is not a transaction page; it gets a finding only if it prints
    // something unread.
    if (!columns) {
      if (left_unread(page, page.number != first, reading)) reading.record_finding(PAGE_NOT_READ, page.number);
      continue;
    }
    reading.transaction_pages.push_back(page.number);
    std::vector<Line> table;
    for (const Line& line : lines) {
      const double y0 = line.front().y0;
      // Heights grow up the page, so the table lies below header_y and at or above 60. With a
      // header at 500, a line at 498 is still taken as part of the header line and one at 497.9 is
      // the first that can be a row. The line's first word decides for the whole line.
      if (y0 < columns->header_y - LINE_TOLERANCE && y0 >= FOOTER_Y) table.push_back(line);
    }
    std::vector<ReadRow> rows = read_table(page.number, *columns, table, start, end, reading.findings);
    reading.rows.insert(reading.rows.end(), rows.begin(), rows.end());
  }
  if (reading.transaction_pages.empty()) reading.record_finding(reader_kit::NO_TRANSACTION_PAGE);
  return {std::move(reading).freeze(read_identity, std::move(pages))};
}

// The required controls are the four that summary() can give. The extern declaration in the public
// header gives this const object external linkage; without it the name would be local to this
// unit.
const Reader READER{
    .id = "eqbank-account-statement-g1",
    .institution = std::string(INSTITUTION),
    .doc_kind = DocKind::kBankStatement,
    .status = SupportStatus::kSupported,
    .acquisitions = {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
    .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits,
                          ControlId::kTotalCredits},
    .page_controls = false,
    .period_join = PeriodJoin::kNextDay,
    .masthead_ocr = false,
    .detect = detect,
    .read = read,
    .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place},
    .period_tail_days = 1,
    .page_numbering = page_n_of_m(),
};

}  // namespace cw::eqbank_account
