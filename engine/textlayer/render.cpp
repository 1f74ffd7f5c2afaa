#include "engine/textlayer/render.h"

#include <cmath>
#include <set>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "engine/textlayer/content_interpreter.h"
#include "engine/textlayer/font_audit.h"
#include "engine/textlayer/internal/pdf_values.h"

namespace cw {
namespace {

// Page trees are shallow; a longer /Parent chain is a loop or a hostile file.
constexpr int kMaxParentDepth = 256;

QPDFObjectHandle inherited(QPDFObjectHandle page, const std::string& key) {
  std::set<const void*> seen;
  for (int depth = 0; depth < kMaxParentDepth && page.isDictionary(); ++depth) {
    if (!seen.insert(page.getObjectPtr()).second) break;
    if (page.hasKey(key)) return page.getKey(key);
    page = page.getKey("/Parent");
  }
  return QPDFObjectHandle::newNull();
}

std::array<double, 4> media_box(QPDFObjectHandle page) {
  QPDFObjectHandle box = inherited(page, "/MediaBox");
  std::array<double, 4> values{DEFAULT_MEDIA_BOX[0], DEFAULT_MEDIA_BOX[1], DEFAULT_MEDIA_BOX[2], DEFAULT_MEDIA_BOX[3]};
  if (!box.isArray() || box.getArrayNItems() != 4) return values;
  std::array<double, 4> read{};
  for (int i = 0; i < 4; ++i) {
    auto number = number_value(box.getArrayItem(i));
    if (!number) return values;
    read[i] = *number;
  }
  return read;
}

int rotation(QPDFObjectHandle page) {
  auto value = number_value(inherited(page, "/Rotate"));
  if (!value || !std::isfinite(*value)) return 0;
  long long degrees = static_cast<long long>(*value) % 360;
  return static_cast<int>(degrees < 0 ? degrees + 360 : degrees);
}

std::string page_content(QPDFObjectHandle page) {
  QPDFObjectHandle contents = page.getKey("/Contents");
  std::vector<QPDFObjectHandle> streams;
  if (contents.isStream()) {
    streams.push_back(contents);
  } else if (contents.isArray()) {
    for (int i = 0; i < contents.getArrayNItems(); ++i) {
      if (contents.getArrayItem(i).isStream()) streams.push_back(contents.getArrayItem(i));
    }
  }
  std::string content;
  for (QPDFObjectHandle& stream : streams) {
    if (content.size() >= PAGE_CONTENT_MAX_BYTES) throw ContentLimitExceeded("a page's content is too large");
    content += stream_data(stream, PAGE_CONTENT_MAX_BYTES - content.size());
    content += '\n';  // streams of one page join at a token boundary
  }
  return content;
}

std::vector<QPDFObjectHandle> document_pages(QPDF& pdf) {
  std::vector<QPDFObjectHandle> pages;
  for (QPDFPageObjectHelper& helper : QPDFPageDocumentHelper(pdf).getAllPages()) pages.push_back(helper.getObjectHandle());
  if (!pages.empty()) return pages;
  // Without a usable page tree, the page objects the cross-reference tables hold.
  for (QPDFObjectHandle& object : pdf.getAllObjects()) {
    if (object.isDictionary() && literal_text(resolved_key(object, "/Type")) == "Page") pages.push_back(object);
  }
  return pages;
}

}  // namespace

Matrix page_matrix(const std::array<double, 4>& box, int rotation) {
  auto [x0, y0, x1, y1] = box;
  switch (rotation) {
    case 90:
      return {0, -1, 1, 0, -y0, x1};
    case 180:
      return {-1, 0, 0, -1, x1, y1};
    case 270:
      return {0, 1, -1, 0, y1, -x0};
    default:
      return {1, 0, 0, 1, -x0, -y0};
  }
}

RenderResult render_document(const std::string& data, const std::string& document_ref) {
  RenderResult result{.pages = {}, .registry = std::make_unique<FontResourceRegistry>(document_ref), .raw_fonts = {}};
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  pdf.processMemoryFile("input", data.data(), data.size(), "");
  ResourceScopeAllocator scopes;
  RenderSession session{.registry = *result.registry, .scopes = scopes};
  int number = 0;
  for (QPDFObjectHandle& page : document_pages(pdf)) {
    session.page_number = ++number;
    session.form_runs = 0;
    std::array<double, 4> box = media_box(page);
    Matrix ctm = page_matrix(box, rotation(page));
    BoundingBox turned = envelope(ctm, box[0], box[1], box[2], box[3]);
    PageLayout layout{.number = number, .width = turned.x1 - turned.x0, .height = turned.y1 - turned.y0, .items = {}};
    interpret_content(session, inherited(page, "/Resources"), page_content(page), ctm, layout.items);
    result.pages.push_back(std::move(layout));
  }
  // Font dictionaries may still be references into the file: read them while it is open.
  result.raw_fonts = raw_font_resources(*result.registry);
  return result;
}

}  // namespace cw
