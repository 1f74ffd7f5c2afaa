// The duplicate states of a client's documents and the books view of one batch.
#include "app/binderquill/binderquill.h"

#include <algorithm>
#include <unordered_map>

#include "app/binderquill/constants.h"
#include "app/binderquill/kept_files.h"
#include "app/binderquill/wire_access.h"
#include "app/service/document_batches.h"
#include "app/clients/profile.h"
#include "app/service/http_error.h"
#include "app/store/document_answers.h"
#include "engine/core/errors.h"

namespace cw::binderquill {
namespace {

constexpr std::string_view SAME_FILE = "the same file already came in for this client";

// An id that is absent and one that is empty both count as missing.
bool present_text(const std::optional<std::string>& text) { return text && !text->empty(); }

// One key for a document across all of a client's batches, in the form DOC_KEY describes. The ref
// alone would not do: two batches can both hold a document_1, and their flags and states share one
// map.
std::string key_of(const RunMeta& meta, const std::string& ref) { return meta.run_id + "/" + ref; }

// A stored settlement this service could not have written reads as none.
std::optional<documents::Settlement> settlement_of(const Json& settlements, const std::string& ref) {
  // Settlements are kept per batch, so the lookup is by ref alone and not by the full document
  // key.
  const auto found = settlements.find(ref);
  if (found == settlements.end()) return std::nullopt;
  try {
    return documents::Settlement::from_json(*found);
  } catch (const Error&) {
    return std::nullopt;
  }
}

// Adds the flags after those already in the list, so the order of the calls is the order a person
// sees. A key without an entry adds nothing.
void append(std::vector<documents::Flag>& flags, const FlagsByKey& more, const std::string& key) {
  const auto found = more.find(key);
  if (found != more.end()) flags.insert(flags.end(), found->second.begin(), found->second.end());
}

// Equal as JSON values: members compared whatever their order.
bool same_value(const Json& a, const Json& b) { return nlohmann::json(a) == nlohmann::json(b); }

// A null record, which is what a document without an identified supplier has, reads as none. A
// member that is not a string comes back as its JSON text, so the number 12 gives "12".
std::optional<std::string> text_member(const Json* record, const char* key) {
  if (record == nullptr || !record->is_object()) return std::nullopt;
  const auto found = record->find(key);
  if (found == record->end() || found->is_null()) return std::nullopt;
  return found->is_string() ? found->get<std::string>() : dumps(*found);
}

// One flagged record is enough to make the whole document a credit note. Records of an unexpected
// shape are passed over instead of throwing.
bool is_credit_note(const Json& document) {
  const auto records = document.find("records");
  if (records == document.end() || !records->is_array()) return false;
  return std::any_of(records->begin(), records->end(), [](const Json& record) {
    if (!record.is_object()) return false;
    const auto flags = record.find("flags");
    return flags != record.end() && flags->is_array() && std::find(flags->begin(), flags->end(), "credit_note") != flags->end();
  });
}

// A null stands for no entry, so the view can carry the member whether or not anything was stored
// for this ref.
Json stored_entry(const Json& books, std::string_view section, const std::string& ref) {
  const Json entries = member_object(books, section);
  const auto found = entries.find(ref);
  return found != entries.end() ? *found : Json();
}

// The first total a document's records print, as read; null where none does.
Json printed_total(const Json& document) {
  const auto records = document.find("records");
  if (records == document.end() || !records->is_array()) return Json();
  for (const Json& record : *records) {
    // For a record that is no object, record.end() is only a placeholder. The is_object test comes
    // first in the next condition, so it is never read through.
    const auto values = record.is_object() ? record.find("values") : record.end();
    if (!record.is_object() || values == record.end() || !values->is_array()) continue;
    // A total whose value is not a string does not end the search; the next value or record may
    // still supply one.
    for (const Json& value : *values)
      if (value.is_object() && value.value("name", Json()) == "total" && value.value("value", Json()).is_string())
        return value.at("value");
  }
  return Json();
}

// The documents a duplicate flag of `documents` names, as a person knows them: by the
// name their file came with, their place in their batch, their batch's date and their
// total. Keyed by document key; a partner no batch of the listing holds is left out.
std::unordered_map<std::string, Json> partners_described(const Listing& batches, const States& states,
                                                         const RunMeta& meta, const Json& documents) {
  // Works in two passes: the first enters each partner key the flags name with a null, the second
  // fills in those the listing holds. A key still null at the end is a partner that was not found,
  // and books_view skips it.
  std::unordered_map<std::string, Json> described;
  for (const Json& document : documents_of(documents)) {
    // at() throws for an unknown key, so the states must have been computed over a listing that
    // includes this batch.
    const Json& state = states.at(key_of(meta, ref_of(document)));
    for (const Json& flag : state.value("flags", Json::array()))
      for (const Json& partner : flag.value("partners", Json::array()))
        if (partner.is_string()) described.emplace(partner.get<std::string>(), Json());
  }
  // With no partner named there is nothing to look for, and the walk over every batch is saved.
  if (described.empty()) return described;
  for (const auto& [batch, result] : batches) {
    // The place counts from 1 in each batch and advances for every document, named or not: the
    // third document of a batch has place 3.
    std::size_t place = 0;
    for (const Json& document : documents_of(result)) {
      ++place;
      const std::string key = key_of(batch, ref_of(document));
      const auto found = described.find(key);
      if (found == described.end()) continue;
      const Json name = document.value("name", Json());
      // A name that is empty or not a string becomes null. The date is the first ten characters of
      // the batch's creation time.
      found->second = Json{{"key", key},
                           {"name", name.is_string() && !name.get<std::string>().empty() ? name : Json()},
                           {"place", place},
                           {"batch_date", batch.created_at.substr(0, 10)},
                           {"total", printed_total(document)}};
    }
  }
  return described;
}

}  // namespace

// Groups the client's intake items by content key and flags every document of a group of two or
// more, with the others as partners. If A, B and C share one key, A's flag names B and C, B's
// names A and C, and C's names A and B.
FlagsByKey Binderquill::intake_flags(std::string_view tenant, std::string_view client_id) const {
  FlagsByKey flags;
  if (intake == nullptr) return flags;
  // The document keys of each same-bytes key, in item order, each once.
  std::vector<std::vector<std::string>> groups;
  // Holds positions in groups and not references, because groups may move its elements as it
  // grows. The vector also keeps first-seen order, which the unordered map would lose.
  std::unordered_map<std::string, std::size_t> group_of;
  for (const intake::IntakeItem& item : intake->items(tenant)) {
    const std::optional<intake::Attempt> latest = item.latest();
    // Only an item's latest attempt counts. It must have gone to documents and carry both a run id
    // and a file id, or no document key can be formed from it.
    if (item.client_id != client_id || !present_text(item.content_key) || !latest || latest->target != "documents" ||
        !present_text(latest->run_id) || !present_text(latest->file_id))
      continue;
    // For a new content key the stored position is the size before growth, which is the slot
    // emplace_back fills next. For a known key the position already stored is used.
    const auto [at, added] = group_of.try_emplace(*item.content_key, groups.size());
    if (added) groups.emplace_back();
    std::vector<std::string>& group = groups[at->second];
    const std::string key = *latest->run_id + "/" + *latest->file_id;
    // Two items may point at the same document. Listed twice, it would make a group of two by
    // itself and be flagged with no partners.
    if (std::find(group.begin(), group.end(), key) == group.end()) group.push_back(key);
  }
  for (const std::vector<std::string>& keys : groups) {
    if (keys.size() < 2) continue;
    for (const std::string& key : keys) {
      std::vector<std::string> partners;
      for (const std::string& other : keys)
        if (other != key) partners.push_back(other);
      flags[key].push_back(documents::Flag{.source = documents::FlagSource::kIntake,
                                           .kind = std::string(documents::SAME_BYTES),
                                           .partners = std::move(partners),
                                           .why = std::string(SAME_FILE)});
    }
  }
  return flags;
}

// Needs two passes over the listing. Client flags compare documents with one another, so all of
// them must be identified and collected before the first state can be worked out. The
// identifications are handed back as well, so that books_view need not repeat them.
std::pair<States, Identifications> Binderquill::states(const Principal& who, const std::optional<std::string>& client,
                                                       const SupplierBook& book, const Listing& batches) const {
  Identifications identifications;
  std::vector<documents::ClientDocument> compared;
  for (const auto& [meta, result] : batches) {
    for (const Json& document : documents_of(result)) {
      const std::string key = key_of(meta, ref_of(document));
      documents::Identification ident = identification(book, key, document);
      // The supplier id is copied here because ident is moved into the map just below.
      compared.push_back(documents::ClientDocument{
          .key = key, .number_and_total = documents::number_and_total(document), .supplier_id = ident.supplier_id});
      identifications.insert_or_assign(key, std::move(ident));
    }
  }
  FlagsByKey client_flags;
  FlagsByKey same_file;
  // Without a client both maps stay empty, and a document is judged only by the flags of its own
  // batch.
  if (client) {
    for (auto& [key, flags] : documents::client_flags(compared)) client_flags[key] = std::move(flags);
    same_file = intake_flags(who.tenant(), *client);
  }
  States states;
  for (const auto& [meta, result] : batches) {
    const Json settlements = member_object(side_object(documents, meta, "books"), "duplicates");
    for (const Json& document : documents_of(result)) {
      const std::string ref = ref_of(document);
      const std::string key = key_of(meta, ref);
      // The flags are joined in a fixed order: those of the batch, then same file, then client.
      // Keep it stable, since save_states compares arrays in order and a reshuffle would rewrite
      // every stored state.
      std::vector<documents::Flag> flags = documents::batch_flags(document, meta.run_id);
      append(flags, same_file, key);
      append(flags, client_flags, key);
      states.insert_or_assign(key, documents::state(flags, settlement_of(settlements, ref)));
    }
  }
  return {std::move(states), std::move(identifications)};
}

void Binderquill::save_states(const Listing& batches, const States& states) const {
  for (const auto& [meta, result] : batches) {
    Json computed = Json::object();
    for (const Json& document : documents_of(result)) {
      const std::string ref = ref_of(document);
      // Throws if a document has no state, so the listing passed here must be the one the states
      // were computed from.
      computed[ref] = states.at(key_of(meta, ref));
    }
    // Nothing stored reads as an empty object, so a batch without documents never gets a file
    // written for it.
    const Json stored = documents.extra(meta, "duplicates").value_or(Json::object());
    // The month-end harvest stamps a batch by its files' times: an unchanged state is never rewritten.
    if (!same_value(stored, computed)) documents.save_extra(meta, "duplicates", dumps(computed));
  }
}

// In this view a document has duplicate_partners only when at least one partner could be
// described.
Json Binderquill::enrich(const Principal& who, const RunMeta& meta, const Json& wire) {
  return books_view(who, meta, wire, false);
}

// For an export every document carries duplicate_partners, as an empty array where there is none.
Json Binderquill::enrich_for_export(const Principal& who, const RunMeta& meta, const Json& wire) {
  return books_view(who, meta, wire, true);
}

// Takes lock_ for the whole computation, including the saving of states. duplicate_states calls in
// while already holding it, so lock_ has to be a mutex the same thread can take again.
Json Binderquill::books_view(const Principal& who, const RunMeta& meta, const Json& wire, bool every_partners) {
  std::lock_guard hold(lock_);
  const std::string tenant = who.tenant();
  std::optional<std::string> client = batch_client(tenant, meta);
  SupplierBook book;
  std::optional<std::string> recipient;
  if (client) {
    try {
      // The this-> is needed: the local variable book hides the method of the same name. The call
      // to states further down has it for the same reason.
      book = this->book(tenant, *client);
    } catch (const ApiError& error) {
      // A batch whose client was deleted still opens and exports, as a batch without one.
      if (error.status() != 404) throw;
      client.reset();
    }
  }
  if (client) {
    try {
      recipient = clients.get(tenant, *client).name;
    } catch (const clients::ClientError&) {
      client.reset();
    }
  }

  // The batch in view goes in first with the wire passed in, and its copy among the client's
  // batches is skipped. Otherwise its documents would be compared with themselves.
  Listing batches{{meta, wire}};
  if (client)
    for (auto& entry : client_batches(who, *client))
      if (entry.first.run_id != meta.run_id) batches.push_back(std::move(entry));
  const auto [states, identifications] = this->states(who, client, book, batches);
  // Opening one batch refreshes the stored states of all the client's batches in the listing,
  // because a document here can raise or clear a flag on one elsewhere.
  save_states(batches, states);

  const std::unordered_map<std::string, Json> described = partners_described(batches, states, meta, wire);
  const Json side = side_object(documents, meta, "books");
  const Json client_json = client ? Json(*client) : Json();
  Json enriched_documents = Json::array();
  for (const Json& document : documents_of(wire)) {
    const std::string ref = ref_of(document);
    const std::string key = key_of(meta, ref);
    const auto found = identifications.find(key);
    const documents::Identification ident =
        found != identifications.end() ? found->second
                                       : documents::Identification{.basis = documents::IdentificationBasis::kNone};
    // Stays null when no supplier is identified or the book has no such record; text_member then
    // gives no name.
    const Json* record = ident.supplier_id ? book.suppliers.find(*ident.supplier_id) : nullptr;
    const std::optional<categorise::suppliers::RuleSuggestion> suggested =
        client ? suggestion(book, ident) : std::nullopt;
    const documents::itc::ItcDetail itc =
        documents::itc::itc_detail(document, requirements, text_member(record, "name"), recipient);

    Json view = Json::object();
    view["client_id"] = client_json;
    // Null means the batch has no client, which is different from a client whose document has no
    // identified supplier.
    view["supplier"] = client ? supplier_json(book, ident) : Json();
    view["suggestion"] = suggested ? suggested->to_json() : Json();
    view["itc"] = itc.to_json();
    view["credit_note"] = is_credit_note(document);
    view["split_into"] = stored_entry(side, "split", ref);
    view["merged_into"] = stored_entry(side, "merged", ref);
    view["one_document"] = stored_entry(side, ONE_DOCUMENT_ANSWERS, ref);

    Json out = document;
    out["duplicate"] = states.at(key);
    // Each document its flags name, as a person knows it, in the order they are named: the
    // card names them as the exports do. The result route adds none where none is named,
    // so an unflagged document's keys stay as they were.
    Json partners = Json::array();
    for (const Json& flag : out["duplicate"].value("flags", Json::array()))
      for (const Json& partner : flag.value("partners", Json::array())) {
        // A partner that is not a string cannot be looked up, and one with a null entry was not
        // found in any batch. Both are left out.
        const auto found = partner.is_string() ? described.find(partner.get<std::string>()) : described.end();
        if (found == described.end() || found->second.is_null()) continue;
        // Several flags can name the same partner, for example as the same file and as the same
        // number and total. It is listed once, at its first mention.
        if (std::none_of(partners.begin(), partners.end(), [&](const Json& p) { return p.at("key") == partner; }))
          partners.push_back(found->second);
      }
    if (every_partners || !partners.empty()) out["duplicate_partners"] = std::move(partners);
    out["books"] = std::move(view);
    enriched_documents.push_back(std::move(out));
  }

  // Starts from a copy of the wire, so members other than documents and books pass through
  // unchanged.
  Json result = wire;
  result["documents"] = std::move(enriched_documents);
  Json batch_books = Json::object();
  batch_books["client_id"] = client_json;
  batch_books["derived_from"] = side.value("derived_from", Json());
  batch_books["itc_source"] = requirements.source;
  result["books"] = std::move(batch_books);
  return result;
}

// Gives each document's state by its ref, or an empty object for a batch that is not done or has
// no result. It runs the full view, so it also saves states as opening the batch would.
Json Binderquill::duplicate_states(const Principal& who, const RunMeta& meta) {
  std::lock_guard hold(lock_);
  Json answer = Json::object();
  if (meta.status != "done") return answer;
  const std::optional<Json> result = documents.result(meta);
  if (!result) return answer;
  const Json enriched = enrich(who, meta, *result);
  for (const Json& document : documents_of(enriched)) answer[ref_of(document)] = document.at("duplicate");
  return answer;
}

// Works out the client's states twice, with the supplier book before and after the change, and
// throws 409 if a document dated in a locked month would end up different. Call it before the
// change is written, since it only compares and undoes nothing.
void Binderquill::refuse_locked_changes(const Principal& who, std::string_view client_id, const SupplierBook& before,
                                        const SupplierBook& after, const std::pair<RunMeta, Json>* joining) {
  std::lock_guard hold(lock_);
  const std::set<std::string> locked_months = locked(who.tenant(), client_id);
  // With no month locked the change cannot be refused, so the batches are not even loaded.
  if (locked_months.empty()) return;
  const std::optional<std::string> client{std::string(client_id)};
  const Listing batches = client_batches(who, client_id);
  const States was = states(who, client, before, batches).first;
  Listing joined = batches;
  // The joining batch counts only in the states after the change, and only if the listing does not
  // hold it yet.
  if (joining != nullptr && std::none_of(batches.begin(), batches.end(), [&](const auto& entry) {
        return entry.first.run_id == joining->first.run_id;
      }))
    joined.push_back(*joining);
  const States will = states(who, client, after, joined).first;
  // Walks the listing without the joined batch, so a new batch is refused for what it does to
  // existing documents and not for its own. Each key here is in both maps, because joined contains
  // all of batches.
  for (const auto& [meta, result] : batches) {
    for (const Json& document : documents_of(result)) {
      const std::optional<std::string> month = readiness::month_of(printed_date(document));
      // A document whose printed date is missing or gives no month belongs to no locked month and
      // cannot block the change.
      if (!month || !locked_months.contains(*month)) continue;
      const std::string key = key_of(meta, ref_of(document));
      const Json& a = was.at(key);
      const Json& b = will.at(key);
      // Only the state and the open flags decide. Other differences in the state object do not
      // refuse the change.
      if (a.at("state") != b.at("state") || a.at("open_flags") != b.at("open_flags")) throw ApiError(409, LOCKED);
    }
  }
}

}  // namespace cw::binderquill
