/*
 * Runs parse_run_with over small CSV statements written to a temporary folder and checks the
 * RunResult it gives: inputs, statements, chains and findings. The fixture writes monthly files,
 * run() turns their paths into input documents, and references follow that order, so document_1 is
 * the first path passed. Several tests swap a reader's detect or read function, or the table
 * loader, to make one input fail and then check that the others are still read. Readers go into
 * the services by address, so each must stay alive until the call returns.
 */
#include "engine/run/parse_run.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/run/chain.h"
#include "tests/engine/run/log_capture.h"
#include "tests/engine/run/run_services_fixture.h"
#include "tests/engine/run/test_readers.h"

namespace cw::run {
namespace {

using testing::input;
using testing::monthly_csv;

class ParseRun : public ::testing::Test {
 protected:
  // The default figures balance: 1000.00 + 150.00 credit - 50.00 debit = 1100.00. Passing another
  // closing balance breaks that sum without touching the rows, and another name lets two such
  // files stand side by side in one folder.
  std::filesystem::path january(const std::string& name = "jan.csv", const std::string& closing = "1100.00") {
    return folder.write(name, monthly_csv("2024-01-01", "2024-01-31", "1000.00", closing,
                                          {"2024-01-05,Deposit,credit,150.00", "2024-01-10,Coffee,debit,50.00"}));
  }
  // Opens at January's closing 1100.00 and balances by itself: 1100.00 - 25.00 = 1075.00. Moving
  // the start date opens a gap after January while the money still carries over, so a chain
  // failure can only come from the dates.
  std::filesystem::path february(const std::string& start = "2024-02-01", const std::string& name = "feb.csv") {
    return folder.write(name, monthly_csv(start, "2024-02-29", "1100.00", "1075.00", {"2024-02-03,Fee,debit,25.00"}));
  }
  // The member reader is rebuilt on each call, so one test can run the same files under two joins.
  // The services hold its address, which is why it is a member and not a temporary.
  RunResult run(const std::vector<std::filesystem::path>& paths, PeriodJoin join = PeriodJoin::kNextDay) {
    reader = testing::table_reader(join);
    std::vector<InputDocument> inputs;
    for (const auto& path : paths) inputs.push_back(input(path));
    return parse_run_with(inputs, testing::table_services({&reader}));
  }

