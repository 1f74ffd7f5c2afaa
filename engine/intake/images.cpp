/*
 * Measures a decoded photo against the capture limits and writes its bare pixels out as a PNG.
 * Both paths first bring the samples to 8 bits and to one grey or three RGB channels, so later
 * steps meet just those two layouts. For the check, measure filters a reduced grey copy and reads
 * variance and shares from histograms, and refusal_of turns these numbers into a decision. For the
 * PNG, pixels_only hands row pointers to libpng, whose errors come back by longjmp and leave as
 * exceptions.
 */
#include "engine/intake/images.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <png.h>

#include "engine/intake/internal/resample.h"

namespace cw {
namespace {

using intake_internal::Kernel;
using intake_internal::resample;

// Halfway goes to the even integer, as the sizes of the grey copy and the strips need.
int round_even(double value) { return static_cast<int>(std::nearbyint(value)); }

bool is_grey(PixelFormat format) { return format == PixelFormat::grey || format == PixelFormat::grey_alpha; }

// 65535 is 255 * 257, so dividing by 257 maps 16 bits onto 0 to 255: 32896 becomes 128. An 8-bit
// photo comes back sharing its data, so callers must not write into the result.
cv::Mat to_8bit(const cv::Mat& pixels) {
  if (pixels.depth() == CV_8U) return pixels;
  cv::Mat out;
  pixels.convertTo(out, CV_MAKETYPE(CV_8U, pixels.channels()), 1.0 / 257.0);
  return out;
}

// 8-bit grey: the first sample of a grey photo, alpha dropped, never composited.
cv::Mat grey_samples(const cv::Mat& pixels8) {
  if (pixels8.channels() == 1) return pixels8;
  cv::Mat out;
  cv::extractChannel(pixels8, out, 0);
  return out;
}

// 8-bit RGB from any colour photo: alpha dropped, inks turned into light.
cv::Mat rgb_samples(const cv::Mat& pixels8, PixelFormat format) {
  cv::Mat out(pixels8.rows, pixels8.cols, CV_8UC3);
  const int channels = pixels8.channels();
  const bool inks = format == PixelFormat::cmyk || format == PixelFormat::cmyk_inverted;
  for (int y = 0; y < pixels8.rows; ++y) {
    const std::uint8_t* in = pixels8.ptr<std::uint8_t>(y);
    std::uint8_t* rgb = out.ptr<std::uint8_t>(y);
    for (int x = 0; x < pixels8.cols; ++x, in += channels, rgb += 3) {
      // With one or two channels there is no in[2] belonging to this pixel, so the first sample
      // fills all three.
      if (channels < 3) {
        rgb[0] = rgb[1] = rgb[2] = in[0];
      } else if (inks) {
        // Stored inverted, a sample is already the light left by its ink.
        const bool inverted = format == PixelFormat::cmyk_inverted;
        // Black dims the three lights alike, so each is multiplied by what black leaves over.
        // Adding 127 rounds to nearest: inks of 55 under a black of 127 give (200 * 128 + 127) /
        // 255 = 100.
        const int black = inverted ? in[3] : 255 - in[3];
        for (int c = 0; c < 3; ++c) {
          const int light = inverted ? in[c] : 255 - in[c];
          rgb[c] = static_cast<std::uint8_t>((light * black + 127) / 255);
        }
      } else {
        rgb[0] = in[0];
        rgb[1] = in[1];
        rgb[2] = in[2];
      }
    }
  }
  return out;
}

// ITU-R 601-2 luma in fixed point, rounded to nearest.
cv::Mat luma(const cv::Mat& rgb) {
  cv::Mat out(rgb.rows, rgb.cols, CV_8UC1);
  for (int y = 0; y < rgb.rows; ++y) {
    const std::uint8_t* in = rgb.ptr<std::uint8_t>(y);
    std::uint8_t* grey = out.ptr<std::uint8_t>(y);
    for (int x = 0; x < rgb.cols; ++x, in += 3) {
      // The weights add up to 1000, so white stays 255; pure red gives (76245 + 500) / 1000 = 76.
      grey[x] = static_cast<std::uint8_t>((in[0] * 299 + in[1] * 587 + in[2] * 114 + 500) / 1000);
    }
  }
  return out;
}

// A 3 x 3 filter over 8-bit grey; the outermost rows and columns keep the source pixel.
template <typename Response>
cv::Mat filter3(const cv::Mat& grey, Response response) {
  // The clone supplies the border, and the loops write the inner pixels alone. Responses read
  // grey, not out, so one result never feeds the next. An image under 3 pixels wide or high comes
  // back unchanged.
  cv::Mat out = grey.clone();
  for (int y = 1; y + 1 < grey.rows; ++y) {
    const std::uint8_t* above = grey.ptr<std::uint8_t>(y - 1);
    const std::uint8_t* row = grey.ptr<std::uint8_t>(y);
    const std::uint8_t* below = grey.ptr<std::uint8_t>(y + 1);
    std::uint8_t* result = out.ptr<std::uint8_t>(y);
    for (int x = 1; x + 1 < grey.cols; ++x) {
      result[x] = static_cast<std::uint8_t>(std::clamp(response(above, row, below, x), 0, 255));
    }
  }
  return out;
}

// The box must lie within the image, as nothing here clips it.
std::array<std::int64_t, 256> histogram(const cv::Mat& grey, const Box& box) {
  std::array<std::int64_t, 256> counts{};
  for (int y = box.top; y < box.bottom; ++y) {
    const std::uint8_t* row = grey.ptr<std::uint8_t>(y);
    for (int x = box.left; x < box.right; ++x) ++counts[row[x]];
  }
  return counts;
}

double share_at_or_above(const cv::Mat& grey, const Box& box, int level) {
  const auto counts = histogram(grey, box);
  std::int64_t total = 0;
  std::int64_t above = 0;
  for (int value = 0; value < 256; ++value) {
    total += counts[static_cast<std::size_t>(value)];
    if (value >= level) above += counts[static_cast<std::size_t>(value)];
  }
  // An empty box has a total of 0; dividing by 1 instead gives a share of 0 and not NaN.
  return static_cast<double>(above) / static_cast<double>(total == 0 ? 1 : total);
}

double variance(const cv::Mat& grey) {
  const auto counts = histogram(grey, Box{0, 0, grey.cols, grey.rows});
  double n = 0.0, sum = 0.0, squares = 0.0;
  for (int value = 0; value < 256; ++value) {
    const double count = static_cast<double>(counts[static_cast<std::size_t>(value)]);
    n += count;
    sum += count * value;
    squares += count * value * value;
  }
  if (n == 0.0) return 0.0;
  // Population variance from running sums: one pixel at 0 and one at 2 give (4 - 2 * 2 / 2) / 2 =
  // 1.
  return (squares - sum * sum / n) / n;
}

// Frees the libpng structures however pixels_only is left, also while one pointer is still null.
// libpng holds this object's address as its error pointer, so it must not move.
struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[256] = {};
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

// libpng requires that an error handler not return, so this one jumps to the setjmp in
// png_write_all.
void png_write_fail(png_structp png, png_const_charp message) {
  auto* writer = static_cast<PngWriter*>(png_get_error_ptr(png));
  std::snprintf(writer->message, sizeof writer->message, "%s", message);
  png_longjmp(png, 1);
}
void png_write_quiet(png_structp, png_const_charp) {}

// Returns false when a libpng call below reports an error. The jump skips destructors, so create
// no owning C++ object in here; file, pixels and row table belong to the caller.
bool png_write_all(png_structp png, png_infop info, std::FILE* file, const cv::Mat& pixels, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.cols), static_cast<png_uint_32>(pixels.rows), 8,
               pixels.channels() == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

cv::Mat grey_copy(const Photo& photo, int side) {
  const cv::Mat pixels8 = to_8bit(photo.pixels);
  const cv::Mat grey = is_grey(photo.format) ? grey_samples(pixels8) : luma(rgb_samples(pixels8, photo.format));
  const double scale = static_cast<double>(side) / std::max(grey.cols, grey.rows);
  // Written as a negation so that an empty photo, whose scale is infinite or NaN, also returns
  // here. The result may share its data with photo.pixels.
  if (!(scale < 1.0)) return grey;
  // With side 1000, a 4000 x 3000 photo has scale 0.25 and becomes 1000 x 750. The minimum of 1
  // keeps a very thin photo from losing a whole dimension.
  return resample(grey, std::max(1, round_even(grey.cols * scale)), std::max(1, round_even(grey.rows * scale)),
                  Kernel::triangle);
}

double edge_density(const cv::Mat& edges, const Box& box) { return share_at_or_above(edges, box, EDGE_LEVEL); }

// A cell's right edge is computed just as the next cell's left, so no gap can open: width 10 and
// grid 4 put the borders at 0, 2, 5, 7 and 10. The 64-bit product can't overflow. A grid finer
// than the image yields some empty cells.
Box MeasureRegions::cell(int gx, int gy) const {
  const auto at = [](int index, int size, int count) {
    return static_cast<int>(static_cast<std::int64_t>(index) * size / count);
  };
  return Box{at(gx, width, grid), at(gy, height, grid), at(gx + 1, width, grid), at(gy + 1, height, grid)};
}

// With edge_strip 0.03, a 1000 x 750 copy gets side strips 30 wide and top and bottom strips 22
// high. Strips overlap in the corners, which doesn't matter as each is judged by itself.
MeasureRegions measure_regions(int width, int height, const CaptureLimits& limits) {
  const int sx = std::max(1, round_even(width * limits.edge_strip));
  const int sy = std::max(1, round_even(height * limits.edge_strip));
  MeasureRegions regions;
  regions.strips = {Box{0, 0, width, sy}, Box{0, height - sy, width, height}, Box{0, 0, sx, height},
                    Box{width - sx, 0, width, height}};
  regions.middle = Box{width / 5, height / 5, width - width / 5, height - height / 5};
  regions.grid = std::max(1, limits.glare_grid);
  regions.width = width;
  regions.height = height;
  return regions;
}

Measures measure(const Photo& photo, const CaptureLimits& limits) {
  const cv::Mat grey = grey_copy(photo, limits.measure_side);
  // The offset of 128 leaves room for negative responses: a flat area reads 128, and variance
  // ignores a constant.
  const cv::Mat laplacian = filter3(grey, [](const std::uint8_t* above, const std::uint8_t* row,
                                             const std::uint8_t* below, int x) {
    return 128 + above[x] + below[x] + row[x - 1] + row[x + 1] - 4 * row[x];
  });
  // With no offset, flat areas read 0 and negative responses are clamped to 0, so an edge shows on
  // its brighter side.
  const cv::Mat edges = filter3(grey, [](const std::uint8_t* above, const std::uint8_t* row,
                                         const std::uint8_t* below, int x) {
    const int around = above[x - 1] + above[x] + above[x + 1] + row[x - 1] + row[x + 1] + below[x - 1] + below[x] +
                       below[x + 1];
    return 8 * row[x] - around;
  });
  const MeasureRegions regions = measure_regions(grey.cols, grey.rows, limits);
  Measures measures;
  measures.short_side = std::min(photo.width(), photo.height());
  measures.sharpness = variance(laplacian);
  // The busiest strip counts, so one busy side isn't averaged away by three quiet ones.
  for (const Box& strip : regions.strips) {
    measures.edge_strip_density = std::max(measures.edge_strip_density, edge_density(edges, strip));
  }
  measures.edge_middle_density = edge_density(edges, regions.middle);
  int blown = 0;
  for (int gy = 0; gy < regions.grid; ++gy) {
    for (int gx = 0; gx < regions.grid; ++gx) {
      // A cell counts by its own share of blown pixels, so bright pixels scattered thinly over the
      // page add nothing.
      if (share_at_or_above(grey, regions.cell(gx, gy), BLOWN) >= limits.glare_cell_blown) ++blown;
    }
  }
  measures.blown_cell_share = static_cast<double>(blown) / (static_cast<double>(regions.grid) * regions.grid);
  return measures;
}

// The order of the tests decides which refusal is reported when several apply.
std::optional<PhotoRefusal> refusal_of(const Measures& measures, const CaptureLimits& limits) {
  if (measures.short_side < limits.min_short_side) return PhotoRefusal::image_too_small;
  if (measures.sharpness < limits.min_sharpness) return PhotoRefusal::image_too_blurred;
  // If the middle has no edges, the ratio holds for any strip and edge_floor alone decides. With
  // edge_ratio 2, a strip at 0.10 against a middle at 0.06 is let through, as 0.10 is below 0.12.
  if (measures.edge_strip_density >= limits.edge_floor &&
      measures.edge_strip_density >= limits.edge_ratio * measures.edge_middle_density) {
    return PhotoRefusal::page_edge_cut_off;
  }
  if (measures.blown_cell_share >= limits.glare_cell_share) return PhotoRefusal::glare;
  return std::nullopt;
}

Checked check(const Photo& photo, const CaptureLimits& limits) {
  const Measures measures = measure(photo, limits);
  return Checked{.refusal = refusal_of(measures, limits), .measures = measures};
}

std::pair<int, int> pixels_only(const Photo& photo, const std::filesystem::path& out, const CaptureLimits& limits) {
  const cv::Mat pixels8 = to_8bit(photo.pixels);
  cv::Mat target = is_grey(photo.format) ? grey_samples(pixels8) : rgb_samples(pixels8, photo.format);
  const double scale = static_cast<double>(limits.max_side) / std::max(target.cols, target.rows);
  if (scale < 1.0) {
    target = resample(target, std::max(1, round_even(target.cols * scale)), std::max(1, round_even(target.rows * scale)),
                      Kernel::lanczos3);
  }
  if (!target.isContinuous()) target = target.clone();
  // The table points into target's memory, so it is built after the last reassignment of target.
  std::vector<png_bytep> rows(static_cast<std::size_t>(target.rows));
  for (int row = 0; row < target.rows; ++row) rows[static_cast<std::size_t>(row)] = target.ptr(row);

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(out.c_str(), "wb"), &std::fclose);
  if (!file) throw IoError("the PNG file could not be created");
  PngWriter writer;
  writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, png_write_fail, png_write_quiet);
  if (writer.png != nullptr) writer.info = png_create_info_struct(writer.png);
  if (writer.png == nullptr || writer.info == nullptr) throw std::bad_alloc();
  if (!png_write_all(writer.png, writer.info, file.get(), target, rows.data())) {
    throw IoError("the PNG file could not be written");
  }
  // Buffered bytes may be written out only now, so the result of fclose is tested too. Without
  // release the deleter would close the file a second time.
  if (std::fclose(file.release()) != 0) throw IoError("the PNG file could not be written");
  return {target.cols, target.rows};
}

}  // namespace cw
