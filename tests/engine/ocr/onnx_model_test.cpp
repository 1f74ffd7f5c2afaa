#include "engine/ocr/internal/onnx_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>

#include "engine/core/hashing.h"
#include "engine/ocr/rapid_ocr.h"
#include "tests/engine/ocr/env_guard.h"
#include "tests/engine/ocr/runtime_debug_log.h"

namespace cw::ocr_internal {
namespace {

namespace fs = std::filesystem;

// The first model this process loads, with HOME an empty folder: the runtime writes
// nothing there (its usage database) nor its debug log in /tmp.
TEST(OnnxModel, WritesNothingOutsideTheEnginesFolders) {
  const fs::path home = fs::temp_directory_path() / ("cw_home_" + random_hex(6));
  fs::create_directories(home);
  struct Removal {
    fs::path folder;
    ~Removal() { fs::remove_all(folder); }
  } removal{home};
  testing::EnvGuard home_guard("HOME", home.string());
  testing::EnvGuard cache_guard("XDG_CACHE_HOME", std::nullopt);
  const auto debug_log = testing::runtime_debug_log();
  // Both ways of holding a run's buffers are accepted by the runtime and give a result.
  for (const RunBuffers buffers : {RunBuffers::kept, RunBuffers::given_back}) {
    const OnnxModel model(models_dir() / "ch_ppocr_mobile_v2.0_cls_infer.onnx", 1, buffers);
    std::vector<float> input(3 * 48 * 192, 0.0f);
    EXPECT_FALSE(model.run(input, {1, 3, 48, 192}).data.empty());
  }
  std::string written;
  for (const auto& entry : fs::recursive_directory_iterator(home)) written += entry.path().string() + "\n";
  EXPECT_EQ(written, "");
  EXPECT_EQ(testing::runtime_debug_log(), debug_log);
}

// Subnormals count as zero inside the runtime only: the thread that makes the
// process's first session and runs it still computes with them afterwards.
TEST(OnnxModel, LeavesTheCallersFloatModeAsItFoundIt) {
  volatile float smallest = std::numeric_limits<float>::denorm_min();
  const OnnxModel model(models_dir() / "ch_ppocr_mobile_v2.0_cls_infer.onnx", 2, RunBuffers::kept);
  std::vector<float> input(3 * 48 * 192, 0.0f);
  ASSERT_FALSE(model.run(input, {1, 3, 48, 192}).data.empty());
  const volatile float doubled = smallest * 2.0f;
  EXPECT_GT(smallest, 0.0f);
  EXPECT_GT(doubled, smallest);
}

}  // namespace
}  // namespace cw::ocr_internal
