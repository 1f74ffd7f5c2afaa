/*
 * Turns the pages of a PDF into grey JPEG pictures, optionally worn the way weak toner, a crooked
 * feed and a noisy scanner would wear them, and can wrap those pictures into a new PDF. A page is
 * rendered to a grey matrix, passed through the wear steps and then encoded. The random generator
 * is handed along by reference, so a given seed and the same sequence of pages give the same
 * noise. The new PDF is either written here byte by byte from the pictures alone, or built by the
 * shared emitter with the original words laid invisibly over them.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include "engine/core/errors.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_raster.h"

namespace cw::fixture {
namespace {

// Poppler's 32-bit ARGB lies in memory as B, G, R, A on a little-endian machine, which is why the
// conversion below reads it as BGRA.
cv::Mat render_grey(poppler::page& page, double dpi) {
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_argb32);
  poppler::image image = renderer.render_page(&page, dpi, dpi);
  if (!image.is_valid()) throw Error("page did not render");
  // This matrix borrows the image's buffer and must not outlive it; the conversion writes to a
  // buffer of its own, which is what gets returned. The row length is passed because rows may be
  // wider than width times 4.
  const cv::Mat argb(image.height(), image.width(), CV_8UC4, image.data(), static_cast<std::size_t>(image.bytes_per_row()));
  cv::Mat grey;
  cv::cvtColor(argb, grey, cv::COLOR_BGRA2GRAY);
  return grey;
}

// The page as a printer low on toner lays it down: full ink comes out at `print_ink`,
// and lighter still towards the middle of two vertical bands, where the drum is worn.
cv::Mat printed_lighter(const cv::Mat& page, const ScanOptions& options) {
  // With both levels at zero the print is full black and the page comes back as it is, sharing its
  // pixels rather than copying them.
  if (options.print_ink == 0 && options.print_fade_ink == 0) return page;
  // The worn bands are never darker than the rest: a fade level below print_ink, such as one left
  // at 0, is raised to it and the print comes out even.
  const int fade = std::max(options.print_fade_ink, options.print_ink);
  // Each band's middle and half-width, as shares of the page's width.
  constexpr std::array<std::pair<double, double>, 2> bands = {{{0.32, 0.09}, {0.71, 0.07}}};
  cv::Mat out(page.size(), CV_8U);
  std::vector<double> ink(static_cast<std::size_t>(page.cols));
  for (int x = 0; x < page.cols; ++x) {
    // The pixel's middle as a share of the width, so the bands fall in the same place at any
    // resolution.
    const double at = (x + 0.5) / page.cols;
    double worn = 0;
    for (const auto& [middle, half] : bands) {
      const double from_middle = std::abs(at - middle) / half;
      // A raised cosine: 1 at the band's middle, 0.5 halfway out, 0 at its edge, so the fade has
      // no visible seam.
      if (from_middle < 1) worn = std::max(worn, 0.5 + 0.5 * std::cos(from_middle * CV_PI));
    }
    // The level depends on the column alone, so it is worked out once per column. With print_ink
    // 105 and fade 140, a band's middle gets 140, halfway out 122.5, and outside the bands 105.
    ink[static_cast<std::size_t>(x)] = options.print_ink + (fade - options.print_ink) * worn;
  }
  for (int y = 0; y < page.rows; ++y) {
    const unsigned char* in = page.ptr<unsigned char>(y);
    unsigned char* row = out.ptr<unsigned char>(y);
    for (int x = 0; x < page.cols; ++x) {
      const double level = ink[static_cast<std::size_t>(x)];
      // Squeezes 0..255 into level..255: black becomes the level and white stays white. At level
      // 105 an input of 51 gives 105 + 51 * 150 / 255 = 135.
      row[x] = cv::saturate_cast<unsigned char>(level + in[x] * (255.0 - level) / 255.0);
    }
  }
  return out;
}

// The steps follow the paper's way: print, skew, tone of paper and ink, optics, sensor noise,
// smoothing. Changing the order changes the picture. The generator advances only when there is
// noise to draw.
cv::Mat degrade(const cv::Mat& printed, const ScanOptions& options, cv::RNG& random) {
  const cv::Mat page = printed_lighter(printed, options);
  cv::Mat out;
  const cv::Point2f centre(static_cast<float>(page.cols) / 2, static_cast<float>(page.rows) / 2);
  // The turn is about the centre and keeps the page's size, so corners may be cut off. What it
  // uncovers is filled with white, and since the tone step comes later, that filling takes the
  // paper's grey too.
  cv::warpAffine(page, out, cv::getRotationMatrix2D(centre, options.skew_degrees, 1.0), page.size(), cv::INTER_LINEAR,
                 cv::BORDER_CONSTANT, cv::Scalar(255));
  if (options.paper != 255 || options.ink != 0) {
    // A straight line taking 0 to ink and 255 to paper. With paper 228 and ink 34 the factor is
    // 194 / 255, so black lands on 34 and white on 228.
    out.convertTo(out, CV_8U, (options.paper - options.ink) / 255.0, options.ink);
  }
  // The optics blur what reaches the sensor; the sensor's noise is not blurred.
  if (options.blur_sigma > 0) cv::GaussianBlur(out, out, cv::Size(0, 0), options.blur_sigma);
  if (options.noise_sigma > 0) {
    // Signed 16-bit values, because noise goes both ways and a sum may leave 0..255. The
    // conversion back clips, so 250 + 9 ends as 255 and does not wrap round to black.
    cv::Mat noise(out.size(), CV_16S);
    random.fill(noise, cv::RNG::NORMAL, 0, options.noise_sigma);
    cv::Mat wide;
    out.convertTo(wide, CV_16S);
    wide += noise;
    wide.convertTo(out, CV_8U);
  }
  // Runs after the noise and so softens it as well, unlike the sigma blur above. OpenCV takes odd
  // kernel sizes only and, given sigma 0, derives it from the size; a size of 1 would change
  // nothing.
  if (options.blur_kernel > 1) cv::GaussianBlur(out, out, cv::Size(options.blur_kernel, options.blur_kernel), 0);
  return out;
}

// Poppler does not copy raw data, so the caller's string must stay alive and unchanged for as long
// as the returned document is in use.
std::unique_ptr<poppler::document> open_pdf(const std::string& pdf_bytes) {
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(pdf_bytes.data(), static_cast<int>(pdf_bytes.size())));
  if (!document) throw InvalidValue("fixture PDF does not open");
  return document;
}

}  // namespace

PagePicture page_picture(const std::string& pdf_bytes, int index, double dpi, int jpeg_quality,
                         const std::optional<PictureWear>& wear) {
  std::unique_ptr<poppler::document> source = open_pdf(pdf_bytes);
  std::unique_ptr<poppler::page> page(source->create_page(index));
  // Pages count from 0, and Poppler hands back null for an index outside the document.
  if (!page) throw InvalidValue("fixture PDF has no such page");
  cv::Mat grey = render_grey(*page, dpi);
  if (wear) {
    // A fresh generator for each picture, so its noise depends on its own seed and not on pictures
    // made before it.
    cv::RNG random(wear->seed);
    grey = degrade(grey,
                   ScanOptions{.dpi = dpi,
                               .skew_degrees = wear->skew_degrees,
                               .noise_sigma = wear->noise_sigma,
                               .blur_kernel = wear->blur_kernel,
                               .jpeg_quality = jpeg_quality,
                               .seed = wear->seed},
                   random);
  }
  std::vector<unsigned char> jpeg;
  // The matrix has one channel, so the JPEG is greyscale too.
  cv::imencode(".jpg", grey, jpeg, {cv::IMWRITE_JPEG_QUALITY, jpeg_quality});
  return PagePicture{.width = grey.cols, .height = grey.rows, .jpeg = std::string(jpeg.begin(), jpeg.end())};
}

ScanOptions office_scanner(double dpi) {
  // Noise after the blur, so 4 grey levels here are rougher than the kit's default 6
  // smoothed by its 3-pixel kernel. The same optics spread half a pixel at 200 dpi.
  return ScanOptions{.dpi = dpi,
                     .skew_degrees = 0.4,
                     .noise_sigma = 4.0,
                     .blur_kernel = 1,
                     .jpeg_quality = 85,
                     .blur_sigma = 0.5 * dpi / 200.0};
}

// Grey paper and washed-out ink: 194 levels between them instead of 255.
ScanOptions tired_office_scanner(double dpi) {
  ScanOptions options = office_scanner(dpi);
  options.paper = 228;
  options.ink = 34;
  return options;
}

// The scanner is the same but the print is weak: strokes start at level 105 and rise to 140 in the
// worn bands.
ScanOptions light_print_office_scanner(double dpi) {
  ScanOptions options = office_scanner(dpi);
  options.print_ink = 105;
  options.print_fade_ink = 140;
  return options;
}

// Every page of the PDF rendered and degraded, one random stream across the pages.
std::vector<PagePicture> scanned_pages(const std::string& pdf_bytes, const ScanOptions& options) {
  std::unique_ptr<poppler::document> source = open_pdf(pdf_bytes);
  // Drawing on through the pages gives each its own grain, while the seed still reproduces the
  // whole set.
  cv::RNG random(options.seed);
  std::vector<PagePicture> out;
  for (int index = 0; index < source->pages(); ++index) {
    std::unique_ptr<poppler::page> page(source->create_page(index));
    const cv::Mat scan = degrade(render_grey(*page, options.dpi), options, random);
    std::vector<unsigned char> jpeg;
    cv::imencode(".jpg", scan, jpeg, {cv::IMWRITE_JPEG_QUALITY, options.jpeg_quality});
    out.push_back(PagePicture{.width = scan.cols, .height = scan.rows, .jpeg = std::string(jpeg.begin(), jpeg.end())});
  }
  return out;
}

std::string to_scan_pdf(const std::string& pdf_bytes, const ScanOptions& options) {
  // Bare PDF bytes carry no list of words to lay back, so this request is refused here and served
  // by the overload taking a Document.
  if (options.keep_words) throw InvalidValue("keeping the words needs the document");
  std::unique_ptr<poppler::document> source = open_pdf(pdf_bytes);
  const std::vector<PagePicture> scans = scanned_pages(pdf_bytes, options);
  std::vector<std::string> bodies;
  std::vector<std::string> kids;
  // Objects: 1 catalog, 2 pages, then per page: image, content, page.
  for (int index = 0; index < source->pages(); ++index) {
    std::unique_ptr<poppler::page> page(source->create_page(index));
    const poppler::rectf box = page->page_rect();
    const PagePicture& scan = scans[static_cast<std::size_t>(index)];
    // Two objects are put in front at the end, so the next id is 3 plus what is already stored.
    // The first page gets image 3, content 4 and page 5; the second gets 6, 7 and 8.
    const int image_id = 3 + static_cast<int>(bodies.size());
    // The JPEG goes in as it is, since DCTDecode is the JPEG filter. Length counts its bytes
    // alone, not the line breaks around them.
    bodies.push_back("<< /Type /XObject /Subtype /Image /Width " + std::to_string(scan.width) + " /Height " +
                     std::to_string(scan.height) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode /Length " +
                     std::to_string(scan.jpeg.size()) + " >>\nstream\n" + scan.jpeg + "\nendstream");
    const std::string width = std::to_string(box.width());
    const std::string height = std::to_string(box.height());
    // An image is drawn into a unit square; this matrix stretches it to the page's size in points,
    // whatever its pixel count.
    const std::string content = "q " + width + " 0 0 " + height + " 0 0 cm /Im0 Do Q\n";
    bodies.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    const int page_id = 3 + static_cast<int>(bodies.size());
    bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + width + " " + height +
                     "] /Resources << /XObject << /Im0 " + std::to_string(image_id) + " 0 R >> >> /Contents " +
                     std::to_string(image_id + 1) + " 0 R >>");
    kids.push_back(std::to_string(page_id) + " 0 R");
  }
  std::string kid_list;
  for (const auto& kid : kids) kid_list += kid + " ";
  // The page tree goes in first and the catalog then in front of it, making them objects 2 and 1,
  // the ids that the page objects and the trailer refer to.
  bodies.insert(bodies.begin(), "<< /Type /Pages /Kids [" + kid_list + "] /Count " + std::to_string(kids.size()) + " >>");
  bodies.insert(bodies.begin(), "<< /Type /Catalog /Pages 2 0 R >>");
  std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // The cross-reference table needs the byte position where each object starts, so it is taken
    // before the object is appended.
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // Entry 0 heads the list of free objects and is counted too: three pages make 11 objects and a
  // table of 12 entries.
  out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[24];
    // The format demands entries of exactly 20 bytes, line end included, which is why a space
    // precedes the newline.
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

std::string to_scan_pdf(const Document& document, const ScanOptions& options) {
  const std::string printed = to_pdf(document);
  if (!options.keep_words) return to_scan_pdf(printed, options);
  // The words stay where they were printed, unseen; the pictures hold what a viewer sees.
  Document layer = document;
  // Works on a copy, so the caller's document is unchanged. The scanned pictures are taken from
  // the full print, so the layer keeps its words but drops each page's own pictures and wear.
  for (Page& page : layer.pages) {
    page.pictured.clear();
    page.wear.reset();
    for (TextItem& item : page.words) item.ink = Ink::kInvisible;
  }
  return to_pdf_over(layer, FontMode::kEmbeddedConflicting, scanned_pages(printed, options));
}

}  // namespace cw::fixture
