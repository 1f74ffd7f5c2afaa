/*
 * Checks the matching of statement rows with register lines, first on plain values and then
 * through a session with a simulated company file. prove pairs a row with at most one line by
 * signed amount, puts used lines out of reach of later rows, and lists what is left over in the
 * books. proof_against_books has guards to pass before it reads one report over the whole span of
 * the statements. The tests read the simulator's transcript to see which requests went out before
 * a refusal.
 */
#include "engine/quickbooks/proof.h"

#include <gtest/gtest.h>

#include "tests/engine/export/statement_fixture.h"
#include "tests/support/sim_transport.h"

namespace cw::quickbooks {
namespace {

using fixture::SimCompany;
using testing::row;

// The path that passes the file guard. A spelling in lower case with forward slashes and outer
// spaces passes too.
constexpr const char* kFile = "C:\\Books\\Maple.QBW";

Decimal dec(std::string_view text) { return Decimal::from_text(text); }
// Dereferences without a check, so the text must be a valid ISO date.
Date day(const char* text) { return *parse_iso_date(text); }

Statement statement(const char* ref, const char* start, const char* end, std::vector<Row> rows) {
  Statement out = testing::bank_statement(ref);
  out.period_start = parse_iso_date(start);
  out.period_end = parse_iso_date(end);
  out.rows = std::move(rows);
  return out;
}

// Amounts carry their sign as seen from the account: a 40.00 bank debit matches -40.00.
RegisterLine line(const char* id, const char* when, const char* amount, bool cleared) {
  return RegisterLine{id, day(when), dec(amount), cleared};
}

using S = ProofStatus;

TEST(ProveTest, TheWorkedExample) {
  // Rows 1 and 2 both look for -40.00 on March 5. Row 1 takes T9, which is cleared and on its
  // date. Row 2 is left with T10, cleared but a day later, and T11, uncleared on its own date; the
  // date wins, so it is matched_not_cleared. Row 3 has no date and finds T12 by amount within the
  // period. T10 and T13 remain, and the proof fails.
  const Statement march = statement("document_1", "2025-03-01", "2025-03-31",
                                    {row(1, "2025-03-05", "A", "40.00", DEBIT), row(2, "2025-03-05", "B", "40.00", DEBIT),
                                     row(3, "", "C", "100.00", CREDIT)});
  const Proof proof = prove({march}, {line("T9", "2025-03-05", "-40.00", true), line("T10", "2025-03-06", "-40.00", true),
                                      line("T11", "2025-03-05", "-40.00", false), line("T12", "2025-03-20", "100.00", true),
                                      line("T13", "2025-03-31", "-5.00", true)});
  EXPECT_EQ(proof.lines, (std::vector<ProofLine>{{"document_1#1", S::matched, "T9"},
                                                 {"document_1#2", S::matched_not_cleared, "T11"},
                                                 {"document_1#3", S::matched, "T12"}}));
  EXPECT_EQ(proof.books_only, (std::vector<std::string>{"T10", "T13"}));
  EXPECT_FALSE(proof.passed());
}

TEST(ProveTest, Cases) {
  const auto one = [](std::vector<Row> rows) { return statement("document_1", "2025-03-01", "2025-03-31", std::move(rows)); };
  // Sides are reversed from a bank statement: this CREDIT looks for -12.50 and the DEBIT for
  // 30.00.
  Statement card = one({row(1, "2025-03-05", "CHARGE", "12.5", CREDIT), row(2, "2025-03-06", "PAYMENT", "30.00", DEBIT)});
  card.document_kind = std::string(CARD_STATEMENT);
  Statement no_end = one({row(1, "2025-03-05", "A", "1.00", DEBIT)});
  no_end.period_end = std::nullopt;
  // books_to is the last day the books cover, itself included; nullopt sets no limit.
  struct Case {
    const char* why;
    std::vector<Statement> statements;
    std::vector<RegisterLine> lines;
    std::optional<Date> books_to;
    std::vector<ProofLine> expected;
    std::vector<std::string> books_only;
  };
  // A dated row after books_to gets after_books even where a line of its amount and date exists,
  // while an undated row is still searched for: with books_to on February 1 it matches the March
  // 10 line. Leftover lines count only from the earliest period start to the latest end, and not
  // after books_to. A used id removes both lines that bear it, but an unused one is listed once
  // per line.
  const Case cases[] = {
      {"the same date beats cleared", {one({row(1, "2025-03-05", "A", "9.00", DEBIT)})},
       {line("C", "2025-03-07", "-9.00", true), line("U", "2025-03-05", "-9.00", false)}, std::nullopt,
       {{"document_1#1", S::matched_not_cleared, "U"}}, {"C"}},
      {"ids compare as text: 1 before 9 whatever their length",
       {one({row(1, "2025-03-05", "A", "9.00", DEBIT), row(2, "2025-03-05", "B", "9.00", DEBIT)})},
       {line("9", "2025-03-05", "-9.00", true), line("10", "2025-03-05", "-9.00", true)}, std::nullopt,
       {{"document_1#1", S::matched, "10"}, {"document_1#2", S::matched, "9"}}, {}},
      {"outside the period by a day: no candidate, not books-only outside the span",
       {one({row(1, "2025-03-05", "A", "9.00", DEBIT)})},
       {line("X", "2025-02-28", "-9.00", true), line("Y", "2025-04-01", "-9.00", true)}, std::nullopt,
       {{"document_1#1", S::not_in_books}}, {}},
      {"both bounds are inside", {one({row(1, "", "A", "9.00", DEBIT), row(2, "", "B", "9.00", DEBIT)})},
       {line("A", "2025-03-01", "-9.00", true), line("B", "2025-03-31", "-9.00", true)}, std::nullopt,
       {{"document_1#1", S::matched, "A"}, {"document_1#2", S::matched, "B"}}, {}},
      {"after books_to: outside the books, still passes",
       {one({row(1, "2025-03-10", "A", "9.00", DEBIT), row(2, "2025-03-20", "B", "9.00", DEBIT)})},
       {line("A", "2025-03-10", "-9.00", true), line("L", "2025-03-25", "-1.00", false)}, day("2025-03-10"),
       {{"document_1#1", S::matched, "A"}, {"document_1#2", S::after_books}}, {}},
      {"books_to before every period", {one({row(1, "2025-03-10", "A", "9.00", DEBIT), row(2, "", "B", "9.00", DEBIT)})},
       {line("A", "2025-03-10", "-9.00", true)}, day("2025-02-01"),
       {{"document_1#1", S::after_books}, {"document_1#2", S::matched, "A"}}, {}},
      {"a statement without both dates gives nothing", {no_end}, {line("A", "2025-03-05", "-1.00", true)}, std::nullopt,
       {}, {}},
      {"one id on two lines: taken once, gone for later rows",
       {one({row(1, "2025-03-05", "A", "9.00", DEBIT), row(2, "2025-03-05", "B", "9.00", DEBIT)})},
       {line("D", "2025-03-05", "-9.00", true), line("D", "2025-03-05", "-9.00", true), line("E", "2025-03-09", "-2.00", true),
        line("E", "2025-03-09", "-2.00", true)},
       std::nullopt, {{"document_1#1", S::matched, "D"}, {"document_1#2", S::not_in_books}}, {"E", "E"}},
      {"a card charge is negative, a payment positive; 12.5 meets 12.50", {card},
       {line("P", "2025-03-06", "30.00", true), line("C", "2025-03-05", "-12.50", true)}, std::nullopt,
       {{"document_1#1", S::matched, "C"}, {"document_1#2", S::matched, "P"}}, {}},
      {"12.49 is not 12.50", {one({row(1, "2025-03-05", "A", "12.50", DEBIT)})}, {line("A", "2025-03-05", "-12.49", true)},
       std::nullopt, {{"document_1#1", S::not_in_books}}, {"A"}},
      {"statements by period end, rows by date, undated last",
       {statement("document_2", "2025-04-01", "2025-04-30", {row(1, "2025-04-09", "Z", "1.00", DEBIT)}),
        one({row(1, "", "U", "3.00", DEBIT), row(2, "2025-03-09", "L", "2.00", DEBIT), row(3, "2025-03-02", "E", "1.00", DEBIT)})},
       {}, std::nullopt,
       {{"document_1#3", S::not_in_books}, {"document_1#2", S::not_in_books}, {"document_1#1", S::not_in_books},
        {"document_2#1", S::not_in_books}},
       {}},
      {"a gap between periods is inside the span",
       {one({}), statement("document_2", "2025-05-01", "2025-05-31", {})}, {line("G", "2025-04-15", "-1.00", true)},
       std::nullopt, {}, {"G"}},
  };
  // The order of the result is compared too: statements by period end, then rows by date with
  // undated rows last, so dated rows have first pick of the lines.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Proof proof = prove(c.statements, c.lines, c.books_to);
    EXPECT_EQ(proof.lines, c.expected);
    EXPECT_EQ(proof.books_only, c.books_only);
  }
  EXPECT_TRUE(prove({}, {}).passed());
  // A matched row is not enough: one leftover line in the books fails the proof.
  EXPECT_FALSE((Proof{{{"s", S::matched, "A"}}, {"B"}}).passed());
}

// Names the requests sent since transcript index from, leaving out other session calls. The
// searched text is 23 characters long and ends with the bracket that opens the first element; the
// name then runs to the first slash or closing bracket, so an empty element and one with children
// both give a bare name.
std::vector<std::string> requests_sent(const qbsim::Simulator& simulator, std::size_t from) {
  std::vector<std::string> out;
  const std::vector<Json> lines = simulator.transcript();
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i]["call"] != "ProcessRequest") continue;
    const std::string request = lines[i]["request"].get<std::string>();
    const std::size_t start = request.find("onError=\"stopOnError\"><") + 23;
    out.push_back(request.substr(start, request.find_first_of("/>", start) - start));
  }
  return out;
}

