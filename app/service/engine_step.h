#pragma once
// The engine as the service and the command line call it: one run read and
// reconciled, serialised as the run-result wire object.
#include <optional>
#include <vector>

#include "app/store/processor.h"
#include "engine/core/hashing.h"
#include "engine/core/json.h"
#include "engine/model/inputs.h"
#include "engine/model/results.h"
#include "engine/wire/statement.h"

namespace cw {

// The registry's document kinds and detection's institution keys.
WireDirectory engine_wire_directory();
// What the run list says of the result written from `result` with the key, made from
// its values: the summary reading that result back gives.
ResultSummary summarise_run(const RunResult& result, const Bytes& account_key);
// parse_run, counting every page read with `on_page`, and the wire text keyed
// with the installation key.
EngineOutput run_engine(const std::vector<InputDocument>& inputs, const Bytes& account_key, const PageListener& on_page);

}  // namespace cw
