/*
 * Hands the loading program one static table: the version number and clean_photo's address.
 */
#include "engine/intake/photo_module.h"

extern "C" __attribute__((visibility("default"))) const cw::PhotoModule* cw_photo_module() {
  static const cw::PhotoModule module{
      .version = cw::PHOTO_MODULE_VERSION,
      .clean_photo = &cw::clean_photo,
  };
  return &module;
}
