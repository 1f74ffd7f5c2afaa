#pragma once
// A stored document a person answered is all one document: a file refused as several
// for what follows its close, read as one by their word. What describes such a document
// (its exports, its month-end record) says so in one sentence.
#include <string_view>

#include "engine/core/json.h"

namespace cw::documents {

inline constexpr std::string_view READ_AS_ONE_BY_ANSWER =
    "Its pages were read as one document by a person's answer that they are all this document's.";

// Whether the document object of a stored documents wire object was read with that
// answer: its findings say so. WrongType for a document or findings of another shape.
bool read_as_one_by_answer(const Json& document);

}  // namespace cw::documents
