/*
 * Scores how well a document fits this statement by its first page, and turns a table's caption
 * line into the column edges used to read the table below it. Two Reader constants come from one
 * builder, differ in id and accepted acquisition routes, and hand documents to the same read
 * function. The score uses the header() and tolerance() that sectioning uses, so a line that
 * counts as a table here can also open a section there. Each regex is a function-local static,
 * built on first call, so callers in other source files depend on no initialisation order.
 */
#include "engine/readers/servus/internal/servus_member.h"

#include <algorithm>
#include <map>

#include "engine/core/unicode.h"

namespace cw::servus_member {
namespace {

using Routes = std::set<Acquisition>;

// The bar goes in front of every name but the first. A leading bar would add an empty alternative,
// and ROW_DATE would then accept white space and a number with no month.
std::string month_alternatives() {
  std::string joined;
  for (const auto& [name, number] : MONTHS.entries) joined += (joined.empty() ? "" : "|") + std::string(name);
  return joined;
}

// The text with every white-space character removed.
std::string compact(std::string_view text) {
  std::string joined;
  for (const std::string& part : split_whitespace(text)) joined += part;
  return joined;
}

// The document carries its route as text while the reader holds enum values, so names are
// compared. An empty set declares nothing.
bool declares(const Routes& routes, std::string_view acquisition) {
  return std::any_of(routes.begin(), routes.end(), [&](Acquisition route) { return to_name(route) == acquisition; });
}

double score(const Routes& routes, const WordDocument& document) {
  // The page test must come first: front() below needs a page. An undeclared route scores zero
  // whatever the page prints.
  if (document.pages.empty() || !declares(routes, document.acquisition)) return 0.0;
  bool member = false;
  bool period = false;
  bool table = false;
  for (const Line& line : rows_by_y(document.pages.front().words, tolerance(document))) {
    // The flag stands left of the search, so a phrase already found on an earlier line is not
    // searched for again.
    member = member || search_line(line, MEMBER()).has_value();
    period = period || search_line(line, PERIOD_END()).has_value();
    table = table || header(line).has_value();
  }
  // Each sign is worth a third: a member number and a table without a period end give 2 / 3.0,
  // about 0.67. An integer divisor would round that down to zero.
  return (int{member} + int{period} + int{table}) / 3.0;
}

Reader make_reader(std::string id, Routes acquisitions) {
  // The routes are moved into the reader here, so detect starts as null and is set afterwards from
  // the reader's own field, not from the emptied parameter.
  Reader reader{
      .id = std::move(id),
      .institution = "servus",
      .doc_kind = DocKind::kBankStatement,
      .status = SupportStatus::kExperimental,
      .acquisitions = std::move(acquisitions),
      .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits,
                            ControlId::kTotalCredits},
      .page_controls = false,
      .period_join = PeriodJoin::kNextDay,
      .masthead_ocr = true,
      .detect = nullptr,
      .read = servus_member::read,
      .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place_by_period_end},
      .page_numbering = page_n_of_m(),
      // The summary of balances on a statement's first page names each account by its
      // product, and its Total adds every balance it lists, a loan's among them; a
      // table's Total line may print the closing balance after its two totals.
      .restatements = {{.label = "T ?otal",
                        .restates = Restates::kColumnTotal,
                        .first_page = true,
                        .column_opens = R"(^Deposit & [A-Za-z ]*Accounts\b)"},
                       {.label = "(.+)",
                        .restates = Restates::kClosingBalance,
                        .first_page = true,
                        .names = LabelNames::kProduct},
                       {.label = "T ?otal",
                        .restates = Restates::kDebitTotal,
                        .then = {Restates::kCreditTotal, Restates::kClosingBalance}}},
  };
  // The function holds a copy of the routes, never the instance it is stored in.
  reader.detect = [routes = reader.acquisitions](const WordDocument& document) { return score(routes, document); };
  return reader;
}

}  // namespace

