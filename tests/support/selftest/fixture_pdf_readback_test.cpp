// The kit's text-layer PDFs read back through the engine's own text layer: the same
// words as the word emitter, and the verdict each font mode is made to provoke.
#include <gtest/gtest.h>

#include <filesystem>

#include <opencv2/imgcodecs.hpp>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/textlayer/extract.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_raster.h"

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

ExtractedInput read_back(const std::string& pdf) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("cw_kit_" + random_hex(4) + ".pdf");
  write_bytes(path, pdf);
  struct Removal {
    std::filesystem::path path;
    ~Removal() { std::filesystem::remove(path); }
  } removal{path};
  return extract_input(path.string(), "document_1");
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

// The darkest pixel a viewer paints where the sample's figure stands on page 1.
int darkest_at_figure(const std::string& pdf) {
  const PagePicture picture = page_picture(pdf, 0, 72.0, 95);
  const cv::Mat grey = cv::imdecode(cv::Mat(1, static_cast<int>(picture.jpeg.size()), CV_8U,
                                            const_cast<char*>(picture.jpeg.data())),
                                    cv::IMREAD_GRAYSCALE);
  const TextItem& figure = sample().pages[0].words[2];
  const double left = left_edge(figure);
  const cv::Rect area(static_cast<int>(left), static_cast<int>(792 - figure.baseline - 7),
                      static_cast<int>(text_width(figure.text, figure.size, figure.face)), 8);
  double darkest = 255;
  cv::minMaxLoc(grey(area), &darkest);
  return static_cast<int>(darkest);
}

// Each alteration leaves the figure in the text layer where a viewer shows nothing,
// and the engine's text layer says why.
TEST(FixturePdfReadbackTest, AlterationsHideTheFigureFromTheViewerOnly) {
  const Document plain = sample();
  struct Case {
    const char* why;
    Document document;
    const char* hidden_by;  // none: seen
    bool painted;           // a viewer paints the figure
    bool text_layer;  // the page's words are in the text layer
  };
  const Case cases[] = {
      {"unaltered", plain, nullptr, true, true},
      {"render mode 3", with_ink(plain, 0, 2, Ink::kInvisible), "render_mode", false, true},
      {"render mode 7", with_ink(plain, 0, 2, Ink::kInvisibleClipping), "render_mode", false, true},
      {"clipped away", with_ink(plain, 0, 2, Ink::kClippedAway), "clipped", false, true},
      {"outside the crop box", with_crop_box(plain, 0, Box{0, 0, 612, 690}), "outside_crop_box", false, true},
      {"a picture of itself", as_picture(plain, 0), nullptr, true, false},
      {"a picture under an invisible layer of itself", with_invisible_text_layer(plain, plain), "render_mode", true, true},
  };
  const std::size_t words = read_back(to_pdf(plain)).document.pages.at(0).tokens.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string pdf = to_pdf(c.document);
    const ExtractedInput extracted = read_back(pdf);
    ASSERT_EQ(extracted.document.pages.size(), 1u);
    EXPECT_EQ(extracted.document.pages[0].tokens.size(), c.text_layer ? words : 0u);
    const auto blocking = extracted.assessment.blocking_findings();
    if (c.hidden_by == nullptr) {
      EXPECT_TRUE(blocking.empty());
    } else {
      ASSERT_EQ(blocking.size(), 1u);
      EXPECT_EQ(blocking[0].detail, "words=1;hidden_by=" + std::string(c.hidden_by));
    }
    // The crop box cuts the picture itself: the figure lies beyond what is rendered.
    if (c.document.pages[0].crop_box) continue;
    if (c.painted) {
      EXPECT_LT(darkest_at_figure(pdf), 128);
    } else {
      EXPECT_GT(darkest_at_figure(pdf), 200);
    }
  }
}

// A scan that keeps its words: the degraded picture shows them, the text layer holds them
// unseen in a font the gate refuses, so only the pixels can be read.
TEST(FixturePdfReadbackTest, ScanKeepingItsWordsIsRefusedAndPainted) {
  const ScanOptions options{.dpi = 150, .noise_sigma = 0, .keep_words = true};
  const std::string kept = to_scan_pdf(sample(), options);
  const ExtractedInput extracted = read_back(kept);
  ASSERT_EQ(extracted.document.pages.size(), 1u);
  EXPECT_EQ(extracted.document.pages[0].tokens.size(), sample().pages[0].words.size());
  EXPECT_TRUE(extracted.assessment.blocked());
  EXPECT_LT(darkest_at_figure(kept), 128);
  // Without the option the scan is pixels alone, and the bytes of a PDF carry no words to keep.
  EXPECT_TRUE(read_back(to_scan_pdf(sample(), ScanOptions{.dpi = 150})).document.pages.at(0).tokens.empty());
  EXPECT_THROW((void)to_scan_pdf(to_pdf(sample()), options), InvalidValue);
}

TEST(FixturePdfReadbackTest, APageTreeListingAPageTwiceIsRefused) {
  const Document twice = with_page_listed_again(sample(), 0);
  try {
    (void)read_back(to_pdf(twice));
    ADD_FAILURE() << "read";
  } catch (const ExtractionError& error) {
    EXPECT_STREQ(error.what(), "document_1: the page tree lists one page more than once");
  }
}

}  // namespace
}  // namespace cw::fixture
