// The input divided into statements at each "Page 1 of n" footer; each statement's
// identity from its first page (title line, and the period and account number in the
// right-hand panel), its summary, every page's table in order, a second account
// number, and the reader's own judgement of its page numbering.
#include <algorithm>
#include <limits>
#include <set>

#include "engine/readers/cibc/internal/cibc_account.h"
#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/lines.h"

namespace cw::cibc_account {
namespace {

using Group = std::vector<std::pair<int, std::vector<Line>>>;

// Anchored only at the end, so other text may precede the footer on its line: "StatementPage2of5"
// gives 2 and 5.
const Regex& PAGE_OF() {
  static const Regex pattern(R"(Page(\d+)of(\d+)$)");
  return pattern;
}

// Groups 1 to 3 are the start's month, day and optional year; groups 4 to 6 are the end's, where
// the year is required.
const Regex& PERIOD() {
  static const Regex pattern(
      R"(^(?:For)?(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)(\d{1,2})(?:,(\d{4}))?to)"
      R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)(\d{1,2}),(\d{4})$)");
  return pattern;
}

// The number is printed either on the caption's own line, as here, or alone on the line beneath a
// bare caption, which the next two patterns cover.
const Regex& ACCOUNT_INLINE() {
  static const Regex pattern(R"(^Accountnumber:(\d{2}-\d{5})$)");
  return pattern;
}

const Regex& ACCOUNT_CAPTION() {
  static const Regex pattern(R"(^Accountnumber$)");
  return pattern;
}

const Regex& ACCOUNT_NUMBER() {
  static const Regex pattern(R"(^(\d{2}-\d{5})$)");
  return pattern;
}

// Runs on text that still has its blanks, so it allows them between the letters: "C I B C Business
// Account Statement" leaves "Business Account Statement".
const Regex& BANK_PREFIX() {
  static const Regex pattern(R"(^C\s*[Ii]\s*B\s*C\s*)");
  return pattern;
}

std::vector<Word> right_panel(const Line& line, double slack) {
  std::vector<Word> words;
  for (const Word& word : line) {
    if (word.x0 >= PANEL_X - slack) words.push_back(word);
  }
  return words;
}

std::optional<int> number(const std::string& digits) { return reader_kit::digits_int(digits); }

// Footers numbered 1, 2, none, 1 give a group of three pages and a group of one: a page whose
// footer cannot be read stays with the statement before it. The first page opens a group whatever
// its footer says.
std::vector<Group> groups(const WordDocument& document) {
  std::vector<Group> found;
  const double line_tolerance = tolerance(document);
  for (const PageWords& page : document.pages) {
    std::vector<Line> lines = rows_by_y(page.words, line_tolerance);
    const std::optional<PageMarker> footer = page_of(lines);
    if (found.empty() || (footer && footer->number == 1)) found.emplace_back();
    found.back().emplace_back(page.number, std::move(lines));
  }
  return found;
}

// Whether the numbering footers leave a page out before the page the table closed on.
bool incomplete(const std::vector<std::optional<PageMarker>>& numbering, std::optional<std::size_t> closed_index,
                bool closed) {
  // `present` drops repeats and `numbers` keeps them, so a difference in size below means that a
  // page number was printed twice.
  std::set<int> totals;
  std::set<int> present;
  std::vector<int> numbers;
  for (const std::optional<PageMarker>& marker : numbering) {
    if (!marker) continue;
    totals.insert(marker->count);
    present.insert(marker->number);
    numbers.push_back(marker->number);
  }
  // No footer read at all leaves `totals` empty and also counts as incomplete, so
  // `*totals.begin()` below has a value to read.
  if (totals.size() != 1) return true;
  if (present.size() != numbers.size()) return true;
  std::optional<int> closed_at;
  if (closed_index && numbering[*closed_index]) closed_at = numbering[*closed_index]->number;
  // Pages after the closing one may be absent. With a total of 5 and the table closed on page 3,
  // pages 1 and 2 must be present but 4 and 5 need not be. If the table never closed, all five
  // must be there.
  const long limit = closed_at ? *closed_at : std::numeric_limits<long>::max();
  for (int page = 1; page <= *totals.begin(); ++page) {
    if (!present.contains(page) && page < limit) return true;
  }
  // When the closing page has no readable footer, its place in the numbering is unknown, so
  // completeness cannot be shown even if every number is present.
  return closed && !closed_at;
}

ParsedStatement statement(const WordDocument& document, const Group& group) {
  const auto& [first_page, first_lines] = group.front();
  Reading reading;
  const bool ocr = on_ocr_route(document);
  const double slack = ocr ? PANEL_SLACK_OCR : PANEL_SLACK;

  const PeriodRead printed = period(first_lines, slack);
  // `period` fills both dates or neither, so testing the start is enough. A period line that was
  // not found at all records nothing here.
  if (printed.printed && !printed.start) reading.kit.record_finding(PERIOD_UNREADABLE, first_page);
  const std::optional<TextValue> account_number = account(first_lines, slack);

  std::optional<TextValue> institution;
  std::optional<TextValue> product;
  const Regex& title_pattern = title(document);
  // The first title line supplies both values. On the OCR route the product is what that line
  // prints after the bank's name; on the others it is the fixed `PRODUCT`. Without a title line
  // both stay empty.
  for (const Line& line : first_lines) {
    if (!title_pattern.fullmatch(compact_text(line))) continue;
    institution = reader_kit::text_value(std::string(INSTITUTION), line, TEXT_RULE);
    std::string product_text(PRODUCT);
    if (ocr) product_text = BANK_PREFIX().replace(norm(line_text(line)), "");
    product = reader_kit::text_value(std::move(product_text), line, TEXT_RULE);
    break;
  }

  summary(first_page, ocr ? by_base(first_lines) : first_lines, reading, ocr);

  const PeriodValues period_values{printed.start, printed.end};
  std::optional<std::size_t> closed_index;
  std::vector<int> pages;
  std::vector<std::optional<PageMarker>> numbering;
  for (std::size_t index = 0; index < group.size(); ++index) {
    const auto& [page, lines] = group[index];
    pages.push_back(page);
    // The first page is passed over because `account_number` came from it. A later page is
    // compared only when both numbers were read, so a page that prints none is no mismatch.
    if (index > 0) {
      const std::optional<TextValue> other = account(lines, slack);
      if (other && account_number && other->value() != account_number->value())
        reading.kit.record_finding(ACCOUNT_DIFFERS, page);
    }
    read_page(page, lines, period_values, reading, index == 0);
    // Keeps the first page after which the table was closed, as a position in the group. `pages`
    // and `numbering` get one entry per page, empty footers included, so this index fits both.
    if (reading.closed && !closed_index) closed_index = index;
    numbering.push_back(page_of(lines));
  }
  if (incomplete(numbering, closed_index, reading.closed)) reading.kit.record_finding(STATEMENT_PAGES_MISSING);

  std::vector<int>& transaction_pages = reading.kit.transaction_pages;
  // `std::unique` removes only neighbouring repeats, so the sort has to come first, and both must
  // precede `freeze`, which takes the kit over.
  std::sort(transaction_pages.begin(), transaction_pages.end());
  transaction_pages.erase(std::unique(transaction_pages.begin(), transaction_pages.end()), transaction_pages.end());
  const ReadIdentity identity{.institution = std::move(institution),
                              .product = std::move(product),
                              .account_label = account_number,
                              .period_start = printed.start,
                              .period_end = printed.end};
  ParsedStatement parsed = std::move(reading.kit).freeze(identity, pages);
  // Stores the document's page number, not the position in the group.
  if (closed_index) parsed.closed_on = pages[*closed_index];
  return parsed;
}

}  // namespace

