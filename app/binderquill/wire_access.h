#pragma once
// Reading a documents wire object the way every books operation does: an absent or
// empty list is none.
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace cw::binderquill {

// The object's "documents" list; an empty one when absent or not a list.
const Json& documents_of(const Json& wire);
// A document's "document_ref" as text (a value of another type as its JSON text).
std::string ref_of(const Json& document);
// The first document whose ref is `ref`, or null.
const Json* find_document(const Json& wire, std::string_view ref);
// The object's member `key` when it is an object; an empty one otherwise.
Json member_object(const Json& object, std::string_view key);

}  // namespace cw::binderquill
