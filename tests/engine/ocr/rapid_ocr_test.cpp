#include "engine/ocr/rapid_ocr.h"

#include <gtest/gtest.h>
#include <onnxruntime_cxx_api.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/errors.h"
#include "engine/ocr/image_decode.h"
#include "engine/ocr/internal/onnx_model.h"
#include "engine/ocr/internal/text_detector.h"
#include "engine/ocr/internal/text_recogniser.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/page_render.h"
#include "engine/ocr/pdf_document.h"
#include "engine/ocr/recognise.h"
#include "engine/ocr/thread_bound.h"
#include "tests/engine/ocr/env_guard.h"
#include "tests/engine/ocr/pdf_fixture.h"
#include "tests/engine/ocr/turned_fixture.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_wealthsimple_cash.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

using ocr_internal::Quad;

TEST(CtcDecoding, RepeatsCollapseAndBlanksSeparate) {
  const std::vector<std::string> characters = {"blank", "a", "b", " "};
  // Winning classes per step: a a blank a b b blank space.
  const std::vector<float> steps = {
      0.1F, 0.9F, 0.0F, 0.0F,  0.2F, 0.8F, 0.0F, 0.0F,  0.9F, 0.1F, 0.0F, 0.0F,  0.3F, 0.7F, 0.0F, 0.0F,
      0.0F, 0.0F, 0.6F, 0.4F,  0.0F, 0.0F, 0.9F, 0.1F,  1.0F, 0.0F, 0.0F, 0.0F,  0.0F, 0.0F, 0.2F, 0.8F,
  };
  const auto line = ocr_internal::decode_ctc(steps.data(), 8, 4, characters, 1.0F);
  // The trailing space drops.
  EXPECT_EQ(line.text, "aab");
  // The first step of each kept run: 0.9, 0.7, 0.6, 0.8.
  EXPECT_FLOAT_EQ(line.score, 0.75F);
  const std::vector<float> blank = {1.0F, 0.0F, 0.0F, 0.0F};
  EXPECT_EQ(ocr_internal::decode_ctc(blank.data(), 1, 4, characters).score, 0.0F);
}

// Each step's probabilities over {blank, a, ",", space}.
struct GapCase {
  const char* name;
  std::vector<std::array<float, 4>> steps;
  float weight;
  const char* text;
};

