#pragma once
// PDFs drawn with cairo for the OCR tests: pages of given sizes with text and
// filled rectangles at known places. Positions are in PDF points, origin bottom-left.
#include <cairo-pdf.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "engine/ocr/page_render.h"

namespace cw::testing {

struct DrawnText {
  double x;         // left end of the baseline
  double baseline;  // PDF y of the baseline
  double size;      // font size in points
  std::string text;
};

struct FixturePage {
  double width;
  double height;
  std::vector<DrawnText> texts = {};
  std::vector<Region> filled = {};
};

inline cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

inline void select_font(cairo_t* cr, double size) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

inline std::string make_pdf(const std::vector<FixturePage>& pages) {
  std::string bytes;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(append_to_string, &bytes, pages.front().width, pages.front().height);
  cairo_t* cr = cairo_create(surface);
  for (const FixturePage& page : pages) {
    cairo_pdf_surface_set_size(surface, page.width, page.height);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const Region& box : page.filled) {
      cairo_rectangle(cr, box.x0, page.height - box.y1, box.x1 - box.x0, box.y1 - box.y0);
      cairo_fill(cr);
    }
    for (const DrawnText& text : page.texts) {
      select_font(cr, text.size);
      cairo_move_to(cr, text.x, page.height - text.baseline);
      cairo_show_text(cr, text.text.c_str());
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return bytes;
}

// A white image with one text drawn black, as PNG bytes; `baseline` counts pixels
// up from the bottom edge.
inline std::string text_png(int width, int height, const DrawnText& text) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  select_font(cr, text.size);
  cairo_move_to(cr, text.x, height - text.baseline);
  cairo_show_text(cr, text.text.c_str());
  cairo_destroy(cr);
  std::string bytes;
  cairo_surface_write_to_png_stream(surface, append_to_string, &bytes);
  cairo_surface_destroy(surface);
  return bytes;
}

// Where a text is inked, in PDF points.
inline Region ink_box(const DrawnText& text) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  select_font(cr, text.size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.text.c_str(), &extents);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  const double top = text.baseline - extents.y_bearing;  // y_bearing is negative: ink above the baseline
  return Region{.x0 = text.x + extents.x_bearing,
                .y0 = top - extents.height,
                .x1 = text.x + extents.x_bearing + extents.width,
                .y1 = top};
}

}  // namespace cw::testing
