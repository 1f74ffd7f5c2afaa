#pragma once
// The self-test: proves on this computer that the PDF text layer and both OCR
// engines work, on a one-page PDF of invented text composed here, and writes
// one line per step to logs/selftest.txt in the data folder. Its input is
// synthetic, so a failure is recorded in full: type, message, cause and frames.
#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace cw {

inline constexpr std::array<std::string_view, 3> SAMPLE = {"Opening balance 1,234.56", "Deposit 250.00",
                                                          "Closing balance 1,484.56"};
inline constexpr std::string_view SELFTEST_REPORT = "selftest.txt";
inline constexpr std::string_view SELFTEST_PREFIX = "kvq-selftest-";
inline constexpr std::size_t MESSAGE_CHARS = 300;
inline constexpr std::size_t CAUSE_CHARS = 200;

// The sample PDF's bytes, composed byte by byte: PDF 1.4, one US Letter page
// showing the sample lines in Helvetica.
std::string sample_pdf_bytes();

// A step after the sample: reads the sample at its path and returns the detail
// of its passing line; an error is its only way to fail.
using SelfTestStep = std::function<std::string(const std::filesystem::path& sample)>;

struct SelfTestSteps {
  SelfTestStep text_layer;
  SelfTestStep ocr;
  SelfTestStep ocr_second_engine;
};

// The engine's own steps.
SelfTestSteps engine_steps();

// "<step> FAILED <type>: <message>[ (caused by <type>: <message>)] at <frames>",
// the frames innermost first, running out to run_self_test.
std::string failure_line(std::string_view step, const std::exception_ptr& error);

// 0 when every step passed, 1 when any failed. The temporary folder is gone
// when it returns, and also when an interrupt or a stop request ends the
// process during a step (no report is written then).
int run_self_test(const std::filesystem::path& data_dir, const SelfTestSteps& steps = engine_steps());

}  // namespace cw
