#pragma once
// A client's chart of accounts: accounts in source order, each with the head the
// chart prints ("7700 · Bank Service Charges"), a kind taken only from the printed
// type, and a head resolved by exact forms only, never the closest name.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/json.h"
#include "engine/quickbooks/bank_kind.h"

namespace cw::categorise {

enum class Kind { kExpense, kIncome, kAsset, kLiability, kEquity, kOther };
inline constexpr std::array<Kind, 6> KINDS = {Kind::kExpense,   Kind::kIncome, Kind::kAsset,
                                              Kind::kLiability, Kind::kEquity, Kind::kOther};
std::string_view kind_name(Kind kind);

// U+00B7 MIDDLE DOT; a printed head has one space on each side of it.
inline constexpr std::string_view SEP = "\u00b7";

inline constexpr std::string_view kDuplicateNamesSentence =
    "Two accounts have the same name; QuickBooks allows one. Fix the list.";

// A chart or an account list that cannot be kept, with one sentence a person can act on.
class ChartError : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "ChartError"; }
};

// The type lower-cased with everything but the letters a to z removed.
using quickbooks::fold_type;
Kind kind_of(std::string_view qb_type);

struct ChartAccount {
  std::string name;
  std::string qb_type;
  std::optional<std::string> number = std::nullopt;

  Kind kind() const { return kind_of(qb_type); }
  // A bank or a credit card account, or neither, however the type is spelt.
  std::optional<quickbooks::BankKind> bank_kind() const { return quickbooks::bank_kind(qb_type); }
  // Bank and credit-card accounts alike.
  bool is_bank() const { return bank_kind().has_value(); }
  std::string head() const;
  Json to_json() const;
  bool operator==(const ChartAccount&) const = default;
};

// What resolving a head found: nothing, exactly one account, or the several that
// matched at the deciding try, in chart order.
struct Resolution {
  std::vector<ChartAccount> accounts;
  bool none() const { return accounts.empty(); }
  bool one() const { return accounts.size() == 1; }
  bool several() const { return accounts.size() > 1; }
};

struct Chart {
  std::vector<ChartAccount> accounts;
  std::string source;

  Resolution resolve(std::optional<std::string_view> head) const;
  // The account when resolve finds exactly one.
  std::optional<ChartAccount> account(std::optional<std::string_view> head) const;
  std::vector<std::string> heads() const;
  Json to_json() const;
  // Reads tolerantly: unreadable accounts are skipped, missing members defaulted.
  static Chart from_json(const Json& data);
  bool operator==(const Chart&) const = default;
};

// The accounts that have a name, in order; ChartError when two names are equal once
// trimmed and case-folded.
std::vector<ChartAccount> unique_accounts(const std::vector<ChartAccount>& accounts);

// The data folder shipped with this component.
std::string data_folder();
// The Canadian starter chart, read afresh from the data folder on every call.
Chart starter_chart();

}  // namespace cw::categorise
