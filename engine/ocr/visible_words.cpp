/*
 * Decides which doubtful words leave no mark of their own on a page by comparing two renderings.
 * unseen_words groups the words by page and rewrites those pages in memory: inkless edits the
 * content, while inkless_resources and inkless_form call each other to treat nested forms. The
 * original and the rewritten bytes are then opened side by side, the same region is drawn from
 * both, and ink_shows counts the changed pixels under each glyph box. The pages share one map of
 * converted forms.
 */
#include "engine/ocr/visible_words.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

#include <opencv2/core.hpp>
#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFWriter.hh>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/ocr/page_tree.h"
#include "engine/ocr/pdf_document.h"

namespace cw {
namespace {

// A channel that moves by more than this between the two renderings is the glyph's ink.
constexpr int INK_DIFFERENCE = 40;
// A glyph shows when at least this share of its box's pixels, and two at least, change:
// a covered glyph changes none, and a point at six points changes a handful.
constexpr double INK_SHARE = 0.01;
constexpr int INK_MIN_PIXELS = 2;
// Added on each side of the drawn band; at 150 pixels per inch it comes to a little over 4 pixels.
constexpr double MARGIN_POINTS = 2.0;
constexpr int FORM_MAX_DEPTH = 32;

// The content with every glyph drawn in render mode 3 (7 where it also clips), so
// nothing else on the page moves.
std::string inkless(const std::string& content) {
  auto input = std::make_shared<BufferInputSource>("content", content);
  static const std::string kContext = "content";
  QPDFTokenizer tokenizer;
  tokenizer.allowEOF();
  // Text starts out in mode 0, filled, so content that sets no mode needs this line. Standing
  // before any q, it is also the mode an outermost Q restores.
  std::string out = "3 Tr\n";
  // The latest number is held back until the next token shows whether it is the operand of Tr. In
  // "1 0 5 Tr" the 1 and the 0 are written out and the 5 is replaced.
  std::string pending;
  bool have_number = false;
  while (true) {
    QPDFTokenizer::Token token = tokenizer.readToken(input, kContext, true);
    const auto type = token.getType();
    if (type == QPDFTokenizer::tt_eof) break;
    if (type == QPDFTokenizer::tt_integer || type == QPDFTokenizer::tt_real) {
      if (have_number) out += pending + " ";
      pending = token.getRawValue();
      have_number = true;
      continue;
    }
    if (type == QPDFTokenizer::tt_word && token.getValue() == "Tr" && have_number) {
      const std::size_t digit = pending.find_first_of("0123456789");
      // Modes 4 to 7 add glyphs to the clipping path, so they become 7, which clips but paints
      // nothing. Losing the clip would change whatever is painted through the text afterwards. "2
      // Tr" becomes "3 Tr", "5 Tr" becomes "7 Tr".
      const bool clips = digit != std::string::npos && pending[digit] >= '4' && pending.find('-') == std::string::npos;
      out += std::string(clips ? "7" : "3") + " Tr\n";
      have_number = false;
      continue;
    }
    if (have_number) out += pending + " ";
    have_number = false;
    if (type == QPDFTokenizer::tt_word && token.getValue() == "ID") {
      out += "ID ";
      // One white-space byte separates ID from the image data. The data is then taken as a single
      // token and copied raw; read as ordinary content, its bytes could be respaced or a chance
      // "Tr" among them rewritten.
      char skipped = 0;
      input->read(&skipped, 1);
      tokenizer.expectInlineImage(input);
      out += tokenizer.readToken(input, kContext, true).getRawValue() + "\n";
      continue;
    }
    out += token.getRawValue();
    out += type == QPDFTokenizer::tt_word ? "\n" : " ";
  }
  if (have_number) out += pending + "\n";
  return out;
}

std::string decoded(QPDFObjectHandle stream) {
  // qpdf throws for a stream it cannot decode, which ends in the handler of unseen_words.
  const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_all);
  return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

std::string page_content(QPDFObjectHandle page) {
  QPDFObjectHandle contents = page.getKey("/Contents");
  std::string content;
  if (contents.isStream()) content = decoded(contents);
  if (contents.isArray()) {
    for (int i = 0; i < contents.getArrayNItems(); ++i) {
      // The line break keeps the last token of one part from fusing with the first of the next.
      if (contents.getArrayItem(i).isStream()) content += decoded(contents.getArrayItem(i)) + "\n";
    }
  }
  return content;
}

// Declared ahead because forms and resources recurse into each other.
QPDFObjectHandle inkless_resources(QPDF& pdf, QPDFObjectHandle resources,
                                   std::map<QPDFObjGen, QPDFObjectHandle>& copies, int depth);

// A copy of the Form drawing its glyphs invisibly; the Form itself is left to whatever
// else draws it (an annotation's appearance keeps its ink).
QPDFObjectHandle inkless_form(QPDF& pdf, QPDFObjectHandle form, std::map<QPDFObjGen, QPDFObjectHandle>& copies,
                              int depth) {
  const QPDFObjGen id = form.getObjGen();
  if (auto found = copies.find(id); found != copies.end()) return found->second;
  QPDFObjectHandle copy = QPDFObjectHandle::newStream(&pdf);
  // Entered before the form's resources are walked, so a form that reaches itself finds this
  // unfinished copy instead of recursing without end.
  copies.emplace(id, copy);
  QPDFObjectHandle dictionary = form.getDict().shallowCopy();
  // These keys describe the encoded bytes, while the copy receives decoded ones.
  for (const char* key : {"/Filter", "/DecodeParms", "/Length"}) dictionary.removeKey(key);
  QPDFObjectHandle own = form.getDict().getKey("/Resources");
  if (own.isDictionary()) dictionary.replaceKey("/Resources", inkless_resources(pdf, own, copies, depth + 1));
  copy.replaceDict(dictionary);
  copy.replaceStreamData(inkless(decoded(form)), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  return copy;
}

QPDFObjectHandle inkless_resources(QPDF& pdf, QPDFObjectHandle resources,
                                   std::map<QPDFObjGen, QPDFObjectHandle>& copies, int depth) {
  QPDFObjectHandle copy = resources.shallowCopy();
  QPDFObjectHandle xobjects = resources.getKey("/XObject");
  if (!xobjects.isDictionary()) return copy;
  // Depth is 0 for a page's resources and one more for each form inside another. The map already
  // ends cycles; this bounds a long chain of distinct forms.
  if (depth > FORM_MAX_DEPTH) throw InvalidValue("forms nest too deeply");
  // A shallow copy still shares its nested dictionaries, so /XObject needs a copy of its own
  // before entries are replaced.
  QPDFObjectHandle replaced = xobjects.shallowCopy();
  for (const std::string& key : xobjects.getKeys()) {
    QPDFObjectHandle xobject = xobjects.getKey(key);
    if (!xobject.isStream()) continue;
    QPDFObjectHandle subtype = xobject.getDict().getKey("/Subtype");
    if (!subtype.isName() || subtype.getName() != "/Form") continue;
    replaced.replaceKey(key, inkless_form(pdf, xobject, copies, depth));
  }
  copy.replaceKey("/XObject", replaced);
  return copy;
}

std::array<double, 4> rectangle(QPDFObjectHandle box) {
  if (!box.isRectangle()) return {0, 0, 612, 792};
  const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
  // The corners may be given in either order; callers rely on lower-left first.
  return {std::min(r.llx, r.urx), std::min(r.lly, r.ury), std::max(r.llx, r.urx), std::max(r.lly, r.ury)};
}

// The top-left corner, in the words' page space (the media box's lower-left at the
// origin, a turned page turned upright), of what the renderer draws: the crop box cut
// to the media box.
std::array<double, 2> drawn_corner(QPDFPageObjectHelper& page) {
  const std::array<double, 4> media = rectangle(page.getMediaBox());
  std::array<double, 4> crop = rectangle(page.getCropBox());
  crop = {std::max(crop[0], media[0]), std::max(crop[1], media[1]), std::min(crop[2], media[2]),
          std::min(crop[3], media[3])};
  QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
  // The double remainder brings negative and large turns into 0 to 359: -90 becomes 270 and 450
  // becomes 90.
  const int turn = rotate.isInteger() ? static_cast<int>(((rotate.getIntValue() % 360) + 360) % 360) : 0;
  const double w = media[2] - media[0];
  const double h = media[3] - media[1];
  // The crop box's corners in page space, where x' and y' follow the page's turn.
  const double cx0 = crop[0] - media[0];
  const double cy0 = crop[1] - media[1];
  const double cx1 = crop[2] - media[0];
  const double cy1 = crop[3] - media[1];
  // With a 600 by 800 media box at the origin and a crop box of 50 100 500 650, the corner is (50,
  // 650) unturned, (100, 550) at 90, (100, 700) at 180 and (150, 500) at 270.
  switch (turn) {
    case 90: return {cy0, w - cx0};
    case 180: return {w - cx1, h - cy0};
    case 270: return {h - cy1, cx1};
    default: return {cx0, cy1};
  }
}

// Whether the glyph's box changes between the two pictures, both taken at (left, top).
bool ink_shows(const cv::Mat& full, const cv::Mat& bare, double left, double top, const BoundingBox& box,
               double scale) {
  // Page y grows upwards and picture rows downwards, so the box's y1 gives the first row. Rounding
  // outwards keeps partly covered pixels, and clamping keeps the loops inside the picture.
  const int x0 = std::max(0, static_cast<int>(std::floor((box.x0 - left) * scale)));
  const int x1 = std::min(full.cols, static_cast<int>(std::ceil((box.x1 - left) * scale)));
  const int y0 = std::max(0, static_cast<int>(std::floor((top - box.y1) * scale)));
  const int y1 = std::min(full.rows, static_cast<int>(std::ceil((top - box.y0) * scale)));
  // A box wholly outside the picture counts as not showing.
  if (x1 <= x0 || y1 <= y0) return false;
  int changed = 0;
  for (int y = y0; y < y1; ++y) {
    const cv::Vec3b* a = full.ptr<cv::Vec3b>(y);
    const cv::Vec3b* b = bare.ptr<cv::Vec3b>(y);
    for (int x = x0; x < x1; ++x) {
      for (int channel = 0; channel < 3; ++channel) {
        if (std::abs(static_cast<int>(a[x][channel]) - static_cast<int>(b[x][channel])) > INK_DIFFERENCE) {
          ++changed;
          // A pixel counts once, however many of its channels moved.
          break;
        }
      }
    }
  }
  const int area = (x1 - x0) * (y1 - y0);
  // A box of 25 by 30 pixels has an area of 750 and needs 8 changed pixels; one of 10 by 10 needs
  // the minimum of 2.
  return changed >= std::max(INK_MIN_PIXELS, static_cast<int>(std::ceil(INK_SHARE * area)));
}

}  // namespace

std::set<std::string> unseen_words(const std::filesystem::path& path, const std::vector<const Word*>& words) {
  std::set<std::string> unseen;
  std::map<int, std::vector<const Word*>> by_page;
  for (const Word* word : words) by_page[word->page].push_back(word);
  if (by_page.empty()) return unseen;
  try {
    // Must outlive pdf, which reads from this buffer without copying it.
    const std::string bytes = read_file(path);
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("input", bytes.data(), bytes.size(), "");
    std::vector<QPDFPageObjectHelper> pages = listed_pages(pdf);
    std::map<int, std::array<double, 2>> corners;
    std::map<QPDFObjGen, QPDFObjectHandle> copies;
    for (const auto& [number, page_words] : by_page) {
      if (number < 1 || number > static_cast<int>(pages.size())) throw InvalidValue("no such page");
      QPDFPageObjectHelper& page = pages[static_cast<std::size_t>(number - 1)];
      corners[number] = drawn_corner(page);
      // Resources may be inherited from the page tree; the converted copy is set on the page
      // itself, where it takes precedence.
      QPDFObjectHandle resources = page.getAttribute("/Resources", false);
      QPDFObjectHandle object = page.getObjectHandle();
      object.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, inkless(page_content(object))));
      if (resources.isDictionary()) object.replaceKey("/Resources", inkless_resources(pdf, resources, copies, 0));
    }
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    const std::unique_ptr<PdfDocument> full = PdfDocument::open(bytes);
    const std::unique_ptr<PdfDocument> bare =
        PdfDocument::open(std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()));
    // The renderer must number the pages as the file's page tree does.
    if (full->page_count() != static_cast<int>(pages.size()) || bare->page_count() != full->page_count()) {
      throw InvalidValue("the renderer numbers the pages otherwise");
    }
    const double scale = SIGHT_DPI / 72.0;
    for (const auto& [number, page_words] : by_page) {
      const auto [corner_x, corner_y] = corners[number];
      // Only the band that holds the doubtful glyphs is drawn.
      BoundingBox band{1e18, 1e18, -1e18, -1e18};
      for (const Word* word : page_words) {
        for (const BoundingBox& box : word->doubtful()) {
          band = {std::min(band.x0, box.x0), std::min(band.y0, box.y0), std::max(band.x1, box.x1),
                  std::max(band.y1, box.y1)};
        }
      }
      if (band.x0 > band.x1) continue;
      const int x = std::max(0, static_cast<int>(std::floor((band.x0 - MARGIN_POINTS - corner_x) * scale)));
      const int y = std::max(0, static_cast<int>(std::floor((corner_y - band.y1 - MARGIN_POINTS) * scale)));
      // The extra pixel makes up for rounding the origin down. With the corner at 0, a band from
      // 100 to 148 points starts at pixel 204 and is 110 pixels wide.
      const int w = static_cast<int>(std::ceil((band.x1 - band.x0 + 2 * MARGIN_POINTS) * scale)) + 1;
      const int h = static_cast<int>(std::ceil((band.y1 - band.y0 + 2 * MARGIN_POINTS) * scale)) + 1;
      const cv::Mat drawn = full->render_region(number - 1, scale, x, y, w, h);
      const cv::Mat without = bare->render_region(number - 1, scale, x, y, w, h);
      if (drawn.size() != without.size()) throw InvalidValue("the two renderings differ in size");
      // Taken from the rounded pixel origin, not from the band, so that boxes line up with the
      // pixels actually drawn: pixel 204 lies at 97.92 points, not 98.
      const double left = corner_x + x / scale;
      const double top = corner_y - y / scale;
      for (const Word* word : page_words) {
        for (const BoundingBox& box : word->doubtful()) {
          // One glyph that does not show is enough to make the whole word unseen.
          if (ink_shows(drawn, without, left, top, box, scale)) continue;
          unseen.emplace(word->word_id);
          break;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory reaches the caller instead of becoming a verdict on the words. This
    // handler has to come first, as bad_alloc is itself a std::exception.
    throw;
  } catch (const std::exception&) {
    // What cannot be rendered is not shown to have been seen.
    for (const Word* word : words) unseen.emplace(word->word_id);
  }
  return unseen;
}

}  // namespace cw
