#pragma once
// How the statement builders place printed words: a phrase word by word at the font's
// own spacing (one show operation per word), a figure right-aligned on its column, and
// a figure's text with thousands commas.
#include <string>

#include "engine/core/decimal.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

// A phrase printed word by word, one show operation each, at the font's own blank
// between words, from `x` (or ending at `x` when right-aligned).
void phrase(Page& page, const std::string& text, double x, double baseline, double size,
            Align align = Align::kLeft, Face face = Face::kRegular);
// One figure ending at `x_right`.
void amount(Page& page, const std::string& text, double x_right, double baseline, double size);
// "1,234.56", with a leading minus for a negative figure.
std::string money_text(const Decimal& value);

}  // namespace cw::fixture
