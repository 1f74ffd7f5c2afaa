/*
 * Fills a client's coding data from the company file open in QuickBooks, and keeps a note of the
 * file chosen for that client. Both imports go in the same order: check the body, look the client
 * up, open a session on the named file, read, close the session, and only then save. Expected
 * failures leave as an ApiError carrying the HTTP status, and since saving comes last, a failed
 * read changes nothing stored. The caller's tenant goes into each access to the client store.
 */
#include "app/quickbooks_api/company_import.h"

#include "app/coding_api/bodies.h"

#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "app/service/shape.h"
#include "engine/categorise/qb_seed.h"
#include "engine/core/date.h"
#include "engine/core/errors.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/quickbooks/envelope.h"
#include "engine/quickbooks/session.h"

namespace cw::quickbooks_api {
namespace {

namespace qb = quickbooks;
namespace cat = categorise;

constexpr std::string_view NO_ACCOUNTS = "QuickBooks returned no accounts for that company file.";
constexpr std::string_view BAD_PERIOD = "Choose a period of at most two years, start before end.";
constexpr std::string_view NOT_BANK = "Choose one of this client's bank or card accounts.";
constexpr std::string_view NAME_NOT_SENDABLE = "That account's name cannot be sent to QuickBooks as it is.";
constexpr std::string_view NO_LINES = "No single-account transactions were found in that period.";

// The client's profile, or the store's refusal: 404 for an unknown firm or client.
void profile_of(const CompanyImport& import, const Principal& who, const std::string& client_id) {
  // The profile itself is not used; the call only proves that the client exists. The error's
  // wording decides the status: a message holding "does not exist" or "not known" answers 404,
  // another one 400, so rewording the store's messages can change the status a caller sees.
  try {
    import.clients.get(who.tenant(), client_id);
  } catch (const clients::ClientError& error) {
    const std::string said = error.what();
    const bool missing = said.find("does not exist") != std::string::npos || said.find("not known") != std::string::npos;
    throw ApiError(missing ? 404 : 400, said);
  }
}

bool sendable(std::string_view name) {
  // The length counts code points, so a letter stored in two bytes counts once.
  if (code_point_count(name) > cat::MAX_NAME) return false;
  for (const char c : name) {
    // Without the cast a byte of a multi-byte character, such as 0xC3, is negative where char is
    // signed, and would be taken for a control character below 32.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) return false;
  }
  return true;
}

}  // namespace

Json chart_json(const std::optional<cat::Chart>& chart) {
  if (!chart) return Json{{"source", nullptr}, {"accounts", Json::array()}};
  Json accounts = Json::array();
  for (const cat::ChartAccount& account : chart->accounts) {
    const std::optional<qb::BankKind> kind = account.bank_kind();
    accounts.push_back(Json{{"name", account.name},
                            {"number", account.number ? Json(*account.number) : Json(nullptr)},
                            {"qb_type", account.qb_type},
                            {"kind", std::string(cat::kind_name(account.kind()))},
                            {"head", account.head()},
                            {"is_bank", account.is_bank()},
                            {"bank_kind", kind ? Json(std::string(qb::name(*kind))) : Json(nullptr)}});
  }
  return Json{{"source", chart->source}, {"accounts", accounts}};
}

// On success the caller owns a transport still in session and has to close it on each of its own
// paths, as both imports below do.
std::unique_ptr<qb::Transport> open_company(const TransportFactory& connect, const std::string& company_file) {
  std::unique_ptr<qb::Transport> transport;
  try {
    transport = connect();
    transport->begin("");
  } catch (const qb::QuickBooksUnavailable&) {
    // The pointer is still null when connecting failed; when only `begin` failed there is a
    // transport to close.
    if (transport) transport->close();
    throw ApiError(503, UNAVAILABLE);
  }
  qb::Company open;
  try {
    open = qb::company(*transport);
  } catch (...) {
    transport->close();
    throw;
  }
  // The person may have another company open by now. Reading on would give this client the
  // accounts or history of somebody else's books.
  if (!qb::same_file(open.file, company_file)) {
    transport->close();
    throw ApiError(409, *qb::sentence(qb::Reason::company_mismatch));
  }
  return transport;
}

Json chart_from_quickbooks(const CompanyImport& import, const Principal& who, const std::string& client_id,
                           const std::string& text) {
  // The body is checked before the client is looked up, and the client before QuickBooks is asked,
  // so a request that cannot succeed starts no session.
  const Json body = checked_body(coding_api::company_body(), text);
  const std::string company_file = body["company_file"].get<std::string>();
  profile_of(import, who, client_id);
  std::unique_ptr<qb::Transport> transport = open_company(import.connect, company_file);
  std::vector<qb::Account> read;
  try {
    read = qb::accounts(*transport);
  } catch (const qb::QuickBooksUnavailable&) {
    transport->close();
    throw ApiError(503, UNAVAILABLE);
  } catch (...) {
    transport->close();
    throw;
  }
  transport->close();
  std::vector<cat::ChartAccount> accounts;
  for (const qb::Account& account : read)
    accounts.push_back(cat::ChartAccount{.name = account.full_name, .qb_type = account.account_type, .number = account.number});
  cat::Chart chart;
  try {
    chart = cat::Chart{.accounts = cat::unique_accounts(accounts), .source = "qbxml"};
  } catch (const cat::ChartError& error) {
    throw ApiError(400, error.what());
  }
  // Refused before the save, so an empty answer does not replace a chart the client already has.
  if (chart.accounts.empty()) throw ApiError(400, NO_ACCOUNTS);
  import.clients.save_chart(who.tenant(), client_id, chart);
  return chart_json(chart);
}

Json seed_from_quickbooks(const CompanyImport& import, const Principal& who, const std::string& client_id,
                          const std::string& text) {
  const Json body = checked_body(coding_api::quickbooks_seed_body(), text);
  const std::string company_file = body["company_file"].get<std::string>();
  const std::string chosen = body["account"].get<std::string>();
  // The shape admits only dates that exist.
  const Date start = *parse_iso_date(body["start"].get<std::string>());
  const Date end = *parse_iso_date(body["end"].get<std::string>());
  profile_of(import, who, client_id);
  const int days = days_between(start, end);
  // The same day twice is 0 days and passes; an end before the start is negative and is refused.
  // From 1 January 2023 to 1 January 2025 is 731 days and passes, while to 31 March 2025 is 820
  // and does not.
  if (days < 0 || days > MAX_SEED_DAYS) throw ApiError(400, BAD_PERIOD);
  const std::optional<cat::Chart> chart = import.clients.chart(who.tenant(), client_id);
  const std::optional<cat::ChartAccount> account = chart ? chart->account(chosen) : std::nullopt;
  // The account is looked up in the client's saved chart, not in QuickBooks, so a chart has to be
  // stored first. No chart, an unknown name and an account that is not a bank account all get the
  // same refusal.
  if (!account || !account->is_bank()) throw ApiError(400, NOT_BANK);
  // The report is asked for by the account's name exactly as the chart holds it, so a name that
  // cannot be sent is refused and not altered: a changed name would no longer be that account's.
  if (!sendable(account->name)) throw ApiError(400, NAME_NOT_SENDABLE);

  std::unique_ptr<qb::Transport> transport = open_company(import.connect, company_file);
  cat::SeedResult report;
  try {
    const std::string response = transport->process(qb::envelope(cat::detail_request(account->name, start, end)));
    report = cat::parse_detail(response, account->kind() == cat::Kind::kAsset);
  } catch (const qb::QuickBooksUnavailable&) {
    transport->close();
    throw ApiError(503, UNAVAILABLE);
  } catch (const cat::ReportRefused&) {
    // A report that was refused is answered like a lost connection, with 503.
    transport->close();
    throw ApiError(503, UNAVAILABLE);
  } catch (...) {
    transport->close();
    throw;
  }
  transport->close();
  if (report.confirmations.empty()) throw ApiError(400, NO_LINES);
  // Reading the report takes time, and the client may have been deleted meanwhile, so it is looked
  // up again before anything is recorded for it.
  profile_of(import, who, client_id);
  return import.record_seed(who, client_id, report);
}

Json remembered_company_file(const CompanyImport& import, const Principal& who, const std::string& client_id) {
  profile_of(import, who, client_id);
  const std::optional<Json> kept =
      clients::read_store_json(import.clients.client_path(who.tenant(), client_id) / COMPANY_FILE_RECORD);
  // A record that is not the one this module writes is as good as none; one kept
  // before the company's name was kept with it names no company.
  const bool usable = kept && kept->is_object() && kept->contains("company_file") && (*kept)["company_file"].is_string();
  // `named` starts from `usable`, so `kept` is dereferenced only when it holds an object. A record
  // with a file but no name gives the file and a null name.
  const bool named = usable && kept->contains("company_name") && (*kept)["company_name"].is_string();
  return Json{{"company_file", usable ? (*kept)["company_file"] : Json(nullptr)},
              {"company_name", named ? (*kept)["company_name"] : Json(nullptr)}};
}

Json remember_company_file(const CompanyImport& import, const Principal& who, const std::string& client_id,
                           const std::string& text) {
  const Json body = checked_body(coding_api::remembered_company_body(), text);
  profile_of(import, who, client_id);
  const std::string company_file(strip(body["company_file"].get<std::string>()));
  // The name is kept as QuickBooks gave it: it is compared with what QuickBooks says later.
  const Json company_name = body["company_name"];
  // The answer is this same object, so the caller sees what was stored, in the two members that
  // remembered_company_file returns later.
  const Json kept{{"company_file", company_file}, {"company_name", company_name}};
  try {
    import.clients.save_file(who.tenant(), client_id, COMPANY_FILE_RECORD, kept);
  } catch (const clients::ClientError& error) {
    // Deleted since it was looked up.
    throw ApiError(404, error.what());
  }
  return kept;
}

// Each handler copies the shared pointer and so keeps the CompanyImport alive, but `auth` is
// captured by reference, as the client store is inside CompanyImport: both must outlive the
// router's handlers. The client id is the single group of each path, hence `params.at(0)`.
void add_company_import_routes(Router& router, const AuthProvider& auth, std::shared_ptr<const CompanyImport> import) {
  router.add({"POST"}, "/api/clients/([^/]+)/chart/quickbooks", [import, &auth](RequestContext& context) {
    json_reply(context, 200,
               chart_from_quickbooks(*import, auth.principal(context.request), context.params.at(0), read_body(context)));
  });
  router.add({"POST"}, "/api/clients/([^/]+)/seed/quickbooks", [import, &auth](RequestContext& context) {
    json_reply(context, 200,
               seed_from_quickbooks(*import, auth.principal(context.request), context.params.at(0), read_body(context)));
  });
  router.add({"GET"}, "/api/clients/([^/]+)/quickbooks", [import, &auth](RequestContext& context) {
    json_reply(context, 200, remembered_company_file(*import, auth.principal(context.request), context.params.at(0)));
  });
  router.add({"PUT"}, "/api/clients/([^/]+)/quickbooks", [import, &auth](RequestContext& context) {
    json_reply(context, 200,
               remember_company_file(*import, auth.principal(context.request), context.params.at(0), read_body(context)));
  });
}

}  // namespace cw::quickbooks_api
