// open_upright: the photo's declared size first, then every pixel, then its EXIF turn.
// Decoded with libjpeg and libpng themselves: a file cut short is an error there, and
// grey, alpha and 16-bit samples stay as the file holds them.
#include "engine/intake/images.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>
#include <libexif/exif-data.h>
#include <png.h>

#include <opencv2/core.hpp>

namespace cw {
namespace {

// What the decoder said when it gave up; nested inside an image_unreadable refusal.
class DecodeFailure : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "DecodeFailure"; }
};

// The inner throw exists only to be current when throw_with_nested runs, which attaches it to the
// refusal. Callers catch ImageRefused and can reach the cause through std::rethrow_if_nested.
[[noreturn]] void unreadable(const std::string& cause) {
  try {
    throw DecodeFailure(cause);
  } catch (...) {
    std::throw_with_nested(ImageRefused(PhotoRefusal::image_unreadable));
  }
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The declared size, each side counted as at least 1, against the decoder's ceiling
// and then the caller's limit; nothing has been decoded yet.
void test_declared_size(std::int64_t width, std::int64_t height, const CaptureLimits& limits) {
  // Computed in 64 bits because two large PNG sides overflow 32. A size of 0 by 5000 counts as
  // 5000 pixels. The ceiling is tested first, so a size over both limits is image_unreadable, not
  // image_too_large.
  const std::int64_t pixels = std::max<std::int64_t>(width, 1) * std::max<std::int64_t>(height, 1);
  if (pixels > DECODER_PIXEL_CEILING) unreadable("the declared image size exceeds the decoder's pixel ceiling");
  if (pixels > limits.max_pixels) throw ImageRefused(PhotoRefusal::image_too_large);
}

// Tag 274 of an EXIF block (with or without its "Exif\0\0" lead); 1 when absent.
int exif_orientation(const unsigned char* data, std::size_t size) {
  static constexpr unsigned char kLead[] = {'E', 'x', 'i', 'f', 0, 0};
  std::vector<unsigned char> block;
  // libexif expects the lead, which a JPEG marker carries and a PNG eXIf chunk normally lacks, so
  // it is put in front when missing.
  if (size < sizeof kLead || std::memcmp(data, kLead, sizeof kLead) != 0) block.assign(kLead, kLead + sizeof kLead);
  block.insert(block.end(), data, data + size);
  ExifData* exif = exif_data_new();
  if (exif == nullptr) throw std::bad_alloc();
  // Read the tags as they stand: no mandatory entries made up with default values.
  exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(exif, block.data(), static_cast<unsigned int>(block.size()));
  int orientation = 1;
  ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  // exif_get_short reads two bytes, so type, count and size are checked first; an entry of another
  // shape leaves the orientation at 1. The value itself is not range-checked, as turned leaves
  // unknown values alone.
  if (entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2) {
    orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
  }
  // Releases the entry as well, so the value has to be read before this.
  exif_data_unref(exif);
  return orientation;
}

// ---- JPEG. Neither stage keeps an object with a destructor in a frame longjmp leaves.

struct JpegErrors {
  jpeg_error_mgr manager;  // first, so the library's pointer is ours
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit never return. The jump lands in whichever of jpeg_head or
// jpeg_pixels is running, so a library call that can fail belongs inside one of them: once they
// return, the saved jump point is dead.
void jpeg_fail(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// The library fills a file that ends early with grey and only warns: here that is a failure.
void jpeg_message(j_common_ptr info, int level) {
  // Levels from 0 up are trace messages; -1 is a warning about damaged data. Warnings other than
  // the two below are only counted, and decoding goes on.
  if (level >= 0) return;
  const int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) jpeg_fail(info);
  info->err->num_warnings++;
}

// Saving APP1 must be requested before the header is read, or the EXIF block is discarded. 0xFFFF
// is large enough to keep a marker whole.
bool jpeg_head(jpeg_decompress_struct* info, JpegErrors* errors, std::FILE* file) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_decompress(info);
  jpeg_stdio_src(info, file);
  jpeg_save_markers(info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(info, TRUE);
  return true;
}

// Sets its own jump point because the frame of jpeg_head is gone. The library advances
// output_scanline itself, and using stride instead of the width allows for padded rows.
bool jpeg_pixels(jpeg_decompress_struct* info, JpegErrors* errors, unsigned char* data, std::size_t stride) {
  if (setjmp(errors->jump)) return false;
  jpeg_start_decompress(info);
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = data + info->output_scanline * stride;
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

// info points at errors inside the same object, so a copy would report into the wrong one; hence
// the deleted copies. Zeroed info lets the destructor run even when creation failed early.
struct JpegDecoder {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  JpegDecoder() {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpeg_fail;
    errors.manager.emit_message = jpeg_message;
  }
  ~JpegDecoder() { jpeg_destroy_decompress(&info); }
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;
};

Photo decode_jpeg(std::FILE* file, const CaptureLimits& limits, int& orientation) {
  JpegDecoder decoder;
  if (!jpeg_head(&decoder.info, &decoder.errors, file)) unreadable(decoder.errors.message);
  // Stands between header and allocation, so an oversized photo is refused before memory is taken
  // for its pixels.
  test_declared_size(decoder.info.image_width, decoder.info.image_height, limits);
  // APP1 also carries other data such as XMP, so the lead is checked and the first EXIF block
  // wins. This must come before jpeg_pixels, because jpeg_finish_decompress releases the saved
  // markers.
  for (jpeg_saved_marker_ptr marker = decoder.info.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6 && std::memcmp(marker->data, "Exif\0\0", 6) == 0) {
      orientation = exif_orientation(marker->data, marker->data_length);
      break;
    }
  }
  Photo photo;
  int channels = 3;
  // The output colour space has to be chosen before jpeg_start_decompress. YCCK is converted to
  // CMYK by the library, and colour files come out in RGB order, not OpenCV's usual BGR.
  switch (decoder.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
      decoder.info.out_color_space = JCS_GRAYSCALE;
      photo.format = PixelFormat::grey;
      channels = 1;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      decoder.info.out_color_space = JCS_CMYK;
      // Adobe's writers store the inks inverted.
      photo.format = decoder.info.saw_Adobe_marker ? PixelFormat::cmyk_inverted : PixelFormat::cmyk;
      channels = 4;
      break;
    default:
      decoder.info.out_color_space = JCS_RGB;
      photo.format = PixelFormat::rgb;
      break;
  }
  // The image size is also the output size, since no scaling is requested. The channel count must
  // agree with the colour space set above, or rows would overrun the buffer.
  photo.pixels.create(static_cast<int>(decoder.info.image_height), static_cast<int>(decoder.info.image_width),
                      CV_8UC(channels));
  if (!jpeg_pixels(&decoder.info, &decoder.errors, photo.pixels.data, photo.pixels.step)) {
    unreadable(decoder.errors.message);
  }
  return photo;
}

// ---- PNG

struct PngErrors {
  char message[256] = {};
};

// libpng requires that this not return. The text is copied, cut to 255 characters if need be,
// before the jump to the stage that is running.
void png_fail(png_structp png, png_const_charp message) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  std::snprintf(errors->message, sizeof errors->message, "%s", message);
  png_longjmp(png, 1);
}
// Replaces libpng's default handler, which prints warnings to stderr.
void png_quiet(png_structp, png_const_charp) {}

bool png_head(png_structp png, png_infop info, std::FILE* file) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  return true;
}

