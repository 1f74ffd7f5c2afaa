// The reader frame of the Investments cash ledger: the page marker, the identity of
// page 1, detection, the read driver and the one instance.
#include <string>

#include "engine/core/regex.h"
#include "engine/readers/kit/final_row.h"
#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/wealthsimple/internal/wealthsimple_investment.h"

namespace cw::wealthsimple_investment {
namespace {

// The patterns in this group run on text from compact_text, so their words stand joined together.
// The optional [$S] lets a dollar sign stand before the code, also when recognition read it as an
// S: "Allfiguresin$CADunlessotherwisestated." and the same line with SCAD both give CAD in group
// 1.
const Regex& CURRENCY() {
  static const Regex pattern(R"(^Allfiguresin[$S]?([A-Z]{3})unlessotherwise[a-z]+\.?$)");
  return pattern;
}
const Regex& TITLE() {
  static const Regex pattern("^[A-Z][A-Z-]*ACCOUNT$");
  return pattern;
}
// Anchored at the end alone and used with search, so other words may stand before the name, such
// as a logo's text on the same line.
const Regex& INSTITUTION() {
  static const Regex pattern(R"(WealthsimpleInvestmentsInc\.?$)");
  return pattern;
}
const Regex& ACCOUNT_CAPTION() {
  static const Regex pattern(R"(^AccountNo\.?$)");
  return pattern;
}
const Regex& PERIOD_CAPTION() {
  static const Regex pattern("^StatementPeriod$");
  return pattern;
}
const Regex& ACCOUNT() {
  static const Regex pattern("^[A-Z0-9]{6,16}$");
  return pattern;
}
// Two ISO days joined by a hyphen, as in "2024-01-01-2024-01-31". Groups 1 to 3 are the start and
// 4 to 6 the end, which is why date_of takes a first group.
const Regex& PERIOD() {
  static const Regex pattern(R"(^(\d{4})-(\d{2})-(\d{2})-(\d{4})-(\d{2})-(\d{2})$)");
  return pattern;
}
const Regex& PAGE_OF() {
  static const Regex pattern(R"(^(\d{1,2})/(\d{1,2})$)");
  return pattern;
}

// The institution is reported in this one spelling, whether or not the final stop was recognised
// on the page.
constexpr std::string_view kInstitution = "Wealthsimple Investments Inc.";

// The words of the line below line k that overlap the caption horizontally.
std::vector<Word> below(const std::vector<Line>& lines, std::size_t k, const Word& caption) {
  std::vector<Word> out;
  if (k + 1 >= lines.size()) return out;
  for (const Word& word : lines[k + 1]) {
    // Both comparisons are strict, so boxes that merely touch do not overlap. Under a caption from
    // 100 to 160, a word from 150 to 220 is taken and one from 160 to 200 is not.
    if (word.x0 < caption.x1 && word.x1 > caption.x0) out.push_back(word);
  }
  return out;
}

std::optional<Date> date_of(const Match& found, std::size_t first_group) {
  const std::optional<int> year = reader_kit::digits_int(found.str(first_group));
  const std::optional<int> month = reader_kit::digits_int(found.str(first_group + 1));
  const std::optional<int> day = reader_kit::digits_int(found.str(first_group + 2));
  // Zero is refused here, before the casts to unsigned. Upper limits, such as a month of 13, are
  // not tested here: the result of make_date is passed on as it is.
  if (!year || !month || !day || *month < 1 || *day < 1) return std::nullopt;
  return make_date(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
}

}  // namespace

// Looks through the first PAGE_MARKER_LINES lines for a single word such as "1/3". A marker split
// over two boxes is not put together, since each word is tested alone.
std::optional<PageMarker> page_of(const std::vector<Line>& lines) {
  std::vector<PageMarker> candidates;
  for (std::size_t index = 0; index < lines.size() && index < PAGE_MARKER_LINES; ++index) {
    for (const Word& word : lines[index]) {
      const std::optional<Match> found = PAGE_OF().fullmatch(compact_text({word}));
      if (!found) continue;
      const std::optional<PageMarker> marker = reader_kit::read_marker(*found);
      if (marker && marker->number >= 1) candidates.push_back(*marker);
    }
  }
  // The marker must be unique: two matching words give none, even if they print the same numbers,
  // because nothing here could choose between them.
  if (candidates.size() != 1) return std::nullopt;
  return candidates.front();
}

// Fills each field from the first place that yields it; a field whose caption or value is never
// matched stays empty. Captions are matched word by word, so a caption must sit in one box.
ReadIdentity identity(const std::vector<Line>& lines) {
  ReadIdentity out{};
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    if (!out.currency) {
      if (const std::optional<Match> found = CURRENCY().fullmatch(compact_text(line))) {
        const std::string code = found->str(1);
        // Another code, such as EUR, leaves the currency empty, and a later line may still set it.
        // The title above is tried all the same, so a product can be found without a currency.
        if (code == "CAD" || code == "USD") out.currency = reader_kit::text_value(code, line, TEXT_RULE);
        if (k > 0 && !out.product && TITLE().fullmatch(compact_text(lines[k - 1]))) {
          out.product = reader_kit::text_value(norm(line_text(lines[k - 1], " ")), lines[k - 1], TEXT_RULE);
        }
      }
    }
    for (const Word& word : line) {
      const std::string text = compact_text({word});
      if (!out.account_label && ACCOUNT_CAPTION().fullmatch(text)) {
        const std::vector<Word> value = below(lines, k, word);
        // Exactly one word must lie under the caption. With two, the label stays empty and is not
        // guessed.
        if (value.size() == 1 && ACCOUNT().fullmatch(compact_text(value))) {
          out.account_label = reader_kit::text_value(compact_text(value), value, TEXT_RULE);
        }
        std::vector<Word> left;
        for (const Word& other : line) {
          // The institution is sought among the words that end before the account caption starts,
          // on that same line. They are joined first, so a name split over several boxes still
          // matches.
          if (other.x1 <= word.x0) left.push_back(other);
        }
        if (!out.institution && !left.empty() && INSTITUTION().search(compact_text(left))) {
          out.institution = reader_kit::text_value(std::string(kInstitution), left, TEXT_RULE);
        }
      }
      if (!out.period_start && PERIOD_CAPTION().fullmatch(text)) {
        const std::vector<Word> value = below(lines, k, word);
        const std::optional<Match> found = value.empty() ? std::nullopt : PERIOD().fullmatch(compact_text(value));
        if (!found) continue;
        const std::optional<Date> start = date_of(*found, 1);
        const std::optional<Date> end = date_of(*found, 4);
        // Start and end are set together or not at all. A period of one day passes; one that ends
        // before it starts is dropped, and the search goes on with the next word.
        if (!start || !end || *start > *end) continue;
        out.period_start = DateValue::make({.value = *start, .words = value, .rule = std::string(PERIOD_RULE)});
        out.period_end = DateValue::make({.value = *end, .words = value, .rule = std::string(PERIOD_RULE)});
      }
    }
  }
  return out;
}

// Scores the first page in thirds: the currency line, the cash heading and the control captions.
// Nothing is scored for a document that came by another acquisition.
double detect(const WordDocument& document) {
  if (document.pages.empty() || document.acquisition != ACQUISITION_OCR_TEXT_REFUSED) return 0.0;
  bool currency = false;
  bool heading = false;
  int control_lines = 0;
  for (const Line& line : rows_by_y(document.pages.front().words, LINE_TOLERANCE)) {
    const std::string text = compact_text(line);
    currency = currency || CURRENCY().fullmatch(text).has_value();
    heading = heading || text == CASH_HEADING;
    if (control_caption(line)) ++control_lines;
  }
  // The last third needs exactly four control lines, so three or five add nothing: with both other
  // signs present the score is then 2/3.
  return (static_cast<int>(currency) + static_cast<int>(heading) + static_cast<int>(control_lines == 4)) / 3.0;
}

// Groups all pages into lines first, then takes the identity from the first page, the rows and
// controls page by page, and the page markers last. Problems become findings on the reading, so a
// document with pages still gives one statement.
std::vector<ParsedStatement> read(const WordDocument& document) {
  if (document.pages.empty()) return {};
  std::vector<std::vector<Line>> lines;
  std::vector<int> numbers;
  for (const PageWords& page : document.pages) {
    lines.push_back(rows_by_y(page.words, LINE_TOLERANCE));
    numbers.push_back(page.number);
  }
  InvestmentReading reading;
  ReadIdentity read_identity = identity(lines.front());
  for (std::size_t index = 0; index < lines.size(); ++index) {
    // The flag compares page numbers, not positions, and opens the sections that read_page handles
    // on the first page alone: allocation, holdings and cash. Activity tables are read on any
    // page.
    read_page(numbers[index], lines[index], numbers[index] == numbers.front(), reading);
  }
  if (!reading.activity_seen) reading.reading.record_finding(reader_kit::NO_TRANSACTION_PAGE);
  std::vector<std::optional<PageMarker>> markers;
  for (const std::vector<Line>& page : lines) markers.push_back(page_of(page));
  std::optional<std::string_view> reason = page_markers_finding(markers, std::nullopt);
  // For a document of one page without a readable marker, this reason replaces whatever
  // page_markers_finding returned.
  if (markers.size() == 1 && !markers.front()) reason = PAGE_MARKER_UNREADABLE;
  if (reason) reading.reading.record_finding(*reason);
  std::vector<ParsedStatement> out;
  // The reading, the identity and the page numbers are all moved out here, so this has to stay the
  // last use of them.
  out.push_back(std::move(reading.reading).freeze(std::move(read_identity), std::move(numbers)));
  return out;
}

// The four required controls are the ones detect counts. The numbering pattern is looser than
// PAGE_OF: it finds the marker among other words, provided white space or the text's edge bounds
// it.
const Reader ROUTE_READER = Reader{
    .id = "wealthsimple-investment-cash-refused-text-ocr-g1",
    .institution = "wealthsimple",
    .doc_kind = DocKind::kBankStatement,
    .status = SupportStatus::kExperimental,
    .acquisitions = {Acquisition::kOcrTextLayerRefused},
    .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalCredits,
                          ControlId::kTotalDebits},
    .page_controls = false,
    .period_join = PeriodJoin::kNextDay,
    .masthead_ocr = false,
    .detect = [](const WordDocument& document) { return detect(document); },
    .read = [](const WordDocument& document) { return read(document); },
    .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = printed_row_date, .place = place_in_period},
    .page_numbering = page_numbering(R"((?:^|\s)(\d{1,2})/(\d{1,2})(?:\s|$))"),
};

}  // namespace cw::wealthsimple_investment
