#pragma once
// Renders every page of a PDF at character level, with every declared font
// resource registered and the raw font facts read before the document closes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/textlayer/font_registry.h"
#include "engine/textlayer/page_layout.h"
#include "engine/textlayer/vocabulary.h"

namespace cw {

struct RenderResult {
  std::vector<PageLayout> pages;
  std::unique_ptr<FontResourceRegistry> registry;
  std::vector<RawFontResource> raw_fonts;
};

struct RenderOptions {
  // Pages interpreted from the first; none means all.
  std::optional<int> page_limit = std::nullopt;
  // The raw font facts are only needed by the gate.
  bool audit_fonts = true;
  // Where set, each page is handed here as soon as it is interpreted and not kept in
  // the result, so a long document never holds every page's characters at once. The
  // callee may take the page's items; what is left is cleared and its room kept for
  // the next page. The document's page count comes with each page, so the callee can
  // size what it keeps across pages.
  std::function<void(PageLayout&, std::size_t page_count)> on_page = nullptr;
  // Where set, called once every page is interpreted, while the file is still open,
  // so the font objects the registry holds can still be read.
  std::function<void(const FontResourceRegistry&)> before_close = nullptr;
};

// Interprets the PDF held in `data`. Any failure of the PDF layer or the
// interpreter passes out as thrown.
RenderResult render_document(const std::string& data, const std::string& document_ref, const RenderOptions& options = {});

}  // namespace cw
