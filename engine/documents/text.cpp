#include "engine/documents/text.h"

#include "engine/core/unicode.h"

namespace cw::documents {
namespace {

// Figures of any length in the whole part; two decimals exactly. A credit's parentheses
// may stand apart from its figure, as a right-aligned column sets its closing one.
constexpr std::string_view kMoney =
    R"((?<![\d.,])(?:(?P<sign>-)|(?P<paren>\()\s*)?\$?\s?(?P<num>(?:\d{1,3}(?:,\d{3})+|\d+)?\.\d{2})(?(paren)\s*\))(?![\d.])(?!\s*%))";
// A figure alone on its text. "CAD" is upper case only.
constexpr std::string_view kLoneMoney =
    R"((?:CAD\s*)?(?:-?\$?\s?(?:\d{1,3}(?:,\d{3})+|\d+)?\.\d{2}|\(\s*\$?\s?(?:\d{1,3}(?:,\d{3})+|\d+)?\.\d{2}\s*\)))";
// "Sep" before "Sept": the letters after an abbreviation take up the rest.
constexpr std::string_view kMon = "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Sept|Oct|Nov|Dec";

std::string with_months(std::string_view before, std::string_view after) {
  return std::string(before) + "(" + std::string(kMon) + ")" + std::string(after);
}

const Regex& lone_money_pattern() {
  static const Regex pattern(kLoneMoney);
  return pattern;
}

// The month of a word that begins with an abbreviation; none for any other.
std::optional<int> month_of(std::string_view word) {
  std::string head;
  std::size_t pos = 0;
  for (int taken = 0; taken < 3 && pos < word.size(); ++taken) {
    const auto [c, length] = decode_utf8(word, pos);
    head += encode_utf8(c);
    pos += length;
  }
  const auto found = months().find(to_lower(head));
  if (found == months().end()) return std::nullopt;
  return found->second;
}

std::size_t code_points_before(const std::string& subject, std::size_t byte) {
  return code_point_count(std::string_view(subject).substr(0, byte));
}

DateRead refused(DateRefusal refusal, const Match& match) {
  return DateRead{.value = std::nullopt, .refusal = refusal, .match = TextMatch{match}};
}

}  // namespace

std::size_t TextMatch::start() const { return code_points_before(match.subject(), match.start()); }
std::size_t TextMatch::end() const { return code_points_before(match.subject(), match.end()); }

const Regex& money_pattern() {
  static const Regex pattern(kMoney);
  return pattern;
}

const std::array<std::pair<DateForm, const Regex*>, 7>& date_patterns() {
  static const Regex iso(R"(\b(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})\b)");
  static const Regex mon_d_y(with_months(R"((?i)\b)", R"([a-z]*\.?\s+(\d{1,2})(?:st|nd|rd|th)?(?:,\s*|\s+)(\d{4})\b)"));
  static const Regex d_mon_y(
      with_months(R"((?i)\b(\d{1,2})(?:st|nd|rd|th)?[\s\-]+)", R"([a-z]*\.?,?[\s\-]+(\d{4})\b)"));
  static const Regex y_mon_d(with_months(R"((?i)\b(\d{4})[\s-]+)", R"([a-z]*\.?[\s-]+(\d{1,2})\b)"));
  static const Regex mon_d_yy(with_months(R"((?i)\b)", R"([a-z]*\.?\s+(\d{1,2})\s*/\s*(\d{2})\b)"));
  static const Regex d_mon_yy(
      with_months(R"((?i)\b(\d{1,2})(?:st|nd|rd|th)?[\s\-]+)", R"([a-z]*\.?,?[\s\-]+(\d{2})\b)"));
  static const Regex numeric(R"(\b(\d{1,2})[-/.](\d{1,2})[-/.](\d{2,4})\b)");
  static const std::array<std::pair<DateForm, const Regex*>, 7> patterns = {{
      {DateForm::kIso, &iso},
      {DateForm::kMonDY, &mon_d_y},
      {DateForm::kDMonY, &d_mon_y},
      {DateForm::kYMonD, &y_mon_d},
      {DateForm::kMonDYy, &mon_d_yy},
      {DateForm::kDMonYy, &d_mon_yy},
      {DateForm::kNumeric, &numeric},
  }};
  return patterns;
}

const std::map<std::string, int, std::less<>>& months() {
  static const std::map<std::string, int, std::less<>> table = {
      {"jan", 1}, {"feb", 2}, {"mar", 3}, {"apr", 4},  {"may", 5},  {"jun", 6},
      {"jul", 7}, {"aug", 8}, {"sep", 9}, {"oct", 10}, {"nov", 11}, {"dec", 12},
  };
  return table;
}

std::vector<MoneyValue> money_values(std::string_view text) {
  std::vector<MoneyValue> found;
  for (Match& match : money_pattern().find_all(text)) {
    std::string digits;
    for (const char c : match.str("num")) {
      if (c != ',') digits += c;
    }
    // Decimal::parse throws OverflowError past its digits; the pattern holds a figure.
    Decimal value = *Decimal::parse(digits);
    if (match.matched("sign") || match.matched("paren")) value = -value;
    found.push_back(MoneyValue{.value = value, .match = TextMatch{std::move(match)}});
  }
  return found;
}

std::optional<Decimal> money_only(std::string_view text) {
  if (!lone_money_pattern().fullmatch(strip(text))) return std::nullopt;
  const std::vector<MoneyValue> found = money_values(text);
  if (found.size() != 1) return std::nullopt;
  return found.front().value;
}

namespace {

// The wide money shape of the statement grammars, for a word seen alone.
const Regex& wide_money_word() {
  static const Regex pattern(R"(^[-+(]?\$?-?\d[\d,]*[.,]\d{2}(?:OD|CR|DR|-|\))?\.?$)");
  return pattern;
}
// Whole dollars with the dollar sign on the word: "$80", "-$1,200", "($80)", "80$".
const Regex& whole_dollar_word() {
  static const Regex pattern(R"(^[-(]?\$-?\d[\d,]*\)?$|^\d[\d,]*\$$)");
  return pattern;
}
const Regex& whole_number_word() {
  static const Regex pattern(R"(^\d[\d,]*$)");
  return pattern;
}
// What may stand after an amount: a dollar sign, a currency code, a till's tax flag
// ("12.49 G", "4.33 GP", "8.99 *") or a paid stamp; never a unit of measure, which makes
// the figure a quantity ("Average daily use 0.30 GJ").
const Regex& after_amount_word() {
  static const Regex pattern(
      R"(^(?i:\$|CAD|CDN|CAN|USD|CA\$|C\$|US\$|CAD\$|USD\$|\$CA|\$CAD|\$US|\((?:CAD|CDN|USD)\))$)"
      R"(|^(?i:PAID|PAY[ÉE]E?|TTC)$|^(?!(?:GJ|MJ|KG|KM|LB|ML|KW)$)(?:[A-Z]{1,2}|\*{1,2})$)");
  return pattern;
}
// A word after which a figure is a sentence's, not an amount column's: "a fee of $25",
// "orders over 500.00".
const Regex& prose_before_figure() {
  static const Regex pattern(R"((?i)^(?:of|at|to|from|over|under|than|exceeding|by|is|be|de|à)$)");
  return pattern;
}

bool dollar_sign(std::string_view word) { return word.find('$') != std::string_view::npos; }

// The text with the blanks inside a credit's parentheses taken out ("( 26.25 )" to
// "(26.25)"), so the credit is one word as a tight one is.
std::string closed_up(std::string_view text) {
  static const Regex inside(R"(\(\s*(\$?\s?\d[\d.,\s]*?(?:\s?\$)?)\s*\))");
  if (text.find('(') == std::string_view::npos) return std::string(text);
  std::string out;
  std::size_t from = 0;
  for (const Match& match : inside.find_all(text)) {
    out += std::string(text.substr(from, match.start() - from)) + "(" + match.str(1) + ")";
    from = match.end();
  }
  return out + std::string(text.substr(from));
}

}  // namespace

bool ends_in_money(std::string_view text) {
  std::vector<std::string> words = split_whitespace(closed_up(text));
  bool dollar_after = false;
  // At most two words after the amount: a code and a flag or stamp.
  for (int aside = 0; aside < 2 && words.size() > 1 && after_amount_word().fullmatch(words.back()); ++aside) {
    dollar_after = dollar_after || dollar_sign(words.back());
    words.pop_back();
  }
  if (words.empty()) return false;
  if (words.size() > 1 && prose_before_figure().fullmatch(words[words.size() - 2])) return false;
  std::string last = words.back();
  if (last.size() > 1 && last.back() == '$' && !whole_number_word().fullmatch(last.substr(0, last.size() - 1))) {
    last.pop_back();
  }
  if (wide_money_word().fullmatch(last) || whole_dollar_word().fullmatch(last)) return true;
  if (!whole_number_word().fullmatch(last)) return false;
  return dollar_after || (words.size() > 1 && words[words.size() - 2] == "$");
}

DateRead read_date(DateForm form, const Match& match) {
  const std::string first = match.str(1);
  const std::string second = match.str(2);
  const std::string third = match.str(3);
  int year = 0;
  std::optional<int> month;
  int day = 0;
  switch (form) {
    case DateForm::kIso:
      year = digits_value(first);
      month = digits_value(second);
      day = digits_value(third);
      break;
    case DateForm::kMonDY:
      month = month_of(first);
      day = digits_value(second);
      year = digits_value(third);
      break;
    case DateForm::kDMonY:
      day = digits_value(first);
      month = month_of(second);
      year = digits_value(third);
      break;
    case DateForm::kYMonD:
      year = digits_value(first);
      month = month_of(second);
      day = digits_value(third);
      break;
    case DateForm::kMonDYy:
      month = month_of(first);
      day = digits_value(second);
      year = 2000 + digits_value(third);
      break;
    case DateForm::kDMonYy:
      day = digits_value(first);
      month = month_of(second);
      year = 2000 + digits_value(third);
      break;
    case DateForm::kNumeric: {
      const int a = digits_value(first);
      const int b = digits_value(second);
      year = digits_value(third);
      if (year < 100) year += 2000;
      if (a > 12 && b <= 12) {
        day = a;
        month = b;
      } else if (b > 12 && a <= 12) {
        month = a;
        day = b;
      } else if (a == b) {
        day = a;
        month = a;
      } else {
        return refused(DateRefusal::kAmbiguous, match);
      }
      break;
    }
  }
  if (!month || *month < 1 || *month > 12 || day < 1 || day > 31) return refused(DateRefusal::kNotADate, match);
  const std::optional<Date> date = make_date(year, static_cast<unsigned>(*month), static_cast<unsigned>(day));
  if (!date) return refused(DateRefusal::kNotADate, match);
  return DateRead{.value = date, .refusal = std::nullopt, .match = TextMatch{match}};
}

DateScan::DateScan(std::string_view text) : text_(text) {}

std::optional<DateFound> DateScan::next() {
  const auto& patterns = date_patterns();
  while (form_ < patterns.size()) {
    const auto& [form, pattern] = patterns[form_];
    std::optional<Match> match = from_ <= text_.size() ? pattern->search(text_, from_) : std::nullopt;
    if (!match) {
      ++form_;
      from_ = 0;
      continue;
    }
    const std::size_t start = match->start();
    const std::size_t end = match->end();
    // A match skipped for overlap still ends its own pattern's search.
    from_ = end > start ? end : end + 1;
    bool overlaps = false;
    for (const auto& [taken_start, taken_end] : taken_) {
      if (start < taken_end && taken_start < end) {
        overlaps = true;
        break;
      }
    }
    if (overlaps) continue;
    taken_.emplace_back(start, end);
    return DateFound{.form = form, .read = read_date(form, *match)};
  }
  return std::nullopt;
}

}  // namespace cw::documents
