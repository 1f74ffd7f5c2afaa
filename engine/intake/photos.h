#pragma once
// What the program knows of a phone photo without holding its pixels: why one is
// refused, the capture limits, and the photo's whole road before anything reads it
// taken in one call. The pixel code under it (images.h) can then be loaded on first use.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/errors.h"

namespace cw {

// Why a photo is refused; the values are stored codes.
enum class PhotoRefusal : std::uint8_t {
  image_unreadable,
  image_too_large,
  image_too_small,
  image_too_blurred,
  page_edge_cut_off,
  glare,
};
std::string_view photo_refusal_name(PhotoRefusal refusal);

// A page rendered at this resolution gives back a photo's pixels one for one.
inline constexpr int RENDER_DPI = 200;
inline constexpr double POINTS_PER_INCH = 72.0;
// An 8-bit grey value from which a pixel is blown out.
inline constexpr int BLOWN = 250;
// An edge-image value from which a pixel counts as an edge.
inline constexpr int EDGE_LEVEL = 40;
// Beyond this declared pixel count the decoder refuses a photo as a decompression bomb.
inline constexpr std::int64_t DECODER_PIXEL_CEILING = 178'956'970;

struct CaptureLimits {
  int min_short_side = 900;
  double min_sharpness = 60.0;
  double edge_strip = 0.03;
  double edge_ratio = 1.0;
  double edge_floor = 0.06;
  int glare_grid = 12;
  double glare_cell_blown = 0.85;
  double glare_cell_share = 0.03;
  int measure_side = 1200;
  int max_side = 3000;
  std::int64_t max_pixels = 60'000'000;
};

// Raised by open_upright only, with image_unreadable (the decoder's failure nested) or
// image_too_large. The message is the code.
class ImageRefused : public InvalidValue {
 public:
  explicit ImageRefused(PhotoRefusal reason);
  PhotoRefusal reason() const { return reason_; }
  std::string_view type_name() const override { return "ImageRefused"; }

 private:
  PhotoRefusal reason_;
};

struct CleanedPhoto {
  // The capture checks' refusal; nothing is written then.
  std::optional<PhotoRefusal> refusal;
  // Of the PNG written.
  int width = 0;
  int height = 0;
};

// The photo at `photo` opened upright (open_upright), checked against the capture
// limits when `check_capture` (check), and written at `out` as a PNG of its pixels
// alone (pixels_only). Raises what those raise: ImageRefused and IoError.
CleanedPhoto clean_photo(const std::filesystem::path& photo, const std::filesystem::path& out,
                         const CaptureLimits& limits, bool check_capture);

}  // namespace cw
