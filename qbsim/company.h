#pragma once
// What one simulated QuickBooks company file holds, kept as company.json. Amounts
// are as each account sees them: money in positive, money out negative, and card
// charges negative unless the card switch flips them.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/json.h"

namespace cw::qbsim {

struct SimAccount {
  // Full name, levels joined by ":".
  std::string name;
  // QuickBooks' account type: "Bank", "CreditCard", "Expense", "Income", ...
  std::string type;
  std::optional<std::string> number = std::nullopt;
  Decimal opening = {};
  // The code QuickBooks applies to a line that names none.
  std::optional<std::string> tax_code = std::nullopt;
  // When set, the chart reports this balance instead of the computed one.
  std::optional<Decimal> balance = std::nullopt;
  // When false the chart gives no Balance element.
  bool states_balance = true;
};

struct SimTaxCode {
  std::string name;
  // IsTaxable exactly as the file gives it; none leaves the element out.
  std::optional<std::string> taxable;
  Decimal rate = {};
};

struct SimLine {
  std::string account;
  // As written in the request (never negative); journal lines signed (debit positive).
  Decimal amount;
  std::string memo;
  std::optional<std::string> tax_code = std::nullopt;
  // Tax QuickBooks added on top of the amount.
  Decimal tax = {};
};

struct SimTxn {
  std::string id;
  // "Check", "Deposit", "CreditCardCharge", "CreditCardCredit", "JournalEntry".
  std::string type;
  Date when;
  // The bank or card account moved; empty for a journal entry.
  std::string account;
  std::optional<std::string> payee;
  std::optional<std::string> ref_number;
  std::string memo;
  std::vector<SimLine> lines;
  // As the account sees it, tax included; zero once voided.
  Decimal amount;
  // "NotCleared", "Cleared" or "Reconciled".
  std::string cleared = "NotCleared";
  bool voided = false;
};

struct CompanyState {
  std::string company;
  std::string file;
  bool open = false;
  bool card_charges_negative = true;
  long long next_id = 1;
  std::vector<SimAccount> accounts;
  std::vector<SimTaxCode> tax_codes;
  std::vector<std::string> vendors;
  // Customers and their jobs by full name ("Acme:Kitchen").
  std::vector<std::string> customers;
  std::vector<std::string> employees;
  std::vector<std::string> other_names;
  std::vector<SimTxn> transactions;
};

Json to_json(const CompanyState& state);
// Throws InvalidValue for a document that is not a company state.
CompanyState company_from_json(const Json& value);
SimTxn txn_from_json(const Json& value);
Json to_json(const SimTxn& txn);

const SimAccount* find_account(const CompanyState& state, std::string_view name);
const SimTaxCode* find_tax_code(const CompanyState& state, std::string_view name);
bool has_name(const CompanyState& state, std::string_view name);
bool is_taxable(const SimTaxCode& code);
// Opening balance plus every transaction's effect on the account.
Decimal computed_balance(const CompanyState& state, const SimAccount& account);

}  // namespace cw::qbsim
