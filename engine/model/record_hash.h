/*
 * Feeds the fields of each record to cw::hash_values, one std::hash specialisation per record type
 * or template, so that unordered containers take them as keys. The hashes build on one another: a
 * document goes in with its pages, a page with its tokens, a token with its characters and box.
 * Leaving out a field that equality compares only costs collisions, but adding one that equality
 * ignores would give equal records different hashes and make lookups miss.
 */
#pragma once
// Hashes of the evidence and provenance records consistent with their equality: equal
// records hash alike, so any of them can be a map key or a set member. Kept out of the
// records' own headers, which nearly every file includes: a file that keys on them
// includes this one.
#include <cstddef>
#include <functional>

#include "engine/core/value_hash.h"
#include "engine/model/evidence.h"
#include "engine/model/provenance.h"

template <>
struct std::hash<cw::BoundingBox> {
  std::size_t operator()(const cw::BoundingBox& box) const { return cw::hash_values(box.x0, box.y0, box.x1, box.y1); }
};

template <>
struct std::hash<cw::CharEvidence> {
  // The drawn code and the font resource count beside the text, so two characters that read alike
  // in the same place but were drawn from different codes normally hash apart.
  std::size_t operator()(const cw::CharEvidence& c) const {
    return cw::hash_values(c.text, c.box, c.font_name, c.font_size, c.advance, c.font_resource_ref, c.code, c.hidden,
                           c.sight, c.upright);
  }
};

template <>
struct std::hash<cw::PrimitiveToken> {
  std::size_t operator()(const cw::PrimitiveToken& token) const {
    return cw::hash_values(token.token_id, token.text, token.box, token.page_number, token.font_name, token.font_size,
                           token.document_ref, token.chars, token.extraction_path);
  }
};

template <>
struct std::hash<cw::TokenPage> {
  std::size_t operator()(const cw::TokenPage& page) const {
    return cw::hash_values(page.number, page.width, page.height, page.tokens);
  }
};

template <>
struct std::hash<cw::TokenDocument> {
  // Takes in the pages and through them the tokens, and keeps no result: each call pays again for
  // the whole content.
  std::size_t operator()(const cw::TokenDocument& document) const {
    return cw::hash_values(document.document_ref, document.content_digest, document.pages, document.extraction_path,
                           document.extractor);
  }
};

template <>
struct std::hash<cw::TokenRef> {
  std::size_t operator()(const cw::TokenRef& ref) const {
    return cw::hash_values(ref.token_id, ref.raw_text, ref.box, ref.page_number);
  }
};

template <>
struct std::hash<cw::AssociationEvidence> {
  std::size_t operator()(const cw::AssociationEvidence& evidence) const {
    return cw::hash_values(evidence.assembly_rule, evidence.anchor_baseline, evidence.baseline_tolerance,
                           evidence.continuation_max_gap, evidence.page_number, evidence.member_baselines,
                           evidence.anchor_position);
  }
};

// Has to stand before the FieldProvenance specialisation, whose body names
// std::hash<cw::FieldOrigin> outright: a specialisation declared after such a use is ill-formed.
template <>
struct std::hash<cw::FieldOrigin> {
  std::size_t operator()(const cw::FieldOrigin& origin) const {
    return cw::hash_values(origin.document_ref, origin.content_digest, origin.extraction_path, origin.parser_name,
                           origin.parser_version);
  }
};

// By what the origin says, as equality compares it, not by where it is held.
template <>
struct std::hash<cw::FieldProvenance> {
  std::size_t operator()(const cw::FieldProvenance& provenance) const {
    // Without an origin there is nothing to dereference, and 0 takes its place. An origin that
    // happened to hash to 0 would merely collide with that.
    const std::size_t origin = provenance.origin ? std::hash<cw::FieldOrigin>{}(*provenance.origin) : 0;
    return cw::hash_mix(cw::hash_values(provenance.field_name, provenance.raw_text, provenance.tokens,
                                        provenance.normalisation_rule, provenance.page_number),
                        origin);
  }
};

// One partial specialisation serves each T that meets FieldValueType, dates, decimals and text
// among them. The same amount read from other tokens normally hashes differently, because the
// provenance counts too.
template <cw::FieldValueType T>
struct std::hash<cw::ParsedField<T>> {
  std::size_t operator()(const cw::ParsedField<T>& field) const {
    return cw::hash_values(field.value, field.provenance);
  }
};

template <>
struct std::hash<cw::AssertionProvenance> {
  std::size_t operator()(const cw::AssertionProvenance& provenance) const {
    return cw::hash_values(provenance.field_name, provenance.source, provenance.document_ref);
  }
};

template <cw::FieldValueType T>
struct std::hash<cw::AssertedField<T>> {
  std::size_t operator()(const cw::AssertedField<T>& field) const {
    return cw::hash_values(field.value, field.provenance);
  }
};
