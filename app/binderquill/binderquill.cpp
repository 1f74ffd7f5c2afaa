/*
 * Builds the service object and supplies the steps its other work rests on: finding, reading and
 * writing a client's files, tying batches and runs to clients, and naming a document's supplier. A
 * batch leads to its client, the client to a supplier book, the book to an identification, and
 * that to the rule suggestion which is compared with what the person confirmed. Of the functions
 * here only record_decisions takes the lock; the save functions leave it to their caller. Checks
 * on locked months refuse when the answer is unknown, while recording an export gives way to the
 * export itself.
 */
#include "app/binderquill/binderquill.h"

#include <algorithm>

#include "app/binderquill/constants.h"
#include "app/binderquill/kept_files.h"
#include "app/binderquill/matching_file.h"
#include "app/clients/profile.h"
#include "app/coding_api/coding_api.h"
#include "app/service/http_error.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/matching/receipts/policy.h"
#include "engine/model/vocabulary.h"
#include "engine/readiness/records/records.h"

namespace cw::binderquill {
namespace {

documents::itc::Requirements given_or_loaded(std::optional<documents::itc::Requirements> requirements) {
  return requirements ? std::move(*requirements) : documents::itc::load_requirements();
}

matching::Policy given_or_loaded(std::optional<matching::Policy> policy) {
  return policy ? *policy : matching::load_policy();
}

// An empty string counts as missing, the same as no value.
bool present_text(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

// Inside each initializer's parentheses a name means the parameter, not the member it initializes.
// The settings, stores and intake are held by reference or plain pointer, so they must outlive
// this object.
Binderquill::Binderquill(const Settings& config, RunStore& runs, RunStore& documents, clients::ClientStore& clients,
                         Submit submit, const intake::LocalIntakeStore* intake,
                         std::optional<documents::itc::Requirements> requirements,
                         std::optional<matching::Policy> policy)
    : config(config),
      runs(runs),
      documents(documents),
      clients(clients),
      submit(std::move(submit)),
      intake(intake),
      requirements(given_or_loaded(std::move(requirements))),
      policy(given_or_loaded(policy)),
      write_options(kept_write_options()) {}

std::filesystem::path Binderquill::file(std::string_view tenant, std::string_view client_id,
                                        std::string_view name) const {
  try {
    return clients.client_path(tenant, client_id) / std::string(name);
  } catch (const clients::ClientError& error) {
    throw ApiError(404, error.what());
  }
}

// A missing workspace and a failed lookup give the same refusal, so a caller can never take "not
// known" for an empty set of locked months. The log gets the exception's type name, not its
// message.
std::set<std::string> Binderquill::locked(std::string_view tenant, std::string_view client_id) const {
  if (!workspace) throw ApiError(409, UNAVAILABLE);
  try {
    return workspace->locked_months(tenant, client_id);
  } catch (const std::exception& error) {
    log_event(spdlog::level::warn, BOOKS_LOGGER, "books_lock_unchecked",
              {{"exception", LogId(exception_type_name(error))}});
    throw ApiError(409, UNAVAILABLE);
  }
}

// No stored data gives an empty book, so a client needs no file before its first save. Only a
// wrong shape is translated to a 409 here; anything read_kept throws passes through as it is.
SupplierBook Binderquill::book(std::string_view tenant, std::string_view client_id) const {
  const std::optional<Json> data = read_kept(file(tenant, client_id, SUPPLIERS));
  if (!data) return {};
  try {
    return SupplierBook::from_json(*data);
  } catch (const BookShapeError&) {
    throw ApiError(409, UNREADABLE);
  }
}

// Writes the whole book, not a difference. A caller that changes a book must hold the lock from
// reading it to this call, or a save made in between is overwritten.
void Binderquill::save_book(std::string_view tenant, std::string_view client_id, const SupplierBook& book) const {
  write_kept(file(tenant, client_id, SUPPLIERS), book.to_json(), write_options);
}

Json Binderquill::matching(std::string_view tenant, std::string_view client_id) const {
  Json data = read_kept(file(tenant, client_id, MATCHING)).value_or(nullptr);
  // A missing file and a stored null both become an empty object. The defaults go in before the
  // shape check, so that object is judged with its keys filled in, and the object test comes
  // before both because defaults can only be added to an object.
  if (data.is_null()) data = Json::object();
  if (!data.is_object()) throw ApiError(409, UNREADABLE);
  add_matching_defaults(data);
  if (!matching_shape(data)) throw ApiError(409, UNREADABLE);
  return data;
}

void Binderquill::save_matching(std::string_view tenant, std::string_view client_id, Json& data) const {
  bound_log(data);
  write_kept(file(tenant, client_id, MATCHING), data, write_options);
}

IntakeLinks Binderquill::intake_links(std::string_view tenant) const {
  IntakeLinks links;
  if (intake == nullptr) return links;
  for (const intake::IntakeItem& item : intake->items(tenant)) {
    const std::optional<intake::Attempt> latest = item.latest();
    // Only the latest attempt is asked: an item links a batch when that attempt went to
    // "documents" and has a run id, and the item names a client. An earlier attempt that did reach
    // a batch makes no link.
    if (!present_text(item.client_id) || !latest || latest->target != "documents" || !present_text(latest->run_id))
      continue;
    // The newest item decides; a later one never changes a batch's link.
    links.emplace(*latest->run_id, *item.client_id);
  }
  return links;
}

std::optional<std::string> Binderquill::batch_client(std::string_view tenant, const RunMeta& meta,
                                                     const IntakeLinks* links) const {
  // A client record that is not an object, or whose client_id is not a string, counts as absent
  // and the intake link decides instead.
  if (const std::optional<Json> own = documents.extra(meta, "client"); own && own->is_object()) {
    if (const auto found = own->find("client_id"); found != own->end() && found->is_string())
      return found->get<std::string>();
  }
  // Declared outside the branch so that `links` still points at a living map during the lookup
  // below. Callers that loop over batches pass one map in, which spares building it again for each
  // batch.
  IntakeLinks built;
  if (links == nullptr) {
    built = intake_links(tenant);
    links = &built;
  }
  const auto found = links->find(meta.run_id);
  if (found == links->end()) return std::nullopt;
  return found->second;
}

Listing Binderquill::client_batches(const Principal& who, std::string_view client_id) const {
  const std::string tenant = who.tenant();
  const IntakeLinks links = intake_links(tenant);
  Listing listing;
  for (const RunMeta& meta : documents.runs_of(who.id)) {
    // The status is tested first, so the client is worked out for finished batches only. A batch
    // without a client compares unequal to every client_id and is left out, as is one whose result
    // is gone.
    if (meta.status != "done" || batch_client(tenant, meta, &links) != client_id) continue;
    std::optional<Json> result = documents.result(meta);
    if (!result) continue;
    listing.emplace_back(meta, std::move(*result));
  }
  return listing;
}

// The same filter over statement runs, except that the client comes from coding_api::run_client
// and intake links play no part. The order is the one runs_of gives.
Listing Binderquill::client_runs(const Principal& who, std::string_view client_id) const {
  Listing listing;
  for (const RunMeta& meta : runs.runs_of(who.id)) {
    if (meta.status != "done" || coding_api::run_client(runs, meta) != client_id) continue;
    std::optional<Json> result = runs.result(meta);
    if (!result) continue;
    listing.emplace_back(meta, std::move(*result));
  }
  return listing;
}

documents::Identification Binderquill::identification(const SupplierBook& book, std::string_view key,
                                                      const Json& document) const {
  // A person's choice bypasses documents::identify, so only the supplier id and the basis are
  // filled in; line, candidates and notes keep their defaults. A choice of a supplier no longer in
  // the book is passed over, and the document is identified from its own content again.
  if (const Json* choice = book.assignments.find(key)) {
    const auto chosen = choice->find("supplier_id");
    if (chosen != choice->end() && chosen->is_string() && book.suppliers.contains(chosen->get<std::string>()))
      return documents::Identification{.supplier_id = chosen->get<std::string>(),
                                       .basis = documents::IdentificationBasis::kPerson};
  }
  return documents::identify(document, book.records());
}

namespace {

// Absent and null both give no value. Anything else that is not a string is kept as its JSON text,
// so the number 420 becomes "420" and can be compared with a rule's text.
std::optional<std::string> code_text(const Json& code, const char* key) {
  const auto found = code.find(key);
  if (found == code.end() || found->is_null()) return std::nullopt;
  return found->is_string() ? found->get<std::string>() : dumps(*found);
}

// What the person confirmed, in a rule's terms.
categorise::suppliers::DocumentCoding coding_of(const Json& code) {
  // Read first because it picks the key that fills payment_account: "expense" takes the code's
  // payment_account, while any other type, or none, takes payable_account. A missing
  // expense_account becomes an empty head, where the other fields stay without a value.
  const std::optional<std::string> publish_type = code_text(code, "publish_type");
  return categorise::suppliers::DocumentCoding{
      .head = code_text(code, "expense_account").value_or(""),
      .tax_code = code_text(code, "tax_code"),
      .payment_account = code_text(code, publish_type == "expense" ? "payment_account" : "payable_account"),
      .publish_type = publish_type,
      .vendor = code_text(code, "vendor")};
}

}  // namespace

// The lock is held from reading the book to saving it, so that no other holder's change is lost
// between the two. The early returns come before any change to the book.
int Binderquill::record_decisions(const Principal& who, const RunMeta& meta, const Json& codes) {
  std::lock_guard hold(lock_);
  const std::string tenant = who.tenant();
  const std::optional<std::string> client = batch_client(tenant, meta);
  const std::optional<Json> result = meta.status == "done" ? documents.result(meta) : std::nullopt;
  if (!client || !result) return 0;
  // The `this->` is needed: the new local variable already hides the method of the same name
  // within its own initializer.
  SupplierBook book = this->book(tenant, *client);
  if (book.rules.empty()) return 0;
  // Holds pointers into `result`, which must therefore stay unchanged until the loop over the
  // codes ends. A ref that is not a string is keyed by its JSON text, so 7 is found under the code
  // key "7"; of two documents with the same ref the later one stands.
  std::unordered_map<std::string, const Json*> stored;
  if (const auto found = result->find("documents"); found != result->end() && found->is_array())
    for (const Json& document : *found)
      if (document.is_object() && document.contains("document_ref"))
        stored[document.at("document_ref").is_string() ? document.at("document_ref").get<std::string>()
                                                       : dumps(document.at("document_ref"))] = &document;
  int recorded = 0;
  if (!codes.is_object()) return 0;
  for (const auto& [ref, code] : codes.items()) {
    const auto document = stored.find(ref);
    if (document == stored.end()) continue;
    // The batch id is part of the key because refs are only looked up within one batch: batch "b1"
    // with ref "d2" gives "b1/d2", apart from "d2" of another batch.
    const std::string key = meta.run_id + "/" + ref;
    const auto suggested = suggestion(book, identification(book, key, *document->second));
    // Without a suggestion there was nothing to keep or change, so the document is not counted.
    if (!suggested) continue;
    // A code that is not an object is compared as an empty coding: an empty head and no other
    // values.
    const auto [outcome, changed] =
        categorise::suppliers::outcome(*suggested, coding_of(code.is_object() ? code : Json::object()));
    book.decisions.set(key, categorise::suppliers::Decision{.rule_id = suggested->rule_id,
                                                            .supplier_id = suggested->supplier_id,
                                                            .document = key,
                                                            .outcome = outcome,
                                                            .changed = changed,
                                                            .at = now_text(),
                                                            .by = who.id});
    ++recorded;
  }
  if (recorded > 0) save_book(tenant, *client, book);
  return recorded;
}

void Binderquill::refuse_locked_batch(const Principal& who, const RunMeta& meta, const Json& wire,
                                      const std::vector<std::string>& refs) const {
  const std::string tenant = who.tenant();
  const std::optional<std::string> client = batch_client(tenant, meta);
  if (!client) return;
  std::set<std::string> months;
  if (const auto documents = wire.find("documents"); documents != wire.end() && documents->is_array()) {
    for (const Json& document : *documents) {
      if (!document.is_object()) continue;
      const auto ref = document.find("document_ref");
      // Documents outside `refs`, or with a ref that is not a string, have no say in the check.
      if (ref == document.end() || !ref->is_string() ||
          std::find(refs.begin(), refs.end(), ref->get<std::string>()) == refs.end())
        continue;
      if (const std::optional<std::string> month = readiness::month_of(printed_date(document))) months.insert(*month);
    }
  }
  // Asked even when no named document prints a date: the check fails closed.
  const std::set<std::string> locked_months = locked(tenant, *client);
  // One locked month refuses the whole request: with documents printed in March and April and only
  // March locked, the April document is refused as well.
  for (const std::string& month : months)
    if (locked_months.contains(month)) throw ApiError(409, LOCKED);
}

Json Binderquill::supplier_json(const SupplierBook& book, const documents::Identification& ident) const {
  // Stays null when no supplier was identified and also when the book lacks the identified one. In
  // the second case the id is still shown, with a null name and registration and has_rule false.
  const Json* record = ident.supplier_id ? book.suppliers.find(*ident.supplier_id) : nullptr;
  Json object = Json::object();
  object["id"] = ident.supplier_id ? Json(*ident.supplier_id) : Json();
  object["name"] = record != nullptr ? record->value("name", Json()) : Json();
  object["registration"] = record != nullptr ? record->value("registration", Json()) : Json();
  object["basis"] = std::string(to_name(ident.basis));
  if (ident.line)
    object["line"] = Json{{"page", ident.line->page}, {"line", ident.line->line}, {"text", ident.line->text}};
  else
    object["line"] = nullptr;
  Json candidates = Json::array();
  for (const std::string& id : ident.candidates)
    if (const Json* candidate = book.suppliers.find(id))
      candidates.push_back(Json{{"id", id}, {"name", candidate->value("name", Json())}});
  object["candidates"] = std::move(candidates);
  Json notes = Json::array();
  for (const documents::IdentificationNote note : ident.notes) notes.push_back(std::string(to_name(note)));
  object["notes"] = std::move(notes);
  // The null test must come first: a record is found only when supplier_id has a value, so it also
  // guards the dereference after it.
  object["has_rule"] = record != nullptr && book.rules.contains(*ident.supplier_id);
  return object;
}

void Binderquill::exported(const Principal& who, const RunMeta& meta, const std::vector<std::string>& refs,
                           std::string_view fmt) {
  // This copy of the shared pointer keeps the workspace alive for the whole call. Without a
  // workspace or any refs there is nothing to record, and that is no error.
  const std::shared_ptr<BooksWorkspace> attached = workspace;
  if (!attached || refs.empty()) return;
  try {
    const std::string tenant = who.tenant();
    // Harvesting comes before the event and shares its try block, so a failed harvest also skips
    // the event and is only logged.
    attached->harvest_batch(tenant, meta, attached->batch_link(tenant, meta));
    (void)attached->record_document_event(
        tenant, meta.run_id, refs,
        readiness::Event{.kind = "export", .at = now_text(), .fmt = std::string(fmt), .by = who.id});
  } catch (const std::exception& error) {
    // The file the person asked for is already built; the export is never refused for this.
    log_event(spdlog::level::warn, BOOKS_LOGGER, "document_export_event_failed",
              {{"exception", LogId(exception_type_name(error))}});
  }
}

std::optional<categorise::suppliers::RuleSuggestion> Binderquill::suggestion(
    const SupplierBook& book, const documents::Identification& ident) const {
  if (!ident.supplier_id) return std::nullopt;
  // Rule and supplier record are looked up separately, and both must be there, because the
  // suggestion carries the supplier's name as well as the rule's values.
  const categorise::SupplierRule* rule = book.rules.find(*ident.supplier_id);
  const Json* supplier = book.suppliers.find(*ident.supplier_id);
  if (rule == nullptr || supplier == nullptr) return std::nullopt;
  // Unlike value() in supplier_json, at() has no fallback, so a supplier with a rule must have a
  // "name" key. A name that is not a string is passed on as its JSON text.
  const Json& name = supplier->at("name");
  return categorise::suppliers::suggest(*ident.supplier_id, name.is_string() ? name.get<std::string>() : dumps(name),
                                        to_name(ident.basis), *rule);
}

}  // namespace cw::binderquill
