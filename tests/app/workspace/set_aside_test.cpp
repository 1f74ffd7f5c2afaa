// Setting a period record aside and counting it again over a real service; both
// refused while a month the record counts in is locked.
#include <gtest/gtest.h>

#include "app/workspace/api.h"
#include "tests/app/workspace/routes_fixture.h"

namespace cw::service_test {
namespace {

using readiness::StatementRecord;

class SetAsideTest : public RoutesFixture {
 protected:
  // The order matters: the golden record used as a model exists only once the run is harvested.
  // The batch's empty second date makes its document_2 undated.
  void SetUp() override {
    start();
    acme_ = new_client("Acme");
    run_ = harvested_run(acme_);
    batch_ = harvested_batch(acme_, {"2024-03-15", ""});
    // A March statement whose gap is shown in February.
    StatementRecord record = StatementRecord::from_json(golden_record(acme_, run_));
    // The run id, the reference and the record id have to agree, since a record id is the run id,
    // a slash and the reference.
    record.run_id = SWEPT_RUN;
    record.ref = "document_1";
    record.record_id = gapped_;
    record.period_start = "2024-03-01";
    record.period_end = "2024-03-31";
    // The days missing between 31 January and 1 March are February, so this record counts in
    // February as well as in its own March.
    record.gap = readiness::Gap{.after = "2024-01-31", .before = "2024-03-01"};
    edit_periods(acme_, [&](Json& data) { data["statements"][gapped_] = record.to_json(); });
  }
  Reply aside(const std::string& record_id, const std::string& reason = "not this client's") {
    return post_json(client_path(acme_, "/records/set-aside"),
                     dumps(Json{{"record_id", record_id}, {"reason", reason}}));
  }
  // The record id travels in the query string, not in a body as it does when setting aside.
  Reply restore(const std::string& record_id) {
    return del(client_path(acme_, "/records/set-aside?record_id=" + record_id));
  }
  void lock(const std::string& month) {
    (void)ws().update_month("local", acme_, month, [](Json& entry) { entry["locked"] = true; });
  }
  // The raw text of the file, so an equal comparison shows that a refused request changed nothing
  // on disk.
  std::string stored() { return read_text(client_file(acme_, "periods.json")); }
  Json record(const std::string& section, const std::string& record_id) { return periods(acme_)[section][record_id]; }

  std::string acme_;
  RunMeta run_;
  RunMeta batch_;
  const std::string gapped_ = std::string(SWEPT_RUN) + "/document_1";
};

TEST_F(SetAsideTest, ALockedMonthOfTheRecordRefusesBothWays) {
  // Only February is locked. The statement's own period is March, so the refusal can come only
  // from its gap.
  lock("2024-02");
  const std::string before = stored();
  const Reply refused = aside(gapped_);
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.json()["detail"], std::string(workspace::LOCKED));
  EXPECT_EQ(stored(), before);

  // An undated document counts in no month: always accepted.
  lock("2024-03");
  const std::string undated = batch_.run_id + "/document_2";
  ASSERT_EQ(aside(undated).body, "{\"set_aside\":true}");
  EXPECT_EQ(record("documents", undated)["set_aside"]["by"], "local");
  EXPECT_EQ(restore(undated).body, "{\"set_aside\":false}");
  EXPECT_EQ(record("documents", undated)["set_aside"], nullptr);

