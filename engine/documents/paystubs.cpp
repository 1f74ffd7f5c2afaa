/*
 * Reads paystub pages into records, proves the printed net pay against the printed totals, and
 * matches payroll payments to employees. read hands each page with text to read_page, collects the
 * records, adds a check for each page that gave none, and lets disposition decide over them all.
 * stubs_of then reduces a result to what match_payment needs, which works from the stubs, the
 * amount and the bank description alone. The patterns are function-local statics, built on first
 * use and shared by later calls.
 */
#include "engine/documents/paystubs.h"

#include <set>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"
#include "engine/documents/text.h"

namespace cw::documents::paystubs {
namespace {

const Regex& period_pattern() {
  // The first group is greedy, so it keeps the hyphens inside an ISO date: "2024-01-01 -
  // 2024-01-15" parts at the spaced hyphen.
  static const Regex pattern("(?i)Pay\\s+Period:?\\s*(\\S+)\\s*-\\s*(\\S+)");
  return pattern;
}
const Regex& cheque_date_pattern() {
  static const Regex pattern("(?i)Cheque\\s*Date:?\\s*(\\S+)");
  return pattern;
}
const Regex& cheque_number_pattern() {
  static const Regex pattern("(?i)Cheque\\s+number:?\\s*(\\d[\\w-]*)");
  return pattern;
}
const Regex& employee_heading() {
  // The lookahead keeps the "Employee Paystub" marker line from being taken for the heading above
  // the employee's name.
  static const Regex pattern("(?i)^\\s*Employee\\b(?!\\s+Paystub)");
  return pattern;
}
const Regex& net_pay_pattern() {
  static const Regex pattern("(?i)^\\s*Net\\s+Pay\\b");
  return pattern;
}
const Regex& deductions_heading() {
  // An earnings heading can print both words too, so read_page also tests earnings_heading before
  // accepting a line.
  static const Regex pattern("(?i)\\bCurrent\\b.*\\bYTD\\b");
  return pattern;
}
const Regex& earnings_heading() {
  static const Regex pattern("(?i)^\\s*Earnings\\b");
  return pattern;
}
// A total line prints figures and nothing else: no label, no letter.
const Regex& figures_only() {
  static const Regex pattern("^[\\s\\d,.:$()-]+$");
  return pattern;
}
const Regex& any_digit() {
  static const Regex pattern("\\d");
  return pattern;
}
const Regex& iso_date() {
  // Unanchored, as is the month-first pattern; paystub_date applies both with fullmatch, so text
  // around a date makes it unreadable.
  static const Regex pattern("(\\d{4})-(\\d{2})-(\\d{2})");
  return pattern;
}
const Regex& month_first_date() {
  static const Regex pattern("(\\d{1,2})/(\\d{1,2})/(\\d{4})");
  return pattern;
}
const Regex& advance_pattern() {
  // From "minus 1,200.00 Adv" the group takes "1,200.00", commas included; description_advance
  // drops them before parsing.
  static const Regex pattern("(?i)minus\\s+([\\d,]+(?:\\.\\d{2})?)\\s*Adv");
  return pattern;
}
const Regex& month_word() {
  static const Regex pattern("(?i)\\b(jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*\\.?");
  return pattern;
}
const Regex& year_pattern() {
  static const Regex pattern("\\b(20\\d\\d)\\b");
  return pattern;
}

void add(Record& record, std::string name, ValueData value, Evidence evidence) {
  record.values.push_back(Value{std::move(name), std::move(value), std::move(evidence)});
}

// One check added here is enough to fail the whole document, since disposition treats kNotRun like
// kFail.
void not_run(Record& record, std::string id, std::string reason) {
  record.checks.push_back(DocCheck{std::move(id), CheckStatus::kNotRun, std::move(reason)});
}

constexpr std::string_view ADVANCE_NOTE = "; matched with the advance printed in the description added back";

}  // namespace

std::optional<Date> paystub_date(std::string_view text) {
  // The period and cheque date patterns capture up to the next white space, so a comma printed
  // after a date arrives with it and is cut off here.
  std::string_view trimmed = strip(text);
  while (!trimmed.empty() && trimmed.back() == ',') trimmed.remove_suffix(1);
  if (const auto iso = iso_date().fullmatch(trimmed)) {
    return make_date(digits_value(iso->str(1)), static_cast<unsigned>(digits_value(iso->str(2))),
                     static_cast<unsigned>(digits_value(iso->str(3))));
  }
  // The groups are reordered into year, month, day: 03/04/2024 is the 4th of March, passed as
  // 2024, 3, 4.
  if (const auto us = month_first_date().fullmatch(trimmed)) {
    return make_date(digits_value(us->str(3)), static_cast<unsigned>(digits_value(us->str(1))),
                     static_cast<unsigned>(digits_value(us->str(2))));
  }
  return std::nullopt;
}

std::vector<Figure> totals_of(const Line& line) {
  std::vector<Figure> figures;
  for (const MoneyValue& found : money_values(line.text)) {
    // The printed text is kept beside the amount because the evidence must quote the page, not the
    // parsed number.
    const std::string printed = found.match.text();
    figures.push_back(Figure{found.value, std::string(strip(printed))});
  }
  return figures;
}

std::optional<Record> read_page(const std::vector<Line>& lines, int index) {
  const Line* marker_line = nullptr;
  bool marked = false;
  for (const Line& line : lines) {
    // The two are tracked apart: a pay period line may become marker_line when it stands above the
    // marker, but only the marker itself makes the page a paystub.
    const bool has_marker = marker().search(line.text).has_value();
    marked = marked || has_marker;
    if (!marker_line && (has_marker || period_pattern().search(line.text))) marker_line = &line;
  }
  if (!marked) return std::nullopt;

  // A marked page has at least one line, so front() is valid and marker_line is set from here on.
  Record record{.index = index, .page = lines.front().page, .values = {}};
  std::string page_text;
  // Lines are joined with a space so that a label and its value still match when they fall on two
  // neighbouring lines.
  for (std::size_t i = 0; i < lines.size(); ++i) page_text += (i ? " " : "") + lines[i].text;

  const auto period = period_pattern().search(page_text);
  const std::optional<Date> start = period ? paystub_date(period->str(1)) : std::nullopt;
  const std::optional<Date> end = period ? paystub_date(period->str(2)) : std::nullopt;
  // Both dates must be read or neither is recorded, so a record never holds half a period.
  if (start && end) {
    add(record, "period_start", iso(*start), marker_line->evidence(period->str(1)));
    add(record, "period_end", iso(*end), marker_line->evidence(period->str(2)));
  } else {
    not_run(record, "paystub.period", "period_not_read");
  }
  // The cheque date and number are optional: when absent they leave no check behind, so they
  // cannot change the disposition.
  if (const auto cheque_date = cheque_date_pattern().search(page_text)) {
    if (const std::optional<Date> date = paystub_date(cheque_date->str(1))) {
      add(record, "cheque_date", iso(*date), marker_line->evidence(cheque_date->str(1)));
    }
  }
  if (const auto number = cheque_number_pattern().search(page_text)) {
    add(record, "cheque_number", number->str(1), marker_line->evidence(number->str(1)));
  }

  bool employee_read = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!employee_heading().search(lines[i].text)) continue;
    if (i + 1 < lines.size()) {
      const std::string& next = lines[i + 1].text;
      // The name is the next line up to its first comma, or the whole line without one, since
      // substr accepts npos as a length. An empty name or one holding a digit is refused.
      const std::string name(strip(std::string_view(next).substr(0, next.find(','))));
      if (!name.empty() && !any_digit().search(name)) {
        add(record, "employee", name, lines[i + 1].evidence(name));
        employee_read = true;
      }
    }
    // Only the first heading is tried; if the line below it gives no name, the employee stays
    // unread.
    break;
  }
  if (!employee_read) not_run(record, "paystub.employee", "employee_not_read");

  // lines.size() stands for "not found" and also keeps the loop running until the first net pay
  // line.
  std::size_t net_at = lines.size();
  for (std::size_t i = 0; i < lines.size() && net_at == lines.size(); ++i) {
    if (net_pay_pattern().search(lines[i].text)) net_at = i;
  }
  const std::vector<Figure> net = net_at < lines.size() ? totals_of(lines[net_at]) : std::vector<Figure>{};
  // Exactly two figures are needed, read as current and then year to date. With any other count
  // there is nothing to prove the totals against, so the record is returned with the check not run
  // and no totals.
  if (net.size() != 2) {
    not_run(record, "paystub.net_pay", "net_pay_not_read");
    return record;
  }
  add(record, "net_pay", net[0].amount, lines[net_at].evidence(net[0].printed));
  add(record, "net_pay_ytd", net[1].amount, lines[net_at].evidence(net[1].printed));

  // The total lines print no label: they are known by where they stand, the deductions
  // total just above the net pay, the earnings total just above the deductions heading.
  const Line* deductions_line = net_at > 0 ? &lines[net_at - 1] : nullptr;
  const Line* earnings_line = nullptr;
  // Walks upward from the line above the net pay and stops at index 1, so lines[i - 1] always
  // exists. The nearest fitting heading wins.
  for (std::size_t i = net_at; i-- > 1;) {
    if (deductions_heading().search(lines[i].text) && !earnings_heading().search(lines[i].text)) {
      earnings_line = &lines[i - 1];
      break;
    }
  }
  std::vector<std::vector<Figure>> kept;
  // Earnings go first, so when both lines are kept, kept[0] is earnings and kept[1] is deductions;
  // the sums below rely on that order.
  for (const auto& [word, line] : {std::pair<std::string, const Line*>{"earnings", earnings_line},
                                   std::pair<std::string, const Line*>{"deductions", deductions_line}}) {
    // The position alone does not prove a total line, so a line with any letter in it is refused
    // rather than read as figures.
    if (!line || !figures_only().match(line->text)) {
      not_run(record, "paystub." + word + "_total", "total_line_not_found");
      continue;
    }
    std::vector<Figure> figures = totals_of(*line);
    if (figures.size() != 2) {
      not_run(record, "paystub." + word + "_total", "total_line_not_two_figures");
      continue;
    }
    add(record, word + "_total", figures[0].amount, line->evidence(figures[0].printed));
    add(record, word + "_total_ytd", figures[1].amount, line->evidence(figures[1].printed));
    kept.push_back(std::move(figures));
  }
  // With one total missing, its own not-run check already fails the document, and a sum of one
  // part would prove nothing.
  if (kept.size() == 2) {
    // The deductions are added, not subtracted, so they must be read as negative: earnings 2000.00
    // and deductions -450.00 give 1550.00 to set against the net pay.
    record.checks.push_back(compare("paystub.net_current", net[0].amount, kept[0][0].amount + kept[1][0].amount));
    record.checks.push_back(compare("paystub.net_ytd", net[1].amount, kept[0][1].amount + kept[1][1].amount));
  }
  return record;
}

