#pragma once
// Image files (JPEG or PNG) read by OCR as one page, through the page cache.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/model/ocr_page.h"
#include "engine/ocr/ocr_constants.h"

namespace cw {

struct OcrImageOptions {
  std::optional<std::string> data = std::nullopt;
  // The longest side the image is scaled down to before recognition.
  int max_side = MAX_IMAGE_SIDE_PX;
  bool upright = false;
  std::string engine = std::string(ENGINE_RAPIDOCR);
};

// One image file (JPEG or PNG) read as page 1: one pixel is one point, origin
// bottom-left, in the frame of the image after its EXIF orientation. Throws
// IoError when the file cannot be read, ImageUnreadable when it does not decode
// or has more than MAX_IMAGE_PIXELS pixels, OcrUnavailable when the engine cannot be built.
OcrPage ocr_image(const std::filesystem::path& path, const OcrImageOptions& options = {});

// The factor an image of this size is scaled by before recognition (at most 1).
double image_scale(double width, double height, int max_side);

}  // namespace cw
