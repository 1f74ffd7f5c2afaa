// A generated TD Business Chequing statement through the real engine (its PDF's text
// layer, detection, the reader, the checks, the wire and the export view), coded to
// the simulated company file's accounts, dry-run, posted and proven.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/hashing.h"
#include "engine/quickbooks/proof.h"
#include "engine/quickbooks/session.h"
#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "engine/run/parse_run.h"
#include "engine/wire/wire.h"
#include "engine/wire/wire_reader.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/run_roads.h"
#include "tests/support/sim_transport.h"

namespace cw::quickbooks {
namespace {

constexpr const char* kFile = "C:\\Books\\Maple.QBW";

// Writes the generated statement as a PDF into the folder, which must already exist, parses it,
// and returns the statement as it looks after a round trip through the wire form.
Statement td_business_view(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "statement.pdf";
  fixture::write_bytes(path, fixture::to_pdf(fixture::td_business_statement(fixture::td_business_ledger())));
  run::RunServices services = run::engine_services();
  // The engine's own services are kept except for two: text extraction and page recognition are
  // replaced by test doubles.
  services.extract_pdf = testing::text_layer_extractor();
  // The masthead band's logo, as the recogniser reads it.
  services.recognise_pages = [](const std::filesystem::path&, const run::PageRequest&) {
    // The same single page comes back whatever path or pages are asked for, since both parameters
    // are ignored.
    return std::vector<OcrPage>{OcrPage{
        .number = 1,
        .width = 612,
        .height = 792,
        .boxes = {OcrBox{.x0 = 50, .y0 = 735, .x1 = 100, .y1 = 770, .text = "TD", .raw_text = "TD", .confidence = 0.99}}}};
  };
  const std::vector<InputDocument> inputs = {InputDocument::make({.path = path, .currency_assertion = "CAD"})};
  const RunResult result = run::parse_run_with(inputs, services);
  // The wire form asks this directory for the document kind of a profile and for an institution
  // named in a description; both calls go on to the engine's own functions.
  const WireDirectory directory{
      .reader_doc_kind = [](const std::optional<std::string>& profile_id) { return doc_kind_for(profile_id); },
      .institution_from_description =
          [](const std::optional<std::string>& detail) { return institution_from_description(detail); }};
  // from_run calls back with three arguments, while to_wire also needs the directory, so the
  // lambda captures it and puts it in.
  const Run run = from_run(result, [&](const RunResult& r, const std::vector<InputDocument>& i,
                                       const std::optional<Bytes>& key) { return to_wire(r, directory, i, key); },
                           inputs, bytes_of("an installation key for the test"));
  // ASSERT cannot be used in a function that returns a value, so a wrong count is only recorded
  // here. With no statement at all, at(0) throws and ends the test.
  EXPECT_EQ(run.statements.size(), 1u);
  return run.statements.at(0);
}

TEST(EndToEndTest, AGeneratedStatementIsPostedAndProven) {
  // The random suffix keeps runs at the same time from sharing, and deleting, one folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("cw-qb-e2e-" + random_hex(6));
  std::filesystem::create_directories(folder);
  const Statement statement = td_business_view(folder);
  // The statement is held in memory by now, and nothing below reads the PDF again.
  std::filesystem::remove_all(folder);
  // The memo comparison at the end relies on this: a statement that is not clean is posted with a
  // marker before its memo, so the memo would no longer equal the row's description.
  ASSERT_TRUE(reconciled(statement));
  ASSERT_TRUE(statement.opening.has_value());
  // The third posted transaction is voided later by index, so a handful of rows is needed for that
  // to be valid.
  ASSERT_GE(statement.rows.size(), 5u);

  qbsim::CompanyState state = fixture::maple_plumbing();
  state.accounts[0].opening = *statement.opening;  // the books stop where the statement starts
  fixture::SimCompany company(state);
  Codes codes;
  for (const Row& row : statement.rows) {
    // Codes are keyed by the row's own index, not its position. Debits use a numbered account name
    // with a UTF-8 middle dot and credits a lower-case name; the dry run must accept both forms.
    codes[row.index] = Coding{.account = row.direction == DEBIT ? "5100 \xC2\xB7 Office Supplies" : "sales"};
  }
  const Plan plan = plan_statement(statement, codes, "Chequing", false, "E");
  const DryRunOptions options{.statement = statement, .posting_account = "1000"};
  auto transport = company.session();
  // Posting takes the dry run and its token, so this has to come first and be ok.
  const DryRun clean = dry_run(*transport, plan, kFile, options);
  ASSERT_TRUE(clean.ok()) << (clean.problems.empty() ? "" : clean.problems[0].source + " " + clean.problems[0].reason);
  const PostResult posted = post(*transport, clean, clean.token);
  ASSERT_EQ(posted.stopped_at, std::nullopt);
  ASSERT_EQ(posted.posted.size(), statement.rows.size());

  const Proof waiting = proof_against_books(*transport, {statement}, kFile, "Chequing");
  ASSERT_EQ(waiting.lines.size(), statement.rows.size());
  // Freshly posted transactions match their rows but are not cleared in the books, so the proof
  // finds a match for each line and still does not pass. Clearing them in the simulator is what
  // turns it.
  for (const ProofLine& line : waiting.lines) EXPECT_EQ(line.status, ProofStatus::matched_not_cleared) << line.source;
  EXPECT_TRUE(waiting.books_only.empty());
  EXPECT_FALSE(waiting.passed());

  company.simulator().control(Json{{"command", "clear"}});
  EXPECT_TRUE(proof_against_books(*transport, {statement}, kFile, "Chequing").passed());

  // One posted transaction voided: the walk no longer meets the books, and leave
  // to post over them still sends nothing.
  company.simulator().control(Json{{"command", "void"}, {"id", posted.posted[2].txn_id}});
  // This grants the most leave the options offer here: existing transactions are allowed and the
  // earlier posts are named. The remaining posted rows must still block the plan.
  const DryRunOptions leave{.statement = statement,
                            .posting_account = "1000",
                            .allow_existing = true,
                            .earlier_posts = posted.posted};
  const DryRun again = dry_run(*transport, plan, kFile, leave);
  EXPECT_FALSE(again.ok());
  EXPECT_NE(std::find(again.problems.begin(), again.problems.end(),
                      Problem{statement.ref, "rows_already_in_company_file"}),
            again.problems.end());
  // The failed dry run's own token is passed, so the refusal comes from its result and not from a
  // token that does not match.
  EXPECT_THROW(post(*transport, again, again.token), PostRefused);
  const std::vector<qbsim::SimTxn> held = company.simulator().state().transactions;
  // The voided transaction stays in the list with its date and memo, so the total still equals the
  // row count. A second posting of any row would raise both this total and that row's count below.
  EXPECT_EQ(held.size(), statement.rows.size());
  for (const Row& row : statement.rows) {
    const auto same = [&](const qbsim::SimTxn& txn) { return txn.when == *row.date && txn.memo == row.description; };
    EXPECT_EQ(std::count_if(held.begin(), held.end(), same), 1) << row.index;
  }
  transport->close();
}

}  // namespace
}  // namespace cw::quickbooks
