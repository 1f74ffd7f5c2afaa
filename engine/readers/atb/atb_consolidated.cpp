#include "engine/readers/atb/internal/atb_consolidated.h"

#include <array>
#include <utility>

#include "engine/readers/kit/lines.h"
#include "engine/readers/kit/ocr_words.h"

namespace cw::atb_consolidated {
namespace {

std::string month_alternatives() {
  std::string joined;
  for (const auto& [name, number] : MONTHS.entries) joined += (joined.empty() ? "" : "|") + std::string(name);
  return joined;
}

constexpr std::array<reader_kit::LineTolerance, 2> kTolerances = {{
    {ACQUISITION_OCR, LINE_TOLERANCE_OCR},
    {ACQUISITION_OCR_TEXT_REFUSED, LINE_TOLERANCE_OCR},
}};

using Routes = std::set<Acquisition>;

bool declares(const Routes& routes, std::string_view acquisition) {
  for (Acquisition declared : routes) {
    if (to_name(declared) == acquisition) return true;
  }
  return false;
}

// The four marks over the lines' texts: title, institution, deposit heading, forward.
struct Marks {
  bool title = false;
  bool institution = false;
  bool deposit = false;
  bool forward = false;
};

Marks marks_of(const std::vector<std::string>& texts) {
  Marks marks;
  for (std::size_t index = 0; index < texts.size(); ++index) {
    const std::string& line = texts[index];
    if (index < TITLE_LINES && line == TITLE) marks.title = true;
    if (index < EARLY_LINES && INSTITUTION().search(line)) marks.institution = true;
    if (line == DEPOSIT_HEADING) marks.deposit = true;
    if (FORWARD().match(line)) marks.forward = true;
  }
  return marks;
}

std::vector<std::string> texts_of(const DocLines& lines) {
  std::vector<std::string> texts;
  texts.reserve(lines.size());
  for (const auto& [page, line] : lines) texts.push_back(text(line));
  return texts;
}

}  // namespace

const Regex& MONEY() {
  static const Regex pattern(R"(^-?\$?\d[\d,]*\.\d\d(OD|-)?$)");
  return pattern;
}
const Regex& DAY() {
  static const Regex pattern(R"(^(\d{1,2}),?$)");
  return pattern;
}
const Regex& ACCOUNT() {
  static const Regex pattern(R"((?<!\d)(\d{11})(?!\d)(?: ([A-Z]{3}))? Transit ?# ?(\d{5}-\d{3}))");
  return pattern;
}
const Regex& CURRENCY_CODE() {
  static const Regex pattern(R"(^[A-Z]{3}$)");
  return pattern;
}
const Regex& FORWARD() {
  static const Regex pattern("^Your balance forward on (" + month_alternatives() + R"() (\d{1,2}), ?(\d{4}) (- )?\S+$)");
  return pattern;
}
const Regex& CLOSING() {
  static const Regex pattern("^Your closing balance on (" + month_alternatives() +
                             R"() (\d{1,2}), ?(\d{4}) = (- )?\S+$)");
  return pattern;
}

// The engine's label repair capitalises "closing", and its detector drops a lone "="
// or "-" as often as it keeps it: on OCR lines neither is required.
const Regex& CLOSING_OCR() {
  static const Regex pattern("^Your [Cc]losing balance on (" + month_alternatives() +
                             R"() (\d{1,2}), ?(\d{4}) (?:= )?(- )?\S+$)");
  return pattern;
}
const Regex& DEBITS() {
  static const Regex pattern(R"(^(?:Debits to|Money out of) your account (\(\d[\d,]* items?\)) - \S+$)");
  return pattern;
}
const Regex& CREDITS() {
  static const Regex pattern(R"(^(?:Credits to|Money into) your account (\(\d[\d,]* items?\)) \+ \S+$)");
  return pattern;
}

const Regex& DEBITS_OCR() {
  static const Regex pattern(R"(^(?:Debits to|Money out of) your account (\(\d[\d,]* items?\)) (?:- )?\S+$)");
  return pattern;
}

const Regex& CREDITS_OCR() {
  static const Regex pattern(R"(^(?:Credits to|Money into) your account (\(\d[\d,]* items?\)) (?:\+ )?\S+$)");
  return pattern;
}
const Regex& INSTITUTION() {
  static const Regex pattern(R"(\bYour ATB Financial Branch\b)");
  return pattern;
}
const Regex& CHEQUE_CAPTION() {
  static const Regex pattern(R"(^Cheque #\d+ \$[\d,]+\.\d\d( Cheque #\d+ \$[\d,]+\.\d\d)?$)");
  return pattern;
}
const Regex& CHEQUE_HEADING() {
  static const Regex pattern(R"((?<!\d)(\d{11})(?!\d))");
  return pattern;
}
const Regex& OVERVIEW_HEADING() {
  static const Regex pattern("^A summary of your accounts on ");
  return pattern;
}

std::string text(const Line& line) { return norm(line_text(line, " ")); }

namespace {

std::vector<Line> page_lines(const PageWords& page, double tolerance) {
  std::vector<Word> kept;
  // The layout's rules take one printed word at a time; the engine reads runs of them.
  for (Word& word : reader_kit::split_at_blanks(page.words)) {
    if (word.x0 >= LEFT_MARGIN) kept.push_back(std::move(word));
  }
  return rows_by_y(std::move(kept), tolerance);
}

}  // namespace

DocLines document_lines(const WordDocument& document) {
  const double tolerance = reader_kit::line_tolerance(kTolerances, document.acquisition, LINE_TOLERANCE);
  DocLines lines;
  for (const PageWords& page : document.pages) {
    for (Line& line : page_lines(page, tolerance)) lines.emplace_back(page.number, std::move(line));
  }
  return lines;
}

std::pair<std::vector<Section>, std::vector<std::size_t>> sections(const DocLines& lines) {
  std::vector<Section> found;
  std::vector<std::size_t> before;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string line = text(lines[index].second);
    if (OVERVIEW_HEADING().match(line)) {
      found.push_back(Section{.kind = SectionKind::overview});
    } else if (line == DEPOSIT_HEADING) {
      found.push_back(Section{.kind = SectionKind::deposit});
    } else if (line == LOAN_HEADING) {
      found.push_back(Section{.kind = SectionKind::loan});
    }
    if (found.empty()) {
      before.push_back(index);
    } else {
      found.back().lines.push_back(lines[index]);
    }
  }
  for (Section& section : found) {
    for (const auto& [page, line] : section.lines) {
      if (auto match = ACCOUNT().search(text(line))) {
        section.account = match->str(1);
        break;
      }
    }
  }
  return {std::move(found), std::move(before)};
}

