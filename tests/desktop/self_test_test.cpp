// The self-test with its steps replaced where a failure must be made: the
// sample's exact bytes, the report's lines, the cuts, the frames running out to
// run_self_test, and the temporary folder gone on every path.
#include "desktop/self_test.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/ocr/page_cache.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// Reads in binary so the comparison is byte for byte. A file that cannot be opened gives an empty
// string, not an exception, so a missing report shows up as a failed comparison.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test its own root, with the data folder and the temporary folder side by side, so
// that leftovers of one cannot be mistaken for the other. The data folder is not made here; tests
// that need something in it beforehand create it themselves.
class SelfTest : public ::testing::Test {
 protected:
  // The root is worked out before TMPDIR is changed, so it lies in the system's temporary folder
  // and not inside itself.
  SelfTest() : root_(fs::temp_directory_path() / ("cw-selftest-" + random_hex(6))) {
    fs::create_directories(root_ / "tmp");
    // The temporary folders land here, where the test can see what is left.
    ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
  }
  // TMPDIR is cleared before the tree goes. Left set, it would point the next test's
  // temp_directory_path at a folder that no longer exists.
  ~SelfTest() override {
    ::unsetenv("TMPDIR");
    fs::remove_all(root_);
  }
  fs::path data() const { return root_ / "data"; }
  std::string report() const { return read_text(data() / "logs" / "selftest.txt"); }
  bool temporary_left() const { return !fs::is_empty(root_ / "tmp"); }

  fs::path root_;
};

// Kept out of line so that it has a frame of its own, whose name the test looks for in the report.
// The cause is 202 characters, 201 times 'c' and a '!', so a cut at 200 drops both the last 'c'
// and the mark. throw_with_nested must run inside the handler: it takes the exception being
// handled as the cause.
[[gnu::noinline]] std::string raise_with_cause(std::string message) {
  try {
    throw IoError(std::string(201, 'c') + "!");
  } catch (...) {
    std::throw_with_nested(InvalidValue(std::move(message)));
  }
}

// Stands in for a step that succeeds with `detail`, and checks that the sample really is on disk
// while the step runs.
SelfTestStep passing(std::string detail) {
  return [detail](const fs::path& sample) {
    EXPECT_TRUE(fs::is_regular_file(sample));
    return detail;
  };
}

TEST(SamplePdf, IsTheFixedSevenHundredAndFourBytes) {
  const std::string pdf = sample_pdf_bytes();
  EXPECT_EQ(pdf.size(), 704u);
  EXPECT_EQ(sha256_hex(pdf), "669e9b2e23e3c16e074c85a5ce2cdd37e14795b31ccd527bedd20e0763bbe2ab");
  EXPECT_EQ(pdf.substr(338, 30), "5 0 obj\n<< /Length 132 >>\nstre");
  // The offsets hold each other up: the table starts at 521, its two heading lines take 9 bytes
  // and its six entries 20 each, so the trailer starts at 521 + 9 + 120 = 650. The trailer's 54
  // bytes then end the file at 704. A change to the bytes before the table moves the number after
  // startxref as well.
  EXPECT_EQ(pdf.substr(521, 9), "xref\n0 6\n");
  EXPECT_EQ(pdf.substr(650), "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n521\n%%EOF\n");
}

TEST(SamplePdf, PassesQpdfsCheck) {
  const fs::path path = fs::temp_directory_path() / ("cw-sample-" + random_hex(6) + ".pdf");
  // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
  // qpdf opens the file.
  std::ofstream(path, std::ios::binary) << sample_pdf_bytes();
  // The result is zero only when the shell could run qpdf and qpdf exited with 0; a computer
  // without qpdf fails this test too.
  const int status = std::system(("qpdf --check " + path.string() + " > /dev/null 2>&1").c_str());
  fs::remove(path);
  EXPECT_EQ(status, 0);
}

TEST_F(SelfTest, PassingStepsWriteFourLinesAndTurnTheCacheOff) {
  ::setenv(std::string(CACHE_ENV).c_str(), (root_ / "cache").c_str(), 1);
  fs::create_directories(data() / "logs");
  // An older report is put in place to show that a run replaces it; appended lines would break the
  // exact comparison below.
  std::ofstream(data() / "logs" / "selftest.txt") << "an earlier report\nof two lines\n";
  const int code = run_self_test(
      data(), {.text_layer = passing("pages=1"), .ocr = passing("boxes=0"), .ocr_second_engine = passing("boxes=7")});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(report(), "sample_pdf ok\ntext_layer ok pages=1\nocr ok boxes=0\nocr_second_engine ok boxes=7\n");
  EXPECT_STREQ(std::getenv(std::string(CACHE_ENV).c_str()), "off");
  EXPECT_FALSE(temporary_left());
}

