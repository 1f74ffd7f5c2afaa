#pragma once
// What shapes the QuickBooks files: the installation's settings and the client's
// account choices, and the account codes a person confirmed for rows.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/expected.h"

namespace cw {

// The two date layouts of the IIF file and the posting pack, key then pattern.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 2> IIF_DATE_FORMATS = {{
    {"MM/DD/YYYY", "%m/%d/%Y"},
    {"DD/MM/YYYY", "%d/%m/%Y"},
}};

// The code a person confirmed for one row; never filled from a suggestion.
struct RowCode {
  std::string account;
  std::optional<std::string> tax_code = std::nullopt;
  std::optional<std::string> payee = std::nullopt;
  bool operator==(const RowCode&) const = default;
};

// Statement reference -> row index -> confirmed code. Absent, empty and missing
// entries all mean the row has no confirmed code.
using Codes = std::map<std::string, std::map<std::int64_t, RowCode>>;

const RowCode* confirmed_code(const Codes& codes, std::string_view statement_ref, std::int64_t row_index);

struct ExportOptionsFields {
  // Institution key -> Intuit bank id (one to ten digits).
  std::map<std::string, std::string> intu_bid = {};
  std::string iif_date_format = "MM/DD/YYYY";
  // Confirmed head -> the account's name exactly as QuickBooks holds it.
  std::map<std::string, std::string> account_names = {};
  // Statement account key id -> the client's QuickBooks bank or card account.
  std::map<std::string, std::string> bank_accounts = {};
  std::optional<std::string> uncoded_out = std::nullopt;
  std::optional<std::string> uncoded_in = std::nullopt;
};

class ExportOptions {
 public:
  // Every setting at its default; always valid.
  ExportOptions() = default;
  // Refuses a date layout outside IIF_DATE_FORMATS, then a bank id that is not
  // one to ten digits.
  static Expected<ExportOptions, InvalidValue> create(ExportOptionsFields fields);
  // As create, throwing the refusal.
  static ExportOptions make(ExportOptionsFields fields);

  const ExportOptionsFields& fields() const { return fields_; }
  const std::map<std::string, std::string>& intu_bid() const { return fields_.intu_bid; }
  const std::string& iif_date_format() const { return fields_.iif_date_format; }
  const std::map<std::string, std::string>& account_names() const { return fields_.account_names; }
  const std::map<std::string, std::string>& bank_accounts() const { return fields_.bank_accounts; }
  const std::optional<std::string>& uncoded_out() const { return fields_.uncoded_out; }
  const std::optional<std::string>& uncoded_in() const { return fields_.uncoded_in; }

 private:
  explicit ExportOptions(ExportOptionsFields fields) : fields_(std::move(fields)) {}
  ExportOptionsFields fields_;
};

}  // namespace cw
