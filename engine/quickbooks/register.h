#pragma once
// An account's transactions read back from the open company file: the whole
// transaction list filtered here (QuickBooks Canada rejects that query's filters),
// and the register with QuickBooks' cleared flag from the TxnDetailByAccount report.
// A register that cannot be read whole is refused whole (RegisterUnreadable).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/quickbooks/overlap.h"
#include "engine/quickbooks/transport.h"

namespace cw::quickbooks {

inline constexpr std::array<std::string_view, 6> MONEY_OUT_TYPES = {
    "BillPaymentCheck", "Check", "CreditCardCharge", "Paycheck", "PayrollLiabilityCheck", "SalesTaxPaymentCheck"};
inline constexpr std::array<std::string_view, 3> MONEY_IN_TYPES = {"CreditCardCredit", "CreditCardRefund", "Deposit"};
inline constexpr std::array<std::string_view, 5> REGISTER_COLUMNS = {"TxnID", "TxnType", "Date", "ClearedStatus",
                                                                     "Amount"};

// One register line with QuickBooks' own cleared flag, signed as the report gives it.
struct RegisterLine {
  std::string txn_id;
  Date when;
  Decimal amount;
  bool cleared;
  bool operator==(const RegisterLine&) const = default;
};

// The account's transactions, signed by their type, in the answer's order.
std::vector<BookTxn> register_txns(Transport& transport, std::string_view account);
// The report request register_lines sends.
std::string register_request(std::string_view account, const Date& start, const Date& end);
std::vector<RegisterLine> register_lines(Transport& transport, std::string_view account, const Date& start,
                                         const Date& end);

}  // namespace cw::quickbooks
