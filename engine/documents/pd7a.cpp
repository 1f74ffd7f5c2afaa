/*
 * Turns the acquired lines of one payroll remittance summary into a single record, or turns the
 * document away when no line carries the marker. read finds the period, binds a figure to each
 * label through bind_field, then compares the printed totals with what sum_of makes of their
 * parts. A field that fails to bind leaves a reason instead of a value, and a sum that needs it
 * comes back empty rather than low. Whether the second CPP pair was printed decides which parts
 * enter the sums.
 */
#include "engine/documents/pd7a.h"

#include <map>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"
#include "engine/documents/text.h"

namespace cw::documents::pd7a {
namespace {

// The names sit in one capturing group, and find_period's group numbers count on each use adding
// just that one capture.
std::string month_group() {
  std::string group = "(";
  for (std::size_t i = 0; i < MONTH_NAMES.size(); ++i) {
    if (i) group += "|";
    group += MONTH_NAMES[i];
  }
  return group + ")";
}

// E and I, the I also as OCR confuses it: l, 1 or a bar.
constexpr std::string_view EI = "E[Il1|]";

// The anchor at the line's start matters because bind_field searches: without it, "CPP - Employee"
// would also match inside a "Second CPP - Employee" line.
Regex label_regex(std::string_view body) { return Regex("(?i)^\\s*" + std::string(body)); }

// Gives the name's position counted from 1, or 0 for a name not in MONTH_NAMES.
int month_number(const std::string& name) {
  const std::string folded = case_fold(name);
  for (std::size_t i = 0; i < MONTH_NAMES.size(); ++i) {
    if (case_fold(MONTH_NAMES[i]) == folded) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Pads the month to two digits: "2024" and 3 give "2024-03", 11 gives "2024-11".
std::string year_month(const std::string& year, int month) {
  return year + "-" + (month < 10 ? "0" : "") + std::to_string(month);
}

struct Period {
  // Points into the vector given to find_period, so a Period must not outlive it.
  const Line* line;
  std::string start;
  std::string end;
};

// The first line that fits either pattern wins. A single month is both start and end; in a span
// the one printed year serves both ends, so "January through March 2024" gives 2024-01 and
// 2024-03.
std::optional<Period> find_period(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (auto one = period_pattern().match(line.text)) {
      const std::string month = year_month(one->str(2), month_number(one->str(1)));
      return Period{&line, month, month};
    }
    if (auto span = period_range_pattern().match(line.text)) {
      return Period{&line, year_month(span->str(3), month_number(span->str(1))),
                    year_month(span->str(3), month_number(span->str(2)))};
    }
  }
  return std::nullopt;
}

std::string joined(const std::vector<std::string_view>& names, std::string_view between) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) text += between;
    text += names[i];
  }
  return text;
}

}  // namespace

const std::array<Label, 11>& labels() {
  static const std::array<Label, 11> table = {{
      {"gross", label_regex("Gross\\s+payroll\\s+for\\s+period\\b")},
      {"tax", label_regex("Tax\\s+deductions\\b")},
      {"cpp_employee", label_regex("CPP\\s*-\\s*Employee\\b")},
      {"cpp_company", label_regex("CPP\\s*-\\s*Company\\b")},
      {"cpp2_employee", label_regex("Second\\s+CPP\\s*-\\s*Employee\\b")},
      {"cpp2_company", label_regex("Second\\s+CPP\\s*-\\s*Company\\b")},
      {"cpp_total", label_regex("Total\\s+CPP\\s+contributions\\b")},
      {"ei_employee", label_regex(std::string(EI) + "\\s*-\\s*Employee\\b")},
      {"ei_company", label_regex(std::string(EI) + "\\s*-\\s*Company\\b")},
      {"ei_total", label_regex("Total\\s+" + std::string(EI) + "\\s+premiums\\b")},
      {"remittance", label_regex("Remittance\\s+for\\s+period\\b")},
  }};
  return table;
}

const Regex& period_pattern() {
  static const Regex pattern("(?i)^\\s*" + month_group() + "\\s+(\\d{4})\\s*$");
  return pattern;
}

const Regex& period_range_pattern() {
  static const Regex pattern("(?i)^\\s*" + month_group() + "\\s+through\\s+" + month_group() + "\\s+(\\d{4})\\s*$");
  return pattern;
}

// A label line without a figure is noted and passed over, so a later line with the same label can
// still bind. A label line with two or more figures ends the search at once, even if an earlier
// line had bound one.
Binding bind_field(const std::vector<Line>& lines, std::string_view field) {
  const Regex* pattern = nullptr;
  for (const Label& label : labels()) {
    if (label.field == field) pattern = &label.pattern;
  }
  // An unknown name is the caller's mistake, not the document's; read passes only names taken from
  // labels().
  if (!pattern) throw InvalidValue("no PD7A label is named " + std::string(field));
  bool printed = false;
  std::vector<Value> bound;
  for (const Line& line : lines) {
    const std::optional<Match> found = pattern->search(line.text);
    if (!found) continue;
    printed = true;
    const std::vector<MoneyValue> figures = money_values(std::string_view(line.text).substr(found->end()));
    if (figures.size() >= 2) return {std::nullopt, "several_figures_on_label_line"};
    if (figures.size() == 1) {
      const std::string printed = figures.front().match.text();
      const std::string shown(strip(printed));
      bound.push_back(Value{std::string(field), figures.front().value, line.evidence(shown)});
    }
  }
  if (bound.size() == 1) return {bound.front(), std::nullopt};
  // Equal figures are not merged: a label printed twice with the same amount is still ambiguous.
  if (bound.size() > 1) return {std::nullopt, "ambiguous"};
  return {std::nullopt, printed ? "label_without_figure" : "label_not_printed"};
}

