// The three instances and detection by three marks of the first three pages: the
// masthead, the summary panel's first and charges lines, and a table caption.
#include "engine/readers/cibc/internal/cibc_card.h"

#include <algorithm>

#include "engine/readers/kit/lines.h"

namespace cw::cibc_card {
namespace {

// Two decimals are required and a minus may stand only before the dollar sign: "-$1,234.56"
// matches, "$-5.00" and "1,234" do not.
const Regex& FIGURE() {
  static const Regex pattern(R"(^-?\$?\d[\d,]*\.\d\d$)");
  return pattern;
}

// A balance with CR glued to it. No minus is allowed here, so a word can match this pattern or
// FIGURE but never both.
const Regex& FIGURE_CR() {
  static const Regex pattern(R"(^\$?\d[\d,]*\.\d\dCR$)");
  return pattern;
}

// The lower caption line begins with the word "date" twice, once for each date column. The
// optional group covers tables that print one more column before the amount.
const Regex& HEADER() {
  static const Regex pattern(R"(^datedateDescription(SpendCategories|Annualinterestrate)?Amount\(\$\)$)");
  return pattern;
}

const Regex& HEADER_OCR() {
  // A recogniser may read the dollar sign as an S.
  static const Regex pattern(R"(^datedateDescription(SpendCategories|Annualinterestrate)?Amount\([$S]\)$)");
  return pattern;
}

// Anchored at the end only and used with search, so the amount caption is found even when other
// text is glued in front of it.
const Regex& AMOUNT_CAPTION(bool ocr) {
  static const Regex text(R"(Amount\(\$\)$)");
  static const Regex recognised(R"(Amount\([$S]\)$)");
  return ocr ? recognised : text;
}

// Two lines of a caption OCR split, the amount caption on the upper one.
bool split_caption(const Line& upper, const Line& lower) {
  if (!HEADER_UPPER_OCR().fullmatch(compact_text(upper)) || !HEADER_LOWER_OCR().fullmatch(compact_text(lower)))
    return false;
  // The rise has to be positive and within the band, so the two halves count only in their printed
  // order and close together.
  const double rise = upper.front().y0 - lower.front().y0;
  return rise > 0 && rise <= HEADER_SPLIT_BAND;
}

// The instances differ only in id, status and routes; layout, controls and restatement labels are
// shared, so a change here affects all of them. The detect lambda copies routes because it is
// called long after this function has returned.
Reader reader(std::string id, SupportStatus status, std::set<Acquisition> routes) {
  return Reader{
      .id = std::move(id),
      .institution = "cibc",
      .doc_kind = DocKind::kCardStatement,
      .status = status,
      .acquisitions = routes,
      .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits,
                            ControlId::kTotalCredits},
      .page_controls = false,
      .period_join = PeriodJoin::kNextDay,
      .masthead_ocr = false,
      .detect = [routes](const WordDocument& document) { return detect_on(document, routes); },
      .read = read,
      .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place_in_period},
      .detect_pages = 3,
      .page_numbering = page_n_of_m(),
      // The summary's lines and the slip's new balance on page 1, then each table's total.
      .restatements = {{.label = "Previous balance", .restates = Restates::kOpeningBalance},
                       {.label = "Total balance(?: [-+=])?|New balance", .restates = Restates::kClosingBalance},
                       // The card's credits are the rows' debit side here.
                       {.label = "Total credits(?: -)?", .restates = Restates::kDebitTotal},
                       {.label = "Total charges(?: \\+)?", .restates = Restates::kCreditTotal},
                       {.label = "Payments|Other credits", .restates = Restates::kCreditPart},
                       {.label = "Purchases|Cash advances|Interest|Fees", .restates = Restates::kDebitPart},
                       {.label = "Total payments|Total for .+|Total interest this period",
                        .restates = Restates::kSectionNet,
                        .opens = "^Your (?:payments|new charges and credits|interest charges)\\b"},
                       // The spend report's categories add to its Total; a digit of the
                       // margin's barcode may stand before either label.
                       {.label = "(?:\\d+ )*Total(?: \\d+)?",
                        .restates = Restates::kBlockTotal,
                        .region = std::string(EXCLUDE_SPEND),
                        .block = "spend_report"},
                       {.label = "(?:\\d+ )*(?!Total\\b)[^\\d ].*",
                        .restates = Restates::kBlockLine,
                        .region = std::string(EXCLUDE_SPEND),
                        .block = "spend_report"}},
  };
}

}  // namespace

// The upper half of a split caption. The amount caption sits on this line, so the S reading of the
// dollar sign is allowed here and not needed in the lower half.
const Regex& HEADER_UPPER_OCR() {
  static const Regex pattern(R"(^TransPostAmount\([$S]\)$)");
  return pattern;
}

const Regex& HEADER_LOWER_OCR() {
  static const Regex pattern(R"(^datedateDescription(SpendCategories|Annualinterestrate)?$)");
  return pattern;
}

// A page whose text layer was refused is read by OCR as well, so it gets the looser labels and the
// OCR line tolerance. Any other acquisition is treated as text.
bool on_ocr_route(const WordDocument& document) {
  return document.acquisition == ACQUISITION_OCR || document.acquisition == ACQUISITION_OCR_TEXT_REFUSED;
}

