/*
 * Checks the two ways an account's register is read out of QuickBooks: register_txns, which
 * queries transactions, and register_lines, which reads the detail report that register_request
 * asks for. The tests fill a simulated company through its control commands, and a scripted
 * transport takes over where the exact XML of a reply matters. Faults are aimed at the nth request
 * of a kind, so the order of the calls within a test decides which call meets which fault.
 */
#include "engine/quickbooks/register.h"

#include <gtest/gtest.h>

#include "engine/quickbooks/qbxml.h"
#include "tests/support/sim_transport.h"

namespace cw::quickbooks {
namespace {

using fixture::SimCompany;

Decimal dec(std::string_view text) { return Decimal::from_text(text); }
// The parse result is an optional that is dereferenced at once, so pass only valid ISO dates.
Date day(const char* text) { return *parse_iso_date(text); }

void add(qbsim::Simulator& simulator, Json transaction) {
  simulator.control(Json{{"command", "add"}, {"transaction", std::move(transaction)}});
}
void fault(qbsim::Simulator& simulator, Json spec) {
  simulator.control(Json{{"command", "fault"}, {"spec", std::move(spec)}});
}

// A company whose Chequing register holds one transaction of each kind of sign.
SimCompany& books(SimCompany& company) {
  auto& simulator = company.simulator();
  // T1 and T2 are cheques entered with opposite signs. Both must read back as -25.00, which shows
  // that a cheque's sign comes from its type and not from the stored amount.
  add(simulator, {{"id", "T1"}, {"type", "Check"}, {"date", "2025-01-03"}, {"account", "Chequing"}, {"amount", "25.00"},
                  {"memo", "STAPLES #123"}});
  add(simulator, {{"id", "T2"}, {"type", "Check"}, {"date", "2025-01-04"}, {"account", "Chequing"}, {"amount", "-25.00"}});
  // Stored as -40.00 but read back as 40.00, since a deposit puts money in.
  add(simulator, {{"id", "T3"}, {"type", "Deposit"}, {"date", "2025-01-05"}, {"account", "Chequing"}, {"amount", "-40.00"}});
  add(simulator, {{"id", "T4"}, {"type", "CreditCardCharge"}, {"date", "2025-01-06"}, {"account", "Visa"}, {"amount", "9.00"}});
  // A journal entry has its accounts and amounts on its lines, so the register has to pick out the
  // line on the account asked for.
  add(simulator, {{"id", "T5"},
                  {"type", "JournalEntry"},
                  {"date", "2025-01-07"},
                  {"lines", {{{"account", "Chequing"}, {"amount", "-12.00"}}, {{"account", "Rent"}, {"amount", "12.00"}}}}});
  add(simulator, {{"id", "T6"}, {"type", "CreditCardCredit"}, {"date", "2025-01-08"}, {"account", "Visa"}, {"amount", "-3.00"}});
  return company;
}

TEST(RegisterTest, TransactionsAreFilteredAndSignedByType) {
  SimCompany company;
  books(company);
  auto transport = company.session();
  EXPECT_EQ(register_txns(*transport, "Chequing"),
            (std::vector<BookTxn>{{"T1", day("2025-01-03"), dec("-25.00"), "STAPLES #123"},
                                  {"T2", day("2025-01-04"), dec("-25.00")},
                                  {"T3", day("2025-01-05"), dec("40.00")},
                                  {"T5", day("2025-01-07"), dec("-12.00")}}));  // a journal keeps its sign
  EXPECT_EQ(register_txns(*transport, "Visa"),
            (std::vector<BookTxn>{{"T4", day("2025-01-06"), dec("-9.00")}, {"T6", day("2025-01-08"), dec("3.00")}}));
  EXPECT_TRUE(register_txns(*transport, "chequing").empty());  // case counts

  // Three transaction queries have run by now, so the faults below are aimed at the fourth to the
  // seventh, one for each call that follows. A register_txns call added above means renumbering
  // them.
  auto& simulator = company.simulator();
  // An unreadable date on another account is skipped before its date is read; one
  // without an amount is skipped even on this account.
  fault(simulator, {{"fault", "bad_txn_date"}, {"on", "TransactionQueryRq"}, {"nth", 4}, {"name", "Visa"}});
  EXPECT_EQ(register_txns(*transport, "Chequing").size(), 4u);
  fault(simulator, {{"fault", "txn_without_amount"}, {"on", "TransactionQueryRq"}, {"nth", 5}, {"name", "Chequing"}});
  // Still T1, T2, T3 and T5: the transaction without an amount does not disturb the rest.
  EXPECT_EQ(register_txns(*transport, "Chequing").size(), 4u);
  fault(simulator, {{"fault", "bad_txn_date"}, {"on", "TransactionQueryRq"}, {"nth", 6}, {"name", "Chequing"}});
  // EXPECT_THROW checks only the type, so checking the message takes a try block; ADD_FAILURE
  // covers the case where nothing is thrown.
  try {
    register_txns(*transport, "Chequing");
    ADD_FAILURE();
  } catch (const RegisterUnreadable& error) {
    EXPECT_STREQ(error.what(), "a register transaction has an unreadable date");
  }
  fault(simulator, {{"fault", "error_status"}, {"on", "TransactionQueryRq"}, {"nth", 7}, {"code", "3120"}});
  // An error status is a different exception type from an answer that arrives but holds bad data.
  EXPECT_THROW(register_txns(*transport, "Chequing"), QuickBooksUnavailable);
}

TEST(RegisterTest, NothingFoundIsAnEmptyRegister) {
  SimCompany company;
  auto transport = company.session();
  EXPECT_TRUE(register_txns(*transport, "Chequing").empty());
}

TEST(RegisterTest, TheReportRequest) {
  // The ampersand pins the escaping of the account name, and the whole string pins the order of
  // the elements and of the five columns.
  EXPECT_EQ(register_request("Bank & Co", day("2025-01-01"), day("2025-03-31")),
            "<GeneralDetailReportQueryRq><GeneralDetailReportType>TxnDetailByAccount</GeneralDetailReportType>"
            "<ReportPeriod><FromReportDate>2025-01-01</FromReportDate><ToReportDate>2025-03-31</ToReportDate>"
            "</ReportPeriod><ReportAccountFilter><FullName>Bank &amp; Co</FullName></ReportAccountFilter>"
            "<IncludeColumn>TxnID</IncludeColumn><IncludeColumn>TxnType</IncludeColumn><IncludeColumn>Date"
            "</IncludeColumn><IncludeColumn>ClearedStatus</IncludeColumn><IncludeColumn>Amount</IncludeColumn>"
            "</GeneralDetailReportQueryRq>");
  // The 200 letters are cut to 159. The closing tag in the searched text matters, because without
  // it a longer name would match as well.
  EXPECT_NE(register_request(std::string(200, 'a'), day("2025-01-01"), day("2025-01-31"))
                .find("<FullName>" + std::string(159, 'a') + "</FullName>"),
            std::string::npos);
}

TEST(RegisterTest, LinesByDeclaredColumnsWithTheClearedFlag) {
  SimCompany company;
  books(company);
  auto& simulator = company.simulator();
  // Blanks and case are ignored, so the first two statuses count as cleared and the third does
  // not. T5 gets no status at all and must read as false.
  simulator.control(Json{{"command", "clear"}, {"id", "T1"}, {"status", " Reconciled "}});
  simulator.control(Json{{"command", "clear"}, {"id", "T2"}, {"status", "CLEARED"}});
  simulator.control(Json{{"command", "clear"}, {"id", "T3"}, {"status", "Pending"}});
  auto transport = company.session();
  const std::vector<RegisterLine> lines = register_lines(*transport, "Chequing", day("2025-01-01"), day("2025-01-31"));
  // Unlike register_txns, the report keeps the amounts as booked: T1 is 25.00 here and -25.00
  // there.
  const std::vector<RegisterLine> expected = {{"T1", day("2025-01-03"), dec("25.00"), true},
                                              {"T2", day("2025-01-04"), dec("-25.00"), true},
                                              {"T3", day("2025-01-05"), dec("-40.00"), false},
                                              {"T5", day("2025-01-07"), dec("-12.00"), false}};
  EXPECT_EQ(lines, expected);  // the simulator hands out column ids shuffled

  // The same lines when the report declares its columns the other way round.
  const auto report = [](bool reversed) {
    const char* types[] = {"TxnID", "Date", "ClearedStatus", "Amount"};
    std::string columns;
    for (int i = 0; i < 4; ++i) {
      // Reversed, column 1 takes types[3], so Amount gets colID 1 and TxnID gets colID 4.
      const int k = reversed ? 3 - i : i;
      columns += "<ColDesc colID=\"" + std::to_string(i + 1) + "\"><ColType>" + types[k] + "</ColType></ColDesc>";
    }
    // Looks up the id that the current order gave a type, so the cells agree with the declared
    // columns in both orders.
    const auto cell = [&](const char* type, const char* value) {
      for (int i = 0; i < 4; ++i) {
        if (std::string_view(types[reversed ? 3 - i : i]) == type) {
          return "<ColData colID=\"" + std::to_string(i + 1) + "\" value=\"" + value + "\"/>";
        }
      }
      return std::string();
    };
    // The cells follow neither declared order, so they can only be read through colID. The second
    // row has an amount but no TxnID or date; it must be dropped without an exception, as one line
    // is expected.
    return "<?xml version=\"1.0\"?><QBXML><QBXMLMsgsRs><GeneralDetailReportQueryRs statusCode=\"0\"><ReportRet>" +
           columns + "<ReportData><DataRow>" + cell("TxnID", "A1") + cell("Date", "2025-02-03") +
           cell("Amount", "-125.50") + cell("ClearedStatus", "Cleared") + "</DataRow><DataRow>" +
           cell("Amount", "3.00") + "</DataRow></ReportData></ReportRet></GeneralDetailReportQueryRs></QBXMLMsgsRs>"
           "</QBXML>";
  };
  // Gives the same reply to whatever is sent, so these calls do not count towards the simulator's
  // nth request.
  struct Scripted : Transport {
    std::string answer;
    void begin(const std::string&) override {}
    std::string current_file() override { return ""; }
    std::string process(const std::string&) override { return answer; }
    void close() override {}
  };
  Scripted forward, backward;
  forward.answer = report(false);
  backward.answer = report(true);
  const std::vector<RegisterLine> one = {{"A1", day("2025-02-03"), dec("-125.50"), true}};
  EXPECT_EQ(register_lines(forward, "Chequing", day("2025-02-01"), day("2025-02-28")), one);
  EXPECT_EQ(register_lines(backward, "Chequing", day("2025-02-01"), day("2025-02-28")), one);

  // The simulator has answered one report query so far, so the next is its second. An empty amount
  // is refused, not read as zero.
  fault(simulator, {{"fault", "empty_report_amount"}, {"on", "GeneralDetailReportQueryRq"}, {"nth", 2}});
  try {
    register_lines(*transport, "Chequing", day("2025-01-01"), day("2025-01-31"));
    ADD_FAILURE();
  } catch (const RegisterUnreadable& error) {
    EXPECT_STREQ(error.what(), "a register line has an unreadable date or amount");
  }
  fault(simulator, {{"fault", "error_status"}, {"on", "GeneralDetailReportQueryRq"}, {"nth", 3}});
  EXPECT_THROW(register_lines(*transport, "Chequing", day("2025-01-01"), day("2025-01-31")), QuickBooksUnavailable);
}

}  // namespace
}  // namespace cw::quickbooks
