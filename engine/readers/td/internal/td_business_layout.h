#pragma once
// What both TD "Statement of Account" business chequing readers (text layer and OCR)
// know of the layout beyond its shared rule names: its captions and identity lines.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/regex.h"
#include "engine/readers/dates.h"
#include "engine/readers/contract.h"
#include "engine/readers/kit/identity.h"
#include "engine/readers/td/internal/td_rules.h"

namespace cw::td_business {

using td::DATE_RULE;
using td::EXCLUDE_ABOVE_TABLE;
using td::EXCLUDE_FOOTER;
using td::PERIOD_RULE;
inline constexpr std::string_view TEXT_RULE = TEXT_AS_PRINTED;
inline constexpr std::string_view OCR_MASTHEAD_RULE = "text.ocr_masthead";
inline constexpr const MonthMap& MONTHS = MONTHS_UPPER;

const Regex& PRODUCT();
const Regex& TITLE();

// The identity lines both routes read: product, account ("1234 5678-1234567" read as
// "1234-5678-1234567") and the period, months found by `month_of`.
reader_kit::IdentityScan identity_scan(const Regex& period, reader_kit::MonthOf month_of);

// One page's "Page n of m" as read, none where it was not, and whether the page is a
// transaction page (one printing a header or a balance-forward line).
struct MarkedPage {
  std::optional<PageMarker> marker;
  bool transaction;
};
// Both routes judge a statement's markers alike: every transaction page marked, one
// page count over the markers read, and the numbers they print exactly 1 to that count
// (a number printed twice is no gap). A page of cheque images need print none.
std::optional<std::string_view> markers_finding(const std::vector<MarkedPage>& pages);

}  // namespace cw::td_business
