/*
 * Checks how a client's month entries are read from its workspace.json and written back. Tests put
 * raw text at state_path(), call month_state, locked_months, expected or update_month on the
 * workspace, and compare either the answer or the file's text. The text is written by hand so that
 * it can hold malformed shapes. Asking which months are locked is the stricter read: it refuses a
 * file in which month_state still answers for a sound month.
 */
#include "app/workspace/workspace.h"

#include <gtest/gtest.h>

#include "tests/app/workspace/workspace_fixture.h"

namespace cw::workspace_test {
namespace {

class MonthStateTest : public WorkspaceFixture {
 protected:
  void SetUp() override { a_ = client("Acme"); }
  fs::path state_path() const { return clients_->root() / "local" / a_ / "workspace.json"; }
  Json lock(Json& entry) {
    entry["locked"] = true;
    return entry;
  }
  std::string a_;
};

// Comparisons go through dumps, so the order of these keys counts as much as their values.
const Json DEFAULTS = Json{{"assignee", nullptr}, {"due", nullptr},           {"locked", false},
                           {"log", Json::array()}, {"expected_at_lock", nullptr}, {"expected_frozen", false}};

TEST_F(MonthStateTest, NoFileGivesTheDefaultsAndTheFirstUpdateWritesIt) {
  EXPECT_EQ(dumps(workspace_->month_state("local", a_, "2024-03")), dumps(DEFAULTS));
  EXPECT_EQ(workspace_->expected("local", a_), std::nullopt);
  EXPECT_TRUE(workspace_->locked_months("local", a_).empty());
  // The callback gets the entry already filled with the defaults and changes it in place; the
  // result is both returned and stored. Setting only due therefore writes all six keys, and a null
  // expected beside months.
  const Json entry = workspace_->update_month("local", a_, "2024-03", [](Json& month) { month["due"] = "2024-04-10"; });
  EXPECT_EQ(entry["due"], "2024-04-10");
  Json expected_file = {{"expected", nullptr}, {"months", {{"2024-03", DEFAULTS}}}};
  expected_file["months"]["2024-03"]["due"] = "2024-04-10";
  EXPECT_EQ(file_text(state_path()), dumps(expected_file, {.indent = 1}));
}

TEST_F(MonthStateTest, StoredValuesReadByTruthAndOtherMonthsStayAsStored) {
  write_text(state_path(),
             "{\"months\": {\"2024-01\": {\"locked\": \"yes\", \"extra\": 1}, \"2024-02\": {\"locked\": 0, \"mine\": [1]},"
             " \"2024-03\": \"\", \"2024-04\": 7}, \"note\": \"kept\"}");
  // 2024-04 holds a value no month entry is: it could be a lock.
  EXPECT_THROW((void)workspace_->locked_months("local", a_), InvalidValue);
  // An empty string counts as no entry and gives the defaults, although 2024-04 in the same file
  // does not read: month_state judges just the month asked for.
  EXPECT_EQ(dumps(workspace_->month_state("local", a_, "2024-03")), dumps(DEFAULTS));
  EXPECT_THROW((void)workspace_->month_state("local", a_, "2024-04"), InvalidValue);
  (void)workspace_->update_month("local", a_, "2024-01", [](Json&) {});
  // Even a change that does nothing rewrites its own month in normal form: "yes" becomes true and
  // the unknown key goes. 2024-02 keeps its 0 and its own key, and the 7 under 2024-04 does not
  // stop the write.
  const Json stored = parse_json(file_text(state_path()));
  EXPECT_EQ(stored["months"]["2024-01"]["locked"], true);
  EXPECT_FALSE(stored["months"]["2024-01"].contains("extra"));
  EXPECT_EQ(dumps(stored["months"]["2024-02"]), "{\"locked\": 0, \"mine\": [1]}");
  EXPECT_EQ(stored["note"], "kept");
}

TEST_F(MonthStateTest, AnEntryThatIsNeitherEmptyNorAnObjectIsNoOpenMonth) {
  // The empty string, 0, null, [] and {} read as an open month; a filled value that is no object
  // throws instead.
  const struct {
    const char* entry;
    bool readable;
    bool locked;
  } cases[] = {
      {"\"locked\"", false, false}, {"true", false, false},   {"7", false, false},  {"[1]", false, false},
      {"\"\"", true, false},        {"0", true, false},       {"null", true, false}, {"[]", true, false},
      {"{}", true, false},          {"{\"locked\": \"yes\"}", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    write_text(state_path(), std::string("{\"months\": {\"2024-01\": ") + c.entry + "}}");
    if (!c.readable) {
      EXPECT_THROW((void)workspace_->locked_months("local", a_), InvalidValue);
      continue;
    }
    EXPECT_EQ(workspace_->locked_months("local", a_),
              c.locked ? std::set<std::string>{"2024-01"} : std::set<std::string>{});
  }
}

TEST_F(MonthStateTest, NothingIsWrittenWhenAChangeOrTheFileRefuses) {
  write_text(state_path(), "{\"months\": {}}");
  EXPECT_THROW((void)workspace_->update_month("local", a_, "2024-03", [](Json&) { throw InvalidValue("no"); }),
               InvalidValue);
  EXPECT_EQ(file_text(state_path()), "{\"months\": {}}");

  // An empty list passes as one month's entry, but not as the whole months value.
  write_text(state_path(), "{\"months\": []}");
  EXPECT_THROW((void)workspace_->locked_months("local", a_), InvalidValue);
  EXPECT_THROW((void)workspace_->month_state("local", a_, "2024-03"), InvalidValue);
  EXPECT_THROW((void)workspace_->update_month("local", a_, "2024-03", [](Json&) {}), InvalidValue);
  EXPECT_EQ(file_text(state_path()), "{\"months\": []}");

  // A state that does not read is no proof that nothing is locked, and is never replaced.
  write_text(state_path(), "[]");
  EXPECT_EQ(dumps(workspace_->month_state("local", a_, "2024-03")), dumps(DEFAULTS));
  EXPECT_THROW((void)workspace_->locked_months("local", a_), workspace::DamagedStateFile);
  EXPECT_THROW((void)workspace_->update_month("local", a_, "2024-03", [](Json&) {}), workspace::DamagedStateFile);
  EXPECT_EQ(file_text(state_path()), "[]");

  EXPECT_TRUE(workspace_->locked_months("local", "cl_0000000000000000").empty());
  EXPECT_TRUE(workspace_->locked_months("a b", a_).empty());
}

TEST_F(MonthStateTest, AnEmptyListIsConfirmedNothing) {
  // Confirmed empty differs from never confirmed: without a file expected gives nullopt, here a
  // list of length zero.
  write_text(state_path(), "{\"expected\": []}");
  EXPECT_EQ(workspace_->expected("local", a_), std::optional<std::vector<readiness::ExpectedAccount>>(
                                                   std::vector<readiness::ExpectedAccount>{}));
}

}  // namespace
}  // namespace cw::workspace_test
