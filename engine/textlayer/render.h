#pragma once
// Renders every page of a PDF at character level, with every declared font
// resource registered and the raw font facts read before the document closes.
#include <memory>
#include <string>
#include <vector>

#include "engine/textlayer/font_registry.h"
#include "engine/textlayer/page_layout.h"
#include "engine/textlayer/vocabulary.h"

namespace cw {

inline constexpr double DEFAULT_MEDIA_BOX[4] = {0, 0, 612, 792};

struct RenderResult {
  std::vector<PageLayout> pages;
  std::unique_ptr<FontResourceRegistry> registry;
  std::vector<RawFontResource> raw_fonts;
};

// Interprets the PDF held in `data`. Any failure of the PDF layer or the
// interpreter passes out as thrown.
RenderResult render_document(const std::string& data, const std::string& document_ref);

// The initial matrix of a page for its media box and rotation (0, 90, 180, 270).
Matrix page_matrix(const std::array<double, 4>& media_box, int rotation);

}  // namespace cw
