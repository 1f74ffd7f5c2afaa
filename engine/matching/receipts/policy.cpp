#include "engine/matching/receipts/policy.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/core/json.h"
#include "engine/core/unicode.h"

namespace cw::matching {

const std::filesystem::path POLICY_PATH = std::filesystem::absolute(CW_MATCHING_POLICY_PATH);

namespace {

[[noreturn]] void not_whole(std::string_view key) {
  throw InvalidValue("matching policy value of \"" + std::string(key) + "\" is not a whole number");
}

// A sign and decimal digits with white space around, as int() reads a string.
std::int64_t whole_from_text(std::string_view key, std::string_view text) {
  const std::u32string code_points = to_code_points(strip(text));
  std::size_t position = 0;
  bool negative = false;
  if (position < code_points.size() && (code_points[position] == U'+' || code_points[position] == U'-')) {
    negative = code_points[position] == U'-';
    ++position;
  }
  if (position == code_points.size()) not_whole(key);
  // Gathered as a negative number so that the most negative value fits too.
  std::int64_t value = 0;
  for (; position < code_points.size(); ++position) {
    const int digit = decimal_digit_value(code_points[position]);
    if (digit < 0) not_whole(key);
    if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) not_whole(key);
    value = value * 10 - digit;
  }
  if (!negative) {
    if (value == std::numeric_limits<std::int64_t>::min()) not_whole(key);
    value = -value;
  }
  return value;
}

std::int64_t whole(std::string_view key, const Json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) not_whole(key);
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double cut = std::trunc(value.get<double>());
    // 2^63 is the first double past the range.
    if (!std::isfinite(cut) || cut < -9223372036854775808.0 || cut >= 9223372036854775808.0) not_whole(key);
    return static_cast<std::int64_t>(cut);
  }
  if (value.is_string()) return whole_from_text(key, value.get_ref<const std::string&>());
  not_whole(key);
}

}  // namespace

Policy load_policy(const std::filesystem::path& path) {
  const std::string text = read_file(path);
  // The file is plain UTF-8: a byte-order mark makes it invalid JSON.
  if (text.starts_with("\xEF\xBB\xBF")) throw InvalidValue("matching policy file begins with a byte-order mark");
  if (!is_valid_utf8(text)) throw InvalidValue("matching policy file is not UTF-8");
  const Json object = parse_json(text);
  if (!object.is_object()) throw InvalidValue("matching policy file is not a JSON object");
  const auto read = [&object](std::string_view key) {
    const auto found = object.find(std::string(key));
    if (found == object.end()) throw InvalidValue("matching policy file lacks \"" + std::string(key) + "\"");
    return whole(key, *found);
  };
  // Read in field order, so that the first missing key is the one named.
  const std::int64_t days_before = read("days_before");
  const std::int64_t days_after = read("days_after");
  const std::int64_t split_max_documents = read("split_max_documents");
  const std::int64_t split_max_candidates = read("split_max_candidates");
  const std::int64_t splits_listed = read("splits_listed");
  return Policy{.days_before = days_before,
                .days_after = days_after,
                .split_max_documents = split_max_documents,
                .split_max_candidates = split_max_candidates,
                .splits_listed = splits_listed};
}

}  // namespace cw::matching
