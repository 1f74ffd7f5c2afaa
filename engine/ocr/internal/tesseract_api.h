#pragma once
// One Tesseract instance with one trained model loaded. Tesseract's API object
// keeps the image and its analysis inside itself, so it serves one caller at a
// time: every use goes through `use`, which holds the instance's lock.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <opencv2/core.hpp>
#include <tesseract/publictypes.h>

namespace tesseract {
class TessBaseAPI;
}

namespace cw::ocr_internal {

class TesseractApi {
 public:
  // `datapath` none: the library's own search (TESSDATA_PREFIX, else the folder
  // the distribution's language packages install into). Throws OcrUnavailable
  // "onnxtr is not installed" (the failed load as nested cause) when the trained
  // model cannot be loaded.
  TesseractApi(const std::string& language, tesseract::OcrEngineMode mode,
               const std::optional<std::filesystem::path>& datapath);
  ~TesseractApi();
  TesseractApi(const TesseractApi&) = delete;
  TesseractApi& operator=(const TesseractApi&) = delete;

  // The folder the model was loaded from, as the library resolved it.
  std::filesystem::path datapath() const;

  // Hands the instance, holding an 8-bit three-channel RGB image, to `work`
  // while no other caller can touch it; the image is released afterwards.
  // Throws InvalidValue for an image of any other layout. Tesseract works on the
  // caller's thread alone.
  template <typename Work>
  auto use(const cv::Mat& image, Work&& work) const {
    std::lock_guard<std::mutex> hold(busy_);
    on_callers_thread_alone();
    const Loaded loaded(*this, image);
    return work(*api_);
  }

 private:
  // Tesseract's OpenMP teams (four threads a region, whatever the OCR thread bound)
  // read a page no faster than one thread on this kind of machine, at two to six
  // times the CPU, most of it spinning; every region runs on its caller's thread,
  // which the bound already counts.
  static void on_callers_thread_alone();
  // Tesseract's message stream is buffered; each use's messages are sent on at its end.
  static void flush_messages();

  // Sets the image on construction and clears it on destruction.
  struct Loaded {
    Loaded(const TesseractApi& owner, const cv::Mat& image);
    ~Loaded();
    const TesseractApi& owner;
    cv::Mat pixels;
  };

  mutable std::mutex busy_;
  std::unique_ptr<tesseract::TessBaseAPI> api_;
};

}  // namespace cw::ocr_internal
