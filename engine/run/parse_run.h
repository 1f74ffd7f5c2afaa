#pragma once
// The engine's one core interface: the input documents of one run in, one run
// result out. Every input ends in a named outcome of its own; an input that fails
// changes nothing about any other. Only the chain axis sees several inputs at once.
#include <vector>

#include "engine/model/inputs.h"
#include "engine/model/results.h"
#include "engine/run/services.h"

namespace cw {

RunResult parse_run(const std::vector<InputDocument>& inputs);
// A one-input run; no logic of its own.
RunResult parse_document(const InputDocument& document);

}  // namespace cw

namespace cw::run {

// parse_run over the given readers, loaders, checks and OCR.
RunResult parse_run_with(const std::vector<InputDocument>& inputs, const RunServices& services);

// The registered readers and the engine's own loaders, checks and OCR.
RunServices engine_services();

}  // namespace cw::run
