/*
 * Puts the inputs of a run through parse_input one after another and gathers their outcomes into
 * one RunResult. A standard exception from one input becomes an engine-error refusal, and the loop
 * goes on to the next. Chains are assessed last, because they look across the statements of the
 * whole run.
 */
#include "engine/run/parse_run.h"

#include <exception>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/ocr/page_listener.h"
#include "engine/run/chain.h"
#include "engine/run/parse_input.h"
#include "engine/run/vocabulary.h"

namespace cw {
namespace run {
namespace {

// The reason appears both on the input and in a finding, but only the finding names the exception
// type.
InputOutcome engine_error(const std::string& document_ref, std::string_view exception_type) {
  return InputOutcome{
      .input = InputResult{.document_ref = document_ref,
                           .accepted = false,
                           .page_count = 0,
                           .reason = std::string(ENGINE_ERROR)},
      .statements = {},
      .findings = {Finding{.check_id = std::string(INPUT_CHECK),
                           .reason = std::string(ENGINE_ERROR),
                           .detail = "document_ref=" + document_ref + ";exception=" + std::string(exception_type)}},
  };
}

}  // namespace

RunResult parse_run_with(const std::vector<InputDocument>& inputs, const RunServices& services) {
  const RunContext context;
  RunResult result{.inputs = {}, .statements = {}, .chains = {}, .findings = {}};
  for (std::size_t index = 0; index < inputs.size(); ++index) {
    // References count from 1, so index 0 is passed as 1. It is made outside the try because the
    // catch needs it.
    const std::string document_ref = context.document_ref(static_cast<int>(index) + 1);
    InputOutcome outcome;
    try {
      outcome = parse_input(inputs[index], document_ref, context, services);
    } catch (const std::exception& error) {
      // Whatever the input had produced before the error goes with it.
      const std::string_view type = exception_type_name(error);
      log_event(spdlog::level::warn, kEngineLog, "engine_error",
                {{"document_ref", LogId(document_ref)}, {"exception", LogId(type)}});
      outcome = engine_error(document_ref, type);
    }
    // A refused input gets its entry too, so result.inputs keeps the order and length of the
    // caller's list.
    result.inputs.push_back(std::move(outcome.input));
    for (StatementResult& statement : outcome.statements) result.statements.push_back(std::move(statement));
    for (Finding& finding : outcome.findings) result.findings.push_back(std::move(finding));
    input_read();
  }
  PeriodJoins joins;
  for (const Reader* reader : services.readers) joins.emplace(reader->id, reader->period_join);
  result.chains = assess_chains(result.statements, result.inventory_complete(), joins);
  return result;
}

}  // namespace run

RunResult parse_run(const std::vector<InputDocument>& inputs) {
  // Built on the first call and reused by later ones; C++ makes concurrent first calls wait for
  // that single initialisation.
  static const run::RunServices services = run::engine_services();
  return run::parse_run_with(inputs, services);
}

RunResult parse_document(const InputDocument& document) { return parse_run({document}); }

}  // namespace cw
