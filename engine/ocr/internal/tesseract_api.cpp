#include "engine/ocr/internal/tesseract_api.h"

#include <omp.h>
#include <tesseract/baseapi.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/ocr/library_messages.h"
#include "engine/ocr/ocr_constants.h"

namespace cw::ocr_internal {
namespace {

[[noreturn]] void unavailable() {
  try {
    throw IoError("a trained Tesseract model could not be loaded");
  } catch (...) {
    std::throw_with_nested(OcrUnavailable(std::string(ENGINE_ONNXTR) + " is not installed"));
  }
}

}  // namespace

TesseractApi::TesseractApi(const std::string& language, tesseract::OcrEngineMode mode,
                           const std::optional<std::filesystem::path>& datapath)
    : api_(std::make_unique<tesseract::TessBaseAPI>()) {
  const std::string path = datapath ? datapath->string() : std::string();
  // Tesseract's messages (a guessed resolution, a page too empty to judge) may quote
  // what it read, so they go to the log as events without their text, from loading on.
  std::vector<std::string> names{"debug_file"};
  std::vector<std::string> values{tesseract_message_file()};
  if (api_->Init(datapath ? path.c_str() : nullptr, language.c_str(), mode, nullptr, 0, &names, &values, false) != 0) {
    unavailable();
  }
}

std::filesystem::path TesseractApi::datapath() const { return api_->GetDatapath(); }

void TesseractApi::flush_messages() { std::fflush(nullptr); }

void TesseractApi::on_callers_thread_alone() {
  // No level of parallel region is active: a region's team is its caller alone.
  omp_set_max_active_levels(0);
}

TesseractApi::~TesseractApi() {
  if (api_) api_->End();
}

TesseractApi::Loaded::Loaded(const TesseractApi& owner, const cv::Mat& image)
    : owner(owner), pixels(image.isContinuous() ? image : image.clone()) {
  // Tesseract reads the bytes as the layout says; any other layout would be read past its end.
  if (pixels.depth() != CV_8U || pixels.channels() != 3) throw InvalidValue("an OCR image must be 8-bit RGB");
  owner.api_->SetImage(pixels.data, pixels.cols, pixels.rows, 3, static_cast<int>(pixels.step));
}

TesseractApi::Loaded::~Loaded() {
  owner.api_->Clear();
  flush_messages();
}

}  // namespace cw::ocr_internal
