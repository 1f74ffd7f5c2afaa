/*
 * Drives the simulated company file through the same request text a real client would send and
 * checks both the answers and the saved state. Requests go through a transport opened from
 * SimCompany, while control commands go straight to the simulator to rename, edit or plant faults;
 * both act on one company, so a test can change it in the middle of a session. The helpers build
 * requests and reduce answers to a status, an id or report rows. Each test makes its own company,
 * so balances and counts start from the same point.
 */
#include "qbsim/simulator.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "engine/quickbooks/qbxml.h"
#include "tests/support/sim_transport.h"

namespace cw::qbsim {
namespace {

using fixture::SimCompany;
namespace qb = quickbooks;

Decimal dec(std::string_view text) { return Decimal::from_text(text); }
// Lies inside the March 2025 period that the report tests ask for.
const Date kDay = *make_date(2025, 3, 4);

// The amount is given as a positive figure for the expense line; the bank account then shows it as
// negative. A tax code or payee that is not given stays unset, which lets the account's own
// default tax code apply.
std::string cheque(std::string account, std::string line_account, std::string amount,
                   std::optional<std::string> tax_code = std::nullopt, std::optional<std::string> payee = std::nullopt) {
  return qb::build_txn(qb::Txn{.verb = std::string(qb::CHECK), .when = kDay, .account = std::move(account),
                               .lines = {qb::Line{.account = std::move(line_account), .amount = dec(amount),
                                                  .memo = "STAPLES #123", .tax_code = std::move(tax_code)}},
                               .memo = "STAPLES #123", .payee = std::move(payee)});
}

// present tells an answer with no response element from one whose fields are merely empty, since
// both leave the strings blank.
struct Response {
  std::string code;
  std::string severity;
  std::string txn_id;
  bool present = false;
};

// The first response element of an answer.
Response response_of(const std::string& answer) {
  pugi::xml_document document;
  // A failed parse is recorded but does not stop the function: the lookups then find nothing and
  // an empty Response comes back. Answers meant to be broken XML must therefore not be passed in
  // here.
  EXPECT_TRUE(document.load_string(answer.c_str())) << answer;
  const pugi::xml_node messages = document.child("QBXML").child("QBXMLMsgsRs");
  // The element is taken by position, not by name, so one helper serves answers to different kinds
  // of request.
  const pugi::xml_node rs = messages.first_child();
  if (!rs) return Response{};
  return Response{.code = rs.attribute("statusCode").value(),
                  .severity = rs.attribute("statusSeverity").value(),
                  .txn_id = rs.first_child().child("TxnID").text().get(),
                  .present = true};
}

void fault(Simulator& simulator, Json spec) { simulator.control(Json{{"command", "fault"}, {"spec", std::move(spec)}}); }

std::string report(qb::Transport& transport, std::string_view account, std::string_view from, std::string_view to,
                   std::initializer_list<std::string_view> columns) {
  // The order of the elements matters, since the simulator refuses messages that are out of order.
  // Names are put in without escaping, so they must not contain an ampersand or an angle bracket.
  std::string request =
      "<GeneralDetailReportQueryRq><GeneralDetailReportType>TxnDetailByAccount</GeneralDetailReportType><ReportPeriod>"
      "<FromReportDate>" + std::string(from) + "</FromReportDate><ToReportDate>" + std::string(to) +
      "</ToReportDate></ReportPeriod><ReportAccountFilter><FullName>" + std::string(account) +
      "</FullName></ReportAccountFilter>";
  for (const std::string_view column : columns) request += "<IncludeColumn>" + std::string(column) + "</IncludeColumn>";
  return transport.process(qb::envelope(request + "</GeneralDetailReportQueryRq>"));
}

// The report's data rows, each as column type -> value.
std::vector<std::map<std::string, std::string>> rows_of(const std::string& answer) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_string(answer.c_str()));
  // Cells carry just a column id, so the ids are first tied to their types through the column
  // descriptions. With the types as keys, tests don't depend on the order of the columns.
  std::map<std::string, std::string> types;
  for (const pugi::xpath_node& desc : document.select_nodes("//ColDesc")) {
    types[desc.node().attribute("colID").value()] = desc.node().child("ColType").text().get();
  }
  std::vector<std::map<std::string, std::string>> rows;
  // Total rows have another element name and are left out, so the number of rows equals the number
  // of data rows.
  for (const pugi::xpath_node& row : document.select_nodes("//DataRow")) {
    std::map<std::string, std::string> values;
    for (const pugi::xml_node& cell : row.node().children("ColData")) {
      // at throws when a cell names a column that was never described, so a malformed report fails
      // the test instead of adding a blank key.
      values[types.at(cell.attribute("colID").value())] = cell.attribute("value").value();
    }
    rows.push_back(values);
  }
  return rows;
}

