#pragma once
// The text every export shares: institution names, check titles, dates and money
// for people and for files, statement labels, file-name stems, unique names.
// Money is never rounded: finer than a cent it is shown in full to people and
// refused where a file would carry it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/errors.h"
#include "engine/wire/view.h"

namespace cw {

inline constexpr std::string_view kSubCentMessage = "a money value finer than a cent is never rounded into an export";

// A money value finer than a cent reached a file writer.
class SubCentAmount : public InvalidValue {
 public:
  SubCentAmount() : InvalidValue(std::string(kSubCentMessage)) {}
  std::string_view type_name() const override { return "SubCentAmount"; }
};

// Display name of an institution key ("td" -> "TD"), the text itself when there
// is none, absent for an absent or empty value.
std::optional<std::string> institution_name(const std::optional<std::string>& key_or_text);
// The certificate's title of a check; an id the table lacks comes back unchanged.
std::string check_title(std::string_view check_id);
// "31/01/2025"; "" for none.
std::string ddmmyyyy(const std::optional<Date>& value);
// Grouped, two places, or every digit when finer than a cent; "" for none.
std::string money_text(const std::optional<Decimal>& value);
// Plain two-place text for files; throws SubCentAmount rather than round.
std::string plain_money(const Decimal& value);
bool has_sub_cent(const std::optional<Decimal>& value);
// "TD BUSINESS CHEQUING ****12, 01/01/2025 - 31/01/2025"; a product printed with the
// institution's name in front ("TD Business Travel Visa") names it once.
std::string statement_label(const Statement& statement);
// "TD_BUSINESS-CHEQUING_xx12_2025-01-01_2025-01-31"; never the source file's name.
std::string statement_stem(const Statement& statement);
// Repeats (compared without regard to case) get "_2", "_3" before the last ".".
std::vector<std::string> unique(const std::vector<std::string>& names);

}  // namespace cw
