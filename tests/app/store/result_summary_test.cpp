// What the run list says of a finished run: counted from its result, and kept beside
// the result so that a list reads no result, however long the run.
#include "app/store/result_summary.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "store_test_support.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

Json identity(const char* institution, const Json& product, const Json& account) {
  return Json{{"institution_family", {{"value", institution}}},
              {"product_type", product.is_null() ? Json(nullptr) : Json{{"value", product}}},
              {"account_label_masked", account},
              {"period_start", {{"value", "2024-01-01"}}},
              {"period_end", {{"value", "2024-01-31"}}}};
}

TEST(SummariseResult, CountsAndEachAccountAsPrintedOnce) {
  const Json result = {
      {"statements",
       {{{"disposition", "PASS"}, {"identity", identity("td", "TD Business Travel Visa", "****56")}},
        // The same account again: named once.
        {{"disposition", "FAILED"}, {"identity", identity("td", "TD Business Travel Visa", "****56")}},
        // The same account in other letters: kept apart here, as the words come later.
        {{"disposition", "PASS"}, {"identity", identity("td", "TD BUSINESS TRAVEL VISA", "****56")}},
        {{"disposition", "UNSUPPORTED"}, {"identity", nullptr}},
        {{"disposition", "UNIDENTIFIED"}, {"identity", Json::object()}},
        // No product, and an account label that is no text.
        {{"disposition", "pass"}, {"identity", identity("rbc", nullptr, 12)}},
        // An identity with nothing of an account still has one once masked.
        {{"disposition", "PASS"}, {"identity", {{"period_start", {{"value", "2024-01-01"}}}}}}}},
      {"inputs", {{{"accepted", true}}, {{"accepted", false}}, {{"accepted", nullptr}}, Json::object()}}};
  const ResultSummary summary = summarise_result(result);
  EXPECT_EQ(summary, (ResultSummary{.statement_count = 7,
                                    .pass = 3,
                                    .failed = 1,
                                    .unsupported = 1,
                                    .unidentified = 1,
                                    .refused = 1,
                                    .accounts = {{"td", "TD Business Travel Visa", "****56"},
                                                 {"td", "TD BUSINESS TRAVEL VISA", "****56"},
                                                 {"rbc", "", ""},
                                                 {"", "", ""}}}));
  EXPECT_EQ(result_summary_from_json(result_summary_json(summary)), summary);
  EXPECT_EQ(summarise_result(Json::object()), ResultSummary{});
}

TEST(SummariseResult, AKeptFormThatIsNoneIsRefused) {
  const Json kept = result_summary_json(ResultSummary{.statement_count = 1, .accounts = {{"td", "Visa", "****56"}}});
  Json no_counts = kept;
  no_counts.erase("pass");
  Json negative = kept;
  negative["refused"] = -1;
  Json no_part = kept;
  no_part["accounts"][0].erase("product");
  for (const Json& stored : {Json::array(), no_counts, negative, no_part}) {
    SCOPED_TRACE(stored.dump());
    EXPECT_THROW((void)result_summary_from_json(stored), InvalidValue);
  }
}

class KeptSummary : public ::testing::Test {
 protected:
  RunMeta done_run(const Json& result) {
    RunMeta meta = store_.create("local", {}, 1 << 20, 1 << 20);
    meta.status = std::string(STATUS_DONE);
    store_.update(meta);
    store_.save_result(meta, result.dump());
    return meta;
  }
  fs::path result_path(const RunMeta& meta) { return store_.root() / meta.run_id / "result.json"; }

  testing::TempDir temp_;
  LocalRunStore store_{temp_.path() / "runs"};
};

Json one_statement(const char* disposition) {
  return Json{{"statements", {{{"disposition", disposition}, {"identity", identity("td", "Visa", "****56")}}}}};
}

