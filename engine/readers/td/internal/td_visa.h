#pragma once
// TD's business Visa statement's own parsers, driven by its tests: the period and
// the account number as TD prints them.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/model/words.h"
#include "engine/readers/card/card_layout.h"
#include "engine/readers/card/card_statement.h"
#include "engine/readers/td/td_visa.h"

namespace cw::td_visa {

// The period printed after "STATEMENT PERIOD:" as two dates with full month names.
std::optional<card::Period> td_period(const std::vector<Word>& line);
// The card number printed after "Account Number:", its middle groups possibly masked.
std::optional<card::AccountNumber> td_account(const std::vector<Word>& line);
// The date of a full month name (title case), a day and a year; none where the three
// make no calendar date.
std::optional<Date> full_date(std::string_view month, std::string_view day, std::string_view year);

}  // namespace cw::td_visa
