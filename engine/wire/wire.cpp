/*
 * Turns a RunResult into the run-result wire, either as one Json object (to_wire, to_view_wire) or
 * as text handed piece by piece to a sink (write_json, to_json). Both ways use the same functions
 * for inputs, chains and findings, and must keep the same member order: build_wire and stream_wire
 * are two copies of one layout. Each has a form that only reads the result and one that consumes
 * it, releasing inputs and statements on the way to keep memory low. After a consuming call the
 * result must not be used for its contents.
 */
#include "engine/wire/wire.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/core/handed_over.h"
#include "engine/model/provenance.h"
#include "engine/wire/checks.h"
#include "engine/wire/values.h"

namespace cw {

// Made absolute once, when the program's globals are initialised, so a later change of working
// directory does not change which file schema() reads.
const std::filesystem::path SCHEMA_PATH = std::filesystem::absolute(CW_SCHEMA_PATH);

namespace wire {
namespace {

Json extraction(const ExtractionAssessment& assessment) {
  Json findings = Json::array();
  for (const ExtractionFinding& entry : assessment.findings) {
    // The font resource, page and detail of a finding stay in the engine.
    Json object = object_with_room(3);
    object["category"] = entry.category;
    object["reason"] = entry.reason;
    object["blocking"] = entry.blocking;
    findings.push_back(std::move(object));
  }
  Json object = object_with_room(4);
  object["status"] = assessment.status();
  object["extraction_path"] = assessment.extraction_path;
  // Only the number of fonts goes out, not the fonts themselves.
  object["font_resource_count"] = assessment.fonts.size();
  object["findings"] = std::move(findings);
  return object;
}

Json reading_route(const ReadingRoute& route) {
  Json object = object_with_room(2);
  object["route"] = route.route;
  object["reasons"] = route.reasons;
  return object;
}

}  // namespace

double round_4(double value) {
  // Infinities and NaN have no fixed digits to round, so they are returned unchanged.
  if (!std::isfinite(value)) return value;
  // Fixed notation with a precision is exact on the binary value and breaks ties to even.
  char buffer[400];
  // The buffer is ample: the largest double has 309 digits before the point, and sign, point and
  // four decimals bring it to 315. As an example of a tie, 0.03125 is exact in binary and becomes
  // 0.0312, while 0.09375 becomes 0.0938.
  const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 4);
  double rounded = 0;
  std::from_chars(buffer, written.ptr, rounded);
  return rounded;
}

// The display name and the currency assertion come from the source document, the rest from the
// result. A null source therefore leaves just those two null.
Json input(const InputResult& result, const InputDocument* source) {
  Json object = object_with_room(9);
  object["document_ref"] = result.document_ref;
  object["display_name"] = source ? text_or_null(source->display_name()) : Json(nullptr);
  object["accepted"] = result.accepted;
  object["page_count"] = result.page_count;
  object["reason"] = text_or_null(result.reason);
  object["currency_assertion"] = source ? text_or_null(source->currency_assertion()) : Json(nullptr);
  object["extraction"] = result.extraction ? extraction(*result.extraction) : Json(nullptr);
  object["route_confirmation"] = route(result.route_confirmation);
  object["reading_route"] = result.reading_route ? reading_route(*result.reading_route) : Json(nullptr);
  return object;
}

// Null when no confirmation was made, so callers can pass the optional on without testing it.
Json route(const std::optional<RouteConfirmation>& confirmation) {
  if (!confirmation) return nullptr;
  // Counts only: token ids, observations and pages that disagreed stay in the engine.
  Json object = object_with_room(8);
  object["status"] = confirmation->status;
  object["pages_compared"] = confirmation->pages_compared.size();
  object["tokens_subject"] = confirmation->tokens_subject;
  object["tokens_confirmed"] = confirmation->tokens_confirmed;
  object["codes_subject"] = confirmation->codes_subject;
  object["codes_confirmed"] = confirmation->codes_confirmed;
  object["conflicting_codes"] = confirmation->conflicting_codes;
  object["letter_agreement"] = round_4(confirmation->letter_agreement);
  return object;
}

Json chain(const ChainResult& chain) {
  Json object = object_with_room(4);
  object["document_ref"] = chain.document_ref;
  object["status"] = chain.status;
  object["reason"] = chain.reason;
  object["predecessor_document_ref"] = text_or_null(chain.predecessor_document_ref);
  return object;
}

}  // namespace wire

namespace {

// The wire of `result`; when the result is handed over, each input and each
// statement is released as soon as its object is made, so the result and its
// wire are never both held whole.
template <typename Result>
Json build_wire(Result&& result, const WireDirectory& directory, std::span<const InputDocument> inputs,
                const std::optional<Bytes>& account_key, wire::RowEvidence evidence = wire::RowEvidence::kWritten) {
  // Decided at compile time from how the result was passed. In the reading form the releasing
  // branches are not compiled, so it also works on a const result.
  constexpr bool consumed = handed_over<Result>;
  // Taken first, while the result is still whole; the loops below may release the inputs and
  // statements.
  const bool inventory_complete = result.inventory_complete();
  Json input_objects = Json::array();
  for (std::size_t position = 0; position < result.inputs.size(); ++position) {
    // Missing documents pair as none; surplus documents are ignored.
    const InputDocument* source = position < inputs.size() ? &inputs[position] : nullptr;
    input_objects.push_back(wire::input(result.inputs[position], source));
    if constexpr (consumed) release(result.inputs[position]);
  }
  Json statements = Json::array();
  for (auto& entry : result.statements) {
    if constexpr (consumed) {
      // The entry is a named reference, so std::move is needed to hand it over. The release
      // afterwards frees whatever the call left behind, before the next statement is built.
      statements.push_back(wire::statement(std::move(entry), account_key, directory, evidence));
      release(entry);
    } else {
      statements.push_back(wire::statement(entry, account_key, directory, evidence));
    }
  }
  Json chains = Json::array();
  for (const ChainResult& entry : result.chains) chains.push_back(wire::chain(entry));
  Json findings = Json::array();
  for (const Finding& entry : result.findings) findings.push_back(wire::finding(entry));

  Json object = object_with_room(7);
  object["schema"] = WIRE_SCHEMA;
  object["parser_version"] = PARSER_VERSION;
  object["inputs"] = std::move(input_objects);
  object["statements"] = std::move(statements);
  object["chains"] = std::move(chains);
  object["findings"] = std::move(findings);
  object["inventory_complete"] = inventory_complete;
  return object;
}

}  // namespace

