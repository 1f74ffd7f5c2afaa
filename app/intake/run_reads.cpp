/*
 * Remembers what one answer has read, so that items of the same run share it. Lookups try a map
 * first and reach the store on a miss; absent values are kept too and not asked for again.
 * Returned pointers and references point into map entries, which later insertions do not move.
 */
#include "app/intake/run_reads.h"

#include "engine/wire/wire_reader.h"

namespace cw::intake {

std::optional<RunMeta> RunReads::meta(RunStore& store, const std::string& who, const std::string& run_id) {
  const auto key = std::make_tuple(&store, who, run_id);
  const auto found = metas_.find(key);
  if (found != metas_.end()) return found->second;
  return metas_.emplace(key, store.meta(who, run_id)).first->second;
}

RunReads::Stored& RunReads::stored(RunStore& store, const RunMeta& meta) {
  Stored& entry = results_[RunKey(&store, meta.run_id)];
  if (!entry.read) {
    // Left unread when it throws, so the next call throws as well.
    entry.result = store.result(meta);
    entry.read = true;
  }
  return entry;
}

const Json* RunReads::result(RunStore& store, const RunMeta& meta) {
  const Stored& entry = stored(store, meta);
  return entry.result ? &*entry.result : nullptr;
}

std::optional<Json> RunReads::extra(RunStore& store, const RunMeta& meta, std::string_view name) {
  // Keyed apart from the result: an extra is read without reading the result.
  Stored& entry = results_[RunKey(&store, meta.run_id)];
  const auto found = entry.extras.find(name);
  if (found != entry.extras.end()) return found->second;
  return entry.extras.emplace(std::string(name), store.extra(meta, name)).first->second;
}

const Run* RunReads::view(RunStore& store, const RunMeta& meta) {
  Stored& entry = stored(store, meta);
  if (!entry.viewed) {
    try {
      // A run without a result is tried as an empty object, and a failed conversion is remembered
      // as no view, so it is not repeated for the next item.
      entry.view = from_run(entry.result ? *entry.result : Json::object());
    } catch (...) {
      entry.view = std::nullopt;
    }
    entry.viewed = true;
  }
  return entry.view ? &*entry.view : nullptr;
}

const KeyTexts& RunReads::keys(const Json& result, bool statements, const Bytes& firm_key) {
  // The key is the result's address, not its content, so the caller's Json must stay alive and
  // unchanged as long as this object; another result at a reused address would get the old keys.
  const auto key = std::make_tuple(&result, statements, firm_key);
  const auto found = keys_.find(key);
  if (found != keys_.end()) return found->second;
  KeyTexts texts = statements ? statement_keys(firm_key, result) : document_keys(firm_key, result);
  return keys_.emplace(key, std::move(texts)).first->second;
}

}  // namespace cw::intake
