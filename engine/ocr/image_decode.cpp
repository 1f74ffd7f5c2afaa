/*
 * Turns a PNG or JPEG held in memory into an 8-bit RGB matrix, and reads an image's size from its
 * header bytes alone. `decode_image` takes the size first, so an image over the pixel limit is
 * refused before a library sees it, then picks libpng or libjpeg. Each library is run in two
 * guarded steps, header then pixels, with the output matrix allocated between them. A library
 * error jumps back into the guarded step, which returns false, and its caller throws the saved
 * message nested in ImageUnreadable. Both formats share the step that turns the pixels by their
 * EXIF orientation.
 */
#include "engine/ocr/image_decode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <png.h>

#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/opencv_threads.h"

namespace cw {
namespace {

// The caller has already checked that `at + width` lies within `bytes`, and `width` is at most 4.
// The cast to unsigned char stops a byte such as 0xFF from being sign-extended over the bits
// already gathered. Bytes 01 02 give 258.
std::uint32_t big_endian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::optional<ImageDimensions> png_dimensions(std::string_view bytes) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  // 24 bytes cover the signature (8), the first chunk's length and type (4 each), then width at 16
  // and height at 20.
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
    // In FF FF C0 the second FF may itself lead the marker, so the walk moves on by one byte, not
    // two.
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
      // From the length field on, a frame header holds length (2 bytes), precision (1), height (2)
      // and width (2), so height comes first and 7 bytes are needed.
      if (at + 7 > bytes.size()) return std::nullopt;
      return ImageDimensions{.width = big_endian(bytes, at + 5, 2), .height = big_endian(bytes, at + 3, 2)};
    }
    // The length counts its own two bytes and `at` stands on them, so the sum lands on the next
    // marker: a length of 16 at offset 4 leads to 20. Having refused lengths under 2, the walk
    // cannot stall here.
    at += length;
  }
  return std::nullopt;
}

[[noreturn]] void unreadable_because(const char* why) {
  try {
    // `throw_with_nested` keeps the exception being handled as the cause, so the reason has to be
    // thrown and caught first.
    throw InvalidValue(why);
  } catch (...) {
    std::throw_with_nested(ImageUnreadable());
  }
}

// The orientation tag of the first IFD of an EXIF block (with or without its
// "Exif\0\0" lead); 1 (as stored) when there is none or the block cannot be read.
int exif_orientation(const unsigned char* data, std::size_t size) {
  static constexpr unsigned char kLead[] = {'E', 'x', 'i', 'f', 0, 0};
  std::vector<unsigned char> block;
  // libexif looks for the lead, which a JPEG segment carries and a PNG eXIf chunk does not, so it
  // is put in front where absent.
  if (size < sizeof kLead || std::memcmp(data, kLead, sizeof kLead) != 0) block.assign(kLead, kLead + sizeof kLead);
  block.insert(block.end(), data, data + size);
  ExifData* exif = exif_data_new();
  if (exif == nullptr) throw std::bad_alloc();
  // Read the tags as they stand: no mandatory entries made up with default values.
  exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(exif, block.data(), static_cast<unsigned int>(block.size()));
  int orientation = 1;
  ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2) {
    // The entry belongs to `exif`, so its value is read before the unref below. The format and
    // size tests above ensure two bytes are there to read.
    orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
  }
  exif_data_unref(exif);
  return orientation;
}

// Upright by the EXIF orientation (values 2 to 8 mirror and turn; others leave it).
cv::Mat upright(const cv::Mat& pixels, int orientation) {
  cv::Mat across;
  // Orientations 5 to 8 are stored with rows and columns exchanged. For 6, the top-left pixel of a
  // 2-row, 3-column image stays in place in the 3-row transpose, and the left-right flip then puts
  // it top right: a quarter turn clockwise.
  if (orientation >= 5 && orientation <= 8) cv::transpose(pixels, across);
  cv::Mat out;
  switch (orientation) {
    case 2: cv::flip(pixels, out, 1); return out;
    case 3: cv::flip(pixels, out, -1); return out;
    case 4: cv::flip(pixels, out, 0); return out;
    case 5: return across;
    case 6: cv::flip(across, out, 1); return out;
    case 7: cv::flip(across, out, -1); return out;
    case 8: cv::flip(across, out, 0); return out;
    default: return pixels;
  }
}

