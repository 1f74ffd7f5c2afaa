#include "engine/textlayer/words.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/unicode.h"

namespace cw {
namespace {

// A run is consecutive in the stream, so it is held as a stretch of the page's
// characters rather than a list of its own.
struct Run {
  std::span<const DrawnCharacter> chars;
  std::optional<SplitReason> start_reason;
};

bool is_blank(const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto [code_point, length] = decode_utf8(text, pos);
    if (!is_space(code_point)) return false;
    pos += length;
  }
  return true;
}

BoundingBox box_of(const DrawnCharacter& character) { return character.bbox; }

// A code is read from one to four bytes of the shown string, so it always fits.
std::optional<std::uint32_t> char_code(const std::optional<std::int64_t>& code) {
  if (!code) return std::nullopt;
  return static_cast<std::uint32_t>(*code);
}

// The next piece of one figure as a producer writes it in several show strings: it
// opens a string, is set in the very font and size of its predecessor, and meets it
// with no gap or overlap a reader could see. Pieces in another face, a gap or overlap
// any wider, or pieces not drawn one after the other stay apart for the gate to judge.
bool abutting_piece(const DrawnCharacter& previous, const DrawnCharacter& character) {
  if (!character.opens_piece) return false;
  if (!previous.font_resource_ref || !character.font_resource_ref) return false;
  if (*previous.font_resource_ref != *character.font_resource_ref || previous.fontname != character.fontname) {
    return false;
  }
  if (previous.size != character.size || previous.size <= 0) return false;
  return std::fabs(character.bbox.x0 - previous.bbox.x1) <= WORD_ABUTTING_PIECE_EM * previous.size;
}

// The run's characters go to the end of the page's array; the token holds that stretch.
PrimitiveToken make_token(const Run& run, std::string text, int page_number, const SharedText& document_ref,
                          std::size_t index, std::vector<CharEvidence>& page_chars) {
  BoundingBox box = run.chars.front().bbox;
  for (const DrawnCharacter& character : run.chars) {
    box.x0 = std::min(box.x0, character.bbox.x0);
    box.y0 = std::min(box.y0, character.bbox.y0);
    box.x1 = std::max(box.x1, character.bbox.x1);
    box.y1 = std::max(box.y1, character.bbox.y1);
    page_chars.push_back(CharEvidence{.text = character.text,
                                      .box = box_of(character),
                                      .font_name = character.fontname,
                                      .font_size = character.size,
                                      .advance = character.adv,
                                      .font_resource_ref = character.font_resource_ref,
                                      .code = char_code(character.code),
                                      .hidden = character.hidden,
                                      .sight = character.sight,
                                      .upright = character.upright});
  }
  return PrimitiveToken{.token_id = token_id(document_ref.str(), page_number, index),
                        .text = std::move(text),
                        .box = box,
                        .page_number = page_number,
                        // The face is read once the page's array is whole.
                        .font_name = {},
                        .font_size = 0,
                        .document_ref = document_ref,
                        .chars = {},
                        .extraction_path = text_layer_path()};
}

}  // namespace

std::string token_id(std::string_view document_ref, int page_number, std::size_t run_index) {
  // Made for every token, so put together by hand: a format string is parsed anew on
  // each call. The run index has at least four digits, zeros in front. Sized exactly:
  // every token keeps its id.
  const std::string page = std::to_string(page_number);
  const std::string run = std::to_string(run_index);
  const std::size_t zeros = run.size() < 4 ? 4 - run.size() : 0;
  std::string id;
  id.reserve(document_ref.size() + 2 + page.size() + 2 + zeros + run.size());
  id += document_ref;
  id += ".p";
  id += page;
  id += ".t";
  id.append(zeros, '0');
  id += run;
  return id;
}

std::pair<SharedText, double> dominant_font(const CharStretch& chars) {
  // Faces counted as views of the characters' own names: a word has one or two, and
  // copying a shared name for each character only to compare it was most of the work.
  struct Face {
    const SharedText* name;
    double size;
    int count;
  };
  std::vector<Face> counts;
  for (const CharEvidence& character : chars) {
    auto found = std::find_if(counts.begin(), counts.end(), [&](const Face& entry) {
      return *entry.name == character.font_name && entry.size == character.font_size;
    });
    if (found == counts.end()) {
      counts.push_back({.name = &character.font_name, .size = character.font_size, .count = 1});
    } else {
      ++found->count;
    }
  }
  auto best = counts.begin();
  for (auto entry = counts.begin(); entry != counts.end(); ++entry) {
    if (entry->count > best->count) best = entry;
  }
  return {*best->name, best->size};
}