DocumentResult read(const Acquired& acquired, const std::string& document_ref) {
  std::vector<Record> records;
  std::set<int> read_pages;
  std::set<int> with_text;
  for (const std::vector<Line>& page : acquired.pages()) {
    with_text.insert(page.front().page);
    // The index counts records, not pages: if page 1 has no marker, the record of page 2 gets
    // index 0.
    if (std::optional<Record> record = read_page(page, static_cast<int>(records.size()))) {
      read_pages.insert(record->page);
      records.push_back(std::move(*record));
    }
  }
  if (records.empty()) {
    return not_this_kind(document_ref, KIND, "paystub_marker_not_found", acquired);
  }
  std::vector<DocCheck> pages_checks;
  // The set is ordered, so these checks come out by rising page number, one for each page that has
  // text but no record.
  for (int page : with_text) {
    if (read_pages.contains(page)) continue;
    pages_checks.push_back(DocCheck{.check_id = "paystub.pages",
                                    .status = CheckStatus::kNotRun,
                                    .reason = "page_not_read",
                                    .detail = "page=" + std::to_string(page)});
  }
  std::vector<std::string> findings = acquired.findings;
  // Five pages of which four have text leave one blank. That is noted as a finding, not a check,
  // so it does not affect the disposition.
  const int blank = acquired.page_count - static_cast<int>(with_text.size());
  if (blank > 0) findings.push_back("pages_without_text=" + std::to_string(blank));
  // kFailed only fills the field until the checks are weighed. The records and page checks must be
  // in the result first, because all_checks reads them from there.
  DocumentResult result{.document_ref = document_ref,
                        .kind = KIND,
                        .disposition = DocDisposition::kFailed,
                        .reason = std::nullopt,
                        .acquisition_mode = acquired.mode,
                        .page_count = acquired.page_count,
                        .records = std::move(records),
                        .checks = std::move(pages_checks),
                        .findings = std::move(findings)};
  const DispositionResult decided = disposition(result.all_checks());
  result.disposition = decided.disposition;
  result.reason = decided.reason;
  return result;
}

