// Seeding a client's history from last year's books, and forgetting one import.
#include <gtest/gtest.h>

#include "engine/core/regex.h"
#include "tests/app/coding_api/coding_fixture.h"
#include "tests/engine/readers/workbook_builder.h"
#include "tests/support/root_log_capture.h"

namespace cw::coding_test {
namespace {

// Four rows, one for each outcome: Fuel is kept without its tax code, Meals has none, the
// placeholder head is skipped, and Sales is kept with its code. That makes three imported rows.
constexpr std::string_view BOOKS =
    "Date,Account,Memo,Amount,Tax code\n"
    "2024-01-05,Fuel,SHELL 1234,-45.10,GST\n"
    "2024-01-09,Meals,TIM HORTONS,-8.25,\n"
    "2024-01-12,Ask my accountant,ESSO,-30.00,\n"
    "2024-01-15,Sales,DEPOSIT,500.00,E\n";

class SeedTest : public CodingFixture {
 protected:
  // The name matters as much as the bytes, since its suffix takes part in deciding whether the
  // file is accepted.
  Reply seed(const std::string& client_id, const std::string& bytes, const std::string& name) const {
    return post_file(client_path(client_id, "/seed"), bytes, name);
  }
};

TEST_F(SeedTest, AFileBecomesOneImportWithKeysInOrder) {
  // Codes "E" and "G" only: "GST" is not the client's.
  const std::string client_id = new_client(R"({"name": "Harbour Bakery", "province": "AB"})");
  // Set up before the upload, so that the import's log line falls inside the capture.
  const testing::RootCapture capture;
  // The capital suffix shows that the file type is matched regardless of case.
  const Reply first = seed(client_id, std::string(BOOKS), "books.CSV");
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(capture.tails(), std::vector<std::string>{"INFO cobblewhistle.coding seed_imported rows=3"});
  const Json answer = first.json();
  static const Regex import_id("imp_[0-9a-f]{12}");
  const std::string id = answer["import_id"].get<std::string>();
  EXPECT_TRUE(import_id.fullmatch(id));
  EXPECT_EQ(answer["rows"], 3);
  EXPECT_EQ(answer["sheets"], 1);
  // The counts do not add up to dropped rows: the GST row is counted here yet still imported,
  // while the placeholder row is left out. Comparing the dumped text also fixes the order of the
  // reasons.
  EXPECT_EQ(answer["skipped"].dump(), R"({"placeholder_head":1,"tax_code_not_the_clients":1})");

  const Json history = history_of(client_id);
  std::vector<std::string> keys;
  for (const auto& [key, entry] : history.items()) keys.push_back(key);
  // The last part of a key counts imported rows, not lines of the file: Sales is the fourth data
  // row but gets 2, because the placeholder row before it takes no number.
  EXPECT_EQ(keys, (std::vector<std::string>{"seed|" + id + "|0", "seed|" + id + "|1", "seed|" + id + "|2"}));
  EXPECT_TRUE(history["seed|" + id + "|0"]["tax_code"].is_null());
  EXPECT_EQ(history["seed|" + id + "|0"]["account"], "Fuel");
  EXPECT_EQ(history["seed|" + id + "|2"]["tax_code"], "E");
  EXPECT_EQ(history["seed|" + id + "|2"]["source"], "seeded");

  // The same bytes again make a second import with its own id. Nothing is merged, so the client
  // ends with 3 + 3 = 6 seeded entries.
  const Reply second = seed(client_id, std::string(BOOKS), "books.txt");
  ASSERT_EQ(second.status, 200);
  EXPECT_NE(second.json()["import_id"], id);
  const Json client = get(client_path(client_id)).json();
  EXPECT_EQ(client["seeded"], 6);
  // The ids are known only at run time, so the expected list is put together as text. The earlier
  // upload is expected first.
  EXPECT_EQ(client["imports"], Json::parse(R"([{"id": ")" + id + R"(", "rows": 3}, {"id": ")" +
                                           second.json()["import_id"].get<std::string>() + R"(", "rows": 3}])"));
}

TEST_F(SeedTest, AWorkbookIsRead) {
  const std::string client_id = new_client();
  // Inline strings keep each text inside its cell, so the sheet needs no shared string table.
  const auto cell = [](const std::string& reference, const std::string& text) {
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
  };
  std::string rows = "<row r=\"1\">" + cell("A1", "Date") + cell("B1", "Memo") + cell("C1", "Account") + cell("D1", "Amount") + "</row>";
  const char* heads[] = {"Fuel", "Meals", "Rent"};
  for (int index = 0; index < 3; ++index) {
    const std::string line = std::to_string(index + 2);
    // Sheet row 1 holds the headings, so data starts at row 2: index 0 gives row 2, date
    // 2024-02-01, "VENDOR 2" and Fuel. Amounts are written as text too, and the rows still count.
    rows += "<row r=\"" + line + "\">" + cell("A" + line, "2024-02-0" + std::to_string(index + 1)) +
            cell("B" + line, "VENDOR " + line) + cell("C" + line, heads[index]) + cell("D" + line, "-10.00") + "</row>";
  }
  const Reply reply = seed(client_id, testing::workbook_bytes({.sheets = {{.name = "Books", .rows = rows}}}), "books.xlsx");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.json()["rows"], 3) << reply.body;
  EXPECT_EQ(reply.json()["skipped"], Json::object());
}

TEST_F(SeedTest, RefusalsAndForgetting) {
  const std::string client_id = new_client();
  struct Case {
    const char* why;
    std::string bytes;
    std::string name;
    std::string detail;
  };
  // The first case holds the same bytes that import well as CSV, so its refusal can come only from
  // the .xls name. The second parses, but its single row is a placeholder.
  const std::vector<Case> cases = {
      {"an old Excel file", std::string(BOOKS), "books.xls",
       "Bring last year's books as an Excel workbook (.xlsx) or a CSV export."},
      {"every row skipped", "Date,Account,Memo\n2024-01-05,Ask my accountant,SHELL\n", "books.csv",
       "No coded rows were found in that file."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    const Reply reply = seed(client_id, test.bytes, test.name);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(detail(reply), test.detail);
  }
  EXPECT_EQ(history_of(client_id), Json::object());

  const std::string id = seed(client_id, std::string(BOOKS), "books.csv").json()["import_id"].get<std::string>();
  const std::string base = client_path(client_id, "/seed/");
  // Capital hex digits, too few digits, and a run's key prefix. The last matters because run
  // entries share the history with seeded ones and must not be removable through this route.
  for (const std::string& wrong : {std::string("imp_ABCDEF012345"), std::string("imp_0123"), std::string("run|20240101000000-0000abcd")}) {
    SCOPED_TRACE(wrong);
    const Reply reply = del(base + wrong);
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(detail(reply), "That import does not exist.");
  }
  EXPECT_EQ(del(base + id).status, 204);
  // Deleting is not repeatable: once its entries are gone, the import counts as unknown.
  EXPECT_EQ(del(base + id).status, 404);
  EXPECT_EQ(history_of(client_id), Json::object());
  // This import is already gone as well, so the message shows that the client is checked before
  // the import.
  EXPECT_EQ(detail(del(client_path("cl_0000000000000000", "/seed/" + id))), "That client does not exist.");
}

}  // namespace
}  // namespace cw::coding_test
