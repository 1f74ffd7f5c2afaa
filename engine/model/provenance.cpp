/*
 * Copies a word into the record a field keeps as its source, and works out the one rectangle that
 * encloses all of a field's words.
 */
#include "engine/model/provenance.h"

#include <algorithm>

#include "engine/core/errors.h"

namespace cw {

TokenRef TokenRef::of(const PrimitiveToken& token) {
  return TokenRef{.token_id = token.token_id, .raw_text = token.text, .box = token.box, .page_number = token.page_number};
}

BoundingBox FieldProvenance::box() const {
  if (tokens.empty()) throw InvalidValue("a provenance without tokens has no box");
  // Starting from a real box rather than zeros keeps the origin out of the envelope: x ranges
  // 10-20 and 25-40 give 10-40.
  BoundingBox envelope = tokens.front().box;
  for (const TokenRef& token : tokens) {
    envelope.x0 = std::min(envelope.x0, token.box.x0);
    envelope.y0 = std::min(envelope.y0, token.box.y0);
    envelope.x1 = std::max(envelope.x1, token.box.x1);
    envelope.y1 = std::max(envelope.y1, token.box.y1);
  }
  return envelope;
}

}  // namespace cw
