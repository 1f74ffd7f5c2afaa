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

Json read_table(const std::filesystem::path& table_path) {
  std::ifstream file(table_path, std::ios::binary);
  if (!file) throw IoError("the sales-tax table could not be read");
  std::ostringstream content;
  content << file.rdbuf();
  return parse_json(content.str());
}

// The province's sales-tax rate under the table's optional "pst_rates"; zero when
// the province levies none.
Decimal pst_rate_in(const Json& table, std::string_view province) {
  const Json& rates = optional_member(table, "pst_rates");
  if (rates.is_null()) return Decimal();
  if (!rates.is_object()) throw WrongType("the sales-tax table's provincial rates are not an object");
  const Json& rate = optional_member(rates, to_upper(province));
  return rate.is_null() ? Decimal() : decimal_of(rate);
}

// How a starter code stands to the provincial tax; none where the entry is silent.
Pst pst_of(const Json& entry) {
  const Json& value = optional_member(entry, "pst");
  if (value.is_null()) return Pst::kNone;
  const std::optional<Pst> pst = from_name<Pst>(text_of(value));
  if (!pst) throw InvalidValue("a starter code's \"pst\" is not none, included or unknown");
  return *pst;
}

// The tax in a tax-included amount at the code, with its provincial part held out
// where the code says the amount holds one or cannot tell (the lower figure).
Decimal gst_part(const Decimal& amount, const TaxCode& code) {
  if (code.pst == Pst::kNone || code.pst_rate.is_zero()) return tax_in(amount, code.rate);
  return tax_in(amount, code.rate, code.pst_rate);
}

bool pst_unknown(const TaxCode& code) { return code.pst == Pst::kUnknown && !code.pst_rate.is_zero(); }

}  // namespace

TaxCodes starter_codes(std::string_view province) { return starter_codes(province, CW_SALES_TAX_PATH); }

Decimal pst_rate_of(std::string_view province) { return pst_rate_of(province, CW_SALES_TAX_PATH); }

Decimal pst_rate_of(std::string_view province, const std::filesystem::path& table_path) {
  return pst_rate_in(read_table(table_path), province);
}

TaxCodes starter_codes(std::string_view province, const std::filesystem::path& table_path) {
  const Json table = read_table(table_path);
  const Json& rates = required_member(table, "rates");
  if (!rates.is_object()) throw WrongType("the sales-tax table's rates are not an object");
  const Json& rate_value = optional_member(rates, to_upper(province));
  // An unknown province gets no codes: a rate is never assumed.
  if (rate_value.is_null()) return {};
  const Decimal rate = decimal_of(rate_value);
  const Decimal pst_rate = pst_rate_in(table, province);
  TaxCodes codes;
  std::unordered_map<std::string, std::size_t> place_of;
  const Json& entries = required_member(table, "codes");
  if (!entries.is_array()) throw WrongType("the sales-tax table's codes are not a list");
  for (const Json& entry : entries) {
    const Json& taxable = required_member(entry, "taxable");
    if (!taxable.is_boolean()) throw WrongType("a starter code's \"taxable\" is not true or false");
    const Json& where_pst = optional_member(entry, "where_pst");
    if (!where_pst.is_null() && !where_pst.is_boolean()) {
      throw WrongType("a starter code's \"where_pst\" is not true or false");
    }
    // Codes that only tell the provincial tax apart are offered where it is levied.
    if (where_pst.is_boolean() && where_pst.get<bool>() && pst_rate.is_zero()) continue;
    const Pst pst = pst_of(entry);
    const bool holds_pst = taxable.get<bool>() && !pst_rate.is_zero() && pst != Pst::kNone;
    TaxCode tax{.rate = taxable.get<bool>() ? rate : Decimal(),
                .itc_share = decimal_of(required_member(entry, "itc_share")),
                .label = text_of(required_member(entry, "label")),
                .pst_rate = holds_pst ? pst_rate : Decimal(),
                .pst = holds_pst ? pst : Pst::kNone};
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

Decimal tax_in(const Decimal& amount, const Decimal& rate, const Decimal& other_rate) {
  if (rate.is_zero()) return zero();
  return (amount * rate).divided_by(Decimal::from_int(1) + rate + other_rate).rounded_half_up(kCentPlaces);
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
      // Tax collected is never understated on a guess: where the code cannot tell,
      // the sale is taken as holding GST alone, and listed.
      const bool both = code->pst == Pst::kIncluded && !code->pst_rate.is_zero();
      const Decimal tax = both ? tax_in(row.amount, code->rate, code->pst_rate) : tax_in(row.amount, code->rate);
      const Decimal pst = both ? tax_in(row.amount, code->pst_rate, code->rate) : zero();
      quarter.sales_net += sign * (row.amount - tax - pst);
      quarter.collected += sign * tax;
      if (pst_unknown(*code)) paper.pst_review.push_back(row.row_id);
    } else if (revenue) {
      quarter.revenue_uncoded += sign * row.amount;
      if (default_code) quarter.collected_if_uncoded_taxable += sign * tax_in(row.amount, default_code->rate);
      paper.unresolved.push_back(row.row_id);
    } else if (code) {
      // A credit is never claimed on the provincial tax: where the code cannot tell
      // whether the amount holds it, the lower figure is taken and the row listed.
      const Decimal credit = (gst_part(row.amount, *code) * code->itc_share).rounded_half_up(kCentPlaces);
      quarter.itc -= sign * credit;
      if (pst_unknown(*code)) paper.pst_review.push_back(row.row_id);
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