std::vector<Stub> stubs_of(const DocumentResult& result) {
  std::vector<Stub> stubs;
  for (const Record& record : result.records) {
    const std::optional<std::string> employee = record.text("employee");
    const std::optional<Decimal> net_pay = record.money("net_pay");
    // A stub without a name or net pay could match nobody, so it is left out; missing period dates
    // are kept as none and only weaken the narrowing by period.
    if (!employee || !net_pay) continue;
    const auto date = [&record](std::string_view name) -> std::optional<Date> {
      const std::optional<std::string> text = record.text(name);
      return text ? parse_iso_date(*text) : std::nullopt;
    };
    stubs.push_back(Stub{*employee, *net_pay, date("period_start"), date("period_end")});
  }
  return stubs;
}

std::optional<std::pair<int, int>> description_period(std::string_view description) {
  const auto month = month_word().search(description);
  const auto year = year_pattern().search(description);
  if (!month || !year) return std::nullopt;
  // Folding the case and keeping three letters gives "June" and "JUN" the same key, "jun".
  const std::string letters = case_fold(month->str(1)).substr(0, 3);
  const auto found = months().find(letters);
  if (found == months().end()) return std::nullopt;
  return std::pair<int, int>{digits_value(year->str(1)), found->second};
}

std::optional<Decimal> description_advance(std::string_view description) {
  const auto found = advance_pattern().search(description);
  if (!found) return std::nullopt;
  std::string digits;
  for (char c : found->str(1)) {
    if (c != ',') digits += c;
  }
  // Commas alone print no number, and a figure too long for a decimal is none either:
  // there is nothing to add back.
  try {
    return Decimal::parse(digits);
  } catch (const OverflowError&) {
    return std::nullopt;
  }
}

