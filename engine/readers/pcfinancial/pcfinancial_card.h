#pragma once
// President's Choice Financial Mastercard statements, read only from OCR words: one
// instance for the declared OCR route, one for scans. What the tests drive is in
// internal/pcfinancial_card.h.
#include <optional>
#include <string_view>

#include "engine/readers/reader.h"

namespace cw::pcfinancial_card {

extern const Reader ROUTE_READER;
extern const Reader OCR_READER;

// The last dd/mm a row's date box prints (the posting date), without a year.
std::optional<PrintedDate> printed_posting_date(std::string_view raw);

}  // namespace cw::pcfinancial_card
