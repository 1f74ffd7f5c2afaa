/*
 * Turns the OCR thread setting into an int: ocr_threads fetches the environment text, or none when
 * unset, and parse_thread_bound supplies the default or parses the text strictly.
 */
#include "engine/ocr/thread_bound.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"

namespace cw {

int parse_thread_bound(std::optional<std::string_view> value) {
  if (!value) return DEFAULT_THREADS;
  const std::u32string text = to_code_points(strip(*value));
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == U'+' || text[pos] == U'-')) negative = text[pos++] == U'-';
  if (pos == text.size()) throw InvalidValue("the OCR thread bound is not a whole number");
  long long magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = decimal_digit_value(text[pos]);
    if (digit < 0) throw InvalidValue("the OCR thread bound is not a whole number");
    magnitude = magnitude * 10 + digit;
    // Checking after each digit keeps the long long from overflowing however long the text is. The
    // limit is 2147483648, one above the largest int, so that -2147483648 still parses; the same
    // magnitude without a minus passes here and is refused after the loop.
    if (magnitude > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
      throw InvalidValue("the OCR thread bound is out of range");
    }
  }
  const long long bound = negative ? -magnitude : magnitude;
  if (bound > std::numeric_limits<int>::max()) throw InvalidValue("the OCR thread bound is out of range");
  return static_cast<int>(bound);
}

int ocr_threads() {
  const char* value = std::getenv(std::string(THREADS_ENV).c_str());
  if (value == nullptr) return parse_thread_bound(std::nullopt);
  return parse_thread_bound(std::string_view(value));
}

}  // namespace cw
