#pragma once
// The institutions a masthead may name: each key with its lower-case terms. The names
// shown to people are in engine/model/institutions.h.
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

}  // namespace cw
