#include "engine/textlayer/probes.h"

#include <algorithm>

#include <qpdf/QPDF.hh>

#include "engine/core/errors.h"
#include "engine/textlayer/fragments.h"
#include "engine/textlayer/internal/pdf_values.h"
#include "engine/textlayer/pages.h"
#include "engine/textlayer/render.h"
#include "engine/textlayer/words.h"

namespace cw {
namespace {

// The probe's own document reference: never leaves this file.
constexpr const char* kProbeRef = "probe";

void collect_images(const std::vector<LayoutItem>& items, int page, std::vector<ImageBox>& out) {
  for (const LayoutItem& item : items) {
    if (const auto* image = std::get_if<LayoutImage>(&item.value)) {
      out.push_back({page, image->bbox.x0, image->bbox.y0, image->bbox.x1, image->bbox.y1});
    } else if (const auto* figure = std::get_if<LayoutFigure>(&item.value)) {
      collect_images(figure->items, page, out);
    }
  }
}

// Plain text of one page: words on a printed line joined by one space, lines from
// the top down, all in one text box.
std::string plain_text(const PageLayout& layout) {
  PageWordsResult words = group_words(iter_chars(layout), layout.number, kProbeRef);
  std::vector<std::vector<const PrimitiveToken*>> lines = fragment_lines(words.tokens);
  std::reverse(lines.begin(), lines.end());
  std::string text;
  for (const auto& line : lines) {
    std::string joined;
    for (const PrimitiveToken* token : line) joined += (joined.empty() ? "" : " ") + token->text;
    text += joined + "\n";
  }
  if (!lines.empty()) text += "\n";
  return text + "\f";
}

}  // namespace

int page_count(const std::string& path) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  // From memory under a neutral description, so no QPDF message carries the path.
  const std::string data = read_file_bytes(path);
  pdf.processMemoryFile("input", data.data(), data.size());
  return static_cast<int>(enumerate_pages(pdf).size());
}

PdfProbe probe_pdf(const std::string& path) {
  int count = page_count(path);
  if (count == 0) return {.page_count = 0, .first_page_text = ""};
  RenderResult rendered = render_document(read_file_bytes(path), kProbeRef, {.page_limit = 1, .audit_fonts = false});
  return {.page_count = count, .first_page_text = rendered.pages.empty() ? "" : plain_text(rendered.pages.front())};
}

std::vector<ImageBox> image_boxes(const std::string& path) {
  RenderResult rendered = render_document(read_file_bytes(path), kProbeRef, {.page_limit = std::nullopt, .audit_fonts = false});
  std::vector<ImageBox> boxes;
  for (const PageLayout& page : rendered.pages) collect_images(page.items, page.number, boxes);
  return boxes;
}

}  // namespace cw