  testing::TempFolder folder;
  Reader reader = testing::table_reader();
};

// With no inputs there is nothing left unaccounted for, so the inventory counts as complete rather
// than as a failure.
TEST_F(ParseRun, EmptyRunIsCompleteAndHoldsNothing) {
  const RunResult result = run({});
  EXPECT_TRUE(result.inputs.empty() && result.statements.empty() && result.chains.empty() && result.findings.empty());
  EXPECT_TRUE(result.inventory_complete());
}

TEST_F(ParseRun, CleanTableStatementPasses) {
  const RunResult result = run({january()});
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements[0];
  EXPECT_EQ(statement.document_ref, "document_1");
  EXPECT_EQ(statement.disposition, "PASS") << ::testing::PrintToString(statement.finding_texts());
  EXPECT_EQ(statement.acquisition_mode, "table");
  EXPECT_EQ(result.inputs[0], (InputResult{.document_ref = "document_1", .accepted = true, .page_count = 1}));
  EXPECT_TRUE(result.inventory_complete());
  // A first statement has nothing before it to join, so its chain is NOT_ASSESSED, neither a pass
  // nor a fail, and no other document is named.
  EXPECT_EQ(result.chains, (std::vector{ChainResult{"document_1", "NOT_ASSESSED", "no_predecessor_in_run"}}));
}

// The rows lead to 1100.00 while the file prints 1100.01. The value check allows no tolerance, so
// a single cent turns PASS into FAILED.
TEST_F(ParseRun, OneCentMutationFails) {
  const RunResult result = run({january("jan.csv", "1100.01")});
  ASSERT_EQ(result.statements.size(), 1u);
  EXPECT_EQ(result.statements[0].disposition, "FAILED");
  EXPECT_EQ(result.statements[0].check("value")->status, "FAIL");
}

// January ends on the 31st and February starts on the 1st. Under kNextDay that is a join; under
// kSameDay the next period would have to start on the 31st, so the same two files report
// period_gap.
TEST_F(ParseRun, ConsecutiveMonthsChainUnderTheReadersJoin) {
  const RunResult next_day = run({january(), february()}, PeriodJoin::kNextDay);
  EXPECT_EQ(next_day.statements[1].disposition, "PASS");
  EXPECT_EQ(next_day.chains[1], (ChainResult{"document_2", "PASS", "joins_predecessor", "document_1"}));
  const RunResult same_day = run({january(), february()}, PeriodJoin::kSameDay);
  EXPECT_EQ(same_day.chains[1], (ChainResult{"document_2", "FAIL", "period_gap", "document_1"}));
  // The account reference is run-local: equal within a run, never across runs.
  EXPECT_EQ(next_day.statements[0].identity->account_ref, next_day.statements[1].identity->account_ref);
  EXPECT_NE(next_day.statements[0].identity->account_ref, same_day.statements[0].identity->account_ref);
}

// A start on 2 February leaves 1 February uncovered, which is enough for period_gap. The two
// January files hold the same period under different names, so neither precedes the other and each
// chain result points at its twin.
TEST_F(ParseRun, GapAndDuplicatePeriodAreReported) {
  const RunResult gap = run({january(), february("2024-02-02")});
  EXPECT_EQ(gap.chains[1], (ChainResult{"document_2", "FAIL", "period_gap", "document_1"}));
  const RunResult duplicate = run({january(), january("copy.csv")});
  EXPECT_EQ(duplicate.chains, (std::vector{ChainResult{"document_1", "FAIL", "duplicate_period", "document_2"},
                                           ChainResult{"document_2", "FAIL", "duplicate_period", "document_1"}}));
}

// Inputs are told apart by their position and not by their path: the repeated path is not merged
// and gets a reference of its own.
TEST_F(ParseRun, SameFileTwiceIsTwoIndependentInputs) {
  const std::filesystem::path path = january();
  const RunResult result = run({path, path});
  ASSERT_EQ(result.inputs.size(), 2u);
  EXPECT_EQ(result.inputs[0].document_ref, "document_1");
  EXPECT_EQ(result.inputs[1].document_ref, "document_2");
}

// Ten inputs are the fewest that give a reference with another as its prefix: document_1 begins
// document_10. Matching statements to inputs by bare prefix would credit the tenth statement to
// the first input and upset the page count.
TEST_F(ParseRun, TenthInputNeverCountsForTheFirst) {
  std::vector<std::filesystem::path> paths;
  for (int index = 1; index <= 10; ++index) {
    paths.push_back(january("m" + std::to_string(index) + ".csv"));
  }
  const RunResult result = run(paths);
  EXPECT_EQ(result.statements[9].document_ref, "document_10");
  EXPECT_TRUE(result.inventory_complete());
}

TEST_F(ParseRun, RefusedTablesNameTheErrorType) {
  // The length of 3 keeps the NUL byte and the b after it; without it the string would end at the
  // first NUL and hold only "a". The second path is never written, so opening it fails.
  const RunResult result = run({folder.write("binary.csv", std::string("a\0b", 3)), folder.path() / "missing.csv"});
  EXPECT_EQ(result.inputs[0], (InputResult{.document_ref = "document_1", .accepted = false, .page_count = 0,
                                           .reason = "TableError"}));
  EXPECT_EQ(result.inputs[1].reason, "IoError");
  EXPECT_TRUE(result.statements.empty());
  // A refused table is told only through its input's reason. No run finding is added, but the
  // inventory is no longer complete.
  EXPECT_TRUE(result.findings.empty());
  EXPECT_FALSE(result.inventory_complete());
}

TEST_F(ParseRun, SuffixesCompareInLowerCase) {
  // Capitals take the table road; a name whose only dot begins it has no suffix.
  const RunResult result = run({january("JAN.CSV"), january(".csv")});
  EXPECT_TRUE(result.inputs[0].accepted);
  // The file holds the same valid January table as the first one, so only its name decides that it
  // is refused.
  EXPECT_EQ(result.inputs[1].reason, "ExtractionError");
}

// An exception that is not one of the expected refusals stops its own input only. The finding and
// the log line carry the exception's type but not its message, because the message may quote what
// the document says.
TEST_F(ParseRun, UnexpectedErrorIsRecordedAgainstItsInputAlone) {
  testing::LogCapture log;
  const std::filesystem::path good = january();
  const std::filesystem::path bad = january("bad.csv");
  reader = testing::table_reader();
  RunServices services = testing::table_services({&reader});
  services.load_table = [bad](const std::filesystem::path& path, std::string_view ref) {
    if (path == bad) throw std::logic_error("cell text of the client");
    return testing::load_csv(path, ref);
  };
  // The good file stands on both sides of the bad one, so document_3 shows that reading goes on
  // after the failure and that references are not renumbered.
  const RunResult result = parse_run_with({input(good), input(bad), input(good)}, services);
  EXPECT_EQ(result.inputs[1], (InputResult{.document_ref = "document_2", .accepted = false, .page_count = 0,
                                           .reason = "engine_error"}));
  EXPECT_EQ(result.findings,
            (std::vector{Finding{"input", "engine_error", "document_ref=document_2;exception=LogicError"}}));
  ASSERT_EQ(result.statements.size(), 2u);
  EXPECT_EQ(result.statements[0].disposition, "PASS");
  EXPECT_EQ(result.statements[1].document_ref, "document_3");
  EXPECT_EQ(result.statements[1].disposition, "PASS");
  EXPECT_FALSE(result.inventory_complete());
  // With one input unread, the run can't claim that document_1 has no predecessor, so the reason
  // differs from the no_predecessor_in_run of a complete run.
  EXPECT_EQ(result.chains[0].reason, "chain_inventory_incomplete");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"engine_error document_ref=document_2 exception=LogicError"});
}