TEST(ProofAgainstBooksTest, GuardsInOrder) {
  qbsim::CompanyState state = fixture::maple_plumbing();
  // These accounts set up the refusals: one name has an accent that is lost when sent, two
  // accounts share number 1200, and 160 characters is one over the name limit.
  state.accounts.push_back({.name = "Caf\xC3\xA9", .type = "Bank", .number = "1010"});
  state.accounts.push_back({.name = "Cafe", .type = "Bank"});
  state.accounts.push_back({.name = "Savings", .type = "Bank", .number = "1200"});
  state.accounts.push_back({.name = "Old Savings", .type = "Bank", .number = "1200"});
  state.accounts.push_back({.name = std::string(160, 's'), .type = "Bank"});
  SimCompany company(state);
  auto transport = company.session();
  const Statement january = statement("document_1", "2025-01-01", "2025-01-31", {});
  Statement undated = january;
  undated.period_end = std::nullopt;
  struct Case {
    const char* why;
    std::string file;
    std::string account;
    std::vector<Statement> statements;
    const char* refusal;
    std::vector<std::string> sent;
  };
  const std::vector<std::string> two = {"CompanyQueryRq", "AccountQueryRq"};
  // The file is checked first, and a mismatch stops before any question about accounts. Period
  // failures come after the account query, yet still before a report is requested. Savings Plus is
  // refused although Savings exists, so matching the start of a name is not enough.
  const Case cases[] = {
      {"another file, before the account query", "C:\\Books\\Birch.QBW", "Chequing", {january}, "company_file_mismatch",
       {"CompanyQueryRq"}},
      {"several accounts", " c:/books/maple.qbw ", "1200", {january}, "account_matches_several_in_company_file", two},
      {"none", kFile, "Savings Plus", {january}, "account_not_in_company_file", two},
      {"an accent, though Cafe exists", kFile, "Caf\xC3\xA9", {january}, "name_changes_when_sent", two},
      {"by number, to an accented name", kFile, "1010", {january}, "name_changes_when_sent", two},
      {"160 characters", kFile, std::string(160, 's'), {january}, "name_changes_when_sent", two},
      {"no statements", kFile, "Chequing", {}, "statement_period_not_read", two},
      {"one of three without an end", kFile, "Chequing", {january, undated, january}, "statement_period_not_read", two},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // One simulator serves all the cases, so its transcript keeps growing and each case counts
    // from here.
    const std::size_t from = company.simulator().transcript().size();
    try {
      proof_against_books(*transport, c.statements, c.file, c.account);
      // Reached only if no guard refused; the catch alone would let that pass.
      ADD_FAILURE() << "not refused";
    } catch (const ProofRefused& error) {
      EXPECT_STREQ(error.what(), c.refusal);
    }
    EXPECT_EQ(requests_sent(company.simulator(), from), c.sent);
  }
}

