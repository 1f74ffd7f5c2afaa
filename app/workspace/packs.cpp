// The month pack (readiness, exceptions, chain, events, lock log, certificates and
// notes) and the year-end pack (twelve months, each account's chain between its
// printed opening and closing, and a summary). Neither records anything.
#include "engine/readiness/packs/packs.h"

#include <httplib.h>

#include <algorithm>
#include <map>

#include "app/service/http_error.h"
#include "app/workspace/downloads.h"
#include "app/workspace/files.h"
#include "app/workspace/mount.h"
#include "app/workspace/workspace.h"
#include "engine/core/log.h"
#include "engine/export/dispatch.h"
#include "engine/readiness/readiness/months.h"
#include "engine/wire/wire_reader.h"

namespace cw::workspace {
namespace {

// The routes add a second group, so params[0] is the client and params[1] the month.
constexpr std::string_view CLIENT_PATH = "/api/workspace/clients/([^/]+)";
constexpr std::string_view CERTIFICATE = "certificate";
void info(std::string_view event, std::initializer_list<LogField> fields) {
  log_event(LogLevel::info, std::string(LOGGER), event, fields);
}

// reported_state gives a null log when the state is damaged; that becomes an empty list here, so
// the pack is still built.
std::vector<Json> log_of(const Json& state) {
  std::vector<Json> log;
  const auto found = state.find("log");
  if (found != state.end() && found->is_array()) log.assign(found->begin(), found->end());
  return log;
}

void month_pack(RequestContext& context, const Mounted& mounted, const AuthProvider& auth, Workspace& workspace) {
  const Principal who = auth.principal(context.request);
  const std::string client_id = context.params[0];
  const std::string name = mounted.client_or_404(who, client_id);
  const std::string month = checked_month(context.params[1]);
  // Comes before readiness, state and records are read, so that each file in the pack reflects the
  // latest runs and exports.
  workspace.harvest_for(who);

  const std::string tenant = who.tenant();
  const readiness::Readiness r = workspace.readiness(tenant, client_id, month);
  const Json state = workspace.reported_state(tenant, client_id, month);
  const std::vector<readiness::StatementRecord> records = workspace.statements(tenant, client_id);
  // A gap shown in the month brings its statement's chain row and events too; the
  // builders leave set-aside records out themselves. One that arrived after the
  // month was locked is not part of it.
  std::vector<readiness::StatementRecord> mine;
  for (const readiness::StatementRecord& record : records)
    if (record.affected_months().contains(month) && !record.held_in(month)) mine.push_back(record);

  ZipEntries entries = {
      {"readiness.txt", readiness::readiness_text(name, r, state)},
      {"exceptions.csv", readiness::exceptions_csv(r)},
      {"chain.csv", readiness::chain_csv(mine)},
      {"exported_or_posted.csv", readiness::books_csv(mine)},
      {"lock_log.csv", readiness::lock_csv(log_of(state))},
  };
  std::vector<std::string> notes = {std::string(readiness::CHAIN_NOTE)};
  // Null means the lock state could not be read, unlike false. The lock log above is then empty,
  // and without this note it would look like a month never locked.
  if (state["locked"].is_null()) notes.emplace_back(LOCK_LOG_UNREAD);
  for (const LiveStatement& live : live_statements(workspace.runs, who, records, month)) {
    std::optional<Json> result;
    // A run that is gone and a run without a result end the same way: the statement gets a note in
    // place of a certificate.
    if (live.meta) result = workspace.runs.result(*live.meta);
    if (!result) {
      notes.push_back(certificate_swept_note(live.record));
      continue;
    }
    ExportBundle bundle;
    // Only a refused export turns into a note, so one statement without a certificate does not
    // cost the person the pack. Any other exception ends the request.
    try {
      bundle =
          export_run(*result, CERTIFICATE, ExportRequest{.statement = live.record.ref, .run_label = live.meta->run_id});
    } catch (const ExportRefused& refusal) {
      notes.push_back("Certificate not available (" + std::string(refusal.what()) +
                      "): " + live.record.account.label());
      continue;
    }
    for (ExportFile& file : bundle.files) entries.emplace_back("certificates/" + file.name, std::move(file.content));
  }
  // Written after the loop because the loop still adds notes.
  entries.emplace_back("notes.txt", crlf_lines(notes));
  const std::size_t files = entries.size();
  // Certificates of different statements can carry the same file name, so names are made unique
  // before zipping.
  const std::string zip = workspace.pack_zip(unique_names(entries));
  info("month_pack", {{"files", files}});
  zip_reply(context, zip, "month-pack_" + month + ".zip");
}

// Each kept account's printed opening of its first statement of the year and
// closing of its last, by account id.
std::map<std::string, readiness::Opening> printed_ends(RunStore& runs, const Principal& who,
                                                       const std::vector<readiness::StatementRecord>& records,
                                                       const std::vector<std::string>& months) {
  // The groups hold pointers into `records`, which must not change or move while they are in use.
  std::vector<std::pair<std::string, std::vector<const readiness::StatementRecord*>>> groups;
  for (const readiness::StatementRecord& record : records) {
    const auto month = record.month();
    // Set-aside records, records without a month and records outside the given months have no say
    // in an account's ends.
    if (record.set_aside || !month || std::find(months.begin(), months.end(), *month) == months.end()) continue;
    const std::string account = record.account_id();
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& each) { return each.first == account; });
    if (group == groups.end()) group = groups.insert(groups.end(), {account, {}});
    group->second.push_back(&record);
  }
  std::map<std::string, readiness::Opening> ends;
  for (auto& [account, group] : groups) {
    // A start not read sorts first; equal starts keep their stored order.
    std::stable_sort(group.begin(), group.end(), [](const auto* a, const auto* b) {
      // Starts are compared as text, which gives date order for dates written year first.
      return a->period_start.value_or("") < b->period_start.value_or("");
    });
    // An account with one statement takes both ends from it. If the first or last statement gives
    // no balance, that end stays empty; the next statement is not tried, since its balance would
    // belong to another date.
    ends.emplace(account,
                 readiness::Opening{.opening = printed_balance(runs, who, *group.front(), PrintedEnd::kOpening),
                                    .closing = printed_balance(runs, who, *group.back(), PrintedEnd::kClosing)});
  }
  return ends;
}