// A reader that throws while reading leaves a FAILED statement under its own profile, and the
// input stays accepted. That differs from an engine_error, which leaves no statement and adds a
// run finding.
TEST_F(ParseRun, ReaderErrorKeepsTheRunGoing) {
  testing::LogCapture log;
  Reader failing = testing::table_reader();
  failing.id = "failing-table";
  failing.detect = [](const WordDocument& document) {
    // The short file has no transaction rows and stays under 20 words, while January's rows bring
    // it to 20 or more. The two detect functions split on that number, so exactly one reader
    // scores on each file.
    return document.pages[0].words.size() < 20 ? 0.95 : 0.0;  // only the short file
  };
  failing.read = [](const WordDocument&) -> std::vector<ParsedStatement> { throw std::out_of_range("row 3"); };
  Reader working = testing::table_reader();
  working.detect = [](const WordDocument& document) { return document.pages[0].words.size() >= 20 ? 0.95 : 0.0; };
  const std::filesystem::path short_file =
      folder.write("short.csv", monthly_csv("2024-03-01", "2024-03-31", "1.00", "1.00", {}));
  const RunResult result =
      parse_run_with({input(short_file), input(january())}, testing::table_services({&failing, &working}));
  ASSERT_EQ(result.statements.size(), 2u);
  const StatementResult& broken = result.statements[0];
  EXPECT_EQ(broken.disposition, "FAILED");
  EXPECT_EQ(broken.profile_id, "failing-table");
  EXPECT_EQ(broken.support_status, "EXPERIMENTAL");
  EXPECT_EQ(broken.finding_texts(),
            (std::vector<std::string>{"value:layout_generation_unknown", "counts:layout_generation_unknown",
                                      "read:reader_error"}));
  // The reader error follows the two layout findings, hence index 2. The detail gives the type
  // name IndexError for std::out_of_range and leaves out the text "row 3".
  EXPECT_EQ(broken.findings[2].detail, "reader=failing-table;exception=IndexError");
  EXPECT_EQ(broken.page_count, 1);
  EXPECT_TRUE(result.findings.empty());
  EXPECT_EQ(result.statements[1].disposition, "PASS");
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"reader_error document_ref=document_1 reader=failing-table exception=IndexError"});
}

