#pragma once
// A person's answers, kept in a batch's books, that a file's pages are all one
// document's: the files the document worker reads as one, and whether the batch's
// stored result was read with the answers it holds now.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/store/run_store.h"
#include "engine/core/json.h"

namespace cw {

// The member of a batch's books holding the answers, by document ref.
inline constexpr std::string_view ONE_DOCUMENT_ANSWERS = "one_document";

// The document refs a person answered are all one document; none for absent books or
// answers. InvalidValue for answers that are not an object.
std::set<std::string> answered_refs(const std::optional<Json>& books);

// Whether each document of the batch's stored result was read with an answer exactly
// where its books hold one now; true for a batch without a result. A batch whose
// reading again for an answer was cut short says no.
bool read_with_answers(RunStore& store, const RunMeta& meta);

}  // namespace cw
