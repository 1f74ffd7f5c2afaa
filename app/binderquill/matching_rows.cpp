// Gathering a client's rows and receipts for matching, their placement, and the
// per-month counts of rows without a confirmed receipt that readiness reads.
#include "app/binderquill/matching_rows.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "app/binderquill/binderquill.h"
#include "app/binderquill/kept_files.h"
#include "app/clients/profile.h"
#include "app/coding_api/learning.h"
#include "app/service/http_error.h"
#include "engine/categorise/base.h"
#include "engine/core/date.h"
#include "engine/matching/receipts/confirmation.h"
#include "engine/matching/receipts/placement.h"
#include "engine/readiness/records/records.h"
#include "engine/wire/wire_reader.h"

namespace cw::binderquill {
namespace {

// A string is returned without quotes, anything else as its JSON text, so "12" and 12 both give
// 12.
std::string text_of(const Json& value) { return value.is_string() ? value.get<std::string>() : dumps(value); }

// The label a statement's rows carry: the parts printed, in order, one space apart.
std::string account_label(const Statement& statement) {
  std::string label;
  for (const std::optional<std::string>* part : {&statement.institution, &statement.product, &statement.account_masked}) {
    if (!*part || (*part)->empty()) continue;
    if (!label.empty()) label += ' ';
    label += **part;
  }
  return label;
}

// The end of the card number a card statement's masked account keeps.
std::optional<std::string> card_tail(const Statement& statement) {
  if (statement.document_kind != "card_statement" || !statement.account_masked) return std::nullopt;
  const std::string& masked = *statement.account_masked;
  // Only leading asterisks are removed: "****1234" gives "1234", and a value without any is kept
  // whole. A value of asterisks alone, or an empty one, gives none.
  const std::size_t kept = masked.find_first_not_of('*');
  if (kept == std::string::npos) return std::nullopt;
  return masked.substr(kept);
}

std::optional<matching::Direction> row_direction(const Statement& statement, const Row& row) {
  const std::optional<categorise::Direction> direction = coding_api::direction_of(statement, row);
  if (!direction) return std::nullopt;
  return *direction == categorise::Direction::kIn ? matching::Direction::kIn : matching::Direction::kOut;
}

// A member read as an object; empty when absent or of another kind.
const Json& object_member(const Json& parent, const char* name) {
  // Static, so that the reference returned for a missing member stays valid after the call.
  // Otherwise the reference points into `parent`, which must outlive its use.
  static const Json empty = Json::object();
  if (!parent.is_object()) return empty;
  const auto found = parent.find(name);
  return found != parent.end() && found->is_object() ? *found : empty;
}

// A member read as an array; none when absent, null or of another kind.
const Json* array_member(const Json& parent, const char* name) {
  // `find` on a value that is not an object returns `end()`, so any kind of parent may be passed.
  // The pointer returned is into `parent`.
  const auto found = parent.find(name);
  return found != parent.end() && found->is_array() ? &*found : nullptr;
}

bool holds_flag(const Json& record, std::string_view flag) {
  const Json* flags = array_member(record, "flags");
  return flags != nullptr && std::any_of(flags->begin(), flags->end(),
                                         [&](const Json& entry) { return entry.is_string() && entry == flag; });
}

std::optional<Date> value_day(const std::unordered_map<std::string, const Json*>& values, const std::string& name) {
  const auto found = values.find(name);
  if (found == values.end()) return std::nullopt;
  const auto value = found->second->find("value");
  return value == found->second->end() ? std::nullopt : day_of(*value);
}

// Digits are withheld only when the evidence carries a "confirmed" member that is anything but
// true; digits with no evidence, or evidence without that member, are accepted. Null and empty
// digits give none.
std::optional<std::string> confirmed_tail(const std::unordered_map<std::string, const Json*>& values) {
  const auto found = values.find("card_end_digits");
  if (found == values.end()) return std::nullopt;
  const Json& value = *found->second;
  const auto evidence = value.find("evidence");
  if (evidence != value.end() && evidence->is_object()) {
    const auto confirmed = evidence->find("confirmed");
    if (confirmed != evidence->end() && *confirmed != true) return std::nullopt;
  }
  const auto digits = value.find("value");
  if (digits == value.end() || digits->is_null() || *digits == "") return std::nullopt;
  return text_of(*digits);
}

}  // namespace

// Numbers go through their JSON text and not through a double handed to Decimal, so 12.5 is parsed
// from "12.5". Booleans, arrays and objects give none.
std::optional<Decimal> read_money(const Json& value) {
  if (value.is_null() || value == "") return std::nullopt;
  if (!value.is_string() && !value.is_number()) return std::nullopt;
  return Decimal::parse_number(text_of(value));
}

bool receipts_expected(const Json& data) {
  const auto setting = data.find("receipts_expected");
  if (setting == data.end() || !setting->is_object()) return false;
  const auto on = setting->find("on");
  // Only the JSON value true counts as on; the default null, a missing "on", or a 1 in its place
  // all read as off.
  return on != setting->end() && *on == true;
}

Json months_json(const MonthCounts& counts) {
  Json months = Json::object();
  // A month that was not measured is written as null, which keeps it apart from a measured 0 when
  // `receipts_counts` reads it back.
  for (const auto& [month, count] : counts) months[month] = count ? Json(*count) : Json(nullptr);
  return months;
}

bool same_months(const Json& stored, const MonthCounts& counts) {
  // Compared unordered: the same months in another order are the same counts.
  return nlohmann::json::parse(dumps(stored)) == nlohmann::json::parse(dumps(months_json(counts)));
}

// Walks the client's runs, turns each into statements and adds one RowView per row, leaving out
// statements set aside and rows held back from locked months. The statement records supply those
// two exclusions and, at the end, the months whose run is gone.
ClientRows Binderquill::rows(const Principal& who, std::string_view client_id) const {
  const std::string tenant = who.tenant();
  const std::shared_ptr<BooksWorkspace> attached = workspace;
  // Without a workspace there are no records, so nothing is set aside, held back or reported as
  // unkept.
  const std::vector<readiness::StatementRecord> records =
      attached ? attached->statements(tenant, client_id) : std::vector<readiness::StatementRecord>{};
  ClientRows gathered;
  std::set<std::string> kept;
  std::set<std::pair<std::string, std::string>> aside;
  for (const auto& [meta, wire] : client_runs(who, client_id)) {
    // Noted before the result is read, because a failed read skips the rest of the loop body.
    // Placed later, a run that is present but unreadable would have its months marked as unkept.
    kept.insert(meta.run_id);
    Run run;
    try {
      run = from_wire(wire);
    } catch (const Error&) {
      continue;  // a result the export view cannot read gives no rows, its months still measured
    } catch (const Json::exception&) {
      continue;
    }
    // A statement that reached a locked month after its lock brings no rows there.
    std::map<std::string, std::vector<std::string>> held;
    for (const readiness::StatementRecord& record : records) {
      if (record.run_id != meta.run_id) continue;
      if (record.set_aside) aside.emplace(record.run_id, record.ref);
      if (!record.held_after_lock.empty()) held[record.ref] = record.held_after_lock;
    }
    for (const Statement& statement : run.statements) {
      if (aside.contains({meta.run_id, statement.ref})) continue;
      const std::optional<std::string> tail = card_tail(statement);
      const std::string label = account_label(statement);
      const auto held_months = held.find(statement.ref);
      for (const Row& row : statement.rows) {
        // An undated row has no month to compare, so it is kept even when its statement has held
        // months.
        if (held_months != held.end() && row.date &&
            readiness::stored::held_in(held_months->second, iso_month(*row.date)))
          continue;
        // Run "r1", statement "s2" and row index 3 give the key "r1/s2/3". Stored matches and rows
        // set aside refer to rows by this key, so changing its form would cut them loose from
        // their rows. The amount loses its sign here; the direction is carried separately.
        gathered.rows.push_back(RowView{
            .row = matching::BankRow{.key = meta.run_id + "/" + statement.ref + "/" + std::to_string(row.index),
                                     .date = row.date,
                                     .amount = row.amount.abs(),
                                     .direction = row_direction(statement, row),
                                     .card_tail = tail},
            .run_id = meta.run_id,
            .statement = statement.ref,
            .month = row.date ? std::optional<std::string>(iso_month(*row.date)) : std::nullopt,
            .description = row.description,
            .account = label});
      }
    }
  }
  for (const readiness::StatementRecord& record : records) {
    // A record set aside does not make its month uncountable, and a record without a month has
    // none to add.
    if (record.set_aside || kept.contains(record.run_id)) continue;
    if (const readiness::Text month = record.month()) gathered.unkept.insert(*month);
  }
  return gathered;
}

// Turns each invoice document holding exactly one record into a receipt, unless it was split or
// merged, settled as a duplicate, or flagged as not a cost. Fields that cannot be read leave that
// part of the receipt empty and do not drop the document.
std::vector<DocView> Binderquill::receipts(const Principal& who, std::string_view client_id,
                                           const SupplierBook& book) const {
  const Listing batches = client_batches(who, client_id);
  const States duplicates = states(who, std::string(client_id), book, batches).first;
  std::vector<DocView> gathered;
  for (const auto& [meta, wire] : batches) {
    const Json side = documents.extra(meta, "books").value_or(Json::object());
    const Json& split = object_member(side, "split");
    const Json& merged = object_member(side, "merged");
    std::unordered_map<std::string, std::string> names;
    for (const StoredFile& file : meta.files) names.emplace(file.file_id, file.name);
    const Json* listed = array_member(wire, "documents");
    if (listed == nullptr) continue;
    for (const Json& document : *listed) {
      const std::string ref = text_of(document.at("document_ref"));
      const Json* records = array_member(document, "records");
      if (document.value("kind", Json()) != "invoice" || records == nullptr || records->size() != 1) continue;
      if (split.contains(ref) || merged.contains(ref)) continue;  // its pieces count instead
      // The batch's run id and the document ref, as in "b1/d4". The duplicate states, the supplier
      // identification and the stored matches are all looked up by this same key.
      const std::string key = meta.run_id + "/" + ref;
      // A person settled it as the duplicate; an open flag keeps it.
      if (const auto state = duplicates.find(key);
          state != duplicates.end() && state->second.value("state", Json()) == "duplicate")
        continue;
      const Json& record = records->front();
      const bool credit_note = holds_flag(record, "credit_note");
      // The credit note flag wins: a record flagged both "credit_note" and "not_a_cost" stays, one
      // with only the second is left out.
      if (holds_flag(record, "not_a_cost") && !credit_note) continue;
      std::unordered_map<std::string, const Json*> values;
      // If a name is listed twice, the later value replaces the earlier. The pointers lead into
      // `batches`, which lives until the function returns.
      if (const Json* listed_values = array_member(record, "values"))
        for (const Json& value : *listed_values) values[text_of(value.at("name"))] = &value;
      std::optional<Decimal> total;
      if (const auto found = values.find("total"); found != values.end())
        total = read_money(found->second->value("value", Json()));
      const documents::Identification ident = identification(book, key, document);
      std::optional<std::string> supplier;
      // The name is looked up in the book on each gathering. An identified supplier whose entry is
      // missing, or has no name, leaves the receipt without one.
      if (ident.supplier_id)
        if (const Json* entry = book.suppliers.find(*ident.supplier_id); entry != nullptr && entry->is_object())
          if (const auto name = entry->find("name"); name != entry->end() && !name->is_null()) supplier = text_of(*name);
      const auto named = names.find(ref);
      // The sign is dropped and the kind of document decides the direction: an invoice of 40.00
      // becomes 40.00 out, and a credit note of 40.00 or -40.00 becomes 40.00 in.
      gathered.push_back(DocView{
          .receipt = matching::Receipt{.key = key,
                                       .date = value_day(values, "date"),
                                       .amount = total ? std::optional<Decimal>(total->abs()) : std::nullopt,
                                       .direction = credit_note ? matching::Direction::kIn : matching::Direction::kOut,
                                       .card_tail = confirmed_tail(values)},
          .batch_id = meta.run_id,
          .ref = ref,
          .name = named == names.end() ? std::nullopt : std::optional<std::string>(named->second),
          .supplier = std::move(supplier),
          .disposition = text_of(document.at("disposition"))});
    }
  }
  return gathered;
}

// Reads the stored decisions, the supplier book, the rows and the receipts, then lets the matcher
// place them together. It takes no lock itself; `confirm`, `refresh_receipts` and `refresh_one`
// hold `lock_` around it because they save the returned data afterwards.
ClientPlacement Binderquill::placement(const Principal& who, std::string_view client_id) const {
  const std::string tenant = who.tenant();
  Json data = matching(tenant, client_id);
  const SupplierBook book = this->book(tenant, client_id);
  ClientRows gathered = rows(who, client_id);
  std::vector<DocView> docs = receipts(who, client_id, book);
  std::vector<matching::Match> matches;
  // The row comes from the entry's own "row" member, not from the key it is stored under. "by" and
  // "at" are optional and are left unset when absent or null.
  for (const auto& [key, entry] : data.at("matches").items()) {
    matching::Match match{.row = text_of(entry.at("row"))};
    for (const Json& document : entry.at("documents")) match.documents.push_back(text_of(document));
    if (const auto by = entry.find("by"); by != entry.end() && !by->is_null()) match.by = text_of(*by);
    if (const auto at = entry.find("at"); at != entry.end() && !at->is_null()) match.at = text_of(*at);
    matches.push_back(std::move(match));
  }
  std::vector<matching::BankRow> bank_rows;
  for (const RowView& row : gathered.rows) bank_rows.push_back(row.row);
  std::vector<matching::Receipt> receipts;
  for (const DocView& doc : docs) receipts.push_back(doc.receipt);
  // The matcher gets copies of the rows and receipts, and it runs first because members are
  // initialised in order; the views they were copied from are moved into the result only after
  // that.
  return ClientPlacement{.placement = matching::place(bank_rows, receipts, matches, policy),
                         .rows = std::move(gathered.rows),
                         .documents = std::move(docs),
                         .data = std::move(data),
                         .unkept = std::move(gathered.unkept)};
}

MonthCounts Binderquill::counts(const matching::Placement& placement, const std::vector<RowView>& rows,
                                const Json& data, const std::set<std::string>& unkept) const {
  // Starts from the unkept months so that they appear even with no rows left. With 2024-02 unkept
  // and rows dated in 2024-02 and 2024-03, February is none and only March gets a number. Undated
  // rows add no month.
  std::set<std::string> months = unkept;
  std::unordered_map<std::string, std::optional<std::string>> month_of_row;
  for (const RowView& row : rows) {
    if (row.month) months.insert(*row.month);
    month_of_row.emplace(row.row.key, row.month);
  }
  std::vector<std::string> aside;
  // Only the row keys matter to the count; the reason, person and time stored beside them are not
  // read.
  for (const auto& [key, entry] : object_member(data, "set_aside").items()) aside.push_back(key);
  MonthCounts counted;
  for (const std::string& month : months)
    counted[month] = unkept.contains(month)
                         ? std::nullopt
                         : std::optional<std::int64_t>(matching::unmatched_rows(placement, month_of_row, month, aside));
  return counted;
}

// Recounts each client that expects receipts and writes only when the counts differ, so "at" tells
// when they last changed here and not when they were last checked. Errors other than the two
// caught end the loop and reach the caller.
void Binderquill::refresh_receipts(const Principal& who) {
  const std::string tenant = who.tenant();
  for (const clients::ClientProfile& profile : clients.list_clients(tenant)) {
    try {
      // Taken anew for each client, so other work can get in between two clients, yet held from
      // the read to the save so that no decision made meanwhile is overwritten.
      std::lock_guard hold(lock_);
      if (!receipts_expected(matching(tenant, profile.id))) continue;
      ClientPlacement placed = placement(who, profile.id);
      const MonthCounts fresh = counts(placed.placement, placed.rows, placed.data, placed.unkept);
      const Json& stored = placed.data["receipts"];
      // An object without "months", as `set_expected` leaves it, always gets a fresh save, even
      // when there are no months to count.
      if (stored.contains("months") && same_months(stored["months"], fresh)) continue;
      placed.data["receipts"] = Json{{"months", months_json(fresh)}, {"at", now_text()}};
      save_matching(tenant, profile.id, placed.data);
    } catch (const ApiError&) {
      continue;  // refused for this client alone; the next harvest tries again
    } catch (const clients::ClientError&) {
      continue;
    }
  }
}

// Returns the counts last saved and gathers nothing itself. An empty map means no client file was
// found, the setting is off or no count is stored yet; errors other than 404 are passed on.
MonthCounts Binderquill::receipts_counts(std::string_view tenant, std::string_view client_id) const {
  Json data;
  try {
    data = matching(tenant, client_id);
  } catch (const ApiError& error) {
    if (error.status() == 404) return {};
    throw;
  }
  if (!receipts_expected(data)) return {};
  const Json& receipts = data["receipts"];
  const auto months = receipts.find("months");
  if (months == receipts.end() || !months->is_object()) return {};
  MonthCounts stored;
  // A stored null comes back as none, not as 0, so a month that was not measured does not look
  // fully matched.
  for (const auto& [month, count] : months->items())
    stored[month] = count.is_number_integer() ? std::optional<std::int64_t>(count.get<std::int64_t>()) : std::nullopt;
  return stored;
}

// Runs after a decision has been saved, from the file as it now stands. Unlike `refresh_receipts`
// it saves even when the counts are unchanged and lets errors through, so a caller can get an
// error although its decision is already stored.
void Binderquill::refresh_one(const Principal& who, std::string_view client_id) {
  std::lock_guard hold(lock_);
  const std::string tenant = who.tenant();
  if (!receipts_expected(matching(tenant, client_id))) return;
  ClientPlacement placed = placement(who, client_id);
  const MonthCounts fresh = counts(placed.placement, placed.rows, placed.data, placed.unkept);
  placed.data["receipts"] = Json{{"months", months_json(fresh)}, {"at", now_text()}};
  save_matching(tenant, client_id, placed.data);
}

}  // namespace cw::binderquill
