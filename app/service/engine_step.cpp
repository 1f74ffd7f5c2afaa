#include "app/service/engine_step.h"

#include <memory>
#include <utility>

#include "engine/ocr/page_listener.h"
#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "engine/run/parse_run.h"
#include "engine/wire/view_file.h"
#include "engine/wire/wire.h"
#include "engine/wire/wire_reader.h"

namespace cw {

WireDirectory engine_wire_directory() {
  return WireDirectory{
      .reader_doc_kind = [](const std::optional<std::string>& profile_id) { return doc_kind_for(profile_id); },
      .institution_from_description =
          [](const std::optional<std::string>& detail) { return institution_from_description(detail); }};
}

ResultSummary summarise_run(const RunResult& result, const Bytes& account_key) {
  const std::optional<Bytes> key = account_key;
  SummaryCount count;
  // Every statement and input the wire writes, by the members it writes for them.
  for (const StatementResult& statement : result.statements)
    count.statement(statement.disposition,
                    statement.identity ? wire::identity(*statement.identity, key) : Json(nullptr));
  for (const InputResult& input : result.inputs) count.input(input.accepted);
  return count.summary();
}

EngineOutput run_engine(const std::vector<InputDocument>& inputs, const Bytes& account_key, const PageListener& on_page) {
  const CountPages counting(on_page);
  auto result = std::make_shared<RunResult>(parse_run(inputs));
  const std::size_t statement_count = result->statements.size();
  // The result is written where it is stored, then given back while its export view
  // is made from it, as the command line makes its own.
  return EngineOutput{
      .result_json = {},
      .statement_count = statement_count,
      .write_result =
          [result, inputs, account_key](const TextSink& sink) {
            write_json(std::as_const(*result), engine_wire_directory(), sink, inputs, account_key);
          },
      .write_view =
          [result, inputs, account_key](const TextSink& sink) {
            const Run view = from_run(to_view_wire(std::move(*result), engine_wire_directory(), inputs, account_key));
            write_view(view, sink);
          },
      .summary = summarise_run(*result, account_key)};
}

}  // namespace cw
