#pragma once
// The routing decision's stored vocabulary: the inbox keeps the four fields under these
// names, with these route strings and reason codes, beside every item.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/intake/families.h"

namespace cw {

enum class Route : std::uint8_t { statement, document, not_identified };
inline constexpr std::array<std::string_view, 3> ROUTE_NAMES = {"statement", "document", "not_identified"};
constexpr std::string_view route_name(Route route) { return ROUTE_NAMES[static_cast<std::size_t>(route)]; }

inline constexpr std::string_view STATEMENT_DETECTED = "statement_reader_detected";
inline constexpr std::string_view FAMILY_DETECTED = "document_family_detected";
inline constexpr std::string_view BOTH_MATCHED = "statement_and_document_matched";
inline constexpr std::string_view STATEMENT_AMBIGUOUS = "statement_reader_ambiguous";
inline constexpr std::string_view NOTHING_MATCHED = "nothing_matched";
inline constexpr std::string_view FILE_UNREADABLE = "file_unreadable";
inline constexpr std::string_view DETECTION_FAILED = "detection_failed";
// FAMILY_AMBIGUOUS ("document_family_ambiguous") is the family match's own reason.

// The field names of a decision as it is stored.
inline constexpr std::string_view FIELD_ROUTE = "route";
inline constexpr std::string_view FIELD_REASON = "reason";
inline constexpr std::string_view FIELD_KIND = "kind";
inline constexpr std::string_view FIELD_DETAIL = "detail";

}  // namespace cw
