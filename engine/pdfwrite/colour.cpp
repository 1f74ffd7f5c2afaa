/*
 * Parses a hex colour, its leading '#' optional, into channels in 0..1: "#f4f4f5" gives 244/255,
 * 244/255 and 245/255.
 */
#include <cstdlib>

#include "engine/pdfwrite/layout.h"

namespace cw::pdf {

Colour Colour::from_hex(const char* hex) {
  const unsigned long value = std::strtoul(hex + (hex[0] == '#' ? 1 : 0), nullptr, 16);
  return Colour{static_cast<double>((value >> 16) & 0xFF) / 255.0, static_cast<double>((value >> 8) & 0xFF) / 255.0,
                static_cast<double>(value & 0xFF) / 255.0};
}

}  // namespace cw::pdf
