#pragma once
// One ONNX model in an inference session of its own, on the CPU, with the intra-op
// threads it is given and one inter-op thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Ort {
struct Session;
}

namespace cw::ocr_internal {

struct Tensor {
  std::vector<float> data;
  std::vector<std::int64_t> shape;
};

// Whether a session's runs leave their buffers in the arena for the next run, which
// suits many runs of a similar size, or give back what the arena holds unused as each
// ends, for a model one run of which takes hundreds of megabytes. The arena is the
// process's one, shared by every session, so such a run gives back the others' too.
enum class RunBuffers : std::uint8_t { kept, given_back };

class OnnxModel {
 public:
  // Throws Ort::Exception when the session cannot be made (a bad file, a refused option).
  OnnxModel(const std::filesystem::path& file, int intra_op_threads, RunBuffers buffers);
  ~OnnxModel();
  OnnxModel(const OnnxModel&) = delete;
  OnnxModel& operator=(const OnnxModel&) = delete;

  // One float input, the first output. Safe to call from several threads at once.
  Tensor run(std::vector<float>& input, const std::vector<std::int64_t>& shape) const;

 private:
  RunBuffers buffers_;
  std::unique_ptr<Ort::Session> session_;
  std::string input_name_;
  std::string output_name_;
};

}  // namespace cw::ocr_internal
