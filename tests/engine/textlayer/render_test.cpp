#include "engine/textlayer/render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/textlayer/pdf_builder.h"

namespace cw {
namespace {

std::string text_of(const PageLayout& page) {
  std::string text;
  for (const DrawnCharacter& character : iter_chars(page)) text += character.text;
  return text;
}

TEST(RenderDocument, PagesHandedOverAsInterpretedAreTheKeptPages) {
  testing::PdfBuilder builder;
  const int font = builder.add(testing::helvetica_dictionary());
  std::vector<testing::PageSpec> specs;
  for (const char* word : {"ONE", "TWO", "THREE"}) {
    specs.push_back({.content = std::string("BT /F1 9 Tf 1 0 0 1 40 700 Tm (") + word + ") Tj ET\n",
                     .resources = "<< /Font << /F1 " + std::to_string(font) + " 0 R >> >>"});
  }
  const std::string pdf = testing::pdf_of_pages(builder, specs);

  const RenderResult kept = render_document(pdf, "document_1");
  std::vector<PageLayout> handed;
  const RenderResult streamed =
      render_document(pdf, "document_1", {.on_page = [&](PageLayout&& page) { handed.push_back(std::move(page)); }});

  // Handed over in page order, none kept behind, the same characters as kept pages.
  EXPECT_TRUE(streamed.pages.empty());
  ASSERT_EQ(handed.size(), 3u);
  ASSERT_EQ(kept.pages.size(), 3u);
  for (std::size_t index = 0; index < handed.size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(handed[index].number, static_cast<int>(index) + 1);
    EXPECT_EQ(iter_chars(handed[index]), iter_chars(kept.pages[index]));
  }
  EXPECT_EQ(text_of(handed[2]), "THREE");
  // The font facts are still read while the file is open.
  EXPECT_EQ(streamed.raw_fonts.size(), kept.raw_fonts.size());
}

}  // namespace
}  // namespace cw