// Searches from the last line upwards, so the footer wins over similar wording higher on the page.
std::optional<PageMarker> page_of(const std::vector<Line>& lines) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    const std::optional<Match> found = PAGE_OF().search(compact_text(*line));
    if (!found) continue;
    // A digit run too long for a page number is no footer on this line.
    if (std::optional<PageMarker> marker = reader_kit::read_marker(*found)) return marker;
  }
  return std::nullopt;
}

// The first line whose panel text is wholly a period decides the result. If its dates cannot be
// built, the read comes back as printed but without dates, and no later line is tried.
PeriodRead period(const std::vector<Line>& lines, double slack) {
  for (const Line& line : lines) {
    const std::vector<Word> words = right_panel(line, slack);
    const std::optional<Match> found = PERIOD().fullmatch(compact_text(words));
    if (!found) continue;
    const std::optional<int> end_day = number(found->str(5));
    const std::optional<int> end_year = number(found->str(6));
    const std::optional<int> start_day = number(found->str(2));
    const std::optional<int> start_year = found->matched(3) ? number(found->str(3)) : end_year;
    // The dereference relies on `MONTHS` knowing every abbreviation that the pattern accepts.
    const int start_month = *MONTHS.find(found->str(1));
    const int end_month = *MONTHS.find(found->str(4));
    const auto date_of = [](std::optional<int> year, int month, std::optional<int> day) -> std::optional<Date> {
      // The pattern admits days such as 0 or 45, so the range is checked before the casts to
      // unsigned.
      if (!year || !day || *year < 1 || *day < 1 || *day > 31) return std::nullopt;
      return make_date(*year, static_cast<unsigned>(month), static_cast<unsigned>(*day));
    };
    const std::optional<Date> end = date_of(end_year, end_month, end_day);
    std::optional<Date> start = date_of(start_year, start_month, start_day);
    // A start printed without a year borrows the end's, which is one too many across a new year:
    // "Dec 15 to Jan 14, 2024" first gives 15 December 2024, later than the end, and becomes 15
    // December 2023. A start year that was printed is left alone.
    if (start && end && !found->matched(3) && *start > *end)
      start = date_of(*start_year - 1, start_month, start_day);
    if (!start || !end) return PeriodRead{.printed = true};
    return PeriodRead{.start = DateValue::make({.value = *start, .words = words, .rule = std::string(PERIOD_RULE)}),
                      .end = DateValue::make({.value = *end, .words = words, .rule = std::string(PERIOD_RULE)}),
                      .printed = true};
  }
  return PeriodRead{};
}

