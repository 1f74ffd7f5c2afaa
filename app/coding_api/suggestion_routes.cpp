// One suggested head per row of a statement, from the run's client's rules,
// history and chart. A client's suggester is built once per store revision and
// kept; a suggestion is a label only, and nothing is stored here.
#include "app/coding_api/bodies.h"
#include "app/coding_api/frame.h"
#include "app/coding_api/learning.h"
#include "engine/categorise/text.h"
#include "engine/wire/wire_reader.h"

namespace cw::coding_api {
namespace {

namespace cat = categorise;

constexpr std::string_view NOT_ON_RUN = "That statement is not part of this run.";

// An absent account, tax code or confidence is written as null, not left out, so each row has the
// same fields.
Json suggestion_json(const cat::Suggestion& suggestion) {
  Json alternatives = Json::array();
  for (const std::string& head : suggestion.alternatives) alternatives.push_back(head);
  return Json{{"account", suggestion.account ? Json(*suggestion.account) : Json(nullptr)},
              {"tax_code", suggestion.tax_code ? Json(*suggestion.tax_code) : Json(nullptr)},
              {"source", std::string(cat::source_name(suggestion.source))},
              {"why", suggestion.why},
              {"confidence", suggestion.confidence ? Json(*suggestion.confidence) : Json(nullptr)},
              {"uses", suggestion.uses},
              {"alternatives", alternatives},
              {"bulk", suggestion.bulk()}};
}

}  // namespace

// Returns the kept suggester while its revision still equals the store's, and otherwise builds a
// new one that takes the old one's place under the same tenant and client.
std::shared_ptr<const cat::Suggester> suggester(CodingApi& api, const std::string& tenant, const std::string& client_id) {
  // The revision is read before the data, so an entry is never newer than what it learned.
  const Revision revision = api.clients.revision(tenant, client_id);
  const std::pair<std::string, std::string> key{tenant, client_id};
  {
    // The lock covers the lookup and, later, the insert, but not the build between them, so a slow
    // build for one client does not hold up the others. Two requests may then build the same
    // suggester; the later insert stays and both callers get a usable one.
    const std::lock_guard hold(api.cache_lock);
    const auto found = api.cache.find(key);
    // The caller shares ownership, so its suggester stays valid even if another request replaces
    // the entry meanwhile.
    if (found != api.cache.end() && found->second.revision == revision) return found->second.suggester;
  }
  // If revision 7 was read and a write makes it 8 during these loads, newer data is filed under 7.
  // The next call sees 8, finds no match and builds again, so the mix is not kept for long.
  auto built = std::make_shared<const cat::Suggester>(api.clients.history(tenant, client_id),
                                                      api.clients.rules(tenant, client_id),
                                                      api.clients.chart(tenant, client_id));
  const std::lock_guard hold(api.cache_lock);
  api.cache.insert_or_assign(key, CachedSuggester{.revision = revision, .suggester = built});
  return built;
}

void add_suggestion_routes(Router& router, const std::shared_ptr<CodingApi>& api) {
  router.add({"GET"}, "/api/runs/([^/]+)/suggestions", [api](RequestContext& context) {
    static const Regex statement_rule{std::string(STATEMENT_REF)};
    const std::optional<std::string> ref = query_param(context, "statement", statement_rule);
    if (!ref) throw InvalidRequest();
    const Principal who = who_of(*api, context);
    const auto [meta, result] = done(*api, who, context.params[0]);
    const clients::ClientProfile profile = client_of_run(*api, who, meta);
    const Run run = from_wire(result);
    // The statement points into run, which therefore has to outlive the loop over its rows.
    const Statement* statement = find_statement(run, *ref);
    if (statement == nullptr) throw ApiError(404, NOT_ON_RUN);
    // Fetched once for the whole statement, so all rows and the history size come from the same
    // suggester even if the client's rules change meanwhile.
    const std::shared_ptr<const cat::Suggester> layers = suggester(*api, who.tenant(), profile.id);
    Json rows = Json::object();
    for (const Row& row : statement->rows) {
      Json suggestion = suggestion_json(layers->suggest(row.description, direction_of(*statement, row), row.amount));
      suggestion["vendor"] = cat::vendor_key(row.description);
      // Keyed by the row's own index as text, so a caller matches suggestions to rows by index and
      // not by position.
      rows[std::to_string(row.index)] = std::move(suggestion);
    }
    json_reply(context, 200,
               Json{{"client_id", profile.id}, {"history_size", layers->history_size()}, {"rows", rows}});
  });
}

}  // namespace cw::coding_api
