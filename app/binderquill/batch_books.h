#pragma once
// A batch's books.json, where the person's decisions about its own documents are kept:
// the documents split or merged into a new batch, their duplicate settlements and the
// answers that a file's pages are all one document's.
#include <string_view>

#include "app/store/run_store.h"
#include "engine/core/json.h"

namespace cw::binderquill {

// The batch's books.json; absent or null reads as an empty object, anything but an
// object is refused as InvalidValue.
Json books_of(RunStore& store, const RunMeta& meta);
// Whether the document was split or merged into a new batch: closed for good.
bool is_marked(const Json& books, std::string_view ref);

}  // namespace cw::binderquill