TEST_F(ParseRun, ReaderDeclaringTheImpossibleFailsItsInputAlone) {
  // The statement checks refuse a tail beyond one day; that stops this input only,
  // and what it had read is dropped with it.
  Reader defective = testing::table_reader();
  // Detection and reading both succeed with this reader; the bad tail length only comes to light
  // when the statement is checked, so the failure is laid to the input and not to the reader.
  defective.period_tail_days = 5;
  defective.detect = [](const WordDocument& document) { return document.pages[0].words.size() < 20 ? 0.95 : 0.0; };
  Reader working = testing::table_reader();
  working.id = "working-table";
  working.detect = [](const WordDocument& document) { return document.pages[0].words.size() >= 20 ? 0.95 : 0.0; };
  const std::filesystem::path short_file =
      folder.write("short.csv", monthly_csv("2024-03-01", "2024-03-31", "1.00", "1.00", {}));
  const RunResult result =
      parse_run_with({input(short_file), input(january())}, testing::table_services({&defective, &working}));
  EXPECT_EQ(result.inputs[0].reason, "engine_error");
  EXPECT_EQ(result.findings,
            (std::vector{Finding{"input", "engine_error", "document_ref=document_1;exception=InvalidValue"}}));
  ASSERT_EQ(result.statements.size(), 1u);
  EXPECT_EQ(result.statements[0].document_ref, "document_2");
  EXPECT_EQ(result.statements[0].disposition, "PASS");
}

// Equal scores of 0.9 leave no margin, so neither reader is picked and the statement is
// UNSUPPORTED. With 0.9 against 0.7 the lead of 0.2 is enough and the first reader is used.
TEST_F(ParseRun, DetectionChoosesByMarginOrNamesTheInputUnsupported) {
  const auto run_with_scores = [&](double first, double second) {
    Reader one = testing::table_reader();
    one.detect = [first](const WordDocument&) { return first; };
    Reader two = testing::table_reader();
    two.id = "second-table";
    two.detect = [second](const WordDocument&) { return second; };
    const RunResult result = parse_run_with({input(january())}, testing::table_services({&one, &two}));
    // Returned by value, since the result it comes from ends with the lambda. at(0) throws if the
    // run gave no statement, instead of reading past the end.
    return result.statements.at(0);
  };
  const StatementResult ambiguous = run_with_scores(0.9, 0.9);
  EXPECT_EQ(ambiguous.disposition, "UNSUPPORTED");
  EXPECT_EQ(ambiguous.findings.at(2), (Finding{"detect", "reader_ambiguous", "institution=unknown"}));
  EXPECT_EQ(run_with_scores(0.9, 0.7).profile_id, std::string(testing::kTableReaderId));
}

TEST_F(ParseRun, TableNoReaderDeclaresIsUnsupported) {
  // A reader of text layers never sees table words, whatever it scores.
  const Reader text_reader = testing::fixed_reader("text-only", 1.0);
  const RunResult result =
      parse_run_with({input(january())}, testing::table_services({&text_reader}));
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements[0];
  EXPECT_EQ(statement.disposition, "UNSUPPORTED");
  EXPECT_EQ(statement.finding_texts(),
            (std::vector<std::string>{"value:layout_generation_unknown", "counts:layout_generation_unknown",
                                      "detect:reader_not_available"}));
  EXPECT_EQ(statement.page_count, 1);
  EXPECT_EQ(statement.checks.size(), 2u);
  EXPECT_TRUE(statement.integrity.checks.empty());
  // An UNSUPPORTED statement still accounts for its input's page, so the inventory is complete
  // although nothing was read.
  EXPECT_TRUE(result.inventory_complete());
}

}  // namespace
}  // namespace cw::run
