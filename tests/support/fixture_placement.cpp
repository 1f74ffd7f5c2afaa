/*
 * Turns text into positioned items on a Page, and decimals into grouped figures. Positions come
 * from text_width, so a phrase's words stand where the font would set them.
 */
#include "tests/support/fixture_placement.h"

#include <sstream>
#include <vector>

#include "tests/support/fixture_metrics.h"

namespace cw::fixture {

void phrase(Page& page, const std::string& text, double x, double baseline, double size, Align align, Face face) {
  std::istringstream stream(text);
  std::vector<std::string> parts;
  for (std::string part; stream >> part;) parts.push_back(part);
  const double space = text_width(" ", size, face);
  if (align == Align::kRight) {
    double total = 0;
    for (const std::string& part : parts) total += text_width(part, size, face) + space;
    // The sum counts a blank after the last word too; taking it off makes that word end at the
    // given `x`.
    x -= total - space;
  }
  for (const std::string& part : parts) {
    page.words.push_back(TextItem{.text = part, .x = x, .baseline = baseline, .size = size, .face = face});
    x += text_width(part, size, face) + space;
  }
}

void amount(Page& page, const std::string& text, double x_right, double baseline, double size) {
  page.words.push_back(TextItem{.text = text, .x = x_right, .baseline = baseline, .size = size, .align = Align::kRight});
}

std::string money_text(const Decimal& value) {
  const std::string plain = value.abs().plain();
  const std::size_t point = plain.find('.');
  std::string whole = plain.substr(0, point);
  // Working from the right keeps the remaining positions valid: 1234567 becomes 1234,567 and then
  // 1,234,567. The signed index lets a number of three digits or fewer skip the loop.
  for (int index = static_cast<int>(whole.size()) - 3; index > 0; index -= 3) {
    whole.insert(static_cast<std::size_t>(index), ",");
  }
  return (value.is_negative() ? "-" : "") + whole + (point == std::string::npos ? "" : plain.substr(point));
}

}  // namespace cw::fixture
