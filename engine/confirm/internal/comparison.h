#pragma once
// The pieces of the text-layer confirmation, exposed for tests: pairing tokens with
// OCR boxes, aligning their characters, side marks of money figures, and the
// reading of one box.
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/model/evidence.h"
#include "engine/model/ocr_page.h"

namespace cw::confirm_internal {

inline constexpr double BOX_PAD = 1.5;
inline constexpr double DEGENERATE_HEIGHT = 1.0;
inline constexpr double BOX_LETTER_AGREEMENT_MIN = 0.8;

// One font-mapping entry: the resource that drew a code, and the code.
struct Code {
  std::string resource;
  std::int64_t code;
  auto operator<=>(const Code&) const = default;
};
using CodeCounter = std::map<Code, int>;

struct BoxReading {
  std::set<std::string> confirmed;
  std::set<std::string> conflicted;
  int letters;
  int letter_distance;
  CodeCounter agree = {};
  CodeCounter conflict = {};
  int signs_missing = 0;
  int signs_shared = 0;
  std::set<std::string> unsigned_tokens = {};
};

// Box index -> the tokens paired with that box, in token order.
std::map<std::size_t, std::vector<PrimitiveToken>> assign(const std::vector<PrimitiveToken>& tokens,
                                                          const std::vector<OcrBox>& boxes);

struct Character {
  char32_t character;
  std::optional<Code> entry;
};
std::vector<Character> characters(const PrimitiveToken& token);
std::u32string letters(std::u32string_view text);
int distance(std::u32string_view a, std::u32string_view b);
// A minimum-edit alignment; -1 marks a gap on that side.
std::vector<std::pair<int, int>> align(std::u32string_view a, std::u32string_view b);
BoxReading compare(const std::vector<PrimitiveToken>& members, std::string_view reading);

// Figure key -> occurrences, and marked occurrences.
std::pair<std::map<std::string, int>, std::map<std::string, int>> marked_figures(std::string_view text);
std::set<std::string> unmarked(std::string_view text);
struct Signs {
  int missing;
  int shared;
  std::set<std::string> unsigned_tokens;
};
Signs signs(const std::vector<PrimitiveToken>& members, std::string_view reading);

}  // namespace cw::confirm_internal
