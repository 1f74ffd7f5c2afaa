/*
 * Draws two figures into a small PDF held in memory, reads a box around each and compares the
 * text. Bytes that are no PDF must throw instead of giving an empty result.
 */
#include "engine/ocr/region_reading.h"

#include <gtest/gtest.h>

#include "engine/ocr/pdf_types.h"
#include "tests/engine/ocr/pdf_fixture.h"

namespace cw {
namespace {

using testing::DrawnText;

// Known places of a page, read with the first engine's recogniser alone (labelled slow).
TEST(RegionReading, EachPlaceIsReadAsOneLineInTheOrderAsked) {
  const DrawnText amount{.x = 40, .baseline = 100, .size = 24, .text = "12.40"};
  const DrawnText bracketed{.x = 40, .baseline = 40, .size = 24, .text = "(7,305.18)"};
  const std::string pdf = testing::make_pdf({{.width = 300, .height = 150, .texts = {amount, bracketed}}});
  const auto around = [](const DrawnText& text) {
    const Region ink = testing::ink_box(text);
    return Region{.x0 = ink.x0 - 8, .y0 = ink.y0 - 8, .x1 = ink.x1 + 8, .y1 = ink.y1 + 8};
  };
  // The lower text, baseline 40, is asked for before the one at 100, so results sorted from the
  // top of the page down would fail.
  const std::vector<LineReading> lines = read_pdf_regions(pdf, {around(bracketed), around(amount)}, 144);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "(7,305.18)");
  EXPECT_EQ(lines[1].text, "12.40");
  EXPECT_GT(lines[1].confidence, 0.5);
  // Asking for no places is valid and gives no lines.
  EXPECT_TRUE(read_pdf_regions(pdf, {}, 144).empty());
}

TEST(RegionReading, BytesThatAreNoPdfAreARenderError) {
  EXPECT_THROW(read_pdf_regions("not a pdf", {Region{0, 0, 10, 10}}, 144), RenderError);
}

}  // namespace
}  // namespace cw
