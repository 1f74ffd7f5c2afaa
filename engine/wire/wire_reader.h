#pragma once
// Reads the run-result wire object back into the export view: the other half of
// to_wire. A live run result is serialised first and read by the same code, so the
// command line and the service take exactly one path.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/core/json.h"
#include "engine/wire/view.h"
#include "engine/model/inputs.h"
#include "engine/model/results.h"

namespace cw {

inline constexpr std::string_view kNotARunResult = "not a cobblewhistle.run-result.v1 object";

// The object handed to an export is not a v1 run result.
class ExportInputError : public InvalidValue {
 public:
  ExportInputError() : InvalidValue(std::string(kNotARunResult)) {}
  std::string_view type_name() const override { return "ExportInputError"; }
};

// A v1 object missing a required key, or holding a value of the wrong kind where
// an object, array, text or number is expected. Kept apart from ExportInputError
// on purpose: the object claimed to be a run result and is damaged.
class WireShapeError : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "WireShapeError"; }
};

// The serialiser of a live result (to_wire bound to a WireDirectory), supplied by
// the layer that links the reader registry and detection.
using ToWire =
    std::function<Json(const RunResult& result, const std::vector<InputDocument>& inputs,
                       const std::optional<Bytes>& account_key)>;

// Throws ExportInputError when `wire` is not an object or its schema is not
// WIRE_SCHEMA; WireShapeError for a missing required key or a wrong kind; and
// InvalidValue for a money or count text that is not a number.
Run from_wire(const Json& wire);
// A live result serialised with `to_wire`, then read by from_wire.
Run from_run(const RunResult& result, const ToWire& to_wire, const std::vector<InputDocument>& inputs = {},
             const std::optional<Bytes>& account_key = std::nullopt);
// A stored wire object is read as it is: it already carries its names and ids.
Run from_run(const Json& wire);
// The same, giving back each statement's object once its view is made: `wire` is left
// with its statements emptied.
Run from_run(Json&& wire);

}  // namespace cw