PaymentMatch match_payment(const std::vector<Stub>& stubs, const Decimal& amount, std::string_view description) {
  // The pointers lead into the caller's stubs and are used only within this call. Amounts must be
  // equal; there is no tolerance.
  const auto by_amount = [&stubs](const Decimal& value) {
    std::vector<const Stub*> found;
    for (const Stub& stub : stubs) {
      if (stub.net_pay == value) found.push_back(&stub);
    }
    return found;
  };
  std::vector<const Stub*> candidates = by_amount(amount);
  std::string note;
  // The advance is tried only when no stub has the amount itself. A payment of 1300.00 with "minus
  // 200.00 Adv" is then sought as 1500.00, and the note says so in the answer.
  if (candidates.empty()) {
    if (const std::optional<Decimal> advance = description_advance(description)) {
      candidates = by_amount(amount + *advance);
      note = ADVANCE_NOTE;
    }
  }
  if (candidates.empty()) return PaymentMatch{std::nullopt, "no paystub has this net pay"};
  // Names are gathered in a set, so several paystubs of one employee with the same net pay still
  // name one person.
  std::set<std::string> people;
  for (const Stub* stub : candidates) people.insert(stub->employee);
  if (people.size() == 1) {
    return PaymentMatch{*people.begin(),
                        "net pay agrees on " + std::to_string(candidates.size()) + " paystub(s)" + note};
  }
  if (const auto wanted = description_period(description)) {
    const auto in_wanted = [&wanted](const std::optional<Date>& date) {
      return date && static_cast<int>(date->year()) == wanted->first &&
             static_cast<int>(static_cast<unsigned>(date->month())) == wanted->second;
    };
    std::set<std::string> narrowed;
    for (const Stub* stub : candidates) {
      // Either end of the period may fall in the month written: a period from 2024-01-28 to
      // 2024-02-10 answers to January and to February.
      if (in_wanted(stub->period_start) || in_wanted(stub->period_end)) narrowed.insert(stub->employee);
    }
    // If the period leaves nobody, or still more than one, no person is named, and the count below
    // is of everyone who shared the net pay before narrowing.
    if (narrowed.size() == 1) {
      return PaymentMatch{*narrowed.begin(), "net pay and the pay period in the description" + note};
    }
  }
  return PaymentMatch{std::nullopt, std::to_string(people.size()) +
                                        " people share this net pay; the bank line cannot tell them apart"};
}

}  // namespace cw::documents::paystubs
