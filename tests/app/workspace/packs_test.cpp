// The month pack and the year-end pack over a real service and runs of the real engine.
#include "engine/readiness/packs/packs.h"

#include <gtest/gtest.h>

#include "app/service/http_error.h"
#include "app/workspace/downloads.h"
#include "engine/readiness/readiness/months.h"
#include "tests/app/workspace/downloads_fixture.h"
#include "tests/engine/run/log_capture.h"

namespace cw::service_test {
namespace {

using readiness::CHAIN_NOTE;

// The entries a month pack is expected to open with, in archive order. Tests append the
// certificates and notes.txt and compare the whole list, so a changed order fails as well as a
// missing entry.
const std::vector<std::string> PACK_FILES = {"readiness.txt", "exceptions.csv", "chain.csv", "exported_or_posted.csv",
                                             "lock_log.csv"};

// Counts CRLF pairs, so a last row that lacks its CRLF is not counted and a lone \n is ignored:
// "a\r\nb\r\n" gives 2, "a\r\nb" gives 1. The search resumes two characters on, past the pair just
// found.
std::size_t line_count(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++count;
  return count;
}

// A note in notes.txt ends with its own CRLF, so this text serves both as the whole file and as
// the start of one that has more notes after it.
std::string chain_note() { return std::string(CHAIN_NOTE) + "\r\n"; }

// Packs are requested over HTTP, while locks are written straight into the workspace, so a test
// depends on no route but the one it checks.
class PacksTest : public DownloadsTest {
 protected:
  Reply month_pack(const std::string& client_id, const std::string& month) {
    return get(month_path(client_id, month) + "/pack");
  }
  Reply year_pack(const std::string& client_id, const std::string& start) {
    return get("/api/workspace/clients/" + client_id + "/years/" + start + "/pack");
  }
  // Sets the flag alone in the month's stored entry; no list of expected accounts is frozen with
  // it.
  void set_lock(const std::string& client_id, const std::string& month) {
    (void)ws().update_month("local", client_id, month, [](Json& entry) { entry["locked"] = true; });
  }
};

TEST_F(PacksTest, AMonthWithoutStatementsHasTheFivePackFilesAndTheChainNote) {
  start();
  const std::string acme = client_named("Acme");
  testing::LogCapture log("cobblewhistle.workspace");
  const Reply reply = month_pack(acme, "2024-03");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.header("content-type"), "application/zip");
  EXPECT_EQ(reply.header("content-disposition"), "attachment; filename=\"month-pack_2024-03.zip\"");
  const ZipItems items = read_zip(reply.body);
  std::vector<std::string> expected = PACK_FILES;
  expected.push_back("notes.txt");
  EXPECT_EQ(names_of(items), expected);
  EXPECT_EQ(entry(items, "notes.txt"), chain_note());
  // Never locked: the header row alone.
  EXPECT_EQ(entry(items, "lock_log.csv"), readiness::lock_csv({}));
  // The comparison above uses the engine's own lock_csv, so this count separately pins that an
  // empty log is one row.
  EXPECT_EQ(line_count(entry(items, "lock_log.csv")), 1u);
  EXPECT_NE(entry(items, "readiness.txt").find("Month-end readiness: Acme, 2024-03\r\n"), std::string::npos);
  EXPECT_NE(entry(items, "readiness.txt").find("\r\nLocked: no\r\n"), std::string::npos);
  ASSERT_FALSE(log.lines().empty());
  // Six is the five fixed entries plus notes.txt.
  EXPECT_EQ(log.lines().back(), "month_pack files=6");

