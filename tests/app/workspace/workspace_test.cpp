/*
 * Checks how the workspace reads, guards and changes a client's periods file and a firm's index.
 * Most cases put raw text on disk, call the workspace and compare the returned JSON or the file's
 * bytes. Reading is lenient and saving is strict: damaged text reads as empty members, yet a save
 * over it throws and leaves it in place. JSON is mostly compared through its dumped text, so the
 * order of keys counts too.
 */
#include "app/workspace/workspace.h"

#include <gtest/gtest.h>

#include "app/clients/profile.h"
#include "tests/app/workspace/workspace_fixture.h"

namespace cw::workspace_test {
namespace {

using workspace::DamagedStateFile;

// A stored statement record as the harvest writes it.
Json stored_record(const std::string& run_id, const std::string& ref) {
  // Built through the real record type, so the JSON has the members that type writes. The id joins
  // run and reference, as in "r1/document_1".
  readiness::StatementRecord record;
  record.record_id = run_id + "/" + ref;
  record.run_id = run_id;
  record.ref = ref;
  record.disposition = "reconciled";
  record.harvested_at = "2024-05-01T10:00:00";
  return record.to_json();
}

class WorkspaceStoreTest : public WorkspaceFixture {};

TEST_F(WorkspaceStoreTest, FirmIdsAreCheckedAndStayUnderTheRoot) {
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directories(elsewhere);
  // The name "linked" has nothing but allowed characters, so it must be refused for where it
  // leads: a folder beside data.
  fs::create_directory_symlink(elsewhere, clients_->root() / "linked");
  // The 65 letters are one more than the longest id accepted below; the others are empty, hold a
  // dot, slash or space, or name the parent folder.
  for (const std::string& refused : std::vector<std::string>{"", std::string(65, 'a'), "a.b", "a/b", "a b", "..", "linked"}) {
    SCOPED_TRACE(refused);
    // Caught by hand so the wording can be compared: each refusal gives the same message, whatever
    // its cause.
    try {
      (void)workspace_->tenant_dir(refused);
      ADD_FAILURE() << "accepted";
    } catch (const clients::ClientError& error) {
      EXPECT_STREQ(error.what(), "That firm is not known.");
    }
  }
  // 6 + 58 characters make exactly 64, the longest length accepted, with upper and lower case,
  // digits, underscore and hyphen all present.
  const std::string mixed = "Az09_-" + std::string(58, 'x');
  ASSERT_EQ(mixed.size(), 64u);
  for (const std::string& accepted : {std::string("local"), mixed}) {
    EXPECT_EQ(workspace_->tenant_dir(accepted), clients_->root() / accepted);
  }
}

TEST_F(WorkspaceStoreTest, PeriodsReadAsTheThreeMembersWhateverTheFileHolds) {
  const std::string id = client("Acme");
  const Json empty = Json{{"statements", Json::object()}, {"documents", Json::object()}, {"sources", Json::object()}};
  struct Case {
    const char* why;
    std::optional<std::string> text;
  };
  // No text means that the file stays absent, which an empty string could not express.
  const Case cases[] = {{"missing", std::nullopt},
                        {"an array", "[]"},
                        {"null", "null"},
                        {"invalid JSON", "{\"statements\": "},
                        {"a byte-order mark", "\xEF\xBB\xBF{\"statements\": {}}"}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.why);
    // Keeps one case's text from reaching the next. Removing a file that is not there is no error,
    // so the first turn passes as well.
    fs::remove(periods_path(id));
    if (each.text) write_text(periods_path(id), *each.text);
    const Json data = workspace_->periods("local", id);
    EXPECT_EQ(dumps(data), dumps(empty));
    EXPECT_TRUE(workspace_->statements("local", id).empty());
  }
  // The member that is present keeps its value and its place; the two missing ones are added after
  // it.
  write_text(periods_path(id), "{\"sources\": {\"runs:x\": \"1:2:3:c\"}}");
  EXPECT_EQ(dumps(workspace_->periods("local", id)),
            "{\"sources\": {\"runs:x\": \"1:2:3:c\"}, \"statements\": {}, \"documents\": {}}");
}

TEST_F(WorkspaceStoreTest, ADamagedRecordIsSkippedAndTheOthersKeepTheirOrder) {
  const std::string id = client("Acme");
  // A record without its id is damaged, though its other members are sound. It stands between good
  // ones to show that reading goes on past it.
  Json lacking = stored_record("20240501100000-0000000b", "document_1");
  lacking.erase("record_id");
  // The first sound record's id ends in c and the second's in a, so a result sorted by id would
  // come out the other way round.
  Json data = {{"statements",
                {{"b", stored_record("20240501100000-0000000c", "document_1")},
                 {"a", lacking},
                 {"c", stored_record("20240501100000-0000000a", "document_2")},
                 {"d", "not a record"}}}};
  write_text(periods_path(id), dumps(data));
  const auto records = workspace_->statements("local", id);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].record_id, "20240501100000-0000000c/document_1");
  EXPECT_EQ(records[1].record_id, "20240501100000-0000000a/document_2");
}

