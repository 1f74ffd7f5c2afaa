#include "engine/ocr/image_decode.h"

#include <gtest/gtest.h>

#include <exception>
#include <vector>

#include <opencv2/imgcodecs.hpp>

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
  const std::string tiff = std::string("MM\0\x2a\0\0\0\x08", 8) +  // header, first IFD at 8
                           std::string("\0\x01", 2) +               // one entry
                           std::string("\x01\x12\0\x03\0\0\0\x01\0", 9) + orientation + std::string("\0\0", 2) +
                           std::string("\0\0\0\0", 4);  // no next IFD
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  const auto length = static_cast<int>(payload.size() + 2);
  std::string segment = "\xFF\xE1";
  segment += static_cast<char>(length >> 8);
  segment += static_cast<char>(length & 0xFF);
  return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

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
  EXPECT_EQ(image_dimensions(encoded(image, ".png")), (ImageDimensions{40, 30}));
  EXPECT_EQ(image_dimensions(encoded(image, ".jpg")), (ImageDimensions{40, 30}));
  EXPECT_EQ(image_dimensions("GIF89a"), std::nullopt);
  EXPECT_EQ(image_dimensions(encoded(image, ".png").substr(0, 20)), std::nullopt);
}

TEST(ImageDecode, ExifOrientationSixIsAQuarterTurn) {
  // Stored 40 wide and 20 high, a dark block at the stored top-left.
  cv::Mat stored(20, 40, CV_8UC3, cv::Scalar(255, 255, 255));
  stored(cv::Rect(0, 0, 10, 10)).setTo(cv::Scalar(0, 0, 0));
  const cv::Mat decoded = decode_image(with_exif_orientation(encoded(stored, ".jpg"), '\x06'));
  EXPECT_EQ(decoded.cols, 20);
  EXPECT_EQ(decoded.rows, 40);
  // Turned clockwise a quarter: the stored top-left is now top-right.
  EXPECT_LT(decoded.at<cv::Vec3b>(4, 15)[0], 64);
  EXPECT_GT(decoded.at<cv::Vec3b>(4, 4)[0], 192);
  const cv::Mat upright = decode_image(with_exif_orientation(encoded(stored, ".jpg"), '\x01'));
  EXPECT_EQ(upright.cols, 40);
}

TEST(ImageDecode, ChannelsAreRgb) {
  cv::Mat bgra(10, 10, CV_8UC4, cv::Scalar(255, 0, 0, 0));  // blue, fully transparent
  const cv::Mat decoded = decode_image(encoded(bgra, ".png"));
  EXPECT_EQ(decoded.type(), CV_8UC3);
  EXPECT_EQ(decoded.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 255));
  const cv::Mat grey(10, 10, CV_8UC1, cv::Scalar(128));
  EXPECT_EQ(decode_image(encoded(grey, ".png")).type(), CV_8UC3);
}

TEST(ImageDecode, UnreadableImages) {
  const cv::Mat image(30, 40, CV_8UC3, cv::Scalar(255, 255, 255));
  const std::string png = encoded(image, ".png");
  // A PNG header announcing 10,000 by 10,000 pixels and nothing else: refused
  // from the header, never decoded.
  std::string bomb = png.substr(0, 33);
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
  large[18] = '\x24', large[19] = '\xf3', large[22] = '\x24', large[23] = '\xf3';
  try {
    decode_image(large);
  } catch (const ImageUnreadable& error) {
    EXPECT_NE(nested_message(error), "too many pixels");
  }
}

}  // namespace
}  // namespace cw
