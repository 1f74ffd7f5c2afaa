#pragma once
// A payment card's last four digits printed behind a mask ("************1234",
// "XXXX-XXXX 1234", "•• 1234") or after the lower-case word ending ("ending in 1234").
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cw {
namespace documents {

// One printed card tail; offsets are bytes of the text searched.
struct CardTail {
  std::size_t start;   // where the mask or the word "ending" begins
  std::size_t end;     // just after the fourth digit
  std::string digits;  // the four digits as printed
  bool operator==(const CardTail&) const = default;
};

// The card tails of a text, left to right and non-overlapping: exactly the matches of
// the case-sensitive pattern
//   (?:(?:[*xX•#]{2,}[\s-]*){1,4}|\bending\s+(?:in\s+)?)(\d{4})(?!\d)
// found in one pass without backtracking. As a backtracking pattern, a long run of
// mask characters not followed by digits splits into groups in exponentially many
// ways; here such a run costs its length once.
std::vector<CardTail> card_tails(std::string_view text);

}  // namespace documents
}  // namespace cw
