// The GST/HST working paper of one run, from the codes the person confirmed on
// its reconciled statements and the client's tax settings and chart. A working
// paper only: nothing is filed or stored, and suggestions play no part.
#include <set>

#include "app/coding_api/export_setup.h"
#include "app/coding_api/frame.h"
#include "app/quickbooks_api/stored_codes.h"
#include "engine/documents/gst_paper.h"
#include "engine/export/flat/signing.h"
#include "engine/wire/wire_reader.h"

namespace cw::coding_api {
namespace {

namespace cat = categorise;
namespace doc = documents;

constexpr std::string_view NO_TAX_CODES = "Set this client's tax codes first (the client's settings).";
// The paper's figures are Canadian dollars: a statement in another currency is
// listed apart, never added in.
constexpr std::string_view PAPER_CURRENCY = "CAD";

std::string row_id(const Statement& statement, const Row& row) {
  return statement.ref + "#" + std::to_string(row.index);
}

Json id_list(const std::vector<std::string>& ids) {
  Json list = Json::array();
  for (const std::string& id : ids) list.push_back(id);
  return list;
}

Json quarter_json(const doc::Quarter& quarter, bool both_ways) {
  return Json{{"label", quarter.label},
              {"line_101", quarter.sales_net.plain()},
              {"line_103", quarter.collected.plain()},
              {"line_106", quarter.itc.plain()},
              {"line_109", quarter.net_tax().plain()},
              {"revenue_uncoded", quarter.revenue_uncoded.plain()},
              {"purchases_uncoded", quarter.purchases_uncoded.plain()},
              {"line_103_if_uncoded_taxable",
               both_ways ? Json((quarter.collected + quarter.collected_if_uncoded_taxable).plain()) : Json(nullptr)},
              {"line_109_if_uncoded_taxable",
               both_ways ? Json(quarter.net_tax_if_uncoded_taxable().plain()) : Json(nullptr)},
              {"rows", quarter.rows.size()}};
}

// Signs are known only for declared bank and card statements.
bool is_bank_or_card(const Statement& statement) {
  return statement.document_kind == BANK_STATEMENT || statement.document_kind == CARD_STATEMENT;
}

}  // namespace

void add_gst_routes(Router& router, const std::shared_ptr<CodingApi>& api) {
  router.add({"GET"}, "/api/runs/([^/]+)/gst", [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    const auto [meta, result] = done(*api, who, context.params[0]);
    const clients::ClientProfile profile = client_of_run(*api, who, meta);
    const clients::ClientSettings& settings = profile.settings;
    // Before anything of the run is read: without codes no figure means anything.
    if (settings.tax_codes.empty()) throw ApiError(409, NO_TAX_CODES);

    const std::optional<cat::Chart> chart = api->clients.chart(who.tenant(), profile.id);
    const Codes codes = canonical_codes(quickbooks_api::stored_codes(api->runs, meta), chart);

    std::set<std::string> revenue(settings.revenue_accounts.begin(), settings.revenue_accounts.end());
    std::set<std::string> balance_sheet;
    if (chart) {
      for (const cat::ChartAccount& account : chart->accounts) {
        const cat::Kind kind = account.kind();
        if (kind == cat::Kind::kIncome) revenue.insert(account.head());
        if (kind == cat::Kind::kAsset || kind == cat::Kind::kLiability || kind == cat::Kind::kEquity)
          balance_sheet.insert(account.head());
      }
    }

    const Run run = from_wire(result);
    std::vector<std::string> excluded;
    std::vector<std::string> other_currency;
    std::vector<std::string> undated;
    std::vector<std::string> not_in_chart;
    std::vector<doc::CodedRow> rows;
    // A confirmed code naming an account the chart no longer holds, as the grid tells it.
    const auto outside_chart = [&chart](const RowCode* code) {
      return code != nullptr && chart && !chart->account(code->account);
    };
    for (const Statement& statement : run.statements) {
      // A reconciled statement of no bank or card kind has no signs, so it is set
      // aside like an unreconciled one rather than failing the whole paper.
      if (!reconciled(statement) || !is_bank_or_card(statement)) {
        if (was_read(statement)) excluded.push_back(statement.ref);
        continue;
      }
      if (statement.currency != PAPER_CURRENCY) {
        other_currency.push_back(statement.ref);
        // Its figures stay out of the Canadian ones, but a code naming an account the
        // chart no longer holds is to be coded again all the same: counted as the
        // coding grid counts it.
        for (const Row& row : statement.rows) {
          if (outside_chart(confirmed_code(codes, statement.ref, row.index))) not_in_chart.push_back(row_id(statement, row));
        }
        continue;
      }
      const bool on_card = statement.document_kind == CARD_STATEMENT;
      for (const Row& row : statement.rows) {
        const RowCode* code = confirmed_code(codes, statement.ref, row.index);
        const std::string id = row_id(statement, row);
        if (!row.date) {
          undated.push_back(id);
          continue;
        }
        if (outside_chart(code)) {
          not_in_chart.push_back(id);
          continue;
        }
        const Decimal amount = signed_amount(statement, row);
        rows.push_back(doc::CodedRow{.row_id = id,
                                     .when = *row.date,
                                     .amount = amount.abs(),
                                     .money_in = amount > Decimal::from_int(0),
                                     .account = code != nullptr ? code->account : std::string(),
                                     .tax_code = code != nullptr ? code->tax_code : std::nullopt,
                                     .may_be_revenue = !on_card});
      }
    }

    const doc::WorkingPaper paper =
        doc::build(rows, revenue, balance_sheet, settings.tax_codes, settings.default_tax_code);
    Json quarters = Json::array();
    for (const doc::Quarter& quarter : paper.quarters) quarters.push_back(quarter_json(quarter, paper.both_ways));
    // std::set orders by bytes, which for UTF-8 is code point order.
    Json revenue_list = Json::array();
    for (const std::string& head : revenue) revenue_list.push_back(head);
    json_reply(context, 200,
               Json{{"note", paper.note},
                    {"excluded_not_passed", id_list(excluded)},
                    {"other_currency", id_list(other_currency)},
                    {"unresolved", id_list(paper.unresolved)},
                    {"undated_rows", id_list(undated)},
                    {"not_in_chart", id_list(not_in_chart)},
                    {"unknown_codes", id_list(paper.unknown_codes)},
                    {"transfers", id_list(paper.transfers)},
                    {"card_credits_uncoded", id_list(paper.card_credits_uncoded)},
                    {"pst_review", id_list(paper.pst_review)},
                    {"both_ways", paper.both_ways},
                    {"revenue_accounts", revenue_list},
                    {"quarters", quarters}});
  });
}

}  // namespace cw::coding_api
