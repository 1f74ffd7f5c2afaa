#include "engine/ocr/word_engine.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/ocr/ocr_pages.h"
#include "engine/ocr/page_render.h"
#include "engine/ocr/pdf_document.h"
#include "engine/ocr/page_cache.h"
#include "engine/ocr/thread_bound.h"
#include "tests/engine/ocr/env_guard.h"
#include "tests/engine/ocr/turned_fixture.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_metrics.h"
#include "tests/support/root_log_capture.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

using testing::DrawnText;

// Every word drawn, split at its spaces, with where its ink lies.
struct DrawnWord {
  std::string text;
  Region ink;
};

std::vector<DrawnWord> drawn_words(const std::vector<DrawnText>& texts) {
  std::vector<DrawnWord> words;
  for (const DrawnText& drawn : texts) {
    std::size_t start = 0;
    while (start <= drawn.text.size()) {
      const std::size_t end = std::min(drawn.text.find(' ', start), drawn.text.size());
      const std::string word = drawn.text.substr(start, end - start);
      const std::string before = drawn.text.substr(0, start);
      // The word's ink: the prefix's advance moves its pen.
      const Region whole_prefix = testing::ink_box({drawn.x, drawn.baseline, drawn.size, before + word});
      const Region alone = testing::ink_box({0, drawn.baseline, drawn.size, word});
      const double shift = whole_prefix.x1 - alone.x1;
      words.push_back({word, Region{alone.x0 + shift, alone.y0, alone.x1 + shift, alone.y1}});
      start = end + 1;
    }
  }
  return words;
}

TEST(WordEngine, ReadsOneBoxPerWordInPdfPoints) {
  testing::EnvGuard cache(std::string(CACHE_ENV), "off");
  const std::vector<OcrPage> pages =
      ocr_pages("", {.data = testing::ledger_pdf(false), .engine = std::string(ENGINE_ONNXTR)});
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].rotation, 0);
  const std::vector<OcrBox>& boxes = pages[0].boxes;
  for (const OcrBox& box : boxes) {
    SCOPED_TRACE(box.raw_text);
    // A ruling line yields no empty word.
    EXPECT_FALSE(box.raw_text.empty());
    EXPECT_EQ(box.raw_text.find(' '), std::string::npos);
    EXPECT_GE(box.confidence, 0.0);
    EXPECT_LE(box.confidence, 1.0);
  }
  for (const DrawnWord& drawn : drawn_words(testing::kLedgerPage)) {
    SCOPED_TRACE(drawn.text);
    const auto found = std::find_if(boxes.begin(), boxes.end(), [&](const OcrBox& box) {
      return box.text == drawn.text && std::abs(box.y0 - drawn.ink.y0) < 6 && std::abs(box.x0 - drawn.ink.x0) < 6;
    });
    ASSERT_NE(found, boxes.end());
    // The measured ink comes from hinted metrics: a few points of slack at the right end.
    EXPECT_NEAR(found->x0, drawn.ink.x0, 4.0);
    EXPECT_NEAR(found->x1, drawn.ink.x1, 4.0);
    EXPECT_NEAR(found->y0, drawn.ink.y0, 4.0);
    EXPECT_NEAR(found->y1, drawn.ink.y1, 4.0);
    EXPECT_GT(found->confidence, 0.8);
  }
}

TEST(WordEngine, FindsTheDistributionsModelsWithoutBeingTold) {
  testing::EnvGuard prefix("TESSDATA_PREFIX", std::nullopt);
  EXPECT_NO_THROW(WordEngine());
  EXPECT_NO_THROW(OrientationModel());
}

std::size_t process_threads() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

// The distribution's libtesseract runs its recognition in OpenMP regions of four
// threads, which no OCR thread bound would count: each read runs on its caller's
// thread alone. The team a region starts stays alive beside its caller until the
// caller ends, so counting after each read, on a caller of its own, sees it.
TEST(WordEngine, ReadsAndClassifiesOnTheCallersThreadAlone) {
  testing::EnvGuard cache(std::string(CACHE_ENV), "off");
  const auto pdf = PdfDocument::open(testing::ledger_pdf(false));
  const cv::Mat image = render_page(*pdf, 0, DEFAULT_DPI, std::nullopt).image;
  const std::shared_ptr<const WordEngine> engine = second_engine();
  const std::shared_ptr<const OrientationModel> classifier = orientation_model();
  // A first read on a caller that then ends starts whatever the process keeps (the log's own threads).
  std::thread([&] {
    engine->read(image);
    classifier->classify(image);
  }).join();
  std::size_t before = 0;
  std::size_t after_read = 0;
  std::size_t after_classify = 0;
  std::thread([&] {
    before = process_threads();
    EXPECT_FALSE(engine->read(image).empty());
    after_read = process_threads();
    classifier->classify(image);
    after_classify = process_threads();
  }).join();
  EXPECT_EQ(after_read, before);
  EXPECT_EQ(after_classify, before);
}

