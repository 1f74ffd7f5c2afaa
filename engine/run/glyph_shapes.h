#pragma once
// Whether the glyphs a statement's figures are drawn with show what their font's
// mapping says. A font the file draws itself may map a code to 1 and draw a 9: the
// text layer then proves 12.40 where the page shows 92.40. Each such font that draws
// a word of a proven value has its sheet read once by the first engine's recogniser
// (kept by the sheet's digest for the process's life, and on disk across processes), and a glyph that reads as
// another character is a finding on that font, naming it and the glyph's code: no
// statement with a value drawn by it can PASS.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/model/evidence.h"
#include "engine/model/results.h"
#include "engine/readers/contract.h"
#include "engine/run/services.h"

namespace cw::run {

inline constexpr std::string_view GLYPH_SHAPE_DISAGREES = "glyph_shape_disagrees";
// The recogniser could not read a sheet: the glyphs are unchecked, so nothing drawn
// with them passes.
inline constexpr std::string_view GLYPH_SHAPES_UNREAD = "glyph_shapes_unread";
// Findings on fonts keep the font findings' check id.
std::string glyph_check_id();

// Which sheets drew each word: only words with a figure character drawn by a font
// that has a sheet are listed.
struct GlyphFonts {
  std::vector<GlyphSheet> sheets;
  std::unordered_map<SharedText, std::vector<std::size_t>> sheets_of_word;
};

// Read from a page's tokens before they become words, added to `fonts`.
void figure_fonts(const TokenPage& page, std::vector<FigureFont>& fonts);
// The same entries, read from one page's tokens, named by the ids of the words made
// from them: a token's id was allocated among its characters and would pin their
// memory past the page, beside the word's own copy of it.
void take_word_ids(const PageWords& page, std::span<FigureFont> fonts);
GlyphFonts glyph_fonts(const std::vector<FigureFont>& fonts, std::vector<GlyphSheet> sheets);
// Both at once, from the tokens of every page.
GlyphFonts glyph_fonts(const TokenDocument& document, std::vector<GlyphSheet> sheets);

// The lying codes of one sheet, read once per digest; throws what the reader throws,
// and InvalidValue for a sheet that could not be made.
std::vector<std::int64_t> lying_codes(const GlyphSheet& sheet, const SheetReader& read_sheet);
// Drops the verdicts kept for the process. They are kept by the sheet's digest alone,
// which holds while one reader answers for the process's life, as the engine's own
// services do; a caller that hands in another reader (a test's stand-in) starts afresh.
void forget_kept_verdicts();

// One finding per sheet that draws a word of the statement's figures, dates or
// identity and either lies or could not be read, in sheet order.
std::vector<Finding> glyph_findings(const ParsedStatement& parsed, const GlyphFonts& fonts, std::string_view document_ref,
                                    const SheetReader& read_sheet);

// The real reader: the sheet drawn by the renderer, its line and cells read by the
// first engine's recogniser. Its reading is kept in the engine's cache folder by the
// sheet's digest and the engine's signature, so a later process that meets the same
// font reads it from there and never builds the recogniser.
SheetReading read_sheet_with_recogniser(const GlyphSheet& sheet);

}  // namespace cw::run
