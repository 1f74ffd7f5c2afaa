// The photo road's entry point for a program that loads its pixel code on first use:
// it loads the module once, then calls its own definition there.
#include "engine/core/errors.h"
#include "engine/core/modules.h"
#include "engine/intake/photo_module.h"

namespace cw {

CleanedPhoto clean_photo(const std::filesystem::path& photo, const std::filesystem::path& out,
                         const CaptureLimits& limits, bool check_capture) {
  // A load that throws is tried again on the next call.
  static const PhotoModule& module = load_module<PhotoModule, Error>("the photo reader", PHOTO_MODULE_FILE,
                                                                     PHOTO_MODULE_ENTRY, PHOTO_MODULE_VERSION);
  return module.clean_photo(photo, out, limits, check_capture);
}

}  // namespace cw
