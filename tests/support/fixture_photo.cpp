/*
 * Renders one PDF page with poppler and works it through OpenCV into an encoded picture. The page
 * is pasted in the middle of a 4:3 frame, and the whole frame is then turned, given seeded noise,
 * blurred and coded. For a JPEG stored sideways the pixels are rotated last, and a hand-built EXIF
 * segment is put into the coded bytes.
 */
#include "tests/support/fixture_photo.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "engine/core/errors.h"

namespace cw::fixture {
namespace {

// A grey table top around the sheet.
constexpr int kGround = 110;

// An APP1 segment holding a big-endian TIFF header and one IFD entry: Orientation.
std::string exif_orientation_segment(int orientation) {
  // These literals hold zero bytes, so their lengths are given; without them a string would end at
  // its first zero.
  std::string tiff = std::string("MM\0\x2A\0\0\0\x08", 8);
  tiff += std::string("\0\x01", 2);                    // one entry
  tiff += std::string("\x01\x12\0\x03\0\0\0\x01", 8);  // Orientation, SHORT, count 1
  tiff += static_cast<char>(0);
  tiff += static_cast<char>(orientation);
  tiff += std::string("\0\0", 2);
  tiff += std::string("\0\0\0\0", 4);  // no next IFD
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  // The length counts its own two bytes but not the marker: 6 + 26 bytes of payload give 34,
  // written 0x00 0x22.
  const std::size_t length = payload.size() + 2;
  std::string segment = "\xFF\xE1";
  segment += static_cast<char>((length >> 8) & 0xFF);
  segment += static_cast<char>(length & 0xFF);
  return segment + payload;
}

}  // namespace

std::string to_photo(const std::string& pdf_bytes, const PhotoOptions& options, int page_index) {
  std::unique_ptr<poppler::document> source(
      poppler::document::load_from_raw_data(pdf_bytes.data(), static_cast<int>(pdf_bytes.size())));
  if (!source || page_index >= source->pages()) throw InvalidValue("fixture PDF does not open");
  std::unique_ptr<poppler::page> page(source->create_page(page_index));
  const poppler::rectf box = page->page_rect();
  const double longer_points = std::max(box.width(), box.height());
  // A page 792 points long at the defaults: 4032 * 0.9 / 792 * 72 is about 330 dpi.
  const double dpi = options.long_side * options.page_share / longer_points * 72.0;
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_argb32);
  poppler::image image = renderer.render_page(page.get(), dpi, dpi);
  if (!image.is_valid()) throw Error("page did not render");
  // This Mat borrows the pixels of `image`, which must outlive it; the colour conversion below
  // makes a copy of its own.
  const cv::Mat argb(image.height(), image.width(), CV_8UC4, image.data(),
                     static_cast<std::size_t>(image.bytes_per_row()));
  cv::Mat sheet;
  cv::cvtColor(argb, sheet, cv::COLOR_BGRA2BGR);

  const bool portrait = box.height() >= box.width();
  const int long_side = options.long_side;
  const int short_side = long_side * 3 / 4;
  cv::Mat frame(portrait ? long_side : short_side, portrait ? short_side : long_side, CV_8UC3,
                cv::Scalar(kGround, kGround + 5, kGround + 12));
  const int left = std::max(0, (frame.cols - sheet.cols) / 2);
  const int top = std::max(0, (frame.rows - sheet.rows) / 2);
  // A sheet larger than the frame is cut at its right and bottom edges, so both rectangles stay in
  // bounds.
  const cv::Rect place(left, top, std::min(sheet.cols, frame.cols - left), std::min(sheet.rows, frame.rows - top));
  sheet(cv::Rect(0, 0, place.width, place.height)).copyTo(frame(place));

  const cv::Point2f centre(static_cast<float>(frame.cols) / 2, static_cast<float>(frame.rows) / 2);
  cv::Mat turned;
  // The frame keeps its size, so corners the turn uncovers are filled with the ground colour.
  cv::warpAffine(frame, turned, cv::getRotationMatrix2D(centre, options.turn_degrees, 1.0), frame.size(),
                 cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(kGround, kGround + 5, kGround + 12));
  cv::RNG random(options.seed);
  if (options.noise_sigma > 0) {
    // Signed 16-bit values let the noise go below zero; converting back clamps the sums to 0..255.
    cv::Mat noise(turned.size(), CV_16SC3);
    random.fill(noise, cv::RNG::NORMAL, 0, options.noise_sigma);
    cv::Mat wide;
    turned.convertTo(wide, CV_16SC3);
    wide += noise;
    wide.convertTo(turned, CV_8UC3);
  }
  // The kernel size must be odd, as GaussianBlur demands.
  if (options.blur_kernel > 1) cv::GaussianBlur(turned, turned, cv::Size(options.blur_kernel, options.blur_kernel), 0);

  // Any other orientation, or a PNG, is stored upright and untagged.
  const bool stored_turned = options.exif_orientation == 6 && !options.png;
  if (stored_turned) cv::rotate(turned, turned, cv::ROTATE_90_COUNTERCLOCKWISE);
  std::vector<unsigned char> encoded;
  if (options.png) {
    cv::imencode(".png", turned, encoded);
    return std::string(encoded.begin(), encoded.end());
  }
  cv::imencode(".jpg", turned, encoded, {cv::IMWRITE_JPEG_QUALITY, options.jpeg_quality});
  std::string jpeg(encoded.begin(), encoded.end());
  // The tag goes right after the start-of-image marker.
  if (stored_turned) jpeg.insert(2, exif_orientation_segment(options.exif_orientation));
  return jpeg;
}

}  // namespace cw::fixture
