// A document batch's link to its client and its harvest into document records.
#include <map>
#include <set>

#include "app/clients/profile.h"
#include "app/workspace/workspace.h"
#include "engine/readiness/records/harvest.h"
#include "engine/core/log.h"

namespace cw::workspace {
namespace {

namespace fs = std::filesystem;

// An empty string counts as absent, so an intake attempt with a blank run or file id links
// nothing.
bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

// Per document, how many duplicate flags are still open; a state that is no
// object says nothing.
readiness::FlagCounts open_flags_of(RunStore& documents, const RunMeta& meta) {
  const std::optional<Json> states = documents.extra(meta, "duplicates");
  readiness::FlagCounts counts;
  if (!states || !readiness::stored::truthy(*states)) return counts;
  // The call in harvest_batch_in stands outside its try blocks, so this ends the harvest of the
  // batch before its new records are saved, and harvest logs the batch as skipped.
  if (!states->is_object()) throw InvalidValue("a batch's duplicate states are not an object");
  // With a: {open_flags: [x, y]}, b: {open_flags: []}, c: {}, d: {open_flags: true} and e: 5, the
  // counts are a 2, b 0, c 0 and d 1, and e gets no entry.
  for (const auto& [ref, state] : states->items()) {
    if (!state.is_object()) continue;
    const auto flags = state.find("open_flags");
    if (flags == state.end() || !readiness::stored::truthy(*flags)) {
      counts[ref] = 0;
    } else if (flags->is_array() || flags->is_object()) {
      counts[ref] = static_cast<std::int64_t>(flags->size());
    } else {
      // Damaged, yet it says something is open: never read as settled, never a fault.
      counts[ref] = 1;
    }
  }
  return counts;
}

}  // namespace

// Part of the stamp in harvest_batch_in: a file added to the link or a changed duplicate count
// alters this text, and the batch is then harvested again.
std::string refs_text(const BatchRefs& refs) {
  // The map keeps its keys in code-point order, which is the order the stamp needs.
  Json pairs = Json::array();
  for (const auto& [ref, count] : refs) pairs.push_back(Json::array({ref, count}));
  return dumps(pairs);
}

// Maps each batch to one client and to the files linked for that client. If the intake lists batch
// R with file 1 for client A, file 2 for B and file 3 for A, the result is R with client A and
// files 1 and 3. Without an intake the map is empty.
BatchLinks Workspace::document_links(std::string_view tenant) const {
  BatchLinks links;
  if (!intake) return links;
  for (const IntakeEntry& item : intake->items(tenant)) {
    if (!item.client_id || !item.latest) continue;
    const IntakeAttempt& attempt = *item.latest;
    if (attempt.target != std::optional<std::string>("documents") || !present(attempt.run_id) ||
        !present(attempt.file_id))
      continue;
    // The most recently received item that links a batch fixes its client.
    auto [entry, added] = links.try_emplace(*attempt.run_id, BatchLink{.client_id = *item.client_id});
    if (entry->second.client_id == *item.client_id) entry->second.refs[*attempt.file_id] = item.duplicates;
  }
  return links;
}

// The client named in the batch's own file wins over the intake's. A caller with many batches
// passes `links`, as harvest does, so that the intake is not listed again for each one.
std::optional<BatchLink> Workspace::batch_link(std::string_view tenant, const RunMeta& meta,
                                               const BatchLinks* links) const {
  // Declared at this level because `links` may point to it until the function returns.
  BatchLinks built;
  if (!links) {
    built = document_links(tenant);
    links = &built;
  }
  const auto intake_link = links->find(meta.run_id);
  const std::optional<Json> own = documents.extra(meta, "client");
  Json client_file = Json::object();
  if (own && readiness::stored::truthy(*own)) {
    if (!own->is_object()) throw InvalidValue("a batch's client file is not an object");
    client_file = *own;
  }
  const auto own_client = client_file.find("client_id");
  if (own_client != client_file.end() && own_client->is_string()) {
    // The batch's own client takes every file of it.
    const std::string client_id = own_client->get<std::string>();
    // Intake counts are used only if the intake names the same client. For files 1 and 2 with an
    // intake count of 2 on file 1, the refs are 1:2 and 2:0; if the intake names another client,
    // both are 0.
    const BatchRefs* counts = intake_link != links->end() && intake_link->second.client_id == client_id
                                  ? &intake_link->second.refs
                                  : nullptr;
    BatchLink link{.client_id = client_id};
    for (const StoredFile& file : meta.files) {
      std::int64_t count = 0;
      if (counts) {
        const auto found = counts->find(file.file_id);
        if (found != counts->end()) count = found->second;
      }
      link.refs[file.file_id] = count;
    }
    return link;
  }
  if (intake_link == links->end()) return std::nullopt;
  // Here the link holds only the files the intake tied to the client, not the whole batch.
  return intake_link->second;
}

void Workspace::harvest_batch(std::string_view tenant, const RunMeta& meta, const std::optional<BatchLink>& link) {
  HarvestPass pass;
  harvest_batch_in(pass, tenant, meta, link);
}

// Works in stages under lock_: detach the batch from a client it no longer belongs to, stop if its
// stamp is unchanged, then rebuild its records and swap them in. The index maps the batch key to
// the client that holds its records.
void Workspace::harvest_batch_in(HarvestPass& pass, std::string_view tenant, const RunMeta& meta,
                                 const std::optional<BatchLink>& link) {
  if (meta.status != STATUS_DONE) return;
  std::lock_guard hold(lock_);
  renew(pass);
  const std::string key = batch_key(meta.run_id);
  Json& stored_index = pass_index(pass, tenant);
  const auto listed = stored_index.find(key);
  // True when the batch has lost its link or moved. If the index says A and the link says B, the
  // batch is taken from A here and filed under B below; without a link, only the removal happens.
  if (listed != stored_index.end() && (!link || *listed != Json(link->client_id))) {
    if (listed->is_string()) {
      const std::string left = listed->get<std::string>();
      // The pass must not go on using a copy of the old client's records read before drop_source.
      pass.periods.erase(left);
      drop_source(tenant, left, key);
    }
    stored_index.erase(key);
    save_index(tenant, stored_index);
    pass.saves_seen = saves_;
  }
  if (!link) return;

  Json* filed = nullptr;
  try {
    filed = &pass_periods(pass, tenant, link->client_id);
  } catch (const clients::ClientError&) {
    // Ends quietly, without a log line; a removal made above still stands.
    return;
  }
  // Changed in place: a save refused leaves the pass to be read again.
  Json& data = *filed;
  const fs::path folder = result_path(documents, meta.run_id).parent_path();
  // Taken before the files it covers are read.
  const std::string now_stamp = std::to_string(mtime_ns(folder / "result.json")) + ":" +
                                std::to_string(mtime_ns(folder / "duplicates.json")) + ":" + refs_text(link->refs);
  const Json& sources = data["sources"];
  if (sources.is_object() && sources.contains(key) && sources.at(key) == Json(now_stamp)) return;

  const std::optional<Json> result = documents.result(meta);
  // No stamp is stored on this path, so the batch is looked at again next time.
  if (!result) return;
  std::map<std::string, readiness::DocumentRecord> previous;
  for (readiness::DocumentRecord& record :
       parsed<readiness::DocumentRecord>(values_of(data["documents"]), readiness::DocumentRecord::from_json)) {
    if (record.batch_id == meta.run_id) previous.emplace(record.record_id, std::move(record));
  }
  const readiness::FlagCounts open_flags = open_flags_of(documents, meta);
  readiness::DocumentRefs refs;
  readiness::FlagCounts extra_flags;
  for (const auto& [ref, count] : link->refs) {
    refs.insert(ref);
    extra_flags[ref] = count;
  }

  std::vector<readiness::DocumentRecord> built;
  // A failure here leaves the stored records and stamp untouched, so a later harvest tries again.
  try {
    built = readiness::document_records(*result, meta.run_id, &refs, now_text(), &extra_flags, &previous, &open_flags);
  } catch (const Error&) {
    log_event(LogLevel::warn, std::string(LOGGER), "harvest_skipped", {{"batch", LogId(meta.run_id)}});
    return;
  } catch (const Json::exception&) {
    log_event(LogLevel::warn, std::string(LOGGER), "harvest_skipped", {{"batch", LogId(meta.run_id)}});
    return;
  }

  // As for statements: a document that reaches a locked month is held apart from it.
  readiness::hold_on_arrival(built, previous, locked_months(tenant, link->client_id));

  // Replaces the batch's records as a set. With r1 and r2 stored for this batch, x1 for another,
  // and only r1 built now, x1 and r1 remain. Entries that are not objects cannot be matched to a
  // batch and are kept.
  Json kept = Json::object();
  if (data["documents"].is_object()) {
    for (const auto& [record_id, record] : data["documents"].items()) {
      const bool of_batch =
          record.is_object() && record.contains("batch_id") && record["batch_id"] == Json(meta.run_id);
      if (!of_batch) kept[record_id] = record;
    }
  }
  for (const readiness::DocumentRecord& record : built) kept[record.record_id] = record.to_json();
  data["documents"] = std::move(kept);
  if (!data["sources"].is_object()) data["sources"] = Json::object();
  // Saved together with the records it describes, so a stamp is not stored without them.
  data["sources"][key] = now_stamp;
  save_periods(tenant, link->client_id, data);
  pass.saves_seen = saves_;

  const auto entry = stored_index.find(key);
  // The index is written only when the batch is new to it or was detached above.
  if (entry == stored_index.end() || *entry != Json(link->client_id)) {
    stored_index[key] = link->client_id;
    save_index(tenant, stored_index);
    pass.saves_seen = saves_;
  }
}

}  // namespace cw::workspace
