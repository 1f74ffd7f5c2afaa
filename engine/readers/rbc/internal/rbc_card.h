#pragma once
// The RBC card layout's two parsers: the period printed as "STATEMENT FROM MMM dd TO
// MMM dd, yyyy" (the year printed once, at the end) and the masked card numbers.
#include <optional>
#include <vector>

#include "engine/model/words.h"
#include "engine/readers/card/card_layout.h"

namespace cw::rbc_card {

std::optional<card::Period> rbc_period(const std::vector<Word>& line);
// One masked card number, or several joined by " / ", filling the whole line.
std::optional<card::AccountNumber> rbc_account(const std::vector<Word>& line);

}  // namespace cw::rbc_card
