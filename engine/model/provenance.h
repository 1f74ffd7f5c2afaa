#pragma once
// Provenance: every emitted value with the printed tokens, raw text and rule it
// was read from, or the assertion it came from.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/char_text.h"
#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/fixed_sequence.h"
#include "engine/core/shared_text.h"
#include "engine/model/evidence.h"

namespace cw {

inline constexpr std::string_view PARSER_NAME = "cobblewhistle.engine";
inline constexpr std::string_view PARSER_VERSION = "1b.0";
inline constexpr std::string_view SOURCE_PRINTED = to_name(ValueSource::kPrinted);
inline constexpr std::string_view SOURCE_USER_ASSERTED = to_name(ValueSource::kUserAsserted);

// The four kinds a field may carry: money, counts, dates and text.
template <typename T>
concept FieldValueType = std::is_same_v<T, Decimal> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, Date> ||
                         std::is_same_v<T, std::string>;

// One per word a bound figure was read from, held until the run is done: the word's text
// is nearly always short, so it is kept inside the record.
struct TokenRef {
  SharedText token_id;
  CharText raw_text;
  BoundingBox box;
  int page_number;

  static TokenRef of(const PrimitiveToken& token);
  bool operator==(const TokenRef&) const = default;
};

// Where a row's words were anchored when none is named: one buffer for every row.
inline const SharedText& anchored_at_top() {
  static const SharedText top("top");
  return top;
}

// Held once per row of every statement until the run is done: the rule and the anchor
// are the same for all of a statement's rows, so the rows share them.
struct AssociationEvidence {
  SharedText assembly_rule;
  double anchor_baseline;
  double baseline_tolerance;
  double continuation_max_gap;
  int page_number;
  FixedSequence<double> member_baselines;
  SharedText anchor_position = anchored_at_top();
  bool operator==(const AssociationEvidence&) const = default;
};

// The engine's name and version, one buffer for every field that carries them.
inline const SharedText& engine_parser_name() {
  static const SharedText name(PARSER_NAME);
  return name;
}
inline const SharedText& engine_parser_version() {
  static const SharedText version(PARSER_VERSION);
  return version;
}

// Where a field was read and what read it: the statement, its content digest, the route
// and the reader. The same for every field of a statement read on one route, and a run
// holds every field until it is done, so the fields share one.
struct FieldOrigin {
  SharedText document_ref;
  SharedText content_digest;
  SharedText extraction_path;
  SharedText parser_name = engine_parser_name();
  SharedText parser_version = engine_parser_version();
  bool operator==(const FieldOrigin&) const = default;

  static std::shared_ptr<const FieldOrigin> shared(FieldOrigin origin) {
    return std::make_shared<const FieldOrigin>(std::move(origin));
  }
};

struct FieldProvenance {
  // One of a few names, shared by every field that carries it.
  SharedText field_name;
  // A figure's or a date's few characters are kept inside the record.
  CharText raw_text;
  // A row's direction is read from its amount's words, so the two share them.
  FixedSequence<TokenRef> tokens;
  // The same for many fields of a statement, so its fields share it.
  SharedText normalisation_rule;
  int page_number;
  // Never null.
  std::shared_ptr<const FieldOrigin> origin;

  const SharedText& document_ref() const { return origin->document_ref; }
  const SharedText& content_digest() const { return origin->content_digest; }
  const SharedText& extraction_path() const { return origin->extraction_path; }
  const SharedText& parser_name() const { return origin->parser_name; }
  const SharedText& parser_version() const { return origin->parser_version; }

  // Envelope of the tokens' boxes; throws InvalidValue when there are none.
  BoundingBox box() const;
  // Compares what the origins say, not where they are held.
  friend bool operator==(const FieldProvenance& a, const FieldProvenance& b) {
    return a.field_name == b.field_name && a.raw_text == b.raw_text && a.tokens == b.tokens &&
           a.normalisation_rule == b.normalisation_rule && a.page_number == b.page_number &&
           (a.origin == b.origin || (a.origin != nullptr && b.origin != nullptr && *a.origin == *b.origin));
  }
};

template <FieldValueType T>
struct ParsedField {
  T value;
  FieldProvenance provenance;
  bool operator==(const ParsedField&) const = default;
};

struct AssertionProvenance {
  std::string field_name;
  std::string source;
  std::string document_ref;
  bool operator==(const AssertionProvenance&) const = default;
};

template <FieldValueType T>
struct AssertedField {
  T value;
  AssertionProvenance provenance;
  bool operator==(const AssertedField&) const = default;
};

}  // namespace cw