TEST(SimulatorTest, KeepsItsStateAcrossRestarts) {
  SimCompany company;
  {
    auto transport = company.session();
    EXPECT_EQ(response_of(transport->process(qb::envelope(cheque("Chequing", "Rent", "900.00")))).code, "0");
    transport->close();
  }
  company.simulator().control(Json{{"command", "rename"}, {"company", "Maple Plumbing Ltd"}});
  // A second simulator on the same folder knows only what was saved there, so the checks below
  // don't read the first one's memory.
  Simulator again(company.folder());
  const CompanyState state = again.state();
  EXPECT_EQ(state.company, "Maple Plumbing Ltd");
  ASSERT_EQ(state.transactions.size(), 1u);
  EXPECT_EQ(state.transactions[0].amount, dec("-900.00"));
  EXPECT_EQ(state.transactions[0].cleared, "NotCleared");
  // The account starts at 5000.00, and 5000.00 - 900.00 = 4100.00.
  EXPECT_EQ(computed_balance(state, *find_account(state, "Chequing")), dec("4100.00"));
}

// A transaction deleted by hand is gone from the file, the others kept as they were,
// also once the simulator starts again; an id the file does not hold is refused.
TEST(SimulatorTest, ATransactionDeletedByHandIsGone) {
  SimCompany company;
  auto transport = company.session();
  const std::string first = response_of(transport->process(qb::envelope(cheque("Chequing", "Rent", "900.00")))).txn_id;
  const std::string second = response_of(transport->process(qb::envelope(cheque("Chequing", "Rent", "25.00")))).txn_id;
  company.simulator().control(Json{{"command", "delete"}, {"id", first}});
  // Read through a fresh simulator, so the deletion must have reached the disk.
  const CompanyState state = Simulator(company.folder()).state();
  ASSERT_EQ(state.transactions.size(), 1u);
  EXPECT_EQ(state.transactions[0].id, second);
  // Only the second cheque still counts: 5000.00 - 25.00 = 4975.00.
  EXPECT_EQ(computed_balance(state, *find_account(state, "Chequing")), dec("4975.00"));
  EXPECT_THROW(company.simulator().control(Json{{"command", "delete"}, {"id", first}}), InvalidValue);
  EXPECT_THROW(company.simulator().control(Json{{"command", "delete"}}), InvalidValue);
}

