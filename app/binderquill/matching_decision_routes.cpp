// The routes of a person's matching decisions and the desktop client search. Each
// checks the client first, calls one operation and answers a fixed status.
#include "app/binderquill/matching_decision_routes.h"

#include <string>

#include <httplib.h>

#include "app/binderquill/bodies.h"
#include "app/binderquill/constants.h"
#include "app/binderquill/routes.h"
#include "app/clients/profile.h"
#include "app/clients/store.h"
#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "app/service/shape.h"
#include "engine/core/regex.h"

namespace cw::binderquill {
namespace {

constexpr std::string_view NO_SUCH_CLIENT = "That client does not exist.";

// The client of the caller's firm named in the path, or 404.
// The `row` query parameter: required, a whole row key.
std::string row_param(const RequestContext& context) {
  // Static, so the pattern is compiled on the first request and then shared.
  static const Regex rule{std::string(ROW_KEY)};
  const std::optional<std::string> row = query_param(context, "row", rule);
  // The row is required: without it the DELETE routes would not know which decision to take back.
  if (!row) throw InvalidRequest();
  return *row;
}

}  // namespace

// The handlers keep references to books and auth, so both must outlive the router. config is read
// only while the routes are being added; a later change of mode adds or removes nothing.
void add_matching_decision_routes(Router& router, Binderquill& books, const AuthProvider& auth,
                                  const Settings& config) {
  router.add({"PUT"}, "/api/clients/([^/]+)/matching/settings", [&books, &auth](RequestContext& context) {
    // The body is checked against its shape first, which is why the at() and get calls in these
    // handlers can go without checks of their own.
    const Json body = read_shaped(context, matching_settings_body());
    const Principal who = auth.principal(context.request);
    // The operation gets the id this lookup returns and not the raw path text, so a client the
    // lookup refuses never reaches the operation.
    const std::string client = Lookups(books).client(who, context.params[0]);
    json_reply(context, 200, books.set_expected(who, client, body.at("receipts_expected").get<bool>()));
  });
  router.add({"POST"}, "/api/clients/([^/]+)/matching/confirm", [&books, &auth](RequestContext& context) {
    const Json body = read_shaped(context, confirm_body());
    const Principal who = auth.principal(context.request);
    const std::string client = Lookups(books).client(who, context.params[0]);
    // The body goes on whole, since it may hold one match or several.
    json_reply(context, 200, books.confirm(who, client, body));
  });
  router.add({"DELETE"}, "/api/clients/([^/]+)/matching/confirm", [&books, &auth](RequestContext& context) {
    // The row travels in the query because a row key contains slashes, as in
    // 20260314092653-0a1b2c3d/document_2/14, and a path segment here matches none.
    const std::string row = row_param(context);
    const Principal who = auth.principal(context.request);
    const std::string client = Lookups(books).client(who, context.params[0]);
    books.undo(who, client, row);
    // Success has no body, unlike the DELETE of a set-aside, which answers 200 with the new state.
    context.response.status = 204;
  });
  router.add({"POST"}, "/api/clients/([^/]+)/matching/set-aside", [&books, &auth](RequestContext& context) {
    const Json body = read_shaped(context, row_aside_body());
    const Principal who = auth.principal(context.request);
    const std::string client = Lookups(books).client(who, context.params[0]);
    books.row_aside(who, client, body.at("row").get<std::string>(), body.at("reason").get<std::string>());
    json_reply(context, 200, Json{{"set_aside", true}});
  });
  router.add({"DELETE"}, "/api/clients/([^/]+)/matching/set-aside", [&books, &auth](RequestContext& context) {
    const std::string row = row_param(context);
    const Principal who = auth.principal(context.request);
    const std::string client = Lookups(books).client(who, context.params[0]);
    // No reason means the set-aside is taken back; the same operation with a reason makes one.
    books.row_aside(who, client, row, std::nullopt);
    json_reply(context, 200, Json{{"set_aside", false}});
  });
  // The search is the desktop edition's: elsewhere its path is no route at all.
  if (config.mode != "desktop") return;
  router.add({"GET"}, "/api/clients/([^/]+)/search", [&books, &auth](RequestContext& context) {
    // The (?s) lets the dot match line breaks too, so pasted text of several lines is accepted up
    // to the limit of 200.
    static const Regex query_rule{"(?s).{0,200}"};
    static const Regex kind_rule{"document|statement"};
    // A missing q is searched as empty text and not refused.
    const std::string query = query_param(context, "q", query_rule).value_or("");
    // Without a type the search gets none and is not narrowed to documents or statements here.
    const std::optional<std::string> kind = query_param(context, "type", kind_rule);
    const Principal who = auth.principal(context.request);
    const std::string client = Lookups(books).client(who, context.params[0]);
    json_reply(context, 200, books.search(who, client, query, kind));
  });
}

}  // namespace cw::binderquill
