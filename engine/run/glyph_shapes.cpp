#include "engine/run/glyph_shapes.h"

#include <map>
#include <mutex>
#include <set>

#include "engine/checks/statement_values.h"
#include "engine/core/errors.h"
#include "engine/ocr/page_cache.h"
#include "engine/ocr/region_reading.h"
#include "engine/textlayer/vocabulary.h"

namespace cw::run {
namespace {

// Verdicts kept for the process, by sheet digest; a run of one client's months reads
// one producer's fonts again and again. Past this many the oldest half is dropped.
constexpr std::size_t kKeptVerdicts = 512;

struct Verdicts {
  std::mutex guard;
  std::map<std::string, std::vector<std::int64_t>> by_key;
  std::vector<std::string> order;
};

Verdicts& verdicts() {
  static Verdicts* kept = new Verdicts;
  return *kept;
}

Region region_of(const BoundingBox& box) { return Region{.x0 = box.x0, .y0 = box.y0, .x1 = box.x1, .y1 = box.y1}; }

// The recogniser's reading of a sheet kept on disk: a later process reading the same
// font needs no recogniser at all. Nothing is kept where the cache is off or cannot be
// placed; a damaged entry, or one that does not fit the sheet, is read again.
CachePath reading_path(const GlyphSheet& sheet) {
  try {
    return sheet_reading_path(sheet.key.str());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<SheetReading> kept_reading(const CachePath& path, const GlyphSheet& sheet) {
  const std::optional<Json> entry = cache_read(path);
  if (!entry) return std::nullopt;
  const auto line = entry->find("line");
  const auto cells = entry->find("cells");
  if (line == entry->end() || !line->is_string() || cells == entry->end() || !cells->is_array()) return std::nullopt;
  SheetReading reading{.line = line->get<std::string>(), .cells = {}};
  for (const Json& cell : *cells) {
    if (!cell.is_string()) return std::nullopt;
    reading.cells.push_back(cell.get<std::string>());
  }
  if (!reading.cells.empty() && reading.cells.size() != sheet.glyphs.size()) return std::nullopt;
  if (reading.cells.empty() && !line_settles(sheet, reading.line)) return std::nullopt;
  return reading;
}

void keep_reading(const CachePath& path, const SheetReading& reading) {
  Json cells = Json::array();
  for (const std::string& cell : reading.cells) cells.push_back(cell);
  Json payload = Json::object();
  payload["line"] = reading.line;
  payload["cells"] = std::move(cells);
  try {
    cache_write(path, payload);
  } catch (const std::exception&) {
    // A reading that cannot be kept costs the next process its time, nothing else.
  }
}

std::string joined(const std::vector<std::int64_t>& codes) {
  std::string text;
  for (const std::int64_t code : codes) text += (text.empty() ? "" : ",") + std::to_string(code);
  return text;
}

}  // namespace

std::string glyph_check_id() { return "extraction." + std::string(CATEGORY_FONT_MAPPING); }

void figure_fonts(const TokenPage& page, std::vector<FigureFont>& fonts) {
  for (const PrimitiveToken& token : page.tokens) {
    const std::size_t first = fonts.size();
    for (const CharEvidence& character : token.chars) {
      if (!character.font_resource_ref || !is_figure_character(character.text)) continue;
      const SharedText& ref = *character.font_resource_ref;
      const auto seen = std::find_if(fonts.begin() + static_cast<std::ptrdiff_t>(first), fonts.end(),
                                     [&ref](const FigureFont& font) { return font.resource_ref == ref; });
      if (seen == fonts.end()) fonts.push_back(FigureFont{.token_id = token.token_id, .resource_ref = ref});
    }
  }
}

void take_word_ids(const PageWords& page, std::span<FigureFont> fonts) {
  // Both follow the page's tokens in order, a word made of each: one pass finds them all.
  std::size_t at = 0;
  for (FigureFont& font : fonts) {
    while (at < page.words.size() && page.words[at].word_id != font.token_id) ++at;
    if (at == page.words.size()) return;
    font.token_id = page.words[at].word_id;
  }
}

GlyphFonts glyph_fonts(const std::vector<FigureFont>& fonts, std::vector<GlyphSheet> sheets) {
  GlyphFonts glyphs{.sheets = std::move(sheets), .sheets_of_word = {}};
  if (glyphs.sheets.empty()) return glyphs;
  // Views of the sheets' own names: the sheets are not changed while it is used.
  std::unordered_map<std::string_view, std::size_t> sheet_of_ref;
  for (std::size_t index = 0; index < glyphs.sheets.size(); ++index) {
    sheet_of_ref[glyphs.sheets[index].resource_ref] = index;
  }
  for (auto at = fonts.begin(); at != fonts.end();) {
    const SharedText& token_id = at->token_id;
    std::vector<std::size_t> drawn;
    for (; at != fonts.end() && at->token_id == token_id; ++at) {
      const auto sheet = sheet_of_ref.find(at->resource_ref.str());
      if (sheet == sheet_of_ref.end()) continue;
      if (std::find(drawn.begin(), drawn.end(), sheet->second) == drawn.end()) drawn.push_back(sheet->second);
    }
    if (!drawn.empty()) glyphs.sheets_of_word.emplace(token_id, std::move(drawn));
  }
  return glyphs;
}

GlyphFonts glyph_fonts(const TokenDocument& document, std::vector<GlyphSheet> sheets) {
  if (sheets.empty()) return GlyphFonts{.sheets = {}, .sheets_of_word = {}};
  std::vector<FigureFont> fonts;
  for (const TokenPage& page : document.pages) figure_fonts(page, fonts);
  return glyph_fonts(fonts, std::move(sheets));
}

std::vector<std::int64_t> lying_codes(const GlyphSheet& sheet, const SheetReader& read_sheet) {
  if (sheet.pdf.empty()) throw InvalidValue("the font's glyph sheet could not be made");
  // Waited for before the lock is taken: the key may still be in the making.
  const std::string& key = sheet.key.str();
  Verdicts& kept = verdicts();
  {
    std::lock_guard<std::mutex> hold(kept.guard);
    if (const auto found = kept.by_key.find(key); found != kept.by_key.end()) return found->second;
  }
  // Read outside the lock: two threads may read one sheet at once, and agree.
  std::vector<std::int64_t> codes;
  for (const SheetGlyph& glyph : lying_glyphs(sheet, read_sheet(sheet))) codes.push_back(glyph.code);
  std::lock_guard<std::mutex> hold(kept.guard);
  if (kept.by_key.emplace(key, codes).second) kept.order.push_back(key);
  if (kept.order.size() > kKeptVerdicts) {
    const std::size_t dropped = kept.order.size() / 2;
    for (std::size_t index = 0; index < dropped; ++index) kept.by_key.erase(kept.order[index]);
    kept.order.erase(kept.order.begin(), kept.order.begin() + static_cast<std::ptrdiff_t>(dropped));
  }
  return codes;
}

void forget_kept_verdicts() {
  Verdicts& kept = verdicts();
  std::lock_guard<std::mutex> hold(kept.guard);
  kept.by_key.clear();
  kept.order.clear();
}

std::vector<Finding> glyph_findings(const ParsedStatement& parsed, const GlyphFonts& fonts, std::string_view document_ref,
                                    const SheetReader& read_sheet) {
  if (fonts.sheets.empty() || !read_sheet) return {};
  // Per sheet: how many values it draws a word of, and the first page of one.
  std::map<std::size_t, std::pair<int, int>> drawn;
  for (const statement_checks::StatementValue& value : statement_checks::values(parsed)) {
    // A description proves nothing: only what the checks rest on is asked for.
    if (value.kind == statement_checks::ValueKind::kDescription) continue;
    std::set<std::size_t> sheets;
    int page = 0;
    for (const Word& word : *value.words) {
      const auto found = fonts.sheets_of_word.find(word.word_id);
      if (found == fonts.sheets_of_word.end()) continue;
      sheets.insert(found->second.begin(), found->second.end());
      if (page == 0) page = word.page;
    }
    for (const std::size_t sheet : sheets) {
      auto [entry, fresh] = drawn.try_emplace(sheet, 0, page);
      ++entry->second.first;
    }
  }
  std::vector<Finding> findings;
  for (const auto& [index, count] : drawn) {
    const GlyphSheet& sheet = fonts.sheets[index];
    const std::string detail = "document_ref=" + std::string(document_ref) + ";resource_ref=" + sheet.resource_ref +
                               ";page=" + std::to_string(count.second) + ";values=" + std::to_string(count.first);
    try {
      const std::vector<std::int64_t> codes = lying_codes(sheet, read_sheet);
      if (codes.empty()) continue;
      findings.push_back(Finding{.check_id = glyph_check_id(),
                                 .reason = std::string(GLYPH_SHAPE_DISAGREES),
                                 .detail = detail + ";codes=" + joined(codes)});
    } catch (const std::exception&) {
      findings.push_back(
          Finding{.check_id = glyph_check_id(), .reason = std::string(GLYPH_SHAPES_UNREAD), .detail = detail});
    }
  }
  return findings;
}

SheetReading read_sheet_with_recogniser(const GlyphSheet& sheet) {
  const CachePath path = reading_path(sheet);
  if (std::optional<SheetReading> kept = kept_reading(path, sheet)) return *std::move(kept);
  // The line first: for a genuine font it settles every glyph in one reading, and the
  // cells are read only where it does not.
  const std::vector<LineReading> line = read_pdf_regions(sheet.pdf, {region_of(sheet.line)}, SHEET_DPI);
  SheetReading reading{.line = line.empty() ? "" : line.front().text, .cells = {}};
  if (!line_settles(sheet, reading.line)) {
    std::vector<Region> cells;
    for (const SheetGlyph& glyph : sheet.glyphs) cells.push_back(region_of(glyph.cell));
    for (const LineReading& cell : read_pdf_regions(sheet.pdf, cells, SHEET_DPI)) reading.cells.push_back(cell.text);
  }
  keep_reading(path, reading);
  return reading;
}

}  // namespace cw::run
