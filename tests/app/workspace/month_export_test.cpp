// A month's reconciled statements exported as one zip with a manifest, over a real
// service and runs of the real engine.
#include <gtest/gtest.h>

#include "app/clients/profile.h"
#include "app/service/http_error.h"
#include "app/workspace/api.h"
#include "app/workspace/downloads.h"
#include "engine/categorise/chart.h"
#include "tests/app/workspace/downloads_fixture.h"
#include "tests/engine/run/log_capture.h"

namespace cw::service_test {
namespace {

using workspace::LEFT_OUT_NO_RESULT;
using workspace::LEFT_OUT_NOT_RECONCILED;
using workspace::LEFT_OUT_SWEPT;

// Builds the whole JSON body of a refusal, so the tests compare a reply's full text and an extra
// field beside "detail" would fail them.
std::string detail(std::string_view sentence) { return json_text(Json{{"detail", std::string(sentence)}}); }

// Each record's events as "kind/fmt/by", by run.
std::map<std::string, std::vector<std::string>> events_by_run(const std::vector<readiness::StatementRecord>& records) {
  // An event of kind bulk_export, format xlsx, made by local, reads "bulk_export/xlsx/local"; a
  // missing format or person leaves its place empty between the slashes. Records that share a run
  // add to one list, in record order.
  std::map<std::string, std::vector<std::string>> found;
  for (const auto& record : records) {
    // Indexing creates the run's entry before any event is read, so a run without events is
    // present with an empty list. The tests' at() calls on such runs would throw otherwise.
    auto& list = found[record.run_id];
    for (const auto& event : record.events)
      list.push_back(event.kind + "/" + event.fmt.value_or("") + "/" + event.by.value_or(""));
  }
  return found;
}

using MonthExportTest = DownloadsTest;

TEST_F(MonthExportTest, TwoReconciledStatementsAndAManifestOfTheOneLeftOut) {
  start();
  const std::string acme = client_named("Acme");
  const RunMeta march = run_of(acme, march_result());
  const RunMeta other = run_of(acme, other_march_result());
  const RunMeta failed = run_of(acme, failed_march_result());
  const readiness::StatementRecord failed_record = record_of(acme, failed);
  // Both preconditions are checked up front: if the fixtures stopped giving one failed and one
  // reconciled statement, the manifest expected below would prove nothing.
  ASSERT_FALSE(failed_record.reconciled);
  ASSERT_TRUE(record_of(acme, march).reconciled);
  EXPECT_EQ(label(failed_record), "td TD Business Travel Visa ****56, 2024-02-15-2024-03-16");

  // The capture has to exist before the export is requested, or the summary checked at the end
  // would be missed.
  testing::LogCapture log("cobblewhistle.workspace");
  const Reply reply = month_export(acme, "2024-03", "?fmt=xlsx");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.header("content-type"), "application/zip");
  EXPECT_EQ(reply.header("content-disposition"), "attachment; filename=\"month-export_2024-03_xlsx.zip\"");
  const ZipItems items = read_zip(reply.body);
  EXPECT_EQ(names_of(items), (std::vector<std::string>{MARCH_STEM + ".xlsx", OTHER_STEM + ".xlsx", "manifest.txt"}));
  // An xlsx workbook is itself a zip container, so its bytes begin with the zip signature "PK".
  EXPECT_TRUE(items.front().second.starts_with("PK"));
  EXPECT_EQ(entry(items, "manifest.txt"),
            "Exported 2 reconciled statement(s) for 2024-03.\r\n"
            "Left out (not reconciled; export it from its review): " +
                label(failed_record) + "\r\n");
  // Records are read again after the export, because the ones fetched earlier would not carry its
  // events. The run that was left out must gain none.
  const auto events = events_by_run(records(acme));
  EXPECT_EQ(events.at(march.run_id), std::vector<std::string>{"bulk_export/xlsx/local"});
  EXPECT_EQ(events.at(other.run_id), std::vector<std::string>{"bulk_export/xlsx/local"});
  EXPECT_TRUE(events.at(failed.run_id).empty());
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back(), "month_export statements=2 left_out=1 fmt=xlsx");
}

