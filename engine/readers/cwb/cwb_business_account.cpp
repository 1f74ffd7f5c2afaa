// The reader frame: the figure readers and header calibration its parts share,
// detection on page 1's three marks, and one statement assembled from the identity,
// every page's table, the cheque-image exclusions, the page markers and the close.
#include <algorithm>
#include <map>

#include "engine/readers/dates.h"
#include "engine/readers/cwb/internal/cwb_business_account.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/lines.h"

namespace cw::cwb_business_account {
namespace {

const Regex& FIGURE() {
  static const Regex pattern(R"(^\d[\d,]*\.\d\d-?$)");
  return pattern;
}

}  // namespace

std::optional<MoneyValue> money(const Word& word) {
  if (!FIGURE().fullmatch(norm(word.text))) return std::nullopt;
  return money_value(word, MONEY_SIGNED_SUFFIX);
}

std::optional<MoneyValue> magnitude(const Word& word) { return money_value(word, MONEY_MAGNITUDE); }

std::optional<Columns> header(const Line& line) {
  if (compact_text(line) != HEADER) return std::nullopt;
  // A caption printed twice: the later one, further right.
  std::map<std::string, const Word*> by_text;
  for (const Word& word : line) by_text[compact_text({word})] = &word;
  const auto find = [&](const char* caption) -> const Word* {
    const auto found = by_text.find(caption);
    return found == by_text.end() ? nullptr : found->second;
  };
  const Word* description = find("Description");
  const Word* withdrawals = find("Withdrawals($)");
  const Word* deposits = find("Deposits($)");
  const Word* balance = find("Balance($)");
  // The line matched as a whole, but the recogniser split or joined a caption.
  if (!description || !withdrawals || !deposits || !balance) return std::nullopt;
  return Columns{.description_x0 = description->x0,
                 .amount_zone_x0 = withdrawals->x0 - AMOUNT_ZONE_LEAD,
                 .out_x1 = withdrawals->x1,
                 .in_x1 = deposits->x1,
                 .balance_x1 = balance->x1};
}

bool title_line(const Line& line) {
  static const Regex title(R"(^StatementofAccounts$)");
  Line panel;
  for (const Word& word : line) {
    if (word.x0 >= RIGHT_PANEL_X) panel.push_back(word);
  }
  return title.fullmatch(compact_text(panel)).has_value();
}

double detect(const WordDocument& document) {
  if (document.pages.empty() || document.acquisition != ACQUISITION_OCR_TEXT_REFUSED) return 0.0;
  const PageWords& first = document.pages.front();
  bool titled = false;
  bool table = false;
  for (const Line& line : rows_by_y(first.words, LINE_TOLERANCE)) {
    titled = titled || title_line(line);
    table = table || header(line).has_value();
  }
  return reader_kit::score_marks({institution(first.words).has_value(), titled, table});
}

std::vector<ParsedStatement> read(const WordDocument& document) {
  CwbReading reading;
  std::vector<PageLines> pages;
  std::vector<int> numbers;
  for (const PageWords& page : document.pages) {
    pages.emplace_back(page.number, rows_by_y(page.words, LINE_TOLERANCE));
    numbers.push_back(page.number);
  }
  // Never chosen for a document without pages (detection scores it 0.0); read as one
  // empty statement with the findings of the steps that have nothing to read.
  if (pages.empty()) {
    reading.base.record_finding(STATEMENT_BOUNDARY_AMBIGUOUS);
    reading.base.record_finding(TABLE_NOT_CLOSED);
    reading.base.record_finding(NO_ROWS_READ);
    return {std::move(reading.base).freeze(ReadIdentity{}, {})};
  }
  const auto& [first_number, first_lines] = pages.front();
  ReadIdentity identity{};
  identity.institution = institution(document.pages.front().words);
  std::tie(identity.product, identity.account_label) = account(first_lines);
  if (!identity.account_label) reading.base.record_finding(ACCOUNT_LINE_NOT_READ, first_number);
  identity.period_end = statement_date(first_lines);
  if (!identity.period_end) reading.base.record_finding(PERIOD_UNREADABLE, first_number);

  std::size_t titles = 0;
  for (const auto& [number, lines] : pages) {
    titles += static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), title_line));
  }
  // The title prints once per statement: its count is the only sign of a second
  // statement bound into the input.
  if (titles != 1) reading.base.record_finding(STATEMENT_BOUNDARY_AMBIGUOUS);

  for (const auto& [number, lines] : pages) {
    const std::optional<DateValue> own = statement_date(lines);
    if (number != first_number && own && identity.period_end && own->value() != identity.period_end->value()) {
      reading.base.record_finding(STATEMENT_DATE_DIFFERS, number);
    }
    read_page(number, lines, identity.period_end, reading);
  }
  if (!reading.closed) reading.base.record_finding(TABLE_NOT_CLOSED);
  after_total(pages, reading);
  if (!pages_complete(pages)) reading.base.record_finding(STATEMENT_PAGES_MISSING);
  close(reading);
  identity.period_start = reading.opening_date;
  return {std::move(reading.base).freeze(std::move(identity), std::move(numbers))};
}

const Reader ROUTE_READER{
    .id = "cwb-business-account-statement-refused-text-ocr-g1",
    .institution = "cwb",
    .doc_kind = DocKind::kBankStatement,
    .status = SupportStatus::kExperimental,
    .acquisitions = {Acquisition::kOcrTextLayerRefused},
    .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits,
                          ControlId::kTotalCredits},
    .page_controls = false,
    .period_join = PeriodJoin::kNextDay,
    .masthead_ocr = false,
    .detect = detect,
    .read = read,
    .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place_by_period_end},
    // Page 1 prints no number.
    .page_numbering = page_numbering(R"(\bPage:\s?(\d{1,3})\s?of\s?(\d{1,3})\b)", 2),
};

}  // namespace cw::cwb_business_account
