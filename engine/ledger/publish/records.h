#pragma once
// The vocabulary of a publish of confirmed documents to an online ledger: the ledger's
// lists as the planner sees them, a person's choices, the planned item with its lines,
// the problem codes with their one sentence each, the plan, item keys and references.
// The statement-write planner reuses the records (a problem's reason is therefore the
// code's text, whichever planner's table it comes from).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/json.h"

namespace cw::publish {

// Kinds of item; every item of one publish has the publish's kind.
inline constexpr std::string_view BILL = "bill";
inline constexpr std::string_view EXPENSE = "expense";
inline constexpr std::array<std::string_view, 2> KINDS = {BILL, EXPENSE};

// Account kinds the planners name (Account.kind is the ledger's own text).
inline constexpr std::string_view BANK = "bank";
inline constexpr std::string_view CREDIT_CARD = "credit_card";
inline constexpr std::string_view OPENING_EQUITY = "opening_balance_equity";

struct Account {
  std::string id;
  std::string name;
  std::string full_name;
  std::string kind;
  bool active = true;
  std::optional<std::string> code = std::nullopt;
};

struct Vendor {
  std::string id;
  std::string name;
  bool active = true;
};

// A tax code, or one of a Xero ledger's purchase tax rates.
struct TaxCode {
  std::string id;
  std::string name;
  // None when the ledger's rate for it could not be read.
  std::optional<bool> taxable;
  bool active = true;
  // The same question for money in; read by the statement write only.
  std::optional<bool> taxable_in = std::nullopt;
};

struct Lists {
  std::vector<Account> accounts;
  std::vector<Vendor> vendors;
  std::vector<TaxCode> tax_codes;
};

struct Options {
  std::string kind;
  std::optional<std::string> no_tax_code = std::nullopt;
  std::optional<std::string> payment_account = std::nullopt;
  bool override = false;
  std::optional<std::string> tax_rate = std::nullopt;
};

struct Line {
  std::string account_id;
  std::string account_name;
  Decimal amount;
  std::string description;
  std::string tax_code_id;
  std::optional<std::string> account_code = std::nullopt;
  std::optional<Decimal> tax_amount = std::nullopt;

  bool operator==(const Line&) const = default;
};

struct Planned {
  std::string item_key;
  std::string document_ref;
  std::string kind;
  std::string vendor_name;
  std::optional<std::string> vendor_id;
  Date when;
  std::string number;
  std::vector<Line> lines;
  Decimal total;
  std::string memo;
  bool marked = false;
  std::optional<std::string> payment_account_id = std::nullopt;
  std::optional<std::string> payment_kind = std::nullopt;

  // Every field in declaration order; amounts as their exact text with the scale kept.
  Json to_json() const;
  bool operator==(const Planned&) const = default;
};

// One reason something is not published (or written). `reason` is a code's text;
// the sentence a person sees comes from the listing planner's own table.
struct Problem {
  std::string source;
  std::string reason;
  std::optional<std::string> name = std::nullopt;

  bool operator==(const Problem&) const = default;
};

struct Plan {
  std::string kind;
  std::vector<Planned> items;
  std::vector<Problem> problems;
  std::vector<Problem> skipped;
  std::vector<std::string> new_vendors;
  bool override = false;
  std::string token;

  // No problem at all and at least one item; skipped documents play no part.
  bool publishable() const { return problems.empty() && !items.empty(); }
};

// The publish's problem codes, in the module's order. The last three are skip reasons.
enum class Code : int {
  kNotInBatch,
  kNotPass,
  kNoControls,
  kNotCoded,
  kTaxPrinted,
  kNoFigures,
  kPartsDiffer,
  kSubCent,
  kDuplicate,
  kMonthLocked,
  kAccountMissing,
  kAccountAmbiguous,
  kNewVendor,
  kVendorAmbiguous,
  kVendorMappingStale,
  kNoTaxCode,
  kTaxCodeMissing,
  kTaxCodeTaxable,
  kNoPaymentAccount,
  kPaymentAccountKind,
  kNothingSelected,
  kNumberTooLong,
  kTaxNotSingle,
  kNoTaxRate,
  kTaxRateMissing,
  kTaxRateNotTaxable,
  kNotAnInvoice,
  kNotACost,
  kNotRead,
};

struct CodeEntry {
  Code code;
  std::string_view text;
  std::string_view sentence;
};

extern const std::array<CodeEntry, 29> SENTENCES;

std::string_view code_text(Code code);
// The sentence of a publish code's text; empty for a text that is none of them.
std::string_view sentence(std::string_view reason);

// "doc|<batch>|<document>", parts unchanged.
std::string item_key(std::string_view batch_id, std::string_view document_ref);
// "KVQ-" and the first 8 hex digits of SHA-256 of the key, upper-cased.
std::string reference(std::string_view key);

}  // namespace cw::publish
