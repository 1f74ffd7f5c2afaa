#pragma once
// The one judge of a read statement: binds it with its evidence, establishes its
// identity, runs the control-level and integrity checks, and gives one disposition
// with every finding. The same for every reader.
#include <optional>
#include <string>

#include "engine/model/inputs.h"
#include "engine/model/results.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/reader.h"

namespace cw {

// Pure: reads its arguments only. Throws only what a reader's own declarations or
// operations throw (a tail outside 0..1 is InvalidValue "period_tail_days out of range").
StatementResult check_statement(const ParsedStatement& parsed, const Reader& reader, const WordDocument& document,
                                const RunContext& run, const std::string& statement_ref,
                                const std::optional<std::string>& currency_assertion = std::nullopt);
// The same judgement of a statement handed over: each read row is given back once it
// is bound, so a long statement is not held twice. The statement keeps its pages,
// controls and findings; its rows are gone.
StatementResult check_statement(ParsedStatement&& parsed, const Reader& reader, const WordDocument& document,
                                const RunContext& run, const std::string& statement_ref,
                                const std::optional<std::string>& currency_assertion = std::nullopt);

}  // namespace cw
