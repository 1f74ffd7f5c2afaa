#pragma once
// Shared constants and error types of the OCR component.
#include <array>
#include <string_view>

#include "engine/core/errors.h"

namespace cw {

// The resolution PDF pages are rendered at for recognition unless a caller asks otherwise.
inline constexpr int DEFAULT_DPI = 200;
inline constexpr double POINTS_PER_INCH = 72.0;
// The longest side, in pixels, of any page render.
inline constexpr int MAX_RENDER_SIDE_PX = 4000;
// The longest side an image file is scaled down to before recognition.
inline constexpr int MAX_IMAGE_SIDE_PX = 3000;
inline constexpr std::array<std::string_view, 3> IMAGE_SUFFIXES = {".jpg", ".jpeg", ".png"};

// The text-line engine; the default of every entry point.
inline constexpr std::string_view ENGINE_RAPIDOCR = "rapidocr";
// The word engine with its page-orientation classifier.
inline constexpr std::string_view ENGINE_ONNXTR = "onnxtr";
// The only non-zero rotation a page is read at.
inline constexpr int UPSIDE_DOWN = 180;

// A component OCR needs (the PDF renderer, a recogniser) is missing at run time.
// A runtime error, so callers that treat any runtime failure as "OCR failed" refuse alike.
class OcrUnavailable : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "OcrUnavailable"; }
};

// An image file that does not decode: damaged, truncated, not an image, or too large.
class ImageUnreadable : public InvalidValue {
 public:
  ImageUnreadable() : InvalidValue("the image could not be decoded") {}
  std::string_view type_name() const override { return "ImageUnreadable"; }
};

}  // namespace cw