TEST_F(WorkspaceStoreTest, AClientWithoutItsProfileDoesNotExist) {
  const std::string id = client("Acme");
  // The client's folder stays; the missing profile alone makes the client unknown, just like the
  // id below that was not created here.
  fs::remove(clients_->root() / "local" / id / "profile.json");
  EXPECT_THROW((void)workspace_->statements("local", id), clients::ClientError);
  EXPECT_THROW((void)workspace_->document_list("local", "cl_0000000000000000"), clients::ClientError);
}

TEST_F(WorkspaceStoreTest, AFileThatCannotBeReadIsNeverReplaced) {
  const std::string id = client("Acme");
  for (const std::string damaged : {"[]", "null", "{", "\xEF\xBB\xBF{}", "{\"sources\": []}"}) {
    SCOPED_TRACE(damaged);
    write_text(periods_path(id), damaged);
    // Text such as "[]" reads as three empty members, so a save that looked only at its argument
    // would wipe the file. The refusal must come from checking what is on disk.
    EXPECT_THROW(workspace_->save_periods("local", id, workspace_->periods("local", id)), DamagedStateFile);
    EXPECT_EQ(file_text(periods_path(id)), damaged);
    // The last text is an object and is wrong just in the type of a periods member, so the index
    // gets a bare number in its place.
    write_text(index_path(), damaged == "{\"sources\": []}" ? "7" : damaged);
    EXPECT_THROW(workspace_->save_index("local", Json{{"runs:x", id}}), DamagedStateFile);
  }
  // A strange record inside a well-formed member does not count as damage, so this save goes
  // through. It writes exactly what it was given, without adding the missing members.
  write_text(periods_path(id), "{\"statements\": {\"x\": 1}}");
  workspace_->save_periods("local", id, Json::object());
  EXPECT_EQ(file_text(periods_path(id)), "{}");
}

TEST_F(WorkspaceStoreTest, DroppingASourceKeepsOtherSourcesAndStrangeRecords) {
  const std::string id = client("Acme");
  Json document = {{"record_id", "b1/document_1"}, {"batch_id", "b1"}};
  // The entry "odd" has no run id to match, so it cannot be shown to belong to the dropped run and
  // has to stay.
  Json data = {{"statements",
                {{"r1/document_1", stored_record("r1", "document_1")},
                 {"odd", "no object"},
                 {"r2/document_1", stored_record("r2", "document_1")}}},
               {"documents", {{"b1/document_1", document}}},
               {"sources", {{"runs:r1", "s1"}, {"runs:r2", "s2"}}}};
  write_text(periods_path(id), dumps(data));
  {
    // drop_source has to work for a caller that already holds the workspace's lock; the later
    // calls are made without it.
    std::lock_guard hold(workspace_->lock());
    workspace_->drop_source("local", id, "runs:r1");
  }
  const Json after = periods(id);
  EXPECT_EQ(dumps(after["statements"]),
            dumps(Json{{"odd", "no object"}, {"r2/document_1", stored_record("r2", "document_1")}}));
  EXPECT_EQ(after["documents"].size(), 1u);
  EXPECT_EQ(dumps(after["sources"]), "{\"runs:r2\": \"s2\"}");
  // A batch's key takes document records only, and saves even when nothing matched.
  workspace_->drop_source("local", id, "documents:b1");
  EXPECT_TRUE(periods(id)["documents"].empty());
  EXPECT_EQ(periods(id)["statements"].size(), 2u);
  // One second after the epoch is a time no new write would give, so a changed time proves that
  // the file was written even though nothing in it matched.
  set_mtime(periods_path(id), 1'000'000'000);
  workspace_->drop_source("local", id, "documents:b9");
  EXPECT_NE(workspace::mtime_ns(periods_path(id)), 1'000'000'000);
}

}  // namespace
}  // namespace cw::workspace_test