TEST_F(MonthExportTest, PostingPacksOneStemTwiceAndARecordThatNoLongerReconciles) {
  start();
  const std::string acme = client_named("Acme");
  const RunMeta march = run_of(acme, march_result());
  const RunMeta again = run_of(acme, march_result());
  const RunMeta other = run_of(acme, other_march_result());
  // A posting pack names the client's QuickBooks accounts: the card each
  // statement posts to, and a confirmed head for every row.
  service_->clients().save_chart("local", acme,
                                 categorise::Chart{.accounts = {{.name = "Visa", .qb_type = "CreditCard"},
                                                                {.name = "Office", .qb_type = "Expense"}},
                                                   .source = "test"});
  (void)service_->clients().update_profile("local", acme, [&](clients::ClientProfile& profile) {
    // The run "again" needs no entry of its own: it holds the same statement as march, and its
    // files are expected in the pack with only these two accounts mapped.
    for (const RunMeta& meta : {march, other})
      profile.settings.bank_accounts.emplace_back(*record_of(acme, meta).account.key_id, "Visa");
  });
  // Coded, then harvested again in this order: the stored order is the export's.
  for (const RunMeta& meta : {march, again, other}) {
    // Coding comes before the harvest so that the harvested record reflects the coded rows. The
    // loop's order matters too: march comes before again, which decides whose files keep the plain
    // names and whose take "_2".
    code_every_row(meta, "Office");
    ws().harvest_run("local", meta);
  }

  const Reply packs = month_export(acme, "2024-03", "?fmt=qbcsv");
  ASSERT_EQ(packs.status, 200) << packs.body;
  // Both March statements share a stem, so the second's files are named apart.
  std::vector<std::string> expected;
  // The suffix goes on the file and not on the folder, so both statements share one folder:
  // checks.csv to journal.csv, then checks_2.csv to journal_2.csv. With the other statement's five
  // files and the manifest, that makes 16 names in this exact order.
  for (const std::string suffix : {"", "_2"})
    for (const char* file : {"checks", "deposits", "ccharges", "ccredits", "journal"})
      expected.push_back(MARCH_STEM + "/" + file + suffix + ".csv");
  for (const char* file : {"checks", "deposits", "ccharges", "ccredits", "journal"})
    expected.push_back(OTHER_STEM + "/" + file + ".csv");
  expected.push_back("manifest.txt");
  EXPECT_EQ(names_of(read_zip(packs.body)), expected);

  // Its record was harvested reconciled; its stored result now says otherwise, while
  // its stamp stays, so no harvest sees the change.
  const fs::path result = run_dir(other) / "result.json";
  // The stamp is taken before the write, since writing moves the file's modification time, and put
  // back after it.
  const std::int64_t stamp = workspace::mtime_ns(result);
  workspace_test::write_text(result, failed_march_result());
  workspace_test::set_mtime(result, stamp);
  const Reply sheets = month_export(acme, "2024-03", "?fmt=xlsx");
  ASSERT_EQ(sheets.status, 200) << sheets.body;
  const ZipItems items = read_zip(sheets.body);
  EXPECT_EQ(names_of(items), (std::vector<std::string>{MARCH_STEM + ".xlsx", MARCH_STEM + "_2.xlsx", "manifest.txt"}));
  // The record still says reconciled although the export left the statement out, so the export
  // must judge by the stored result and not by the record alone.
  EXPECT_TRUE(record_of(acme, other).reconciled);
  EXPECT_EQ(entry(items, "manifest.txt"), "Exported 2 reconciled statement(s) for 2024-03.\r\n" +
                                              std::string(LEFT_OUT_NOT_RECONCILED) + label(record_of(acme, other)) +
                                              "\r\n");
  const auto events = events_by_run(records(acme));
  EXPECT_EQ(events.at(march.run_id), (std::vector<std::string>{"bulk_export/qbcsv/local", "bulk_export/xlsx/local"}));
  EXPECT_EQ(events.at(again.run_id), (std::vector<std::string>{"bulk_export/qbcsv/local", "bulk_export/xlsx/local"}));
  // Only the first export is recorded for this run; being left out of the xlsx export adds
  // nothing.
  EXPECT_EQ(events.at(other.run_id), std::vector<std::string>{"bulk_export/qbcsv/local"});
}

