#pragma once
// The acquisition gate's vocabulary: categories, reasons, statuses, thresholds and
// the records the text-layer reader fills before the gate decides.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/evidence.h"
#include "engine/model/extraction.h"
#include "engine/model/words.h"
#include "engine/textlayer/glyph_sheet.h"

namespace cw {

// Finding categories.
inline constexpr std::string_view CATEGORY_FONT_MAPPING = to_name(ExtractionCategory::kFontMapping);
inline constexpr std::string_view CATEGORY_WORD_SEGMENTATION = to_name(ExtractionCategory::kWordSegmentation);
inline constexpr std::string_view CATEGORY_TEXT_FRAGMENTS = to_name(ExtractionCategory::kTextFragments);
inline constexpr std::string_view CATEGORY_TEXT_VISIBILITY = to_name(ExtractionCategory::kTextVisibility);

// Finding reasons besides the mapping statuses (the input-level reason,
// TEXT_LAYER_UNRELIABLE, is shared with the model).
inline constexpr std::string_view FONT_RESOURCE_UNATTRIBUTABLE = "font_resource_unattributable";
inline constexpr std::string_view WORD_SEGMENTATION_UNCERTAIN = "word_segmentation_uncertain";
inline constexpr std::string_view TEXT_FRAGMENTS_SPLIT = "text_fragments_split";
inline constexpr std::string_view MONEY_FIGURE_INVISIBLE = "money_figure_invisible";

// Mapping statuses; every one but the first blocks a used resource.
inline constexpr std::string_view MAPPING_STANDARD_DETERMINISTIC = "standard_deterministic";
inline constexpr std::string_view MAPPING_MALFORMED = "mapping_malformed";
inline constexpr std::string_view MAPPING_EVIDENCE_CONFLICT = "mapping_evidence_conflict";
inline constexpr std::string_view MAPPING_SEMANTICS_INDETERMINATE = "mapping_semantics_indeterminate";
inline constexpr std::string_view MAPPING_ABSENT = "mapping_absent";
inline constexpr std::string_view MAPPING_ROUTE_UNSUPPORTED = "mapping_route_unsupported";
inline constexpr std::array<std::string_view, 5> BLOCKING_MAPPING_STATUSES = {
    MAPPING_MALFORMED, MAPPING_EVIDENCE_CONFLICT, MAPPING_SEMANTICS_INDETERMINATE, MAPPING_ABSENT,
    MAPPING_ROUTE_UNSUPPORTED};

// Encoding classes.
inline constexpr std::string_view ENCODING_NAMED_STANDARD = "named_standard";
inline constexpr std::string_view ENCODING_STANDARD_WITH_DIFFERENCES = "standard_with_differences";
inline constexpr std::string_view ENCODING_DIFFERENCES_UNRESOLVABLE = "differences_unresolvable";
inline constexpr std::string_view ENCODING_UNKNOWN_NAME = "unknown_name";
inline constexpr std::string_view ENCODING_ABSENT = "absent";

// Independent routes and comparison results.
inline constexpr std::string_view ROUTE_EMBEDDED_TYPE1_BUILTIN = "embedded_type1_builtin_encoding";
inline constexpr std::string_view ROUTE_NAMED_STANDARD_ENCODING = "named_standard_encoding";
inline constexpr std::string_view COMPARISON_AGREES = "agrees";
inline constexpr std::string_view COMPARISON_DISAGREES = "disagrees";
inline constexpr std::string_view COMPARISON_UNAVAILABLE = "unavailable";

// Exact, case-sensitive name sets.
inline constexpr std::array<std::string_view, 5> STANDARD_ENCODING_NAMES = {
    "StandardEncoding", "MacRomanEncoding", "WinAnsiEncoding", "MacExpertEncoding", "PDFDocEncoding"};
inline constexpr std::array<std::string_view, 3> SUPPORTED_FONT_SUBTYPES = {"Type1", "MMType1", "TrueType"};

bool is_standard_encoding_name(std::string_view name);
bool is_supported_font_subtype(std::string_view subtype);
bool is_blocking_mapping_status(std::string_view status);

// A gap no wider than a quarter of the preceding glyph's advance is sub-glyph.
inline constexpr double SEGMENTATION_SUBGLYPH_GAP_RATIO = 0.25;
// Line bucketing and junction tolerances of the split-figure test, in ems.
inline constexpr double FRAGMENT_BASELINE_EM = 0.25;
inline constexpr double FRAGMENT_GAP_EM = 0.5;
inline constexpr int FRAGMENT_RUN_MAX = 4;
inline constexpr std::string_view DIGIT_CHARS = "0123456789";
namespace gate {
inline constexpr std::string_view MONEY_SHAPE = R"(^-?\$?-?\d[\d,]*\.\d{2}\.?$)";
// A money figure anywhere in a word, whatever sign, currency or marker it carries
// ("(1,234.56)", "1,234.56CR"); a dotted date is none.
inline constexpr std::string_view MONEY_FIGURE_WITHIN = R"((?<![\d.])\d[\d,]*\.\d{2}(?!\.?\d))";
}  // namespace gate

// The word rule's own tolerances, in points.
inline constexpr double WORD_BASELINE_EPSILON = 0.01;
inline constexpr double WORD_CONTIGUITY_EPSILON = 0.05;
// Pieces of one figure drawn by consecutive show strings in the same font and size on
// one baseline meet to within this many ems (a producer's rounding or a kern too small
// to see); a wider gap or overlap is left to the gate.
inline constexpr double WORD_ABUTTING_PIECE_EM = 0.02;

using CodeMap = std::map<std::int64_t, std::string>;

// The raw structural facts about one font resource; the maps stay in memory only.
struct RawFontResource {
  std::string resource_ref;
  std::optional<std::string> subtype;
  std::string encoding_class;
  std::optional<std::string> encoding_base_name;
  int unresolvable_difference_count;
  bool tounicode_present;
  bool tounicode_parseable;
  bool embedded_font_program;
  bool symbolic;
  std::vector<int> pages;
  bool used;
  std::optional<CodeMap> tounicode_map = std::nullopt;
  std::optional<CodeMap> builtin_encoding = std::nullopt;
  std::optional<CodeMap> standard_encoding = std::nullopt;
  bool operator==(const RawFontResource&) const = default;
};

// Everything the word rule may read about one drawn character.
struct DrawnCharacter {
  BoundingBox bbox;
  SharedText fontname;
  double size;
  double adv;
  bool upright;
  std::optional<SharedText> font_resource_ref = std::nullopt;
  std::string text;
  // Fabricated characters may carry none.
  std::optional<std::int64_t> code = std::nullopt;
  // Page points per text-space unit along the writing direction; 1 for a
  // fabricated character whose advance is already in points.
  double advance_scale = 1.0;
  // Why no viewer shows it (render mode, crop box, clip); none when it is seen.
  std::optional<HiddenBy> hidden = std::nullopt;
  // The first glyph of one string a show operation draws (a Tj, or one string of a TJ
  // array): where a producer that writes a figure in pieces starts the next piece.
  bool opens_piece = false;
  // Whether its ink shows over what lies beneath and what was drawn after it.
  Sight sight = Sight::kShown;
  bool operator==(const DrawnCharacter&) const = default;
};

// Tokens and the verdict on them, together so no caller holds one without the other.
struct ExtractedInput {
  TokenDocument document;
  ExtractionAssessment assessment;
  // One per font the file draws itself that drew a figure's character.
  std::vector<GlyphSheet> glyph_sheets = {};
  // Where the words were made page by page, every page's words; the token document
  // then keeps its pages without their tokens.
  std::optional<WordDocument> words = std::nullopt;
  // How many tokens the document's pages had.
  std::size_t token_count = 0;
};

}  // namespace cw
