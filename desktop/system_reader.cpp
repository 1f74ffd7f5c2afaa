// The running WebKitGTK library answers for the machine: it is the one the
// program loaded. There is no per-user install to look at.
#include <webkit2/webkit2.h>

#include "desktop/runtime_check.h"

namespace cw {

std::optional<std::string> system_reader(std::string_view place) {
  if (place != PLACE_MACHINE) return std::nullopt;
  return std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) + "." +
         std::to_string(webkit_get_micro_version());
}

}  // namespace cw
