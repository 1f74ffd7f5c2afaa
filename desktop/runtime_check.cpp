/*
 * Turns version text into numbers, picks the newest version found and decides whether it reaches
 * the minimum. parse_version cuts the text at its dots and hands each piece to parse_part, where
 * one bad piece rejects the whole text. installed_version does this for what the reader returns at
 * each place, and runtime_available compares the result; finding no version counts as not
 * available.
 */
#include "desktop/runtime_check.h"

#include <algorithm>
#include <limits>

#include "engine/core/unicode.h"

namespace cw {
namespace {

// "Then start ..." and the promise that nothing stored is lost.
constexpr std::string_view CLOSING =
    "Then start Sheafwright again. Your runs, clients and settings stay as they are.";

std::optional<long> parse_part(std::string_view part) {
  part = strip(part);
  bool negative = false;
  if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
    negative = part.front() == '-';
    part.remove_prefix(1);
  }
  if (part.empty()) return std::nullopt;
  long value = 0;
  bool saturated = false;
  for (const char c : part) {
    if (c < '0' || c > '9') return std::nullopt;
    const long digit = c - '0';
    // Tests before multiplying, since signed overflow is undefined. With a maximum of 127, digit 8
    // gives (127 - 8) / 10 = 11, so 12 followed by 8 saturates, while 12 followed by 7 still fits.
    if (saturated || value > (std::numeric_limits<long>::max() - digit) / 10) {
      // The loop goes on after saturating so that a later character that is no digit still rejects
      // the part.
      saturated = true;
      continue;
    }
    value = value * 10 + digit;
  }
  if (saturated) return negative ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
  return negative ? -value : value;
}

}  // namespace

const std::string MISSING = "Sheafwright needs WebKitGTK, which is not installed on this computer.\n"
                            "\n"
                            "Install WebKitGTK 2.40 or later with the system's package manager, package:\n" +
                            std::string(RUNTIME_PACKAGE) + "\n\n" + std::string(CLOSING);

const std::string WINDOW_FAILED =
    "Sheafwright could not open its window. WebKitGTK may be missing or damaged.\n"
    "\n"
    "Install or repair WebKitGTK with the system's package manager, package:\n" +
    std::string(RUNTIME_PACKAGE) + "\n\n" + std::string(CLOSING);

const std::string NO_DISPLAY =
    "Sheafwright could not open its window because no display was found.\n"
    "\n"
    "Start Sheafwright from a graphical desktop session. Your runs, clients and settings stay as they are.";

std::optional<RuntimeVersion> parse_version(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  const std::string_view trimmed = strip(*text);
  RuntimeVersion version;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = trimmed.find('.', start);
    // "2.40.0" gives "2", "40" and, with no dot left, the rest "0". A trailing dot leaves an empty
    // last piece, which parse_part refuses.
    const auto part = parse_part(trimmed.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (!part) return std::nullopt;
    version.push_back(*part);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // "0.0.0.0" means that nothing is installed.
  if (std::all_of(version.begin(), version.end(), [](long number) { return number == 0; })) return std::nullopt;
  return version;
}

std::optional<RuntimeVersion> installed_version(const Reader& read) {
  std::optional<RuntimeVersion> newest;
  for (const std::string_view place : PLACES) {
    const auto version = parse_version(read(place));
    // The comparison is strict, so on a tie the earlier place's version stays.
    if (version && (!newest || *newest < *version)) newest = version;
  }
  return newest;
}

bool runtime_available(const Reader& read) {
  const auto version = installed_version(read);
  // Parts compare as numbers: 2.100.0 passes because 100 is above 40, though as text it would sort
  // lower.
  return version && *version >= MINIMUM;
}

}  // namespace cw
