#pragma once
// The drawing-run word rule: characters consecutive in the stream, on one
// baseline and edge to edge form one word; every boundary keeps its geometry.
#include <string>
#include <utility>
#include <vector>

#include "engine/model/evidence.h"
#include "engine/model/extraction.h"
#include "engine/textlayer/vocabulary.h"

namespace cw {

struct PageWordsResult {
  std::vector<PrimitiveToken> tokens;
  std::vector<WordBoundaryEvidence> boundaries;  // boundary i lies between tokens i and i + 1
};

PageWordsResult group_words(const std::vector<DrawnCharacter>& chars, int page_number, const std::string& document_ref);
WordBoundaryEvidence word_boundary(const DrawnCharacter& previous, const DrawnCharacter& following, int page_number,
                                   SplitReason split_reason);
// The (font name, size) pair most characters carry; a tie goes to the first seen.
std::pair<SharedText, double> dominant_font(const CharStretch& chars);
// "<document_ref>.p<page>.t<index, at least four digits>".
std::string token_id(std::string_view document_ref, int page_number, std::size_t run_index);

}  // namespace cw
