/*
 * Builds the inputs shared by the books check tests, with defaults that agree with each other: a
 * CAD bank statement for March 2025, a ledger read around it, and 1000.00 for each balance. A test
 * passes its rows and transactions and changes only the fields it is about. Because the defaults
 * fit together, an edit to one of them can change the outcome of many cases.
 */
#pragma once
// Statements and ledger transactions for the books check's tests, built in code.
#include <optional>
#include <string>
#include <vector>

#include "engine/wire/view.h"
#include "engine/ledger/books_check.h"

namespace cw::books_check::testing {

// The text must be a valid ISO date, because the parsed optional is dereferenced without a test.
inline Date day(const char* iso_text) { return *parse_iso_date(iso_text); }
inline Decimal money(const char* text) { return Decimal::from_text(text); }

// A printed row; a bank "debit" is money out.
inline Row row(std::int64_t index, const char* date, const char* amount, const char* direction,
               const char* description = "PAYMENT") {
  // A null date gives a row whose date was not read.
  return Row{.index = index,
             .page = 1,
             .date = date ? parse_iso_date(date) : std::nullopt,
             .date_text = date ? date : "",
             .description = description,
             .amount = money(amount),
             .direction = direction,
             .balance = std::nullopt};
}

// A reconciled bank statement for March 2025 with the given rows and balances.
inline Statement bank_statement(std::vector<Row> rows, std::optional<Decimal> opening = money("1000.00"),
                                std::optional<Decimal> closing = money("1000.00")) {
  // PASS is set here and not worked out from the rows, so a 50.00 debit can stand between two
  // balances of 1000.00.
  return Statement{.ref = "document_1",
                   .input_ref = "input_1",
                   .disposition = "PASS",
                   .document_kind = std::string(BANK_STATEMENT),
                   .currency = "CAD",
                   .period_start = day("2025-03-01"),
                   .period_end = day("2025-03-31"),
                   .page_count = 1,
                   .rows = std::move(rows),
                   .unreadable_count = 0,
                   .opening = opening,
                   .closing = closing};
}

inline LedgerTxn txn(const char* id, const char* date, const char* amount) {
  // The cheque number, counter account and foreign flag keep their defaults; tests that need them
  // set them on the returned value.
  return LedgerTxn{.txn_id = id, .when = day(date), .amount = money(amount), .kind = "register"};
}

// The ledger read with exactly the default margin around March 2025.
inline LedgerAccount ledger(std::vector<LedgerTxn> txns, std::optional<Decimal> at_end = money("1000.00"),
                            std::optional<Decimal> before_start = money("1000.00")) {
  // Ten days either side: 2025-03-01 less 10 is 2025-02-19, and 2025-03-31 plus 10 is 2025-04-10.
  // One day less at either end is refused as too short.
  return LedgerAccount{.account_id = "80000001-1",
                       .currency = std::nullopt,
                       .balance_at_end = at_end,
                       .balance_before_start = before_start,
                       .txns = std::move(txns),
                       .read_from = day("2025-02-19"),
                       .read_to = day("2025-04-10")};
}

}  // namespace cw::books_check::testing
