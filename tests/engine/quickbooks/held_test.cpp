/*
 * Checks how statement rows and posting requests are matched to transactions already in the
 * company file's register. held_rows takes a statement, the register and the recorded earlier
 * posts, and gives the indexes of rows already there; holding does the same for built requests and
 * gives source and TxnID pairs. Both match on date, signed amount and memo as QuickBooks stores
 * it, and a transaction can account for one item at most.
 */
#include "engine/quickbooks/held.h"

#include <gtest/gtest.h>

#include "tests/engine/export/statement_fixture.h"

namespace cw::quickbooks {
namespace {

using testing::row;

Decimal dec(std::string_view text) { return Decimal::from_text(text); }
// The parsed date is dereferenced unchecked, so only valid ISO dates may be passed.
Date day(const char* text) { return *parse_iso_date(text); }

// Rows 1 and 2 are identical on purpose of the matching: nothing but the number of register
// entries can tell whether one or both are held.
Statement coffee_month() {
  Statement statement = testing::bank_statement("document_1");
  statement.rows = {row(1, "2025-01-03", "COFFEE", "4.50", DEBIT), row(2, "2025-01-03", "COFFEE", "4.50", DEBIT),
                    row(3, "2025-01-04", "CAF\xC3\x89 NORD", "12.00", DEBIT),
                    row(4, "2025-01-05", "E-TRANSFER ACME", "250.00", CREDIT)};
  return statement;
}

TEST(HeldTest, RowsTheRegisterHolds) {
  Statement unclean = coffee_month();
  unclean.disposition = "FAIL";
  Statement long_memo = coffee_month();
  // Position 3 is row 4, as positions start at 0 and row indexes at 1. Its 5000 characters must
  // match a register memo of 4095.
  long_memo.rows.edit()[3].description = std::string(5000, 'X');
  struct Case {
    const char* why;
    Statement statement;
    std::vector<BookTxn> books;
    // Each entry pairs a source, written as statement ref, "#" and row index, with the TxnID
    // recorded for it.
    std::vector<Posted> earlier;
    std::vector<std::int64_t> held;
  };
  // Money out is negative in the register, so a debit of 4.50 matches -4.50 and not 4.50. A
  // recorded TxnID outweighs the details: K holds row 3 although its amount is -11.00 and its memo
  // was edited. An amount of 0.00 marks K as voided, and then the record does not hold the row.
  const Case cases[] = {
      {"nothing in the register", coffee_month(), {}, {}, {}},
      {"one of two like rows is held once, not twice", coffee_month(),
       {{"A", day("2025-01-03"), dec("-4.50"), "COFFEE"}}, {}, {1}},
      {"both like rows, each by its own transaction", coffee_month(),
       {{"A", day("2025-01-03"), dec("-4.50"), "COFFEE"}, {"B", day("2025-01-03"), dec("-4.50"), "COFFEE"}}, {},
       {1, 2}},
      {"the memo as QuickBooks kept it: accents sent as ASCII", coffee_month(),
       {{"C", day("2025-01-04"), dec("-12.00"), "CAFE NORD"}}, {}, {3}},
      {"money in is held by a positive amount", coffee_month(),
       {{"D", day("2025-01-05"), dec("250.00"), "E-TRANSFER ACME"}}, {}, {4}},
      {"another date, amount or memo is not the row", coffee_month(),
       {{"E", day("2025-01-04"), dec("-4.50"), "COFFEE"},
        {"F", day("2025-01-03"), dec("4.50"), "COFFEE"},
        {"G", day("2025-01-03"), dec("-4.50"), "COFFEE BEANS"}},
       {}, {}},
      {"a statement that is not clean is posted with its marker", unclean,
       {{"H", day("2025-01-03"), dec("-4.50"), "COFFEE"}, {"I", day("2025-01-03"), dec("-4.50"), "NOT RECONCILED - COFFEE"}},
       {}, {1}},
      {"a memo kept to QuickBooks' length", long_memo,
       {{"J", day("2025-01-05"), dec("250.00"), std::string(4095, 'X')}}, {}, {4}},
      {"a row by the TxnID its post recorded", coffee_month(),
       {{"K", day("2025-01-04"), dec("-11.00"), "CAFE NORD (edited)"}}, {{"document_1#3", "K"}}, {3}},
      {"a row whose recorded transaction was voided is not held, by its TxnID or its memo", coffee_month(),
       {{"K", day("2025-01-04"), dec("0.00"), "CAFE NORD"}}, {{"document_1#3", "K"}}, {}},
      {"a TxnID the register no longer holds, or recorded for another statement", coffee_month(),
       {{"L", day("2025-01-04"), dec("0.00"), "CAFE NORD"}},
       {{"document_1#3", "GONE"}, {"document_2#3", "L"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(held_rows(c.statement, c.books, c.earlier), c.held);
  }
}

TEST(HeldTest, EachTransactionHoldsOneRequestAtMost) {
  // A cheque's lines carry positive amounts; the minus sign appears only when it is compared with
  // the register.
  const auto cheque = [](const char* source, const char* memo) {
    return Txn{.verb = std::string(CHECK),
               .when = day("2025-01-03"),
               .account = "Chequing",
               .lines = {Line{"Office Supplies", dec("4.50"), memo, "E"}},
               .memo = memo,
               .source = source};
  };
  // Requests 1 and 2 are alike, but with "OLD" excluded just one register entry is left for them.
  // The first takes "NEW" and the second is absent from the result. The third finds "CAFE" because
  // its accent is folded to ASCII.
  const std::vector<Txn> txns = {cheque("document_1#1", "COFFEE"), cheque("document_1#2", "COFFEE"),
                                 cheque("document_1#3", "CAF\xC3\x89")};
  const std::vector<BookTxn> books = {{"OLD", day("2025-01-03"), dec("-4.50"), "COFFEE"},
                                      {"NEW", day("2025-01-03"), dec("-4.50"), "COFFEE"},
                                      {"ACC", day("2025-01-03"), dec("-4.50"), "CAFE"}};
  // "OLD" was there before: only "NEW" and "ACC" are the requests' own.
  EXPECT_EQ(holding(txns, books, {"OLD"}),
            (std::vector<Posted>{{"document_1#1", "NEW"}, {"document_1#3", "ACC"}}));
  EXPECT_EQ(register_amount(txns[0]), dec("-4.50"));
}

}  // namespace
}  // namespace cw::quickbooks