TEST_F(KeptSummary, ReadOnceThenAnsweredWithoutTheResult) {
  const RunMeta meta = done_run(one_statement("PASS"));
  const std::optional<ResultSummary> first = store_.result_summary(meta);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->pass, 1);
  // A result no list could parse, but the same file to look at: the kept summary is
  // answered, here and by a store opened anew over the same folder.
  testing::garble_keeping_stamp(result_path(meta));
  EXPECT_EQ(store_.result_summary(meta), first);
  LocalRunStore reopened(temp_.path() / "runs");
  EXPECT_EQ(reopened.result_summary(meta), first);
}

TEST_F(KeptSummary, FollowsTheResultItWasMadeFrom) {
  const RunMeta meta = done_run(one_statement("PASS"));
  ASSERT_EQ(store_.result_summary(meta)->pass, 1);
  // A result written again is summarised again.
  store_.save_result(meta, one_statement("FAILED").dump());
  EXPECT_EQ(store_.result_summary(meta)->failed, 1);
  // A result replaced by another hand, and a kept summary that does not read: both
  // read the result again rather than answer what is not its summary.
  write_file_atomic(result_path(meta), one_statement("UNSUPPORTED").dump());
  EXPECT_EQ(store_.result_summary(meta)->unsupported, 1);
  write_file_atomic(store_.root() / meta.run_id / "summary.json", "{");
  EXPECT_EQ(store_.result_summary(meta)->unsupported, 1);
  // A damaged result with nothing kept for it is an error, as reading it would be.
  write_file_atomic(result_path(meta), "{");
  EXPECT_THROW((void)store_.result_summary(meta), std::exception);
  // Without a result there is nothing to say.
  fs::remove(result_path(meta));
  EXPECT_EQ(store_.result_summary(meta), std::nullopt);
}

// The folder copied as `cp -a` copies it: the same bytes and modification times, new
// files (new inodes) in another place.
void copy_keeping_times(const fs::path& from, const fs::path& to) {
  fs::copy(from, to, fs::copy_options::recursive);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    const fs::path copied = to / fs::relative(entry.path(), from);
    struct stat before {};
    ASSERT_EQ(::stat(entry.path().c_str(), &before), 0);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, copied.c_str(), times, 0), 0);
  }
}

TEST_F(KeptSummary, KeptByAFolderCopiedWithItsTimes) {
  const RunMeta meta = done_run(one_statement("PASS"));
  const RunMeta changed = done_run(one_statement("PASS"));
  const std::optional<ResultSummary> first = store_.result_summary(meta);
  ASSERT_TRUE(first);
  ASSERT_EQ(store_.result_summary(changed)->pass, 1);
  const fs::path copy = temp_.path() / "restored";
  copy_keeping_times(store_.root(), copy);
  ASSERT_NE(file_stamp(copy / meta.run_id / "result.json")->inode, file_stamp(result_path(meta))->inode);
  // A result that could not be read in the copy: only the kept summary can answer.
  testing::garble_keeping_stamp(copy / meta.run_id / "result.json");
  // In the other run the copy's result is another, of the same size, written a second
  // later.
  const fs::path other = copy / changed.run_id / "result.json";
  struct stat before {};
  ASSERT_EQ(::stat(other.c_str(), &before), 0);
  write_file_atomic(other, one_statement("ABCD").dump());
  struct timespec times[2] = {before.st_atim, before.st_mtim};
  times[1].tv_sec += 1;
  ASSERT_EQ(::utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
  ASSERT_EQ(file_stamp(other)->size, file_stamp(result_path(changed))->size);
  LocalRunStore restored(copy);
  EXPECT_EQ(restored.result_summary(meta), first);
  const std::optional<ResultSummary> made_again = restored.result_summary(changed);
  ASSERT_TRUE(made_again);
  EXPECT_EQ(made_again->pass, 0);
  EXPECT_EQ(made_again->statement_count, 1);
}

}  // namespace
}  // namespace cw
