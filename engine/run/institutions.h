#pragma once
// The institutions a masthead may name: each key with its lower-case terms, and the
// names shown to people for some of them.
#include <array>
#include <string_view>
#include <utility>

namespace cw {

struct InstitutionTerms {
  std::string_view key;
  std::array<std::string_view, 5> terms;  // unused slots are empty
};

inline constexpr std::size_t kInstitutionCount = 46;
extern const std::array<InstitutionTerms, kInstitutionCount> INSTITUTIONS;

inline constexpr std::size_t kDisplayNameCount = 14;
extern const std::array<std::pair<std::string_view, std::string_view>, kDisplayNameCount> DISPLAY_NAMES;

}  // namespace cw
