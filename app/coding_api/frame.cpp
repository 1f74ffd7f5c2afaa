/*
 * Turns a request into checked records and wires the coding routes together. A handler takes the
 * caller from who_of, then reaches a client through profile_of, or a run through owned or done;
 * client_of_run goes on from the run to its client by the id that run_client reads. A record that
 * cannot be had ends in an ApiError, which carries the status to answer with. The mount function
 * creates one CodingApi and hands it to the route groups, so they share its cache and locks.
 */
#include "app/coding_api/frame.h"

#include "app/coding_api/bodies.h"
#include "app/coding_api/coding_api.h"
#include "app/quickbooks_api/company_import.h"
#include "app/store/run_meta.h"
#include "engine/readers/tables.h"

namespace cw::coding_api {

Principal who_of(const CodingApi& api, const RequestContext& context) {
  return api.auth.principal(context.request);
}

ApiError refuse(const std::exception& error) {
  const std::string_view sentence = error.what();
  // The wording of the thrown sentences is part of the contract here: rewording "does not exist"
  // or "not known" at the source would turn a 404 into a 400.
  const bool missing =
      sentence.find("does not exist") != std::string_view::npos || sentence.find("not known") != std::string_view::npos;
  return ApiError(missing ? 404 : 400, sentence);
}

ApiError refuse_file(const std::exception& error) {
  // The table reader's own reasons are fixed sentences about the file; others are not for a person.
  if (dynamic_cast<const TableError*>(&error) != nullptr) {
    return ApiError(400, "That file could not be read: " + std::string(error.what()) + ".");
  }
  return ApiError(400, "That file could not be read: it is damaged or is not the kind of file its name says.");
}

clients::ClientProfile profile_of(const CodingApi& api, const Principal& who, const std::string& client_id) {
  try {
    return api.clients.get(who.tenant(), client_id);
  } catch (const clients::ClientError& error) {
    throw refuse(error);
  }
}

RunMeta owned(const CodingApi& api, const Principal& who, const std::string& run_id) {
  // Runs are looked up by the caller's own id, whereas clients are looked up by tenant; the two
  // keys are not interchangeable.
  std::optional<RunMeta> meta = api.runs.meta(who.id, run_id);
  if (!meta) throw ApiError(404, GONE);
  return std::move(*meta);
}

std::pair<RunMeta, Json> done(const CodingApi& api, const Principal& who, const std::string& run_id) {
  RunMeta meta = owned(api, who, run_id);
  std::optional<Json> result;
  // The result is read only for a finished run, so an unfinished run and a finished one without a
  // result both arrive at the same 409 below.
  if (meta.status == STATUS_DONE) result = api.runs.result(meta);
  if (!result) throw ApiError(409, BUSY);
  return {std::move(meta), std::move(*result)};
}

clients::ClientProfile client_of_run(const CodingApi& api, const Principal& who, const RunMeta& meta) {
  const std::optional<std::string> client_id = run_client(api.runs, meta);
  if (!client_id) throw ApiError(409, NO_CLIENT);
  try {
    return api.clients.get(who.tenant(), *client_id);
  } catch (const clients::ClientError&) {
    // Unlike profile_of, this never answers 404: the run itself exists, and only the client it
    // points to cannot be had, which choosing a client again can cure.
    throw ApiError(409, NO_CLIENT);
  }
}

Json counts(const CodingApi& api, const std::string& tenant, const clients::ClientProfile& profile) {
  const std::optional<categorise::Chart> chart = api.clients.chart(tenant, profile.id);
  const clients::ClientStore::HistoryCounts history = api.clients.history_counts(tenant, profile.id);
  Json imports = Json::array();
  for (const auto& [import_id, rows] : api.clients.imports(tenant, profile.id))
    imports.push_back(Json{{"id", import_id}, {"rows", rows}});
  // The profile's JSON is the base and the figures are added to it, so a profile member with one
  // of the names below would be overwritten.
  Json answer = profile.to_json();
  answer["confirmed"] = history.confirmed;
  answer["seeded"] = history.seeded;
  answer["chart_source"] = chart ? Json(chart->source) : Json(nullptr);
  answer["chart_accounts"] = chart ? chart->accounts.size() : 0;
  answer["rules"] = api.clients.rules(tenant, profile.id).size();
  answer["imports"] = std::move(imports);
  return answer;
}

std::optional<std::string> run_client(RunStore& runs, const RunMeta& meta) {
  const std::optional<Json> pointer = runs.extra(meta, "client");
  // A side file of the wrong shape counts as no client rather than an error, so callers handle
  // only one empty case.
  if (!pointer || !pointer->is_object()) return std::nullopt;
  const auto found = pointer->find("client_id");
  if (found == pointer->end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

void mount(Router& router, const ServiceCore& core, quickbooks_api::TransportFactory qb_transport) {
  // Runs before any coding route is registered, so no handler added below can see the history half
  // moved.
  migrate_legacy_history(core.config.data_dir, core.clients, core.config.mode);
  auto api = std::make_shared<CodingApi>(core.runs, core.clients, core.auth);
  add_client_routes(router, api);
  add_chart_routes(router, api);
  add_rule_routes(router, api);
  add_seed_routes(router, api);
  if (core.config.mode == MODE_DESKTOP) {
    // Only reads from the open company file; the posting routes have their own gate.
    const auto record = [api](const Principal& who, const std::string& client_id, const categorise::SeedResult& report) {
      // Fetched before anything is recorded, so an unknown client is refused with nothing written.
      const clients::ClientProfile profile = profile_of(*api, who, client_id);
      categorise::SeedResult kept = report;
      // Works on a copy because the report is const; dropped tax codes are counted into the copy's
      // skipped, so this must come before seed_answer reports it.
      kept.confirmations = own_tax_codes(profile, report.confirmations, kept.skipped);
      return seed_answer(record_seed(*api, who, client_id, kept.confirmations), kept);
    };
    quickbooks_api::add_company_import_routes(
        router, core.auth,
        std::make_shared<const quickbooks_api::CompanyImport>(quickbooks_api::CompanyImport{
            .clients = core.clients,
            .connect = qb_transport ? std::move(qb_transport) : quickbooks_api::com_transport_factory(),
            .record_seed = record}));
  }
  add_run_client_routes(router, api);
  add_codes_routes(router, api);
  add_suggestion_routes(router, api);
  add_gst_routes(router, api);
}

}  // namespace cw::coding_api
