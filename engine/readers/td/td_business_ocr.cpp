/*
 * Turns recognised boxes into pages and pages into statements. Each page loses its barcode boxes,
 * is arranged into lines and is searched for its marker and period; the pages are then grouped in
 * document order, and each group is read as one statement. Detection looks at the first page
 * alone. Two reader instances share these steps and differ only in their id and the acquisition
 * they answer to.
 */
#include "engine/readers/td/internal/td_business_ocr.h"

#include "engine/readers/grammar.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/kit/turned_lines.h"

namespace cw::td_business_ocr {
namespace {

// The spaces are optional because a recogniser may run the words together: "Page3of12" gives 3 and
// 12.
const Regex& MARKER() {
  static const Regex pattern(R"(\bPage\s?(\d{1,3})\s?of\s?(\d{1,3})\b)");
  return pattern;
}

std::string without_spaces(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

double detect_on(const WordDocument& document, std::string_view route) {
  if (document.pages.empty() || document.acquisition != route) return 0.0;
  bool title = false;
  bool product = false;
  bool header = false;
  bool forward = false;
  for (const Line& line : rows_by_y(page_words(document.pages.front()), LINE_TOLERANCE)) {
    const std::string text = line_text(line);
    title = title || td_business::TITLE().search(text).has_value();
    product = product || PRODUCT().search(text).has_value();
    header = header || is_header(line);
    forward = forward || FORWARD().search(text).has_value();
  }
  return reader_kit::score_marks({title, product, header, forward});
}

// The detection lambda captures the route by value, since the reader outlives this call.
Reader reader(std::string id, Acquisition route) {
  return Reader{
      .id = std::move(id),
      .institution = "td",
      .doc_kind = DocKind::kBankStatement,
      .status = SupportStatus::kExperimental,
      .acquisitions = {route},
      .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance},
      .page_controls = true,
      .period_join = PeriodJoin::kSameDay,
      .masthead_ocr = false,
      .detect = [route](const WordDocument& document) { return detect_on(document, to_name(route)); },
      .read = read,
      .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = printed_row_date, .place = place_in_period},
      .page_numbering = page_n_of_m(),
  };
}

}  // namespace

// The month groups admit digits so that a month with a misread letter, such as "0CT", still
// matches. `prepare` searches text without spaces, where "JUL 01/23 - JUL 31/23" has become
// "JUL01/23-JUL31/23".
const Regex& PERIOD() {
  static const Regex pattern(R"(([A-Z0-9]{3})\s*(\d{1,2})/(\d{2})\s*-\s*([A-Z0-9]{3})\s*(\d{1,2})/(\d{2}))");
  return pattern;
}

const Regex& FORWARD() {
  static const Regex pattern(R"(BALANCE\s?FORWARD)");
  return pattern;
}

namespace {

// Both tests are needed: a lone digit further right may be a count in the control box, and a
// longer text in the margin may belong to a row. "7" at 12 is dropped, "7" at 300 and "07" at 12
// are kept.
bool margin_digit(const Word& word) {
  static const Regex digit(R"(^\d$)");
  return word.x0 < BARCODE_MARGIN && digit.search(stripped(word.text)).has_value();
}

}  // namespace

std::vector<Word> page_words(const PageWords& page) {
  std::vector<Word> kept;
  for (const Word& word : page.words) {
    if (word.height() <= BARCODE_HEIGHT && !margin_digit(word)) kept.push_back(word);
  }
  return kept;
}

Page prepare(const PageWords& page) {
  // A row prints from the description at the left margin to the balance at the right: on
  // a page scanned a little turned its ends stand further apart in height than the
  // tolerance, so the lines follow the page's turn.
  Page prepared{.page = page,
                .lines = reader_kit::rows_along_slope(page_words(page), LINE_TOLERANCE),
                .marker = {},
                .period = {}};
  for (const Line& line : prepared.lines) {
    const std::string text = line_text(line);
    if (!prepared.marker) {
      if (auto found = MARKER().search(text)) prepared.marker = reader_kit::read_marker(*found);
    }
    if (!prepared.period) {
      const std::string spaceless = without_spaces(text);
      if (auto found = PERIOD().search(spaceless)) prepared.period = found->str(0);
    }
  }
  return prepared;
}

std::vector<ParsedStatement> read(const WordDocument& document) {
  std::vector<std::vector<Page>> groups;
  for (const PageWords& page_words_of : document.pages) {
    Page page = prepare(page_words_of);
    const bool starts = page.marker && page.marker->number == 1;
    // The group's period is the first one read on its pages, so a page without a period neither
    // sets nor clears it.
    std::optional<std::string> current;
    if (!groups.empty()) {
      for (const Page& earlier : groups.back()) {
        if (earlier.period) {
          current = earlier.period;
          break;
        }
      }
    }
    // Only two periods that were both read can differ; a page whose period is unread stays with
    // the pages before it unless its marker says 1.
    const bool differs = page.period && current && *page.period != *current;
    // The first page opens a group whatever it prints, which keeps `groups.back()` valid below.
    if (groups.empty() || starts || differs) groups.emplace_back();
    groups.back().push_back(std::move(page));
  }
  std::vector<ParsedStatement> statements;
  for (const std::vector<Page>& group : groups) statements.push_back(statement(group));
  return statements;
}

const Reader READER = reader("td-business-chequing-statement-ocr-g1", Acquisition::kOcr);
const Reader ROUTE_READER = reader("td-business-chequing-statement-refused-text-ocr-g1", Acquisition::kOcrTextLayerRefused);

}  // namespace cw::td_business_ocr
