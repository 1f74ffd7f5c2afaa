// Seeding a client's history from last year's coded books, one import at a time,
// and forgetting one import whole. Run confirmations are never reached from here.
#include <algorithm>

#include <httplib.h>

#include "app/coding_api/bodies.h"
#include "app/coding_api/frame.h"
#include "app/coding_api/uploads.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"

namespace cw::coding_api {
namespace {

namespace cat = categorise;

constexpr std::string_view NO_ROWS = "No coded rows were found in that file.";
constexpr std::string_view NO_IMPORT = "That import does not exist.";
constexpr std::string_view NOT_THE_CLIENTS = "tax_code_not_the_clients";
// Six random bytes make an import id.
constexpr std::size_t IMPORT_ID_BYTES = 6;

}  // namespace

// Keeps every confirmation in its order and removes only tax codes the client does not hold. With
// codes A (held), B (not held) and none on three rows, all three are kept, the second loses its
// code and the skipped count for this reason rises by 1. That count is therefore of codes dropped,
// not of rows dropped.
std::vector<cat::Confirmation> own_tax_codes(const clients::ClientProfile& profile,
                                             const std::vector<cat::Confirmation>& found,
                                             cat::OrderedMap<int>& skipped) {
  std::vector<cat::Confirmation> kept;
  kept.reserve(found.size());
  const auto& held = profile.settings.tax_codes;
  for (const cat::Confirmation& confirmation : found) {
    kept.push_back(confirmation);
    const std::optional<std::string>& code = confirmation.tax_code;
    if (!code || code->empty()) continue;
    if (std::any_of(held.begin(), held.end(), [&](const auto& entry) { return entry.first == *code; })) continue;
    ++skipped[std::string(NOT_THE_CLIENTS)];
    kept.back().tax_code = std::nullopt;
  }
  return kept;
}

// Stores the rows under a scope made of "seed|" and the import id, the same text the DELETE route
// builds again to forget them. Changing it in one place only would leave imports that cannot be
// removed.
std::string record_seed(CodingApi& api, const Principal& who, const std::string& client_id,
                        const std::vector<cat::Confirmation>& found) {
  const std::string import_id = "imp_" + random_hex(IMPORT_ID_BYTES);
  const std::string scope = "seed|" + import_id;
  std::vector<std::pair<std::string, cat::Confirmation>> entries;
  entries.reserve(found.size());
  // The position makes each entry's key distinct, so two identical rows in the books stay two
  // entries: the first ends in "|0" and the second in "|1".
  for (std::size_t position = 0; position < found.size(); ++position)
    entries.emplace_back(scope + "|" + std::to_string(position), found[position]);
  try {
    api.clients.record(who.tenant(), client_id, scope, entries);
  } catch (const clients::ClientError& error) {
    throw refuse(error);
  }
  return import_id;
}

// Expects the result after own_tax_codes has run, so that "skipped" holds the reader's own reasons
// together with the dropped codes.
Json seed_answer(const std::string& import_id, const cat::SeedResult& result) {
  Json skipped = Json::object();
  for (const auto& [reason, count] : result.skipped.entries()) skipped[reason] = count;
  return Json{{"import_id", import_id},
              {"rows", result.confirmations.size()},
              {"sheets", result.sheets_read},
              {"skipped", skipped}};
}

void add_seed_routes(Router& router, const std::shared_ptr<CodingApi>& api) {
  router.add({"POST"}, "/api/clients/([^/]+)/seed", [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    FormFile form = read_upload_form(context);
    // The client is looked up before the upload limits are applied and the workbook is read, so an
    // unknown client costs no parsing.
    const clients::ClientProfile profile = profile_of(*api, who, context.params[0]);
    const Upload upload = read_upload(std::move(form));
    cat::SeedResult result;
    try {
      // The handlers below go from narrow to wide. Running out of memory is passed on unchanged
      // because it says nothing about the file, while any other standard exception is answered as
      // a file that could not be read.
      result = cat::read_file(upload.name, upload.data);
    } catch (const cat::SeedError& error) {
      throw refuse(error);
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& error) {
      throw refuse_file(error);
    }
    // Checking once here is enough, since own_tax_codes never removes a row.
    if (result.confirmations.empty()) throw ApiError(400, NO_ROWS);
    result.confirmations = own_tax_codes(profile, result.confirmations, result.skipped);
    const std::string import_id = record_seed(*api, who, profile.id, result.confirmations);
    log_event(spdlog::level::info, CODING_LOGGER, "seed_imported", {{"rows", result.confirmations.size()}});
    json_reply(context, 200, seed_answer(import_id, result));
  });

  router.add({"DELETE"}, "/api/clients/([^/]+)/seed/([^/]+)", [api](RequestContext& context) {
    // Built on the first request and shared by later ones, so the pattern is not compiled each
    // time.
    static const Regex import_rule{std::string(IMPORT_REF)};
    const Principal who = who_of(*api, context);
    (void)profile_of(*api, who, context.params[0]);
    const std::string& import_id = context.params[1];
    // A malformed id gets the same 404 as a well-formed one that matches nothing, so callers have
    // one case to handle.
    if (!import_rule.fullmatch(import_id)) throw ApiError(404, NO_IMPORT);
    // A count of 0 means that nothing was stored under this import's scope for this client.
    if (api->clients.forget(who.tenant(), context.params[0], "seed|" + import_id) == 0)
      throw ApiError(404, NO_IMPORT);
    context.response.status = 204;
  });
}

}  // namespace cw::coding_api
