#include "app/intake/pages/pages_pdf.h"

#include <string>

#include <png.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include "engine/core/errors.h"
#include "engine/intake/photos.h"

namespace cw {
namespace {

struct PagePixels {
  int width = 0;
  int height = 0;
  bool colour = false;
  std::string samples;
};

PagePixels read_png(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    throw IoError("a page image could not be read");
  }
  PagePixels page;
  page.colour = (image.format & PNG_FORMAT_FLAG_COLOR) != 0;
  image.format = page.colour ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
  page.width = static_cast<int>(image.width);
  page.height = static_cast<int>(image.height);
  page.samples.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, page.samples.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    throw IoError("a page image could not be read");
  }
  return page;
}

// Multiplied before divided, in floating point: 2480 pixels make 892.8 points.
double points(int pixels) { return pixels * POINTS_PER_INCH / RENDER_DPI; }

std::string number(double value) { return QUtil::double_to_string(value, 6, true); }

// The image is drawn a ten-thousandth of a point inside the page on every side. A renderer
// covers the pixels from floor(left) to floor(right) inclusive: an image edge landing on a
// whole pixel (or a rounding error above it) would spread the image over one pixel more
// and resample it. Inset, it covers exactly the page's pixels, one image pixel each.
constexpr double kInset = 0.0001;

}  // namespace

void pages_pdf(const std::vector<std::filesystem::path>& pages, const std::filesystem::path& out) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFPageDocumentHelper document(pdf);
  for (const std::filesystem::path& path : pages) {
    PagePixels pixels = read_png(path);
    const double width = points(pixels.width);
    const double height = points(pixels.height);

    QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf);
    QPDFObjectHandle image_dict = image.getDict();
    image_dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    image_dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    image_dict.replaceKey("/Width", QPDFObjectHandle::newInteger(pixels.width));
    image_dict.replaceKey("/Height", QPDFObjectHandle::newInteger(pixels.height));
    image_dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(pixels.colour ? "/DeviceRGB" : "/DeviceGray"));
    image_dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    // Left unfiltered here: the writer compresses every stream with Flate.
    image.replaceStreamData(pixels.samples, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());

    const std::string drawing = "q " + number(width - 2 * kInset) + " 0 0 " + number(height - 2 * kInset) + " " +
                                number(kInset) + " " + number(kInset) + " cm /Im0 Do Q";
    QPDFObjectHandle content = QPDFObjectHandle::newStream(&pdf, drawing);

    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                                     QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0),
                                     QPDFObjectHandle::newReal(width, 6, true),
                                     QPDFObjectHandle::newReal(height, 6, true)}));
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Im0", image);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", content);
    document.addPage(pdf.makeIndirectObject(page), false);
  }
  QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
  info.replaceKey("/Author", QPDFObjectHandle::newString(""));
  info.replaceKey("/Creator", QPDFObjectHandle::newString(""));
  info.replaceKey("/Producer", QPDFObjectHandle::newString(""));
  pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));

  QPDFWriter writer(pdf, out.c_str());
  writer.setDeterministicID(true);
  writer.setCompressStreams(true);
  writer.write();
}

}  // namespace cw