// Samples as stored: palettes expanded, low-bit grey widened to 8 bits, 16 bits kept.
bool png_transforms(png_structp png, png_infop info) {
  // The transforms must be registered before png_read_update_info, which makes the getters
  // describe the converted rows. PNG stores 16-bit samples big-endian, so they are swapped for a
  // little-endian host. Interlace handling lets png_read_image merge all passes of an interlaced
  // file.
  if (setjmp(png_jmpbuf(png))) return false;
  const int colour = png_get_color_type(png, info);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_bit_depth(png, info) == 16) png_set_swap(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

bool png_pixels(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // An eXIf chunk may also follow the image data.
  png_read_end(png, info);
  return true;
}

// libpng keeps the address of errors, so the object must stay where it was built and can't be
// copied.
struct PngDecoder {
  PngErrors errors;
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngDecoder() {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, png_fail, png_quiet);
    if (png != nullptr) info = png_create_info_struct(png);
    if (png == nullptr || info == nullptr) throw std::bad_alloc();
  }
  ~PngDecoder() { png_destroy_read_struct(&png, &info, nullptr); }
  PngDecoder(const PngDecoder&) = delete;
  PngDecoder& operator=(const PngDecoder&) = delete;
};

Photo decode_png(std::FILE* file, const CaptureLimits& limits, int& orientation) {
  PngDecoder decoder;
  if (!png_head(decoder.png, decoder.info, file)) unreadable(decoder.errors.message);
  test_declared_size(png_get_image_width(decoder.png, decoder.info), png_get_image_height(decoder.png, decoder.info),
                     limits);
  // Taken before the transforms, after which a palette image reports itself as RGB and could no
  // longer be told apart.
  const int colour = png_get_color_type(decoder.png, decoder.info);
  if (!png_transforms(decoder.png, decoder.info)) unreadable(decoder.errors.message);
  // Taken after the transforms, because a palette image's one channel has by now become three or
  // four.
  const int channels = png_get_channels(decoder.png, decoder.info);
  const int depth = png_get_bit_depth(decoder.png, decoder.info) == 16 ? CV_16U : CV_8U;
  Photo photo;
  photo.format = colour == PNG_COLOR_TYPE_PALETTE ? PixelFormat::palette
                 : channels == 1                  ? PixelFormat::grey
                 : channels == 2                  ? PixelFormat::grey_alpha
                 : channels == 3                  ? PixelFormat::rgb
                                                  : PixelFormat::rgb_alpha;
  photo.pixels.create(static_cast<int>(png_get_image_height(decoder.png, decoder.info)),
                      static_cast<int>(png_get_image_width(decoder.png, decoder.info)), CV_MAKETYPE(depth, channels));
  // The row table lives in this frame, outside png_pixels, so a jump there skips no destructor.
  std::vector<png_bytep> rows(static_cast<std::size_t>(photo.pixels.rows));
  for (int row = 0; row < photo.pixels.rows; ++row) rows[static_cast<std::size_t>(row)] = photo.pixels.ptr(row);
  if (!png_pixels(decoder.png, decoder.info, rows.data())) unreadable(decoder.errors.message);
  png_uint_32 size = 0;
  png_bytep exif = nullptr;
  // Asked only after png_read_end, so a chunk behind the pixels is found too. The bytes belong to
  // the decoder and are used while it lives; without a chunk, orientation stays as the caller set
  // it.
  if (png_get_eXIf_1(decoder.png, decoder.info, &size, &exif) != 0 && exif != nullptr) {
    orientation = exif_orientation(exif, size);
  }
  return photo;
}

