#include "engine/quickbooks/transport.h"

#include <gtest/gtest.h>

#include <deque>

#include "tests/support/sim_transport.h"

namespace cw::quickbooks {
namespace {

using fixture::SimCompany;
using fixture::SimTransport;

Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// Answers given as text, for shapes the simulated company file never writes.
class ScriptedTransport : public Transport {
 public:
  // Answers are handed out front first, one for each process call. The script must hold at least
  // as many answers as the queries made, because reading the front of an empty deque is undefined.
  explicit ScriptedTransport(std::deque<std::string> answers) : answers_(std::move(answers)) {}
  void begin(const std::string&) override {}
  std::string current_file() override {
    // Logged in the same list as the requests, so that a test can check whether the file path was
    // asked for before or after a query.
    calls.push_back("current_file");
    return "C:\\Books\\Maple.QBW";
  }
  std::string process(const std::string& request) override {
    calls.push_back(request);
    // Copied out before the pop, since pop_front destroys the element that front refers to.
    std::string answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  void close() override {}
  std::vector<std::string> calls;

 private:
  std::deque<std::string> answers_;
};

// Puts the response elements inside the envelope the parser expects. The argument may hold several
// sibling elements, which is how an answer with one good and one refused response is built.
std::string answer(std::string_view response) {
  return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs>" + std::string(response) + "</QBXMLMsgsRs></QBXML>";
}

// Returns the refusal's text, or an empty string when the call went through, so comparing with ""
// asserts acceptance. An exception that is not a QuickBooksUnavailable leaves this helper, which
// is why parse errors are checked with EXPECT_THROW instead.
std::string message_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const QuickBooksUnavailable& error) {
    return error.what();
  }
  return "";
}

// The transcript runs on for the life of the simulator. A test that uses several transports on one
// simulator therefore compares the tail of this list and not the whole.
std::vector<std::string> calls_of(const qbsim::Simulator& simulator) {
  std::vector<std::string> calls;
  for (const Json& line : simulator.transcript()) calls.push_back(line["call"].get<std::string>());
  return calls;
}

TEST(TransportTest, ReasonCodesAndSentences) {
  EXPECT_EQ(code(Reason::company_mismatch), "company_file_mismatch");
  // The part before the colon selects the sentence; the detail after it does not appear in the
  // text.
  EXPECT_EQ(session_sentence("overlaps_books:overlap_through_row"),
            "The books already reach into this statement. Nothing is posted until the overlap is settled.");
  EXPECT_EQ(sentence(Reason::confirmation_mismatch), std::nullopt);
  EXPECT_EQ(session_sentence("qbxml:children of CheckAdd are out of schema order"), std::nullopt);
  // The round trip also proves the codes distinct: if two reasons shared a code, one of them would
  // come back as the other.
  for (const Reason reason : REASONS) EXPECT_EQ(reason_from_code(code(reason)), reason);
}

TEST(TransportTest, QueriesReadTheOpenCompanyFile) {
  qbsim::CompanyState state = fixture::maple_plumbing();
  // The edits below go by position in the fixture's chart, so reordering its accounts would move
  // them. Padding is trimmed, " 4000 " being read as "4000", and a number of blanks alone becomes
  // no number.
  state.accounts[0].number = " 4000 ";
  state.accounts[1].number = "   ";
  state.accounts[2].balance = dec("-1250.00");
  // An account that states no balance must read as absent, not as zero, since zero is a real
  // balance.
  state.accounts[3].states_balance = false;
  // The flag is read regardless of padding, so " false " is false, while "yes" and a missing flag
  // both stay unknown and are not taken for false.
  state.tax_codes = {{.name = "G", .taxable = "True"},   {.name = "E", .taxable = " false "},
                     {.name = "Y", .taxable = "yes"},    {.name = "Z", .taxable = std::nullopt},
                     {.name = "G", .taxable = "false"}};
  // Staples stands in two lists and must come out once, and the empty vendor name must be dropped.
  state.vendors = {"Staples", ""};
  state.other_names = {"Staples", "Owner"};
  SimCompany company(state);
  auto transport = company.session();

  EXPECT_EQ(quickbooks::company(*transport), (Company{"Maple Plumbing", "C:\\Books\\Maple.QBW"}));
  const std::vector<Account> chart = accounts(*transport);
  ASSERT_EQ(chart.size(), 7u);
  EXPECT_EQ(chart[0], (Account{"Chequing", "Bank", dec("5000.00"), "4000"}));
  EXPECT_EQ(chart[1].number, std::nullopt);
  EXPECT_EQ(chart[2].balance, dec("-1250.00"));
  EXPECT_EQ(chart[2].number, "5100");
  EXPECT_EQ(chart[3].balance, std::nullopt);
  EXPECT_EQ(chart[4].number, std::nullopt);
  // A later code of the same name replaces the earlier flag, in its place.
  EXPECT_EQ(tax_codes(*transport), (TaxCodes{{"G", false}, {"E", false}, {"Y", std::nullopt}, {"Z", std::nullopt}}));
  EXPECT_EQ(names(*transport), (std::set<std::string>{"Staples", "Acme", "Acme:Kitchen", "Jo Baker", "Owner"}));
}

TEST(TransportTest, NothingFoundIsEmptyNotAnError) {
  qbsim::CompanyState state = fixture::maple_plumbing();
  state.accounts.clear();
  state.tax_codes.clear();
  state.customers.clear();
  SimCompany company(state);
  auto transport = company.session();
  EXPECT_TRUE(accounts(*transport).empty());
  EXPECT_TRUE(tax_codes(*transport).empty());
  // With no customers the names from the other lists still arrive, so an empty list does not end
  // the gathering the way a refused one does.
  EXPECT_EQ(names(*transport), (std::set<std::string>{"Staples", "Jo Baker", "Owner"}));
}

TEST(TransportTest, ARefusedAnswerIsRefusedWhole) {
  SimCompany company;
  auto& simulator = company.simulator();
  auto transport = company.session();
  // Each fault names the request it acts on, so one set here does not disturb the other queries on
  // this session.
  simulator.control(Json{{"command", "fault"}, {"spec", {{"fault", "extra_response_500"}, {"on", "AccountQueryRq"}}}});
  EXPECT_EQ(message_of([&] { accounts(*transport); }), "QuickBooks refused a query (status 500)");
  // A refused list ends the names at once: the lists after it are not asked.
  simulator.control(Json{{"command", "fault"},
                         {"spec", {{"fault", "error_status"}, {"on", "CustomerQueryRq"}, {"code", "3100"}}}});
  EXPECT_EQ(message_of([&] { names(*transport); }), "QuickBooks refused a query (status 3100)");
  const std::vector<Json> lines = simulator.transcript();
  // The customer query being the last line of the transcript proves that nothing was sent after
  // the refusal.
  EXPECT_NE(lines.back()["request"].get<std::string>().find("CustomerQueryRq"), std::string::npos);
  simulator.control(Json{{"command", "fault"}, {"spec", {{"fault", "not_xml"}, {"on", "CompanyQueryRq"}}}});
  EXPECT_THROW(quickbooks::company(*transport), XmlParseError);
}

TEST(TransportTest, AnswerShapes) {
  struct Case {
    const char* why;
    std::string response;
    const char* refusal;  // empty: accepted
  };
  // The status is compared as text: "0 " with its trailing space is refused and quoted as it
  // stands. A good first response does not cover for a refused second one.
  const Case cases[] = {
      {"no statusCode counts as 0", answer("<AccountQueryRs><AccountRet><FullName>A</FullName></AccountRet></AccountQueryRs>"),
       ""},
      {"the comparison is exact", answer("<AccountQueryRs statusCode=\"0 \"/>"), "QuickBooks refused a query (status 0 )"},
      {"every response element is looked at",
       answer("<AccountQueryRs statusCode=\"0\"><AccountRet/></AccountQueryRs><AccountQueryRs statusCode=\"3120\"/>"),
       "QuickBooks refused a query (status 3120)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new transport for each case, because the one scripted answer is used up by the call.
    ScriptedTransport transport({c.response});
    EXPECT_EQ(message_of([&] { accounts(transport); }), c.refusal);
  }
  // An unreadable or empty balance leaves the account in the list without a balance, where a bad
  // status would refuse the whole answer. Missing names read as empty strings, and " -1250.00 " is
  // trimmed before it is parsed.
  ScriptedTransport amounts({answer(
      "<AccountQueryRs statusCode=\"0\"><AccountRet><Balance>n/a</Balance></AccountRet><AccountRet><Balance></Balance>"
      "<AccountNumber></AccountNumber></AccountRet><AccountRet><Balance> -1250.00 </Balance></AccountRet>"
      "</AccountQueryRs>")});
  const std::vector<Account> chart = accounts(amounts);
  ASSERT_EQ(chart.size(), 3u);
  EXPECT_EQ(chart[0], (Account{"", "", std::nullopt, std::nullopt}));
  EXPECT_EQ(chart[1].balance, std::nullopt);
  EXPECT_EQ(chart[2].balance, dec("-1250.00"));

  ScriptedTransport nameless({answer("<CompanyQueryRs statusCode=\"0\"/>"),
                              answer("<CompanyQueryRs statusCode=\"0\"><CompanyRet><CompanyName>First</CompanyName>"
                                     "</CompanyRet><CompanyRet><CompanyName>Second</CompanyName></CompanyRet>"
                                     "</CompanyQueryRs>")});
  // An answer without a company element gives an empty name, yet the path is still filled, because
  // it comes from current_file and not from the answer.
  EXPECT_EQ(quickbooks::company(nameless), (Company{"", "C:\\Books\\Maple.QBW"}));
  EXPECT_EQ(quickbooks::company(nameless).name, "First");
  // Entry 0 is the query itself, so the path is asked for after it.
  EXPECT_EQ(nameless.calls[1], "current_file");

  ScriptedTransport codes({answer("<SalesTaxCodeQueryRs statusCode=\"0\"><SalesTaxCodeRet><IsTaxable>true</IsTaxable>"
                                  "</SalesTaxCodeRet></SalesTaxCodeQueryRs>")});
  EXPECT_EQ(tax_codes(codes), (TaxCodes{{"", true}}));
  // Dereferencing the pointer gives an lvalue, which a non-const reference can bind to where a
  // plain temporary could not. The object lives until the end of the full expression.
  EXPECT_THROW(accounts(*std::make_unique<ScriptedTransport>(std::deque<std::string>{"not <xml"})), XmlParseError);
}

TEST(TransportTest, CloseEndsTheSessionThenTheConnection) {
  SimCompany company;
  auto& simulator = company.simulator();
  {
    // The constructor opens the connection and begin opens the session. The block ends before the
    // transcript is read, so the four calls also show that destroying a closed transport adds no
    // second close.
    SimTransport transport(simulator);
    transport.begin("");
    transport.close();
  }
  EXPECT_EQ(calls_of(simulator),
            (std::vector<std::string>{"OpenConnection2", "BeginSession", "EndSession", "CloseConnection"}));
  EXPECT_EQ(simulator.transcript()[0]["args"], Json::array({"", "Cobblewhistle", 1}));

  simulator.control(Json{{"command", "close"}});
  SimTransport unopened(simulator);
  EXPECT_EQ(message_of([&] { unopened.begin(""); }), "QuickBooks Desktop did not open a session");
  // The session never began, so close must end the connection alone, without an EndSession.
  unopened.close();
  const std::vector<std::string> after_failed = calls_of(simulator);
  // The last three calls are taken because the four from the block above are still in the
  // transcript.
  EXPECT_EQ(std::vector<std::string>(after_failed.end() - 3, after_failed.end()),
            (std::vector<std::string>{"OpenConnection2", "BeginSession", "CloseConnection"}));

  // close catches nothing: a failing EndSession never reaches CloseConnection.
  simulator.control(Json{{"command", "open"}, {"file", "C:\\Books\\Maple.QBW"}});
  simulator.control(Json{{"command", "fault"}, {"spec", {{"fault", "fail_end_session"}, {"on", "EndSession"}}}});
  SimTransport failing(simulator);
  failing.begin("");
  // The processor's own error comes through as it is, without being turned into a
  // QuickBooksUnavailable.
  EXPECT_THROW(failing.close(), RequestProcessorError);
  EXPECT_EQ(calls_of(simulator).back(), "EndSession");

  simulator.control(Json{{"command", "fault"}, {"spec", {{"fault", "refuse_connection"}, {"on", "OpenConnection2"}}}});
  // Construction alone is enough to raise the refusal, as the connection is opened there and begin
  // is never reached.
  EXPECT_EQ(message_of([&] { SimTransport refused(simulator); }), "QuickBooks Desktop did not accept a connection");
}

}  // namespace
}  // namespace cw::quickbooks
