/*
 * Turns the stored result of a run or batch into the JSON view of one intake item: its label, its
 * figures, its keys and one status, with a reason when a person is needed. Both view builders
 * first pick out the parts of the result that belong to the attempt's file, then build the view,
 * then go through the possible outcomes in a fixed order where the first match returns. That order
 * is the rule to preserve, since "exported" and "ready" are reached only after every problem is
 * ruled out. One RunReads is handed through all reads of a call.
 */
#include "app/intake/result_views.h"

#include <set>

#include "app/intake/internal/json_members.h"
#include "app/intake/pairing.h"
#include "engine/wire/wire_reader.h"

namespace cw::intake {
namespace {

constexpr std::string_view PASS = "PASS";

// The three members that name a failing check, all null without one. A document's
// checks name no control, so its check names itself.
Extras failing_check(const Json& failing, bool document) {
  Json control = nullptr;
  if (!failing.is_null()) {
    control = member(failing, "check_id");
    if (!document && !blank(member(failing, "control_id"))) control = member(failing, "control_id");
  }
  return {{"control", control}, {"difference", member(failing, "delta")}, {"check_reason", member(failing, "reason")}};
}

// The view so far followed by the outcome's status and reason.
Json with_outcome(Json view, const Json& outcome) {
  // Members of the outcome replace members of the same name. The view is taken by value, so the
  // caller's copy stays as it was.
  for (auto it = outcome.begin(); it != outcome.end(); ++it) view[it.key()] = it.value();
  return view;
}

Json status_only(std::string_view status) { return Json{{"status", status}}; }

std::string reference_of(const Attempt& attempt) { return attempt.file_id.value_or(std::string()); }

bool of_file(const Json& document_ref, const std::string& ref) {
  if (!document_ref.is_string()) return false;
  const std::string& text = document_ref.get_ref<const std::string&>();
  // One file can yield several statements: "f1" owns "f1" and "f1.s2". The ".s" in the prefix
  // keeps "f10.s1" from being taken for a statement of "f1".
  return text == ref || text.starts_with(ref + ".s");
}

// Rows of the file's statements without a confirmed head.
std::int64_t uncoded_rows(const Json& mine, const Json& codes) {
  const Json confirmed = member(codes, "statements");
  std::int64_t total = 0;
  for (const Json& statement : mine) {
    const auto rows = static_cast<std::int64_t>(list_member(statement, "rows").size());
    std::int64_t heads = 0;
    const Json ref = member(statement, "document_ref");
    if (ref.is_string()) {
      const Json entries = member(confirmed, ref.get<std::string>());
      // Entries are counted, not matched to rows. A statement with no entry under its ref has zero
      // heads, so all its rows count as uncoded.
      if (entries.is_object() || entries.is_array()) heads = static_cast<std::int64_t>(entries.size());
    }
    // The floor applies per statement, so spare heads in one cannot hide gaps in another: 10 rows
    // with 7 heads and 3 rows with 5 heads give 3, not 1.
    total += std::max<std::int64_t>(0, rows - heads);
  }
  return total;
}

}  // namespace

Json figures(const Json& checks) {
  Json out = Json::array();
  if (!checks.is_array()) return out;
  for (const Json& check : checks) {
    const Json printed = member(check, "printed");
    const Json computed = member(check, "computed");
    // A check with neither number has nothing to show as a figure. One with only a printed or only
    // a computed value is kept, the other staying null.
    if (printed.is_null() && computed.is_null()) continue;
    const Json control_id = member(check, "control_id");
    out.push_back(Json{{"check", member(check, "check_id")},
                       {"control", blank(control_id) ? member(check, "check_id") : control_id},
                       {"printed", printed},
                       {"compared", computed},
                       {"difference", member(check, "delta")},
                       {"status", member(check, "status")}});
  }
  return out;
}

Json first_fail(const Json& checks) {
  if (!checks.is_array()) return nullptr;
  // Two full passes, so a "FAIL" anywhere wins over an earlier "NOT_RUN": for NOT_RUN, PASS, FAIL
  // the third check is returned.
  for (const char* wanted : {"FAIL", "NOT_RUN"})
    for (const Json& check : checks)
      if (member(check, "status") == wanted) return check;
  return nullptr;
}

Json needs(std::string_view code, std::string_view text, const Extras& extras) {
  Json reason = {{"code", code}, {"text", text}};
  // Extras are written last, so one named "code" or "text" would replace the value set above.
  for (const auto& [name, value] : extras) reason[name] = value;
  return Json{{"status", "needs_you"}, {"reason", std::move(reason)}};
}

// Run "r1" and statement "f1.s2" give "r1/f1.s2". The export lookup is asked for exactly this
// text, so its form has to agree with whatever records exports.
std::string statement_export_key(std::string_view run_id, std::string_view ref) {
  return std::string(run_id) + "/" + std::string(ref);
}

std::string document_export_key(std::string_view batch_id, std::string_view ref) {
  return std::string(batch_id) + "/" + std::string(ref);
}

Json statement_view(const Intake& intake, const IntakeItem& item, const Attempt& attempt, const RunMeta& meta,
                    const Json& result) {
  RunReads reads;
  return statement_view(intake, item, attempt, meta, result, reads);
}

Json statement_view(const Intake& intake, const IntakeItem& item, const Attempt& attempt, const RunMeta& meta,
                    const Json& result, RunReads& reads) {
  const std::string ref = reference_of(attempt);
  for (const Json& input : list_member(result, "inputs")) {
    if (member(input, "document_ref") != ref) continue;
    // Only a literal false refuses; an input without "accepted" goes on to the statements.
    if (member(input, "accepted") == false)
      return needs("refused", "The file was refused before any statement was read.",
                   {{"detail", member(input, "reason")}});
    break;
  }
  Json mine = Json::array();
  for (const Json& statement : list_member(result, "statements"))
    if (of_file(member(statement, "document_ref"), ref)) mine.push_back(statement);
  if (mine.empty()) return needs("nothing_read", "No statement was read from this file.");

  const Json& chains = list_member(result, "chains");
  const auto chain_of = [&chains](const Json& statement) {
    const Json ref_of = member(statement, "document_ref");
    for (const Json& chain : chains)
      if (member(chain, "document_ref") == ref_of) return chain;
    return Json(nullptr);
  };
  // The empty case has returned, so front() is valid. The label becomes "MIXED" at the first
  // statement that differs and stays so; it is only shown, and the status is decided separately
  // below.
  Json label = member(mine.front(), "disposition");
  Json entries = Json::array();
  for (const Json& statement : mine) {
    if (member(statement, "disposition") != label) label = "MIXED";
    entries.push_back(Json{{"ref", member(statement, "document_ref")},
                           {"label", member(statement, "disposition")},
                           {"figures", figures(member(statement, "checks"))},
                           {"chain", member(chain_of(statement), "status")}});
  }
  // Built before the outcome is known, so each return below carries the label, figures and keys.
  // The two early returns above carry only a status and reason.
  const Json view = {{"label", label},
                     {"statements", std::move(entries)},
                     {std::string(KEYS_MEMBER), result_keys(intake, item, "statement", result, ref, reads)}};

  // The first statement that is not clean decides, its chain included.
  for (const Json& statement : mine) {
    // Statement order outranks the kind of problem: if the first passes but its chain fails and
    // the second is "FAILED", the reason is "chain".
    const Json disposition = member(statement, "disposition");
    if (disposition != PASS) {
      const Extras failing = failing_check(first_fail(member(statement, "checks")), /*document=*/false);
      return with_outcome(view, disposition == "FAILED" ? needs("doesnt_reconcile", "Doesn't reconcile", failing)
                                                        : needs("not_read", "Not read", failing));
    }
    const Json chain = chain_of(statement);
    // A statement with no chain entry gets a null status here, which does not hold the item.
    if (member(chain, "status") == "FAIL")
      return with_outcome(view, needs("chain", "The statements do not follow on",
                                      {{"check_reason", member(chain, "reason")}}));
  }

  // A run without a client is never held for its codes.
  const Json client = reads.extra(*intake.runs, meta, "client").value_or(Json::object());
  if (!blank(member(client, "client_id"))) {
    // With no codes stored, the empty object leaves every row uncoded, so a run that has a client
    // and rows waits for its heads. This comes before the export check, so uncoded rows hold even
    // an exported item.
    const Json codes = reads.extra(*intake.runs, meta, "codes").value_or(Json::object());
    const std::int64_t uncoded = uncoded_rows(mine, codes);
    if (uncoded > 0)
      return with_outcome(view, needs("uncoded_rows", std::to_string(uncoded) + " rows have no confirmed head",
                                      {{"rows", uncoded}}));
  }
  if (intake.exported && statements_exported(intake, item, meta, mine, reads))
    return with_outcome(view, status_only("exported"));
  return with_outcome(view, status_only("ready"));
}

bool statements_exported(const Intake& intake, const IntakeItem& item, const RunMeta& meta, const Json& mine) {
  RunReads reads;
  return statements_exported(intake, item, meta, mine, reads);
}

// True only when every statement in `mine` that the export view counts as read has been exported.
// The lookup is called without a test for its presence, so callers check `intake.exported` first,
// as statement_view does.
bool statements_exported(const Intake& intake, const IntakeItem& item, const RunMeta& meta, const Json& mine,
                         RunReads& reads) {
  std::set<std::string> refs;
  for (const Json& statement : mine)
    if (const Json ref = member(statement, "document_ref"); ref.is_string()) refs.insert(ref.get<std::string>());
  const Run* run = nullptr;
  try {
    run = reads.view(*intake.runs, meta);
  } catch (...) {
    // The error ends here so that the item still gets a status; statement_view then reports it as
    // "ready".
    run = nullptr;
  }
  // Anything the export view cannot read was never exported from it.
  if (run == nullptr) return false;
  // Guards the empty case: with no read statement among the refs, the loop finds nothing
  // unexported, yet the answer must be false.
  bool any = false;
  for (const Statement& statement : run->statements) {
    if (!was_read(statement) || !refs.contains(statement.ref)) continue;
    any = true;
    if (!intake.exported(item.tenant, "statement", statement_export_key(meta.run_id, statement.ref))) return false;
  }
  return any;
}

Json document_view(const Intake& intake, const IntakeItem& item, const Attempt& attempt, const RunMeta& meta,
                   const Json& result) {
  RunReads reads;
  return document_view(intake, item, attempt, meta, result, reads);
}

Json document_view(const Intake& intake, const IntakeItem& item, const Attempt& attempt, const RunMeta& meta,
                   const Json& result, RunReads& reads) {
  const std::string ref = reference_of(attempt);
  Json document = nullptr;
  for (const Json& entry : list_member(result, "documents")) {
    // The whole reference must match, unlike for statements, because a file is one document here
    // and its parts are records.
    if (member(entry, "document_ref") == ref) {
      document = entry;
      break;
    }
  }
  if (document.is_null()) return needs("nothing_read", "Nothing was read from this file.");

  // Record checks record by record, then the document's own: the order of the figures
  // and of the failing check.
  Json checks = Json::array();
  bool has_duplicates = false;
  for (const Json& record : list_member(document, "records")) {
    for (const Json& check : list_member(record, "checks")) checks.push_back(check);
    const Json duplicates = member(record, "duplicates");
    // One record with a non-empty list is enough to mark the whole document.
    if ((duplicates.is_array() || duplicates.is_object()) && !duplicates.empty()) has_duplicates = true;
  }
  for (const Json& check : list_member(document, "checks")) checks.push_back(check);

  const Json label = member(document, "disposition");
  const Json view = {{"label", label},
                     {"figures", figures(checks)},
                     {"kind", member(document, "kind")},
                     {std::string(KEYS_MEMBER), result_keys(intake, item, "document", result, ref, reads)}};
  // A record's check that was not run still gives way to a "FAIL" among the document's own checks,
  // although the record's come first.
  if (label == "FAILED")
    return with_outcome(view,
                        needs("doesnt_reconcile", "Doesn't reconcile", failing_check(first_fail(checks), true)));
  // A document with no controls passes on like a clean one. Any other label, a missing one
  // included, counts as unreadable.
  if (label != PASS && label != "NO_CONTROLS")
    return with_outcome(view, needs("refused", "The document could not be read.",
                                    {{"detail", member(document, "reason")}}));
  // The batch's own grading comes before the record of exports.
  if (has_duplicates) return with_outcome(view, status_only("duplicate"));
  // The document has a single key however many records it holds, so it is exported as a whole or
  // not at all.
  if (intake.exported && intake.exported(item.tenant, "document", document_export_key(meta.run_id, ref)))
    return with_outcome(view, status_only("exported"));
  return with_outcome(view, status_only("ready"));
}

}  // namespace cw::intake