// Returns the first number found in the panel, in either printed form. A bare caption counts only
// if the next line lies within `CAPTION_GAP` beneath it and its panel text is just the number;
// otherwise the search goes on.
std::optional<TextValue> account(const std::vector<Line>& lines, double slack) {
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::vector<Word> words = right_panel(lines[index], slack);
    const std::string compact = compact_text(words);
    if (const std::optional<Match> found = ACCOUNT_INLINE().fullmatch(compact))
      return reader_kit::text_value(found->str(1), words, TEXT_RULE);
    if (words.empty() || !ACCOUNT_CAPTION().fullmatch(compact) || index + 1 >= lines.size()) continue;
    const Line& next = lines[index + 1];
    const std::vector<Word> below = right_panel(next, slack);
    // Heights grow upwards, so caption minus next line is the drop between them: 700 and 688 give
    // 12. It is measured to the next line's first word, which may stand outside the panel.
    if (words.front().y0 - next.front().y0 > CAPTION_GAP) continue;
    if (const std::optional<Match> found = ACCOUNT_NUMBER().fullmatch(compact_text(below)))
      return reader_kit::text_value(found->str(1), below, TEXT_RULE);
  }
  return std::nullopt;
}

// A document without pages has no groups and gives an empty result.
std::vector<ParsedStatement> read(const WordDocument& document) {
  std::vector<ParsedStatement> statements;
  for (const Group& group : groups(document)) statements.push_back(statement(document, group));
  return statements;
}

}  // namespace cw::cibc_account
