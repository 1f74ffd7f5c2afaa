/*
 * Converts directions and suggestion sources to their stored names and back; reading a source name
 * searches SOURCES through source_name, so both ways share one table, and an unknown name gives an
 * empty optional.
 */
#include "engine/categorise/base.h"

namespace cw::categorise {
namespace {

// Indexed by the numeric value of Source, so the order must follow that enum.
constexpr std::array<std::string_view, 6> kSourceNames = {"rule",    "exact",        "client_model",
                                                          "general", "inconsistent", "none"};

}  // namespace

std::string_view direction_name(Direction direction) { return direction == Direction::kIn ? "in" : "out"; }

std::optional<Direction> direction_from_name(std::string_view name) {
  if (name == "in") return Direction::kIn;
  if (name == "out") return Direction::kOut;
  return std::nullopt;
}

std::string_view source_name(Source source) { return kSourceNames.at(static_cast<std::size_t>(source)); }

std::optional<Source> source_from_name(std::string_view name) {
  for (const Source source : SOURCES) {
    if (source_name(source) == name) return source;
  }
  return std::nullopt;
}

bool is_bulk_source(Source source) { return source == Source::kRule || source == Source::kExact; }

}  // namespace cw::categorise
