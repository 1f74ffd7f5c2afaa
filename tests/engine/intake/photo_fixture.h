#pragma once
// Photos made in the test: pages of drawn text lines, their blurred and cut-off copies,
// and the bytes of JPEG and PNG files with the segments and chunks a phone would add.
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace cw::photo_fixture {

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A statement-like page: a light paper grey, dark text lines. `indent` below zero starts
// every line left of the frame and runs it past the right edge.
inline cv::Mat drawn_page(int width, int height, int indent, int top_margin) {
  cv::Mat page(height, width, CV_8UC1, cv::Scalar(222));
  const double scale = width / 1000.0;
  const int line = static_cast<int>(28 * scale);
  const char* lines[] = {"MAR 14  PAYMENT - THANK YOU          -1,234.56", "MAR 15  GROCERY STORE #0412 TORONTO ON     87.12",
                         "MAR 16  TRANSIT FARE 1188 0042               3.35", "MAR 18  INTEREST CHARGED ON PURCHASES      14.09"};
  int index = 0;
  for (int y = top_margin + line; y < height - top_margin; y += line, ++index) {
    std::string text = lines[index % 4];
    if (indent < 0) text = text + "   " + text + "   " + text;
    cv::putText(page, text, cv::Point(indent, y), cv::FONT_HERSHEY_SIMPLEX, 0.55 * scale, cv::Scalar(35),
                std::max(1, static_cast<int>(1.4 * scale)), cv::LINE_AA);
  }
  return page;
}

inline std::string encode(const std::string& suffix, const cv::Mat& pixels, std::vector<int> params = {}) {
  std::vector<std::uint8_t> bytes;
  if (!cv::imencode(suffix, pixels, bytes, params)) throw std::runtime_error("encode failed");
  return std::string(bytes.begin(), bytes.end());
}

inline std::string big_endian16(int value) {
  return std::string{static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

// A TIFF block (big-endian) holding IFD0 with the orientation tag alone.
inline std::string tiff_orientation(int value) {
  std::string tiff("MM\0\x2a\0\0\0\x08", 8);
  tiff += big_endian16(1);                            // one entry
  tiff += std::string("\x01\x12\0\x03\0\0\0\x01", 8);  // tag 274, SHORT, count 1
  tiff += big_endian16(value) + std::string(2, '\0');
  tiff += std::string(4, '\0');  // no next IFD
  return tiff;
}

// `payload` as an APPn (or COM) segment right after the JPEG's SOI.
inline std::string with_segment(const std::string& jpeg, unsigned char marker, const std::string& payload) {
  std::string segment{static_cast<char>(0xFF), static_cast<char>(marker)};
  segment += big_endian16(static_cast<int>(payload.size()) + 2) + payload;
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

inline std::string with_orientation(const std::string& jpeg, int value) {
  return with_segment(jpeg, 0xE1, std::string("Exif\0\0", 6) + tiff_orientation(value));
}

inline std::string png_chunk(const std::string& type, const std::string& data) {
  std::string chunk;
  const auto length = static_cast<std::uint32_t>(data.size());
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((length >> shift) & 0xFF);
  const std::string body = type + data;
  chunk += body;
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((crc >> shift) & 0xFF);
  return chunk;
}

// A chunk inserted right after the PNG's IHDR (8 signature bytes, 25 of IHDR).
inline std::string with_chunk(const std::string& png, const std::string& type, const std::string& data) {
  return png.substr(0, 33) + png_chunk(type, data) + png.substr(33);
}

// The PNG's IHDR made to declare another size, its CRC mended; the image data stays tiny.
inline std::string declaring(const std::string& png, std::uint32_t width, std::uint32_t height) {
  std::string ihdr = png.substr(16, 13);
  for (int i = 0; i < 4; ++i) {
    ihdr[i] = static_cast<char>((width >> (24 - 8 * i)) & 0xFF);
    ihdr[4 + i] = static_cast<char>((height >> (24 - 8 * i)) & 0xFF);
  }
  return png.substr(0, 8) + png_chunk("IHDR", ihdr) + png.substr(33);
}

// The JPEG's frame header made to declare another size.
inline std::string jpeg_declaring(std::string jpeg, int width, int height) {
  for (std::size_t at = 2; at + 9 < jpeg.size();) {
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    const int length = (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
    if (marker == 0xC0 || marker == 0xC2) {
      jpeg.replace(at + 5, 2, big_endian16(height));
      jpeg.replace(at + 7, 2, big_endian16(width));
      return jpeg;
    }
    at += 2 + static_cast<std::size_t>(length);
  }
  throw std::runtime_error("no frame header");
}

// The chunk types of a PNG file in order.
inline std::vector<std::string> chunk_types(const std::string& png) {
  std::vector<std::string> types;
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = (static_cast<std::uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
                                 (static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
                                 (static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
                                 static_cast<unsigned char>(png[at + 3]);
    types.push_back(png.substr(at + 4, 4));
    at += 12 + length;
  }
  return types;
}

struct PngHeader {
  int width = 0, height = 0, bit_depth = 0, colour_type = 0, interlace = 0;
};
inline PngHeader png_header(const std::string& png) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(png[i]); };
  const auto word = [&](std::size_t i) { return (at(i) << 24) | (at(i + 1) << 16) | (at(i + 2) << 8) | at(i + 3); };
  return PngHeader{word(16), word(20), at(24), at(25), at(28)};
}

// 8-bit samples in file order (grey, grey with alpha, RGB ...) written through libpng.
inline std::string png_of(const cv::Mat& samples, int colour_type) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t size) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), size);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(samples.cols), static_cast<png_uint_32>(samples.rows), 8,
               colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < samples.rows; ++y) png_write_row(png, const_cast<png_bytep>(samples.ptr<png_byte>(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A palette PNG (with a transparency entry) written through libpng.
inline std::string palette_png(int width, int height) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t size) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), size);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[2] = {{200, 30, 30}, {20, 20, 220}};
  png_set_PLTE(png, info, colours, 2);
  png_byte alpha[1] = {128};
  png_set_tRNS(png, info, alpha, 1, nullptr);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) row[static_cast<std::size_t>(x)] = static_cast<png_byte>(x < width / 2 ? 0 : 1);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace cw::photo_fixture