namespace {

double score(const Routes& routes, const WordDocument& document) {
  if (document.pages.empty() || !declares(routes, document.acquisition)) return 0.0;
  // The caption line is a gate, not a mark: it can only take the score to nothing, so it
  // is looked for before the marks are read from every line. The lines are made a page at
  // a time, each time: a statement of another bank is scored here too, and all its lines
  // held at once were the most the whole run held.
  const double tolerance = reader_kit::line_tolerance(kTolerances, document.acquisition, LINE_TOLERANCE);
  bool caption = false;
  Line previous;
  bool first = true;
  for (auto page = document.pages.begin(); page != document.pages.end() && !caption; ++page) {
    for (Line& line : page_lines(*page, tolerance)) {
      caption = columns(line, first ? nullptr : &previous).has_value();
      if (caption) break;
      previous = std::move(line);
      first = false;
    }
  }
  if (!caption) return 0.0;
  std::vector<std::string> texts;
  for (const PageWords& page : document.pages) {
    for (const Line& line : page_lines(page, tolerance)) texts.push_back(text(line));
  }
  const Marks marks = marks_of(texts);
  const int present = int{marks.title} + int{marks.institution} + int{marks.deposit} + int{marks.forward};
  return present / 4.0;
}

bool could_score(const Routes& routes, const WordDocument& first) {
  if (first.pages.empty() || !declares(routes, first.acquisition)) return false;
  const std::vector<std::string> texts = texts_of(document_lines(first));
  // Fewer lines than the early window: the window may run onto pages not recognised yet.
  if (texts.size() < EARLY_LINES) return true;
  // The heading and the forward line may stand on any later page: counted as present.
  const Marks marks = marks_of(texts);
  const int early = int{marks.title} + int{marks.institution};
  return (early + 2) / 4.0 >= DETECTION_THRESHOLD;
}

// One function set behind all three instances; each instance judges by its own routes.
Reader make_reader(std::string id, std::set<Acquisition> acquisitions, SupportStatus status) {
  Reader reader{
      .id = std::move(id),
      .institution = "atb",
      .doc_kind = DocKind::kBankStatement,
      .status = status,
      .acquisitions = std::move(acquisitions),
      .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits,
                            ControlId::kTotalCredits, ControlId::kDebitCount, ControlId::kCreditCount},
      .page_controls = false,
      .period_join = PeriodJoin::kSameDay,
      .masthead_ocr = false,
      .detect = nullptr,
      .read = atb_consolidated::read,
      .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place_in_period},
      .detect_pages = 1,
      .page_numbering = page_n_of_m(),
      // The overview on page 1 prints each account's closing balance beside its number,
      // on the first account's pages only.
      .restatements = {{.label = R"(.+ (\d{11})(?: [A-Z]{3})?)",
                        .restates = Restates::kClosingBalance,
                        .names = LabelNames::kAccount,
                        .document_first_page = true},
                       // Its total of the deposit accounts adds the balances listed above it.
                       {.label = "Total of your deposit accounts",
                        .restates = Restates::kColumnTotal,
                        .document_first_page = true,
                        // Every line starts with the margin's barcode.
                        .column_opens = "\\bA summary of your accounts on "}},
  };
  // The functions hold a copy of the routes, never the instance they are stored in.
  reader.detect = [routes = reader.acquisitions](const WordDocument& document) { return score(routes, document); };
  reader.could_detect = [routes = reader.acquisitions](const WordDocument& first) {
    return could_score(routes, first);
  };
  return reader;
}

}  // namespace

double detect(const Reader& reader, const WordDocument& document) { return score(reader.acquisitions, document); }
bool could_detect(const Reader& reader, const WordDocument& first) { return could_score(reader.acquisitions, first); }

const Reader READER = make_reader("atb-consolidated-statement-text-g1",
                                  {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
                                  SupportStatus::kSupported);
const Reader OCR_READER =
    make_reader("atb-consolidated-statement-ocr-g1", {Acquisition::kOcr}, SupportStatus::kExperimental);
const Reader ROUTE_READER = make_reader("atb-consolidated-statement-refused-text-ocr-g1",
                                        {Acquisition::kOcrTextLayerRefused}, SupportStatus::kExperimental);

}  // namespace cw::atb_consolidated
