#pragma once
// TD's business Visa statement on the card template: its layout record, its period
// and account parsers, and the three reader instances (text layer, OCR, and OCR
// after a refused text layer).
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/model/words.h"
#include "engine/readers/card/card_layout.h"
#include "engine/readers/card/card_statement.h"

namespace cw::td_visa {

extern const card::CardLayout TD_VISA_LAYOUT;
extern const card::CardStatement READER;
extern const card::CardStatement OCR_READER;
extern const card::CardStatement ROUTE_READER;

// The period printed after "STATEMENT PERIOD:" as two dates with full month names.
std::optional<card::Period> td_period(const std::vector<Word>& line);
// The card number printed after "Account Number:", its middle groups possibly masked.
std::optional<card::AccountNumber> td_account(const std::vector<Word>& line);
// The date of a full month name (title case), a day and a year; none where the three
// make no calendar date.
std::optional<Date> full_date(std::string_view month, std::string_view day, std::string_view year);

}  // namespace cw::td_visa
