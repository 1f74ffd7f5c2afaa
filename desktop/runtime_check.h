#pragma once
// Whether the web engine the window hosts its interface in is recent enough.
// The library itself is linked, so a missing one stops the program loader; what
// this check catches is one older than the minimum. Everything but the system
// reader works on any reader passed in.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

// The places a version is read from, in this order: the machine's own
// install, then a per-user one.
inline constexpr std::string_view PLACE_MACHINE = "machine";
inline constexpr std::string_view PLACE_USER = "user";
inline constexpr std::array<std::string_view, 2> PLACES = {PLACE_MACHINE, PLACE_USER};

// A version: one number per dot-separated part, compared from the left; a
// sequence that is the beginning of another is the lower.
using RuntimeVersion = std::vector<long>;

// WebKitGTK 2.40.0, the first with what the window relies on.
inline const RuntimeVersion MINIMUM = {2, 40, 0};

// The version text installed at one place, or none.
using Reader = std::function<std::optional<std::string>(std::string_view place)>;

inline constexpr std::string_view RUNTIME_PACKAGE = "libwebkit2gtk-4.1-0";

extern const std::string MISSING;
extern const std::string WINDOW_FAILED;
// The window failed for want of a display, not of the web engine.
extern const std::string NO_DISPLAY;

// The running library's version at the machine place; none at the user place.
std::optional<std::string> system_reader(std::string_view place);

// None for no text, an empty part, a part that is no whole number, or all
// zeros. White space around the text and each part, and a leading sign, are
// accepted; a part too large to hold reads as the largest number.
std::optional<RuntimeVersion> parse_version(const std::optional<std::string>& text);

// The newest version found at any place; every place is read.
std::optional<RuntimeVersion> installed_version(const Reader& read = system_reader);

bool runtime_available(const Reader& read = system_reader);

}  // namespace cw
