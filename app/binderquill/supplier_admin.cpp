// A client's supplier list with each rule's counts, deleting a supplier, and
// making or removing the one rule a supplier has.
#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "app/binderquill/binderquill.h"
#include "app/binderquill/constants.h"
#include "app/binderquill/kept_files.h"
#include "app/clients/profile.h"
#include "app/service/http_error.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"
#include "engine/readiness/records/records.h"

namespace cw::binderquill {
namespace {

constexpr std::string_view NO_SUPPLIER = "That supplier does not exist for this client.";
constexpr std::string_view NOT_THIS_CLIENTS = "That batch is not one of this client's.";
constexpr std::string_view NO_DOCUMENT = "No such document in this batch.";
constexpr std::string_view NOT_IDENTIFIED = "That document is not identified as this supplier's.";
constexpr std::string_view NO_CODES = "Confirm this document's codes first; a rule is made from them.";
constexpr std::string_view NO_PUBLISH_TYPE = "Choose bill or expense for this document first.";
constexpr std::string_view UNKNOWN_TAX_CODE = "That tax code is not one of this client's.";
constexpr std::string_view NO_RULE = "That supplier has no rule.";
constexpr std::size_t RULE_ID_BYTES = 6;

// An absent field is shown as null, so the keys of a listed supplier are the same whatever its
// record holds.
Json stored_or_null(const Json& record, const char* key) {
  const auto found = record.find(key);
  return found == record.end() ? Json(nullptr) : *found;
}

// A rule without a tally gets zero counts and null for first and last, under the same four keys as
// one that has been used.
Json counts_json(const categorise::suppliers::Tally* counts) {
  if (counts == nullptr) return Json{{"accepted", 0}, {"changed", 0}, {"first", nullptr}, {"last", nullptr}};
  return Json{{"accepted", counts->accepted}, {"changed", counts->changed}, {"first", counts->first},
              {"last", counts->last}};
}

// The code's value as text; none when absent or null.
std::optional<std::string> code_text(const Json& code, const char* key) {
  const auto found = code.find(key);
  if (found == code.end() || found->is_null()) return std::nullopt;
  // A code stored as a number still compares and saves as text: 400 becomes "400".
  return found->is_string() ? found->get<std::string>() : dumps(*found);
}

// The pointer leads into `result`, which must outlive it. Only a reference stored as text can
// match.
const Json* document_of(const Json& result, std::string_view ref) {
  const auto documents = result.find("documents");
  if (documents == result.end() || !documents->is_array()) return nullptr;
  for (const Json& document : *documents) {
    if (!document.is_object()) continue;
    const auto found = document.find("document_ref");
    if (found != document.end() && found->is_string() && found->get<std::string>() == ref) return &document;
  }
  return nullptr;
}

// The confirmed code of the document; none for a missing file, bills or entry.
std::optional<Json> confirmed_code(const std::optional<Json>& codes, std::string_view ref) {
  if (!codes || !codes->is_object()) return std::nullopt;
  const auto bills = codes->find("bills");
  if (bills == codes->end() || !bills->is_object()) return std::nullopt;
  // An entry that is present but null comes back as a JSON null and not as none, so make_rule
  // tests for both.
  const auto code = bills->find(ref);
  if (code == bills->end()) return std::nullopt;
  return *code;
}

}  // namespace

Json Binderquill::supplier_list(const Principal& who, std::string_view client_id) const {
  const SupplierBook book = this->book(who.tenant(), client_id);
  std::vector<categorise::suppliers::Decision> decisions;
  decisions.reserve(book.decisions.size());
  for (const auto& [key, decision] : book.decisions.entries()) decisions.push_back(decision);
  std::unordered_map<std::string, categorise::suppliers::Tally> counts;
  // Tallies are keyed by rule id, not by supplier id.
  for (auto& [rule_id, tally] : categorise::suppliers::tally(decisions)) counts.emplace(rule_id, std::move(tally));

  const auto& suppliers = book.suppliers.entries();
  std::vector<std::string> keys;
  keys.reserve(suppliers.size());
  // keys[i] belongs to suppliers[i]. A missing name, or one that is not text, is sorted under the
  // key of an empty name.
  for (const auto& [id, record] : suppliers) {
    const auto name = record.find("name");
    keys.push_back(documents::name_key(name != record.end() && name->is_string() ? name->get<std::string>() : ""));
  }
  // The keys are ASCII, so byte order is code point order; equal keys keep their stored order.
  std::vector<std::size_t> order(suppliers.size());
  // Positions are sorted and not the entries, which keeps the keys and the suppliers lined up.
  // Keys c, a, b give the order 1, 2, 0.
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

  Json entries = Json::array();
  for (const std::size_t at : order) {
    const auto& [id, record] = suppliers[at];
    Json entry = Json::object();
    entry["id"] = id;
    entry["name"] = stored_or_null(record, "name");
    entry["registration"] = stored_or_null(record, "registration");
    entry["created_at"] = stored_or_null(record, "created_at");
    if (const categorise::SupplierRule* rule = book.rules.find(id)) {
      Json shown = rule->to_json();
      // The rule is found by supplier but its counts by the rule's own id. make_rule draws a new
      // id, so a remade rule does not take over the counts of the one before.
      const auto found = counts.find(rule->fields().rule_id);
      shown["counts"] = counts_json(found == counts.end() ? nullptr : &found->second);
      entry["rule"] = std::move(shown);
    } else {
      entry["rule"] = nullptr;
    }
    entries.push_back(std::move(entry));
  }
  return Json{{"suppliers", std::move(entries)}};
}

// Removes the supplier with its rule, the choices that name it and, if it had a rule, its
// decisions. All of it happens in a local book; a refusal at any check leaves the stored one as it
// was.
void Binderquill::delete_supplier(const Principal& who, std::string_view client_id, std::string_view sid) {
  std::lock_guard hold(lock_);
  const std::string tenant = who.tenant();
  SupplierBook book = this->book(tenant, client_id);
  if (!book.suppliers.contains(sid)) throw ApiError(404, NO_SUPPLIER);
  const std::set<std::string> locked_months = locked(tenant, client_id);
  // The batches are read only when a month is locked.
  if (!locked_months.empty()) {
    for (const auto& [meta, result] : client_batches(who, client_id)) {
      const auto documents = result.find("documents");
      if (documents == result.end() || !documents->is_array()) continue;
      for (const Json& document : *documents) {
        if (!document.is_object() || !document.contains("document_ref")) continue;
        const Json& ref = document.at("document_ref");
        // The same key form as in make_rule, the batch's run id, a slash and the document
        // reference; identification takes it along with the book.
        const std::string key = meta.run_id + "/" + (ref.is_string() ? ref.get<std::string>() : dumps(ref));
        // This has to run before the supplier is erased from the book, as it asks which documents
        // the book still gives to that supplier.
        if (identification(book, key, document).supplier_id != sid) continue;
        // A document whose printed date yields no month does not block the deletion here.
        const std::optional<std::string> month = readiness::month_of(printed_date(document));
        if (month && locked_months.contains(*month)) throw ApiError(409, LOCKED);
      }
    }
  }
  // A separate copy made through JSON, taken before the first erase so that refuse_locked_changes
  // can compare the book before and after.
  const SupplierBook before = SupplierBook::from_json(book.to_json());
  const bool had_rule = book.rules.erase(sid);
  book.suppliers.erase(sid);
  // Keys are gathered first and erased afterwards, because erasing inside the loop would change
  // the entries it is walking over.
  std::vector<std::string> gone;
  for (const auto& [key, choice] : book.assignments.entries()) {
    const auto chosen = choice.find("supplier_id");
    if (chosen != choice.end() && chosen->is_string() && chosen->get<std::string>() == sid) gone.push_back(key);
  }
  for (const std::string& key : gone) book.assignments.erase(key);
  // Without a rule the decisions are left alone. `gone` is reused for them and is cleared of the
  // assignment keys first.
  if (had_rule) {
    gone.clear();
    for (const auto& [key, decision] : book.decisions.entries())
      if (decision.supplier_id == sid) gone.push_back(key);
    for (const std::string& key : gone) book.decisions.erase(key);
  }
  // The loop above looks at documents identified as this supplier's; this second check takes the
  // two whole books. It must stay ahead of the save.
  refuse_locked_changes(who, client_id, before, book);
  save_book(tenant, client_id, book);
}

// The rule is built from the codes confirmed on one document, which must lie in a finished batch
// of this client and be identified as this supplier's. Nothing is saved until each check has
// passed.
Json Binderquill::make_rule(const Principal& who, std::string_view client_id, std::string_view sid,
                            const Json& body) {
  std::lock_guard hold(lock_);
  const std::string tenant = who.tenant();
  SupplierBook book = this->book(tenant, client_id);
  if (!book.suppliers.contains(sid)) throw ApiError(404, NO_SUPPLIER);
  const std::string batch_id = body.at("batch_id").get<std::string>();
  const std::string ref = body.at("document_ref").get<std::string>();
  const std::optional<RunMeta> meta = documents.meta(who.id, batch_id);
  // batch_client may give none, which equals no client id, so a batch without a client is refused
  // like another client's.
  if (!meta || batch_client(tenant, *meta) != client_id) throw ApiError(404, NOT_THIS_CLIENTS);
  const std::optional<Json> result = meta->status == STATUS_DONE ? documents.result(*meta) : std::nullopt;
  const Json* document = result ? document_of(*result, ref) : nullptr;
  if (document == nullptr) throw ApiError(404, NO_DOCUMENT);
  const std::string key = meta->run_id + "/" + ref;
  if (identification(book, key, *document).supplier_id != sid) throw ApiError(409, NOT_IDENTIFIED);

  const std::optional<Json> code = confirmed_code(documents.extra(*meta, "codes"), ref);
  // No entry, a null, an empty object and anything that is not an object all count as unconfirmed.
  if (!code || code->is_null() || (code->is_object() && code->empty()) || !code->is_object())
    throw ApiError(409, NO_CODES);
  const std::optional<std::string> publish_type = code_text(*code, "publish_type");
  // An absent type differs from both words, so it is refused here too and can be dereferenced
  // below.
  if (publish_type != "bill" && publish_type != "expense") throw ApiError(409, NO_PUBLISH_TYPE);
  const std::optional<std::string> tax_code = code_text(*code, "tax_code");
  // A document without a tax code is accepted and gives a rule without one; only a code that is
  // present has to be in the client's list.
  if (tax_code) {
    clients::ClientProfile profile;
    try {
      profile = clients.get(tenant, client_id);
    } catch (const clients::ClientError& refusal) {
      // The profile's refusal is passed on in its own words as a 404.
      throw ApiError(404, refusal.what());
    }
    const auto& known = profile.settings.tax_codes;
    if (std::none_of(known.begin(), known.end(), [&](const auto& entry) { return entry.first == *tax_code; }))
      throw ApiError(409, UNKNOWN_TAX_CODE);
  }

  // Declared outside the try so that the rule outlives it, while a RuleError thrown during the
  // building becomes a 400.
  std::optional<categorise::SupplierRule> rule;
  try {
    // A missing expense account becomes an empty head. The account paid from depends on the type:
    // an expense reads "payment_account", a bill reads "payable_account".
    rule.emplace(categorise::SupplierRuleFields{
        .rule_id = "sr_" + random_hex(RULE_ID_BYTES),
        .head = code_text(*code, "expense_account").value_or(""),
        .publish_type = *publish_type,
        .tax_code = tax_code,
        .payment_account = code_text(*code, *publish_type == "expense" ? "payment_account" : "payable_account"),
        .vendor = code_text(*code, "vendor"),
        .created_at = now_text(),
        .created_by = who.id,
        .from_document = key});
  } catch (const categorise::RuleError& refusal) {
    throw ApiError(400, refusal.what());
  }
  // Stored under the supplier's id, which is how supplier_list and delete_rule find it.
  book.rules.set(std::string(sid), *rule);
  save_book(tenant, client_id, book);
  log_event(spdlog::level::info, BOOKS_LOGGER, "supplier_rule_made");
  return rule->to_json();
}

void Binderquill::delete_rule(const Principal& who, std::string_view client_id, std::string_view sid) {
  std::lock_guard hold(lock_);
  const std::string tenant = who.tenant();
  SupplierBook book = this->book(tenant, client_id);
  // erase tells whether there was a rule, so an unknown supplier gets the same 404 as one without
  // a rule. Unlike delete_supplier, this leaves the decisions in the book.
  if (!book.rules.erase(sid)) throw ApiError(404, NO_RULE);
  save_book(tenant, client_id, book);
}

}  // namespace cw::binderquill