double tolerance(const WordDocument& document) { return on_ocr_route(document) ? LINE_TOLERANCE_OCR : LINE_TOLERANCE; }

// Judges a single word, so a figure the layer split into two words is not recognised by this test.
bool is_figure(const Word& word) { return FIGURE().fullmatch(compact_text({word})).has_value(); }

bool is_figure_cr(const Word& word) { return FIGURE_CR().fullmatch(compact_text({word})).has_value(); }

// Collects words from the start of the line up to the first figure or the first word at PANEL_X or
// beyond, and ignores the rest. An operator before the figure stays in: "Total charges + $50.00"
// gives "Totalcharges+". A line that starts with a figure gives an empty label.
std::string left_label(const Line& line) {
  std::vector<Word> label;
  for (const Word& word : line) {
    // A balance in the holder's favour may print "$312.45CR": a figure all the same, so
    // "Previous balance" keeps its label and still opens the statement.
    if (word.x0 >= PANEL_X || is_figure(word) || is_figure_cr(word)) break;
    label.push_back(word);
  }
  return compact_text(label);
}

// Matching the compacted line is only the first test. The columns need positions, so the captions
// also have to be found as words, and a line whose two "date" captions are glued into one word is
// turned down.
std::optional<Columns> header(const Line& line, bool ocr) {
  if (!(ocr ? HEADER_OCR() : HEADER()).fullmatch(compact_text(line))) return std::nullopt;
  std::vector<const Word*> dates;
  const Word* description = nullptr;
  const Word* amount = nullptr;
  for (const Word& word : line) {
    const std::string own = compact_text({word});
    if (own == "date") dates.push_back(&word);
    // Only the first match is kept, for the description and for the amount alike.
    if (!description && own.ends_with("Description")) description = &word;
    if (!amount && AMOUNT_CAPTION(ocr).search(own)) amount = &word;
  }
  if (dates.size() != 2 || !description || !amount) return std::nullopt;
  // The description column starts DESCRIPTION_LEAD to the left of its caption, so text that begins
  // slightly before the caption still belongs to it. Amounts are placed by the caption's right
  // edge.
  return Columns{.trans_x0 = dates.front()->x0,
                 .description_x0 = description->x0 - DESCRIPTION_LEAD,
                 .amount_x1 = amount->x1};
}

// A document without pages, or on a route this instance does not serve, scores 0 before any line
// is built. Otherwise the score comes from the three marks together.
double detect_on(const WordDocument& document, const std::set<Acquisition>& routes) {
  if (document.pages.empty()) return 0.0;
  const std::optional<Acquisition> route = from_name<Acquisition>(document.acquisition);
  if (!route || !routes.contains(*route)) return 0.0;
  const bool ocr = on_ocr_route(document);
  const double line_tolerance = tolerance(document);
  const std::vector<Line> first = rows_by_y(document.pages.front().words, line_tolerance);
  // The text test comes first, so front() is reached only for a line that has words. The limit on
  // x keeps a "CIBC" printed further right from counting as the masthead.
  const bool masthead = std::any_of(first.begin(), first.end(), [](const Line& line) {
    return compact_text(line).starts_with("CIBC") && line.front().x0 < 100.0;
  });
  // Labels are gathered over the whole first page, so the two that form the summary mark may stand
  // on any lines and in any order.
  std::set<std::string> labels;
  for (const Line& line : first) labels.insert(left_label(line));
  const bool summary =
      labels.contains(std::string(PREVIOUS)) && (labels.contains("Totalcharges+") || (ocr && labels.contains("Totalcharges")));
  bool caption = false;
  // The masthead and the summary have to be on page 1, but the table caption may first appear on
  // page 2 or 3. Shorter documents are searched to their last page.
  const std::size_t pages = std::min<std::size_t>(3, document.pages.size());
  for (std::size_t index = 0; index < pages && !caption; ++index) {
    const std::vector<Line> lines = rows_by_y(document.pages[index].words, line_tolerance);
    for (std::size_t at = 0; at < lines.size() && !caption; ++at) {
      // On the OCR routes a line counts alone or together with the line after it. The bound is
      // tested before the next line is read, so the last line is only tried alone.
      caption = (ocr ? HEADER_OCR() : HEADER()).fullmatch(compact_text(lines[at])).has_value() ||
                (ocr && at + 1 < lines.size() && split_caption(lines[at], lines[at + 1]));
    }
  }
  return reader_kit::score_marks({masthead, summary, caption});
}

// The route lists of the three instances do not overlap, so at most one of them can score above
// zero for a given document.
const Reader READER = reader("cibc-card-statement-text-g1", SupportStatus::kSupported,
                             {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed});
const Reader ROUTE_READER = reader("cibc-card-statement-refused-text-ocr-g1", SupportStatus::kExperimental,
                                   {Acquisition::kOcrTextLayerRefused});
const Reader OCR_READER = reader("cibc-card-statement-ocr-g1", SupportStatus::kExperimental, {Acquisition::kOcr});

}  // namespace cw::cibc_card
