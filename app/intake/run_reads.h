#pragma once
// What the item views of one answer read of the run and document stores, each run
// read once: a list of 10,000 items that went into one run parses that run's result
// once, not once an item. Made for one answer and used on one thread; it holds what
// the stores gave at the moment of the first read, as the views already do.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "app/store/run_store.h"
#include "engine/core/hashing.h"
#include "engine/core/json.h"
#include "engine/intake/keys.h"
#include "engine/wire/view.h"

namespace cw::intake {

class RunReads {
 public:
  std::optional<RunMeta> meta(RunStore& store, const std::string& who, const std::string& run_id);
  // The parsed result of `meta`'s run; null when the store holds none. A damaged
  // result throws, on every call.
  const Json* result(RunStore& store, const RunMeta& meta);
  std::optional<Json> extra(RunStore& store, const RunMeta& meta, std::string_view name);
  // The export view of `meta`'s stored result; null when there is none or it does not
  // read into one.
  const Run* view(RunStore& store, const RunMeta& meta);
  // statement_keys (or document_keys) of `result` under `firm_key`. A result that
  // cannot be keyed throws, on every call.
  const KeyTexts& keys(const Json& result, bool statements, const Bytes& firm_key);

 private:
  struct Stored {
    bool read = false;
    std::optional<Json> result;
    bool viewed = false;
    std::optional<Run> view;
    std::map<std::string, std::optional<Json>, std::less<>> extras;
  };
  using RunKey = std::pair<const RunStore*, std::string>;
  Stored& stored(RunStore& store, const RunMeta& meta);

  std::map<std::tuple<const RunStore*, std::string, std::string>, std::optional<RunMeta>> metas_;
  std::map<RunKey, Stored> results_;
  std::map<std::tuple<const Json*, bool, Bytes>, KeyTexts> keys_;
};

}  // namespace cw::intake
