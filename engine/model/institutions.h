#pragma once
// The names shown to people for institution keys ("td" is shown "TD"), shared by
// detection, the wire and the exports.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cw {

inline constexpr std::size_t kDisplayNameCount = 14;
extern const std::array<std::pair<std::string_view, std::string_view>, kDisplayNameCount> DISPLAY_NAMES;

// The name shown for an institution key, exactly as given; none for others.
std::optional<std::string> display_name(const std::optional<std::string>& key);
// The key of an institution as printed or as a key ("TD" -> "td", "td" -> "td"): a
// key, or a shown name in any letter case; the text itself otherwise, absent for an
// absent or empty value.
std::optional<std::string> institution_key(const std::optional<std::string>& printed_or_key);

}  // namespace cw
