/*
 * Derives views of text-layer words on demand: font runs, font resources and a document's flat
 * token list are built afresh on each call, nothing being cached. Words may share one array of
 * characters, so the one call here that changes a word gives it a new array instead.
 */
#include "engine/model/evidence.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace cw {

// One is held per drawn character of every page until the page's words are made.
static_assert(sizeof(CharEvidence) <= 96, "a drawn character's record has grown");

const SharedText& text_layer_path() {
  static const SharedText path(EXTRACTION_TEXT_LAYER);
  return path;
}

const CharEvidence& CharStretch::at(std::size_t index) const {
  // Checked against the word's own count: an index past the word could still land on another
  // word's character in the shared array.
  if (index >= count_) throw std::out_of_range("no character at that place in the word");
  return begin()[index];
}

// Copies the whole stretch on each call, and pointers taken earlier from begin() do not follow the
// word to its new array.
void CharStretch::push_back(CharEvidence character) {
  std::vector<CharEvidence> own(begin(), end());
  own.push_back(std::move(character));
  *this = CharStretch(std::move(own));
}

std::vector<FontRun> PrimitiveToken::font_runs() const {
  std::vector<FontRun> runs;
  for (const CharEvidence& c : chars) {
    // Only the last run is compared, so sizes 9, 9, 10, 9 in one font give three runs counting 2,
    // 1 and 1.
    if (!runs.empty() && runs.back().font_name == c.font_name && runs.back().font_size == c.font_size) {
      ++runs.back().count;
    } else {
      runs.push_back(FontRun{.font_name = std::string(c.font_name), .font_size = c.font_size, .count = 1});
    }
  }
  return runs;
}

std::vector<std::optional<std::string>> PrimitiveToken::font_resource_refs() const {
  std::vector<std::optional<std::string>> refs;
  for (const CharEvidence& c : chars) {
    std::optional<std::string> ref = c.font_resource_ref.as_optional();
    if (std::find(refs.begin(), refs.end(), ref) == refs.end()) refs.push_back(std::move(ref));
  }
  return refs;
}

std::vector<PrimitiveToken> TokenDocument::all_tokens() const {
  std::vector<PrimitiveToken> tokens;
  for (const TokenPage& page : pages) tokens.insert(tokens.end(), page.tokens.begin(), page.tokens.end());
  return tokens;
}

}  // namespace cw
