#include "engine/textlayer/render.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <qpdf/QPDF.hh>

#include "engine/textlayer/content_interpreter.h"
#include "engine/textlayer/font_audit.h"
#include "engine/textlayer/internal/pdf_values.h"
#include "engine/textlayer/pages.h"

namespace cw {
namespace {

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

// What a viewer shows of the page: its crop box cut to the media box, or the media
// box where the page has no well-formed crop box.
std::array<double, 4> page_shown_box(QPDFObjectHandle page, const std::array<double, 4>& media) {
  const std::array<double, 4> m{std::min(media[0], media[2]), std::min(media[1], media[3]), std::max(media[0], media[2]),
                                std::max(media[1], media[3])};
  QPDFObjectHandle box = inherited_attribute(page, "/CropBox");
  if (!box.isArray() || box.getArrayNItems() != 4) return m;
  std::array<double, 4> values{};
  for (int i = 0; i < 4; ++i) {
    auto number = number_value(box.getArrayItem(i));
    if (!number) return m;
    values[i] = *number;
  }
  return {std::max(m[0], std::min(values[0], values[2])), std::max(m[1], std::min(values[1], values[3])),
          std::min(m[2], std::max(values[0], values[2])), std::min(m[3], std::max(values[1], values[3]))};
}

// Characters wholly outside what a viewer shows of the page are marked hidden.
void mark_outside(std::vector<LayoutItem>& items, const BoundingBox& shown) {
  for (LayoutItem& item : items) {
    if (auto* character = std::get_if<AttributedChar>(&item.value)) {
      const BoundingBox& box = character->character.bbox;
      const bool outside = box.x1 < shown.x0 || box.x0 > shown.x1 || box.y1 < shown.y0 || box.y0 > shown.y1 ||
                           shown.x0 > shown.x1 || shown.y0 > shown.y1;
      if (outside && !character->character.hidden) {
        character->character.hidden = HiddenBy::kOutsideCropBox;
      }
    } else if (auto* figure = std::get_if<LayoutFigure>(&item.value)) {
      mark_outside(figure->items, shown);
    }
  }
}

// A viewer draws each annotation that is not hidden over the page: whatever it shows
// covers the glyphs beneath its rectangle.
void annotations_over(QPDFObjectHandle page, const Matrix& ctm, PageSight& sight) {
  QPDFObjectHandle annotations = page.getKey("/Annots");
  if (!annotations.isArray()) return;
  constexpr int HIDDEN = 2;
  constexpr int NO_VIEW = 32;
  for (int i = 0; i < annotations.getArrayNItems(); ++i) {
    QPDFObjectHandle annotation = annotations.getArrayItem(i);
    if (!annotation.isDictionary()) continue;
    const auto flags = number_value(annotation.getKey("/F"));
    if (flags && (static_cast<int>(*flags) & (HIDDEN | NO_VIEW)) != 0) continue;
    QPDFObjectHandle subtype = annotation.getKey("/Subtype");
    if (subtype.isName() && subtype.getName() == "/Popup") continue;
    QPDFObjectHandle rect = annotation.getKey("/Rect");
    if (!rect.isArray() || rect.getArrayNItems() != 4) continue;
    std::array<double, 4> r{};
    bool whole = true;
    for (int k = 0; k < 4; ++k) {
      auto value = number_value(rect.getArrayItem(k));
      whole = whole && value.has_value();
      r[static_cast<std::size_t>(k)] = value.value_or(0);
    }
    if (!whole) continue;
    sight.painted(envelope(ctm, std::min(r[0], r[2]), std::min(r[1], r[3]), std::max(r[0], r[2]), std::max(r[1], r[3])),
                  std::nullopt);
  }
}

// Each glyph's sight onto its character, in the drawing order both were made in.
void settle_sights(std::vector<LayoutItem>& items, const std::vector<Sight>& sights, std::size_t& next) {
  for (LayoutItem& item : items) {
    if (auto* character = std::get_if<AttributedChar>(&item.value)) {
      if (next < sights.size()) character->character.sight = sights[next];
      ++next;
    } else if (auto* figure = std::get_if<LayoutFigure>(&item.value)) {
      settle_sights(figure->items, sights, next);
    }
  }
}

}  // namespace

RenderResult render_document(const std::string& data, const std::string& document_ref, const RenderOptions& options) {
  RenderResult result{.pages = {}, .registry = std::make_unique<FontResourceRegistry>(document_ref), .raw_fonts = {}};
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  pdf.processMemoryFile("input", data.data(), data.size(), "");
  ResourceScopeAllocator scopes;
  DictionaryOrder order(pdf, data);
  RenderSession session{.registry = *result.registry, .scopes = scopes, .dictionary_order = &order};
  int number = 0;
  // A page handed on is done with before the next is read, so the next is drawn into
  // its items' room: a statement's pages are much alike, and a fresh buffer a page
  // would be faulted in anew each time.
  std::vector<LayoutItem> room;
  std::vector<QPDFObjectHandle> pages = enumerate_pages(pdf);
  const std::size_t page_count =
      options.page_limit ? std::min(pages.size(), static_cast<std::size_t>(std::max(*options.page_limit, 0)))
                         : pages.size();
  for (QPDFObjectHandle& page : pages) {
    if (options.page_limit && number >= *options.page_limit) break;
    session.page_number = ++number;
    session.form_runs = 0;
    session.interpreted_bytes = 0;
    session.page_glyphs = 0;
    session.font_preparations = 0;
    std::array<double, 4> box = page_media_box(page);
    Matrix ctm = page_matrix(box, page_rotation(page));
    BoundingBox turned = envelope(ctm, box[0], box[1], box[2], box[3]);
    PageLayout layout{.number = number, .width = turned.x1 - turned.x0, .height = turned.y1 - turned.y0,
                      .items = std::move(room)};
    layout.items.clear();
    session.sight.reset(layout.height);
    interpret_content(session, inherited_attribute(page, "/Resources"), page_content(page), ctm, layout.items);
    annotations_over(page, ctm, session.sight);
    std::size_t next = 0;
    settle_sights(layout.items, session.sight.sights(), next);
    const std::array<double, 4> shown = page_shown_box(page, box);
    // An empty crop box shows nothing; envelope would turn it inside out.
    mark_outside(layout.items, shown[0] > shown[2] || shown[1] > shown[3]
                                   ? BoundingBox{1, 1, 0, 0}
                                   : envelope(ctm, shown[0], shown[1], shown[2], shown[3]));
    if (options.on_page) {
      options.on_page(layout, page_count);
      room = std::move(layout.items);
    } else {
      result.pages.push_back(std::move(layout));
    }
  }
  // Font dictionaries may still be references into the file: read them while it is open.
  if (options.audit_fonts) result.raw_fonts = raw_font_resources(*result.registry);
  if (options.before_close) options.before_close(*result.registry);
  return result;
}

}  // namespace cw
