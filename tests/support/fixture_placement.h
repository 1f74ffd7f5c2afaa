#pragma once
// Placing words as statements print them: a phrase word by word at the font's widths
// (one show operation each, as a text layer gives them), and a figure ending at its
// column's right edge. Shared by the statement builders.
#include <string>

#include "tests/support/fixture_document.h"

namespace cw::fixture {

// The phrase's words from `x` (or ending at `x` when right-aligned), one font space apart.
void phrase(Page& page, const std::string& text, double x, double baseline, double size, Align align = Align::kLeft,
            Face face = Face::kRegular);
// One word whose right edge is `x_right`.
void amount(Page& page, const std::string& text, double x_right, double baseline, double size);

}  // namespace cw::fixture
