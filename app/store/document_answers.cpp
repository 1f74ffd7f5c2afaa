/*
 * Collects the refs answered in a batch's books and compares them with how each document of the
 * stored result was read.
 */
#include "app/store/document_answers.h"

#include "engine/core/errors.h"
#include "engine/documents/one_document.h"
#include "engine/documents/wire_members.h"

namespace cw {

std::set<std::string> answered_refs(const std::optional<Json>& books) {
  std::set<std::string> refs;
  if (!books || !books->is_object()) return refs;
  const auto answers = books->find(ONE_DOCUMENT_ANSWERS);
  if (answers == books->end() || answers->is_null()) return refs;
  if (!answers->is_object()) throw InvalidValue("a batch's answers are not an object");
  // Being listed is enough: the answer's own value is not looked at.
  for (const auto& [ref, answer] : answers->items()) refs.insert(ref);
  return refs;
}

bool read_with_answers(RunStore& store, const RunMeta& meta) {
  const std::optional<Json> result = store.result(meta);
  if (!result) return true;
  const std::set<std::string> answered = answered_refs(store.extra(meta, "books"));
  for (const Json& document : documents::list_member(*result, "documents")) {
    const std::string ref = documents::text_of(documents::required_member(document, "document_ref"));
    // A mismatch counts both ways: an answer added since the reading, or one the result used that
    // the books no longer hold.
    if (documents::read_as_one_by_answer(document) != answered.contains(ref)) return false;
  }
  return true;
}

}  // namespace cw