// The middle step fails, so the test can see both that the failure is written out and that the
// step after it still runs. One failure is enough to turn the exit code to 1.
TEST_F(SelfTest, AFailedStepIsRecordedInFullAndTheNextStillRuns) {
  const int code = run_self_test(data(), {.text_layer = passing("pages=1"),
                                          .ocr = [](const fs::path&) -> std::string {
                                            return raise_with_cause(std::string(301, 'm'));
                                          },
                                          .ocr_second_engine = passing("boxes=3")});
  EXPECT_EQ(code, 1);
  std::istringstream lines(report());
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[3], "ocr_second_engine ok boxes=3");
  // Both cuts are exact: 300 of the 301 'm' are kept and 200 of the cause's 202 characters. What
  // follows " at " is the list of frames.
  const std::string expected_head =
      "ocr FAILED InvalidValue: " + std::string(300, 'm') + " (caused by IoError: " + std::string(200, 'c') + ") at ";
  ASSERT_TRUE(got[2].starts_with(expected_head)) << got[2];
  const std::string frames = got[2].substr(expected_head.size());
#if CW_LINE_TABLES
  EXPECT_TRUE(frames.starts_with("self_test_test.cpp:")) << frames;
#endif
  EXPECT_EQ(frames.find(":0:"), std::string::npos) << frames;
  EXPECT_NE(frames.find("raise_with_cause"), std::string::npos) << frames;
  // The list stops at run_self_test, so the test runner's own frames below it do not appear.
  EXPECT_TRUE(frames.ends_with("run_self_test")) << frames;
  EXPECT_FALSE(temporary_left());
}

// std::runtime_error is thrown directly, with no nested cause, so the line has no "(caused by"
// part and the frames follow the message at once.
TEST_F(SelfTest, AnErrorWithoutCauseOrStackStillEndsAtTheSelfTest) {
  const int code = run_self_test(data(), {.text_layer = [](const fs::path&) -> std::string {
                                            throw std::runtime_error("plain");
                                          },
                                          .ocr = passing("boxes=1"),
                                          .ocr_second_engine = passing("boxes=1")});
  EXPECT_EQ(code, 1);
  // Drops the sample's line, so that the text starts at the failed step; the last check looks only
  // as far as the next line break.
  const std::string line = report().substr(std::string("sample_pdf ok\n").size());
#if CW_LINE_TABLES
  EXPECT_TRUE(line.starts_with("text_layer FAILED RuntimeError: plain at self_test.cpp:")) << line;
#else
  EXPECT_TRUE(line.starts_with("text_layer FAILED RuntimeError: plain at ")) << line;
#endif
  EXPECT_TRUE(line.substr(0, line.find('\n')).ends_with("run_self_test")) << line;
}

// Only the text layer is the real step here. The two OCR steps are replaced, so the result does
// not depend on their models.
TEST_F(SelfTest, TheRealTextLayerReadsTheSample) {
  SelfTestSteps steps = engine_steps();
  steps.ocr = passing("boxes=0");
  steps.ocr_second_engine = passing("boxes=0");
  EXPECT_EQ(run_self_test(data(), steps), 0);
  EXPECT_TRUE(report().starts_with("sample_pdf ok\ntext_layer ok pages=1\n"));
}

// Points the engine at an empty models folder, so the real first OCR step fails while the replaced
// second one passes. The failure must name its cause, and the second engine's line must still
// follow it.
TEST_F(SelfTest, WithoutTheFirstEnginesModelsItsLineNamesOcrUnavailable) {
  fs::create_directories(root_ / "no-models");
  ::setenv("CW_MODELS_DIR", (root_ / "no-models").c_str(), 1);
  SelfTestSteps steps = engine_steps();
  steps.ocr_second_engine = passing("boxes=0");
  const int code = run_self_test(data(), steps);
  ::unsetenv("CW_MODELS_DIR");
  EXPECT_EQ(code, 1);
  const std::string text = report();
  EXPECT_NE(text.find("\nocr FAILED OcrUnavailable: rapidocr is not installed (caused by IoError: "), std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with("run_self_test\nocr_second_engine ok boxes=0\n")) << text;
  EXPECT_FALSE(temporary_left());
}

// The run is made in a forked child because the signal is meant to end the process. The child
// inherits TMPDIR and the data folder, so the parent can look at what was left behind. Both turns
// share one data folder, so a report from the first would also fail the second.
TEST_F(SelfTest, AStopRequestDuringAStepRemovesTheFolderAndWritesNoReport) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const pid_t child = ::fork();
    if (child == 0) {
      run_self_test(data(), {.text_layer = [signal](const fs::path&) -> std::string {
                               ::raise(signal);
                               return "pages=1";
                             },
                             .ocr = passing("boxes=0"),
                             .ocr_second_engine = passing("boxes=0")});
      // Reached only if the run returns in spite of the signal. It leaves without running the test
      // runner's exit code in the child, and the parent then sees a normal exit and fails.
      std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must die of the signal itself: exiting with a code, even after tidying up, would
    // not satisfy this.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_FALSE(temporary_left());
    EXPECT_FALSE(fs::exists(data() / "logs" / "selftest.txt"));
  }
}

}  // namespace
}  // namespace cw