  // The same bad month answers 400 for a known client and 404 for an unknown one: the client is
  // settled before the month is judged.
  EXPECT_EQ(month_pack(acme, "2024-13").status, 400);
  EXPECT_EQ(month_pack("cl_abcd", "2024-13").status, 404);
}

// Four runs feed one March pack: a March statement, a failed copy of it, one that is set aside,
// and one whose gap reaches into March. The pack is then asked for again once the first run is
// swept.
TEST_F(PacksTest, CertificatesOfTheMonthsLiveStatementsAndTheirNotes) {
  start();
  const std::string acme = client_named("Acme");
  const RunMeta march = run_of(acme, march_result());
  (void)run_of(acme, failed_march_result());
  const RunMeta aside = run_of(acme, other_march_result());
  set_aside(acme, aside);
  (void)run_of(acme, gap_result());
  const std::string certificate = MARCH_STEM + "_certificate.pdf";
  // Taken before the first download, to show later that building packs leaves the books as they
  // were.
  const readiness::Readiness before = ws().readiness("local", acme, "2024-03");

  testing::LogCapture log("cobblewhistle.workspace");
  const Reply reply = month_pack(acme, "2024-03");
  ASSERT_EQ(reply.status, 200) << reply.body;
  const ZipItems items = read_zip(reply.body);
  // Certificates sit between the five fixed entries and notes.txt, which stays last.
  std::vector<std::string> expected = PACK_FILES;
  // The FAILED copy has the same stem: its certificate is still in, named apart.
  expected.push_back("certificates/" + certificate);
  expected.push_back("certificates/" + MARCH_STEM + "_certificate_2.pdf");
  expected.push_back("notes.txt");
  EXPECT_EQ(names_of(items), expected);
  EXPECT_TRUE(entry(items, "certificates/" + certificate).starts_with("%PDF-"));
  EXPECT_EQ(entry(items, "notes.txt"), chain_note());
  ASSERT_FALSE(log.lines().empty());
  // Five fixed entries, two certificates and notes.txt make 8.
  EXPECT_EQ(log.lines().back(), "month_pack files=8");

  // The gap shown in March brings its statement's chain row; the set-aside
  // statement appears nowhere.
  const std::string chain = entry(items, "chain.csv");
  // This statement runs from 14 May to 13 June, yet its row belongs in the March chain because its
  // period gap is shown there.
  EXPECT_NE(chain.find("****22,14/05/2024,13/06/2024,PASS,FAIL,period_gap\r\n"), std::string::npos) << chain;
  EXPECT_EQ(chain.find("****88"), std::string::npos) << chain;
  // The header row counts too, so four CRLFs mean three statement rows.
  EXPECT_EQ(line_count(chain), 4u) << chain;
  const ZipItems june = read_zip(month_pack(acme, "2024-06").body);
  // Five fixed entries, one certificate at index 5 and notes.txt. April, which has no certificate,
  // comes to six.
  ASSERT_EQ(june.size(), 7u);
  EXPECT_EQ(june[5].first, "certificates/" + GAP_JUNE_STEM + "_certificate.pdf");
  EXPECT_EQ(read_zip(month_pack(acme, "2024-04").body).size(), 6u);

  // A download records nothing.
  EXPECT_EQ(ws().readiness("local", acme, "2024-03").books, before.books);
  for (const auto& record : records(acme)) EXPECT_TRUE(record.events.empty()) << record.record_id;

  sweep(march);
  const ZipItems swept = read_zip(month_pack(acme, "2024-03").body);
  // With the first run gone, the failed copy's certificate is the one left, so it takes the plain
  // name and no longer needs the _2 suffix.
  EXPECT_EQ(swept[5].first, "certificates/" + certificate);
  // The swept statement leaves a note in place of its certificate. Its account label and period
  // end can still be given because the stored record outlives the run.
  EXPECT_EQ(entry(swept, "notes.txt"), chain_note() + "Certificate not available (the run was removed by retention): " +
                                           record_of(acme, march).account.label() + ", 2024-03-16\r\n");
}

// The record starts with neither date, then gets only its end. The swept note prints the end
// alone; the statement label prints start and end, so there the missing start is the question
// mark.
TEST(CertificateNotes, APeriodEndNotReadIsAQuestionMark) {
  readiness::StatementRecord record;
  record.account.institution = "TD";
  EXPECT_EQ(workspace::certificate_swept_note(record),
            "Certificate not available (the run was removed by retention): TD, ?");
  record.period_end = "2024-03-31";
  EXPECT_EQ(workspace::statement_label(record), "TD, ?-2024-03-31");
}

// The record is read once and kept while the stored result under it is changed, so each answer
// shows what printed_balance finds on disk at that moment.
TEST_F(PacksTest, APrintedBalanceIsReadFromTheStoredResultAsItIsNow) {
  start();
  const std::string acme = client_named("Acme");
  const RunMeta march = run_of(acme, march_result());
  const readiness::StatementRecord record = record_of(acme, march);
  RunStore& runs = service_->runs();
  const Principal who = LocalNoAuth::LOCAL;
  constexpr auto kClosing = workspace::PrintedEnd::kClosing;
  EXPECT_EQ(workspace::printed_balance(runs, who, record, workspace::PrintedEnd::kOpening), "1000.08");
  EXPECT_EQ(workspace::printed_balance(runs, who, record, kClosing), MARCH_CLOSING);
  // A reference that the result does not hold gives no balance, not an error.
  readiness::StatementRecord elsewhere = record;
  elsewhere.ref = "document_9";
  EXPECT_EQ(workspace::printed_balance(runs, who, elsewhere, kClosing), std::nullopt);
  // A principal other than the run's owner also gets an empty answer, the same as for a balance
  // that is not there.
  EXPECT_EQ(workspace::printed_balance(runs, Principal{.id = "someone"}, record, kClosing), std::nullopt);

  const fs::path result = run_dir(march) / "result.json";
  // A result with another schema name counts as having no balance to read.
  workspace_test::write_text(result, "{\"schema\": \"cobblewhistle.run-result.v0\"}");
  EXPECT_EQ(workspace::printed_balance(runs, who, record, kClosing), std::nullopt);
  // A v1 result damaged inside is not passed over.
  Json broken = parse_json(march_result());
  // The schema name stays valid and only the statements have the wrong type, which is why this
  // throws where the v0 result above gave nothing.
  broken["statements"] = "none";
  workspace_test::write_text(result, dumps(broken));
  EXPECT_THROW((void)workspace::printed_balance(runs, who, record, kClosing), WireShapeError);
  // First the result file alone is missing, then the whole run is swept; both give an empty
  // answer.
  fs::remove(result);
  EXPECT_EQ(workspace::printed_balance(runs, who, record, kClosing), std::nullopt);
  sweep(march);
  EXPECT_EQ(workspace::printed_balance(runs, who, record, kClosing), std::nullopt);
}

TEST_F(PacksTest, AYearWithoutRecordsStillHasEveryEntry) {
  start();
  const std::string acme = client_named("Acme");
  testing::LogCapture log("cobblewhistle.workspace");
  const Reply reply = year_pack(acme, "2024-04");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.header("content-disposition"), "attachment; filename=\"year-end-pack_2024-04_2025-03.zip\"");
  const ZipItems items = read_zip(reply.body);
  // Twelve months of two files each, then the year's chain and summary: 12 * 2 + 2 = 26. The last
  // month therefore starts at index 22.
  ASSERT_EQ(items.size(), 26u);
  EXPECT_EQ(items[0].first, "months/2024-04/readiness.txt");
  EXPECT_EQ(items[1].first, "months/2024-04/exceptions.csv");
  EXPECT_EQ(items[22].first, "months/2025-03/readiness.txt");
  EXPECT_EQ(items[23].first, "months/2025-03/exceptions.csv");
  EXPECT_EQ(items[24].first, "year_chain.csv");
  EXPECT_EQ(items[25].first, "year_summary.txt");
  EXPECT_EQ(line_count(items[24].second), 1u) << items[24].second;
  const std::string summary = items[25].second;
  // The title, a blank line, twelve months, a blank line and the chain note: 1 + 1 + 12 + 1 + 1 =
  // 16.
  EXPECT_EQ(line_count(summary), 16u);
  EXPECT_TRUE(summary.starts_with("Year-end pack: Acme, 2024-04 to 2025-03\r\n\r\n2024-04: ")) << summary;
  EXPECT_TRUE(summary.ends_with("\r\n\r\n" + chain_note())) << summary;
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back(), "year_pack months=12 accounts=0");
  EXPECT_EQ(read_zip(year_pack(acme, "2024-01").body).size(), 26u);
}

