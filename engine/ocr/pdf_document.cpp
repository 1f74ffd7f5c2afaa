#include "engine/ocr/pdf_document.h"

#include <climits>
#include <mutex>
#include <set>
#include <vector>

#include <opencv2/imgproc.hpp>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "engine/core/atomic_file.h"
#include "engine/ocr/image_decode.h"
#include "engine/ocr/library_messages.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/page_tree.h"

namespace cw {
namespace {

std::mutex& renderer_lock() {
  static std::mutex lock;
  return lock;
}

// An image XObject's declared size, in pixels; 0 where it declares none it can be read by.
double declared_pixels(QPDFObjectHandle image) {
  QPDFObjectHandle width = image.getKey("/Width");
  QPDFObjectHandle height = image.getKey("/Height");
  if (!width.isNumber() || !height.isNumber()) return 0;
  return width.getNumericValue() * height.getNumericValue();
}

// As deep as the text layer runs Forms inside Forms.
constexpr int FORM_MAX_DEPTH = 32;

// Whether the resources (and every Form drawn through them) declare an image past the
// cap. The renderer would decode and scale it whole, however small the file.
bool draws_too_large_image(QPDFObjectHandle resources, std::set<QPDFObjGen>& seen, int depth) {
  if (!resources.isDictionary()) return false;
  QPDFObjectHandle xobjects = resources.getKey("/XObject");
  if (!xobjects.isDictionary()) return false;
  if (depth > FORM_MAX_DEPTH) throw RenderError("the page's forms nest too deeply");
  for (const std::string& name : xobjects.getKeys()) {
    QPDFObjectHandle xobject = xobjects.getKey(name);
    if (!xobject.isStream()) continue;
    if (xobject.isIndirect() && !seen.insert(xobject.getObjGen()).second) continue;
    QPDFObjectHandle dictionary = xobject.getDict();
    QPDFObjectHandle subtype = dictionary.getKey("/Subtype");
    if (!subtype.isName()) continue;
    if (subtype.getName() == "/Image" && declared_pixels(dictionary) > static_cast<double>(MAX_IMAGE_PIXELS))
      return true;
    if (subtype.getName() == "/Form" && draws_too_large_image(dictionary.getKey("/Resources"), seen, depth + 1)) {
      return true;
    }
  }
  return false;
}

}  // namespace

struct PdfDocument::State {
  // The renderer reads from these bytes for as long as the document is open.
  std::string bytes;
  std::unique_ptr<poppler::document> document;

  // For each page, once asked: whether it declares an image past the cap.
  mutable std::vector<int> oversized;
  // Why no page is drawn at all: a structure nested too deeply to be looked through.
  mutable std::string refusal;

  // Once: what qpdf finds of each page before the renderer is let near it.
  void look_through() const {
    if (!oversized.empty()) return;
    oversized.assign(static_cast<std::size_t>(document->pages()), 0);
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    try {
      pdf.processMemoryFile("rendered", bytes.data(), bytes.size());
    } catch (const std::exception&) {
      // Bytes the renderer opens and this reader does not: the renderer decides alone.
      return;
    }
    try {
      int index = 0;
      for (QPDFPageObjectHelper& page : listed_pages(pdf)) {
        if (index >= static_cast<int>(oversized.size())) break;
        std::set<QPDFObjGen> seen;
        oversized[static_cast<std::size_t>(index++)] =
            draws_too_large_image(page.getAttribute("/Resources", false), seen, 0) ? 1 : 0;
      }
    } catch (const RenderError& error) {
      refusal = error.what();
    } catch (const std::exception&) {
      // A page tree qpdf cannot list: the renderer decides alone.
    }
  }

  bool draws_oversized_image(int page_index) const {
    look_through();
    return oversized.at(static_cast<std::size_t>(page_index)) != 0;
  }

  std::unique_ptr<poppler::page> page(int page_index) const {
    if (page_index < 0 || page_index >= document->pages()) throw RenderError("page index is outside the document");
    // The renderer finds a page by walking the page tree, a check of every ancestor a
    // level: a tree nested too deeply is refused before it is walked.
    look_through();
    if (!refusal.empty()) throw RenderError(refusal);
    std::unique_ptr<poppler::page> loaded(document->create_page(page_index));
    if (!loaded) throw RenderError("the page could not be loaded");
    return loaded;
  }
};

PdfDocument::PdfDocument(std::unique_ptr<State> state) : state_(std::move(state)) {}

PdfDocument::~PdfDocument() {
  std::lock_guard<std::mutex> hold(renderer_lock());
  state_->document.reset();
}

std::unique_ptr<PdfDocument> PdfDocument::open(std::string bytes) {
  // The library's own messages could carry document text; only their coming is logged.
  route_library_messages();
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw RenderError("the document is too large to open");
  auto state = std::make_unique<State>();
  state->bytes = std::move(bytes);
  std::lock_guard<std::mutex> hold(renderer_lock());
  state->document.reset(
      poppler::document::load_from_raw_data(state->bytes.data(), static_cast<int>(state->bytes.size())));
  if (!state->document) throw RenderError("the document could not be opened");
  if (state->document->is_locked()) {
    state->document.reset();
    throw RenderError("the document is protected by a password");
  }
  return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(state)));
}

std::unique_ptr<PdfDocument> PdfDocument::open_file(const std::filesystem::path& path) { return open(read_file(path)); }

int PdfDocument::page_count() const {
  std::lock_guard<std::mutex> hold(renderer_lock());
  return state_->document->pages();
}

PageSize PdfDocument::page_size(int page_index) const {
  std::lock_guard<std::mutex> hold(renderer_lock());
  const auto page = state_->page(page_index);
  const poppler::rectf box = page->page_rect(poppler::crop_box);
  const auto turn = page->orientation();
  if (turn == poppler::page::landscape || turn == poppler::page::seascape) return {box.height(), box.width()};
  return {box.width(), box.height()};
}

cv::Mat PdfDocument::render(int page_index, double scale) const { return render_region(page_index, scale, -1, -1, -1, -1); }

cv::Mat PdfDocument::render_region(int page_index, double scale, int x, int y, int width, int height) const {
  std::lock_guard<std::mutex> hold(renderer_lock());
  if (page_index >= 0 && page_index < state_->document->pages() && state_->draws_oversized_image(page_index)) {
    throw RenderError("the page draws an image too large to render");
  }
  const auto page = state_->page(page_index);
  poppler::page_renderer renderer;
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  renderer.set_paper_color(0xffffffff);
  renderer.set_image_format(poppler::image::format_argb32);
  const double resolution = scale * POINTS_PER_INCH;
  poppler::image drawn = renderer.render_page(page.get(), resolution, resolution, x, y, width, height);
  if (!drawn.is_valid()) throw RenderError("the page could not be drawn");
  // ARGB32 is stored as B, G, R, A bytes on this platform.
  const cv::Mat bgra(drawn.height(), drawn.width(), CV_8UC4, drawn.data(), static_cast<std::size_t>(drawn.bytes_per_row()));
  cv::Mat rgb;
  cv::cvtColor(bgra, rgb, cv::COLOR_BGRA2RGB);
  return rgb;
}

}  // namespace cw
