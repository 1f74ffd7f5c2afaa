// The reader frame: the page tests, the cut of one input into statements, one
// statement assembled from its panel, facts, interest tables and activity pages, the
// completeness of its numbered pages, detection and the two registered instances.
#include <algorithm>
#include <set>

#include "engine/core/regex.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/pcfinancial/internal/pcfinancial_card.h"
#include "engine/core/unicode.h"

namespace cw::pcfinancial_card {
namespace {

// Cuts a document into statements, reads each one and sets up the two readers that offer this.
// read opens a statement at each first page and passes its pages to read_statement, which gathers
// the results in one Reading and moves them into the ParsedStatement. The order of steps matters
// there: row dates are placed with the identity, and activity looks at exclusions made before it.
// Page markers are judged last and can add a finding, but do not change which pages belong
// together. detect scores the document's first page alone.
const Regex& PAGE_OF() {
  static const Regex pattern(R"((?i)Page(\d{1,2})of(\d{1,2}))");
  return pattern;
}

// Matched with case, on text without spaces; the apostrophe may be missing.
const Regex& MASTHEAD() {
  static const Regex pattern(R"(President.?sChoiceFinancial)");
  return pattern;
}

const Regex& DD_MM() {
  static const Regex pattern(R"((\d{2})/(\d{2}))");
  return pattern;
}

std::string lowered(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // the bytes of non-ASCII text can give.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::string lower(const std::vector<Word>& words) { return lowered(compact_text(words)); }
std::string lower(const Word& word) { return lower(std::vector<Word>{word}); }

// Each caption is compared with one whole word, so a caption split over two words is not found.
bool is_first_page(const PageWords& page) {
  bool date = false;
  bool summary = false;
  for (const Word& word : page.words) {
    const std::string text = lower(word);
    date = date || text == STATEMENT_DATE_LOWER;
    summary = summary || text == SUMMARY_LOWER;
  }
  return date && summary;
}

// Gives no edge when the caption is missing or appears more than once, since the panel's place
// would be ambiguous.
std::optional<double> panel_x0(const PageWords& page) {
  std::optional<double> found;
  int count = 0;
  for (const Word& word : page.words) {
    if (lower(word) != SUMMARY_LOWER) continue;
    ++count;
    found = word.x0;
  }
  return count == 1 ? found : std::nullopt;
}

// Looks only at words starting in the right 30% and top quarter of the page: on a 600 by 800 page,
// x0 from 420 and y0 from 600. No line mentioning "page" there means unnumbered; two such lines,
// or one without exactly one readable marker, mean unreadable. A number above its count, such as 5
// of 3, is still returned and fails the completeness test in read_statement.
Marker page_of(const PageWords& page) {
  std::vector<Word> region;
  for (const Word& word : page.words) {
    if (word.x0 >= MARKER_X * page.width && word.y0 >= MARKER_Y * page.height) region.push_back(word);
  }
  std::vector<std::string> mentions;
  for (const Line& line : rows_by_y(region, LINE_TOLERANCE)) {
    const std::string text = compact_text(line);
    if (lowered(text).find("page") != std::string::npos) mentions.push_back(text);
  }
  if (mentions.empty()) return std::monostate{};
  std::vector<Match> matches;
  for (const std::string& text : mentions) {
    for (Match& found : PAGE_OF().find_all(text)) matches.push_back(std::move(found));
  }
  if (mentions.size() != 1 || matches.size() != 1) return std::string(PAGE_MARKER_UNREADABLE);
  const std::optional<int> n = reader_kit::digits_int(matches.front().str(1));
  const std::optional<int> m = reader_kit::digits_int(matches.front().str(2));
  if (!n || !m || *n < 1) return std::string(PAGE_MARKER_UNREADABLE);
  return PageOf{*n, *m};
}

// Whitespace is removed first, so "12/03 14/03" becomes 12/0314/03 and gives day 14, month 3.
// Ranges are not checked here; row does that when it places the date in the period.
std::optional<PrintedDate> printed_posting_date(std::string_view raw) {
  std::string text;
  for (const std::string& part : split_whitespace(raw)) text += part;
  const std::vector<Match> found = DD_MM().find_all(text);
  if (found.empty()) return std::nullopt;
  const std::optional<int> day = reader_kit::digits_int(found.back().str(1));
  const std::optional<int> month = reader_kit::digits_int(found.back().str(2));
  if (!day || !month) return std::nullopt;
  return PrintedDate{.month = *month, .day = *day, .year = std::nullopt};
}

// The page list must not be empty, as the first page is used at once. The identity is read from
// that page even when it is not a proper start page, but the summary and facts are then left out.
ParsedStatement read_statement(const std::vector<const PageWords*>& pages) {
  Reading reading;
  const PageWords& first = *pages.front();
  ReadIdentity read_identity = identity(first);
  if (!is_first_page(first)) {
    reading.findings.push_back(ReadFinding{.reason = std::string(STATEMENT_START_NOT_FOUND), .page = first.number});
  } else {
    summary(first, reading);
    facts(first, reading);
  }
  for (const PageWords* page : pages) {
    // interest comes before activity on each page, so that whatever it excludes is known when
    // activity sorts out loose figures.
    interest(*page, reading);
    activity(*page, read_identity, reading);
  }
  if (reading.transaction_pages.empty()) reading.findings.push_back(ReadFinding{.reason = std::string(NO_TRANSACTION_PAGE)});

  bool unreadable = false;
  std::vector<PageOf> read_markers;
  for (const PageWords* page : pages) {
    const Marker marker = page_of(*page);
    if (std::holds_alternative<std::string>(marker)) unreadable = true;
    if (const PageOf* pair = std::get_if<PageOf>(&marker)) read_markers.push_back(*pair);
  }
  // An unreadable marker gives its own finding and skips the completeness test, which would be
  // working from an incomplete set of numbers.
  if (unreadable) {
    reading.findings.push_back(ReadFinding{.reason = std::string(PAGE_MARKER_UNREADABLE)});
  } else {
    std::set<int> counts;
    std::vector<int> numbers;
    for (const PageOf& pair : read_markers) {
      counts.insert(pair.m);
      numbers.push_back(pair.n);
    }
    std::sort(numbers.begin(), numbers.end());
    // Whole means one common count m and the sorted numbers 1 to m. Markers 1, 1, 3 of 3 have the
    // right size but fail at the second place. Without markers the size test fails first, so the
    // empty set is not dereferenced, and the pages are reported missing.
    bool whole = counts.size() == 1 && static_cast<int>(numbers.size()) == *counts.begin();
    for (std::size_t index = 0; whole && index < numbers.size(); ++index) {
      whole = numbers[index] == static_cast<int>(index) + 1;
    }
    if (!whole) reading.findings.push_back(ReadFinding{.reason = std::string(STATEMENT_PAGES_MISSING)});
  }

  // These are the document's own page numbers, not the printed ones.
  std::vector<int> numbers;
  for (const PageWords* page : pages) numbers.push_back(page->number);
  return ParsedStatement{.identity = std::move(read_identity),
                         .pages = std::move(numbers),
                         .transaction_pages = std::move(reading.transaction_pages),
                         .rows = std::move(reading.rows),
                         .controls = std::move(reading.controls),
                         .read_findings = std::move(reading.findings),
                         .excluded = std::move(reading.excluded)};
}

// The first page opens a statement even if it is no start page, so leading pages are kept and
// read_statement reports the missing start. The stored pointers refer to the document's pages,
// which must stay in place until the reading ends.
std::vector<ParsedStatement> read(const WordDocument& document) {
  std::vector<std::vector<const PageWords*>> statements;
  for (const PageWords& page : document.pages) {
    // The markers play no part in the cut: only a start page opens a statement.
    if (statements.empty() || is_first_page(page)) statements.emplace_back();
    statements.back().push_back(&page);
  }
  std::vector<ParsedStatement> out;
  for (const auto& pages : statements) out.push_back(read_statement(pages));
  return out;
}

// A document acquired another way scores 0 before its words are looked at.
double detect(const WordDocument& document, Acquisition acquisition) {
  if (document.pages.empty() || document.acquisition != to_name(acquisition)) return 0.0;
  const PageWords& first = document.pages.front();
  const bool masthead = std::any_of(first.words.begin(), first.words.end(), [](const Word& word) {
    return MASTHEAD().search(compact_text({word})).has_value();
  });
  bool caption = false;
  for (const Line& line : rows_by_y(first.words, LINE_TOLERANCE)) caption = caption || header(line).has_value();
  return reader_kit::score_marks({masthead, is_first_page(first), caption});
}

namespace {

Reader make_reader(std::string id, Acquisition acquisition, SupportStatus status) {
  // The lambda copies the acquisition because the Reader outlives this call. Rows are given the
  // same printed_posting_date that row uses, so both read a date box alike.
  return Reader{
      .id = std::move(id),
      .institution = "pcfinancial",
      .doc_kind = DocKind::kCardStatement,
      .status = status,
      .acquisitions = {acquisition},
      .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance},
      .page_controls = false,
      .period_join = PeriodJoin::kNextDay,
      .masthead_ocr = false,
      .detect = [acquisition](const WordDocument& document) { return detect(document, acquisition); },
      .read = [](const WordDocument& document) { return read(document); },
      .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = printed_posting_date, .place = place_in_period},
      .page_numbering = page_numbering(R"((?i)\bPage\s?(\d{1,2})\s?of\s?(\d{1,2})\b)"),
  };
}

}  // namespace

// The two readers differ only in id, acquisition and status. As detect demands its own
// acquisition, at most one of them can score above 0 on a document.
const Reader ROUTE_READER = make_reader("pcfinancial-mastercard-refused-text-ocr-g1",
                                        Acquisition::kOcrTextLayerRefused, SupportStatus::kSupported);
const Reader OCR_READER = make_reader("pcfinancial-mastercard-ocr-g1", Acquisition::kOcr, SupportStatus::kExperimental);

}  // namespace cw::pcfinancial_card