// The page cache names entries by the models it finds without building an engine:
// they must be the models a built engine loads, with and without TESSDATA_PREFIX.
TEST(WordEngine, LoadsTheModelsThePageCacheSignatureHashes) {
  const fs::path system = system_tessdata_dir();
  for (const std::optional<std::string>& prefix :
       {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>(system)}) {
    SCOPED_TRACE(prefix.value_or("unset"));
    testing::EnvGuard guard("TESSDATA_PREFIX", prefix);
    const fs::path words = default_word_datapath().value_or(system_tessdata_dir());
    EXPECT_TRUE(fs::equivalent(WordEngine().datapath(), words));
    EXPECT_TRUE(fs::equivalent(OrientationModel().datapath(), system_tessdata_dir()));
  }
}

// The default model reads unless the pinned folder is asked for; the pinned model is
// named only when it is the one read.
TEST(WordEngine, ReadsWithTheDefaultModelAndThePinnedOneWhenAskedFor) {
  testing::EnvGuard prefix("TESSDATA_PREFIX", std::nullopt);
  EXPECT_EQ(WordEngine().model(), kDefaultWordModel);
  EXPECT_EQ(WordEngine(pinned_tessdata_dir()).model(), WordModel::kPinnedBestInt);
  const fs::path empty = fs::temp_directory_path() / ("no-pinned-tessdata-" + std::to_string(::getpid()));
  fs::create_directories(empty);
  testing::EnvGuard pinned("CW_TESSDATA_DIR", empty.string());
  // Where the pinned model is missing the system's reads.
  EXPECT_EQ(WordEngine().model(), WordModel::kSystemFast);
  fs::remove_all(empty);
}

TEST(WordEngine, AFolderWithoutModelsIsAMissingEngine) {
  const fs::path empty = fs::temp_directory_path() / ("no-tessdata-" + std::to_string(::getpid()));
  fs::create_directories(empty);
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    try {
      if (which == 0) WordEngine engine(empty);
      if (which == 1) OrientationModel model(empty);
      FAIL() << "expected OcrUnavailable";
    } catch (const OcrUnavailable& error) {
      EXPECT_STREQ(error.what(), "onnxtr is not installed");
    }
  }
  fs::remove_all(empty);
}

TEST(WordEngine, BoxesAreInThePagesPixelsWhateverTheScaleReadAt) {
  const auto pdf = PdfDocument::open(testing::ledger_pdf(false));
  const cv::Mat image = render_page(*pdf, 0, DEFAULT_DPI, std::nullopt).image;
  const std::vector<PixelBox> plain = WordEngine(std::nullopt, kWordPageSegmentation, 1.0).read(image);
  const std::vector<PixelBox> scaled = WordEngine(std::nullopt, kWordPageSegmentation, 2.0).read(image);
  ASSERT_FALSE(plain.empty());
  std::size_t compared = 0;
  for (const PixelBox& box : plain) {
    const auto same = std::find_if(scaled.begin(), scaled.end(), [&](const PixelBox& other) {
      return other.text == box.text && std::abs(other.xs[0] - box.xs[0]) < 20 && std::abs(other.ys[0] - box.ys[0]) < 20;
    });
    if (same == scaled.end()) continue;
    ++compared;
    SCOPED_TRACE(box.text);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(same->xs[i], box.xs[i], 3.0);
      EXPECT_NEAR(same->ys[i], box.ys[i], 3.0);
    }
  }
  EXPECT_GT(compared, plain.size() / 2);
  EXPECT_THROW(WordEngine(std::nullopt, kWordPageSegmentation, 0.0), InvalidValue);
}

