#pragma once
// The gate's look at what a viewer shows: a money figure drawn where nobody can see
// it (invisible render mode, outside the crop box, clipped away) is never trusted
// from the text layer alone.
#include <span>
#include <vector>

#include "engine/model/evidence.h"
#include "engine/model/extraction.h"

namespace cw {

// One blocking finding per page whose money-shaped words hold a hidden character,
// naming the page, how many such words and why they are hidden.
std::vector<ExtractionFinding> assess_visibility(std::span<const TokenPage> pages);

}  // namespace cw
