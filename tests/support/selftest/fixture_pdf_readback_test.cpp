// The kit's text-layer PDFs read back through the engine's own text layer: the same
// words as the word emitter, and the verdict each font mode is made to provoke.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/hashing.h"
#include "engine/textlayer/extract.h"
#include "tests/support/fixture_emitters.h"

namespace cw::fixture {
namespace {

Document sample() {
  Page page;
  page.words = {
      TextItem{.text = "Opening", .x = 72, .baseline = 700},
      TextItem{.text = "Balance", .x = 110, .baseline = 700, .face = Face::kBold},
      TextItem{.text = "1,234.56", .x = 540, .baseline = 700, .align = Align::kRight},
      TextItem{.text = "Caf\xc3\xa9 \xe2\x80\x94 1/2", .x = 72, .baseline = 680},
  };
  return Document{.pages = {page}};
}

ExtractedInput read_back(FontMode mode) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("cw_kit_" + random_hex(4) + ".pdf");
  write_bytes(path, to_pdf(sample(), mode));
  ExtractedInput extracted = extract_input(path.string(), "document_1");
  std::filesystem::remove(path);
  return extracted;
}

TEST(FixturePdfReadbackTest, FontModesGetTheirVerdicts) {
  struct Case {
    FontMode mode;
    bool blocked;
  };
  const Case cases[] = {{FontMode::kBase14, false}, {FontMode::kEmbeddedAgreeing, false},
                        {FontMode::kEmbeddedConflicting, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    const ExtractedInput extracted = read_back(c.mode);
    EXPECT_EQ(extracted.assessment.blocked(), c.blocked);
    if (c.mode == FontMode::kEmbeddedConflicting) continue;
    const WordDocument expected = to_word_document(sample(), {.font_mode = c.mode});
    ASSERT_EQ(extracted.document.pages.size(), 1u);
    const auto& tokens = extracted.document.pages[0].tokens;
    ASSERT_EQ(tokens.size(), expected.pages[0].words.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const Word& word = expected.pages[0].words[i];
      EXPECT_EQ(tokens[i].text, word.text);
      EXPECT_NEAR(tokens[i].box.x0, word.x0, 0.01);
      EXPECT_NEAR(tokens[i].box.x1, word.x1, 0.01);
      EXPECT_NEAR(tokens[i].box.y0, word.y0, 0.01);
    }
  }
}

}  // namespace
}  // namespace cw::fixture
