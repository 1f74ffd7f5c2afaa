/*
 * Checks two ways of getting characters out of rendered pages against iter_chars. The first test
 * renders the same PDF bytes twice, once keeping the pages in the result and once handing each to
 * a callback, and compares the two. The second builds a nested layout by hand and checks that
 * take_chars yields the same sequence as iteration.
 */
#include "engine/textlayer/render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/textlayer/pdf_builder.h"

namespace cw {
namespace {

// Joins the characters in iteration order with no separators, so a page that draws one word reads
// back as that word.
std::string text_of(const PageLayout& page) {
  std::string text;
  for (const DrawnCharacter& character : iter_chars(page)) text += character.text;
  return text;
}

TEST(RenderDocument, PagesHandedOverAsInterpretedAreTheKeptPages) {
  testing::PdfBuilder builder;
  // All three pages refer to this one font object.
  const int font = builder.add(testing::helvetica_dictionary());
  std::vector<testing::PageSpec> specs;
  for (const char* word : {"ONE", "TWO", "THREE"}) {
    specs.push_back({.content = std::string("BT /F1 9 Tf 1 0 0 1 40 700 Tm (") + word + ") Tj ET\n",
                     .resources = "<< /Font << /F1 " + std::to_string(font) + " 0 R >> >>"});
  }
  const std::string pdf = testing::pdf_of_pages(builder, specs);

  const RenderResult kept = render_document(pdf, "document_1");
  std::vector<PageLayout> handed;
  std::vector<std::size_t> counts;
  // The callback gets the page by mutable reference and may move it out, as here, which makes the
  // handed vector its only owner.
  const RenderResult streamed = render_document(pdf, "document_1", {.on_page = [&](PageLayout& page, std::size_t count) {
                                                  handed.push_back(std::move(page));
                                                  counts.push_back(count);
                                                }});

  // Handed over in page order, none kept behind, the same characters as kept pages.
  EXPECT_TRUE(streamed.pages.empty());
  // These sizes are asserted, not merely expected, because the loop and handed[2] index into both
  // vectors.
  ASSERT_EQ(handed.size(), 3u);
  ASSERT_EQ(kept.pages.size(), 3u);
  for (std::size_t index = 0; index < handed.size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(handed[index].number, static_cast<int>(index) + 1);
    EXPECT_EQ(iter_chars(handed[index]), iter_chars(kept.pages[index]));
  }
  EXPECT_EQ(text_of(handed[2]), "THREE");
  // Each page comes with the document's page count.
  EXPECT_EQ(counts, (std::vector<std::size_t>{3, 3, 3}));
  // The font facts are still read while the file is open.
  EXPECT_EQ(streamed.raw_fonts.size(), kept.raw_fonts.size());
}

TEST(PageLayout, TakenCharactersAreTheIteratedOnesInTheirOrderAndTheBufferHoldsNothingElse) {
  // Characters differ only in text and x position, so comparing whole characters also catches a
  // wrong order.
  const auto item = [](std::string text, double x) {
    return LayoutItem{AttributedChar{
        .character = DrawnCharacter{.bbox = {x, 100, x + 5, 110}, .fontname = "A", .size = 10, .adv = 5,
                                    .upright = true, .text = std::move(text)},
        .matrix = IDENTITY_MATRIX}};
  };
  // The inner figure sits between "b" and "d", so only a depth-first walk in item order reads
  // "bcd". Figures are built from the inside out because each is moved into its parent.
  LayoutFigure inner{.bbox = {0, 0, 50, 50}, .items = {item("c", 20)}};
  LayoutFigure outer{.bbox = {0, 0, 100, 100}, .items = {item("b", 10), LayoutItem{std::move(inner)}, item("d", 30)}};
  PageLayout page{.number = 1, .width = 612, .height = 792, .items = {}};
  page.items.push_back(item("a", 0));
  // An image holds no text and must add nothing to the sequence.
  page.items.push_back(LayoutItem{LayoutImage{.bbox = {0, 0, 1, 1}}});
  page.items.push_back(LayoutItem{std::move(outer)});
  page.items.push_back(item("e", 40));
  // Read before take_chars runs, so the comparison does not depend on what that call leaves in the
  // page.
  const std::vector<DrawnCharacter> iterated = iter_chars(page);

  // A buffer left over from a page before is emptied first.
  std::vector<DrawnCharacter> taken = {iterated.front(), iterated.back()};
  take_chars(page, taken);
  EXPECT_EQ(taken, iterated);
  std::string text;
  for (const DrawnCharacter& character : taken) text += character.text;
  EXPECT_EQ(text, "abcde");
}

}  // namespace
}  // namespace cw
