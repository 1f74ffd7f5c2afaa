#pragma once
// The readers that declare an acquisition label: only they ever see words acquired
// that way, whatever their own detection would say.
#include <string_view>
#include <vector>

#include "engine/readers/reader.h"

namespace cw::run {

// In the order given (registry order for the registered readers).
std::vector<const Reader*> declaring(const std::vector<const Reader*>& readers, std::string_view acquisition);

}  // namespace cw::run
