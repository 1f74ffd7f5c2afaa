#include "engine/ocr/image_decode.h"

#include <exception>
#include <limits>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/ocr/ocr_constants.h"

namespace cw {
namespace {

std::uint32_t big_endian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::optional<ImageDimensions> png_dimensions(std::string_view bytes) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  return ImageDimensions{.width = big_endian(bytes, 16, 4), .height = big_endian(bytes, 20, 4)};
}

bool is_frame_marker(unsigned char marker) {
  // SOF0-SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageDimensions> jpeg_dimensions(std::string_view bytes) {
  if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8) {
    return std::nullopt;
  }
  std::size_t at = 2;
  while (at + 1 < bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
    const auto marker = static_cast<unsigned char>(bytes[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;           // image data before any frame
    if (at + 2 > bytes.size()) return std::nullopt;
    const std::uint32_t length = big_endian(bytes, at, 2);
    if (length < 2) return std::nullopt;
    if (is_frame_marker(marker)) {
      if (at + 7 > bytes.size()) return std::nullopt;
      return ImageDimensions{.width = big_endian(bytes, at + 5, 2), .height = big_endian(bytes, at + 3, 2)};
    }
    at += length;
  }
  return std::nullopt;
}

[[noreturn]] void unreadable_because(const char* why) {
  try {
    throw InvalidValue(why);
  } catch (...) {
    std::throw_with_nested(ImageUnreadable());
  }
}

}  // namespace

std::optional<ImageDimensions> image_dimensions(std::string_view bytes) {
  if (auto png = png_dimensions(bytes)) return png;
  return jpeg_dimensions(bytes);
}

cv::Mat decode_image(std::string_view bytes) {
  const std::optional<ImageDimensions> dimensions = image_dimensions(bytes);
  if (!dimensions) unreadable_because("not a PNG or JPEG image");
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) unreadable_because("too many bytes");
  if (dimensions->width * dimensions->height > MAX_IMAGE_PIXELS) unreadable_because("too many pixels");
  cv::Mat decoded;
  try {
    const cv::Mat buffer(1, static_cast<int>(bytes.size()), CV_8UC1, const_cast<char*>(bytes.data()));
    // IMREAD_COLOR applies the EXIF orientation and gives three 8-bit channels.
    decoded = cv::imdecode(buffer, cv::IMREAD_COLOR);
  } catch (const cv::Exception&) {
    std::throw_with_nested(ImageUnreadable());
  }
  if (decoded.empty()) unreadable_because("the decoder gave no image");
  cv::Mat rgb;
  cv::cvtColor(decoded, rgb, cv::COLOR_BGR2RGB);
  return rgb;
}

}  // namespace cw