// A missing part is not counted as zero: 200.00 beside an absent field gives no sum, not 200.00.
// An empty list sums to zero.
std::optional<Decimal> sum_of(const Record& record, const std::vector<std::string_view>& fields) {
  Decimal total = Decimal::from_int(0, 2);
  for (std::string_view field : fields) {
    const std::optional<Decimal> part = record.money(field);
    if (!part) return std::nullopt;
    total += *part;
  }
  return total;
}

DocumentResult read(const Acquired& acquired, const std::string& document_ref) {
  const std::vector<Line>& lines = acquired.lines;
  bool marked = false;
  for (const Line& line : lines) marked = marked || marker().search(line.text).has_value();
  if (!marked) {
    return not_this_kind(document_ref, KIND, "pd7a_marker_not_found", acquired);
  }

  // Page 1 stands only when no period line is found.
  Record record{.index = 0, .page = 1, .values = {}};
  const std::optional<Period> period = find_period(lines);
  if (period) {
    record.page = period->line->page;
    record.values.push_back(Value{"period_start", period->start, period->line->evidence()});
    record.values.push_back(Value{"period_end", period->end, period->line->evidence()});
  } else {
    record.checks.push_back(DocCheck{"pd7a.period", CheckStatus::kNotRun, "period_not_read"});
  }

  std::map<std::string, std::string, std::less<>> reasons;
  for (const Label& label : labels()) {
    Binding binding = bind_field(lines, label.field);
    if (binding.value) {
      record.values.push_back(std::move(*binding.value));
    } else {
      // Reading the reason unchecked relies on bind_field setting one whenever it sets no value.
      reasons.emplace(std::string(label.field), *binding.reason);
    }
  }
  const auto not_bound = [&](std::string_view field) -> const std::string* {
    const auto found = reasons.find(field);
    return found == reasons.end() ? nullptr : &found->second;
  };
  for (std::string_view field : REQUIRED) {
    if (const std::string* reason = not_bound(field)) {
      record.checks.push_back(DocCheck{"pd7a.read." + std::string(field), CheckStatus::kNotRun, *reason});
    }
  }
  // Stays true only if neither second CPP label is printed. A label printed without a usable
  // figure makes it false, so the pair joins the sums below and leaves them empty instead of
  // quietly dropping out.
  bool second_absent = true;
  for (std::string_view field : SECOND_CPP) {
    const std::string* reason = not_bound(field);
    second_absent = second_absent && reason && *reason == "label_not_printed";
  }
  if (!second_absent) {
    for (std::string_view field : SECOND_CPP) {
      if (const std::string* reason = not_bound(field)) {
        record.checks.push_back(DocCheck{"pd7a.read." + std::string(field), CheckStatus::kNotRun, *reason});
      }
    }
  }

  std::vector<std::string_view> cpp_parts = {"cpp_employee", "cpp_company"};
  if (!second_absent) cpp_parts.insert(cpp_parts.end(), SECOND_CPP.begin(), SECOND_CPP.end());
  record.checks.push_back(compare("pd7a.cpp_total", record.money("cpp_total"), sum_of(record, cpp_parts)));
  record.checks.push_back(
      compare("pd7a.ei_total", record.money("ei_total"), sum_of(record, {"ei_employee", "ei_company"})));
  // With tax 500, CPP 200 + 200 and EI 60 + 84, the parts come to 1044, which the printed
  // remittance is compared with.
  std::vector<std::string_view> remitted = {"tax"};
  remitted.insert(remitted.end(), cpp_parts.begin(), cpp_parts.end());
  remitted.insert(remitted.end(), {"ei_employee", "ei_company"});
  record.checks.push_back(compare("pd7a.remittance", record.money("remittance"), sum_of(record, remitted)));
  if (second_absent) {
    record.checks.push_back(DocCheck{"pd7a.second_cpp", CheckStatus::kNotApplicable, "not_printed"});
  }

  std::vector<std::string_view> company = {"gross", "cpp_company", "ei_company"};
  if (!second_absent) company.push_back("cpp2_company");
  const std::optional<Decimal> expense = sum_of(record, company);
  const std::optional<Decimal> remittance = record.money("remittance");
  // Depends on the figures being present, not on how the comparisons came out. With gross 5000 and
  // the amounts above, the expense is 5000 + 200 + 84 = 5284 and wages payable 5284 - 1044 = 4240,
  // the same as gross less tax and the employee's shares.
  if (expense && remittance) {
    std::vector<std::string> inputs(company.begin(), company.end());
    record.derived.push_back(Derived{"payroll_expense", *expense, joined(company, " + "), inputs});
    record.derived.push_back(
        Derived{"wages_payable", *expense - *remittance, "payroll_expense - remittance", {"payroll_expense", "remittance"}});
  }

  // Has to follow the last check pushed, since it decides from them, and to precede the move of
  // the record into the result.
  const DispositionResult decided = disposition(record.checks);
  return DocumentResult{.document_ref = document_ref,
                        .kind = KIND,
                        .disposition = decided.disposition,
                        .reason = decided.reason,
                        .acquisition_mode = acquired.mode,
                        .page_count = acquired.page_count,
                        .records = {std::move(record)},
                        .findings = acquired.findings};
}

}  // namespace cw::documents::pd7a
