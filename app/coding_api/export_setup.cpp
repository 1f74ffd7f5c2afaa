/*
 * Builds what the exports of one run need, starting from its stored codes and the base options.
 * Once a client is found, its chart turns the codes' accounts into current heads and supplies the
 * account names, while its settings supply the bank accounts and the date format. A run with no
 * client, or whose client cannot be read, gets the stored codes and base options, and the
 * uncategorised choices are then not looked at.
 */
#include "app/coding_api/export_setup.h"

#include "app/coding_api/coding_api.h"
#include "app/quickbooks_api/stored_codes.h"
#include "app/service/http_error.h"

namespace cw::coding_api {
namespace {

namespace cat = categorise;

std::optional<std::string> resolve(const std::optional<cat::Chart>& chart, const std::optional<std::string>& head,
                                   std::string_view what) {
  if (!head) return std::nullopt;
  const std::optional<cat::ChartAccount> account = chart ? chart->account(*head) : std::nullopt;
  // Without a chart no choice can be confirmed, so a given head is refused then too; only an
  // absent choice passes, as none.
  if (!account)
    throw ApiError(400, "The " + std::string(what) + " chosen is not in this client's chart of accounts.");
  return account->name;
}

}  // namespace

Codes canonical_codes(const Codes& codes, const std::optional<cat::Chart>& chart) {
  if (!chart) return codes;
  Codes canonical;
  for (const auto& [ref, rows] : codes) {
    auto& into = canonical[ref];
    for (const auto& [index, code] : rows) {
      RowCode copy = code;
      // An account the chart cannot resolve keeps its stored text, so the row stays among the
      // codes.
      if (const std::optional<cat::ChartAccount> account = chart->account(code.account)) copy.account = account->head();
      into[index] = std::move(copy);
    }
  }
  return canonical;
}

ExportSetup export_setup(RunStore& runs, clients::ClientStore& clients, const std::string& tenant, const RunMeta& meta,
                         const ExportOptions& base, const std::optional<std::string>& uncoded_out,
                         const std::optional<std::string>& uncoded_in) {
  Codes codes = quickbooks_api::stored_codes(runs, meta);
  const std::optional<std::string> client_id = run_client(runs, meta);
  if (!client_id) return ExportSetup{.options = base, .codes = std::move(codes)};
  clients::ClientProfile profile;
  std::optional<cat::Chart> chart;
  try {
    profile = clients.get(tenant, *client_id);
    chart = clients.chart(tenant, *client_id);
  } catch (const clients::ClientError&) {
    // The client was deleted after the run was tied to it.
    return ExportSetup{.options = base, .codes = std::move(codes)};
  }
  codes = canonical_codes(codes, chart);
  ExportOptionsFields fields = base.fields();
  // Entries left over from the base options would mix with the client's own; without a chart both
  // maps stay empty.
  fields.account_names.clear();
  fields.bank_accounts.clear();
  if (chart) {
    for (const cat::ChartAccount& account : chart->accounts) {
      fields.account_names[account.head()] = account.name;
      // A name is a key too but never displaces a head: if one account's name equals another's
      // head, the head's entry wins in either order, because the assignment above overwrites and
      // this does not.
      fields.account_names.try_emplace(account.name, account.name);
    }
    for (const auto& [key, head] : profile.settings.bank_accounts)
      if (const std::optional<cat::ChartAccount> account = chart->account(head)) fields.bank_accounts[key] = account->name;
  }
  fields.uncoded_out = resolve(chart, uncoded_out, "uncategorised account for money out");
  fields.uncoded_in = resolve(chart, uncoded_in, "uncategorised account for money in");
  fields.iif_date_format = profile.settings.date_format;
  return ExportSetup{.options = ExportOptions::make(std::move(fields)), .codes = std::move(codes)};
}

}  // namespace cw::coding_api
