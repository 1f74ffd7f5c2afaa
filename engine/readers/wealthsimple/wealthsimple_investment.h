#pragma once
// The cash ledger of a Wealthsimple Investments monthly account statement, read only on
// the declared OCR route: its Portfolio Cash controls and its Activity rows. What the
// reader's parts share is in internal/wealthsimple_investment.h.
#include <optional>
#include <string_view>

#include "engine/readers/reader.h"

namespace cw::wealthsimple_investment {

extern const Reader ROUTE_READER;

// The year, month and day a row's date box prints, alone or before a transaction code
// of capitals ("2024-01-02 BUY"); none for anything else.
std::optional<PrintedDate> printed_row_date(std::string_view raw);

}  // namespace cw::wealthsimple_investment
