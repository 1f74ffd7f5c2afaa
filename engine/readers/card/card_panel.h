#pragma once
// The right-hand panel of a card statement: the balance box's three controls bound
// by their printed labels, every other recognised panel figure excluded by name,
// and the top of the payment stub at the foot of page 1.
#include <optional>
#include <vector>

#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/card/card_layout.h"

namespace cw::card {

// How far above the stub's caption line the stub begins.
inline constexpr double STUB_LEAD = 12.0;

// The payment stub's caption line (it must end the line).
const Regex& STUB_PATTERN();

// Reads one page's panel words into `reading`: controls, findings and exclusions.
void panel(const CardLayout& layout, const std::vector<Word>& words, int number, double tolerance, Reading& reading);

// The height from which the payment stub runs down the page; none without a stub.
std::optional<double> stub_y(const std::vector<Word>& words, double tolerance);

}  // namespace cw::card
