// The input divided into statements at each page whose left panel prints "Previous
// balance"; each statement's identity from its first page (masthead, account number
// and period in the right panel), its page-1 figures, every page's tables, and the
// reader's own judgement of its "Page n of m" markers.
#include <algorithm>

#include "engine/readers/cibc/internal/cibc_card.h"
#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/lines.h"

namespace cw::cibc_card {
namespace {

using Group = std::vector<std::pair<int, std::vector<Line>>>;

// A bare alternation without its own brackets: each pattern wraps it in a group, which also fixes
// the group numbers. Every name here must be a key of MONTHS_FULL, because period_of dereferences
// that lookup unchecked.
constexpr std::string_view FULL = "January|February|March|April|May|June|July|August|September|October|November|December";

const Regex& PERIOD_CAPTION() {
  static const Regex pattern("^(" + std::string(FULL) + ")statementperiod$");
  return pattern;
}

// Groups 1 and 2 are the start month and day, 3 the optional start year, 4 to 6 the end month, day
// and year. "December15toJanuary14,2024" leaves group 3 unmatched. period_of reads the groups by
// number, so this pattern and PERIOD_OCR must keep the same order.
const Regex& PERIOD() {
  static const Regex pattern("^(" + std::string(FULL) + R"()(\d{1,2})(?:,(\d{4}))?to()" + std::string(FULL) +
                             R"()(\d{1,2}),(\d{4})$)");
  return pattern;
}

const Regex& PERIOD_OCR() {
  // A recogniser may read the comma before a year as a full stop.
  static const Regex pattern("^(" + std::string(FULL) + R"()(\d{1,2})(?:[,.](\d{4}))?to()" + std::string(FULL) +
                             R"()(\d{1,2})[,.](\d{4})$)");
  return pattern;
}

const Regex& ACCOUNT() {
  static const Regex pattern(R"(^(\d{4}[\dA-Z*]{8}\d{4})$)");
  return pattern;
}

// Anchored at the end alone and used with search, so other print may stand before the marker on
// its line.
const Regex& PAGE_OF() {
  static const Regex pattern(R"(Page(\d+)of(\d+)$)");
  return pattern;
}

// Selects by left edge: a word that begins left of PANEL_X and runs across it is left out.
std::vector<Word> right_panel(const Line& line) {
  std::vector<Word> words;
  std::copy_if(line.begin(), line.end(), std::back_inserter(words), [](const Word& w) { return w.x0 >= PANEL_X; });
  return words;
}

struct Identity {
  std::optional<TextValue> institution;
  std::optional<TextValue> product;
  std::optional<TextValue> account;
  std::optional<DateValue> start;
  std::optional<DateValue> end;
  // Set once the caption is seen, whether or not the dates under it can be read; statement() uses
  // it to tell an unreadable period from one that is not printed.
  bool period_printed = false;
};

std::optional<Date> calendar(const std::string& year, int month, const std::string& day) {
  const std::optional<int> y = reader_kit::digits_int(year);
  const std::optional<int> d = reader_kit::digits_int(day);
  // Only the coarse range is tested here; February 30 passes and is left to make_date.
  if (!y || !d || *y < 1 || *d < 1 || *d > 31) return std::nullopt;
  return make_date(*y, static_cast<unsigned>(month), static_cast<unsigned>(*d));
}

// The period printed under its caption: start and end, or none where a date does not exist.
std::optional<std::pair<Date, Date>> period_of(const Match& found) {
  const int start_month = *MONTHS_FULL.find(found.str(1));
  const int end_month = *MONTHS_FULL.find(found.str(4));
  // The end is resolved first because its year is always printed and the start may have to borrow
  // it.
  const std::optional<Date> end = calendar(found.str(6), end_month, found.str(5));
  if (!end) return std::nullopt;
  const bool start_year = found.matched(3);
  std::optional<Date> start = calendar(start_year ? found.str(3) : found.str(6), start_month, found.str(2));
  // A borrowed year is one too late when the period crosses New Year. For
  // "December15toJanuary14,2024" the start is first tried as 2024-12-15, which lies after
  // 2024-01-14, so it becomes 2023-12-15. A printed start year is kept as it stands.
  if (start && !start_year && *start > *end)
    start = calendar(std::to_string(static_cast<int>(end->year()) - 1), start_month, found.str(2));
  if (!start) return std::nullopt;
  return std::pair{*start, *end};
}

// Captions and values stand on successive lines, so each value is sought in the right panel of the
// line below its caption. The first value that fits is kept; a caption with an unfit line below
// leaves the field empty for a later caption to fill.
Identity identity(const std::vector<Line>& lines, bool ocr) {
  Identity read;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const Line& line = lines[index];
    if (!read.institution && compact_text(line).starts_with("CIBC") && line.front().x0 < 100.0) {
      read.institution = reader_kit::text_value("CIBC", {line.front()}, TEXT_RULE);
      read.product = reader_kit::text_value(norm(line_text(line)), line, TEXT_RULE);
    }
    const std::vector<Word> right = right_panel(line);
    // The last line has nothing below it to hold a value, and this test keeps lines[index + 1] in
    // range.
    if (right.empty() || index + 1 >= lines.size()) continue;
    const std::vector<Word> below = right_panel(lines[index + 1]);
    const std::string compact = compact_text(right);
    if (!read.account && compact.find("Accountnumber") != std::string::npos) {
      if (const std::optional<Match> found = ACCOUNT().fullmatch(compact_text(below)))
        read.account = reader_kit::text_value(found->str(1), below, TEXT_RULE);
    }
    if (!read.start && PERIOD_CAPTION().fullmatch(compact)) {
      read.period_printed = true;
      const std::optional<Match> found = (ocr ? PERIOD_OCR() : PERIOD()).fullmatch(compact_text(below));
      // Leaving here keeps start empty while period_printed is true, the pair that makes
      // statement() record PERIOD_UNREADABLE.
      if (!found) continue;
      const std::optional<std::pair<Date, Date>> dates = period_of(*found);
      if (!dates) continue;
      read.start = DateValue::make({.value = dates->first, .words = below, .rule = std::string(PERIOD_RULE)});
      read.end = DateValue::make({.value = dates->second, .words = below, .rule = std::string(PERIOD_RULE)});
    }
  }
  return read;
}

// Every page from 1 to m numbered once, under one total.
bool numbering_complete(const Group& group) {
  std::vector<int> numbers;
  std::set<int> totals;
  for (const auto& [page, lines] : group) {
    for (const Line& line : lines) {
      const std::optional<Match> found = PAGE_OF().search(compact_text(line));
      if (!found) continue;
      if (const std::optional<PageMarker> marker = reader_kit::read_marker(*found)) {
        numbers.push_back(marker->number);
        totals.insert(marker->count);
      }
    }
  }
  // A group without a single readable marker counts as incomplete, as does one whose markers
  // disagree on the total.
  if (numbers.empty() || totals.size() != 1) return false;
  std::sort(numbers.begin(), numbers.end());
  // After sorting, position i must hold i + 1, which catches gaps and repeats alike: 1, 3 fails at
  // the second place and 1, 2, 2 at the third.
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    if (numbers[index] != static_cast<int>(index) + 1) return false;
  }
  // Catches missing last pages: 1, 2 under a total of 3 passes the loop but fails here.
  return static_cast<int>(numbers.size()) == *totals.begin();
}

