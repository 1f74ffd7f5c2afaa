#pragma once
// What became of an item's own file, read afresh from the stored result of the run
// or batch it went into: every figure the checks compared, copied as stored, and the
// first thing that needs a person. Nothing here is ever written onto the item.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/intake/run_reads.h"
#include "app/intake/seams.h"
#include "engine/core/json.h"

namespace cw::intake {

// Named members after a reason's code and text, in the caller's order; each holds
// text, a whole number or null.
using Extras = std::vector<std::pair<std::string, Json>>;

// One figure entry per check that compared at least one figure, in the checks' order.
Json figures(const Json& checks);
// The first "FAIL" check, else the first "NOT_RUN" one, else null.
Json first_fail(const Json& checks);
// {"status": "needs_you", "reason": {"code", "text", extras...}}.
Json needs(std::string_view code, std::string_view text, const Extras& extras = {});

// The keys under which the record of exports keeps one statement of a run and one
// document of a batch.
std::string statement_export_key(std::string_view run_id, std::string_view ref);
std::string document_export_key(std::string_view batch_id, std::string_view ref);

// The view of an item whose latest attempt went into a finished run.
Json statement_view(const Intake& intake, const IntakeItem& item, const Attempt& attempt, const RunMeta& meta,
                    const Json& result);
Json statement_view(const Intake& intake, const IntakeItem& item, const Attempt& attempt, const RunMeta& meta,
                    const Json& result, RunReads& reads);
// Whether every read statement among `mine` is on the record of exports; false when
// the stored result cannot be read into the export view. Needs `intake.exported`.
bool statements_exported(const Intake& intake, const IntakeItem& item, const RunMeta& meta, const Json& mine);
bool statements_exported(const Intake& intake, const IntakeItem& item, const RunMeta& meta, const Json& mine,
                         RunReads& reads);
// The view of an item whose latest attempt went into a finished document batch.
Json document_view(const Intake& intake, const IntakeItem& item, const Attempt& attempt, const RunMeta& meta,
                   const Json& result);
Json document_view(const Intake& intake, const IntakeItem& item, const Attempt& attempt, const RunMeta& meta,
                   const Json& result, RunReads& reads);

}  // namespace cw::intake
