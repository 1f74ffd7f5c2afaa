// The history kept before clients existed, moved once into a client of its own.
#include <gtest/gtest.h>

#include <fstream>

#include "app/coding_api/coding_api.h"
#include "tests/app/coding_api/coding_fixture.h"
#include "tests/support/root_log_capture.h"

namespace cw::coding_test {
namespace {

namespace fs = std::filesystem;

class MigrationTest : public ::testing::Test {
 protected:
  fs::path history() const { return folder_.path() / "coding_history.json"; }
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // migrate() reads it. Binary mode keeps each byte as given, the stray 0xff of one test included.
  void write_history(const std::string& text) const { std::ofstream(history(), std::ios::binary) << text; }
  // Runs one migration as a service start would and returns the log lines written during it, so a
  // test can compare the whole log and not just look for one line.
  std::vector<std::string> migrate(std::string_view mode = "desktop") {
    const testing::RootCapture capture;
    coding_api::migrate_legacy_history(folder_.path(), clients_, mode);
    return capture.tails();
  }

  service_test::TempFolder folder_;
  // Declared after folder_ because members are initialised in that order and the store takes the
  // folder's path.
  clients::ClientStore clients_{folder_.path()};
};

TEST_F(MigrationTest, NoFileDoesNothing) {
  // A missing file is the normal case and logs nothing at all.
  EXPECT_EQ(migrate(), std::vector<std::string>{});
  EXPECT_TRUE(clients_.list_clients("local").empty());
}

TEST_F(MigrationTest, TheHostedServiceOnlyReportsTheFile) {
  const std::string text = R"({"a": {"owner": "local", "description": "SHELL", "account": "Fuel"}})";
  write_history(text);
  // The entry belongs to "local" and would be moved on the desktop; here one warning is logged,
  // the file keeps its exact text and no client is made.
  EXPECT_EQ(migrate("saas"),
            std::vector<std::string>{"WARNING cobblewhistle.coding legacy_coding_history_present action=not_read"});
  EXPECT_EQ(service_test::read_text(history()), text);
  EXPECT_TRUE(clients_.list_clients("local").empty());
}

TEST_F(MigrationTest, AnUnreadableFileStaysForTheNextStart) {
  // The first text is not JSON; the second has the form of JSON but holds the byte 0xff, which
  // cannot occur in UTF-8.
  for (const std::string& text : {std::string("{not json"), std::string("{\"a\": \"\xff\"}")}) {
    write_history(text);
    // The second pass finds the file again and gives the same warning, so a failed read neither
    // removes nor renames it.
    for (int start = 0; start < 2; ++start) {
      EXPECT_EQ(migrate(), std::vector<std::string>{"WARNING cobblewhistle.coding legacy_coding_history_unreadable"});
      EXPECT_TRUE(fs::exists(history()));
    }
  }
  EXPECT_TRUE(clients_.list_clients("local").empty());
}

TEST_F(MigrationTest, ATopLevelArrayHoldsNoEntries) {
  // This parses, so it counts as migrated with zero entries: the file goes, but no client is made
  // to hold an empty history.
  write_history(R"([{"owner": "local", "description": "SHELL", "account": "Fuel"}])");
  EXPECT_EQ(migrate(), std::vector<std::string>{"INFO cobblewhistle.coding legacy_coding_history_migrated entries=0"});
  EXPECT_FALSE(fs::exists(history()));
  EXPECT_TRUE(clients_.list_clients("local").empty());
}

TEST_F(MigrationTest, TheLocalUsersEntriesKeepTheirPlaces) {
  // Only x and z can move. y has another owner, w an empty description, v a null account, and u is
  // not an object. The number 42 in z is taken as the text "42".
  write_history(R"({
      "x": {"owner": "local", "description": "SHELL 123", "account": "Fuel", "tax_code": "G"},
      "y": {"owner": "someone", "description": "TIM HORTONS", "account": "Meals"},
      "z": {"owner": "local", "description": 42, "account": "Rent"},
      "w": {"owner": "local", "description": "", "account": "Rent"},
      "v": {"owner": "local", "description": "ESSO", "account": null},
      "u": "not an entry"})");
  EXPECT_EQ(migrate(), std::vector<std::string>{"INFO cobblewhistle.coding legacy_coding_history_migrated entries=2"});
  EXPECT_FALSE(fs::exists(history()));
  const std::vector<clients::ClientProfile> made = clients_.list_clients("local");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].name, "Earlier history (before clients)");
  EXPECT_TRUE(made[0].settings.tax_codes.empty());
  // The number in a key is the entry's place in the file, counted over skipped entries too: x is
  // 0, y would be 1, z is 2. Fields the old entry lacked come out as null.
  EXPECT_EQ(clients_.export_profile("local", made[0].id)["history"], Json::parse(R"({
      "legacy|0": {"description": "SHELL 123", "account": "Fuel", "tax_code": "G", "direction": null, "when": null,
                   "source": "confirmed"},
      "legacy|2": {"description": "42", "account": "Rent", "tax_code": null, "direction": null, "when": null,
                   "source": "confirmed"}})"));
  // Removed once moved: the next start finds nothing.
  EXPECT_EQ(migrate(), std::vector<std::string>{});
  EXPECT_EQ(clients_.list_clients("local").size(), 1u);
}

// More entries than one client's history may hold: the store refuses them.
class MigrationFailureTest : public CodingFixture {
 protected:
  // Writes the old history without calling start(), so the file is already in the data folder when
  // the test starts the service.
  void SetUp() override {
    fs::create_directories(folder_.path() / "data");
    std::string text = "{";
    // The bound is inclusive: indexes 0 to MAX_HISTORY make one entry more than the limit.
    for (std::size_t index = 0; index <= clients::MAX_HISTORY; ++index)
      text += std::string(index ? "," : "") + "\"" + std::to_string(index) +
              R"(":{"owner":"local","description":"D","account":"A"})";
    std::ofstream(folder_.path() / "data" / "coding_history.json", std::ios::binary) << text << "}";
  }
};

TEST_F(MigrationFailureTest, AStoreFailureLeavesNoClientAndTheServiceStarts) {
  {
    // Capturing has to begin before start(), since the migration logs while the service is
    // starting.
    const testing::RootCapture capture;
    start();
    const std::vector<std::string> lines = capture.tails();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "WARNING cobblewhistle.coding legacy_coding_history_not_migrated exception=ClientError"),
              lines.end());
  }
  // No empty client is left behind by the refused import, and the file below is kept, so the
  // history is not lost.
  EXPECT_EQ(get("/api/clients").json(), Json::array());
  EXPECT_TRUE(fs::exists(folder_.path() / "data" / "coding_history.json"));
}

}  // namespace
}  // namespace cw::coding_test
