/*
 * Checks reading an image's size from its header and decoding whole images to 8-bit RGB, on files
 * built in memory. OpenCV's encoder makes the ordinary files, a hand-built EXIF segment is spliced
 * into JPEGs to turn them, and libpng is driven directly for the rest. Decoded pixels are compared
 * with OpenCV's own decoding, and refusals are judged by the outer message and by the nested
 * exception that holds the cause.
 */
#include "engine/ocr/image_decode.h"

#include <gtest/gtest.h>

#include <exception>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <png.h>

#include "engine/ocr/ocr_constants.h"

namespace cw {
namespace {

std::string encoded(const cv::Mat& image, const char* extension) {
  std::vector<unsigned char> bytes;
  cv::imencode(extension, image, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// A JPEG with an EXIF block holding only the orientation tag (big-endian TIFF).
std::string with_exif_orientation(const std::string& jpeg, char orientation) {
  // The strings hold zero bytes, so each is built with an explicit length; without it the text
  // would stop at the first zero. The one entry is tag 0x0112, type 3 (16-bit), count 1, and its
  // value sits in the first two bytes of a four-byte field, hence the two zeros after the
  // orientation.
  const std::string tiff = std::string("MM\0\x2a\0\0\0\x08", 8) +  // header, first IFD at 8
                           std::string("\0\x01", 2) +               // one entry
                           std::string("\x01\x12\0\x03\0\0\0\x01\0", 9) + orientation + std::string("\0\0", 2) +
                           std::string("\0\0\0\0", 4);  // no next IFD
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  // A JPEG segment's length counts its own two bytes but not the marker: 26 bytes of TIFF and 6 of
  // "Exif" prefix give 32 + 2 = 34, written high byte first as 00 22.
  const auto length = static_cast<int>(payload.size() + 2);
  std::string segment = "\xFF\xE1";
  segment += static_cast<char>(length >> 8);
  segment += static_cast<char>(length & 0xFF);
  // The segment goes directly after the two-byte start-of-image marker, ahead of everything the
  // encoder wrote.
  return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

// Gives the message of the exception nested one level down, or an empty string when there is none,
// because rethrow_if_nested then simply returns.
std::string nested_message(const std::exception& error) {
  try {
    std::rethrow_if_nested(error);
  } catch (const std::exception& cause) {
    return cause.what();
  }
  return "";
}

TEST(ImageDecode, DimensionsFromTheHeader) {
  const cv::Mat image(30, 40, CV_8UC3, cv::Scalar(255, 255, 255));
  // cv::Mat takes rows before columns, while the dimensions are width before height: 30 rows of 40
  // columns is {40, 30}.
  EXPECT_EQ(image_dimensions(encoded(image, ".png")), (ImageDimensions{40, 30}));
  EXPECT_EQ(image_dimensions(encoded(image, ".jpg")), (ImageDimensions{40, 30}));
  EXPECT_EQ(image_dimensions("GIF89a"), std::nullopt);
  // Twenty bytes cover the signature (8), the chunk's length and type (8) and the width (4), so
  // the file ends just before the height.
  EXPECT_EQ(image_dimensions(encoded(image, ".png").substr(0, 20)), std::nullopt);
}

TEST(ImageDecode, ExifOrientationSixIsAQuarterTurn) {
  // Stored 40 wide and 20 high, a dark block at the stored top-left.
  cv::Mat stored(20, 40, CV_8UC3, cv::Scalar(255, 255, 255));
  // The turn sends stored (x, y) to (19 - y, x), so this block lands on columns 10 to 19 of rows 0
  // to 9. Row 4 is therefore dark at column 15 and white at column 4; the loose bounds of 64 and
  // 192 leave room for JPEG loss.
  stored(cv::Rect(0, 0, 10, 10)).setTo(cv::Scalar(0, 0, 0));
  const cv::Mat decoded = decode_image(with_exif_orientation(encoded(stored, ".jpg"), '\x06'));
  EXPECT_EQ(decoded.cols, 20);
  EXPECT_EQ(decoded.rows, 40);
  // Turned clockwise a quarter: the stored top-left is now top-right.
  EXPECT_LT(decoded.at<cv::Vec3b>(4, 15)[0], 64);
  EXPECT_GT(decoded.at<cv::Vec3b>(4, 4)[0], 192);
  // Orientation 1 is the control: the same block of metadata must leave the stored 40 by 20 frame
  // alone.
  const cv::Mat upright = decode_image(with_exif_orientation(encoded(stored, ".jpg"), '\x01'));
  EXPECT_EQ(upright.cols, 40);
}

TEST(ImageDecode, ChannelsAreRgb) {
  cv::Mat bgra(10, 10, CV_8UC4, cv::Scalar(255, 0, 0, 0));  // blue, fully transparent
  const cv::Mat decoded = decode_image(encoded(bgra, ".png"));
  EXPECT_EQ(decoded.type(), CV_8UC3);
  // OpenCV orders channels blue first, so the 255 moves from first to last place. The colour
  // survives an alpha of zero, which shows that alpha is dropped and not blended in.
  EXPECT_EQ(decoded.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 255));
  const cv::Mat grey(10, 10, CV_8UC1, cv::Scalar(128));
  EXPECT_EQ(decode_image(encoded(grey, ".png")).type(), CV_8UC3);
}

// A PNG written by libpng itself, for the kinds OpenCV does not write: palettes,
// low-bit grey, interlacing and an eXIf block.
struct RawPng {
  int width, height, depth, colour, interlace;
  std::vector<unsigned char> rows;  // height rows of row_bytes each
  // Packed size of one row: for 53 pixels that is 53 bytes of palette indexes, 7 at one bit (53 /
  // 8 rounded up), 106 for grey and alpha and 159 for RGB.
  int row_bytes;
  std::vector<png_color> palette = {};
  std::vector<unsigned char> alphas = {};
  std::string exif = {};
};

// libpng calls this repeatedly as it produces output; the io pointer is the string handed to
// png_set_write_fn, which must outlive the writing.
void append_png(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

std::string written(const RawPng& spec) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::string out;
  png_set_write_fn(png, &out, append_png, nullptr);
  png_set_IHDR(png, info, spec.width, spec.height, spec.depth, spec.colour, spec.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Palette, transparency and eXIf are optional, and an empty member leaves its chunk out. They
  // must be set before png_write_info, which writes the chunks that precede the pixels.
  if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  if (!spec.alphas.empty()) {
    png_set_tRNS(png, info, spec.alphas.data(), static_cast<int>(spec.alphas.size()), nullptr);
  }
  if (!spec.exif.empty()) {
    png_set_eXIf_1(png, info, static_cast<png_uint_32>(spec.exif.size()),
                   reinterpret_cast<png_bytep>(const_cast<char*>(spec.exif.data())));
  }
  png_write_info(png, info);
  // Seven passes for Adam7 and one without interlacing. Every pass is handed all the full-width
  // rows, and libpng picks the pixels that belong to it.
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (int row = 0; row < spec.height; ++row) {
      png_write_row(png, spec.rows.data() + static_cast<std::size_t>(row) * spec.row_bytes);
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<unsigned char> pattern(std::size_t size, unsigned step) {
  std::vector<unsigned char> bytes(size);
  // The cast keeps the value modulo 256, giving repeatable bytes: with step 31, index 8 gives 248
  // and index 9 gives 279 - 256 = 23.
  for (std::size_t index = 0; index < size; ++index) bytes[index] = static_cast<unsigned char>(index * step);
  return bytes;
}

TEST(ImageDecode, PixelsAreThoseOpenCvDecodes) {
  // OpenCV's decoder is the independent reading: every kind of file the recognisers
  // may be handed gives the same pixels, turned the same way.
  cv::Mat colour(37, 53, CV_8UC3);
  cv::randu(colour, 0, 256);
  cv::Mat grey(37, 53, CV_8UC1);
  cv::randu(grey, 0, 256);
  cv::Mat deep(37, 53, CV_16UC3);
  cv::randu(deep, 0, 65536);
  std::vector<png_color> palette(16);
  for (int index = 0; index < 16; ++index) {
    palette[static_cast<std::size_t>(index)] = {static_cast<png_byte>(index * 16), static_cast<png_byte>(255 - index * 9),
                                                static_cast<png_byte>(index * 3)};
  }
  const std::vector<unsigned char> indexes = pattern(53 * 37, 31);
  std::vector<unsigned char> small_indexes(indexes.size());
  // An index must stay inside the 16-entry palette: 248 becomes 8 and 23 becomes 7.
  for (std::size_t index = 0; index < indexes.size(); ++index) small_indexes[index] = indexes[index] % 16;
  // Big-endian TIFF holding orientation 6 alone.
  const std::string turned = std::string("MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 26);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"colour JPEG", encoded(colour, ".jpg")},
      {"grey JPEG", encoded(grey, ".jpg")},
      {"progressive JPEG", [&] {
         std::vector<unsigned char> bytes;
         cv::imencode(".jpg", colour, bytes, {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
         return std::string(bytes.begin(), bytes.end());
       }()},
      {"JPEG mirrored (2)", with_exif_orientation(encoded(colour, ".jpg"), '\x02')},
      {"JPEG upside down (3)", with_exif_orientation(encoded(colour, ".jpg"), '\x03')},
      {"JPEG transposed (5)", with_exif_orientation(encoded(colour, ".jpg"), '\x05')},
      {"JPEG turned back (8)", with_exif_orientation(encoded(colour, ".jpg"), '\x08')},
      {"colour PNG", encoded(colour, ".png")},
      {"grey PNG", encoded(grey, ".png")},
      {"16-bit PNG", encoded(deep, ".png")},
      {"palette PNG", written({53, 37, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, small_indexes, 53, palette})},
      {"palette PNG with transparency",
       written({53, 37, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, small_indexes, 53, palette, pattern(16, 16)})},
      {"interlaced palette PNG", written({53, 37, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_ADAM7, small_indexes, 53, palette})},
      {"1-bit grey PNG", written({53, 37, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, pattern(7 * 37, 37), 7})},
      {"grey and alpha PNG", written({53, 37, 8, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_INTERLACE_NONE, pattern(106 * 37, 11), 106})},
      {"PNG turned by eXIf (6)",
       written({53, 37, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, pattern(159 * 37, 29), 159, {}, {}, turned})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The one-row matrix only wraps the string's bytes, without copying them. IMREAD_COLOR gives
    // 8-bit blue-first pixels and applies the EXIF orientation, so the sizes compared below are
    // those after turning.
    const cv::Mat expected = cv::imdecode(cv::Mat(1, static_cast<int>(c.bytes.size()), CV_8UC1,
                                                  const_cast<char*>(c.bytes.data())),
                                          cv::IMREAD_COLOR);
    ASSERT_FALSE(expected.empty());
    cv::Mat expected_rgb;
    cv::cvtColor(expected, expected_rgb, cv::COLOR_BGR2RGB);
    const cv::Mat decoded = decode_image(c.bytes);
    // Size and type are asserted first because cv::norm needs matching matrices. NORM_INF is the
    // largest difference in any channel, so zero means identical pixels.
    ASSERT_EQ(decoded.size(), expected_rgb.size());
    ASSERT_EQ(decoded.type(), CV_8UC3);
    EXPECT_EQ(cv::norm(decoded, expected_rgb, cv::NORM_INF), 0);
  }
}

TEST(ImageDecode, UnreadableImages) {
  const cv::Mat image(30, 40, CV_8UC3, cv::Scalar(255, 255, 255));
  const std::string png = encoded(image, ".png");
  // A PNG header announcing 10,000 by 10,000 pixels and nothing else: refused
  // from the header, never decoded.
  std::string bomb = png.substr(0, 33);
  // Bytes 16 to 19 hold the width and 20 to 23 the height, big-endian: 0x2710 is 39 * 256 + 16 =
  // 10,000.
  bomb[16] = 0, bomb[17] = 0, bomb[18] = '\x27', bomb[19] = '\x10';
  bomb[20] = 0, bomb[21] = 0, bomb[22] = '\x27', bomb[23] = '\x10';
  struct Case {
    std::string bytes;
    const char* why;
  };
  const Case cases[] = {
      {"a text file saved as .png", "not an image"},
      {png.substr(0, png.size() / 2), "truncated"},
      {bomb, "100,000,000 pixels"},
      {"", "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      decode_image(c.bytes);
      ADD_FAILURE() << "expected ImageUnreadable";
    } catch (const ImageUnreadable& error) {
      // Every cause gives the same outer message; the specific reason is found only in the nested
      // exception.
      EXPECT_STREQ(error.what(), "the image could not be decoded");
    }
  }
  try {
    decode_image(bomb);
  } catch (const ImageUnreadable& error) {
    EXPECT_EQ(nested_message(error), "too many pixels");
  }
  // 9,459 by 9,459 is 89,472,681 pixels: under the limit, so it goes on to the decoder.
  std::string large = bomb;
  // 0x24F3 is 36 * 256 + 243 = 9,459; the upper two bytes of each side are already zero from the
  // copy.
  large[18] = '\x24', large[19] = '\xf3', large[22] = '\x24', large[23] = '\xf3';
  try {
    decode_image(large);
  } catch (const ImageUnreadable& error) {
    EXPECT_NE(nested_message(error), "too many pixels");
  }
}

}  // namespace
}  // namespace cw