// A summary box's counts and totals (bold 8 pt captions over regular 8 pt values) as a
// tired office lamp scans them; each value cut out with its paper, as a close read cuts
// a word, at 400 dpi. Read as columns of a page, a lone count came back as nothing.
TEST(WordEngine, ReadsAWordCutOutCloseAsOneBlock) {
  testing::EnvGuard cache(std::string(CACHE_ENV), "off");
  struct Column {
    std::string caption;
    std::string value;
    double x;
  };
  const std::vector<Column> columns = {{"No. of Debits", "7", 36.0},
                                       {"Total Amount - Debits", "10,516.60", 140.0},
                                       {"No. of Credits", "4", 280.0},
                                       {"Total Amount - Credits", "9,316.60", 384.0}};
  constexpr double kCaption = 600.0;
  constexpr double kValue = 588.0;
  constexpr double kSize = 8.0;
  fixture::Page page;
  for (const Column& column : columns) {
    page.words.push_back({.text = column.caption, .x = column.x, .baseline = kCaption, .size = kSize,
                          .face = fixture::Face::kBold});
    page.words.push_back({.text = column.value, .x = column.x, .baseline = kValue, .size = kSize});
  }
  const std::string scan = fixture::to_scan_pdf(fixture::Document{.pages = {page}}, fixture::tired_office_scanner(200));
  for (const Column& column : columns) {
    SCOPED_TRACE(column.value);
    // The word as the first engine boxes it, and the close read's paper around it.
    const double width = fixture::text_width(column.value, kSize, fixture::Face::kRegular);
    const Region word{column.x, kValue - 2.0, column.x + width, kValue + 7.0};
    const double height = word.y1 - word.y0;
    const Region close{word.x0 - height, word.y0 - height / 2, word.x1 + height, word.y1 + height / 2};
    const std::vector<OcrPage> read = ocr_pages("", {.dpi = 400,
                                                     .crop = [close](double, double) { return close; },
                                                     .region_key = "close-" + column.value,
                                                     .one_word = true,
                                                     .data = scan,
                                                     .engine = std::string(ENGINE_ONNXTR)});
    ASSERT_EQ(read.size(), 1u);
    std::string text;
    for (const OcrBox& box : read[0].boxes) text += (text.empty() ? "" : " ") + box.text;
    EXPECT_EQ(text, column.value);
  }
}

TEST(WordEngine, AnEmptyImageHasNoWordsAndOnlyRgbIsRead) {
  EXPECT_TRUE(second_engine()->read(cv::Mat()).empty());
  EXPECT_THROW(second_engine()->read(cv::Mat(40, 40, CV_8UC1, cv::Scalar(255))), InvalidValue);
  EXPECT_THROW(orientation_model()->classify(cv::Mat(40, 40, CV_8UC4, cv::Scalar(255))), InvalidValue);
}

