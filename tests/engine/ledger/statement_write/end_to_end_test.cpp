// A generated TD Business Chequing statement through the real engine (its PDF's text
// layer, detection, the reader, the checks, the wire object read back), planned for a
// write into an empty import-managed bank account of an online ledger.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/hashing.h"
#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "engine/run/parse_run.h"
#include "engine/ledger/statement_write/plan.h"
#include "engine/wire/wire.h"
#include "engine/wire/wire_reader.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/run_roads.h"

namespace cw::statement_write {
namespace {

// Writes the generated PDF into `folder`, which must already exist, runs it through the engine
// with two services replaced, and returns the one statement read back from the wire object.
Statement td_business_view(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "statement.pdf";
  fixture::write_bytes(path, fixture::to_pdf(fixture::td_business_statement(fixture::td_business_ledger())));
  run::RunServices services = run::engine_services();
  services.extract_pdf = cw::testing::text_layer_extractor();
  // The masthead band's logo, as the recogniser reads it.
  services.recognise_pages = [](const std::filesystem::path&, const run::PageRequest&) {
    // Gives the same single box whatever pages are requested. The page measures 612 by 792 points,
    // which is US Letter.
    return std::vector<OcrPage>{OcrPage{
        .number = 1,
        .width = 612,
        .height = 792,
        .boxes = {OcrBox{.x0 = 50, .y0 = 735, .x1 = 100, .y1 = 770, .text = "TD", .raw_text = "TD", .confidence = 0.99}}}};
  };
  const std::vector<InputDocument> inputs = {InputDocument::make({.path = path, .currency_assertion = "CAD"})};
  const RunResult result = run::parse_run_with(inputs, services);
  const WireDirectory directory{
      .reader_doc_kind = [](const std::optional<std::string>& profile_id) { return doc_kind_for(profile_id); },
      .institution_from_description =
          [](const std::optional<std::string>& detail) { return institution_from_description(detail); }};
  // The callback captures `directory` by reference, so it may only be used while this call runs.
  const Run run = from_run(result, [&](const RunResult& r, const std::vector<InputDocument>& i,
                                       const std::optional<Bytes>& key) { return to_wire(r, directory, i, key); },
                           inputs, bytes_of("an installation key for the test"));
  // EXPECT does not stop the function, and ASSERT cannot be used where a value is returned; at(0)
  // then throws if the run held no statement.
  EXPECT_EQ(run.statements.size(), 1u);
  return run.statements.at(0);
}

TEST(StatementWriteEndToEnd, AGeneratedStatementPlansOneTransactionPerRow) {
  // The random suffix keeps runs that share the temporary directory apart.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("cw-write-e2e-" + random_hex(6));
  std::filesystem::create_directories(folder);
  const Statement statement = td_business_view(folder);
  // The statement is already in memory, so the folder can go now; a failed ASSERT below returns
  // early and would leave it behind.
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(reconciled(statement));
  ASSERT_EQ(statement.currency, "CAD");
  ASSERT_EQ(statement.document_kind, BANK_STATEMENT);
  // These optionals are dereferenced below to build the ledger's reading range and the marking.
  ASSERT_TRUE(statement.opening && statement.period_start && statement.period_end);
  // A floor on the row count keeps the loop at the end from passing with little or nothing to
  // compare.
  ASSERT_GE(statement.rows.size(), 5u);

  // A complete CAD ledger read ten days either side, holding nothing in the period.
  const books_check::LedgerAccount ledger{.account_id = "BANK1",
                                          .currency = "CAD",
                                          .balance_at_end = statement.opening,
                                          .balance_before_start = statement.opening,
                                          .txns = {},
                                          .read_from = add_days(*statement.period_start, -10),
                                          .read_to = add_days(*statement.period_end, 10)};
  // The names must match those used in the request exactly: the two row accounts, and "Exempt" for
  // the tax code. No vendors are listed.
  const publish::Lists lists{{publish::Account{"BANK1", "Chequing", "Chequing", "bank"},
                              publish::Account{"E1", "Office Supplies", "Office Supplies", "expense"},
                              publish::Account{"I1", "Sales", "Sales", "income"}},
                             {},
                             {publish::TaxCode{"T0", "Exempt", false, true, false}}};
  // The marking names the same account the plan writes to, and is dated three days before the
  // period starts, at 09:30 UTC.
  WriteRequest request{.options = WriteOptions{"Exempt"},
                       .marking = Marking{"BANK1", "owner-1", DateTime(add_days(*statement.period_start, -3), 9, 30, 0,
                                                                       0, std::chrono::seconds(0))}};
  // Codes are keyed by the row's own index, not its position in the vector. Debits go to the
  // expense account and the rest to income.
  for (const Row& row : statement.rows) request.codes[row.index] = RowCode{row.direction == "debit" ? "Office Supplies" : "Sales"};

  const WritePlan plan = plan_statement_write("c1", "run-1", statement, "BANK1", lists, ledger, request);
  // Problems are reported first and do not stop the test, so their reasons are printed even when
  // the size check below ends it.
  for (const Problem& problem : plan.problems) ADD_FAILURE() << problem.source << " " << problem.reason;
  ASSERT_EQ(plan.items.size(), statement.rows.size());
  EXPECT_EQ(plan.gate.overlap, "no_overlap");
  EXPECT_EQ(plan.token.size(), 24u);
  EXPECT_EQ(plan.token.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Items follow the statement's row order, so position i pairs them. The total equals the row's
  // amount as it stands, and the direction shows in the kind: a debit becomes "spend", another row
  // "receive".
  for (std::size_t i = 0; i < plan.items.size(); ++i) {
    const Row& row = statement.rows[i];
    EXPECT_EQ(plan.items[i].when, row.date);
    EXPECT_EQ(plan.items[i].total, row.amount);
    EXPECT_EQ(plan.items[i].kind, row.direction == "debit" ? "spend" : "receive");
    EXPECT_EQ(plan.items[i].lines[0].description, row.description);
  }
}

}  // namespace
}  // namespace cw::statement_write
