#pragma once
// A statement page for the second engine's tests, drawn upright or upside down
// (turned half a revolution about the page's centre), as cairo PDF bytes.
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/ocr/pdf_fixture.h"

namespace cw::testing {

// Rows of dates, descriptions and amounts: enough text for an orientation call.
inline const std::vector<DrawnText> kLedgerPage = {
    {72, 720, 18, "Account Statement"},
    {72, 660, 12, "03/01/2024"}, {170, 660, 12, "Opening balance"},  {430, 660, 12, "1,234.56"},
    {72, 630, 12, "03/04/2024"}, {170, 630, 12, "Grocery market"},   {430, 630, 12, "45.00"},
    {72, 600, 12, "03/09/2024"}, {170, 600, 12, "Hardware store"},   {430, 600, 12, "10,007.89"},
    {72, 570, 12, "03/15/2024"}, {170, 570, 12, "Payroll deposit"},  {430, 570, 12, "2,500.00"},
    {72, 540, 12, "03/21/2024"}, {170, 540, 12, "Electric utility"}, {430, 540, 12, "118.42"},
    {72, 510, 12, "03/28/2024"}, {170, 510, 12, "Insurance premium"}, {430, 510, 12, "96.10"},
    {72, 450, 12, "Closing balance"}, {430, 450, 12, "13,476.93"},
};

// Letter pages with `texts`, each upright or upside down as listed, and a ruling
// line under the heading.
inline std::string ledger_pages_pdf(const std::vector<bool>& upside_down, const std::vector<DrawnText>& texts = kLedgerPage) {
  constexpr double kWidth = 612;
  constexpr double kHeight = 792;
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_to_string, &bytes, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  for (const bool turned : upside_down) {
    cairo_save(cr);
    if (turned) {
      cairo_translate(cr, kWidth, kHeight);
      cairo_rotate(cr, M_PI);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 72, kHeight - 690, 468, 1.2);
    cairo_fill(cr);
    for (const DrawnText& text : texts) {
      select_font(cr, text.size);
      cairo_move_to(cr, text.x, kHeight - text.baseline);
      cairo_show_text(cr, text.text.c_str());
    }
    cairo_show_page(cr);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return bytes;
}

// One such page.
inline std::string ledger_pdf(bool upside_down, const std::vector<DrawnText>& texts = kLedgerPage) {
  return ledger_pages_pdf({upside_down}, texts);
}

}  // namespace cw::testing