  // A document dated in the locked month, set aside and restored.
  const std::string dated = batch_.run_id + "/document_1";
  // The document is dated 15 March, and March was locked above.
  EXPECT_EQ(aside(dated).status, 409);
  (void)ws().update_month("local", acme_, "2024-03", [](Json& entry) { entry["locked"] = false; });
  // March is opened just long enough to set the document aside, then locked again so that the
  // restore meets a locked month.
  ASSERT_EQ(aside(dated).status, 200);
  lock("2024-03");
  const Reply locked_restore = restore(dated);
  EXPECT_EQ(locked_restore.status, 409);
  EXPECT_EQ(locked_restore.json()["detail"], std::string(workspace::LOCKED));
  // The refused restore leaves the mark in place.
  EXPECT_FALSE(record("documents", dated)["set_aside"].is_null());
}

TEST_F(SetAsideTest, ASecondSetAsideReplacesTheFirstAndNothingElse) {
  const std::string id = run_.run_id + "/document_2";
  const Json untouched = record("statements", id);
  // The stored reason loses the spaces around it.
  ASSERT_EQ(aside(id, "  first reason  ").status, 200);
  EXPECT_EQ(record("statements", id)["set_aside"]["reason"], "first reason");
  ASSERT_EQ(aside(id, "second").status, 200);
  Json now = record("statements", id);
  EXPECT_EQ(now["set_aside"]["reason"], "second");
  EXPECT_EQ(now["set_aside"]["by"], "local");
  // With the mark put back to null the record must equal its first copy, which shows that two
  // set-asides touched no other field.
  now["set_aside"] = nullptr;
  EXPECT_EQ(now, untouched);

  // Restoring a record never set aside writes it as it was.
  const std::string other = batch_.run_id + "/document_1";
  const Json plain = record("documents", other);
  EXPECT_EQ(restore(other).body, "{\"set_aside\":false}");
  // The mark was null before and stays null, so restoring is harmless to repeat.
  EXPECT_EQ(record("documents", other), plain);
}

// Covers another client's record, malformed ids, bad bodies and an unknown client, each with its
// status and its exact message.
TEST_F(SetAsideTest, RefusalsOfTheBodyTheClientAndTheRecord) {
  const std::string birch = new_client("Birch");
  const RunMeta theirs = harvested_run(birch);
  const std::string unreadable = "The request could not be read. Check it and try again.";
  // Taken after both clients are set up and before the first refused request.
  const std::string before = stored();
  struct Case {
    std::string why;
    Reply reply;
    int status;
    std::string detail;
  };
  // Well formed but for its capital hex digits, so the 400 comes from the shape of the id and not
  // from a lookup, which would answer 404.
  const std::string upper = "20240315120000-0A1B2C3D/document_1";
  // The requests are sent while this list is built, in the order written; the loop below only
  // checks the replies. The reason "  ab  " is too short because its spaces do not count, which
  // leaves two characters.
  const std::vector<Case> cases = {
      {"another client's record", aside(theirs.run_id + "/document_2"), 404, "That record is not part of this client."},
      {"another client's restore", restore(theirs.run_id + "/document_2"), 404,
       "That record is not part of this client."},
      {"upper-case hex", aside(upper), 400, unreadable},
      {"upper-case hex restore", restore(upper), 400, unreadable},
      {"five-digit reference", aside("20240315120000-0a1b2c3d/document_12345"), 400, unreadable},
      {"no document part", restore("20240315120000-0a1b2c3d"), 400, unreadable},
      {"no record id", del(client_path(acme_, "/records/set-aside")), 400, unreadable},
      {"a short reason", aside(gapped_, "  ab  "), 400, unreadable},
      {"an undeclared key",
       post_json(client_path(acme_, "/records/set-aside"),
                 dumps(Json{{"record_id", gapped_}, {"reason", "abc"}, {"by", "x"}})),
       400, unreadable},
      {"no such client",
       post_json("/api/workspace/clients/cl_0123456789abcdef/records/set-aside",
                 dumps(Json{{"record_id", gapped_}, {"reason", "abc"}})),
       404, "That client does not exist."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.reply.status, c.status) << c.why;
    EXPECT_EQ(c.reply.json()["detail"], c.detail) << c.why;
  }
  // One comparison at the end covers all the cases: had any of them written to this client's
  // records, the text would differ.
  EXPECT_EQ(stored(), before);
}

}  // namespace
}  // namespace cw::service_test