// Identity comes first because row dates are placed within its period. Pages are then read in
// document order, since the table kind held in reading carries over page breaks. The group must
// not be empty; read() adds a page as soon as it opens one.
ParsedStatement statement(const Group& group, bool ocr) {
  const auto& [first_page_number, first_lines] = group.front();
  Reading reading;
  Identity read = identity(first_lines, ocr);
  if (read.period_printed && !read.start) reading.kit.record_finding(PERIOD_UNREADABLE, first_page_number);
  first_page(first_page_number, first_lines, reading, ocr);
  const PeriodValues period{read.start, read.end};
  std::vector<int> pages;
  for (const auto& [page, lines] : group) {
    pages.push_back(page);
    read_page(page, lines, period, reading, page == first_page_number, ocr);
  }
  if (!numbering_complete(group)) reading.kit.record_finding(STATEMENT_PAGES_MISSING);
  std::vector<int>& transaction_pages = reading.kit.transaction_pages;
  // unique drops adjacent duplicates only, so the sort has to precede it.
  std::sort(transaction_pages.begin(), transaction_pages.end());
  transaction_pages.erase(std::unique(transaction_pages.begin(), transaction_pages.end()), transaction_pages.end());
  const ReadIdentity identity{.institution = std::move(read.institution),
                              .product = std::move(read.product),
                              .account_label = std::move(read.account),
                              .period_start = std::move(read.start),
                              .period_end = std::move(read.end)};
  // Consumes the kit, so every finding and row must be recorded before this.
  return std::move(reading.kit).freeze(identity, std::move(pages));
}

}  // namespace

std::vector<ParsedStatement> read(const WordDocument& document) {
  std::vector<Group> groups;
  const double line_tolerance = tolerance(document);
  for (const PageWords& page : document.pages) {
    std::vector<Line> lines = rows_by_y(page.words, line_tolerance);
    // Must run before the lines are moved into the group below.
    const bool opens = std::any_of(lines.begin(), lines.end(), [](const Line& line) { return left_label(line) == PREVIOUS; });
    // The first page opens a group even without the label, so leading pages are kept and back() is
    // valid. With the label on pages 1 and 4 of five, the groups are 1 to 3 and 4 to 5.
    if (groups.empty() || opens) groups.emplace_back();
    groups.back().emplace_back(page.number, std::move(lines));
  }
  std::vector<ParsedStatement> statements;
  const bool ocr = on_ocr_route(document);
  for (const Group& group : groups) statements.push_back(statement(group, ocr));
  return statements;
}

}  // namespace cw::cibc_card
