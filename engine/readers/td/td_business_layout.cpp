#include "engine/readers/td/internal/td_business_layout.h"

namespace cw::td_business {
namespace {

const Regex& ACCOUNT() {
  static const Regex pattern(R"(\b(\d{4})\s+(\d{4}-\d{7})\b)");
  return pattern;
}

}  // namespace

const Regex& PRODUCT() {
  static const Regex pattern(R"(\bBUSINESS CHEQUING\b)");
  return pattern;
}

const Regex& TITLE() {
  static const Regex pattern(R"(\bStatement of Account\b)");
  return pattern;
}

reader_kit::IdentityScan identity_scan(const Regex& period, reader_kit::MonthOf month_of) {
  return reader_kit::IdentityScan{
      .text_rule = TEXT_RULE,
      .period_rule = PERIOD_RULE,
      .product = &PRODUCT(),
      .product_value = "BUSINESS CHEQUING",
      .account = &ACCOUNT(),
      .account_label = [](const Match& match) { return match.str(1) + "-" + match.str(2); },
      .period = &period,
      .month_of = std::move(month_of),
  };
}

}  // namespace cw::td_business