TEST_F(MonthExportTest, RefusalsBeforeAnythingIsExported) {
  start();
  const std::string acme = client_named("Acme");
  (void)run_of(acme, march_result());
  struct Case {
    const char* why;
    std::string client_id;
    std::string month;
    std::string query;
    int status;
    std::string body;
  };
  const std::string not_read = detail(NOT_READ);
  // Some rows break two rules at once to pin which check comes first. The unknown client is asked
  // for month 2024-13 and must get 404, so the client is looked up before the month is judged.
  const std::vector<Case> cases = {
      {"a format a single run offers but a month does not", acme, "2024-03", "?fmt=certificate", 400,
       detail(workspace::FORMAT_NOT_OFFERED)},
      {"a known format of no month", acme, "2024-03", "?fmt=pdf", 400, detail(workspace::FORMAT_NOT_OFFERED)},
      {"capitals fail the query's own pattern", acme, "2024-03", "?fmt=XLSX", 400, not_read},
      {"no format at all", acme, "2024-03", "", 400, not_read},
      {"the query is read before the client is looked up", "cl_abcd", "2024-03", "?fmt=XLSX", 400, not_read},
      {"an unknown client", "cl_0123456789abcdef", "2024-13", "?fmt=xlsx", 404, detail(workspace::NO_CLIENT)},
      {"a month 13", acme, "2024-13", "?fmt=xlsx", 400, detail(workspace::BAD_MONTH)},
      {"a month with no statement", acme, "2023-05", "?fmt=xlsx", 409, detail(workspace::NO_RECONCILED)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Reply reply = month_export(c.client_id, c.month, c.query);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.body, c.body);
  }
  // The client has a single run, so the map's first entry is that run's list. It must still be
  // empty after all eight refusals.
  EXPECT_TRUE(events_by_run(records(acme)).begin()->second.empty());
}

// Each case has a client of its own, so no other statement can be exported or put its note first.
TEST_F(MonthExportTest, AMonthWithoutAReconciledStatementAnswersItsFirstNote) {
  start();
  const std::string aside = client_named("Aside");
  const RunMeta set = run_of(aside, march_result());
  set_aside(aside, set);
  const std::string failing = client_named("Failing");
  const RunMeta failed = run_of(failing, failed_march_result());
  const std::string gapped = client_named("Gapped");
  (void)run_of(gapped, gap_result());
  const auto gap_records = records(gapped);
  // One run gives two records here, the statement and the gap. Both the size and the gap are
  // asserted before they are used, as indexing or dereferencing without them would be undefined.
  ASSERT_EQ(gap_records.size(), 2u);
  ASSERT_TRUE(gap_records[1].gap);
  ASSERT_EQ(gap_records[1].gap->months(), (std::vector<std::string>{"2024-03", "2024-04"}));

  // A statement set aside leaves no note, so the answer falls back to the general sentence.
  EXPECT_EQ(month_export(aside, "2024-03", "?fmt=xlsx").body, detail(workspace::NO_RECONCILED));
  const Reply alone = month_export(failing, "2024-03", "?fmt=csv");
  EXPECT_EQ(alone.status, 409);
  // The refusal carries the same sentence and label that a manifest would list, without the line
  // ending.
  EXPECT_EQ(alone.body, detail(std::string(LEFT_OUT_NOT_RECONCILED) + label(record_of(failing, failed))));
  // A format that refuses the statement names its sentence.
  const std::string no_chart = client_named("No chart");
  const RunMeta unposted = run_of(no_chart, march_result());
  // The statement itself reconciles; the refusal comes from the format, because no chart was saved
  // for this client.
  const Reply refused = month_export(no_chart, "2024-03", "?fmt=qbcsv");
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.body, detail("Left out (QuickBooks matches accounts by name, so a QuickBooks file needs this "
                                 "client's chart of accounts. Choose the run's client and import its chart first.): " +
                                 label(record_of(no_chart, unposted))));
  // The gap is shown in March; the statement is June's.
  const Reply gap = month_export(gapped, "2024-03", "?fmt=xlsx");
  EXPECT_EQ(gap.status, 409);
  EXPECT_EQ(gap.body, detail(workspace::NO_RECONCILED));
}

