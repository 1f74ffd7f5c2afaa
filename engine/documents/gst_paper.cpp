#include "engine/documents/gst_paper.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/core/errors.h"
#include "engine/core/json.h"
#include "engine/core/unicode.h"
#include "engine/documents/wire_members.h"

namespace cw::documents {
namespace {

constexpr int kCentPlaces = 2;

Decimal zero() { return Decimal::from_int(0, kCentPlaces); }

Decimal decimal_of(const Json& value) {
  const std::string text = value.is_number_float() ? python_float_repr(value.get<double>())
                           : value.is_string()     ? value.get<std::string>()
                                                   : dumps(value);
  const std::optional<Decimal> number = Decimal::parse_number(text);
  if (!number) throw InvalidValue("the sales-tax table holds a value that is not a number");
  return *number;
}

const TaxCode* find_code(const TaxCodes& codes, const std::optional<std::string>& name) {
  if (!name || name->empty()) return nullptr;
  for (const auto& [code, tax] : codes) {
    if (code == *name) return &tax;
  }
  return nullptr;
}

}  // namespace

TaxCodes starter_codes(std::string_view province) { return starter_codes(province, CW_SALES_TAX_PATH); }

TaxCodes starter_codes(std::string_view province, const std::filesystem::path& table_path) {
  std::ifstream file(table_path, std::ios::binary);
  if (!file) throw IoError("the sales-tax table could not be read");
  std::ostringstream content;
  content << file.rdbuf();
  const Json table = parse_json(content.str());
  const Json& rates = required_member(table, "rates");
  if (!rates.is_object()) throw WrongType("the sales-tax table's rates are not an object");
  const Json& rate_value = optional_member(rates, to_upper(province));
  // An unknown province gets no codes: a rate is never assumed.
  if (rate_value.is_null()) return {};
  const Decimal rate = decimal_of(rate_value);
  TaxCodes codes;
  std::unordered_map<std::string, std::size_t> place_of;
  const Json& entries = required_member(table, "codes");
  if (!entries.is_array()) throw WrongType("the sales-tax table's codes are not a list");
  for (const Json& entry : entries) {
    const Json& taxable = required_member(entry, "taxable");
    if (!taxable.is_boolean()) throw WrongType("a starter code's \"taxable\" is not true or false");
    TaxCode tax{.rate = taxable.get<bool>() ? rate : Decimal(),
                .itc_share = decimal_of(required_member(entry, "itc_share")),
                .label = text_of(required_member(entry, "label"))};
    const std::string code = text_of(required_member(entry, "code"));
    const auto [at, added] = place_of.try_emplace(code, codes.size());
    if (added) {
      codes.emplace_back(code, std::move(tax));
    } else {
      codes[at->second].second = std::move(tax);
    }
  }
  return codes;
}

Decimal tax_in(const Decimal& amount, const Decimal& rate) {
  if (rate.is_zero()) return zero();
  return (amount * rate).divided_by(Decimal::from_int(1) + rate).rounded_half_up(kCentPlaces);
}

std::string quarter_of(const Date& when) {
  const unsigned month = static_cast<unsigned>(when.month());
  return std::to_string(static_cast<int>(when.year())) + " Q" + std::to_string((month - 1) / 3 + 1);
}

WorkingPaper build(const std::vector<CodedRow>& rows, const std::set<std::string>& revenue_accounts,
                   const std::set<std::string>& balance_sheet_accounts, const TaxCodes& codes,
                   const std::optional<std::string>& default_taxable) {
  // Labels compare as text, which is chronological for four-digit years.
  std::map<std::string, Quarter> quarters;
  WorkingPaper paper{.both_ways = false};
  const TaxCode* default_code = find_code(codes, default_taxable);
  for (const CodedRow& row : rows) {
    if (!row.account.empty() && balance_sheet_accounts.contains(row.account)) {
      paper.transfers.push_back(row.row_id);
      continue;
    }
    if (row.account.empty() && row.money_in && !row.may_be_revenue) {
      paper.card_credits_uncoded.push_back(row.row_id);
      continue;
    }
    const std::string label = quarter_of(row.when);
    Quarter& quarter = quarters[label];
    quarter.label = label;
    quarter.rows.push_back(row.row_id);
    const TaxCode* code = find_code(codes, row.tax_code);
    if (!code && row.tax_code && !row.tax_code->empty()) paper.unknown_codes.push_back(row.row_id);
    const Decimal sign = Decimal::from_int(row.money_in ? 1 : -1);
    const bool revenue = revenue_accounts.contains(row.account) || (row.money_in && row.account.empty());
    if (revenue && code) {
      const Decimal tax = tax_in(row.amount, code->rate);
      quarter.sales_net += sign * (row.amount - tax);
      quarter.collected += sign * tax;
    } else if (revenue) {
      quarter.revenue_uncoded += sign * row.amount;
      if (default_code) quarter.collected_if_uncoded_taxable += sign * tax_in(row.amount, default_code->rate);
      paper.unresolved.push_back(row.row_id);
    } else if (code) {
      const Decimal credit = (tax_in(row.amount, code->rate) * code->itc_share).rounded_half_up(kCentPlaces);
      quarter.itc -= sign * credit;
    } else {
      if (!row.money_in) quarter.purchases_uncoded += row.amount;
      paper.unresolved.push_back(row.row_id);
    }
  }
  for (auto& [label, quarter] : quarters) paper.quarters.push_back(std::move(quarter));
  paper.both_ways = default_code != nullptr;
  return paper;
}

}  // namespace cw::documents
