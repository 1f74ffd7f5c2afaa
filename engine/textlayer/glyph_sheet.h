#pragma once
// Glyph sheets: a font the file itself draws (its program embedded, or a Type 3
// font's own procedures) says through its mapping what each code is, but the page
// shows what the glyph draws. A sheet is a one-page PDF that draws, with that very
// font object, every glyph the document used for a figure's characters, so a
// recogniser can read what they show; the comparison with the mapping is here too.
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

#include "engine/model/evidence.h"

namespace cw {

// The characters a figure is drawn with: digits, the decimal point and the comma,
// minus, parentheses and the dollar sign.
inline constexpr std::string_view FIGURE_CHARACTERS = "0123456789.,-()$";
bool is_figure_character(std::string_view text);

// A font a token drew one of its figure characters with. A token's are listed
// together, first drawn first, each once.
struct FigureFont {
  SharedText token_id;
  SharedText resource_ref;
};

// Sheets draw at this size and are read at this resolution: an em of 48 pixels, the
// recogniser's own line height, so nothing is scaled beyond what it was made for.
inline constexpr double SHEET_FONT_SIZE = 24.0;
inline constexpr int SHEET_DPI = 144;
// Each glyph stands alone in a cell this many ems wide, a glyph's own width apart
// from the next, so the line reads as separate characters.
inline constexpr double SHEET_PITCH_EM = 1.25;

struct SheetGlyph {
  std::int64_t code;
  // What the font's mapping says the code is.
  std::string claimed;
  // The glyph's cell on the sheet, PDF points. A digit stands alone in its cell; a
  // sign stands between two of the font's own digits, as in a figure, since a point
  // or a comma alone reads as any small mark.
  BoundingBox cell;
  // The digit around a sign in its cell; empty for a digit, or where the font drew none.
  std::string context = "";
  bool operator==(const SheetGlyph&) const = default;
};

// A sheet's key, made on a thread of its own while the document is read on: a sheet
// holds its font's whole program, and hashing one takes about a millisecond for
// every 400 KB. Asking for the text waits for it; a key made from a text is ready.
class SheetKey {
 public:
  SheetKey() : SheetKey(std::string()) {}
  SheetKey(std::string key);
  SheetKey(const char* key) : SheetKey(std::string(key)) {}
  // SHA-256 of `bytes`, hex, started now; `owner` holds the bytes until it is made.
  static SheetKey of(std::shared_ptr<const void> owner, std::string_view bytes);

  // Rethrows what stopped the hash.
  const std::string& str() const { return made_.get(); }
  bool operator==(const SheetKey& other) const { return str() == other.str(); }

 private:
  explicit SheetKey(std::shared_future<std::string> made) : made_(std::move(made)) {}
  std::shared_future<std::string> made_;
};

struct GlyphSheet {
  std::string resource_ref;
  // SHA-256 of the sheet's bytes: the font program, every entry that picks its
  // glyphs (encoding, glyph maps, a Type 3 font's procedures) and the codes drawn.
  // Two sheets with one key show the same, so a reading is kept by it.
  SheetKey key;
  // Empty where the sheet could not be made: the font's glyphs are then unchecked.
  std::string pdf;
  // Every glyph's cell in one line, as one reading.
  BoundingBox line;
  std::vector<SheetGlyph> glyphs;
  bool operator==(const GlyphSheet&) const = default;
};

// The codes a resource drew whose mapped text is one figure character, and that text.
using FigureCodes = std::map<std::int64_t, std::string>;

// Whether the file draws this font's glyphs itself: an embedded program (for a
// composite font, its descendant's), or a Type 3 font.
bool draws_own_glyphs(QPDFObjectHandle spec);

// The sheet of one font object (a dictionary of the file) over the codes it drew;
// none when the font does not draw its own glyphs or drew no figure character.
std::optional<GlyphSheet> glyph_sheet(QPDFObjectHandle spec, const std::string& resource_ref, const FigureCodes& codes);

// What a recogniser read: the whole line, then each glyph's cell, in order.
struct SheetReading {
  std::string line;
  std::vector<std::string> cells;
};

// The glyphs whose shape shows another figure character than the mapping says, or
// a digit that shows none at all. A reading is taken as a person reads a figure (a
// letter O is a zero, a letter l a one, an S a dollar sign). The line decides where
// it holds one character per glyph; a glyph the line disagrees on, or that the line
// cannot place, is decided by its cell read alone, and is a finding only when that
// reading disagrees too: a recogniser's slip on one reading never fails a genuine
// font, a glyph that draws another figure character reads so both times.
std::vector<SheetGlyph> lying_glyphs(const GlyphSheet& sheet, const SheetReading& reading);
// Whether the line alone settles every glyph (one character each, none contradicting
// its mapping), so no cell needs reading.
bool line_settles(const GlyphSheet& sheet, const std::string& line);

}  // namespace cw