TEST_F(MonthExportTest, ASweptRunAndAResultGoneOrNotARunResultAreNamed) {
  start();
  const std::string acme = client_named("Acme");
  const RunMeta swept = run_of(acme, march_result());
  const RunMeta kept = run_of(acme, other_march_result());
  const RunMeta emptied = run_of(acme, march_result());
  const RunMeta foreign = run_of(acme, march_result());
  const RunMeta damaged = run_of(acme, march_result());
  // The runs are made whole and spoiled only afterwards, so each still has a record whose label
  // the manifest can name.
  sweep(swept);
  fs::remove(run_dir(emptied) / "result.json");
  workspace_test::write_text(run_dir(foreign) / "result.json", "{\"schema\": \"cobblewhistle.run-result.v0\"}");
  Json broken = parse_json(march_result());
  // This file stays valid JSON with its own schema, but "statements" is text. It gets the same
  // note as a deleted file or a foreign schema.
  broken["statements"] = "none";
  workspace_test::write_text(run_dir(damaged) / "result.json", dumps(broken));

  const Reply reply = month_export(acme, "2024-03", "?fmt=csv");
  ASSERT_EQ(reply.status, 200) << reply.body;
  const ZipItems items = read_zip(reply.body);
  EXPECT_EQ(names_of(items), (std::vector<std::string>{OTHER_STEM + ".csv", "manifest.txt"}));
  // Notes follow the order in which the runs were made: swept, emptied, foreign, damaged. The one
  // kept run appears only in the count.
  EXPECT_EQ(entry(items, "manifest.txt"),
            "Exported 1 reconciled statement(s) for 2024-03.\r\n" + std::string(LEFT_OUT_SWEPT) +
                label(record_of(acme, swept)) + "\r\n" + std::string(LEFT_OUT_NO_RESULT) +
                label(record_of(acme, emptied)) + "\r\n" + std::string(LEFT_OUT_NO_RESULT) +
                label(record_of(acme, foreign)) + "\r\n" + std::string(LEFT_OUT_NO_RESULT) +
                label(record_of(acme, damaged)) + "\r\n");

  // A stored result that is not JSON at all is no note: the request is refused whole.
  workspace_test::write_text(run_dir(kept) / "result.json", "{");
  const Reply refused = month_export(acme, "2024-03", "?fmt=csv");
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.body, detail("This client's saved files are damaged and could not be read."));
  // One csv event, from the export that succeeded; the refused request added no second one.
  EXPECT_EQ(events_by_run(records(acme)).at(kept.run_id), std::vector<std::string>{"bulk_export/csv/local"});
}

TEST_F(MonthExportTest, APackingFailureRecordsNoEvent) {
  // The hook is set before start() so that the service already has the failing packer when the
  // request arrives.
  before_serve_ = [](Service& service) {
    service.workspace().pack_zip = [](const workspace::ZipEntries&) -> std::string {
      throw std::runtime_error("disk full");
    };
  };
  start();
  const std::string acme = client_named("Acme");
  (void)run_of(acme, march_result());
  const Reply reply = month_export(acme, "2024-03", "?fmt=xlsx");
  EXPECT_EQ(reply.status, 500);
  EXPECT_EQ(reply.body, detail(CRASHED));
  // The statement could be exported and only the packing failed, so events may be recorded only
  // once the zip has been made.
  for (const auto& record : records(acme)) EXPECT_TRUE(record.events.empty());
}

TEST(UniqueNames, RepeatedNamesAreCountedByTheNameAsItCameIn) {
  struct Case {
    const char* why;
    std::vector<std::string> in;
    std::vector<std::string> out;
  };
  // Counts go by the incoming name, and a taken result is skipped. For x.csv, x.csv, x_2.csv the
  // second becomes x_2.csv, so the third, though new as it came in, has to become x_2_2.csv. With
  // x_2.csv first, the repeated x.csv finds 2 taken and moves on to x_3.csv.
  const std::vector<Case> cases = {
      {"distinct names stay", {"a.csv", "b.csv"}, {"a.csv", "b.csv"}},
      {"the count goes before the extension", {"x.csv", "x.csv", "x.csv"}, {"x.csv", "x_2.csv", "x_3.csv"}},
      {"a name without a dot takes it at its end", {"README", "README"}, {"README", "README_2"}},
      {"the last dot of the whole name, even a folder's",
       {"v1.0/readme", "v1.0/readme"},
       {"v1.0/readme", "v1_2.0/readme"}},
      {"a name already taken by a made one takes the next count",
       {"x.csv", "x.csv", "x_2.csv"},
       {"x.csv", "x_2.csv", "x_2_2.csv"}},
      {"a made name already taken moves on", {"x_2.csv", "x.csv", "x.csv"}, {"x_2.csv", "x.csv", "x_3.csv"}},
      {"case matters", {"X.csv", "x.csv"}, {"X.csv", "x.csv"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    workspace::ZipEntries files;
    // Each entry's content is its own position, which lets the check below show that renaming
    // neither reorders entries nor swaps their contents.
    for (std::size_t index = 0; index < c.in.size(); ++index) files.emplace_back(c.in[index], std::to_string(index));
    const workspace::ZipEntries named = workspace::unique_names(files);
    // The sizes must match before the loop indexes both lists by the same position.
    ASSERT_EQ(named.size(), c.out.size());
    for (std::size_t index = 0; index < named.size(); ++index) {
      EXPECT_EQ(named[index].first, c.out[index]);
      EXPECT_EQ(named[index].second, std::to_string(index));
    }
  }
}

}  // namespace
}  // namespace cw::service_test
