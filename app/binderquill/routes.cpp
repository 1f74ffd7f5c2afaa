/*
 * Turns HTTP requests on batches and client suppliers into calls on the document books. A typical
 * handler reads its body or query, identifies the caller, resolves the batch or client through
 * Lookups and passes the result to Binderquill, whose answer becomes the JSON reply. The handlers
 * are plain functions sharing one Mounted, which mount builds and each registered route keeps
 * alive. Giving a batch its client is the one operation whose rules are worked out here, under the
 * lock of the books.
 */
#include "app/binderquill/routes.h"

#include <httplib.h>

#include <memory>
#include <mutex>
#include <set>

#include "app/binderquill/bodies.h"
#include "app/binderquill/matching_decision_routes.h"
#include "app/binderquill/matching_routes.h"
#include "app/binderquill/constants.h"
#include "app/binderquill/kept_files.h"
#include "app/clients/profile.h"
#include "app/coding_api/bodies.h"
#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "app/service/shape.h"
#include "app/store/run_ids.h"
#include "engine/core/regex.h"
#include "engine/readiness/records/records.h"

namespace cw::binderquill {
namespace {

constexpr std::string_view BATCH_GONE = "That batch no longer exists. It may have been deleted.";
constexpr std::string_view NO_SUCH_CLIENT = "That client does not exist.";
constexpr std::string_view HAS_CLIENT = "This batch already belongs to a client.";

// The group matches one path segment, since it cannot span a slash, and reaches the handler as
// params[0]. Under the suppliers path a second group gives params[1], the supplier.
constexpr std::string_view BATCH = "/api/documents/([^/]+)";
constexpr std::string_view SUPPLIERS_PATH = "/api/clients/([^/]+)/suppliers";

// Where the routes of this folder find what they need, bound once by mount.
struct Mounted {
  // Held by reference, as Lookups holds it too, so the books and the auth provider must outlive
  // every registered route.
  Binderquill& books;
  const AuthProvider& auth;
  const Lookups lookups;