TEST(CtcDecoding, AWeightedSpaceBeatsTheBlankInAGapAndReplacesNothingElse) {
  const std::vector<std::string> characters = {"blank", "a", ",", " "};
  const GapCase cases[] = {
      {"gap the blank wins plainly stays closed", {{0, 1, 0, 0}, {0.8F, 0, 0, 0.2F}, {0, 1, 0, 0}}, 1.0F, "aa"},
      {"gap opens once the weighted space beats it", {{0, 1, 0, 0}, {0.8F, 0, 0, 0.2F}, {0, 1, 0, 0}}, 6.0F, "a a"},
      {"gap too sure of the blank stays closed", {{0, 1, 0, 0}, {0.97F, 0, 0, 0.03F}, {0, 1, 0, 0}}, 6.0F, "aa"},
      {"a comma is never replaced", {{0, 1, 0, 0}, {0, 0, 0.6F, 0.4F}, {0, 1, 0, 0}}, 6.0F, "a,a"},
      {"a gap only the weight opened closes before a comma", {{0, 1, 0, 0}, {0.7F, 0, 0, 0.3F}, {0, 0, 1, 0}}, 6.0F,
       "a,"},
      {"the model's own gap before a comma stays", {{0, 1, 0, 0}, {0.2F, 0, 0, 0.8F}, {0, 0, 1, 0}}, 6.0F, "a ,"},
      {"the model's own space later in the gap keeps it", {{0, 1, 0, 0}, {0.7F, 0, 0, 0.3F}, {0.2F, 0, 0, 0.8F},
                                                          {0, 0, 1, 0}}, 6.0F, "a ,"},
      {"a letter is never replaced", {{0, 0.5F, 0, 0.45F}, {0, 0, 1, 0}}, 6.0F, "a,"},
      {"a gap over several steps is one blank", {{0, 1, 0, 0}, {0.7F, 0, 0, 0.3F}, {0.6F, 0, 0, 0.4F}, {0, 1, 0, 0}},
       6.0F, "a a"},
      {"trailing and weighted spaces drop at the end", {{0, 1, 0, 0}, {0.7F, 0, 0, 0.3F}, {0, 0, 0, 1}}, 6.0F, "a"},
      {"leading spaces drop at the start", {{0, 0, 0, 1}, {0.7F, 0, 0, 0.3F}, {0, 1, 0, 0}}, 6.0F, "a"},
      {"a gap split by a surer blank is still one blank",
       {{0, 1, 0, 0}, {0.7F, 0, 0, 0.3F}, {0.97F, 0, 0, 0.03F}, {0.7F, 0, 0, 0.3F}, {0, 1, 0, 0}}, 6.0F, "a a"},
  };
  for (const GapCase& c : cases) {
    std::vector<float> flat;
    for (const auto& step : c.steps) flat.insert(flat.end(), step.begin(), step.end());
    const auto line = ocr_internal::decode_ctc(flat.data(), static_cast<int>(c.steps.size()), 4, characters, c.weight);
    EXPECT_EQ(line.text, c.text) << c.name;
  }
  // A space the weight made does not lower the line's score.
  const std::vector<float> gap = {0, 0.9F, 0, 0, 0.8F, 0, 0, 0.2F, 0, 0.9F, 0, 0};
  EXPECT_FLOAT_EQ(ocr_internal::decode_ctc(gap.data(), 3, 4, characters, 6.0F).score, 0.9F);
}

// Each step's probabilities over {blank, "-", "$", "1", "a", space}.
struct MinusCase {
  const char* name;
  std::vector<std::array<float, 6>> steps;
  const char* text;
};

