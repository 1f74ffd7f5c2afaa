// A run's confirmed codes, per statement: read, replaced whole (PUT) or changed
// row by row (PATCH) so that two people coding one statement never overwrite each
// other. Every save teaches the run's client the rows it could have confirmed.
#include <algorithm>
#include <set>

#include "app/coding_api/bodies.h"
#include "app/coding_api/frame.h"
#include "app/coding_api/learning.h"
#include "app/service/shape.h"
#include "engine/wire/wire_reader.h"

namespace cw::coding_api {
namespace {

namespace cat = categorise;

constexpr std::string_view CODES_PATH = "/api/runs/([^/]+)/codes";
constexpr std::string_view NOT_ON_RUN = "That statement is not part of this run.";
constexpr std::string_view NOT_A_ROW = "A code names a row that is not on this statement.";
// Begins with a colon because refuse_row puts "Row N" in front of it.
constexpr std::string_view NOT_IN_CHART = ": that account is not in this client's chart of accounts.";
constexpr std::string_view SEVERAL = ": that account matches several in the chart.";
constexpr std::string_view NOT_THEIR_CODE =
    ": that tax code is not one of the client's (set the client's tax codes in its settings).";

// Keys are plain decimal text, so row index 7 is "7"; both the stored codes and the incoming keys
// are matched in this form.
std::set<std::string> row_keys(const Statement& statement) {
  std::set<std::string> keys;
  for (const Row& row : statement.rows) keys.insert(std::to_string(row.index));
  return keys;
}

// The row a key names, as its decimal text without leading zeros; none when the
// key is not digits alone or names no row.
std::optional<std::string> row_of(const std::string& key, const std::set<std::string>& rows) {
  if (key.empty() || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // Strips leading zeros but keeps the last digit: "007" becomes "7". For "000" no other digit is
  // found, so min falls back to the last position and gives "0", not an empty string.
  std::string number = key.substr(std::min(key.find_first_not_of('0'), key.size() - 1));
  if (!rows.contains(number)) return std::nullopt;
  return number;
}

// Row indexes count from 0 and the message from 1, so key "0" is reported as "Row 1". The key must
// have come through row_of: being a row of the statement, it is all digits and within stoll's
// range.
[[noreturn]] void refuse_row(const std::string& key, std::string_view ending) {
  throw ApiError(400, "Row " + std::to_string(std::stoll(key) + 1) + std::string(ending));
}

// The rows ready to store, each under the row's own decimal key: "07" and "7" name
// one row, so one row never holds two codes.
Json validated(const CodingApi& api, const std::string& tenant, const clients::ClientProfile& profile,
               const Statement& statement, const Json& codes) {
  const std::set<std::string> rows = row_keys(statement);
  // All keys are checked before any account or tax code is looked at. The pointers refer into
  // `codes`, which the caller keeps alive throughout.
  std::vector<std::pair<std::string, const Json*>> keyed;
  for (const auto& [key, code] : codes.items()) {
    const std::optional<std::string> row = row_of(key, rows);
    if (!row) throw ApiError(400, NOT_A_ROW);
    keyed.emplace_back(*row, &code);
  }
  const std::optional<cat::Chart> chart = api.clients.chart(tenant, profile.id);
  Json kept = Json::object();
  for (const auto& [key, code] : keyed) {
    std::string head = (*code)["account"].get<std::string>();
    // With a chart, the account must resolve to exactly one entry, and that entry's own head
    // replaces the sent text, so codes are stored under the chart's wording. Without a chart the
    // text is kept as sent.
    if (chart) {
      const cat::Resolution found = chart->resolve(head);
      if (found.none()) refuse_row(key, NOT_IN_CHART);
      if (found.several()) refuse_row(key, SEVERAL);
      head = found.accounts.front().head();
    }
    Json tax_code = (*code)["tax_code"];
    // An empty tax code means none and is stored as null; otherwise it would be looked up among
    // the client's codes below.
    if (tax_code.is_string() && tax_code.get_ref<const std::string&>().empty()) tax_code = nullptr;
    if (tax_code.is_string()) {
      const std::string& wanted = tax_code.get_ref<const std::string&>();
      const auto& held = profile.settings.tax_codes;
      // The match is exact, and a client with no tax codes set has every non-empty code refused.
      if (std::none_of(held.begin(), held.end(), [&](const auto& entry) { return entry.first == wanted; }))
        refuse_row(key, NOT_THEIR_CODE);
    }
    // Where two sent keys name one row, such as "07" and "7", the later one in iteration order
    // replaces the earlier.
    kept[key] = Json{{"account", head}, {"tax_code", tax_code}, {"payee", (*code)["payee"]}};
  }
  return kept;
}

// Saves one statement's set and teaches the client; `clear` none replaces the set.
Json store_codes(CodingApi& api, const Principal& who, const std::string& run_id, const std::string& ref,
                 const Json& rows, const std::optional<Json>& clear) {
  const auto [meta, result] = done(api, who, run_id);
  const Run run = from_wire(result);
  const Statement* statement = find_statement(run, ref);
  if (statement == nullptr) throw ApiError(404, NOT_ON_RUN);
  // Unlike the keys of "set", these are compared as sent: "7" names a row, "07" does not. One
  // unknown key refuses the whole patch before anything is stored.
  if (clear) {
    const std::set<std::string> keys = row_keys(*statement);
    for (const Json& item : *clear)
      if (!keys.contains(item.get<std::string>())) throw ApiError(400, NOT_A_ROW);
  }

  // Held from reading the stored codes until they are saved and learnt. Without it, two patches
  // setting rows 3 and 5 could both read the same old set, and the later save would drop the
  // other's row.
  const std::lock_guard hold(api.codes_lock);
  const clients::ClientProfile profile = client_of_run(api, who, meta);
  const Json checked = validated(api, who.tenant(), profile, *statement, rows);
  std::optional<Json> stored = api.runs.extra(meta, "codes");
  // Other statements of the run live in the same document, so it is read whole and only this
  // statement's entry is replaced.
  if (!stored || (stored->is_object() && stored->empty())) stored = Json{{"statements", Json::object()}};
  Json& statements = (*stored)["statements"];
  Json set = Json::object();
  // Clearing comes before setting, so a row named in both ends up with its new code. With rows 1
  // and 2 stored, clearing 1 and setting 3 leaves 2 and 3.
  if (clear) {
    if (statements.contains(ref))
      for (const auto& [key, code] : statements[ref].items())
        if (std::find(clear->begin(), clear->end(), Json(key)) == clear->end()) set[key] = code;
    for (const auto& [key, code] : checked.items()) set[key] = code;
  } else {
    set = checked;
  }
  statements[ref] = set;
  // The codes are saved before the client learns from them, so a failure in learning leaves them
  // stored.
  api.runs.save_extra(meta, "codes", dumps(*stored));
  const std::optional<cat::Chart> chart = api.clients.chart(who.tenant(), profile.id);
  // Learns from the statement's full resulting set, not only from the rows this request sent.
  learn(api, who, profile.id, run_id, *statement, fitting(set, profile, chart));
  return set;
}

}  // namespace

void add_codes_routes(Router& router, const std::shared_ptr<CodingApi>& api) {
  router.add({"GET"}, CODES_PATH, [api](RequestContext& context) {
    const auto [meta, result] = done(*api, who_of(*api, context), context.params[0]);
    const std::optional<Json> stored = api->runs.extra(meta, "codes");
    Json answer = Json::object();
    // A run without saved codes answers {} and not an error.
    if (stored && stored->is_object() && stored->contains("statements")) answer = (*stored)["statements"];
    json_reply(context, 200, answer);
  });

  router.add({"PUT"}, CODES_PATH, [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    const Json body = read_shaped(context, codes_body());
    // The nullopt is what makes this a replacement: rows missing from the body lose their codes,
    // and an empty "codes" empties the statement.
    json_reply(context, 200,
               store_codes(*api, who, context.params[0], body["statement"], body["codes"], std::nullopt));
  });

  router.add({"PATCH"}, CODES_PATH, [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    const Json body = read_shaped(context, codes_patch());
    // Passes "clear" even when it is empty, since its presence is what makes store_codes merge;
    // passing none here would wipe the rows not named.
    json_reply(context, 200, store_codes(*api, who, context.params[0], body["statement"], body["set"], body["clear"]));
  });
}

}  // namespace cw::coding_api
