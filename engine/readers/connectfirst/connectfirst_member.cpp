/*
 * Recognises a Connect First member statement from its first page and binds that test, together
 * with read(), into the READER entry. The patterns compiled here also serve the identity, section
 * and table steps, so a change to one reaches beyond detection. search() runs a pattern over a
 * whole line and returns the match with the words behind it, while header() turns the caption line
 * into the x positions by which table words are later sorted into columns.
 */
#include "engine/readers/connectfirst/connectfirst_member.h"

#include <algorithm>
#include <map>

#include "engine/readers/connectfirst/internal/connectfirst_member.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/compact_search.h"

namespace cw::connectfirst_member {

// The list has no brackets of its own, so a pattern must paste it inside a group. Bare, "^Jan|Feb"
// would anchor January alone.
#define CONNECTFIRST_MON "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec"

// Built once, on the first call, and shared from then on. Most patterns are written without spaces
// because they meet compacted text; product_split runs on normally spaced text and so allows for
// blanks. The lookahead in heading keeps a row that opens with a date, such as "Jan05", from
// passing as a heading even when its text holds twelve digits.
const Patterns& patterns() {
  static const Patterns compiled{
      .period = Regex(R"(Period(Beginning|Ending)()" CONNECTFIRST_MON R"()(\d{1,2}),(\d{4}))"),
      .member = Regex(R"(AccountNumber:?(\d{12}))"),
      .heading = Regex(R"(^(?!(?:)" CONNECTFIRST_MON R"()\d{2})\D*?(\d{12})(?!\d))"),
      .institution = Regex(R"(^ConnectFirstCreditUnionLtd\.)"),
      .row_date = Regex("^(" CONNECTFIRST_MON R"()(\d{2})$)"),
      .figure = Regex(R"(^-?\$?\d[\d,]*\.\d\d-?$)"),
      .credit_limit = Regex(R"(^CreditLimit\.{10,})"),
      .leader = Regex(R"(^\.{10,}$)"),
      .product_split = Regex(R"(\s*(?:ACCOUNT\s*)?\d{12})"),
  };
  return compiled;
}

std::optional<LineMatch> search(const Line& line, const Regex& pattern) {
  return reader_kit::compact_search(line, pattern);
}

std::optional<Columns> header(const Line& line) {
  if (compact_text(line) != HEADER) return std::nullopt;
  std::map<std::string, const Word*> by_text;
  const Word* description = nullptr;
  for (const Word& word : line) {
    const std::string compact = compact_text({word});
    by_text[compact] = &word;
    if (!description && compact.ends_with("Description")) description = &word;
  }
  const auto find = [&](const char* text) -> const Word* {
    const auto found = by_text.find(text);
    return found == by_text.end() ? nullptr : found->second;
  };
  const Word* out_word = find("Debits/");
  const Word* in_word = find("Credits/");
  const Word* balance = find("Balance");
  // A caption cut inside a word ("Debits" and "/") reads as the captions but is none.
  if (!description || !out_word || !in_word || !balance) return std::nullopt;
  // Left edges bound the description and the amount zone, but the three money columns keep right
  // edges, because read_table compares each figure's right edge with them.
  return Columns{.description_x0 = description->x0,
                 .amount_zone_x0 = out_word->x0 - AMOUNT_ZONE_LEAD,
                 .out_x1 = out_word->x1,
                 .in_x1 = in_word->x1,
                 .balance_x1 = balance->x1};
}

double detect(const WordDocument& document) {
  if (document.pages.empty() || (document.acquisition != ACQUISITION_TEXT_LAYER &&
                                 document.acquisition != ACQUISITION_TEXT_LAYER_OCR_CONFIRMED))
    return 0.0;
  const std::vector<Line> lines = rows_by_y(document.pages.front().words, LINE_TOLERANCE);
  const auto any = [&](auto&& test) { return std::any_of(lines.begin(), lines.end(), test); };
  const Patterns& re = patterns();
  // Each mark is a yes or no, so a page with both a Beginning and an Ending line still gets one
  // mark for the period. Institution and period without captions give 2/3.
  const int marks = int(any([&](const Line& line) { return search(line, re.institution).has_value(); })) +
                    int(any([&](const Line& line) { return search(line, re.period).has_value(); })) +
                    int(any([&](const Line& line) { return header(line).has_value(); }));
  return marks / 3.0;
}

const Reader READER{
    .id = std::string(READER_ID),
    .institution = std::string(INSTITUTION),
    .doc_kind = DocKind::kBankStatement,
    .status = SupportStatus::kSupported,
    .acquisitions = {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
    .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance},
    .page_controls = false,
    .period_join = PeriodJoin::kNextDay,
    .masthead_ocr = false,
    .detect = detect,
    .read = read,
    .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place_in_period},
    .page_numbering = page_n_of_m(),
    // Each section's balance forward, on every page its table runs over, and its totals.
    .restatements = {{.label = "(?:[A-Z][a-z]{2} ?\\d{2} )?Balance Forward", .restates = Restates::kOpeningBalance},
                     {.label = "Total Debits", .restates = Restates::kDebitTotal},
                     {.label = "Total Credits", .restates = Restates::kCreditTotal}},
};

}  // namespace cw::connectfirst_member
