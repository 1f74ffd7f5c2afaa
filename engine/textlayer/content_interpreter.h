#pragma once
// The content-stream interpreter: graphics and text state, glyph placement, Form
// XObjects drawn in place, every glyph attributed to the font resource that the
// text state selected when it was drawn.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

#include "engine/core/errors.h"
#include "engine/textlayer/font_registry.h"
#include "engine/textlayer/internal/dictionary_order.h"
#include "engine/textlayer/internal/page_sight.h"
#include "engine/textlayer/page_layout.h"

namespace cw {

// Limits that keep a hostile file from exhausting the stack, memory or time.
inline constexpr int FORM_MAX_DEPTH = 32;
inline constexpr std::size_t FORM_MAX_RUNS_PER_PAGE = 100000;
inline constexpr std::size_t GRAPHICS_STATE_MAX_DEPTH = 65536;
// Arrays in content nest a level or two (TJ); deeper nesting is refused before
// releasing it could recurse through the stack.
inline constexpr std::size_t OPERAND_ARRAY_MAX_DEPTH = 256;
// Every glyph is kept until the whole document is grouped; a dense statement page
// draws some ten thousand.
inline constexpr std::size_t PAGE_MAX_GLYPHS = 1000000;
inline constexpr std::size_t DOCUMENT_MAX_GLYPHS = 5000000;
// Font entries prepared on one page, counted again each time a Form runs.
inline constexpr std::size_t PAGE_MAX_FONT_PREPARATIONS = 200000;
inline constexpr std::size_t PAGE_CONTENT_MAX_BYTES = 64u << 20;
// Everything one page interprets, its Forms' content counted each time it runs.
inline constexpr std::size_t PAGE_INTERPRETED_MAX_BYTES = 256u << 20;

// A file that asks the interpreter to go past one of those limits.
class ContentLimitExceeded : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "ContentLimitExceeded"; }
};

// What lives for one document's rendering: the registry, the scope allocator and
// one font object per indirect font reference.
struct RenderSession {
  FontResourceRegistry& registry;
  ResourceScopeAllocator& scopes;
  std::map<std::int64_t, std::shared_ptr<const PdfFont>> indirect_fonts = {};
  int page_number = 0;
  std::size_t form_runs = 0;
  std::size_t interpreted_bytes = 0;
  std::size_t page_glyphs = 0;
  std::size_t font_preparations = 0;
  std::size_t document_glyphs = 0;
  // Recovers a /Font dictionary's entry order; sorted order without it.
  DictionaryOrder* dictionary_order = nullptr;
  // What the page's painting shows of each glyph, reset for each page.
  PageSight sight = {};
};

// Interprets one content stream (already decoded) with its resources and initial
// matrix, appending what it draws to `out`.
void interpret_content(RenderSession& session, QPDFObjectHandle resources, const std::string& content,
                       const Matrix& ctm, std::vector<LayoutItem>& out);

}  // namespace cw
