#pragma once
// Binding what a reader read into records that carry their evidence: every value with
// its words, rule, page, statement, content digest, route and reader.
#include <string>
#include <string_view>
#include <vector>

#include "engine/checks/vocabulary.h"
#include "engine/model/provenance.h"
#include "engine/model/rows.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/reader.h"

namespace cw::statement_checks {

// What every binding of one statement needs: who read it, from what, under which reference.
struct Context {
  const Reader& reader;
  const WordDocument& document;
  SharedText statement_ref;
  // What every field of the statement carries, held once for all of them.
  SharedText content_digest = document.content_digest;
  SharedText acquisition = document.acquisition;
  SharedText parser_name = "reader:" + reader.id;
  // The two origins its fields can have: read on the document's route, or every word by OCR.
  std::shared_ptr<const FieldOrigin> read_origin = FieldOrigin::shared(
      {.document_ref = statement_ref, .content_digest = content_digest, .extraction_path = acquisition,
       .parser_name = parser_name});
  std::shared_ptr<const FieldOrigin> ocr_origin = FieldOrigin::shared(
      {.document_ref = statement_ref, .content_digest = content_digest, .extraction_path = SharedText(ACQUISITION_OCR),
       .parser_name = parser_name});
};

// One reference per word, in order: the text readers saw and the word's box unchanged.
std::vector<TokenRef> token_refs(const std::vector<Word>& words);
std::vector<TokenRef> token_refs(const ValueWords& words);

// Read on "ocr" when every word of the value was read by OCR, else on the document's acquisition.
const std::shared_ptr<const FieldOrigin>& origin(const ValueWords& words, const Context& ctx);

template <FieldValueType T>
ParsedField<T> field(const Value<T>& value, std::string_view name, const Context& ctx) {
  return ParsedField<T>{
      .value = value.value(),
      .provenance = FieldProvenance{.field_name = SharedText::named(name),
                                    .raw_text = value.raw_text(),
                                    .tokens = token_refs(value.words()),
                                    .normalisation_rule = value.shared_rule(),
                                    .page_number = value.page(),
                                    .origin = origin(value.words(), ctx)},
  };
}

// A read row with its region, direction (the column its amount was printed in) and
// association evidence; `index` counts from 0 over the statement's rows.
ParsedRow row(int index, const ReadRow& read_row, const Context& ctx);

// "page_<n>.<control id>" for a per-page control box, the bare id for a statement control.
std::string control_key(const ReadControl& control);

// A read control with its role (every per-page box is required) and key.
BoundControl bound(const ReadControl& control, const Reader& reader, const Context& ctx);

}  // namespace cw::statement_checks