TEST(ProofAgainstBooksTest, ReadsTheSpanAndTheBooksAccount) {
  SimCompany company;
  auto& simulator = company.simulator();
  const auto add = [&](const char* id, const char* date, const char* amount) {
    simulator.control(Json{{"command", "add"},
                           {"transaction",
                            {{"id", id}, {"type", "Check"}, {"date", date}, {"account", "Chequing"}, {"amount", amount}}}});
  };
  // One transaction per month, so each shows whether its month is inside what is read. Only J is
  // cleared.
  add("J", "2025-01-10", "-10.00");
  add("F", "2025-02-14", "-7.00");
  add("M", "2025-03-03", "-5.00");
  add("A", "2025-04-08", "-3.00");
  simulator.control(Json{{"command", "clear"}, {"id", "J"}});
  auto transport = company.session();
  const std::size_t from = simulator.transcript().size();
  // The account is given by number. With books_to on March 2, the March 3 row becomes after_books
  // and M is not listed as left over.
  const Proof proof = proof_against_books(
      *transport,
      {statement("document_1", "2025-01-01", "2025-01-31", {row(1, "2025-01-10", "CHQ", "10.00", DEBIT)}),
       statement("document_3", "2025-03-01", "2025-03-31", {row(1, "2025-03-03", "FEE", "5.00", DEBIT)})},
      kFile, "1000", day("2025-03-02"));
  // The last call is the report. It runs from the first start to the last end and is not cut short
  // at books_to.
  const std::string report = simulator.transcript().back()["request"].get<std::string>();
  EXPECT_NE(report.find("<FromReportDate>2025-01-01</FromReportDate><ToReportDate>2025-03-31</ToReportDate>"),
            std::string::npos);
  // Company, account and one report: two statements do not cause two reads.
  EXPECT_EQ(requests_sent(simulator, from).size(), 3u);
  EXPECT_EQ(proof.lines, (std::vector<ProofLine>{{"document_1#1", S::matched, "J"}, {"document_3#1", S::after_books}}));
  EXPECT_EQ(proof.books_only, std::vector<std::string>{"F"});  // February lies between

  // The 10 widens the period on both sides: March 1 becomes February 19 and March 31 becomes April
  // 10. That takes in A on April 8 and leaves out F on February 14.
  const books_check::LedgerAccount ledger =
      books_account(*transport, statement("document_3", "2025-03-01", "2025-03-31", {}), kFile, "chequing", 10);
  EXPECT_EQ(ledger.account_id, "Chequing");
  EXPECT_EQ(ledger.read_from, day("2025-02-19"));
  EXPECT_EQ(ledger.read_to, day("2025-04-10"));
  EXPECT_EQ(ledger.balance_at_end, std::nullopt);
  EXPECT_TRUE(ledger.complete);
  ASSERT_EQ(ledger.txns.size(), 2u);
  EXPECT_EQ(ledger.txns[0], (books_check::LedgerTxn{.txn_id = "M", .when = day("2025-03-03"), .amount = dec("-5.00"),
                                                    .kind = "register"}));
  EXPECT_EQ(ledger.txns[1].txn_id, "A");
  const books_check::LedgerAccount exact =
      books_account(*transport, statement("document_3", "2025-03-01", "2025-03-31", {}), kFile, "Chequing", 0);
  EXPECT_EQ(exact.read_from, day("2025-03-01"));
  EXPECT_EQ(exact.txns.size(), 1u);

  // Set last, so the reads above run without the fault. An empty amount has to throw rather than
  // give a ledger that looks complete.
  simulator.control(Json{{"command", "fault"},
                         {"spec", {{"fault", "empty_report_amount"}, {"on", "GeneralDetailReportQueryRq"}}}});
  EXPECT_THROW(books_account(*transport, statement("document_3", "2025-03-01", "2025-03-31", {}), kFile, "Chequing", 0),
               RegisterUnreadable);
}

}  // namespace
}  // namespace cw::quickbooks
