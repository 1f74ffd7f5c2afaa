/*
 * Reads a batch's books record and tells whether a document is closed by looking its ref up as a
 * key under "split" and "merged".
 */
#include "app/binderquill/batch_books.h"

#include "engine/core/errors.h"

namespace cw::binderquill {

Json books_of(RunStore& store, const RunMeta& meta) {
  std::optional<Json> books = store.extra(meta, "books");
  if (!books || books->is_null()) return Json::object();
  if (!books->is_object()) throw InvalidValue("a batch's books record is not an object");
  return std::move(*books);
}

bool is_marked(const Json& books, std::string_view ref) {
  for (const char* mark : {"split", "merged"}) {
    const auto found = books.find(mark);
    // A mark that is missing or not an object closes nothing.
    if (found != books.end() && found->is_object() && found->contains(ref)) return true;
  }
  return false;
}

}  // namespace cw::binderquill