Json to_wire(const RunResult& result, const WireDirectory& directory, std::span<const InputDocument> inputs,
             const std::optional<Bytes>& account_key) {
  return build_wire(result, directory, inputs, account_key);
}

Json to_wire(RunResult&& result, const WireDirectory& directory, std::span<const InputDocument> inputs,
             const std::optional<Bytes>& account_key) {
  // Inside this function the parameter is an lvalue; without std::move, build_wire would deduce an
  // lvalue reference and not receive the result as handed over.
  return build_wire(std::move(result), directory, inputs, account_key);
}

Json to_view_wire(RunResult&& result, const WireDirectory& directory, std::span<const InputDocument> inputs,
                  const std::optional<Bytes>& account_key) {
  // The only call here that leaves out the evidence of the rows, so its object suits reading into
  // the view and is not the full wire that to_wire gives.
  return build_wire(std::move(result), directory, inputs, account_key, wire::RowEvidence::kLeftOut);
}

namespace {

JsonStyle wire_style() {
  JsonStyle style;
  style.indent = 1;
  style.ensure_ascii = false;
  return style;
}

// build_wire's object written member by member in its order, nothing built whole.
template <typename Result>
void stream_wire(Result&& result, const WireDirectory& directory, const JsonStream::Sink& sink,
                 std::span<const InputDocument> inputs, const std::optional<Bytes>& account_key) {
  constexpr bool consumed = handed_over<Result>;
  JsonStream out(sink, wire_style());
  out.begin_object();
  out.key("schema").text(WIRE_SCHEMA);
  out.key("parser_version").text(PARSER_VERSION);
  out.key("inputs").begin_array();
  for (std::size_t position = 0; position < result.inputs.size(); ++position) {
    const InputDocument* source = position < inputs.size() ? &inputs[position] : nullptr;
    // One input's object exists at a time and is dropped once written. Pairing is by position as
    // in build_wire: with three results and two documents, the third gets a null source.
    out.value(wire::input(result.inputs[position], source));
  }
  out.end_array();
  // Read before the statements go.
  const bool inventory_complete = result.inventory_complete();
  // A loop of its own, unlike in build_wire, because inventory_complete() is read only after the
  // inputs are written and must still find them unreleased.
  if constexpr (consumed) {
    for (InputResult& entry : result.inputs) release(entry);
  }
  out.key("statements").begin_array();
  for (auto& entry : result.statements) {
    if constexpr (consumed) {
      wire::write_statement(out, std::move(entry), account_key, directory);
      release(entry);
    } else {
      wire::write_statement(out, entry, account_key, directory);
    }
  }
  out.end_array();
  out.key("chains").begin_array();
  for (const ChainResult& entry : result.chains) out.value(wire::chain(entry));
  out.end_array();
  out.key("findings").begin_array();
  for (const Finding& entry : result.findings) out.value(wire::finding(entry));
  out.end_array();
  out.key("inventory_complete").boolean(inventory_complete);
  out.end_object();
  // Comes after end_object, so that the closing brace also reaches the sink before the stream goes
  // out of scope.
  out.flush();
}

// Runs `write` once, with a sink that appends to a local text. The sink refers to that local, so
// `write` must not keep it after returning.
std::string wire_text(const auto& write) {
  std::string text;
  write([&text](std::string_view piece) { text += piece; });
  return text;
}

}  // namespace

void write_json(const RunResult& result, const WireDirectory& directory, const JsonStream::Sink& sink,
                std::span<const InputDocument> inputs, const std::optional<Bytes>& account_key) {
  stream_wire(result, directory, sink, inputs, account_key);
}

void write_json(RunResult&& result, const WireDirectory& directory, const JsonStream::Sink& sink,
                std::span<const InputDocument> inputs, const std::optional<Bytes>& account_key) {
  stream_wire(std::move(result), directory, sink, inputs, account_key);
}

std::string to_json(const RunResult& result, const WireDirectory& directory, std::span<const InputDocument> inputs,
                    const std::optional<Bytes>& account_key) {
  return wire_text([&](const JsonStream::Sink& sink) { write_json(result, directory, sink, inputs, account_key); });
}

std::string to_json(RunResult&& result, const WireDirectory& directory, std::span<const InputDocument> inputs,
                    const std::optional<Bytes>& account_key) {
  // The lambda holds the result by reference and moves it only when run. That is sound because
  // wire_text calls it exactly once; a second call would meet a consumed result.
  return wire_text(
      [&](const JsonStream::Sink& sink) { write_json(std::move(result), directory, sink, inputs, account_key); });
}

// Reads and parses the file again on every call; nothing is cached.
Json schema() { return parse_json(read_file(SCHEMA_PATH)); }

}  // namespace cw
