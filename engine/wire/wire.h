#pragma once
// The run result as the versioned wire object stored as a run's "result.json":
// the one form in which a run leaves the engine. It copies what the engine
// decided and never carries an account label's text or the installation key.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/hashing.h"
#include "engine/core/json.h"
#include "engine/model/inputs.h"
#include "engine/model/results.h"
#include "engine/model/route_confirmation.h"
#include "engine/wire/statement.h"

namespace cw {

// The schema id every run-result object carries; the reader refuses any other.
inline constexpr std::string_view WIRE_SCHEMA = "cobblewhistle.run-result.v1";
// The contract document describing the wire object, absolute.
extern const std::filesystem::path SCHEMA_PATH;

// `inputs` are the documents given to the run, in run order: paired with the
// input results by position, they supply display names and currency assertions.
// `account_key` keys the account ids and is never written.
Json to_wire(const RunResult& result, const WireDirectory& directory, std::span<const InputDocument> inputs = {},
             const std::optional<Bytes>& account_key = std::nullopt);
// The same wire from a result handed over, which is given back part by part
// while the wire is made (a long run's result and its wire are never both whole).
Json to_wire(RunResult&& result, const WireDirectory& directory, std::span<const InputDocument> inputs = {},
             const std::optional<Bytes>& account_key = std::nullopt);
// The wire a live result is read into the export view through: the same object,
// except that a row's fields hold their values and not the evidence, which the view
// never reads (on a long statement, most of the wire). Never stored or sent.
Json to_view_wire(RunResult&& result, const WireDirectory& directory, std::span<const InputDocument> inputs = {},
                  const std::optional<Bytes>& account_key = std::nullopt);
// to_wire as JSON text: indent 1, non-ASCII kept, no trailing newline.
std::string to_json(const RunResult& result, const WireDirectory& directory, std::span<const InputDocument> inputs = {},
                    const std::optional<Bytes>& account_key = std::nullopt);
std::string to_json(RunResult&& result, const WireDirectory& directory, std::span<const InputDocument> inputs = {},
                    const std::optional<Bytes>& account_key = std::nullopt);
// The text of to_json handed to `sink` a piece at a time while the result is walked,
// never built whole as a tree or as one text. Handed over, the result gives back each
// input and row once written.
void write_json(const RunResult& result, const WireDirectory& directory, const JsonStream::Sink& sink,
                std::span<const InputDocument> inputs = {}, const std::optional<Bytes>& account_key = std::nullopt);
void write_json(RunResult&& result, const WireDirectory& directory, const JsonStream::Sink& sink,
                std::span<const InputDocument> inputs = {}, const std::optional<Bytes>& account_key = std::nullopt);
// The contract document, read afresh at every call; throws IoError or InvalidValue.
Json schema();

namespace wire {

Json input(const InputResult& result, const InputDocument* source);
Json route(const std::optional<RouteConfirmation>& confirmation);
Json chain(const ChainResult& chain);
// Nearest multiple of 0.0001 to the stored double's exact value, ties to even.
double round_4(double value);

}  // namespace wire
}  // namespace cw