WordBoundaryEvidence word_boundary(const DrawnCharacter& previous, const DrawnCharacter& following, int page_number,
                                   SplitReason split_reason) {
  bool attributed = previous.font_resource_ref && !previous.font_resource_ref->empty();
  return WordBoundaryEvidence{.page_number = page_number,
                              .stream_consecutive = true,
                              .previous_box = previous.bbox,
                              .next_box = following.bbox,
                              .previous_baseline = previous.bbox.y0,
                              .next_baseline = following.bbox.y0,
                              .baseline_difference = std::fabs(previous.bbox.y0 - following.bbox.y0),
                              .horizontal_gap = following.bbox.x0 - previous.bbox.x1,
                              .preceding_advance = previous.adv,
                              .font_ref = attributed ? *previous.font_resource_ref : "unattributed",
                              .font_size = previous.size,
                              .split_reason = split_reason,
                              .advance_scale = previous.advance_scale};
}

PageWordsResult group_words(const std::vector<DrawnCharacter>& chars, int page_number, const std::string& document_ref) {
  // Pass 1: drawing runs.
  std::vector<Run> runs;
  std::size_t first = 0;
  std::optional<SplitReason> start_reason;
  for (std::size_t index = 1; index < chars.size(); ++index) {
    const DrawnCharacter& previous = chars[index - 1];
    const DrawnCharacter& character = chars[index];
    bool same_baseline = std::fabs(previous.bbox.y0 - character.bbox.y0) <= WORD_BASELINE_EPSILON;
    bool contiguous = std::fabs(previous.bbox.x1 - character.bbox.x0) <= WORD_CONTIGUITY_EPSILON ||
                      (same_baseline && abutting_piece(previous, character));
    if (same_baseline && contiguous) continue;
    runs.push_back(Run{.chars = std::span(chars).subspan(first, index - first), .start_reason = start_reason});
    first = index;
    start_reason = same_baseline ? SplitReason::kGapExceeded : SplitReason::kBaselineBreak;
  }
  if (!chars.empty()) runs.push_back(Run{.chars = std::span(chars).subspan(first), .start_reason = start_reason});

  // Pass 2: tokens and the boundaries between them. A page's tokens stay for the
  // whole run: room for every run up front, the unused part given back at the end.
  PageWordsResult result;
  const SharedText shared_ref(document_ref);
  result.tokens.reserve(runs.size());
  // One array for the page's characters, filled before any token is handed a stretch.
  auto page_chars = std::make_shared<std::vector<CharEvidence>>();
  page_chars->reserve(chars.size());
  std::vector<std::size_t> firsts;
  firsts.reserve(runs.size());
  result.boundaries.reserve(runs.size());
  const DrawnCharacter* last_emitted = nullptr;
  std::ptrdiff_t last_index = -1;
  for (std::size_t index = 0; index < runs.size(); ++index) {
    const Run& run = runs[index];
    std::string text;
    for (const DrawnCharacter& character : run.chars) text += character.text;
    if (is_blank(text)) continue;
    if (last_emitted != nullptr) {
      const SplitReason reason = static_cast<std::ptrdiff_t>(index) > last_index + 1
                                     ? SplitReason::kDrawnWhitespace
                                     : run.start_reason.value_or(SplitReason::kGapExceeded);
      result.boundaries.push_back(word_boundary(*last_emitted, run.chars.front(), page_number, reason));
    }
    last_emitted = &run.chars.back();
    last_index = static_cast<std::ptrdiff_t>(index);
    firsts.push_back(page_chars->size());
    result.tokens.push_back(make_token(run, std::move(text), page_number, shared_ref, index, *page_chars));
  }
  result.tokens.shrink_to_fit();
  page_chars->shrink_to_fit();
  const std::shared_ptr<const std::vector<CharEvidence>> shared_chars = std::move(page_chars);
  for (std::size_t index = 0; index < result.tokens.size(); ++index) {
    PrimitiveToken& token = result.tokens[index];
    const std::size_t end = index + 1 < firsts.size() ? firsts[index + 1] : shared_chars->size();
    token.chars = CharStretch(shared_chars, firsts[index], end - firsts[index]);
    std::tie(token.font_name, token.font_size) = dominant_font(token.chars);
  }
  return result;
}

}  // namespace cw
