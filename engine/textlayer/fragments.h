#pragma once
// Pages that print one money figure as several neighbouring tokens. The test
// only counts; nothing is ever joined into a value.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/evidence.h"
#include "engine/model/extraction.h"

namespace cw {

namespace gate {
// The gate's own money shape over the whole text; the value grammars have a
// namesake with another shape, hence its own namespace.
bool is_money_shaped(std::string_view text);
}  // namespace gate
// The text without one enclosing pair of parentheses.
std::string money_core(std::string_view text);
bool suspicious_junction(std::string_view left, std::string_view right, double gap);
// Printed lines by baseline proximity, each ordered left to right.
std::vector<std::vector<const PrimitiveToken*>> fragment_lines(const std::vector<PrimitiveToken>& tokens);
int split_money_fragments(const std::vector<PrimitiveToken>& tokens);
std::vector<ExtractionFinding> assess_fragments(std::span<const TokenPage> pages);

}  // namespace cw
