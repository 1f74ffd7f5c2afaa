// A person's receipt-matching decisions for one client: confirmed matches, their
// undoing, rows set aside and counted again, and the receipts-expected setting.
#include <mutex>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "app/binderquill/binderquill.h"
#include "app/binderquill/constants.h"
#include "app/binderquill/kept_files.h"
#include "app/binderquill/matching_routes.h"
#include "app/service/http_error.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"
#include "engine/matching/receipts/confirmation.h"

namespace cw::binderquill {
namespace {

constexpr std::string_view NOT_A_ROW = "That row is not one of this client's.";
constexpr std::string_view NOT_A_RECEIPT = "A receipt chosen is not one of this client's.";
constexpr std::string_view MATCHED_ONCE = "Each row and each receipt is matched once.";
constexpr std::string_view NO_MATCH = "That row has no confirmed match.";
constexpr std::string_view NOT_ASIDE = "That row was not set aside.";
constexpr std::string_view NO_REASON = "Give the reason no receipt is expected.";

// Refuses a change to a row of a locked month; an undated row has no month.
void refuse_locked_month(const Binderquill& books, const Principal& who, std::string_view client_id,
                         const std::optional<std::string>& month) {
  // 409 is the answer only when a month is given and the client's locked set holds it; a month of
  // none passes. `undo` and `row_aside` call this while holding `lock_` and before they change
  // their copy of the file, so a refusal leaves the stored file as it was.
  if (month && books.locked(who.tenant(), client_id).contains(*month)) throw ApiError(409, LOCKED);
}

void append_log(Json& data, Json entry) { data["log"].push_back(std::move(entry)); }

}  // namespace

// Every match in the request is checked before the first is written, so one bad entry among
// several throws with nothing saved. `lock_` is held from reading the placement to
// `save_matching`; if it were released between the two, a decision saved meanwhile by another
// thread would be lost under this older copy of the data.
Json Binderquill::confirm(const Principal& who, std::string_view client_id, const Json& body) {
  const Json& requested = body.at("matches");
  {
    std::lock_guard hold(lock_);
    ClientPlacement placed = placement(who, client_id);
    std::unordered_map<std::string, const RowView*> rows_by_key;
    // Both maps point into the vectors of `placed`, so those vectors must not grow, shrink or move
    // while the checks run. `emplace` keeps the first entry if a key occurs twice.
    for (const RowView& row : placed.rows) rows_by_key.emplace(row.row.key, &row);
    std::unordered_map<std::string, const DocView*> docs_by_key;
    for (const DocView& doc : placed.documents) docs_by_key.emplace(doc.receipt.key, &doc);
    const std::set<std::string> locked_months = locked(who.tenant(), client_id);

    // Row and receipt keys share this set, kept apart by the prefixes "row:" and "doc:". If a
    // request pairs row A with receipt X and then row B with receipt X, the first adds "doc:X" and
    // the second meets it and is refused with 409.
    std::unordered_set<std::string> chosen;
    std::vector<Json> made;
    for (const Json& match : requested) {
      const std::string row_key = match.at("row").get<std::string>();
      const auto row = rows_by_key.find(row_key);
      if (row == rows_by_key.end()) throw ApiError(404, NOT_A_ROW);
      const RowView& view = *row->second;
      if (view.month && locked_months.contains(*view.month)) throw ApiError(409, LOCKED);
      std::vector<matching::Receipt> receipts;
      std::vector<std::string> keys;
      for (const Json& document : match.at("documents")) {
        const std::string key = document.get<std::string>();
        const auto found = docs_by_key.find(key);
        if (found == docs_by_key.end()) throw ApiError(404, NOT_A_RECEIPT);
        receipts.push_back(found->second->receipt);
        keys.push_back(key);
      }
      // Against earlier matches only: a receipt listed twice within one match is the matcher's to refuse.
      if (chosen.contains("row:" + row_key)) throw ApiError(409, MATCHED_ONCE);
      for (const std::string& key : keys)
        if (chosen.contains("doc:" + key)) throw ApiError(409, MATCHED_ONCE);
      // The placement was made before this request and is not updated in the loop, so this call
      // judges a match against the decisions already stored. Clashes between matches of the same
      // request are caught by `chosen` alone, which is why it is filled only after this check has
      // passed.
      if (const auto refusal = matching::confirmable(view.row, receipts, placed.placement, policy))
        throw ApiError(409, matching::refusal_sentence(*refusal));
      chosen.insert("row:" + row_key);
      for (const std::string& key : keys) chosen.insert("doc:" + key);
      made.push_back(Json{{"row", row_key},
                          {"documents", keys},
                          {"amount", view.row.amount.to_string()},
                          {"by", who.id},
                          {"at", now_text()}});
    }

    // Each match is stored under its row key, which is how `undo` finds it. The log gets its own
    // copy of the details, so they remain after the match itself is erased.
    for (const Json& match : made) {
      placed.data["matches"][match["row"].get<std::string>()] = match;
      append_log(placed.data, Json{{"action", "confirm"},
                                   {"row", match["row"]},
                                   {"documents", match["documents"]},
                                   {"by", match["by"]},
                                   {"at", match["at"]}});
    }
    save_matching(who.tenant(), client_id, placed.data);
    log_event(LogLevel::info, BOOKS_LOGGER, "matches_confirmed", {{"count", made.size()}});
  }
  // The recount takes the lock again and reads the saved file afresh.
  refresh_one(who, client_id);
  // Each requested match either threw or was saved, so this is also the number saved. An empty
  // list passes the loop, saves the file with no new match and returns 0.
  return Json{{"confirmed", requested.size()}};
}

void Binderquill::undo(const Principal& who, std::string_view client_id, std::string_view row) {
  {
    std::lock_guard hold(lock_);
    const std::string tenant = who.tenant();
    Json data = matching(tenant, client_id);
    // The recount reads the supplier book; refuse here, before anything is saved.
    (void)book(tenant, client_id);
    Json& matches = data["matches"];
    const auto found = matches.find(std::string(row));
    if (found == matches.end()) throw ApiError(404, NO_MATCH);
    // A row no longer among the client's has no month: its match can always be undone.
    const RowMonth month = row_month(*this, who, client_id, row);
    if (const auto* dated = std::get_if<std::optional<std::string>>(&month))
      refuse_locked_month(*this, who, client_id, *dated);
    // Copied before the erase, because `found` is no longer valid afterwards and the log entry
    // still needs the receipts the match held.
    const Json removed = *found;
    matches.erase(found);
    const auto documents = removed.find("documents");
    append_log(data, Json{{"action", "undo"},
                          {"row", std::string(row)},
                          {"documents", documents == removed.end() ? Json(nullptr) : *documents},
                          {"by", who.id},
                          {"at", now_text()}});
    save_matching(tenant, client_id, data);
  }
  refresh_one(who, client_id);
}

// A reason sets the row aside; no reason at all counts it again. Both directions need a row the
// client still has, in a month that is not locked, so a key whose row is gone gets 404 here,
// whereas `undo` lets such a row through.
void Binderquill::row_aside(const Principal& who, std::string_view client_id, std::string_view row,
                            const std::optional<std::string>& reason) {
  {
    std::lock_guard hold(lock_);
    const std::string tenant = who.tenant();
    Json data = matching(tenant, client_id);
    (void)book(tenant, client_id);
    const RowMonth month = row_month(*this, who, client_id, row);
    if (std::holds_alternative<NoSuchRow>(month)) throw ApiError(404, NOT_A_ROW);
    refuse_locked_month(*this, who, client_id, std::get<std::optional<std::string>>(month));
    Json& aside = data["set_aside"];
    const std::string key(row);
    std::string action;
    if (!reason) {
      // `erase` returns how many keys it removed; 0 means the row was not set aside, and the throw
      // comes before the log entry and the save.
      if (aside.erase(key) == 0) throw ApiError(404, NOT_ASIDE);
      action = "count_again";
    } else {
      // A reason made only of blanks is refused with 400 and is not taken as a request to count
      // the row again.
      const std::string_view trimmed = strip(*reason);
      if (trimmed.empty()) throw ApiError(400, NO_REASON);
      // Setting aside a row that is already aside replaces its reason, person and time; the
      // earlier action stays visible only in the log.
      aside[key] = Json{{"reason", std::string(trimmed)}, {"by", who.id}, {"at", now_text()}};
      action = "set_aside";
    }
    append_log(data, Json{{"action", action}, {"row", key}, {"by", who.id}, {"at", now_text()}});
    save_matching(tenant, client_id, data);
  }
  refresh_one(who, client_id);
}

Json Binderquill::set_expected(const Principal& who, std::string_view client_id, bool on) {
  // Declared outside the locked block because the answer returns it after the lock is released and
  // the recount has run.
  Json setting;
  {
    std::lock_guard hold(lock_);
    const std::string tenant = who.tenant();
    Json data = matching(tenant, client_id);
    (void)book(tenant, client_id);
    // Only a real change is checked against locked months, and a single row in one of them refuses
    // it for the whole client. With 2024-03 locked and a row dated in it, switching from off to on
    // gives 409, while sending "off" again passes.
    if (on != receipts_expected(data)) {
      const std::set<std::string> locked_months = locked(tenant, client_id);
      for (const RowView& view : rows(who, client_id).rows)
        if (view.month && locked_months.contains(*view.month)) throw ApiError(409, LOCKED);
    }
    // Stored again when unchanged too: the setting then carries the latest caller and time.
    setting = Json{{"on", on}, {"by", who.id}, {"at", now_text()}};
    data["receipts_expected"] = setting;
    // Old counts are dropped along with the setting. When it is now on, `refresh_one` fills them
    // again; when it is off, `refresh_one` returns early and the object stays empty.
    data["receipts"] = Json::object();
    save_matching(tenant, client_id, data);
  }
  refresh_one(who, client_id);
  return Json{{"receipts_expected", setting}};
}

}  // namespace cw::binderquill