// Any capitalised word passes as the month; page_identity checks it against the month names. The
// phrase may stand anywhere in a line.
const Regex& PERIOD_END() {
  static const Regex pattern(R"(For\s+the\s+period\s+ending\s+([A-Z][a-z]+)\s+(\d{1,2}),\s*(\d{4}))");
  return pattern;
}
const Regex& MEMBER() {
  static const Regex pattern(R"(Member\s+Number:\s*(\d{4,}))");
  return pattern;
}
// Digits must follow the sign directly, so a cheque label such as "Chq#:101" is not taken for an
// account number.
const Regex& SUFFIX() {
  static const Regex pattern(R"(#(\d+))");
  return pattern;
}
const Regex& ROW_DATE() {
  static const Regex pattern("^(" + month_alternatives() + R"()\s+(\d{1,2})$)");
  return pattern;
}
// Two decimals are required: "$0.50" and "(1,234.56)" pass, "1,234" does not.
const Regex& FIGURE() {
  static const Regex pattern(R"(^\(?\$?\d[\d,]*\.\d\d\)?$)");
  return pattern;
}
const Regex& ISO_DATE() {
  static const Regex pattern(R"(^\d{4}-\d{2}-\d{2}$)");
  return pattern;
}
const Regex& CHEQUE_LABEL() {
  static const Regex pattern(R"(^Chq#:\d+$)");
  return pattern;
}
// Unlike FIGURE, the dollar sign is mandatory and parentheses are refused.
const Regex& CAPTION_FIGURE() {
  static const Regex pattern(R"(^\$[\d,]*\d\.\d\d$)");
  return pattern;
}

bool institution_word(std::string_view text) {
  static const Regex pattern(R"((?i)^servus\b)");
  return pattern.search(text).has_value();
}

// Detection, page identity and sectioning all group words with this value, so they see the same
// lines.
double tolerance(const WordDocument& document) {
  return document.acquisition == ACQUISITION_OCR_TEXT_REFUSED ? LINE_TOLERANCE_OCR : LINE_TOLERANCE;
}

// The compacted line must equal a known header exactly; one extra word makes it an ordinary line.
std::optional<Columns> header(const Line& line) {
  const std::string joined = compact_text(line);
  TableKind kind;
  std::string_view withdrawals;
  std::string_view deposits;
  if (joined == DEPOSIT_HEADER) {
    kind = TableKind::deposit;
    // A text layer may split off the caption's first letter.
    withdrawals = "ithdrawals($)";
    deposits = "Deposits($)";
  } else if (joined == LOAN_HEADER) {
    kind = TableKind::loan;
    withdrawals = "Principal($)";
    deposits = "Interest($)";
  } else {
    return std::nullopt;
  }
  std::map<std::string, const Word*> keyed;
  for (const Word& word : line) keyed[compact(word.text)] = &word;
  const Word* out = nullptr;
  for (const Word& word : line) {
    if (word.text.ends_with(withdrawals)) {
      out = &word;
      break;
    }
  }
  const auto find = [&](std::string_view key) -> const Word* {
    const auto found = keyed.find(std::string(key));
    return found == keyed.end() ? nullptr : found->second;
  };
  const Word* description = find("Description");
  const Word* into = find(deposits);
  const Word* balance = find("Balance($)");
  // The text comparison ignores how the line is split into words, but the edges come from single
  // words. A caption broken in two, such as "Balance" and "($)", therefore gives no header.
  if (out == nullptr || description == nullptr || into == nullptr || balance == nullptr) return std::nullopt;
  std::optional<double> zone;
  for (const Word& word : line) {
    // Takes the leftmost word between Description and the first amount caption's right edge, which
    // includes a split-off letter. With "W" at 300 and "ithdrawals($)" at 308 the zone is 300, and
    // the lead of 20 moves its start to 280.
    if (word.x0 > description->x1 && word.x1 <= out->x1) zone = std::min(zone.value_or(word.x0), word.x0);
  }
  // Overlapping captions leave the amount zone without a start: no header.
  if (!zone) return std::nullopt;
  return Columns{.kind = kind,
                 .description_x0 = description->x0,
                 .amount_zone_x0 = *zone - AMOUNT_ZONE_LEAD,
                 .out_x1 = out->x1,
                 .in_x1 = into->x1,
                 .balance_x1 = balance->x1};
}

double detect(const Reader& reader, const WordDocument& document) { return score(reader.acquisitions, document); }

// The two route sets share no value, so a document scores above zero with at most one of these
// readers.
const Reader READER =
    make_reader("servus-member-statement-g1", {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed});
const Reader ROUTE_READER =
    make_reader("servus-member-statement-refused-text-ocr-g1", {Acquisition::kOcrTextLayerRefused});

}  // namespace cw::servus_member
