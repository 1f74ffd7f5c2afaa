/*
 * Looks a month up as printed and, if that fails, once more with its only digit replaced by a
 * similar letter.
 */
#include "engine/readers/kit/months.h"

#include <algorithm>
#include <string>
#include <utility>

namespace cw::reader_kit {
namespace {

constexpr std::pair<char, char> kMonthFold[] = {{'0', 'O'}, {'1', 'I'}, {'5', 'S'}, {'8', 'B'}};

}  // namespace

std::optional<int> folded_month(std::string_view token, const MonthMap& months) {
  if (auto found = months.find(token)) return found;
  // Two folded digits would be a guess, not a reading.
  const auto digits = std::count_if(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
  // "0CT" holds one digit and is looked up again as "OCT"; a token without digits has nothing to
  // fold.
  if (digits != 1) return std::nullopt;
  std::string folded(token);
  for (char& c : folded) {
    for (const auto& [digit, letter] : kMonthFold) {
      if (c == digit) c = letter;
    }
  }
  return months.find(folded);
}

}  // namespace cw::reader_kit