void year_pack(RequestContext& context, const Mounted& mounted, const AuthProvider& auth, Workspace& workspace) {
  const Principal who = auth.principal(context.request);
  const std::string client_id = context.params[0];
  const std::string name = mounted.client_or_404(who, client_id);
  // The year may start in any month: "2024-04" covers 2024-04 to 2025-03.
  const std::string start = checked_month(context.params[1]);
  // A year that would run past 9999 has no last month to be written in.
  const std::vector<std::string> months = readiness::year_months(start);
  // Must come before front() and back() below, which need a list that is not empty.
  if (months.empty()) throw ApiError(400, BAD_MONTH);
  workspace.harvest_for(who);

  const std::string tenant = who.tenant();
  // A statement held apart from its locked month is left out of the year as well.
  std::vector<readiness::StatementRecord> records;
  for (readiness::StatementRecord& record : workspace.statements(tenant, client_id)) {
    const auto month = record.month();
    // A record without a month is kept here, since it cannot be held from one; printed_ends leaves
    // it out later. The month is worked out before the record is moved from.
    if (!month || !record.held_in(*month)) records.push_back(std::move(record));
  }
  ZipEntries entries;
  std::vector<std::string> summary = {"Year-end pack: " + name + ", " + months.front() + " to " + months.back(), ""};
  for (const auto& [month, r] : workspace.readiness_of(tenant, client_id, months)) {
    const Json state = workspace.reported_state(tenant, client_id, month);
    entries.emplace_back("months/" + month + "/readiness.txt", readiness::readiness_text(name, r, state));
    entries.emplace_back("months/" + month + "/exceptions.csv", readiness::exceptions_csv(r));
    // Three cases: null says the lock was not checked, true gives "locked, ", and false adds
    // nothing, so an open month's line is just "2024-03: " and its sentence.
    const std::string lock = state["locked"].is_null() ? "lock " + std::string(readiness::LOCK_NOT_CHECKED) + ", "
                             : state["locked"] == true ? "locked, "
                                                       : "";
    summary.push_back(month + ": " + lock + r.sentence());
  }
  const std::map<std::string, readiness::Opening> ends = printed_ends(workspace.runs, who, records, months);
  // Gets the records of all dates along with the months, while `ends` covers only accounts with a
  // statement in those months.
  entries.emplace_back("year_chain.csv", readiness::year_chain_csv(records, months, ends));
  summary.emplace_back();
  summary.emplace_back(readiness::CHAIN_NOTE);
  entries.emplace_back("year_summary.txt", crlf_lines(summary));
  // No unique_names here: each month has its own folder and the two year files have fixed names.
  const std::string zip = workspace.pack_zip(entries);
  info("year_pack", {{"months", months.size()}, {"accounts", ends.size()}});
  zip_reply(context, zip, "year-end-pack_" + months.front() + "_" + months.back() + ".zip");
}

}  // namespace

// Reads the balance from the kept run, not from the record, so it is none once the run or its
// result is gone. Callers must take none as "not known", never as zero.
std::optional<std::string> printed_balance(RunStore& runs, const Principal& who,
                                           const readiness::StatementRecord& record, PrintedEnd end) {
  // Runs are looked up by the person's id, whereas the records come from the tenant, so a record
  // can be listed whose run is not found for this person.
  const std::optional<RunMeta> meta = runs.meta(who.id, record.run_id);
  if (!meta) return std::nullopt;
  // A result that cannot be read, or one damaged inside, is not passed over.
  const std::optional<Json> result = runs.result(*meta);
  if (!result) return std::nullopt;
  // Declared outside the try because `statement` below points into it and needs it until the
  // balance is turned into text.
  std::optional<Run> run;
  try {
    run = from_wire(*result);
  } catch (const ExportInputError&) {
    return std::nullopt;
  }
  const Statement* statement = find_statement(*run, record.ref);
  if (statement == nullptr) return std::nullopt;
  // Binds to the statement's own field without a copy. An end that was not read is empty and is
  // given back as none.
  const std::optional<Decimal>& value = end == PrintedEnd::kOpening ? statement->opening : statement->closing;
  if (!value) return std::nullopt;
  return value->plain();
}

// The handlers share ownership of `mounted`, but hold `auth` and `workspace` by reference, so both
// must live as long as the router serves.
void add_pack_routes(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                     Workspace& workspace) {
  router.add({"GET"}, std::string(CLIENT_PATH) + "/months/([^/]+)/pack",
             [mounted, &auth, &workspace](RequestContext& context) { month_pack(context, *mounted, auth, workspace); });
  // The part after "years" is the first month, such as "2024-04", not a bare year; checked_month
  // judges it as it does for the month pack.
  router.add({"GET"}, std::string(CLIENT_PATH) + "/years/([^/]+)/pack",
             [mounted, &auth, &workspace](RequestContext& context) { year_pack(context, *mounted, auth, workspace); });
}

}  // namespace cw::workspace
