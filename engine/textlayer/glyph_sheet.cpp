#include "engine/textlayer/glyph_sheet.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <system_error>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "engine/core/hashing.h"
#include "engine/textlayer/font_audit.h"
#include "engine/textlayer/internal/pdf_values.h"
#include "engine/textlayer/pdf_font.h"

namespace cw {
namespace {

// The glyphs in the order the line draws them: digits, then the signs around them.
constexpr std::string_view kLineOrder = "0123456789$(),.-";
// Margins of the sheet around the line, in ems.
constexpr double kMarginEm = 0.5;
// The line's cells reach this far below the baseline and above it, in ems: a
// descender's depth and a parenthesis's height with room.
constexpr double kBelowEm = 0.35;
constexpr double kAboveEm = 1.05;
// A sign's cell holds a digit, the sign and the digit again.
constexpr double kContextCellEm = 2.4;

std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%.3f", value);
  return buffer;
}

// The bytes of one code as the font's content strings carry it.
std::string code_bytes(const PdfFont& font, std::int64_t code) {
  int bytes = 1;
  if (font.kind == FontKind::kComposite) {
    bytes = 2;
    for (const CodespaceRange& range : font.cmap.codespaces) {
      if (code >= range.low && code <= range.high) {
        bytes = range.bytes;
        break;
      }
    }
  }
  std::string text = "<";
  for (int index = bytes - 1; index >= 0; --index) {
    char hex[4];
    std::snprintf(hex, sizeof(hex), "%02X", static_cast<unsigned>((code >> (8 * index)) & 0xFF));
    text += hex;
  }
  return text + ">";
}

// A reading as a person reads it inside a figure.
std::string as_figure(std::string text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case ' ':
        break;
      case 'O':
      case 'o':
        out += '0';
        break;
      case 'l':
      case 'I':
      case '|':
        out += '1';
        break;
      case 'S':
        out += '$';
        break;
      case '_':
      case '~':
        out += '-';
        break;
      case '[':
      case '{':
        out += '(';
        break;
      case ']':
      case '}':
        out += ')';
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool is_digit(std::string_view text) { return text.size() == 1 && text[0] >= '0' && text[0] <= '9'; }

// Whether one reading of a glyph contradicts its mapping: a digit must read as
// itself; a sign must not read as another figure character.
bool contradicts(const std::string& claimed, const std::string& read) {
  if (read == claimed) return false;
  if (is_digit(claimed)) return true;
  return read.size() == 1 && is_figure_character(read);
}

// A value of another file, with everything it refers to; a direct dictionary (a font
// written inline in a page's resources) is rebuilt around its copied references.
QPDFObjectHandle copied_into(QPDF& pdf, QPDFObjectHandle value) {
  if (value.isIndirect()) return pdf.copyForeignObject(value);
  if (value.isDictionary()) {
    QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
    for (const std::string& key : value.getKeys()) copy.replaceKey(key, copied_into(pdf, value.getKey(key)));
    return copy;
  }
  if (value.isArray()) {
    QPDFObjectHandle copy = QPDFObjectHandle::newArray();
    for (int index = 0; index < value.getArrayNItems(); ++index) copy.appendItem(copied_into(pdf, value.getArrayItem(index)));
    return copy;
  }
  return value.shallowCopy();
}

}  // namespace

SheetKey::SheetKey(std::string key) {
  std::promise<std::string> made;
  made.set_value(std::move(key));
  made_ = made.get_future().share();
}

namespace {

// A file may hold any number of fonts: this many sheets at most are hashed at once on
// threads of their own, and the rest when first asked for.
constexpr int kHashedAtOnce = 4;
std::atomic<int> hashing{0};

}  // namespace

SheetKey SheetKey::of(std::shared_ptr<const void> owner, std::string_view bytes) {
  const auto hash = [owner, bytes] { return sha256_hex(bytes); };
  if (hashing.fetch_add(1) < kHashedAtOnce) {
    try {
      return SheetKey(std::async(std::launch::async, [hash] {
                        struct Done {
                          ~Done() { hashing.fetch_sub(1); }
                        } done;
                        return hash();
                      }).share());
    } catch (const std::system_error&) {
      // No thread to spare.
    }
  }
  hashing.fetch_sub(1);
  return SheetKey(std::async(std::launch::deferred, hash).share());
}

bool is_figure_character(std::string_view text) {
  return text.size() == 1 && FIGURE_CHARACTERS.find(text[0]) != std::string_view::npos;
}

bool draws_own_glyphs(QPDFObjectHandle spec) {
  if (!spec.isDictionary()) return false;
  const std::optional<std::string> subtype = literal_text(resolved_key(spec, "/Subtype"));
  if (subtype == "Type3") return true;
  if (has_embedded_program(spec)) return true;
  if (subtype != "Type0") return false;
  QPDFObjectHandle descendants = resolved_key(spec, "/DescendantFonts");
  if (!descendants.isArray() || descendants.getArrayNItems() < 1) return false;
  return has_embedded_program(resolve(descendants.getArrayItem(0)));
}

std::optional<GlyphSheet> glyph_sheet(QPDFObjectHandle spec, const std::string& resource_ref, const FigureCodes& codes) {
  if (codes.empty() || !draws_own_glyphs(spec)) return std::nullopt;
  const std::shared_ptr<const PdfFont> font = make_font(spec);

  std::vector<std::pair<std::int64_t, std::string>> ordered(codes.begin(), codes.end());
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    return kLineOrder.find(a.second) < kLineOrder.find(b.second);
  });

  const double em = SHEET_FONT_SIZE;
  const double pitch = SHEET_PITCH_EM * em;
  const double baseline = (kMarginEm + kBelowEm) * em;
  // A second row below the line holds the signs between digits.
  const double row = (kBelowEm + kAboveEm + kMarginEm) * em;
  const double context_baseline = baseline;
  const double line_baseline = baseline + row;
  const double width = 2 * kMarginEm * em + std::max(pitch * static_cast<double>(ordered.size()),
                                                     kContextCellEm * em * static_cast<double>(ordered.size()));
  const double height = (2 * kMarginEm + kBelowEm + kAboveEm) * em + row;
  const auto cell = [&](double x0, double x1, double on) {
    return BoundingBox{x0, on - kBelowEm * em, x1, on + kAboveEm * em};
  };
  GlyphSheet sheet{.resource_ref = resource_ref,
                   .key = "",
                   .pdf = "",
                   .line = cell(kMarginEm * em * 0.5, kMarginEm * em * 1.5 + pitch * static_cast<double>(ordered.size()),
                                line_baseline),
                   .glyphs = {}};
  const auto show = [&](std::int64_t code, double x, double y) {
    return "BT /G " + number(em) + " Tf 1 0 0 1 " + number(x) + " " + number(y) + " Tm " + code_bytes(*font, code) +
           " Tj ET\n";
  };
  // The digit signs stand between: the first the font drew.
  std::optional<std::pair<std::int64_t, std::string>> digit;
  for (const auto& entry : ordered) {
    if (entry.second.size() == 1 && entry.second[0] >= '0' && entry.second[0] <= '9') {
      digit = entry;
      break;
    }
  }
  std::string content;
  double x = kMarginEm * em;
  double context_x = kMarginEm * em;
  for (const auto& [code, claimed] : ordered) {
    // The glyph starts a quarter of the cell in, so its cell holds white on both sides.
    content += show(code, x + pitch * 0.25, line_baseline);
    const bool is_sign = claimed.size() != 1 || claimed[0] < '0' || claimed[0] > '9';
    if (is_sign && digit) {
      content += show(digit->first, context_x + 0.25 * em, context_baseline) +
                 show(code, context_x + 0.9 * em, context_baseline) +
                 show(digit->first, context_x + 1.55 * em, context_baseline);
      sheet.glyphs.push_back(SheetGlyph{.code = code,
                                        .claimed = claimed,
                                        .cell = cell(context_x, context_x + kContextCellEm * em, context_baseline),
                                        .context = digit->second});
      context_x += kContextCellEm * em;
    } else {
      sheet.glyphs.push_back(SheetGlyph{.code = code, .claimed = claimed, .cell = cell(x, x + pitch, line_baseline)});
    }
    x += pitch;
  }

  // The font is copied from its own file whole, so the sheet draws what the page draws.
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle copied = copied_into(pdf, spec);
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
  fonts.replaceKey("/G", copied);
  resources.replaceKey("/Font", fonts);
  QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
  page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
  page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                                   QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0),
                                   QPDFObjectHandle::newReal(width, 3), QPDFObjectHandle::newReal(height, 3)}));
  page.replaceKey("/Resources", resources);
  page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
  pdf.addPage(pdf.makeIndirectObject(page), false);
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setStaticID(true);
  writer.setStreamDataMode(qpdf_s_preserve);
  writer.write();
  const std::shared_ptr<const Buffer> buffer(writer.getBuffer());
  const std::string_view bytes(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  sheet.pdf.assign(bytes);
  // The writer's copy is hashed, and given back once it is.
  sheet.key = SheetKey::of(buffer, bytes);
  return sheet;
}

