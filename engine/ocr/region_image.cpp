/*
 * Draws a region of a PDF page and encodes it as PNG in memory with libpng. render_region_png gets
 * the pixels, png_of owns the libpng structs, and encode makes the writing calls, whose bytes
 * png_append adds to a string. A libpng error jumps back into encode, which returns false; png_of
 * then frees the structs before it throws.
 */
#include "engine/ocr/region_image.h"

#include <csetjmp>
#include <new>

#include <png.h>
#include <zlib.h>

#include "engine/core/errors.h"
#include "engine/ocr/page_render.h"
#include "engine/ocr/pdf_document.h"

namespace cw {
namespace {

void png_append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void png_no_flush(png_structp) {}

// The first error ends the encoding; its text is not kept.
void png_stop(png_structp png, png_const_charp) { png_longjmp(png, 1); }

bool encode(png_structp png, png_infop info, const cv::Mat& rgb, std::string& out) {
  // setjmp returns 0 on the first pass and nonzero when png_stop jumps back here. That jump runs
  // no destructors, so keep objects that need one out of this function; the output string belongs
  // to the caller.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, png_append, png_no_flush);
  // Tuned for speed: one cheap filter and the fastest deflate, runs of white kept short.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_compression_strategy(png, Z_RLE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rgb.cols), static_cast<png_uint_32>(rgb.rows), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int row = 0; row < rgb.rows; ++row) png_write_row(png, rgb.ptr(row));
  png_write_end(png, info);
  return true;
}

std::string png_of(const cv::Mat& rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_stop, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // One test covers both allocations, since info stays null when png could not be made.
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    throw std::bad_alloc();
  }
  std::string out;
  const bool written = encode(png, info, rgb, out);
  png_destroy_write_struct(&png, &info);
  if (!written) throw InvalidValue("the region could not be encoded");
  return out;
}

}  // namespace

std::string render_region_png(const std::filesystem::path& path, int page, const Region& box, int dpi, int rotation) {
  cv::Mat pixels;
  {
    // The inner scope closes the document before the encoding starts; only the rendered pixels
    // outlive it.
    const std::unique_ptr<PdfDocument> document = PdfDocument::open_file(path);
    // Pages count from 1 in this function and from 0 in render_page.
    pixels = render_page(*document, page - 1, dpi, box, rotation).image;
  }
  if (pixels.empty()) throw InvalidValue("the region lies outside the page");
  return png_of(pixels.isContinuous() ? pixels : pixels.clone());
}

}  // namespace cw
