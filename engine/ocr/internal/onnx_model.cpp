#include "engine/ocr/internal/onnx_model.h"

#include <onnxruntime_cxx_api.h>
#include <onnxruntime_run_options_config_keys.h>
#include <onnxruntime_session_options_config_keys.h>

#include <cstdlib>

#include "engine/ocr/library_messages.h"

namespace cw::ocr_internal {
namespace {

void to_log(void*, OrtLoggingLevel, const char*, const char*, const char*, const char*) {
  library_message(ONNXRUNTIME_LOGGER);
}

// The runtime as packaged records its use (a device id and a database under the
// user's cache folder, a debug log in /tmp) unless this is set when its environment
// is made; the engine writes nothing outside its data folder and page cache. Set at
// load time, while the process still runs one thread.
[[maybe_unused]] const bool TELEMETRY_OFF = ::setenv("ORT_DISABLE_TELEMETRY", "1", 1) == 0;

// One environment for the process, never torn down: sessions held until exit
// must not outlive it. Only errors are reported, into the log without their text.
Ort::Env& environment() {
  static Ort::Env* env = new Ort::Env(ORT_LOGGING_LEVEL_ERROR, "cw-ocr", to_log, nullptr);
  return *env;
}

}  // namespace

OnnxModel::OnnxModel(const std::filesystem::path& file, int intra_op_threads, RunBuffers buffers)
    : buffers_(buffers) {
  Ort::SessionOptions options;
  options.SetIntraOpNumThreads(intra_op_threads);
  options.SetInterOpNumThreads(1);
  options.SetGraphOptimizationLevel(GraphOptimizationLevel::ORT_ENABLE_ALL);
  options.SetLogSeverityLevel(ORT_LOGGING_LEVEL_ERROR);
  // Idle intra-op threads sleep instead of spinning: between a page's parallel
  // stretches (cropping, decoding) they would hold cores the other engine reads on.
  options.AddConfigEntry(kOrtSessionOptionsConfigAllowIntraOpSpinning, "0");
  session_ = std::make_unique<Ort::Session>(environment(), file.c_str(), options);
  Ort::AllocatorWithDefaultOptions allocator;
  input_name_ = session_->GetInputNameAllocated(0, allocator).get();
  output_name_ = session_->GetOutputNameAllocated(0, allocator).get();
}

OnnxModel::~OnnxModel() = default;

Tensor OnnxModel::run(std::vector<float>& input, const std::vector<std::int64_t>& shape) const {
  const Ort::MemoryInfo memory = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);
  Ort::Value tensor = Ort::Value::CreateTensor<float>(memory, input.data(), input.size(), shape.data(), shape.size());
  const char* input_names[] = {input_name_.c_str()};
  const char* output_names[] = {output_name_.c_str()};
  Ort::RunOptions options;
  // The arena still serves the run's nodes; what it grew by is given back as it ends,
  // instead of staying with the session as the largest run left it.
  if (buffers_ == RunBuffers::given_back) {
    options.AddConfigEntry(kOrtRunOptionsConfigEnableMemoryArenaShrinkage, "cpu:0");
  }
  std::vector<Ort::Value> outputs = session_->Run(options, input_names, &tensor, 1, output_names, 1);
  const auto info = outputs.front().GetTensorTypeAndShapeInfo();
  Tensor result{.data = {}, .shape = info.GetShape()};
  const float* values = outputs.front().GetTensorData<float>();
  result.data.assign(values, values + info.GetElementCount());
  return result;
}

}  // namespace cw::ocr_internal
