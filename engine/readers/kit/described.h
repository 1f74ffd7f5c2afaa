#pragma once
// A figure printed inside a description as part of it: right after an "@" (a rate or
// a unit price), on a line noting a foreign currency, or beside a currency code
// printed as a word of its own. Such a figure is no transaction amount.
#include <array>
#include <string_view>
#include <vector>

#include "engine/model/words.h"

namespace cw::reader_kit {

inline constexpr std::array<std::string_view, 10> CURRENCY_CODES = {"AUD", "CHF", "CNY", "EUR", "GBP",
                                                                     "HKD", "INR", "JPY", "MXN", "USD"};
// The widest blank, in points, between a figure and the currency code beside it.
inline constexpr double CURRENCY_CODE_GAP = 8.0;

bool is_currency_code(std::string_view text);
bool described_figure(const std::vector<Word>& line, const Word& figure);

}  // namespace cw::reader_kit