TEST(SimulatorTest, AddsAreCheckedAndARefusedAddSavesNothing) {
  SimCompany company;
  auto transport = company.session();
  // The sign decides the side: a positive line is a debit and a negated one a credit, so equal
  // amounts balance to zero.
  const auto journal = [](std::string debit, std::string credit) {
    return qb::build_journal(qb::Journal{.when = kDay, .ref_number = std::nullopt,
                                         .lines = {{"Rent", dec(debit), ""}, {"Chequing", -dec(credit), ""}}});
  };
  struct Case {
    const char* why;
    std::string request;
    const char* code;
  };
  // The codes fall into groups: 3140 for a name the file does not hold, 3250 for an account of the
  // wrong kind and 3020 for amounts that cannot be accepted. The malformed amounts are written out
  // as raw XML, which sends them exactly as given.
  const Case cases[] = {
      {"a missing line account", cheque("Chequing", "Repairs", "10.00"), "3140"},
      {"a missing bank account", cheque("Savings", "Rent", "10.00"), "3140"},
      {"a missing payee", cheque("Chequing", "Rent", "10.00", std::nullopt, "Home Depot"), "3140"},
      {"a missing tax code", cheque("Chequing", "Rent", "10.00", "HST"), "3140"},
      {"a cheque on a card account", cheque("Visa", "Rent", "10.00"), "3250"},
      {"a card charge on a bank account",
       qb::build_txn(qb::Txn{.verb = std::string(qb::CARD_CHARGE), .when = kDay, .account = "Chequing",
                             .lines = {{"Rent", dec("5.00"), ""}}, .memo = ""}),
       "3250"},
      {"an amount finer than a cent",
       "<CheckAddRq><CheckAdd><AccountRef><FullName>Chequing</FullName></AccountRef><TxnDate>2025-03-04</TxnDate>"
       "<ExpenseLineAdd><AccountRef><FullName>Rent</FullName></AccountRef><Amount>10.005</Amount></ExpenseLineAdd>"
       "</CheckAdd></CheckAddRq>",
       "3020"},
      {"an unbalanced journal",
       "<JournalEntryAddRq><JournalEntryAdd><TxnDate>2025-03-04</TxnDate><JournalDebitLine><AccountRef><FullName>Rent"
       "</FullName></AccountRef><Amount>10.00</Amount></JournalDebitLine><JournalCreditLine><AccountRef><FullName>"
       "Chequing</FullName></AccountRef><Amount>9.00</Amount></JournalCreditLine></JournalEntryAdd></JournalEntryAddRq>",
       "3020"},
      {"a balanced journal", journal("10.00", "10.00"), "0"},
      {"a payee among the customers' jobs", cheque("Chequing", "Rent", "10.00", "E", "Acme:Kitchen"), "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Counted anew for each case, because the accepted ones at the end of the list add to the same
    // company.
    const std::size_t before = company.simulator().state().transactions.size();
    const Response response = response_of(transport->process(qb::envelope(c.request)));
    EXPECT_EQ(response.code, c.code);
    EXPECT_EQ(company.simulator().state().transactions.size(), before + (response.code == "0" ? 1 : 0));
    // An id comes back exactly when something was saved, so a caller can take an empty id as a
    // refusal.
    EXPECT_EQ(response.txn_id.empty(), response.code != "0");
  }
  // What is not a qbXML 13.0 message of known requests in the schema's order fails the call.
  const std::string bad_messages[] = {
      "not xml <",
      "<?xml version=\"1.0\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\"><CompanyQueryRq/></QBXMLMsgsRq></QBXML>",
      qb::envelope("<InvoiceAddRq><InvoiceAdd/></InvoiceAddRq>"),
      qb::envelope(std::vector<std::string>{"<CompanyQueryRq/>"}, "sometimes"),
      qb::envelope("<CompanyQueryRq><OwnerID>0</OwnerID><IncludeRetElement>x</IncludeRetElement></CompanyQueryRq>"),
  };
  // Each message breaks a different rule: text that is not XML, no version instruction, an unknown
  // request, an invalid onError value, and OwnerID placed ahead of IncludeRetElement. These raise
  // an error from the call itself, unlike the refused adds above, which get an answer with a
  // status.
  for (const std::string& message : bad_messages) {
    SCOPED_TRACE(message);
    EXPECT_THROW(transport->process(message), qb::RequestProcessorError);
  }
}

TEST(SimulatorTest, TaxableLinesAddTaxOnTopOfTheBanksAmount) {
  SimCompany company;
  auto transport = company.session();
  struct Case {
    const char* why;
    std::string request;
    const char* register_amount;
  };
  // Tax is 5 percent on top of the line: 40.00 + 2.00 = 42.00. For 0.10 the tax is 0.005, which
  // rounds up to 0.01 and gives 0.11; rounding half to even would leave it at 0.10. A code on the
  // line beats the account's default in both directions.
  const Case cases[] = {
      {"a taxable code on the line", cheque("Chequing", "Rent", "40.00", "G"), "42.00"},
      {"no code where the account's default is taxable", cheque("Chequing", "Office Supplies", "40.00"), "42.00"},
      {"a non-taxable code over a taxable default", cheque("Chequing", "Office Supplies", "40.00", "E"), "40.00"},
      {"a code that says nothing", cheque("Chequing", "Rent", "40.00", "Z"), "40.00"},
      {"half a cent of tax rounds up", cheque("Chequing", "Rent", "0.10", "G"), "0.11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_EQ(response_of(transport->process(qb::envelope(c.request))).code, "0");
    // All cases post to the same account, so the report grows by a row each time and the last row
    // is the cheque just added.
    const auto rows = rows_of(report(*transport, "Chequing", "2025-03-01", "2025-03-31", {"TxnID", "Amount"}));
    EXPECT_EQ(rows.back().at("Amount"), "-" + std::string(c.register_amount));
  }
}

TEST(SimulatorTest, TheReportAnswersOnlyWhatWasAsked) {
  SimCompany company;
  auto& simulator = company.simulator();
  auto transport = company.session();
  // Two lines make one deposit of 100.00 + 5.00 = 105.00 in the bank account. With more than one
  // account on the other side, the report shows -SPLIT- instead of a name.
  const auto deposit = qb::build_txn(qb::Txn{.verb = std::string(qb::DEPOSIT), .when = kDay, .account = "Chequing",
                                             .lines = {{"Sales", dec("100.00"), ""}, {"Rent", dec("5.00"), ""}},
                                             .memo = "two sides", .payee = "Acme"});
  transport->process(qb::envelope(deposit));
  transport->process(qb::envelope(cheque("Chequing", "Rent", "25.00", "E", "Staples")));
  // Added by a control command instead of a request, as if typed in by hand. Its date puts it
  // outside the period asked for below.
  simulator.control(Json{{"command", "add"},
                         {"transaction",
                          {{"type", "Check"}, {"date", "2025-04-02"}, {"account", "Chequing"}, {"amount", "-1.00"}}}});
  // Transactions are kept in the order they were added, so index 1 is the cheque for 25.00.
  simulator.control(Json{{"command", "clear"}, {"id", simulator.state().transactions[1].id}});
  const std::string answer =
      report(*transport, "Chequing", "2025-03-01", "2025-03-31", {"Amount", "TxnID", "SplitAccount", "ClearedStatus"});
  const auto rows = rows_of(answer);
  ASSERT_EQ(rows.size(), 2u);  // April is outside the period
  EXPECT_EQ(rows[0], (std::map<std::string, std::string>{{"Amount", "105.00"},
                                                         {"TxnID", simulator.state().transactions[0].id},
                                                         {"SplitAccount", "-SPLIT-"},
                                                         {"ClearedStatus", "NotCleared"}}));
  EXPECT_EQ(rows[1].at("SplitAccount"), "Rent");
  EXPECT_EQ(rows[1].at("ClearedStatus"), "Cleared");
  EXPECT_EQ(rows[1].at("Amount"), "-25.00");
  EXPECT_NE(answer.find("<TotalRow"), std::string::npos);
  // Ids are not handed out in the order the columns were asked for.
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(answer.c_str()));
  // Amount was asked for first and still does not get id 1. A reader that matched cells to columns
  // by the order of its request would mix them up, so it has to go through the descriptions.
  EXPECT_STRNE(document.select_node("//ColDesc[ColType='Amount']").node().attribute("colID").value(), "1");
  // The transaction query takes no filter.
  const std::string filtered = transport->process(
      qb::envelope("<TransactionQueryRq><TxnDateRangeFilter/></TransactionQueryRq>"));
  // A filter is answered with an error status, not with a failed call, so the transport can go on
  // to send the query without one.
  EXPECT_EQ(response_of(filtered).severity, "Error");
  const std::string bare = transport->process(qb::envelope("<TransactionQueryRq/>"));
  EXPECT_EQ(response_of(bare).code, "0");
  EXPECT_NE(bare.find("<TxnType>Deposit</TxnType>"), std::string::npos);
}

TEST(SimulatorTest, CardChargesAreNegativeUnlessTheSwitchFlipsThem) {
  SimCompany company;
  auto transport = company.session();
  const std::string charge = qb::build_txn(qb::Txn{.verb = std::string(qb::CARD_CHARGE), .when = kDay,
                                                   .account = "Visa", .lines = {{"Rent", dec("30.00"), "", "E"}},
                                                   .memo = ""});
  // The same charge is sent before and after the switch. The first row still reads -30.00 when
  // both are reported later, so the switch changes charges added after it and leaves saved ones
  // alone.
  transport->process(qb::envelope(charge));
  company.simulator().control(Json{{"command", "card_sign"}, {"negative", false}});
  transport->process(qb::envelope(charge));
  const auto rows = rows_of(report(*transport, "Visa", "2025-03-01", "2025-03-31", {"Amount"}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("Amount"), "-30.00");
  EXPECT_EQ(rows[1].at("Amount"), "30.00");
}

TEST(SimulatorTest, EachFaultGivesItsAnswer) {
  const std::string add = qb::envelope(cheque("Chequing", "Rent", "10.00", "E"));
  struct Case {
    const char* why;
    Json spec;
    const char* outcome;  // "status:<code>", "no_txn_id", "processor", "no_response", "not_xml"
    // Whether the second add must be in the file despite what the caller was told. A failed call
    // or an unreadable answer can go with either, so a caller cannot tell from the error alone
    // whether sending again would make a duplicate.
    bool saved;
  };
  // Every fault waits for the second add, so the first shows that the same request normally works.
  // A fault can be aimed at adds in general or at one request by name, as with CheckAddRq.
  const Case cases[] = {
      {"an error status on the second add", {{"fault", "error_status"}, {"on", "add"}, {"nth", 2}}, "status:3180", false},
      {"a warning, saved", {{"fault", "warning_status"}, {"on", "add"}, {"nth", 2}}, "status:530", true},
      {"status 0 without TxnID", {{"fault", "no_txn_id"}, {"on", "CheckAddRq"}, {"nth", 2}}, "no_txn_id", true},
      {"failing before saving", {{"fault", "fail_before_save"}, {"on", "add"}, {"nth", 2}}, "processor", false},
      {"failing after saving", {{"fault", "fail_after_save"}, {"on", "add"}, {"nth", 2}}, "processor", true},
      {"no response element", {{"fault", "no_response"}, {"on", "add"}, {"nth", 2}}, "no_response", true},
      {"text that is not XML", {{"fault", "not_xml"}, {"on", "add"}, {"nth", 2}}, "not_xml", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SimCompany company;
    fault(company.simulator(), c.spec);
    auto transport = company.session();
    ASSERT_EQ(response_of(transport->process(add)).code, "0");  // the first add is untouched
    const std::string outcome = c.outcome;
    // The outcomes that throw or cannot be parsed are handled first, since response_of would
    // report broken XML as a failure of its own.
    if (outcome == "processor") {
      EXPECT_THROW(transport->process(add), qb::RequestProcessorError);
    } else {
      const std::string answer = transport->process(add);
      if (outcome == "not_xml") {
        EXPECT_THROW(qb::Answer{answer}, qb::XmlParseError);
      } else if (outcome == "no_response") {
        EXPECT_FALSE(response_of(answer).present);
      } else if (outcome == "no_txn_id") {
        EXPECT_EQ(response_of(answer).code, "0");
        EXPECT_EQ(response_of(answer).txn_id, "");
      } else {
        EXPECT_EQ("status:" + response_of(answer).code, outcome);
      }
    }
    // The first add is saved in all cases, so the count is 2 where the second was saved and 1
    // where it was not.
    EXPECT_EQ(company.simulator().state().transactions.size(), c.saved ? 2u : 1u);
  }
}

TEST(SimulatorTest, ReadFaultsAndRenames) {
  SimCompany company;
  auto& simulator = company.simulator();
  auto transport = company.session();
  fault(simulator, {{"fault", "error_status"}, {"on", "GeneralDetailReportQueryRq"}, {"nth", 1}});
  // A report gets 3120 from the same kind of fault that gives an add 3180, so the code depends on
  // the request.
  EXPECT_EQ(response_of(report(*transport, "Chequing", "2025-01-01", "2025-01-31", {"Amount"})).code, "3120");
  // nth counts requests from the start, not from when the fault is planted: the report above was
  // the first, so the next one is the second.
  fault(simulator, {{"fault", "empty_report_amount"}, {"on", "GeneralDetailReportQueryRq"}, {"nth", 2}});
  const auto rows = rows_of(report(*transport, "Chequing", "2025-01-01", "2025-01-31", {"TxnID", "Amount"}));
  // The file holds no transactions, so this single row comes from the fault itself.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("Amount"), "");

  // Both faults wait on the same request at once and go off in turn, the first with month 13 in a
  // date and the second with a record that has no amount.
  fault(simulator, {{"fault", "bad_txn_date"}, {"on", "TransactionQueryRq"}, {"nth", 1}, {"name", "Chequing"}});
  fault(simulator, {{"fault", "txn_without_amount"}, {"on", "TransactionQueryRq"}, {"nth", 2}, {"name", "Chequing"}});
  const std::string first = transport->process(qb::envelope("<TransactionQueryRq/>"));
  EXPECT_NE(first.find("<TxnDate>2025-13-01</TxnDate>"), std::string::npos);
  const std::string second = transport->process(qb::envelope("<TransactionQueryRq/>"));
  EXPECT_NE(second.find("<TxnID>ODD-1</TxnID>"), std::string::npos);
  EXPECT_EQ(second.find("<Amount>"), std::string::npos);

  // Two reports and two transaction queries have gone before, so the next request is the fifth.
  fault(simulator, {{"fault", "rename_company"}, {"on", "ProcessRequest"}, {"nth", 5}, {"name", "Birch Electric"}});
  fault(simulator, {{"fault", "move_file"}, {"on", "GetCurrentCompanyFileName"}, {"nth", 1}, {"name", "C:\\Other.QBW"}});
  EXPECT_EQ(qb::company(*transport), (qb::Company{"Maple Plumbing", "C:\\Books\\Maple.QBW"}));  // the 5th request
  // Both changes take hold after the call that sets them off: that call still gets the old name
  // and path, and the following one sees the new ones. A caller that checks the company once can
  // thus find another one on its next call.
  EXPECT_EQ(qb::company(*transport), (qb::Company{"Birch Electric", "C:\\Other.QBW"}));
}

}  // namespace
}  // namespace cw::qbsim