TEST(CtcDecoding, AThinLeadingMinusTheBlankOutweighedIsKeptBeforeAFigure) {
  const std::vector<std::string> characters = {"blank", "-", "$", "1", "a", " "};
  const MinusCase cases[] = {
      {"minus under the blank before a dollar sign", {{0.7F, 0.3F, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {0, 0, 0, 1, 0, 0}},
       "-$1"},
      {"minus under the blank before a digit", {{0.9F, 0.1F, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0}}, "-1"},
      {"minus a few steps before the figure",
       {{1, 0, 0, 0, 0, 0}, {0.6F, 0.4F, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}}, "-$"},
      {"minus just under the share is noise", {{0.91F, 0.09F, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}}, "$"},
      {"a line printing no minus", {{0.9993F, 0.0007F, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0}}, "1"},
      {"a minus the greedy reading kept is not doubled", {{0.4F, 0.6F, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}}, "-$"},
      {"a line starting with a letter keeps none", {{0.7F, 0.3F, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0}}, "a"},
      {"minus after the first character is no lead", {{0, 0, 0, 1, 0, 0}, {0.7F, 0.3F, 0, 0, 0, 0},
                                                      {0, 0, 0, 1, 0, 0}}, "11"},
      {"an empty line stays empty", {{0.7F, 0.3F, 0, 0, 0, 0}}, ""},
  };
  for (const MinusCase& c : cases) {
    std::vector<float> flat;
    for (const auto& step : c.steps) flat.insert(flat.end(), step.begin(), step.end());
    const auto line = ocr_internal::decode_ctc(flat.data(), static_cast<int>(c.steps.size()), 6, characters, 1.0F);
    EXPECT_EQ(line.text, c.text) << c.name;
  }
}

// The English key file lists the space among its characters and the list adds its own.
TEST(CtcDecoding, TheKeyFilesOwnSpaceIsOneBlankToo) {
  const std::vector<std::string> characters = {"blank", "a", " ", " "};
  // Winning classes per step: own space, a, own space, space, a, own space.
  const std::vector<float> steps = {0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0};
  EXPECT_EQ(ocr_internal::decode_ctc(steps.data(), 6, 4, characters, 1.0F).text, "a a");
}

TEST(CtcDecoding, CharacterListHasBlankKeysAndSpace) {
  const auto characters = ocr_internal::load_characters(models_dir() / "dict_en.txt");
  EXPECT_EQ(characters.size(), 97u);
  EXPECT_EQ(characters.front(), "blank");
  EXPECT_EQ(characters.back(), " ");
}

TEST(TextDetection, CornersClockwiseFromTopLeft) {
  const Quad shuffled = {cv::Point2f(50, 40), cv::Point2f(10, 20), cv::Point2f(50, 22), cv::Point2f(9, 38)};
  const Quad ordered = ocr_internal::clockwise(shuffled);
  EXPECT_EQ(ordered[0], cv::Point2f(10, 20));
  EXPECT_EQ(ordered[1], cv::Point2f(50, 22));
  EXPECT_EQ(ordered[2], cv::Point2f(50, 40));
  EXPECT_EQ(ordered[3], cv::Point2f(9, 38));
}

TEST(TextDetection, ATextRegionGrowsByItsUnclipDistance) {
  // A 60 by 10 region of certain text in a 100 by 100 map, mapped to twice the size.
  cv::Mat probability = cv::Mat::zeros(100, 100, CV_32FC1);
  probability(cv::Rect(20, 10, 60, 10)).setTo(1.0F);
  probability(cv::Rect(20, 60, 2, 2)).setTo(1.0F);  // a speck: too small to be a line
  const std::vector<Quad> boxes = ocr_internal::boxes_from_probability(probability, 200, 200);
  ASSERT_EQ(boxes.size(), 1u);
  // Grown by about 61 x 11 x 1.6 / 144 = 7.5 pixels each way, then doubled.
  const Quad box = ocr_internal::clockwise(boxes[0]);
  EXPECT_NEAR(box[0].x, 2 * (20 - 7.5), 4.0);
  EXPECT_NEAR(box[0].y, 2 * (10 - 7.5), 4.0);
  EXPECT_NEAR(box[2].x, 2 * (80 + 7.5), 4.0);
  EXPECT_NEAR(box[2].y, 2 * (20 + 7.5), 4.0);
}

TEST(TextDetection, ABoxIsPartedOnlyWhereBlankPaperRunsWiderThanItsText) {
  // Text 12 pixels tall in a box 30 tall: blanks of 6 (between words) and 40 (between
  // two cells); a part needs at least 18.
  cv::Mat image(60, 400, CV_8UC3, cv::Scalar(255, 255, 255));
  image(cv::Rect(20, 20, 50, 12)).setTo(cv::Scalar(0, 0, 0));
  image(cv::Rect(76, 20, 44, 12)).setTo(cv::Scalar(0, 0, 0));
  image(cv::Rect(160, 20, 100, 12)).setTo(cv::Scalar(0, 0, 0));
  const Quad box = {cv::Point2f(10, 11), cv::Point2f(270, 11), cv::Point2f(270, 41), cv::Point2f(10, 41)};
  const std::vector<Quad> cells = ocr_internal::split_at_blank_paper(image, box);
  ASSERT_EQ(cells.size(), 2u);
  // Each cell keeps the 10 pixels of margin the box gave its first text.
  EXPECT_EQ(cells[0][0], box[0]);
  EXPECT_NEAR(cells[0][1].x, 130, 1.0);
  EXPECT_NEAR(cells[1][0].x, 150, 1.0);
  EXPECT_EQ(cells[1][2], box[2]);
  for (const Quad& cell : cells) {
    EXPECT_FLOAT_EQ(cell[0].y, 11);
    EXPECT_FLOAT_EQ(cell[3].y, 41);
  }

  const Quad words = {cv::Point2f(10, 11), cv::Point2f(130, 11), cv::Point2f(130, 41), cv::Point2f(10, 41)};
  EXPECT_EQ(ocr_internal::split_at_blank_paper(image, words), std::vector<Quad>{words});
  const Quad blank = {cv::Point2f(280, 11), cv::Point2f(390, 11), cv::Point2f(390, 41), cv::Point2f(280, 41)};
  EXPECT_EQ(ocr_internal::split_at_blank_paper(image, blank), std::vector<Quad>{blank});
}

TEST(TextDetection, ABlankOfOneAndAHalfTextHeightsPartsTwoWideCellsOnly) {
  // Text 12 pixels tall: cells of ink 50 wide part at a blank of 18; a sliver 4 wide (a
  // neighbour's ink the box took in) stays with its cell up to a blank of 24.
  struct Case {
    int first_width;
    int blank;
    std::size_t parts;
  };
  for (const Case& c : {Case{50, 17, 1}, Case{50, 18, 2}, Case{4, 18, 1}, Case{4, 23, 1}, Case{4, 24, 2}}) {
    SCOPED_TRACE(std::to_string(c.first_width) + " then " + std::to_string(c.blank));
    cv::Mat image(60, 200, CV_8UC3, cv::Scalar(255, 255, 255));
    image(cv::Rect(20, 20, c.first_width, 12)).setTo(cv::Scalar(0, 0, 0));
    image(cv::Rect(20 + c.first_width + c.blank, 20, 50, 12)).setTo(cv::Scalar(0, 0, 0));
    const Quad box = {cv::Point2f(10, 11), cv::Point2f(190, 11), cv::Point2f(190, 41), cv::Point2f(10, 41)};
    const std::vector<Quad> cells = ocr_internal::split_at_blank_paper(image, box);
    ASSERT_EQ(cells.size(), c.parts);
    if (c.parts == 2 && c.blank < 20) {
      // The margin, 10 pixels before the first text, is cut to half the blank: the
      // cells meet in its middle.
      EXPECT_NEAR(cells[0][1].x, 79, 1.0);
      EXPECT_NEAR(cells[1][0].x, 79, 1.0);
    }
  }
}

Quad rect(float left, float top, float right, float bottom) {
  return {cv::Point2f(left, top), cv::Point2f(right, top), cv::Point2f(right, bottom), cv::Point2f(left, bottom)};
}

TEST(TextDetection, BoxesOfOneLineJoinAcrossAGapUnderAThirdOfTheirHeight) {
  // Boxes 30 pixels tall: a gap of 8 joins, 9 does not (0.3 of 30 is 9).
  struct Case {
    const char* name;
    Quad second;
    std::size_t boxes;
  };
  const Quad first = rect(10, 10, 100, 40);
  const Case cases[] = {
      {"a narrow gap on one line joins", rect(108, 10, 150, 40), 1},
      {"a gap of a third of the height stays apart", rect(109, 10, 150, 40), 2},
      {"boxes that overlap join", rect(90, 12, 150, 42), 1},
      {"a box a little lower on the line joins", rect(105, 24, 150, 54), 1},
      {"a box on the next line stays apart", rect(105, 26, 150, 56), 2},
      {"a box before the first joins as well", rect(0, 10, 5, 40), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Quad> joined = ocr_internal::join_same_line({first, c.second}, 400, 200);
    ASSERT_EQ(joined.size(), c.boxes);
    if (c.boxes != 1) continue;
    float left = joined[0][0].x, top = joined[0][0].y, right = left, bottom = top;
    for (const cv::Point2f& p : joined[0]) {
      left = std::min(left, p.x);
      top = std::min(top, p.y);
      right = std::max(right, p.x);
      bottom = std::max(bottom, p.y);
    }
    EXPECT_NEAR(left, std::min(first[0].x, c.second[0].x), 1.0);
    EXPECT_NEAR(right, std::max(first[2].x, c.second[2].x), 1.0);
    EXPECT_NEAR(top, std::min(first[0].y, c.second[0].y), 1.0);
    EXPECT_NEAR(bottom, std::max(first[2].y, c.second[2].y), 1.0);
  }
  // A chain of pieces is one line; the next line's boxes stay their own.
  const std::vector<Quad> chain = ocr_internal::join_same_line(
      {rect(60, 10, 90, 40), rect(10, 10, 55, 40), rect(95, 10, 130, 40), rect(10, 60, 55, 90)}, 400, 200);
  EXPECT_EQ(chain.size(), 2u);
  // Nothing reaches outside the image.
  const std::vector<Quad> edge = ocr_internal::join_same_line({rect(0, 0, 50, 30), rect(52, 0, 399, 30)}, 400, 200);
  ASSERT_EQ(edge.size(), 1u);
  for (const cv::Point2f& p : edge[0]) {
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 399);
    EXPECT_GE(p.y, 0);
  }
}

TEST(TextDetection, ABoxIsCarriedOverAMarkItCutsOrLeftOutAtItsEnd) {
  // Text 12 pixels tall (rows 20 to 31) in a box 30 tall ending at x 100: half its
  // height is the most it is carried, and a tenth of its height of paper is kept after.
  struct Mark {
    cv::Rect ink;
    int grey;
  };
  struct Case {
    const char* name;
    std::vector<Mark> marks;
    std::vector<Quad> others;
    float right;
  };
  const Quad box = rect(10, 11, 100, 41);
  const Case cases[] = {
      {"a faint stop the end cuts is taken whole", {{cv::Rect(98, 28, 4, 4), 150}}, {}, 105},
      {"a faint comma just after the end is taken", {{cv::Rect(101, 28, 3, 6), 150}}, {}, 107},
      {"a bar of the line's height after the end is not", {{cv::Rect(101, 20, 2, 12), 0}}, {}, 100},
      {"a mark further off than the kept paper is not", {{cv::Rect(106, 28, 3, 4), 0}}, {}, 100},
      {"ink the end cuts that runs on past reach is not", {{cv::Rect(96, 20, 40, 12), 0}}, {}, 100},
      {"a box whose end is on paper stays", {}, {}, 100},
      {"the next box on the line bounds the reach", {{cv::Rect(98, 28, 4, 4), 0}}, {rect(103, 11, 160, 41)}, 100},
      {"a box on another line does not", {{cv::Rect(98, 28, 4, 4), 0}}, {rect(103, 50, 160, 80)}, 105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cv::Mat image(90, 200, CV_8UC3, cv::Scalar(245, 245, 245));
    image(cv::Rect(20, 20, 70, 12)).setTo(cv::Scalar(150, 150, 150));
    for (const Mark& mark : c.marks) image(mark.ink).setTo(cv::Scalar::all(mark.grey));
    std::vector<Quad> all = c.others;
    all.push_back(box);
    const Quad carried = ocr_internal::carried_over_cut_ink(image, box, all);
    EXPECT_EQ(carried[0], box[0]);
    EXPECT_EQ(carried[3], box[3]);
    EXPECT_NEAR(carried[1].x, c.right, 1.0);
    EXPECT_NEAR(carried[2].x, c.right, 1.0);
    EXPECT_FLOAT_EQ(carried[1].y, box[1].y);
    EXPECT_FLOAT_EQ(carried[2].y, box[2].y);
  }
}

TEST(TextRecognition, ACropsInkIsBroughtToBlackAndItsPaperToWhite) {
  // Faint ink (grey 170) on grey paper (247): the two levels become 0 and 255.
  cv::Mat faint(20, 40, CV_8UC3, cv::Scalar::all(247));
  faint(cv::Rect(5, 5, 20, 10)).setTo(cv::Scalar::all(170));
  const cv::Mat black = ocr_internal::with_ink_black(faint);
  EXPECT_EQ(black.at<cv::Vec3b>(10, 10), cv::Vec3b(0, 0, 0));
  EXPECT_EQ(black.at<cv::Vec3b>(2, 2), cv::Vec3b(255, 255, 255));
  // Grain on blank paper is no ink to bring up: the crop stays as it is.
  cv::Mat grain(20, 40, CV_8UC3, cv::Scalar::all(247));
  grain(cv::Rect(5, 5, 20, 10)).setTo(cv::Scalar::all(240));
  const cv::Mat kept = ocr_internal::with_ink_black(grain);
  EXPECT_EQ(cv::norm(kept, grain, cv::NORM_INF), 0.0);
  const cv::Mat blank(20, 40, CV_8UC3, cv::Scalar::all(255));
  EXPECT_EQ(cv::norm(ocr_internal::with_ink_black(blank), blank, cv::NORM_INF), 0.0);
}

TEST(FirstEngine, ABlankImageHasNoLines) {
  const cv::Mat blank(300, 400, CV_8UC3, cv::Scalar(255, 255, 255));
  EXPECT_TRUE(recognise(blank, 1.0, 0.0, 300.0).empty());
  // Any engine id but the word engine's is read by the first engine.
  EXPECT_TRUE(recognise(blank, 1.0, 0.0, 300.0, "something-else").empty());
  EXPECT_TRUE(first_engine()->read(cv::Mat()).empty());
}

TEST(FirstEngine, SharedByWorkersAtOnce) {
  // A whole statement page, so the workers' reads overlap for as long as a real one.
  const std::unique_ptr<PdfDocument> document = PdfDocument::open(testing::ledger_pdf(false));
  const cv::Mat image = render_page(*document, 0, 150, std::nullopt).image;
  const std::vector<PixelBox> alone = first_engine()->read(image);
  ASSERT_GE(alone.size(), testing::kLedgerPage.size() / 2);
  std::vector<std::vector<PixelBox>> together(3);
  std::vector<std::thread> workers;
  for (auto& result : together) workers.emplace_back([&image, &result] { result = first_engine()->read(image); });
  for (std::thread& worker : workers) worker.join();
  for (const auto& result : together) {
    ASSERT_EQ(result.size(), alone.size());
    for (std::size_t i = 0; i < result.size(); ++i) {
      EXPECT_EQ(result[i].text, alone[i].text);
      EXPECT_EQ(result[i].xs, alone[i].xs);
    }
  }
}

TEST(HelperThreads, AreLentUpToWhatIsFree) {
  ocr_internal::HelperThreads helpers(3);
  EXPECT_EQ(helpers.take(2), 2);
  EXPECT_EQ(helpers.take(5), 1);
  EXPECT_EQ(helpers.take(1), 0);
  helpers.give_back(3);
  EXPECT_EQ(helpers.take(0), 0);
  EXPECT_EQ(helpers.take(-1), 0);
  EXPECT_EQ(helpers.take(4), 3);
  EXPECT_EQ(ocr_internal::HelperThreads(-2).take(1), 0);
}

// Lines of a statement page, as the detector boxes them and as whole-width strips, so
// the batches differ in width.
std::vector<cv::Mat> statement_line_crops(const ocr_internal::OnnxModel& detector) {
  const std::unique_ptr<PdfDocument> document = PdfDocument::open(testing::ledger_pdf(false));
  const cv::Mat image = render_page(*document, 0, 150, std::nullopt).image;
  std::vector<cv::Mat> crops;
  for (const Quad& box : ocr_internal::detect_text(detector, image)) {
    const std::vector<cv::Point2f> corners(box.begin(), box.end());
    const cv::Rect bounds = cv::boundingRect(corners) & cv::Rect(0, 0, image.cols, image.rows);
    crops.push_back(image(bounds).clone());
    crops.push_back(image(cv::Rect(0, bounds.y, image.cols, bounds.height)).clone());
  }
  return crops;
}

TEST(FirstEngine, LinesReadTheSameOnAnyNumberOfThreads) {
  using ocr_internal::OnnxModel;
  using ocr_internal::RunBuffers;
  const OnnxModel detector(models_dir() / "ch_PP-OCRv4_det_infer.onnx", 4, RunBuffers::given_back);
  const OnnxModel recogniser(models_dir() / "rec_en_PP-OCRv3_infer.onnx", 1, RunBuffers::kept);
  const auto characters = ocr_internal::load_characters(models_dir() / "dict_en.txt");
  const std::vector<cv::Mat> crops = statement_line_crops(detector);
  ASSERT_GE(crops.size(), 4 * testing::kLedgerPage.size() / 3);

  const auto alone = ocr_internal::recognise_lines(recogniser, characters, crops, kSpaceWeight);
  ASSERT_EQ(alone.size(), crops.size());
  EXPECT_TRUE(std::any_of(alone.begin(), alone.end(), [](const auto& line) { return line.text == "1,234.56"; }));
  for (const int count : {1, 3, 15}) {
    SCOPED_TRACE(count);
    ocr_internal::HelperThreads helpers(count);
    const auto shared = ocr_internal::recognise_lines(recogniser, characters, crops, kSpaceWeight, &helpers);
    ASSERT_EQ(shared.size(), alone.size());
    for (std::size_t i = 0; i < shared.size(); ++i) {
      EXPECT_EQ(shared[i].text, alone[i].text) << i;
      EXPECT_EQ(shared[i].score, alone[i].score) << i;
    }
    // Every helper is free again once the lines are read.
    EXPECT_EQ(helpers.take(count + 1), count);
  }

  // A model that cannot read a line: its error comes out once, after every thread has
  // stopped, and the helpers are free again. The detector refuses a height of 48,
  // which it cannot halve five times.
  ocr_internal::HelperThreads helpers(3);
  EXPECT_THROW(ocr_internal::recognise_lines(detector, characters, crops, kSpaceWeight, &helpers), Ort::Exception);
  EXPECT_EQ(helpers.take(4), 3);
}

// The engine is built once per process, so its build is checked in a fresh one.
TEST(FirstEngineDeathTest, MissingModelsThenABadBoundThenBuiltOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const fs::path empty = fs::temp_directory_path() / ("ocr-no-models-" + std::to_string(::getpid()));
        fs::create_directories(empty);
        testing::EnvGuard models("CW_MODELS_DIR", empty.string());
        testing::EnvGuard threads(std::string(THREADS_ENV), "two");
        try {
          first_engine();
          std::exit(1);
        } catch (const OcrUnavailable& error) {
          // Reported before the thread bound is read.
          if (std::string(error.what()) != "rapidocr is not installed") std::exit(2);
          try {
            std::rethrow_if_nested(error);
            std::exit(3);
          } catch (const IoError&) {
          }
        }
        models.set(std::nullopt);
        try {
          first_engine();
          std::exit(4);
        } catch (const InvalidValue&) {
        }
        threads.set("1");
        const auto built = first_engine();
        threads.set("two");  // the built engine is kept; nothing reads the bound again
        if (first_engine() != built) std::exit(5);
        fs::remove_all(empty);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The kit's Wealthsimple Cash statement from an office scanner at 300 dpi, read at the
// run's 200 dpi: its withdrawals print a thin minus set tight before "$", which the
// detector's box ends at. Every one must keep its minus.
TEST(FirstEngine, AThinMinusAtTheBoxEdgeIsKept) {
  const fixture::Document statement = fixture::wealthsimple_cash_statement(fixture::wealthsimple_cash_ledger());
  const auto pdf = PdfDocument::open(fixture::to_scan_pdf(statement, fixture::office_scanner(300.0)));
  const Render page = render_page(*pdf, 0, DEFAULT_DPI, std::nullopt);
  std::vector<std::string> read;
  std::string lines;
  for (const PixelBox& box : first_engine()->read(page.image)) {
    read.push_back(box.text);
    lines += box.text + "\n";
  }
  for (const std::string withdrawal : {"-$95.40", "-$120.00", "-$64.12"}) {
    EXPECT_EQ(std::count(read.begin(), read.end(), withdrawal), 1) << withdrawal << " in\n" << lines;
    EXPECT_EQ(std::count(read.begin(), read.end(), withdrawal.substr(1)), 0) << withdrawal << " in\n" << lines;
  }
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

// The first page of a TD Visa statement as an office scanner scans it.
cv::Mat office_scan_page() {
  const std::string scan = fixture::to_scan_pdf(
      fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger())),
      fixture::ScanOptions{.dpi = 200, .skew_degrees = 0.3, .noise_sigma = 6, .blur_kernel = 3, .jpeg_quality = 85});
  return render_page(*PdfDocument::open(scan), 0, DEFAULT_DPI, std::nullopt).image;
}

// The detector's input read in bands is stitched from each band's middle rows: a band
// copied to the wrong rows, or a seam left unfilled, puts text where the page has paper.
// The maps still differ a little everywhere, since the model's channel weighting
// averages over all it reads at once.
TEST(FirstEngine, TheDetectorsMapReadInBandsIsTheWholeInputsMap) {
  using ocr_internal::OnnxModel;
  const OnnxModel detector(models_dir() / kDetectionModel, 4, ocr_internal::RunBuffers::given_back);
  const cv::Mat prepared = first_engine()->detect(office_scan_page()).prepared;
  ASSERT_FALSE(prepared.empty());
  // Sized as the detector sizes its input, to whole cells of its grid.
  cv::Mat sized;
  cv::resize(prepared, sized, cv::Size(prepared.cols / 32 * 32, prepared.rows / 32 * 32));
  cv::Mat normalised;
  sized.convertTo(normalised, CV_32FC3, 2.0 / 255.0, -1.0);
  const cv::Mat whole = ocr_internal::probability_map(detector, normalised);
  // One band holding the whole input is the whole input's run.
  const cv::Mat one_band = ocr_internal::probability_map(detector, normalised, {.band_rows = 5000, .band_overlap = 96});
  ASSERT_EQ(one_band.size(), whole.size());
  EXPECT_EQ(cv::countNonZero(one_band != whole), 0);

  // A Letter page brought to 2000 rows, then to whole cells of 32.
  ASSERT_EQ(whole.rows, 1984);
  struct Case {
    const char* why;
    int rows;
    std::vector<int> seams;
  };
  const Case cases[] = {
      {"two bands meet in the middle", 1024, {992}},
      {"three bands meet on the model's grid below each third", 700, {640, 1312}},
  };
  const cv::Mat text = whole > 0.3F;
  const double text_pixels = cv::countNonZero(text);
  ASSERT_GT(text_pixels, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const cv::Mat banded =
        ocr_internal::probability_map(detector, normalised, {.band_rows = c.rows, .band_overlap = 96});
    ASSERT_EQ(banded.size(), whole.size());
    // About a tenth of the text's pixels change side of the threshold, at its edges; a
    // band a line's height out of place would move most of them.
    cv::Mat differ;
    cv::bitwise_xor(banded > 0.3F, text, differ);
    EXPECT_LT(cv::countNonZero(differ), text_pixels / 5);
    // Around a seam the map is the whole page's: each band reads its neighbours' rows
    // there (bands read without them differ more about their seams).
    for (const int seam : c.seams) {
      SCOPED_TRACE(seam);
      const cv::Range rows(seam - 16, seam + 16);
      EXPECT_LT(cv::mean(cv::abs(banded(rows, cv::Range::all()) - whole(rows, cv::Range::all())))[0], 0.01);
    }
  }
}

}  // namespace
}  // namespace cw