// Tesseract's messages may quote what it read: each reaches the log as an event of its
// own logger, without its text.
TEST(WordEngine, TesseractMessagesAreLoggedWithoutTheirText) {
  const testing::RootCapture capture;
  // A line of text and no stated resolution: the orientation read says what it assumed.
  cv::Mat line(120, 600, CV_8UC3, cv::Scalar(255, 255, 255));
  cv::putText(line, "Payment 1234", cv::Point(20, 80), cv::FONT_HERSHEY_SIMPLEX, 1.5, cv::Scalar(0, 0, 0), 3);
  orientation_model()->classify(line);
  // The messages come through a pipe, on the reading thread's own time.
  const auto of_tesseract = [&capture] {
    std::vector<std::string> lines;
    for (const std::string& line : capture.tails()) {
      if (line.find("tesseract") != std::string::npos) lines.push_back(line);
    }
    return lines;
  };
  for (int wait = 0; wait < 100 && of_tesseract().empty(); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(of_tesseract().empty());
  for (const std::string& line : of_tesseract()) EXPECT_EQ(line, "WARNING tesseract library_event");
}

TEST(WordEngine, SharedByWorkersAtOnce) {
  const std::unique_ptr<PdfDocument> document = PdfDocument::open(testing::ledger_pdf(false));
  const cv::Mat image = render_page(*document, 0, 150, std::nullopt).image;
  const std::vector<PixelBox> alone = second_engine()->read(image);
  ASSERT_FALSE(alone.empty());
  std::vector<std::vector<PixelBox>> together(3);
  std::vector<std::thread> workers;
  for (auto& result : together) workers.emplace_back([&image, &result] { result = second_engine()->read(image); });
  for (std::thread& worker : workers) worker.join();
  for (const auto& result : together) {
    ASSERT_EQ(result.size(), alone.size());
    for (std::size_t i = 0; i < result.size(); ++i) {
      EXPECT_EQ(result[i].text, alone[i].text);
      EXPECT_EQ(result[i].xs, alone[i].xs);
    }
  }
}

int threads_of_this_process() {
  int threads = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/task")) threads += entry.is_directory() ? 1 : 0;
  return threads;
}

// The engine adds no thread of its own to a read: no OpenMP team is started, so none
// is left spinning on a core, and the OCR thread bound counts every thread it uses.
TEST(WordEngine, ReadsOnItsCallersThreadAlone) {
  const std::unique_ptr<PdfDocument> document = PdfDocument::open(testing::ledger_pdf(false));
  const cv::Mat image = render_page(*document, 0, 150, std::nullopt).image;
  (void)second_engine();
  (void)orientation_model();
  const int before = threads_of_this_process();
  int after_reading = 0;
  // An OpenMP team's threads stay parked with the thread that started it until that
  // thread ends: count while the reader still runs.
  std::thread reader([&image, &after_reading] {
    EXPECT_FALSE(second_engine()->read(image).empty());
    (void)orientation_model()->classify(image);
    after_reading = threads_of_this_process();
  });
  reader.join();
  EXPECT_EQ(after_reading, before + 1);
}

// Each model is built once per process, so its build is checked in a fresh one.
TEST(WordEngineDeathTest, MissingModelsThenABadBoundThenBuiltOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const fs::path empty = fs::temp_directory_path() / ("no-tessdata-" + std::to_string(::getpid()));
        fs::create_directories(empty);
        testing::EnvGuard prefix("TESSDATA_PREFIX", empty.string());
        // No pinned model either: the system's search is the only one left.
        testing::EnvGuard pinned("CW_TESSDATA_DIR", empty.string());
        testing::EnvGuard threads(std::string(THREADS_ENV), "two");
        int code = 10;
        for (const auto& build : {std::function<const void*()>([] { return second_engine().get(); }),
                                  std::function<const void*()>([] { return orientation_model().get(); })}) {
          prefix.set(empty.string());
          threads.set("two");
          try {
            build();
            std::exit(code + 1);
          } catch (const OcrUnavailable& error) {
            // Reported before the thread bound is read.
            if (std::string(error.what()) != "onnxtr is not installed") std::exit(code + 2);
          }
          prefix.set(std::nullopt);
          try {
            build();
            std::exit(code + 3);
          } catch (const InvalidValue&) {
          }
          threads.set("1");
          const void* built = build();
          threads.set("two");  // the built model is kept; nothing reads the bound again
          if (build() != built) std::exit(code + 4);
          code += 10;
        }
        fs::remove_all(empty);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Without the first engine's models the second engine and the classifier still
// work: neither leans on the first engine, so a second reading stays independent.
TEST(WordEngineDeathTest, IndependentOfTheFirstEngine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const fs::path empty = fs::temp_directory_path() / ("no-first-models-" + std::to_string(::getpid()));
        fs::create_directories(empty);
        testing::EnvGuard models("CW_MODELS_DIR", empty.string());
        testing::EnvGuard cache(std::string(CACHE_ENV), "off");
        try {
          first_engine();
          std::exit(1);
        } catch (const OcrUnavailable&) {
        }
        const std::vector<OcrPage> pages = ocr_pages(
            "", {.data = testing::ledger_pdf(true), .engine = std::string(ENGINE_ONNXTR), .upright = true});
        fs::remove_all(empty);
        if (pages.at(0).rotation != UPSIDE_DOWN) std::exit(2);
        const bool read = std::any_of(pages[0].boxes.begin(), pages[0].boxes.end(),
                                      [](const OcrBox& box) { return box.text == "13,476.93"; });
        std::exit(read ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(OrientationConfidence, TheMarginIsLogOddsOfTheBestAgainstTheRunnerUp) {
  struct Case {
    double margin;
    double confidence;
  };
  // 1 / (1 + e^-m): ln 9 is exactly the 0.9 bar; ln 99 is 0.99.
  const Case kCases[] = {
      {0.0, 0.5}, {std::log(9.0), 0.9}, {std::log(99.0), 0.99}, {-std::log(9.0), 0.1}, {std::log(3.0), 0.75},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.margin);
    EXPECT_NEAR(orientation_confidence(c.margin), c.confidence, 1e-12);
  }
  EXPECT_LT(orientation_confidence(2.19), 0.9);
  EXPECT_GE(orientation_confidence(2.20), 0.9);
}

}  // namespace
}  // namespace cw
