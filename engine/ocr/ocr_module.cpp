/*
 * Exports, under an unmangled C name, one static table of the OCR entry points with its version,
 * valid while the module stays loaded.
 */
#include "engine/ocr/ocr_module.h"

extern "C" __attribute__((visibility("default"))) const cw::OcrModule* cw_ocr_module() {
  static const cw::OcrModule module{
      .version = cw::OCR_MODULE_VERSION,
      .ocr_pages = &cw::ocr_pages,
      .ocr_image = &cw::ocr_image,
      .render_region_png = &cw::render_region_png,
      .pdf_page_count = &cw::pdf_page_count,
      .split_pdf = &cw::split_pdf,
      .unseen_words = &cw::unseen_words,
      .read_pdf_regions = &cw::read_pdf_regions,
  };
  return &module;
}