// Undoes the stored turn. Values 5 to 8 swap the sides: 4000 by 3000 with orientation 6 becomes
// 3000 by 4000. Value 1 and unknown ones return the same pixel buffer without a copy.
cv::Mat turned(const cv::Mat& pixels, int orientation) {
  cv::Mat out;
  switch (orientation) {
    case 2: cv::flip(pixels, out, 1); return out;
    case 3: cv::rotate(pixels, out, cv::ROTATE_180); return out;
    case 4: cv::flip(pixels, out, 0); return out;
    case 5: cv::transpose(pixels, out); return out;
    case 6: cv::rotate(pixels, out, cv::ROTATE_90_CLOCKWISE); return out;
    // Mirrors across the other diagonal: in an image of H rows and W columns, the pixel at row r,
    // column c moves to (c, r), then to (W-1-c, H-1-r).
    case 7: {
      cv::Mat across;
      cv::transpose(pixels, across);
      cv::rotate(across, out, cv::ROTATE_180);
      return out;
    }
    case 8: cv::rotate(pixels, out, cv::ROTATE_90_COUNTERCLOCKWISE); return out;
    default: return pixels;
  }
}

}  // namespace

Photo open_upright(const std::filesystem::path& path, const CaptureLimits& limits) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) unreadable("the file could not be opened");
  unsigned char head[8] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, file.get());
  // The decoders read from the start, signature included, so the bytes taken for the test are
  // given back.
  if (std::fseek(file.get(), 0, SEEK_SET) != 0) unreadable("the file could not be read");
  static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  int orientation = 1;
  Photo photo;
  // The format is chosen by content, never by file extension. got is tested first, so a short file
  // can't match on the zeros that fill head.
  if (got == sizeof head && std::memcmp(head, kPng, sizeof kPng) == 0) {
    photo = decode_png(file.get(), limits, orientation);
  } else if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
    photo = decode_jpeg(file.get(), limits, orientation);
  } else {
    unreadable(got == 0 ? "the file is empty" : "the file is neither a JPEG nor a PNG image");
  }
  file.reset();
  photo.pixels = turned(photo.pixels, orientation);
  return photo;
}

}  // namespace cw
