#pragma once
// Decoding JPEG and PNG image files from memory for recognition.
#include <cstdint>
#include <optional>
#include <string_view>

#include <opencv2/core.hpp>

namespace cw {

// Beyond this many pixels an image is refused as a decompression bomb.
inline constexpr std::int64_t MAX_IMAGE_PIXELS = 89'478'485;

struct ImageDimensions {
  std::int64_t width;
  std::int64_t height;
  bool operator==(const ImageDimensions&) const = default;
};

// Width and height from a PNG or JPEG header, without decoding; none for bytes
// that are neither or whose header is cut short.
std::optional<ImageDimensions> image_dimensions(std::string_view bytes);

// 8-bit RGB with the EXIF orientation applied (transparency dropped, palette and
// grey expanded). The pixel count is checked from the header before anything is
// decoded. Throws ImageUnreadable, with the decoder's failure nested where there
// is one.
cv::Mat decode_image(std::string_view bytes);

}  // namespace cw