bool line_settles(const GlyphSheet& sheet, const std::string& line) {
  const std::string read = as_figure(line);
  if (read.size() != sheet.glyphs.size()) return false;
  for (std::size_t index = 0; index < sheet.glyphs.size(); ++index) {
    if (contradicts(sheet.glyphs[index].claimed, read.substr(index, 1))) return false;
  }
  return true;
}

std::vector<SheetGlyph> lying_glyphs(const GlyphSheet& sheet, const SheetReading& reading) {
  const std::string line = as_figure(reading.line);
  // The line places its characters only where it reads one for every glyph.
  const bool placed = line.size() == sheet.glyphs.size();
  std::vector<SheetGlyph> lying;
  for (std::size_t index = 0; index < sheet.glyphs.size(); ++index) {
    const SheetGlyph& glyph = sheet.glyphs[index];
    if (placed && !contradicts(glyph.claimed, line.substr(index, 1))) continue;
    std::string alone = index < reading.cells.size() ? as_figure(reading.cells[index]) : std::string();
    // A sign between digits is read where both digits read as themselves.
    if (!glyph.context.empty()) {
      const bool framed = alone.size() == 3 && alone.substr(0, 1) == glyph.context && alone.substr(2, 1) == glyph.context;
      alone = framed ? alone.substr(1, 1) : std::string();
    }
    if (contradicts(glyph.claimed, alone)) lying.push_back(glyph);
  }
  return lying;
}

}  // namespace cw
