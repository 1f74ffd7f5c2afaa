/*
 * Checks how run-result JSON is read into the run that views and exports use. Most tests build a
 * wire object with the fixture builders, damage or extend one part, and read it with from_wire;
 * from_run is the entry that also takes a live result, which it serialises first. Three kinds of
 * failure are kept apart: not a run result at all, a required key missing, and a value that does
 * not convert. The last tests feed the real writer's output to the reader, so that the two sides
 * cannot drift apart unnoticed.
 */
#include "engine/wire/wire_reader.h"

#include <gtest/gtest.h>

#include "engine/wire/wire.h"
#include "tests/engine/wire/golden_run.h"
#include "tests/engine/wire/wire_fixture.h"

namespace cw {
namespace {

using testing::field;
using testing::wire_chain;
using testing::wire_check;
using testing::wire_identity;
using testing::wire_input;
using testing::wire_row;
using testing::wire_run;
using testing::wire_statement;

// The one input is document_1, so a statement with that reference takes its source name,
// "statement.pdf", from it.
Json one_statement_run(const Json& statement) {
  return wire_run(Json::array({statement}), Json::array({wire_input("document_1")}));
}

TEST(FromWire, RefusesAnythingThatIsNotAV1RunResult) {
  Json other_schema = wire_run(Json::array());
  other_schema["schema"] = "cobblewhistle.documents.v1";
  Json no_schema = wire_run(Json::array());
  no_schema.erase("schema");
  // The last three are not objects at all. They must end in the same error as a wrong schema, and
  // not in whatever a key lookup on an array, a string or null would raise.
  const Json cases[] = {other_schema, no_schema, Json::array({1, 2}), Json("text"), Json(nullptr)};
  for (const Json& wire : cases) {
    SCOPED_TRACE(wire.dump());
    // Written out instead of EXPECT_THROW because the message is checked too. It is the same for
    // all five inputs and names the expected schema.
    try {
      (void)from_wire(wire);
      FAIL() << "read";
    } catch (const ExportInputError& error) {
      EXPECT_STREQ(error.what(), "not a cobblewhistle.run-result.v1 object");
    }
  }
}

TEST(FromWire, SchemaIsTestedBeforeAnythingElse) {
  // A v1-claiming object with nothing else is read far enough to miss a key,
  // and that is not the not-a-run-result error.
  const Json bare = Json{{"schema", "cobblewhistle.run-result.v1"}};
  EXPECT_THROW((void)from_wire(bare), WireShapeError);
  // EXPECT_THROW would also accept a type derived from the one named. Handlers are tried in order,
  // so with ExportInputError first, a WireShapeError that derived from it would land there and
  // fail the test.
  try {
    (void)from_wire(bare);
  } catch (const ExportInputError&) {
    FAIL() << "a missing key must stay apart from ExportInputError";
  } catch (const WireShapeError&) {
  }
}

TEST(FromWire, ReadsAStatementWithItsIdentityRowsAndControls) {
  Json statement = wire_statement("document_1");
  // The first row has everything. The second has a date that does not parse, an empty description
  // and no balance, so one reading covers both the present and the absent forms.
  statement["rows"] = Json::array({wire_row(0, "2025-01-05", "COFFEE", "4.50", "debit", "95.50"),
                                   wire_row(1, "not a date", "", "12.340", "credit")});
  const cw::Run run = from_wire(one_statement_run(statement));
  ASSERT_EQ(run.statements.size(), 1u);
  const Statement& read = run.statements[0];
  EXPECT_EQ(run.parser_version, "1.2.3");
  EXPECT_TRUE(run.inventory_complete);
  EXPECT_EQ(read.ref, "document_1");
  // The statement object holds no file name; this one comes from the input with the same
  // reference.
  EXPECT_EQ(read.source_name, "statement.pdf");
  EXPECT_EQ(read.institution, "td");
  EXPECT_EQ(read.product, "BUSINESS CHEQUING");
  EXPECT_EQ(read.account_masked, "****12");
  EXPECT_EQ(read.account_key_id, "0123456789ABCDEF");
  EXPECT_EQ(read.currency, "CAD");
  EXPECT_EQ(read.currency_source, "printed");
  EXPECT_EQ(read.period_start, make_date(2025, 1, 1));
  EXPECT_EQ(read.period_end, make_date(2025, 1, 31));
  // Opening and closing are not members of the wire statement. They are picked out of its controls
  // by control_id.
  EXPECT_EQ(read.opening, Decimal::from_text("100.00"));
  EXPECT_EQ(read.closing, Decimal::from_text("90.00"));
  EXPECT_EQ(read.page_count, 2);
  EXPECT_EQ(read.unreadable_count, 0);
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[0].date, make_date(2025, 1, 5));
  EXPECT_EQ(read.rows[0].balance, Decimal::from_text("95.50"));
  // plain() compares digits, not just value, so a reader that dropped or added a trailing zero
  // would be caught. The same goes for "12.340" below.
  EXPECT_EQ(read.rows[0].amount.plain(), "4.50");
  // A date that does not parse is absent with its text kept; no balance is absent.
  EXPECT_FALSE(read.rows[1].date.has_value());
  EXPECT_EQ(read.rows[1].date_text, "not a date");
  EXPECT_FALSE(read.rows[1].balance.has_value());
  EXPECT_EQ(read.rows[1].amount.plain(), "12.340");
  // The totals are taken from the wire and not counted again: a debit row was read, yet the count
  // is the 0 that the fixture wrote.
  EXPECT_EQ(read.row_totals.at("debit").count, 0);
}

TEST(FromWire, ExtraKeysAtAnyLevelChangeNothing) {
  Json statement = wire_statement("document_1");
  statement["rows"] = Json::array({wire_row(0, "2025-01-05", "COFFEE", "4.50", "debit")});
  const cw::Run plain = from_wire(one_statement_run(statement));
  // Unknown keys go into the run, a statement, a row and an identity, each with a different type
  // of value. The reader has to pass over them without looking at what they hold, so a writer can
  // add keys without breaking it.
  Json extra = one_statement_run(statement);
  extra["unknown"] = 1;
  extra["statements"][0]["unknown"] = Json::object();
  extra["statements"][0]["rows"][0]["unknown"] = "x";
  extra["statements"][0]["identity"]["unknown"] = Json::array();
  EXPECT_EQ(from_wire(extra), plain);
  EXPECT_EQ(from_wire(extra).statements[0], plain.statements[0]);
}

TEST(FromWire, NullIdentityLeavesEveryIdentityFieldAbsent) {
  Json statement = wire_statement("document_1", "UNIDENTIFIED", nullptr);
  statement["rows"] = Json::array({wire_row(0, "2025-01-05", "COFFEE", "4.50", "debit")});
  const Statement read = from_wire(one_statement_run(statement)).statements[0];
  // The absent fields are tested in one expression, so a single one that is present fails it.
  EXPECT_FALSE(read.institution || read.product || read.account_masked || read.account_key_id || read.currency ||
               read.currency_note || read.currency_source || read.period_start || read.period_end);
  EXPECT_EQ(read.disposition, "UNIDENTIFIED");
  // Rows do not depend on the identity: a statement nobody could identify still shows what was
  // read from it.
  EXPECT_EQ(read.rows.size(), 1u);
}

TEST(FromWire, AHandedOverWireGivesTheSameViewAndIsLeftWithoutItsStatements) {
  Json first = wire_statement("document_1.s1");
  first["rows"] = Json::array({wire_row(0, "2025-01-05", "COFFEE", "4.50", "debit")});
  Json wire = wire_run(Json::array({first, wire_statement("document_1.s2")}),
                       Json::array({wire_input("document_1", "jan.pdf")}));
  // The lending read has to come first, as the moved read below consumes the statements and leaves
  // nothing to compare with.
  const cw::Run lent = from_run(wire);
  const cw::Run handed = from_run(std::move(wire));
  EXPECT_EQ(handed, lent);
  ASSERT_EQ(handed.statements.size(), 2u);
  // The list itself keeps its two entries, each now null. The wire is still a valid object after
  // the move, but it can no longer be read as the same run.
  for (const Json& body : wire.at("statements")) EXPECT_TRUE(body.is_null());
}

TEST(FromWire, SourceNameComesFromTheInputBeforeTheDot) {
  // The reference "document_1.s2" is cut at the dot, giving document_1, so several statements from
  // one file share its name. A reference without a dot is used whole. The second input has a null
  // display name, which leaves the source name absent rather than empty.
  const Json wire = wire_run(Json::array({wire_statement("document_1.s2"), wire_statement("document_2")}),
                             Json::array({wire_input("document_1", "jan.pdf"), wire_input("document_2", nullptr)}));
  const cw::Run run = from_wire(wire);
  EXPECT_EQ(run.statements[0].input_ref, "document_1");
  EXPECT_EQ(run.statements[0].source_name, "jan.pdf");
  EXPECT_FALSE(run.statements[1].source_name.has_value());
}

// One failed or passing check and the row it should flag. -1 matches no row, since the rows in the
// test are numbered from 0.
struct FlagCase {
  const char* why;
  const char* status;
  const char* detail;
  int row;  // -1: no row flagged
};

// A detail is a list of key=value items separated by semicolons. The key must be exactly "row" and
// its value digits throughout, so "row=3a" is dropped and not read as 3, and "row=007" is row 7.
// With "row=1;row=2" the search ends at the first. FAIL is the one status here that flags; NOT_RUN
// does not, although failed_checks counts it as failed.
constexpr FlagCase kFlagCases[] = {
    {"a failed check naming row 12", "FAIL", "row=12", 12},
    {"a passing check flags nothing", "PASS", "row=12", -1},
    {"an item after another item and a semicolon", "FAIL", "page=2;row=3", 3},
    {"an item followed by another", "FAIL", "row=3;delta=1", 3},
    {"leading zeros are allowed", "FAIL", "row=007", 7},
    {"rows is another key", "FAIL", "rows=3", -1},
    {"a value that is not all digits", "FAIL", "row=3a", -1},
    {"a key that only ends in row", "FAIL", "xrow=3", -1},
    {"only the first of two rows counts", "FAIL", "row=1;row=2", 1},
    {"a not-run check flags nothing", "NOT_RUN", "row=1", -1},
};

TEST(FromWire, FailedChecksFlagTheRowTheirDetailNames) {
  for (const FlagCase& c : kFlagCases) {
    SCOPED_TRACE(c.why);
    Json statement = wire_statement("document_1");
    Json rows = Json::array();
    // Thirteen rows, 0 to 12, so that the highest row number in the cases exists.
    for (int index = 0; index < 13; ++index) rows.push_back(wire_row(index, "2025-01-05", "X", "1.00", "debit"));
    statement["rows"] = rows;
    statement["checks"] = Json::array({wire_check("running_balance", c.status, c.detail)});
    const Statement read = from_wire(one_statement_run(statement)).statements[0];
    // Goes through all rows and not just the named one, so a flag that lands on a wrong or an
    // additional row is seen as well.
    for (const Row& row : read.rows) {
      if (row.index == c.row) {
        // The flag is the id of the check that failed, which lets a reader of the row find the
        // check again.
        EXPECT_EQ(row.flags, std::vector<std::string>{"running_balance"});
      } else {
        EXPECT_TRUE(row.flags.empty()) << row.index;
      }
    }
  }
}

TEST(FromWire, StatementChecksFlagBeforeIntegrityChecks) {
  Json statement = wire_statement("document_1");
  statement["rows"] = Json::array({wire_row(0, "2025-01-05", "X", "1.00", "debit")});
  // Both checks name row 0, so the order of that row's flags shows which list was read first.
  // Statement and integrity checks end up in one list, and the integrity member records which of
  // them a check came from.
  statement["integrity"]["checks"] = Json::array({wire_check("integrity.coverage", "FAIL", "row=0")});
  statement["checks"] = Json::array({wire_check("running_balance", "FAIL", "row=0")});
  const Statement read = from_wire(one_statement_run(statement)).statements[0];
  EXPECT_EQ(read.rows[0].flags, (std::vector<std::string>{"running_balance", "integrity.coverage"}));
  ASSERT_EQ(read.checks.size(), 2u);
  EXPECT_FALSE(read.checks[0].integrity);
  EXPECT_TRUE(read.checks[1].integrity);
}

TEST(FromWire, ChainResultsMarkSubjectAndPredecessor) {
  const Json statements = Json::array({wire_statement("document_1"), wire_statement("document_2"),
                                       wire_statement("document_3")});
  // The second result fails and links document_2 to document_1. It marks both statements, each
  // naming the other in other_ref, because a gap concerns the two of them. The first and third
  // results mark nothing, as NOT_ASSESSED and PASS are not failures.
  const Json chains = Json::array({
      wire_chain("document_1", "NOT_ASSESSED", "no_predecessor_in_run"),
      wire_chain("document_2", "FAIL", "period_gap", "document_1"),
      wire_chain("document_3", "PASS", nullptr, "document_2"),
  });
  const cw::Run run = from_wire(wire_run(statements, Json::array(), chains));
  const Statement& first = run.statements[0];
  const Statement& second = run.statements[1];
  const Statement& third = run.statements[2];
  EXPECT_EQ(first.chain_findings,
            (std::vector<ChainFinding>{{.status = "FAIL", .reason = "period_gap", .other_ref = "document_2"}}));
  EXPECT_EQ(second.chain_findings,
            (std::vector<ChainFinding>{{.status = "FAIL", .reason = "period_gap", .other_ref = "document_1"}}));
  EXPECT_TRUE(third.chain_findings.empty());
  EXPECT_FALSE(reconciled(first));
  EXPECT_FALSE(reconciled(second));
  // Its predecessor has a finding, but findings do not travel along the chain: only the results a
  // statement takes part in count.
  EXPECT_TRUE(reconciled(third));
  // The chain's own status and reason come only from the result about the statement.
  EXPECT_EQ(first.chain_status, "NOT_ASSESSED");
  EXPECT_EQ(first.chain_reason, "no_predecessor_in_run");
  EXPECT_EQ(third.chain_status, "PASS");
  EXPECT_FALSE(third.chain_reason.has_value());
}

TEST(FromWire, UnknownChainStatusMarksAndASelfChainMarksOnce) {
  // WOBBLY is no known status and still marks, so an unfamiliar verdict is shown rather than taken
  // for a pass. Subject and predecessor are the same statement here; marking both sides blindly
  // would list the finding twice.
  const Json chains = Json::array({wire_chain("document_1", "WOBBLY", "odd", "document_1")});
  const cw::Run run = from_wire(wire_run(Json::array({wire_statement("document_1")}), Json::array(), chains));
  EXPECT_EQ(run.statements[0].chain_findings,
            (std::vector<ChainFinding>{{.status = "WOBBLY", .reason = "odd", .other_ref = "document_1"}}));
}

TEST(FromWire, TheLastChainResultPerStatementGivesItsChainStatus) {
  // A later result overwrites status and reason, while findings add up. The statement therefore
  // ends as NOT_ASSESSED and still carries the FAIL finding, which is why chain_status alone does
  // not tell whether the chain holds.
  const Json chains = Json::array({wire_chain("document_1", "FAIL", "period_gap"),
                                   wire_chain("document_1", "NOT_ASSESSED", "cadence_not_established")});
  const Statement read = from_wire(wire_run(Json::array({wire_statement("document_1")}), Json::array(), chains))
                             .statements[0];
  EXPECT_EQ(read.chain_status, "NOT_ASSESSED");
  EXPECT_EQ(read.chain_reason, "cadence_not_established");
  // Every marking result still counts.
  EXPECT_EQ(read.chain_findings.size(), 1u);
}

TEST(FromWire, AControlWithoutValueIsPassedOver) {
  Json statement = wire_statement("document_1");
  // A control can lack a value in two ways: the field is null, or it is an object without a
  // "value" key. Neither may stop the reading or block the later control with the same id. The
  // list replaces the fixture's controls, so there is no opening balance either.
  statement["controls"] = Json::array({Json{{"control_id", "closing_balance"}, {"value", nullptr}},
                                       Json{{"control_id", "closing_balance"}, {"value", Json::object()}},
                                       Json{{"control_id", "closing_balance"}, {"value", field("77.70")}}});
  const Statement read = from_wire(one_statement_run(statement)).statements[0];
  EXPECT_EQ(read.closing, Decimal::from_text("77.70"));
  EXPECT_FALSE(read.opening.has_value());
}

TEST(FromWire, MoneyThatIsNotADecimalStopsTheReading) {
  struct Case {
    const char* why;
    // Holds a statement, not a run; the loop wraps it before reading.
    Json wire;
  };
  Json bad_printed = wire_statement("document_1");
  Json check = wire_check("value", "PASS");
  // The check itself passes. Its printed figure is converted all the same, so the verdict does not
  // excuse text that is no decimal.
  check["printed"] = "12,00";
  bad_printed["checks"] = Json::array({check});
  Json empty_amount = wire_statement("document_1");
  empty_amount["rows"] = Json::array({wire_row(0, "2025-01-05", "X", "", "debit")});
  Json null_amount = wire_statement("document_1");
  null_amount["rows"] = Json::array({wire_row(0, "2025-01-05", "X", "1.00", "debit")});
  // A null amount is an error, unlike a null running balance: a row can lack a balance, but not
  // the money it moved.
  null_amount["rows"][0]["amount"] = nullptr;
  Json bad_count = wire_statement("document_1");
  // Counts travel as text on the wire, so they can hold something that is a number but no whole
  // one. Such a count is refused and not cut down to 1.
  bad_count["row_totals"]["debit"]["count"] = "1.5";
  const Case cases[] = {{"a printed figure with a comma", bad_printed},
                        {"an empty row amount", empty_amount},
                        {"a missing row amount", null_amount},
                        {"a count with a fraction", bad_count}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // ExportInputError is caught first, since a handler for InvalidValue would hide it if it were
    // a kind of InvalidValue.
    try {
      (void)from_wire(one_statement_run(c.wire));
      FAIL() << "read";
    } catch (const ExportInputError&) {
      FAIL() << "a conversion error is not ExportInputError";
    } catch (const InvalidValue& error) {
      // The handler would accept a derived type too, so the name that the error reports is
      // compared as well.
      EXPECT_EQ(error.type_name(), "InvalidValue");
    }
  }
}

TEST(FromWire, AMissingRequiredKeyIsItsOwnError) {
  // Required means that the key must be there. This is separate from null: the identity, for one,
  // may be null and the statement is still read.
  const char* keys[] = {"disposition", "rows", "checks", "integrity", "findings", "page_count", "document_ref"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    // Built anew for each key, so exactly one is missing at a time and the error can be blamed on
    // it.
    Json statement = wire_statement("document_1");
    statement.erase(key);
    EXPECT_THROW((void)from_wire(one_statement_run(statement)), WireShapeError);
  }
  Json no_inventory = wire_run(Json::array());
  no_inventory.erase("inventory_complete");
  EXPECT_THROW((void)from_wire(no_inventory), WireShapeError);
}

TEST(FromWire, InputsAreRefusedByTheTruthOfAccepted) {
  // accepted is judged the way a scripting language judges truth: false, null, 0 and the empty
  // string refuse an input, while true, 1 and a non-empty string accept it. The first four are
  // therefore refused, in their original order.
  const Json inputs = Json::array({
      wire_input("document_1", "a.pdf", false, "not_a_statement"),
      wire_input("document_2", nullptr, nullptr),
      wire_input("document_3", "c.pdf", 0),
      wire_input("document_4", "d.pdf", ""),
      wire_input("document_5", "e.pdf", true),
      wire_input("document_6", "f.pdf", 1),
      wire_input("document_7", "g.pdf", "yes"),
  });
  const cw::Run run = from_wire(wire_run(Json::array(), inputs));
  EXPECT_TRUE(run.statements.empty());
  ASSERT_EQ(run.refused.size(), 4u);
  EXPECT_EQ(run.refused[0], (RefusedInput{.ref = "document_1", .source_name = "a.pdf", .reason = "not_a_statement"}));
  // Null name and null reason become absent values, not empty strings.
  EXPECT_EQ(run.refused[1], (RefusedInput{.ref = "document_2", .source_name = std::nullopt, .reason = std::nullopt}));
  EXPECT_EQ(run.refused[2].ref, "document_3");
  EXPECT_EQ(run.refused[3].ref, "document_4");
}

TEST(FromRun, AStoredObjectIsReadAsItIs) {
  const Json wire = one_statement_run(wire_statement("document_1"));
  EXPECT_EQ(from_run(wire), from_wire(wire));
}

TEST(FromRun, ALiveResultIsSerialisedWithItsInputsAndKeyThenRead) {
  // The live result is empty, and the serialiser below returns a ready-made statement. A statement
  // in the run can therefore come only from what the serialiser returned.
  const RunResult live{.inputs = {}, .statements = {}, .chains = {}};
  const std::vector<InputDocument> inputs = {InputDocument::make({.path = "a.pdf", .display_name = "a.pdf"})};
  const Bytes key = bytes_of("secret");
  // These start at values that differ from the expected ones, so a serialiser that was never
  // called, or called without the inputs or key, fails the test.
  std::size_t seen_inputs = 0;
  std::optional<Bytes> seen_key;
  const ToWire serialise = [&](const RunResult&, const std::vector<InputDocument>& given,
                               const std::optional<Bytes>& account_key) {
    seen_inputs = given.size();
    seen_key = account_key;
    return one_statement_run(wire_statement("document_1"));
  };
  const cw::Run run = from_run(live, serialise, inputs, key);
  EXPECT_EQ(seen_inputs, 1u);
  EXPECT_EQ(seen_key, key);
  EXPECT_EQ(run, from_wire(one_statement_run(wire_statement("document_1"))));
}

// Written by to_wire and read straight back: every statement keeps its ref,
// disposition, rows and check verdicts, and the refused inputs are the ones not accepted.
TEST(WireRoundTrip, WhatIsWrittenReadsBackAsTheResultDecidedIt) {
  // Kept as the reference: the run read back is compared with the result's own members, not with
  // the JSON in between, so writer and reader are tested as a pair.
  const RunResult result = wire_test::golden_run();
  const cw::Run run = from_wire(to_wire(result, wire_test::golden_directory(), wire_test::golden_documents(),
                                        bytes_of(wire_test::kGoldenKey)));
  EXPECT_EQ(run.inventory_complete, result.inventory_complete());
  // Has to stop the test on a mismatch, because the loop uses one index for both lists. The row
  // counts are asserted for the same reason.
  ASSERT_EQ(run.statements.size(), result.statements.size());
  for (std::size_t index = 0; index < result.statements.size(); ++index) {
    const StatementResult& written = result.statements[index];
    const Statement& read = run.statements[index];
    SCOPED_TRACE(written.document_ref);
    EXPECT_EQ(read.ref, written.document_ref);
    EXPECT_EQ(read.disposition, written.disposition);
    EXPECT_EQ(read.support_status, written.support_status);
    EXPECT_EQ(read.page_count, written.page_count);
    ASSERT_EQ(read.rows.size(), written.rows.size());
    for (std::size_t row = 0; row < written.rows.size(); ++row) {
      EXPECT_EQ(read.rows[row].amount, written.rows[row].amount.value);
      EXPECT_EQ(read.rows[row].direction, written.rows[row].direction.value);
      EXPECT_EQ(read.rows[row].description, written.rows[row].description.value);
    }
    // Ids and statuses are gathered with the statement's checks first and the integrity checks
    // after them, the order in which the reader joins the two lists. The comparison is of ordered
    // lists, so a lost, repeated or moved check shows.
    std::vector<std::pair<std::string, std::string>> written_checks;
    for (const CheckResult& check : written.checks) written_checks.emplace_back(check.check_id, check.status);
    for (const CheckResult& check : written.integrity.checks) written_checks.emplace_back(check.check_id, check.status);
    std::vector<std::pair<std::string, std::string>> read_checks;
    for (const Check& check : read.checks) read_checks.emplace_back(check.check_id, check.status);
    EXPECT_EQ(read_checks, written_checks);
  }
  // The writer keeps refused and accepted inputs together; the reader has to split off the refused
  // ones without losing or reordering any.
  std::vector<std::string> not_accepted;
  for (const InputResult& input : result.inputs) {
    if (!input.accepted) not_accepted.push_back(input.document_ref);
  }
  std::vector<std::string> refused;
  for (const RefusedInput& input : run.refused) refused.push_back(input.ref);
  EXPECT_EQ(refused, not_accepted);
}

// The view's wire leaves the rows' evidence out: the view read from it is the view
// read from the whole wire, and what it leaves out is evidence only.
TEST(ViewWire, ReadsIntoTheViewTheWholeWireReadsInto) {
  const auto key = bytes_of(wire_test::kGoldenKey);
  const Json whole =
      to_wire(wire_test::golden_run(), wire_test::golden_directory(), wire_test::golden_documents(), key);
  const Json view_wire =
      to_view_wire(wire_test::golden_run(), wire_test::golden_directory(), wire_test::golden_documents(), key);
  // Compares the two runs after reading: whatever the shorter wire drops must be something the
  // reader does not use.
  EXPECT_EQ(from_wire(view_wire), from_wire(whole));

  // Does by hand to the whole wire what the view's wire is expected to do: each of the five row
  // fields is cut down to its value. Nothing else is touched, so the final comparison also fails
  // if the view's wire drops anything outside those fields.
  Json without_evidence = whole;
  for (Json& statement : without_evidence["statements"]) {
    for (Json& row : statement["rows"]) {
      for (const char* name : {"txn_date", "description", "amount", "direction", "running_balance"}) {
        // A row without a running balance has null there in both wires, so null stays as it is and
        // is not wrapped in an object.
        if (!row[name].is_null()) row[name] = Json::object({{"value", row[name]["value"]}});
      }
    }
  }
  EXPECT_EQ(view_wire, without_evidence);
}

}  // namespace
}  // namespace cw