  Principal who(const RequestContext& context) const { return auth.principal(context.request); }
};

using Handler = void (*)(const Mounted&, RequestContext&);

// The closure copies the shared pointer, so the Mounted outlives the call to mount and goes only
// with the last route that uses it.
void add(Router& app, const std::shared_ptr<const Mounted>& mounted, const char* method, const std::string& path,
         Handler handler) {
  app.add({method}, path, [mounted, handler](RequestContext& context) { handler(*mounted, context); });
}

// A document_ref query parameter, checked before anything is looked up.
std::string document_ref_query(const RequestContext& context) {
  static const Regex rule(DOCUMENT_REF);
  std::optional<std::string> ref = query_param(context, "document_ref", rule);
  if (!ref) throw InvalidRequest();
  return std::move(*ref);
}

void no_content(RequestContext& context) { context.response.status = 204; }

// The client id comes from the body here, not the path, yet passes the same lookup, so a batch
// cannot be given a client unknown in the caller's firm.
void put_client(const Mounted& m, RequestContext& context) {
  const Json body = read_shaped(context, client_body());
  const Principal who = m.who(context);
  const RunMeta batch = m.lookups.batch(who, context.params[0]);
  const std::string client = m.lookups.client(who, body.at("client_id").get<std::string>());
  json_reply(context, 200, Json{{"client_id", give_client(m.books, who, batch, client)}});
}

void post_supplier(const Mounted& m, RequestContext& context) {
  const Json body = read_shaped(context, supplier_body());
  const Principal who = m.who(context);
  json_reply(context, 200, m.books.choose_supplier(who, m.lookups.batch(who, context.params[0]), body));
}

void delete_supplier_choice(const Mounted& m, RequestContext& context) {
  const std::string ref = document_ref_query(context);
  const Principal who = m.who(context);
  m.books.forget_choice(who, m.lookups.batch(who, context.params[0]), ref);
  no_content(context);
}

// Settling and reopening share one method. Here the body is the decision and also names the
// document; the DELETE route has no body, so it passes JSON null as the decision and takes the
// reference from the query.
void post_duplicates(const Mounted& m, RequestContext& context) {
  const Json body = read_shaped(context, settle_body());
  const Principal who = m.who(context);
  const RunMeta batch = m.lookups.batch(who, context.params[0]);
  json_reply(context, 200, m.books.settle(who, batch, body, body.at("document_ref").get<std::string>()));
}

// Reopens the document's settled flags.
void delete_duplicates(const Mounted& m, RequestContext& context) {
  const std::string ref = document_ref_query(context);
  const Principal who = m.who(context);
  json_reply(context, 200, m.books.settle(who, m.lookups.batch(who, context.params[0]), Json(nullptr), ref));
}

void post_split(const Mounted& m, RequestContext& context) {
  const Json body = read_shaped(context, split_body());
  const Principal who = m.who(context);
  json_reply(context, 201, m.books.split(who, m.lookups.batch(who, context.params[0]), body));
}

// A person's answer that the document's pages are all its own, and its taking back:
// the batch is read again on the document worker, so the reply only says it is queued.
void post_one_document(const Mounted& m, RequestContext& context) {
  const Json body = read_shaped(context, answer_body());
  const Principal who = m.who(context);
  const Json answer =
      m.books.answer_pages(who, m.lookups.batch(who, context.params[0]), body.at("document_ref").get<std::string>(), true);
  // An answer that changes something queues the batch, and 202 says the reading is still to come.
  // An answer already given returns early from answer_pages with the batch's status as it was,
  // hence 200 for a batch that is done.
  json_reply(context, answer.at("status") == "queued" ? 202 : 200, answer);
}

// The final false takes the answer back. Taking back an answer never given changes nothing and is
// no error.
void delete_one_document(const Mounted& m, RequestContext& context) {
  const std::string ref = document_ref_query(context);
  const Principal who = m.who(context);
  const Json answer = m.books.answer_pages(who, m.lookups.batch(who, context.params[0]), ref, false);
  json_reply(context, answer.at("status") == "queued" ? 202 : 200, answer);
}

void post_merge(const Mounted& m, RequestContext& context) {
  const Json body = read_shaped(context, merge_body());
  const Principal who = m.who(context);
  json_reply(context, 201, m.books.merge(who, m.lookups.batch(who, context.params[0]), body));
}

void get_suppliers(const Mounted& m, RequestContext& context) {
  const Principal who = m.who(context);
  json_reply(context, 200, m.books.supplier_list(who, m.lookups.client(who, context.params[0])));
}

void delete_supplier(const Mounted& m, RequestContext& context) {
  const Principal who = m.who(context);
  m.books.delete_supplier(who, m.lookups.client(who, context.params[0]), context.params[1]);
  no_content(context);
}

// Only the client is looked up here; the supplier id goes to make_rule as the path gave it, as it
// does to delete_supplier and delete_rule.
void post_rule(const Mounted& m, RequestContext& context) {
  const Json body = read_shaped(context, rule_body());
  const Principal who = m.who(context);
  json_reply(context, 201, m.books.make_rule(who, m.lookups.client(who, context.params[0]), context.params[1], body));
}

void delete_rule(const Mounted& m, RequestContext& context) {
  const Principal who = m.who(context);
  m.books.delete_rule(who, m.lookups.client(who, context.params[0]), context.params[1]);
  no_content(context);
}

}  // namespace

RunMeta Lookups::batch(const Principal& who, const std::string& batch_id) const {
  static const Regex shape(RUN_ID);
  // The whole id must match before it is used for a lookup, so a malformed one never reaches the
  // store.
  if (!shape.fullmatch(batch_id)) throw ApiError(404, BATCH_GONE);
  // Batches are looked up by the person's id, while clients below are looked up by the firm's
  // tenant: colleagues share clients, not batches.
  std::optional<RunMeta> meta = books_.documents.meta(who.id, batch_id);
  if (!meta) throw ApiError(404, BATCH_GONE);
  return std::move(*meta);
}

std::string Lookups::client(const Principal& who, const std::string& client_id) const {
  static const Regex shape(coding_api::CLIENT_REF);
  if (!shape.fullmatch(client_id)) throw ApiError(404, NO_SUCH_CLIENT);
  // Called only to learn whether the client exists; the record is dropped. Just a ClientError
  // turns into a 404, with its own message, and other failures pass through unchanged.
  try {
    (void)books_.clients.get(who.tenant(), client_id);
  } catch (const clients::ClientError& refusal) {
    throw ApiError(404, refusal.what());
  }
  return client_id;
}

// Runs every check before its single write at the end, so a refusal leaves the batch without a
// client and the request can be made again.
std::string give_client(Binderquill& books, const Principal& who, const RunMeta& batch,
                        const std::string& client_id) {
  // Of two requests giving one batch two clients, exactly one writes.
  std::lock_guard hold(books.lock());
  const std::string tenant = who.tenant();
  const std::optional<std::string> present = books.batch_client(tenant, batch);
  // Giving the same client twice succeeds without a write and without the month checks, so a
  // repeated request does no harm even after a month has been locked.
  if (present == client_id) return client_id;
  if (present) throw ApiError(409, HAS_CLIENT);
  // Only a batch that is done has a result to read. For any other, the months stay empty and the
  // check of the client's other batches is skipped.
  const std::optional<Json> result =
      batch.status == STATUS_DONE ? books.documents.result(batch) : std::optional<Json>();
  std::set<std::string> months;
  if (result) {
    // Collects the distinct months printed on the documents: dates in 2024-01, 2024-01 and 2024-02
    // give two months. A document whose date yields no month adds none.
    if (const auto documents = result->find("documents"); documents != result->end() && documents->is_array())
      for (const Json& document : *documents)
        if (const std::optional<std::string> month = readiness::month_of(printed_date(document)))
          months.insert(*month);
  }
  // Asked even for a batch without months: a check that cannot be made refuses.
  const std::set<std::string> locked_months = books.locked(tenant, client_id);
  // One locked month refuses the whole batch: with months 2024-01 and 2024-02 and only 2024-02
  // locked, the answer is 409 and nothing is saved.
  for (const std::string& month : months)
    if (locked_months.contains(month)) throw ApiError(409, LOCKED);
  // The batch's own documents were judged above; this guards the client's other
  // batches, whose duplicate partners the joining batch may change.
  if (result) {
    const SupplierBook book = books.book(tenant, client_id);
    const std::pair<RunMeta, Json> joining{batch, *result};
    // The same book is passed twice because no supplier data changes here; the joining batch is
    // the only difference to be judged. It is passed by address and must live until the call
    // returns.
    books.refuse_locked_changes(who, client_id, book, book, &joining);
  }
  books.documents.save_extra(batch, "client", dumps(Json{{"client_id", client_id}}));
  return client_id;
}

// Builds the one Mounted for all routes below. The path constants are copied into strings first so
// that the suffixes can be appended with plus.
void mount(Router& app, const Settings& config, Binderquill& books, const AuthProvider& auth) {
  const auto mounted = std::make_shared<const Mounted>(Mounted{.books = books, .auth = auth, .lookups = Lookups(books)});
  const std::string batch(BATCH);
  const std::string suppliers(SUPPLIERS_PATH);
  add(app, mounted, "PUT", batch + "/client", put_client);
  add(app, mounted, "POST", batch + "/supplier", post_supplier);
  add(app, mounted, "DELETE", batch + "/supplier", delete_supplier_choice);
  add(app, mounted, "POST", batch + "/duplicates", post_duplicates);
  add(app, mounted, "DELETE", batch + "/duplicates", delete_duplicates);
  add(app, mounted, "POST", batch + "/split", post_split);
  add(app, mounted, "POST", batch + "/merge", post_merge);
  add(app, mounted, "POST", batch + "/one-document", post_one_document);
  add(app, mounted, "DELETE", batch + "/one-document", delete_one_document);
  add(app, mounted, "GET", suppliers, get_suppliers);
  add(app, mounted, "DELETE", suppliers + "/([^/]+)", delete_supplier);
  add(app, mounted, "POST", suppliers + "/([^/]+)/rule", post_rule);
  add(app, mounted, "DELETE", suppliers + "/([^/]+)/rule", delete_rule);
  // Receipt matching and its decisions, then the search route on the desktop.
  add_matching_routes(app, books, auth);
  add_matching_decision_routes(app, books, auth, config);
}

}  // namespace cw::binderquill
