/*
 * Checks the order of child elements in qbXML requests, first against small hand-made tables, then
 * against the shipped order file. OrderFile reads its file on first use and keeps it after a
 * successful load. The requests come from the real builders and go both to check_order and to the
 * simulated company, so the two must agree on what is accepted and what is refused.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/atomic_file.h"
#include "engine/core/hashing.h"
#include "engine/quickbooks/qbxml.h"
#include "qbsim/orders.h"
#include "tests/support/sim_transport.h"

namespace cw::quickbooks {
namespace {

Decimal dec(std::string_view text) { return Decimal::from_text(text); }
const Date kDay = *make_date(2025, 3, 4);

// Turns the outcome into text so that a table can compare it: the message of a QbxmlError, or an
// empty string when the order is accepted.
std::string fault_of(std::string_view xml, const OrderTables& tables) {
  try {
    check_order(xml, tables);
  } catch (const QbxmlError& error) {
    return error.what();
  }
  return "";
}

TEST(OrderCheckTest, HandMadeTables) {
  // The position in a list is the required order, so in E an A comes before a B. "Unchecked"
  // stands only in the second table, and Free in neither.
  const OrderTables tables{
      .orders = {{"E", {"A", "B", "C"}}, {"A", {"X"}}, {"Empty", {}}, {"Rq", {"E"}}},
      .not_in_canada = {{"E", {"C"}}, {"Unchecked", {"A"}}},
  };
  struct Case {
    const char* why;
    const char* xml;
    const char* fault;
  };
  // Faults of a single child are reported before a wrong order: in B, A, Z the step from B back to
  // A is wrong, yet Z is named. Among such faults the first in the document wins, so C before Z
  // gives the message about C. A parent is finished before its children are entered, and a text
  // may hold several top-level requests.
  const Case cases[] = {
      {"an element without an entry is not checked", "<Free><C/><A/><Z/></Free>", ""},
      {"a child may repeat", "<E><A/><B/><B/></E>", ""},
      {"children may be left out", "<E><B/></E>", ""},
      {"no children", "<E/>", ""},
      {"positions that decrease", "<E><B/><A/></E>", "children of E are out of schema order"},
      {"an unknown child wins over the order", "<E><B/><A/><Z/></E>", "Z is not a child of E in qbXML"},
      {"a listed child QuickBooks Canada ignores", "<E><A/><C/></E>", "C in E is ignored by QuickBooks Canada"},
      {"the first offending child decides", "<E><C/><Z/></E>", "C in E is ignored by QuickBooks Canada"},
      {"not_in_QBCA alone checks nothing", "<Unchecked><A/></Unchecked>", ""},
      {"an empty order refuses any child", "<Empty><A/></Empty>", "A is not a child of Empty in qbXML"},
      {"text and attributes play no part", "<E q=\"1\">text<A/>more<B/></E>", ""},
      {"the parent before its children", "<E><B/><A><Z/></A></E>", "children of E are out of schema order"},
      {"a fault in a line of the second request", "<Rq><E><A><X/></A></E></Rq><Rq><E><A><Y/></A></E></Rq>",
       "Y is not a child of A in qbXML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(fault_of(c.xml, tables), c.fault);
  }
  // XML that is not well formed raises its own error type instead of an order fault.
  EXPECT_THROW(check_order("<E><A></E>", tables), XmlParseError);
}

// Gives each test a folder of its own with a random name, removed afterwards even when an
// assertion fails.
class OrderFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("cw-order-" + random_hex(6));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(OrderFileTest, AFailedLoadKeepsNothingAndALoadedFileIsNeverReadAgain) {
  const std::filesystem::path path = folder_ / "qbxml_element_order.json";
  // The file does not exist yet, and constructing the object does not touch it; the first access
  // fails.
  OrderFile file(path);
  EXPECT_THROW(file.orders(), IoError);
  write_file_atomic(path, "{\"orders\": ");
  EXPECT_THROW(file.orders(), InvalidValue);
  write_file_atomic(path, "{\"orders\": {}}");
  // The "orders" part is valid here, but the missing second key fails the whole load. Had the
  // empty orders been kept, the lookup of "E" below would throw.
  EXPECT_THROW(file.not_in_canada(), NotFound);
  write_file_atomic(path, "{\"orders\": {\"E\": [\"A\", \"B\"]}, \"not_in_QBCA\": {}, \"other\": 1}");
  EXPECT_EQ(file.orders().at("E"), (std::vector<std::string>{"A", "B"}));
  // The order on disk is reversed, yet the answers stay A, B, because the earlier load succeeded
  // and is kept.
  write_file_atomic(path, "{\"orders\": {\"E\": [\"B\", \"A\"]}, \"not_in_QBCA\": {}}");
  EXPECT_EQ(file.orders().at("E"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(fault_of("<E><A/><B/></E>", file.tables()), "");
}

// Requests of every kind the builders make.
std::vector<std::string> every_request() {
  const Line supplies{.account = "Office Supplies", .amount = dec("40.00"), .memo = "STAPLES #123", .tax_code = "E"};
  const Line sale{.account = "Sales", .amount = dec("250.00"), .memo = "E-TRANSFER"};
  // The same line is put in twice, so repeated line elements are covered as well as single ones.
  const auto txn = [&](std::string_view verb, std::string account, Line line, std::string payee) {
    return build_txn(Txn{.verb = std::string(verb), .when = kDay, .account = std::move(account), .lines = {line, line},
                         .memo = "memo", .ref_number = "1042", .payee = std::move(payee)});
  };
  // The order of this list matters: the swaps below pick requests by index, 0 for the cheque up to
  // 4 for the journal.
  return {
      txn(CHECK, "Chequing", supplies, "Staples"),
      txn(DEPOSIT, "Chequing", sale, "Acme:Kitchen"),
      txn(CARD_CHARGE, "Visa", supplies, "Staples"),
      txn(CARD_CREDIT, "Visa", supplies, ""),
      build_journal(Journal{.when = kDay, .ref_number = "J1",
                            .lines = {{"Chequing", dec("-100.00"), "out"}, {"Rent", dec("100.00"), "rent"}}}),
  };
}

// The first `first` element and the `second` element that follows it, swapped.
std::string swapped(const std::string& request, std::string_view first, std::string_view second) {
  // Both elements must be present without attributes, the first before the second. The 3 added to
  // each name's length covers the "</" and ">" of the closing tag. In <R><A>1</A><B>2</B></R>, a
  // is 3, a_end 11 and b_end 19, which gives <R><B>2</B><A>1</A></R>. Anything between the two
  // stays between them.
  const std::size_t a = request.find("<" + std::string(first) + ">");
  const std::size_t a_end = request.find("</" + std::string(first) + ">", a) + first.size() + 3;
  // Searching from a_end passes over an element of the same name that stands earlier in the
  // request.
  const std::size_t b_end = request.find("</" + std::string(second) + ">", a_end) + second.size() + 3;
  return request.substr(0, a) + request.substr(a_end, b_end - a_end) + request.substr(a, a_end - a) +
         request.substr(b_end);
}

TEST(ShippedOrderTest, EveryBuiltRequestPassesTheFileAndTheSimulatorAndASwapFailsBoth) {
  fixture::SimCompany company;
  auto transport = company.session();
  for (const std::string& request : every_request()) {
    SCOPED_TRACE(request.substr(0, 40));
    EXPECT_NO_THROW(check_order(request));
    const std::string answer = transport->process(envelope(request));
    // Status code 0 is qbXML's answer for a request carried out without a fault.
    EXPECT_NE(answer.find("statusCode=\"0\""), std::string::npos) << answer;
  }
  struct Swap {
    std::string request;
    const char* element;
  };
  const std::vector<std::string> requests = every_request();
  // The second field names the element whose children end up out of order, which can be a line
  // inside the request and not the request itself.
  const Swap swaps[] = {
      {swapped(requests[0], "RefNumber", "TxnDate"), "CheckAdd"},
      {swapped(requests[1], "AccountRef", "Memo"), "DepositLineAdd"},
      {swapped(requests[2], "TxnDate", "RefNumber"), "CreditCardChargeAdd"},
      {swapped(requests[3], "Amount", "Memo"), "ExpenseLineAdd"},
      {swapped(requests[4], "JournalDebitLine", "JournalCreditLine"), "JournalEntryAdd"},
  };
  // Taken after the good requests were stored, so any growth from here on would come from a
  // swapped one.
  const std::size_t saved = company.simulator().state().transactions.size();
  for (const Swap& swap : swaps) {
    SCOPED_TRACE(swap.element);
    try {
      check_order(swap.request);
      ADD_FAILURE() << "the shipped file let it through";
    } catch (const QbxmlError& error) {
      EXPECT_EQ(std::string(error.what()), std::string("children of ") + swap.element + " are out of schema order");
    }
    // The simulator must refuse the whole request by throwing, not answer with an error status.
    EXPECT_THROW(transport->process(envelope(swap.request)), RequestProcessorError);
  }
  EXPECT_EQ(company.simulator().state().transactions.size(), saved);
}

TEST(ShippedOrderTest, TheShippedFileAgreesWithTheSimulatorsOwnTable) {
  const ElementOrders& shipped = element_orders();
  // Equal addresses show that both calls return the same object, not just equal contents.
  EXPECT_EQ(&shipped, &element_orders());  // loaded once, kept
  for (const std::string_view verb : VERBS) {
    EXPECT_TRUE(shipped.contains(verb)) << verb;
  }
  // The comparison goes one way: each shipped element must have the same list in the simulator,
  // while the simulator may know further elements.
  for (const auto& [element, children] : shipped) {
    SCOPED_TRACE(element);
    const auto own = qbsim::schema_orders().find(element);
    ASSERT_NE(own, qbsim::schema_orders().end());
    EXPECT_EQ(children, own->second);
  }
  for (const auto& [element, ignored] : not_in_canada()) {
    for (const std::string& child : ignored) {
      // An ignored child has to be listed in its parent's order too, since an element without an
      // order entry is not checked at all. A parent missing from the shipped orders makes at()
      // throw.
      const std::vector<std::string>& order = shipped.at(element);
      EXPECT_NE(std::find(order.begin(), order.end(), child), order.end()) << element << " " << child;
    }
  }
}

}  // namespace
}  // namespace cw::quickbooks