// ---- JPEG. No object with a destructor lives in a frame longjmp leaves.

struct JpegErrors {
  jpeg_error_mgr manager;  // first, so the library's pointer is ours
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler never return. The text is formatted before the jump, because
// the caller reads it from `errors` afterwards.
void jpeg_fail(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void jpeg_quiet(j_common_ptr, int) {}

// The error manager is set before `jpeg_create_decompress`, which may already report through it.
// `info` points into `errors` in the same object, so a copy would point at the wrong one. The
// destructor also frees the library's memory when a failed step throws.
struct JpegDecoder {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  JpegDecoder() {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpeg_fail;
    errors.manager.emit_message = jpeg_quiet;
    jpeg_create_decompress(&info);
  }
  ~JpegDecoder() { jpeg_destroy_decompress(&info); }
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;
};

bool jpeg_head(JpegDecoder& decoder, std::string_view bytes) {
  // The jump target is valid only while this function is running, so `jpeg_pixels` sets its own.
  // Between the two, `decode_jpeg` only reads and sets fields of `info`.
  if (setjmp(decoder.errors.jump)) return false;
  jpeg_mem_src(&decoder.info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  // Segments are kept only if asked for before the header is read; 0xFFFF is enough for a whole
  // one.
  jpeg_save_markers(&decoder.info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&decoder.info, TRUE);
  return true;
}

bool jpeg_pixels(JpegDecoder& decoder, unsigned char* data, std::size_t stride) {
  if (setjmp(decoder.errors.jump)) return false;
  jpeg_start_decompress(&decoder.info);
  while (decoder.info.output_scanline < decoder.info.output_height) {
    JSAMPROW row = data + decoder.info.output_scanline * stride;
    if (jpeg_read_scanlines(&decoder.info, &row, 1) != 1) break;
  }
  jpeg_finish_decompress(&decoder.info);
  return true;
}

// Inks to light the way the photo decoders have always read Adobe's CMYK JPEGs.
cv::Mat cmyk_to_rgb(const cv::Mat& cmyk) {
  cv::Mat rgb(cmyk.rows, cmyk.cols, CV_8UC3);
  for (int y = 0; y < cmyk.rows; ++y) {
    const unsigned char* in = cmyk.ptr(y);
    unsigned char* out = rgb.ptr(y);
    for (int x = 0; x < cmyk.cols; ++x, in += 4, out += 3) {
      const int k = in[3];
      // 255 in a channel means no ink. With k = 200, a channel of 255 gives 200 and one of 0 gives
      // 200 - (51000 >> 8) = 1. The subtracted part never exceeds k, so the result stays within 0
      // to 255.
      for (int channel = 0; channel < 3; ++channel) out[channel] = static_cast<unsigned char>(k - ((255 - in[channel]) * k >> 8));
    }
  }
  return rgb;
}

cv::Mat decode_jpeg(std::string_view bytes) {
  JpegDecoder decoder;
  if (!jpeg_head(decoder, bytes)) unreadable_because(decoder.errors.message);
  int orientation = 1;
  // The first APP1 segment is read as the EXIF block.
  for (jpeg_saved_marker_ptr marker = decoder.info.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker != JPEG_APP0 + 1) continue;
    if (marker->data_length > 6 && std::memcmp(marker->data, "Exif\0\0", 6) == 0) {
      orientation = exif_orientation(marker->data, marker->data_length);
    }
    // The search ends at the first APP1 segment even if it has another lead, leaving the
    // orientation at 1.
    break;
  }
  // libjpeg does not convert four-component images to RGB, so they are taken as CMYK and converted
  // afterwards.
  const bool inks = decoder.info.num_components == 4;
  decoder.info.out_color_space = inks ? JCS_CMYK : JCS_RGB;
  cv::Mat pixels(static_cast<int>(decoder.info.image_height), static_cast<int>(decoder.info.image_width),
                 inks ? CV_8UC4 : CV_8UC3, cv::Scalar::all(0));
  if (!jpeg_pixels(decoder, pixels.data, pixels.step)) unreadable_because(decoder.errors.message);
  return upright(inks ? cmyk_to_rgb(pixels) : pixels, orientation);
}

// ---- PNG

struct PngSource {
  std::string_view bytes;
  std::size_t at = 0;
  char message[256] = {};
};

void png_fail(png_structp png, png_const_charp message) {
  auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
  // The message is copied before the jump, which abandons the library frames its text may lie in;
  // a longer one is cut to fit.
  std::snprintf(source->message, sizeof source->message, "%s", message);
  png_longjmp(png, 1);
}

void png_quiet(png_structp, png_const_charp) {}

void png_take(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // `at` never passes the end of `bytes`, so the subtraction cannot wrap. `png_error` does not
  // return, so the copy below runs only when enough bytes remain.
  if (source->bytes.size() - source->at < length) png_error(png, "the PNG data ends early");
  std::memcpy(out, source->bytes.data() + source->at, length);
  source->at += length;
}

// libpng holds the address of `source` for both errors and reading, so the object must stay where
// it was built.
struct PngDecoder {
  PngSource source;
  png_structp png = nullptr;
  png_infop info = nullptr;
  explicit PngDecoder(std::string_view bytes) : source{.bytes = bytes} {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, png_fail, png_quiet);
    if (png != nullptr) info = png_create_info_struct(png);
    if (png == nullptr || info == nullptr) throw std::bad_alloc();
    png_set_read_fn(png, &source, png_take);
  }
  ~PngDecoder() { png_destroy_read_struct(&png, &info, nullptr); }
  PngDecoder(const PngDecoder&) = delete;
  PngDecoder& operator=(const PngDecoder&) = delete;
};

// Eight-bit RGB whatever the file holds: palettes and grey expanded, 16 bits cut to
// their high byte, transparency dropped.
bool png_head(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int colour = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  png_set_strip_alpha(png);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  // A palette's colour type includes the colour bit, so palettes skip both grey steps. One-bit
  // grey becomes 0 or 255.
  if ((colour & PNG_COLOR_MASK_COLOR) == 0 && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if ((colour & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  // Comes after every transformation is set: from here on the reported row size is that of the
  // converted rows.
  png_read_update_info(png, info);
  return true;
}

bool png_pixels(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // Reads the chunks after the pixels as well, so an eXIf chunk placed there is found.
  png_read_end(png, info);
  return true;
}

cv::Mat decode_png(std::string_view bytes) {
  PngDecoder decoder(bytes);
  if (!png_head(decoder.png, decoder.info)) unreadable_because(decoder.source.message);
  cv::Mat pixels(static_cast<int>(png_get_image_height(decoder.png, decoder.info)),
                 static_cast<int>(png_get_image_width(decoder.png, decoder.info)), CV_8UC3, cv::Scalar::all(0));
  // libpng writes rows of its own computed size, so that must match the matrix: 300 bytes for 100
  // pixels.
  if (png_get_rowbytes(decoder.png, decoder.info) != pixels.step) unreadable_because("unexpected PNG row size");
  std::vector<png_bytep> rows(static_cast<std::size_t>(pixels.rows));
  for (int row = 0; row < pixels.rows; ++row) rows[static_cast<std::size_t>(row)] = pixels.ptr(row);
  if (!png_pixels(decoder.png, decoder.info, rows.data())) unreadable_because(decoder.source.message);
  png_uint_32 size = 0;
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(decoder.png, decoder.info, &size, &exif) != 0 && exif != nullptr) {
    return upright(pixels, exif_orientation(exif, size));
  }
  return pixels;
}

}  // namespace

std::optional<ImageDimensions> image_dimensions(std::string_view bytes) {
  if (auto png = png_dimensions(bytes)) return png;
  return jpeg_dimensions(bytes);
}

cv::Mat decode_image(std::string_view bytes) {
  opencv_on_callers_thread();
  const std::optional<ImageDimensions> dimensions = image_dimensions(bytes);
  if (!dimensions) unreadable_because("not a PNG or JPEG image");
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) unreadable_because("too many bytes");
  if (dimensions->width * dimensions->height > MAX_IMAGE_PIXELS) unreadable_because("too many pixels");
  // Bytes without a PNG header got their dimensions from the JPEG walk, so they go to libjpeg.
  return png_dimensions(bytes) ? decode_png(bytes) : decode_jpeg(bytes);
}

}  // namespace cw
