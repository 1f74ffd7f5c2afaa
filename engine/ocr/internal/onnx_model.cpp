#include "engine/ocr/internal/onnx_model.h"

#include <onnxruntime_cxx_api.h>
#include <onnxruntime_run_options_config_keys.h>
#include <onnxruntime_session_options_config_keys.h>

#include <cstdlib>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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
// Its one CPU arena serves every session: a page's detection and its lines'
// recognition never run at once for one reader, so each reuses what the other
// held last, where arenas of their own would hold both.
Ort::Env& environment() {
  static Ort::Env* env = [] {
    auto* made = new Ort::Env(ORT_LOGGING_LEVEL_ERROR, "cw-ocr", to_log, nullptr);
    const Ort::MemoryInfo memory = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);
    made->CreateAndRegisterAllocator(memory, nullptr);
    return made;
  }();
  return *env;
}

// The calling thread's float mode, put back as the scope ends; with `as_zero`,
// subnormal floats are read and written as zero meanwhile.
class FloatMode {
 public:
  explicit FloatMode(bool as_zero) {
#if defined(__SSE__)
    saved_ = _mm_getcsr();
    if (as_zero) _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero);
#else
    (void)as_zero;
#endif
  }
  ~FloatMode() {
#if defined(__SSE__)
    _mm_setcsr(saved_);
#endif
  }
  FloatMode(const FloatMode&) = delete;
  FloatMode& operator=(const FloatMode&) = delete;

 private:
  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x0040;
  unsigned saved_ = 0;
};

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
  // The recognition model meets subnormal floats in a late layer, and on x86 CPUs
  // each product with one takes the slow path: that layer alone ran 25 times
  // slower than its like and doubled a page's recognition. Next to the values they
  // are summed with they are below a float's precision, so they count as zero, on
  // the session's threads here and on the caller's for the length of a run.
  options.AddConfigEntry(kOrtSessionOptionsConfigSetDenormalAsZero, "1");
  // Shapes differ from run to run, and a plan made ahead is one more page-sized
  // block beside the nodes' own.
  if (buffers == RunBuffers::given_back) options.DisableMemPattern();
  options.AddConfigEntry(kOrtSessionOptionsConfigUseEnvAllocators, "1");
  // The first session of the process also sets the mode of the thread that makes it,
  // for good; that thread goes on to run engine code, so its mode is put back.
  const FloatMode callers_mode(false);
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
  const FloatMode run_mode(true);
  std::vector<Ort::Value> outputs = session_->Run(options, input_names, &tensor, 1, output_names, 1);
  const auto info = outputs.front().GetTensorTypeAndShapeInfo();
  Tensor result{.data = {}, .shape = info.GetShape()};
  const float* values = outputs.front().GetTensorData<float>();
  result.data.assign(values, values + info.GetElementCount());
  return result;
}

}  // namespace cw::ocr_internal
