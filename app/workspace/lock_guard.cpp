/*
 * Matches requests against a small table of guarded routes and compares the months a match touches
 * with its client's locked months before the route runs. LockGuard::handle drives it: classify
 * picks the action, the caller is resolved, the body is buffered where the check reads it, and
 * refusal decides. Only an unrefused request reaches the next layer, through a copy of the context
 * whose reader replays the buffered bytes. After a 2xx reply, after records export and posting
 * events or forgets what was deleted. A check that throws refuses with 409, a ClientError
 * excepted, while a failure in after is only logged.
 */
#include "app/workspace/lock_guard.h"

#include <algorithm>
#include <memory>

#include <httplib.h>

#include "app/clients/profile.h"
#include "app/service/http_error.h"
#include "app/service/stored_view.h"
#include "app/store/run_ids.h"
#include "app/workspace/api.h"
#include "app/workspace/files.h"
#include "app/workspace/workspace.h"
#include "engine/core/form_query.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/wire/view.h"
#include "engine/wire/wire_reader.h"

namespace cw::workspace {
namespace {

// Indexed by the numeric value of Action, so the order must follow the enum: delete_run is 2 and
// reads "delete", export_run is 6 and reads "export". A new action needs its name at the same
// position.
constexpr std::array<std::string_view, 7> ACTION_NAMES = {"codes", "client", "delete", "batch",
                                                          "batch_delete", "post", "export"};
// Compared as a whole path, since it carries no id: the run a posting concerns is named in its
// body.
constexpr std::string_view POST_PATH = "/api/quickbooks/post";

// One guarded route. Inside this namespace the name hides cw::Row, so a statement's rows are
// spelled cw::Row below.
struct Row {
  std::vector<std::string_view> methods;
  Regex pattern;
  Action action;
};

// The bracket around RUN_ID opens first, which makes the id group 1, the group classify reads. A
// prefix with a group of its own would shift it.
std::string id_pattern(std::string_view before, std::string_view after = "") {
  return std::string(before) + "(" + std::string(RUN_ID) + ")" + std::string(after);
}

// Tried in this order; the first row whose pattern and method both fit decides.
const std::vector<Row>& rows() {
  // Built on the first call and kept, so the patterns are compiled once and not for each request.
  static const std::vector<Row> table = [] {
    std::vector<Row> made;
    made.push_back({{"PUT", "PATCH"}, Regex(id_pattern("/api/runs/", "/codes")), Action::codes});
    made.push_back({{"PUT"}, Regex(id_pattern("/api/runs/", "/client")), Action::client});
    made.push_back({{"DELETE"}, Regex(id_pattern("/api/runs/")), Action::delete_run});
    made.push_back({{"GET"}, Regex(id_pattern("/api/runs/", "/export")), Action::export_run});
    made.push_back({{"PUT"}, Regex(id_pattern("/api/documents/", "/codes")), Action::batch});
    made.push_back({{"DELETE"}, Regex(id_pattern("/api/documents/")), Action::batch_delete});
    return made;
  }();
  return table;
}

// Logs the type name of the exception and leaves its message out.
void warn(std::string_view event, const std::exception& error) {
  log_event(LogLevel::warn, std::string(LOGGER), event, {{"exception", LogId(exception_type_name(error))}});
}

// An empty set of months touches nothing, so a request whose months cannot be found from its
// records is not refused by this test.
bool touches(const std::set<std::string>& months, const std::set<std::string>& locked) {
  return std::any_of(months.begin(), months.end(), [&](const std::string& month) { return locked.contains(month); });
}

// A member of another type counts as absent: {"client_id": 5} gives none, while {"client_id": ""}
// gives the empty text.
std::optional<std::string> text_field(std::string_view body, std::string_view name) {
  const auto value = json_field(body, name);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

// A stored or sent code as the route stores it: an empty tax code is none, and an
// absent member is null.
Json stored_form(const Json& code) {
  // Both sides of a comparison pass through here, so spelling alone is no change: {"account": "A"}
  // and {"account": "A", "tax_code": "", "payee": null} come out equal. Other members are dropped.
  // A code that is not an object is compared as it stands.
  if (!code.is_object()) return code;
  Json tax_code = code.contains("tax_code") ? code["tax_code"] : Json(nullptr);
  if (tax_code.is_string() && tax_code.get_ref<const std::string&>().empty()) tax_code = nullptr;
  return Json{{"account", code.contains("account") ? code["account"] : Json(nullptr)},
              {"tax_code", tax_code},
              {"payee", code.contains("payee") ? code["payee"] : Json(nullptr)}};
}

// A row key as the route reads it: digits alone, leading zeros dropped.
std::optional<std::int64_t> row_index(const std::string& key) {
  // Fifteen digits stay well inside 64 bits, so std::stoll below cannot overflow.
  constexpr std::size_t MAX_ROW_DIGITS = 15;
  if (key.empty() || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // For "007" the first other digit is at 2, which leaves "7". For "000" nothing is found and the
  // minimum falls back to the last position, which leaves "0" and not an empty text.
  const std::size_t first = std::min(key.find_first_not_of('0'), key.size() - 1);
  if (key.size() - first > MAX_ROW_DIGITS) return std::nullopt;
  return std::stoll(key.substr(first));
}

// Keys that name no row are skipped, and anything but an object gives an empty map. "7" and "07"
// are the same row; the one iterated later stays.
std::map<std::int64_t, Json> by_row(const Json& codes) {
  std::map<std::int64_t, Json> rows;
  if (!codes.is_object()) return rows;
  for (const auto& [key, code] : codes.items())
    if (const auto row = row_index(key)) rows[*row] = stored_form(code);
  return rows;
}

// The run's export view, from its stored view or else its result; none without a result.
std::optional<Run> run_view(const Workspace& workspace, const RunMeta& meta) {
  // The full result is read only when there is no stored view. What from_wire throws is not caught
  // here: it travels up to handle, which then refuses.
  if (std::optional<Run> view = stored_view(workspace.runs, meta)) return view;
  const std::optional<Json> result = workspace.runs.result(meta);
  if (!result) return std::nullopt;
  return from_wire(*result);
}

// The months of the rows the request would change, each by the row's own date.
std::set<std::string> row_months(const Workspace& workspace, const RunMeta& meta, const std::string& body) {
  // Compares the sent codes with the stored ones first and reads the run only if some row changed.
  // A body without a statement text, or a statement the run does not have, gives no months.
  RunStore& runs = workspace.runs;
  const auto ref = json_field(body, "statement");
  if (!ref || !ref->is_string()) return {};
  // json_field found a member above, so the body is known to parse as an object and this second
  // parse does not fail on it.
  const Json parsed = parse_json(body);
  // Stored codes are kept as "statements", then the statement's ref, then row keys. A statement
  // without an entry is compared with an empty object, so each row the body sets counts as
  // changed.
  std::optional<Json> codes = runs.extra(meta, "codes");
  Json stored = Json::object();
  if (codes && codes->is_object() && codes->contains("statements") && (*codes)["statements"].is_object())
    stored = (*codes)["statements"].value(ref->get<std::string>(), Json::object());
  const std::set<std::int64_t> changed = changed_rows(stored, parsed);
  if (changed.empty()) return {};
  const std::optional<Run> run = run_view(workspace, meta);
  if (!run) return {};
  const Statement* statement = find_statement(*run, ref->get<std::string>());
  if (statement == nullptr) return {};
  // Rows without a date have no month and are passed over, even when their code changes.
  std::set<std::string> months;
  for (const cw::Row& row : statement->rows)
    if (row.date && changed.contains(row.index)) months.insert(iso_month(*row.date));
  return months;
}

// The months of every dated row of the run's statement: a post sends them all,
// and a row's month need not be its statement's.
std::set<std::string> posted_row_months(const Workspace& workspace, const RunMeta& meta, const std::string& ref) {
  // Falls back to no months when the run or the statement cannot be found; the caller merges the
  // outcome into the recorded months, so those still count.
  const std::optional<Run> run = run_view(workspace, meta);
  if (!run) return {};
  const Statement* statement = find_statement(*run, ref);
  if (statement == nullptr) return {};
  std::set<std::string> months;
  for (const cw::Row& row : statement->rows)
    if (row.date) months.insert(iso_month(*row.date));
  return months;
}

}  // namespace

// With stored rows 1:A and 2:B, a "codes" of 1:A and 3:C gives {2, 3}: row 1 is equal, row 2 is
// dropped and row 3 is new. A "set" of 2:B alone gives nothing, as it leaves unnamed rows as they
// are.
std::set<std::int64_t> changed_rows(const Json& stored, const Json& body) {
  const std::map<std::int64_t, Json> before = by_row(stored);
  std::set<std::int64_t> changed;
  // A row with no stored code differs from whatever is sent for it, even a null.
  const auto differs = [&](std::int64_t row, const Json& code) {
    const auto found = before.find(row);
    return found == before.end() || found->second != code;
  };
  if (!body.is_object()) return changed;
  if (const auto whole = body.find("codes"); whole != body.end() && whole->is_object()) {
    const std::map<std::int64_t, Json> after = by_row(*whole);
    for (const auto& [row, code] : after)
      if (differs(row, code)) changed.insert(row);
    // A whole new set drops every row it does not name.
    for (const auto& [row, code] : before)
      if (!after.contains(row)) changed.insert(row);
  }
  if (const auto set = body.find("set"); set != body.end())
    for (const auto& [row, code] : by_row(*set))
      if (differs(row, code)) changed.insert(row);
  // Clearing a row that has no stored code changes nothing, so such a key is left out. Keys must
  // be texts here; a number in the list is skipped.
  if (const auto clear = body.find("clear"); clear != body.end() && clear->is_array()) {
    for (const Json& key : *clear) {
      if (!key.is_string()) continue;
      const auto row = row_index(key.get<std::string>());
      if (row && before.contains(*row)) changed.insert(*row);
    }
  }
  return changed;
}

std::string_view action_name(Action action) { return ACTION_NAMES[static_cast<std::size_t>(action)]; }

std::optional<Guarded> classify(std::string_view method, std::string_view path) {
  // The patterns are ASCII; a path of other bytes is none of them.
  if (!is_valid_utf8(path)) return std::nullopt;
  // Path and method must both fit: a GET on a codes path matches the first pattern, fails on the
  // method and goes on to the other rows. Methods are compared exactly as sent. None at the end
  // means handle passes the request on unchecked.
  for (const Row& row : rows()) {
    const auto match = row.pattern.fullmatch(path);
    if (!match) continue;
    if (std::find(row.methods.begin(), row.methods.end(), method) == row.methods.end()) continue;
    return Guarded{.action = row.action, .target = match->str(1)};
  }
  if (method == "POST" && path == POST_PATH) return Guarded{.action = Action::post, .target = ""};
  return std::nullopt;
}

// No connection reads as an empty, complete body. A body of exactly the limit is accepted: with a
// limit of 10, ten bytes pass and the eleventh stops the reading. Up to that point the text can
// outgrow the limit by part of one chunk.
BufferedBody buffer_body(const httplib::ContentReader* connection, std::size_t limit) {
  if (connection == nullptr) return BufferedBody{.body = std::string(), .complete = true};
  std::string body;
  bool too_large = false;
  const bool complete = (*connection)([&](const char* data, std::size_t length) {
    body.append(data, length);
    // Stop the moment the limit is passed: the rest stays unread.
    too_large = body.size() > limit;
    return !too_large;
  });
  // Tested before `complete`, because stopping the receiver also ends the read early; without this
  // order an oversized body would look like a broken connection.
  if (too_large) return BufferedBody{.body = std::nullopt, .complete = false};
  return BufferedBody{.body = std::move(body), .complete = complete};
}

// The connection is kept as a bare pointer, so it must outlive the returned reader.
httplib::ContentReader replaying(const httplib::ContentReader* connection, std::string body, bool complete) {
  // The flag and the bytes are shared because the reader's function can be copied: all copies see
  // one flag, so the buffered bytes are handed out once.
  auto sent = std::make_shared<bool>(false);
  auto bytes = std::make_shared<std::string>(std::move(body));
  const auto read_on = [connection](httplib::ContentReceiver receiver) {
    return connection != nullptr ? (*connection)(std::move(receiver)) : true;
  };
  // The first function serves plain bodies. The second, for multipart reads, fails at once, since
  // the buffered bytes are not split into parts.
  return httplib::ContentReader(
      [sent, bytes, complete, read_on](httplib::ContentReceiver receiver) {
        if (*sent) return read_on(std::move(receiver));
        *sent = true;
        // An empty body does not call the receiver. A receiver that returns false ends the read as
        // failed, as it would on the connection itself.
        if (!bytes->empty() && !receiver(bytes->data(), bytes->size())) return false;
        // For an incomplete body the read goes on to the connection, so the route meets the broken
        // end itself and does not take the partial bytes for a whole body.
        return complete ? true : read_on(std::move(receiver));
      },
      [](httplib::MultipartContentHeader, httplib::ContentReceiver) { return false; });
}

std::optional<Json> json_field(std::string_view body, std::string_view name) {
  if (body.empty() || !is_valid_utf8(body) || body.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  Json parsed;
  try {
    // A body that does not parse becomes none here, so the guard does not answer it and the route
    // can.
    parsed = parse_json(body);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!parsed.is_object()) return std::nullopt;
  const auto found = parsed.find(std::string(name));
  if (found == parsed.end() || found->is_null()) return std::nullopt;
  return *found;
}

void json_detail_reply(httplib::Response& response, int status, std::string_view sentence) {
  response.status = status;
  response.set_content(dumps(Json{{"detail", std::string(sentence)}}), "application/json");
}

void LockGuard::handle(RequestContext& context, const NextLayer& next) {
  const auto guarded = classify(context.request.method, context.request.path);
  if (!guarded) return next(context);
  std::optional<Principal> who;
  try {
    who = auth_.principal(context.request);
  } catch (const std::exception&) {
    // The route's own caller check answers a request nobody made.
    return next(context);
  }

  std::string body;
  std::optional<httplib::ContentReader> replay;
  // Only the copy gets the replaying reader. The status and body are later read from
  // context.response although the route ran on inner, so both contexts must refer to one response.
  RequestContext inner = context;
  // Only these checks look into the body. For the other actions it stays unread for the route, and
  // `body` stays empty.
  if (guarded->action == Action::client || guarded->action == Action::post || guarded->action == Action::codes) {
    // A codes body names the rows it changes; it is as large as the route takes.
    const std::size_t limit = guarded->action == Action::codes
                                  ? static_cast<std::size_t>(std::max<std::int64_t>(context.body_limit, 0))
                                  : MAX_GUARDED_BODY;
    // A negative body_limit was raised to 0 before the cast; cast as it is, it would become a huge
    // unsigned limit.
    BufferedBody buffered = buffer_body(context.body, limit);
    if (!buffered.body) return json_detail_reply(context.response, 413, TOO_LARGE_FOR_ACTION);
    // Copied for the check and for after, before the next line moves the same text into the
    // reader.
    body = *buffered.body;
    replay.emplace(replaying(context.body, std::move(*buffered.body), buffered.complete));
    inner.body = &*replay;
  }

  std::optional<std::string> refused;
  // A posting stays under way in its months until its event is recorded.
  std::shared_ptr<void> under_way;
  try {
    refused = refusal(*who, *guarded, body, under_way);
  } catch (const std::exception& error) {
    // Fail closed: a lock that cannot be read may be a locked one. A file that does
    // not read is damage, which a moment does not mend.
    warn("lock_check_failed", error);
    const bool damaged = is_damaged_store(error) || dynamic_cast<const DamagedStateFile*>(&error) != nullptr;
    refused = std::string(damaged ? LOCK_DAMAGED : LOCK_UNCHECKED);
  }
  // Answered without calling next, so the route does not run at all.
  if (refused) return json_detail_reply(context.response, 409, *refused);

  next(inner);

  const int status = context.response.status;
  // A route that failed changed nothing worth recording, so no event is written and no record is
  // forgotten.
  if (status < 200 || status > 299) return;
  // Only a posting's reply is needed later: after reads the count of posted transactions from it.
  std::string captured;
  if (guarded->action == Action::post) captured = context.response.body;
  const std::string& target = context.request.target;
  const std::size_t question = target.find('?');
  const auto query = form_query(question == std::string::npos ? std::string_view() : std::string_view(target).substr(question + 1));
  // The reply is already filled in by the route, so a failure here leaves it standing and goes to
  // the log.
  try {
    after(*who, *guarded, query, body, captured, inner.stored_result.get());
  } catch (const std::exception& error) {
    warn("workspace_event_failed", error);
  }
}

std::optional<std::string> LockGuard::refusal(const Principal& who, const Guarded& guarded, const std::string& body) {
  try {
    // The null pointer means check only: a posting is judged but not marked under way.
    return check(who, guarded, body, nullptr);
  } catch (const clients::ClientError&) {
    return std::nullopt;
  }
}

std::optional<std::string> LockGuard::refusal(const Principal& who, const Guarded& guarded, const std::string& body,
                                              std::shared_ptr<void>& under_way) {
  // A lock route writes under the same lock, so no month is locked between a
  // posting's check and its mark.
  std::unique_lock<StateLock> hold;
  // Held for a posting alone and released when this function returns. The mark in under_way is
  // what lasts on through the route.
  if (guarded.action == Action::post) hold = std::unique_lock(workspace_.lock());
  try {
    return check(who, guarded, body, &under_way);
  } catch (const clients::ClientError&) {
    return std::nullopt;
  }
}

std::optional<std::string> LockGuard::check(const Principal& who, const Guarded& guarded, const std::string& body,
                                            std::shared_ptr<void>* under_way) {
  const std::string tenant = who.tenant();
  // A run or batch without a client has no locked months to meet, so it is not refused.
  const auto locked_at = [&](const std::optional<std::string>& client_id, const std::set<std::string>& months) {
    return client_id && touches(months, workspace_.locked_months(tenant, *client_id));
  };
  const std::optional<std::string> locked = std::string(LOCKED);
  switch (guarded.action) {
    case Action::codes:
    case Action::delete_run:
    case Action::client: {
      // A run not found for this caller is not refused here; the route answers for it.
      const auto meta = workspace_.runs.meta(who.id, guarded.target);
      if (!meta) return std::nullopt;
      // Harvested before client_of and run_months are asked, as both answer from the workspace's
      // records of this run.
      workspace_.harvest_run(tenant, *meta);
      const auto present = workspace_.client_of(tenant, run_key(guarded.target));
      const std::set<std::string> months = workspace_.run_months(tenant, guarded.target);
      if (locked_at(present, months)) return locked;
      if (guarded.action == Action::codes) {
        // A row is guarded by its own month, which need not be its statement's.
        if (!present) return std::nullopt;
        const std::set<std::string> locked_months = workspace_.locked_months(tenant, *present);
        // Without a locked month the answer is known, which spares reading the stored codes and
        // the run.
        if (locked_months.empty()) return std::nullopt;
        return touches(row_months(workspace_, *meta, body), locked_months) ? locked : std::nullopt;
      }
      if (guarded.action != Action::client) return std::nullopt;
      // A run can also be moved into a locked month. If client A's March is open and client B's is
      // locked, moving a March run from A to B passes the test above and is refused here. The
      // months in the run's result are added to the recorded ones.
      const auto requested = text_field(body, "client_id");
      if (!requested || requested == present) return std::nullopt;
      std::set<std::string> moving = months;
      moving.merge(workspace_.result_months(*meta));
      return locked_at(requested, moving) ? locked : std::nullopt;
    }
    case Action::batch:
    case Action::batch_delete: {
      // Only the harvest depends on finding the batch. The recorded months are tested either way,
      // so a batch known only from the records is still guarded.
      if (const auto meta = workspace_.documents.meta(who.id, guarded.target)) {
        workspace_.harvest_batch(tenant, *meta, workspace_.batch_link(tenant, *meta));
      }
      const auto [client_id, months] = workspace_.batch_months(tenant, guarded.target);
      return locked_at(client_id, months) ? locked : std::nullopt;
    }
    case Action::post: {
      // The id comes from the body and not from a matched path, so its form is checked in full
      // before it is used for a lookup.
      static const Regex run_id(RUN_ID);
      const auto named = text_field(body, "run_id");
      if (!named || !run_id.fullmatch(*named)) return std::nullopt;
      const auto meta = workspace_.runs.meta(who.id, *named);
      if (!meta) return std::nullopt;
      workspace_.harvest_run(tenant, *meta);
      // Stays none when the body names no statement, and the months are then not narrowed to one.
      std::optional<std::vector<std::string>> refs;
      const auto statement = text_field(body, "statement");
      if (statement) refs = std::vector<std::string>{*statement};
      const auto client_id = workspace_.client_of(tenant, run_key(*named));
      std::set<std::string> months = workspace_.run_months(tenant, *named, refs);
      // A statement recorded under March may hold a row dated 28 February; a locked February then
      // refuses the posting too.
      if (client_id && statement) months.merge(posted_row_months(workspace_, *meta, *statement));
      if (locked_at(client_id, months)) return locked;
      // Marked only once nothing refused it, with the same months that were checked. The caller
      // holds the workspace lock here.
      if (under_way != nullptr && client_id) *under_way = workspace_.start_posting(tenant, *client_id, months);
      return std::nullopt;
    }
    // An export is not refused. It is classified only so that after can record it.
    case Action::export_run:
      return std::nullopt;
  }
  return std::nullopt;
}

void LockGuard::after(const Principal& who, const Guarded& guarded,
                      const std::map<std::string, std::vector<std::string>>& query, const std::string& body,
                      const std::string& captured, const StoredResult* read) {
  const std::string tenant = who.tenant();
  // A repeated parameter counts by its last value: "fmt=a&fmt=b" gives "b".
  const auto last = [&](const std::string& key) -> std::optional<std::string> {
    const auto found = query.find(key);
    if (found == query.end() || found->second.empty()) return std::nullopt;
    return found->second.back();
  };
  switch (guarded.action) {
    case Action::delete_run:
      workspace_.forget(tenant, run_key(guarded.target));
      return;
    case Action::batch_delete:
      workspace_.forget(tenant, batch_key(guarded.target));
      return;
    case Action::export_run: {
      const std::string fmt = last("fmt").value_or("");
      // A certificate is no export of the statements.
      if (fmt.empty() || fmt == "certificate") return;
      // Harvested before the event is recorded, from the result the route already read if there is
      // one.
      if (const auto meta = workspace_.runs.meta(who.id, guarded.target)) workspace_.harvest_run(tenant, *meta, read);
      std::optional<std::vector<std::string>> refs;
      if (const auto statement = last("statement")) refs = std::vector<std::string>{*statement};
      workspace_.record_event(tenant, guarded.target, refs,
                              readiness::Event{.kind = "export", .at = now_text(), .fmt = fmt, .by = who.id});
      return;
    }
    case Action::post: {
      const auto run_id = text_field(body, "run_id");
      const auto statement = text_field(body, "statement");
      const auto posted = json_field(captured, "posted");
      // 3.0 or true is no count of transactions.
      if (!run_id || !statement || !posted || !posted->is_number_integer()) return;
      const auto count = posted->get<std::int64_t>();
      // A posting that sent no transactions leaves no event.
      if (count == 0) return;
      workspace_.record_event(
          tenant, *run_id, std::vector<std::string>{*statement},
          readiness::Event{.kind = "post", .at = now_text(), .fmt = "qbxml", .by = who.id, .count = count});
      return;
    }
    case Action::codes:
    case Action::client:
    case Action::batch:
      return;
  }
}

}  // namespace cw::workspace
