// The chart routes: read the client's chart, or replace it whole with an edited
// list, an account-list file or the Canadian starter chart.
#include "app/coding_api/bodies.h"
#include "app/coding_api/frame.h"
#include "app/coding_api/uploads.h"
#include "app/quickbooks_api/company_import.h"
#include "app/service/shape.h"
#include "engine/categorise/account_lists.h"
#include "engine/core/log.h"

namespace cw::coding_api {
namespace {

namespace cat = categorise;

constexpr std::string_view CHART_PATH = "/api/clients/([^/]+)/chart";

// Answers with the chart it was given, not with one read back, and only once save_chart has
// returned; if the save throws, no chart is sent.
Json saved(const CodingApi& api, const std::string& tenant, const std::string& client_id, const cat::Chart& chart) {
  api.clients.save_chart(tenant, client_id, chart);
  return quickbooks_api::chart_json(chart);
}

}  // namespace

void add_chart_routes(Router& router, const std::shared_ptr<CodingApi>& api) {
  router.add({"GET"}, CHART_PATH, [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    (void)profile_of(*api, who, context.params[0]);
    json_reply(context, 200, quickbooks_api::chart_json(api->clients.chart(who.tenant(), context.params[0])));
  });

  // Replaces the whole chart, so an account missing from the sent list is gone afterwards. The
  // body's form is checked before the client is looked up.
  router.add({"PUT"}, CHART_PATH, [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    const Json body = read_shaped(context, chart_body());
    (void)profile_of(*api, who, context.params[0]);
    std::vector<cat::ChartAccount> accounts;
    for (const Json& sent : body["accounts"]) {
      // Null and "" both mean an account without a number, while "1000" is kept. The null test has
      // to come first, because get_ref throws on a value that is not a string.
      const Json& number = sent["number"];
      accounts.push_back(cat::ChartAccount{
          .name = sent["name"].get<std::string>(),
          .qb_type = sent["qb_type"].get<std::string>(),
          .number = number.is_null() || number.get_ref<const std::string&>().empty()
                        ? std::nullopt
                        : std::optional<std::string>(number.get<std::string>())});
    }
    // The source becomes "edited" even where the chart being replaced came from a file or from the
    // starter.
    cat::Chart chart{.source = "edited"};
    // unique_accounts runs before anything is saved, so a list it refuses leaves the stored chart
    // as it was.
    try {
      chart.accounts = cat::unique_accounts(accounts);
    } catch (const cat::ChartError& error) {
      throw refuse(error);
    }
    json_reply(context, 200, saved(*api, who.tenant(), context.params[0], chart));
  });

  router.add({"POST"}, std::string(CHART_PATH) + "/file", [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    FormFile form = read_upload_form(context);
    (void)profile_of(*api, who, context.params[0]);
    // The form is moved from here and must not be used afterwards; the client was checked first,
    // so an unknown one is refused before this step.
    const Upload upload = read_upload(std::move(form));
    cat::Chart chart;
    // The order of the handlers matters: a ChartError carries its own refusal, running out of
    // memory is passed on so that it is not blamed on the file, and whatever else the parser
    // throws becomes a refusal of the file. With the general handler ahead of bad_alloc, the
    // latter would not be reached.
    try {
      chart = cat::parse_file(upload.name, upload.data);
    } catch (const cat::ChartError& error) {
      throw refuse(error);
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& error) {
      throw refuse_file(error);
    }
    // Stands outside the try block, so a failed save is not reported as a bad file. The event is
    // logged after it and so tells of a chart that was stored.
    Json answer = saved(*api, who.tenant(), context.params[0], chart);
    log_event(spdlog::level::info, CODING_LOGGER, "chart_imported",
              {{"source", LogId(chart.source)}, {"accounts", chart.accounts.size()}});
    json_reply(context, 200, answer);
  });

  // Takes no body and overwrites the client's current chart, edited or imported, with the starter.
  router.add({"POST"}, std::string(CHART_PATH) + "/starter", [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    (void)profile_of(*api, who, context.params[0]);
    json_reply(context, 200, saved(*api, who.tenant(), context.params[0], cat::starter_chart()));
  });
}

}  // namespace cw::coding_api