TEST_F(PacksTest, AYearsChainRunsFromThePrintedOpeningToThePrintedClosing) {
  start();
  const std::string acme = client_named("Acme");
  // run_of files the statement's record before the sweep below, so the account's chain still
  // begins in February although the printed opening can no longer be read.
  const RunMeta february = run_of(acme, february_result());
  (void)run_of(acme, march_result());
  set_lock(acme, "2024-03");
  // The account's first statement of the year was swept; its last was not.
  sweep(february);
  testing::LogCapture log("cobblewhistle.workspace");
  const Reply reply = year_pack(acme, "2024-01");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.header("content-disposition"), "attachment; filename=\"year-end-pack_2024-01_2024-12.zip\"");
  const ZipItems items = read_zip(reply.body);
  ASSERT_EQ(items.size(), 26u);
  const std::string chain = entry(items, "year_chain.csv");
  EXPECT_NE(chain.find(",printed opening of the first statement,,,,,not available\r\n"), std::string::npos) << chain;
  EXPECT_NE(chain.find(",printed closing of the last statement,,,,," + std::string(MARCH_CLOSING) + "\r\n"),
            std::string::npos)
      << chain;
  // The header, the opening, one row for each of the twelve months, the closing.
  EXPECT_EQ(line_count(chain), 15u) << chain;
  const std::string summary = entry(items, "year_summary.txt");
  const readiness::Readiness march = ws().readiness("local", acme, "2024-03");
  // The expected sentence comes from the live readiness, so the summary must agree with what the
  // workspace says of the month.
  EXPECT_NE(summary.find("\r\n2024-03: locked, " + march.sentence() + "\r\n"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("2024-02: locked"), std::string::npos) << summary;
  EXPECT_NE(entry(items, "months/2024-03/readiness.txt").find("\r\nLocked: yes\r\n"), std::string::npos);
  EXPECT_NE(entry(items, "months/2024-02/readiness.txt").find("\r\nLocked: no\r\n"), std::string::npos);
  ASSERT_FALSE(log.lines().empty());
  // Both runs hold statements of the same account, hence one account.
  EXPECT_EQ(log.lines().back(), "year_pack months=12 accounts=1");
  for (const auto& record : records(acme)) EXPECT_TRUE(record.events.empty());
}

