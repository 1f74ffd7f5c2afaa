#pragma once
// The records every coding layer speaks: a confirmed head for one transaction, and
// a suggested head with where it came from and why. A suggestion is a label only.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"

namespace cw::categorise {

// The side of the money; an unknown side is an absent value, never a third one.
enum class Direction { kIn, kOut };
std::string_view direction_name(Direction direction);
// "in" or "out" exactly, else none.
std::optional<Direction> direction_from_name(std::string_view name);

enum class Source { kRule, kExact, kClientModel, kGeneral, kInconsistent, kNone };
// Strongest answering layer first, then the two that name no head.
inline constexpr std::array<Source, 6> SOURCES = {Source::kRule,    Source::kExact,        Source::kClientModel,
                                                  Source::kGeneral, Source::kInconsistent, Source::kNone};
std::string_view source_name(Source source);
std::optional<Source> source_from_name(std::string_view name);
// A head from one of these may be confirmed in bulk.
bool is_bulk_source(Source source);

inline constexpr std::string_view CONFIRMED = "confirmed";
inline constexpr std::string_view SEEDED = "seeded";

struct Confirmation {
  std::string description;
  std::string account;
  std::optional<std::string> tax_code = std::nullopt;
  std::optional<Direction> direction = std::nullopt;
  std::optional<Date> when = std::nullopt;
  std::string source = std::string(CONFIRMED);

  bool operator==(const Confirmation&) const = default;
};

struct Suggestion {
  std::optional<std::string> account;
  std::optional<std::string> tax_code;
  Source source;
  std::string why;
  std::optional<double> confidence = std::nullopt;
  int uses = 0;
  std::vector<std::string> alternatives = {};

  // Names a head and comes from a rule or exact memory.
  bool bulk() const { return account.has_value() && is_bulk_source(source); }
  bool operator==(const Suggestion&) const = default;
};

}  // namespace cw::categorise
