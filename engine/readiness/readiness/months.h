#pragma once
// The lists of months month-end work runs over. A month is the text YYYY-MM.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"

namespace cw::readiness {

// Every month from `first` to `last` inclusive, in calendar order, at most the first 36
// and never past 9999-12; empty when `first` comes after `last`. Throws InvalidValue
// when the year or month digits of either are not a whole number.
std::vector<std::string> months_between(std::string_view first, std::string_view last);
// The twelve months of a year that starts with `start`; empty when that year would
// run past 9999 (or `start` is in year 0), so a caller refuses it as a month. Throws as
// months_between.
std::vector<std::string> year_months(std::string_view start);
// The month of `day`, or of the local date today.
std::string current_month(const std::optional<Date>& day = std::nullopt);

}  // namespace cw::readiness