TEST_F(PacksTest, AYearPackRefusesBeforeItHarvestsAndFailsOnAResultThatIsNotJson) {
  start();
  const std::string acme = client_named("Acme");
  // Stored and assigned, never harvested: a harvest would file its records.
  RunStore& runs = service_->runs();
  const std::vector<Upload> uploads = {};
  RunMeta meta = runs.create(LOCAL_OWNER, uploads, 1 << 20, 1 << 20);
  runs.save_result(meta, march_result());
  runs.save_extra(meta, "client", dumps(Json{{"client_id", acme}}));
  meta.status = std::string(STATUS_DONE);
  runs.update(meta);
  // A month out of range, a month of one digit and a year of two digits.
  for (const std::string start : {"2024-13", "2024-4", "24-04"}) {
    SCOPED_TRACE(start);
    const Reply refused = year_pack(acme, start);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.json()["detail"], std::string(workspace::BAD_MONTH));
  }
  // Still empty after three refusals: the start is checked before the waiting run is harvested.
  EXPECT_TRUE(records(acme).empty());
  EXPECT_EQ(year_pack("cl_0123456789abcdef", "2024-13").status, 404);

  // The records must be filed while the result is whole; only then is the file cut to a lone
  // brace, so the pack meets the damage when it reads the stored result.
  ws().harvest_run("local", meta);
  ASSERT_FALSE(records(acme).empty());
  workspace_test::write_text(run_dir(meta) / "result.json", "{");
  const Reply refused = year_pack(acme, "2024-01");
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.json()["detail"], "This client's saved files are damaged and could not be read.");
  // The failure is answered as a JSON error, not as a partly built zip.
  EXPECT_EQ(refused.header("content-type"), "application/json");
  EXPECT_EQ(month_pack(acme, "2024-03").status, 409);
}

}  // namespace
}  // namespace cw::service_test
