/*
 * Turns statement values into the text that exports show: check titles, dates, money, labels and
 * file names. Money has two forms: money_text groups the digits and shows a value finer than a
 * cent in full, while plain_money does not group and throws on such a value. The label and the
 * file stem both drop an institution that the product name repeats, but the parts of the stem keep
 * only ASCII letters, digits and dashes. Different statements can share a stem, and unique numbers
 * repeated names.
 */
#include "engine/export/text.h"

#include <array>
#include <map>
#include <utility>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/model/institutions.h"
#include "engine/model/vocabulary.h"

namespace cw {
namespace {

constexpr std::size_t kStemLimit = 120;

constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kControlCheckTitles = {{
    {TOTAL_CREDITS, "Total credits"},
    {TOTAL_DEBITS, "Total debits"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kCheckTitles = {{
    {VALUE_CHECK, "Opening + credits - debits = closing"},
    {COUNTS_CHECK, "Transaction counts"},
    {RUNNING_BALANCE_CHECK, "Running balance, row by row"},
    {PAGE_CONTROLS_CHECK, "Page totals"},
    {to_name(CheckId::kCoverage), "Every money figure on the statement pages is accounted for"},
    {to_name(CheckId::kProvenance), "Every figure re-derives from the words it was read from"},
    {to_name(CheckId::kInjectivity), "No printed word used twice"},
    {to_name(CheckId::kRouteConfirmation), "Text layer confirmed by an independent reading"},
    {to_name(CheckId::kReaderContract), "Reader declarations honoured"},
    {to_name(CheckId::kDatesInPeriod), "Every row dated inside the statement period"},
}};

// Characters a file-name part may keep are ASCII letters, digits and "-".
const Regex& unsafe_pattern() {
  // The plus sign makes a whole run of other characters one match, so "A & B" becomes "A-B" and
  // not "A---B". The pattern is built once, on first use.
  static const Regex pattern("[^A-Za-z0-9-]+");
  return pattern;
}

std::string two_digits(unsigned value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// Digits of a non-negative plain decimal text with its integer part grouped in threes.
std::string grouped(const Decimal& value) {
  std::string text = value.abs().plain();
  const std::size_t point = text.find('.');
  std::string integer = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? std::string() : text.substr(point);
  // Commas go in from the right, so the positions still to come do not shift: 1234567 becomes
  // 1234,567 and then 1,234,567. Three digits or fewer stay as they are.
  for (std::size_t at = integer.size(); at > 3; at -= 3) integer.insert(at - 3, ",");
  return (value.is_negative() ? "-" : "") + integer + fraction;
}

// The institution's name as a label part: none when the product already begins with
// it as a word ("TD" before "TD Business Travel Visa").
std::optional<std::string> institution_part(const std::optional<std::string>& name, const std::optional<std::string>& product) {
  // Without a product there is nothing that could repeat the name, so it is kept.
  if (!name || name->empty() || !product) return name;
  const std::string folded_name = case_fold(*name);
  const std::string folded_product = case_fold(*product);
  if (!folded_product.starts_with(folded_name)) return name;
  const std::string rest = folded_product.substr(folded_name.size());
  // The match has to end at a space or at the end of the product: "TD" is dropped before "TD Visa"
  // but kept before "TDX Visa".
  if (rest.empty() || rest.front() == ' ') return std::nullopt;
  return name;
}

std::string strip_dashes(const std::string& text) {
  const std::size_t first = text.find_first_not_of('-');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of('-') - first + 1);
}

}  // namespace

std::optional<std::string> institution_name(const std::optional<std::string>& key_or_text) {
  if (!key_or_text || key_or_text->empty()) return std::nullopt;
  // The names detection shows, so a certificate names a bank as the run did.
  if (std::optional<std::string> name = display_name(to_lower(*key_or_text))) return name;
  // Text that is not a known key is taken to be a name already and returned unchanged.
  return key_or_text;
}

std::string check_title(std::string_view check_id) {
  // A control id without a title here falls through to the table below and, if that has none
  // either, comes back as the full check id, so a new check still shows something.
  if (check_id.starts_with(CONTROL_CHECK_PREFIX)) {
    const std::string_view control_id = check_id.substr(CONTROL_CHECK_PREFIX.size());
    for (const auto& [id, title] : kControlCheckTitles) {
      if (id == control_id) return std::string(title);
    }
  }
  for (const auto& [id, title] : kCheckTitles) {
    if (id == check_id) return std::string(title);
  }
  return std::string(check_id);
}

std::string ddmmyyyy(const std::optional<Date>& value) {
  if (!value) return std::string();
  const int year = static_cast<int>(value->year());
  std::string year_text = std::to_string(year);
  // Pads a short year to four digits, 987 to "0987".
  if (year_text.size() < 4) year_text.insert(0, 4 - year_text.size(), '0');
  return two_digits(static_cast<unsigned>(value->day())) + "/" + two_digits(static_cast<unsigned>(value->month())) +
         "/" + year_text;
}

bool has_sub_cent(const std::optional<Decimal>& value) { return value && !value->rescaled(2).has_value(); }

std::string money_text(const std::optional<Decimal>& value) {
  if (!value) return std::string();
  // Rounding would hide the extra digits, so 1.005 is shown as "1.005", while 1234.5 becomes
  // "1,234.50".
  if (has_sub_cent(value)) return grouped(*value);
  return grouped(*value->rescaled(2));
}

std::string plain_money(const Decimal& value) {
  const std::optional<Decimal> cents = value.rescaled(2);
  // rescaled gives no value when two decimals cannot hold the amount exactly, so nothing is
  // rounded on the way into a posting file.
  if (!cents) throw SubCentAmount();
  return cents->plain();
}

std::string statement_label(const Statement& statement) {
  // An empty institution counts as missing, and the detected one then takes its place.
  // statement_stem does not use the detected one.
  const bool has_institution = statement.institution && !statement.institution->empty();
  const std::optional<std::string> institution = institution_part(
      institution_name(has_institution ? statement.institution : statement.detected_institution), statement.product);
  std::string head;
  for (const std::optional<std::string>& part : {institution, statement.product, statement.account_masked}) {
    if (!part || part->empty()) continue;
    if (!head.empty()) head += " ";
    head += *part;
  }
  if (head.empty()) head = "Statement " + statement.ref;
  if (statement.period_start || statement.period_end) {
    // When only one end of the period is known, the other side of the dash stays blank.
    head += ", " + ddmmyyyy(statement.period_start) + " - " + ddmmyyyy(statement.period_end);
  }
  return head;
}

std::string statement_stem(const Statement& statement) {
  if (!statement.institution) return "statement_" + unsafe_pattern().replace(statement.ref, "-");
  std::string suffix = statement.account_masked.value_or("");
  // The mask's asterisks would turn into dashes below, so they go first and "xx" stands for them:
  // "****1234" gives "xx1234".
  std::erase(suffix, '*');
  const std::array<std::string, 5> parts = {
      institution_part(institution_name(statement.institution), statement.product).value_or(""),
      statement.product.value_or(""),
      suffix.empty() ? std::string() : "xx" + suffix,
      statement.period_start ? iso(*statement.period_start) : std::string(),
      statement.period_end ? iso(*statement.period_end) : std::string(),
  };
  // "TD", "Business Visa", "****1234" and January 2025 give
  // "TD_Business-Visa_xx1234_2025-01-01_2025-01-31". A stem over the limit loses its end, so the
  // period is the first thing to go.
  std::string stem;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    const std::string cleaned = strip_dashes(unsafe_pattern().replace(part, "-"));
    // A part made up only of characters that are not allowed shrinks to nothing, and skipping it
    // avoids a doubled underscore.
    if (cleaned.empty()) continue;
    if (!stem.empty()) stem += "_";
    stem += cleaned;
  }
  // Every character left is ASCII, so a byte cut is a character cut.
  if (stem.size() > kStemLimit) stem.resize(kStemLimit);
  if (stem.empty()) return "statement_" + statement.ref;
  return stem;
}

// The result has the same length and order as names, so callers can pair the two by position.
std::vector<std::string> unique(const std::vector<std::string>& names) {
  std::map<std::string, int> counts;
  std::vector<std::string> result;
  result.reserve(names.size());
  for (const std::string& name : names) {
    // Counting by lower-case name treats names that differ only in case as the same, as some file
    // systems do.
    const int count = ++counts[to_lower(name)];
    if (count == 1) {
      result.push_back(name);
      continue;
    }
    const std::size_t dot = name.rfind('.');
    const std::string number = "_" + std::to_string(count);
    // The number goes before the last dot to keep the extension: "a.csv" and "A.csv" become
    // "a.csv" and "A_2.csv".
    result.push_back(dot == std::string::npos ? name + number : name.substr(0, dot) + number + name.substr(dot));
  }
  return result;
}

}  // namespace cw
