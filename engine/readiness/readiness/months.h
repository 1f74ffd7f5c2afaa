#pragma once
// The lists of months month-end work runs over. A month is the text YYYY-MM.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"

namespace cw::readiness {

// Every month from `first` to `last` inclusive, in calendar order, at most the first 36;
// empty when `first` comes after `last`. `last` is only compared as text. Throws
// InvalidValue when the year or month digits of `first` are not a whole number.
std::vector<std::string> months_between(std::string_view first, std::string_view last);
// The twelve months of a year that starts with `start`; throws as months_between.
std::vector<std::string> year_months(std::string_view start);
// The month of `day`, or of the local date today.
std::string current_month(const std::optional<Date>& day = std::nullopt);

}  // namespace cw::readiness
