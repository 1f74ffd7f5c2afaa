/*
 * Exposes the writer as one static table, so the returned pointer stays valid while the module is
 * loaded.
 */
#include "engine/pdfwrite/pdf_module.h"

extern "C" __attribute__((visibility("default"))) const cw::pdf::PdfModule* cw_pdf_module() {
  static const cw::pdf::PdfModule module{
      .version = cw::pdf::PDF_MODULE_VERSION,
      .render = &cw::pdf::render,
      .prepare_fonts = &cw::pdf::prepare_fonts,
  };
  return &module;
}
