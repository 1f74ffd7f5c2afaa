#pragma once
// Sales-tax codes of a client, the starter codes a new client begins with, and the
// GST/HST working paper: the return's lines per calendar quarter, computed from the
// codes a person confirmed on statement rows. A working paper, never a filing.
#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/model/vocabulary.h"

namespace cw {
namespace documents {

// Whether a tax-included amount at a code also holds a provincial sales tax, which
// is never recoverable and so never carries GST of its own.
enum class Pst : int { kNone = 0, kIncluded = 1, kUnknown = 2 };

}  // namespace documents

template <>
struct NameTable<documents::Pst> {
  static constexpr std::array<std::pair<documents::Pst, std::string_view>, 3> entries = {{
      {documents::Pst::kNone, "none"},
      {documents::Pst::kIncluded, "included"},
      {documents::Pst::kUnknown, "unknown"},
  }};
};

namespace documents {

struct TaxCode {
  Decimal rate;
  Decimal itc_share = Decimal::from_int(1);
  std::string label = "";
  // The province's sales-tax rate an amount at this code may hold beside the GST;
  // zero where the province levies none or the code is not taxable.
  Decimal pst_rate = Decimal();
  Pst pst = Pst::kNone;
  bool operator==(const TaxCode&) const = default;
};

// Codes by name, in the order they were given; a name appears once.
using TaxCodes = std::vector<std::pair<std::string, TaxCode>>;

// The province's starting codes from the shipped sales-tax table, read afresh on
// every call; none for a province the table has no rate for (absent or null). A
// code listed twice keeps its first place and takes the later values. Throws
// IoError, InvalidValue, MissingMember or WrongType when the table is missing or
// malformed.
TaxCodes starter_codes(std::string_view province);
// The same from a table at `table` (for tests of the table's shape).
TaxCodes starter_codes(std::string_view province, const std::filesystem::path& table);
// The provincial sales-tax rate of the province in the shipped table; zero where it
// levies none. Throws as starter_codes does.
Decimal pst_rate_of(std::string_view province);
Decimal pst_rate_of(std::string_view province, const std::filesystem::path& table);

inline constexpr std::string_view WORKING_PAPER_NOTE =
    "Working paper computed from the codes you confirmed. Not a GST/HST return and not filed.";

// One statement row as the working paper sees it: the size of the movement and its
// direction, with the head and tax code a person confirmed.
struct CodedRow {
  std::string row_id;
  Date when;
  Decimal amount;  // never negative
  bool money_in;
  std::string account;  // empty when the row has no head
  std::optional<std::string> tax_code;
  // False for a card statement's rows: an uncoded credit there is a payment or a refund.
  bool may_be_revenue = true;
};

// One calendar quarter's figures; every figure starts at 0.00.
struct Quarter {
  std::string label;
  Decimal sales_net = Decimal::from_int(0, 2);
  Decimal collected = Decimal::from_int(0, 2);
  Decimal itc = Decimal::from_int(0, 2);
  Decimal revenue_uncoded = Decimal::from_int(0, 2);
  Decimal purchases_uncoded = Decimal::from_int(0, 2);
  Decimal collected_if_uncoded_taxable = Decimal::from_int(0, 2);
  std::vector<std::string> rows = {};

  Decimal net_tax() const { return collected - itc; }
  Decimal net_tax_if_uncoded_taxable() const { return collected + collected_if_uncoded_taxable - itc; }
};

struct WorkingPaper {
  std::vector<Quarter> quarters;  // ascending by label
  std::vector<std::string> unresolved;
  std::vector<std::string> unknown_codes;
  std::vector<std::string> transfers;
  std::vector<std::string> card_credits_uncoded;
  // Rows whose code cannot tell whether the amount holds the province's sales tax,
  // for a person to look at: a credit is taken at the lower figure (as if it did),
  // tax collected at the higher (as if it did not).
  std::vector<std::string> pst_review;
  bool both_ways;
  std::string note = std::string(WORKING_PAPER_NOTE);
};

// The tax inside a tax-inclusive amount, amount * rate / (1 + rate), to the cent
// with a half rounded away from zero; 0.00 at a rate of zero.
Decimal tax_in(const Decimal& amount, const Decimal& rate);
// The tax at `rate` inside an amount that also holds a tax at `other_rate` on the
// same base: amount * rate / (1 + rate + other_rate), to the cent, half away from zero.
Decimal tax_in(const Decimal& amount, const Decimal& rate, const Decimal& other_rate);

// "2024 Q1".
std::string quarter_of(const Date& when);

// The paper from the rows in the order its lists show them. Which heads are revenue
// and which are balance-sheet accounts is the caller's word, never guessed from a
// name. A row without a known code is never taken as exempt: it is listed as
// unresolved and kept in a subtotal of its own.
WorkingPaper build(const std::vector<CodedRow>& rows, const std::set<std::string>& revenue_accounts,
                   const std::set<std::string>& balance_sheet_accounts, const TaxCodes& codes,
                   const std::optional<std::string>& default_taxable);

}  // namespace documents
}  // namespace cw
