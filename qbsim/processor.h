#pragma once
// The simulator as a request processor: in this process (for unit tests) and the
// daemon's dispatch of one JSON call line.
#include <memory>
#include <string>

#include "engine/core/json.h"
#include "engine/quickbooks/transport.h"
#include "qbsim/simulator.h"

namespace cw::qbsim {

// Calls the simulator directly; its failures become RequestProcessorError.
std::unique_ptr<quickbooks::RequestProcessor> in_process(Simulator& simulator);

// One line of the socket protocol: {"call": name, "args": [...]} or
// {"control": {...}}, answered {"ok": true, "result": ...} or {"ok": false, "error": text}.
Json dispatch(Simulator& simulator, const Json& line);

}  // namespace cw::qbsim
