#pragma once
// A printed page as a phone would photograph it: the page on a darker ground at a
// phone camera's size, slightly turned, with sensor noise and a little blur.
#include <string>

namespace cw::fixture {

struct PhotoOptions {
  // The longer side of the photo, in pixels (a 12-megapixel phone camera).
  int long_side = 4032;
  // The share of the frame's longer side the page takes.
  double page_share = 0.9;
  double turn_degrees = 1.2;
  double noise_sigma = 5.0;
  int blur_kernel = 3;
  bool png = false;
  int jpeg_quality = 85;
  // 1: stored upright. 6: stored turned a quarter counter-clockwise with the EXIF
  // Orientation tag 6 telling a viewer to turn it back (JPEG only).
  int exif_orientation = 1;
  unsigned seed = 11;
};

// Page `page_index` (from 0) of the PDF as a JPEG or PNG photo.
std::string to_photo(const std::string& pdf_bytes, const PhotoOptions& options = {}, int page_index = 0);

}  // namespace cw::fixture
