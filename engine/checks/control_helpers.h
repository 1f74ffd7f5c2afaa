#pragma once
// Helpers the control-level checks share: a side's sum, the role rule for an absent
// control, and a control's printed figure.
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/model/results.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/reader.h"

namespace cw::statement_checks {

// Amounts of the rows on one side, from 0.00 so the sum always has two places.
Decimal sum(std::span<const ReadRow> rows, bool debit);

// NOT_RUN "required_control_missing" when the reader requires the control, else
// NOT_APPLICABLE "not_present_on_statement"; the control is named either way.
CheckResult missing(std::string_view check_id, std::string_view control_id, const Reader& reader);

// The printed figure exactly as read; a count becomes the whole number, nothing rounded.
Decimal decimal(const ReadControl& control);

// The words of the control's printed figure, whether a sum or a count.
const ValueWords& control_words(const ReadControl& control);

}  // namespace cw::statement_checks
