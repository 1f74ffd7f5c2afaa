// Account lists and last year's books that are damaged as files (text marked UTF-16
// that does not decode, a workbook whose archive understates a part, text in two
// encodings) are read as far as they can be or refused with a sentence, never
// answered as a fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/coding_api/coding_fixture.h"
#include "tests/engine/readers/workbook_builder.h"

namespace cw::coding_test {
namespace {

class DamagedUploadsTest : public CodingFixture {};

std::string understated_workbook() {
  const auto cell = [](const std::string& reference, const std::string& text) {
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
  };
  std::string rows = "<row r=\"1\">" + cell("A1", "Account") + cell("B1", "Type") + cell("C1", "Date") + "</row>";
  for (int row = 2; row < 200; ++row) {
    const std::string at = std::to_string(row);
    rows += "<row r=\"" + at + "\">" + cell("A" + at, "Rent") + cell("B" + at, "Expense") +
            cell("C" + at, "2024-01-05") + "</row>";
  }
  std::vector<testing::ZipPart> parts = testing::workbook_parts({.sheets = {{.name = "Accounts", .rows = rows}}});
  for (testing::ZipPart& part : parts) {
    if (part.name.find("worksheets/") != std::string::npos) part.declared_size = 100;
  }
  return testing::zip_bytes(parts);
}

TEST_F(DamagedUploadsTest, DamagedFilesAreRefusedWithASentenceOnEveryRoute) {
  const std::string client_id = new_client();
  struct Case {
    const char* why;
    std::string bytes;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"UTF-16 with an odd byte count", std::string("\xFF\xFE" "A\0c\0c\0o\0u\0n\0t\0\n", 18) + "x", "accounts.csv"},
      {"UTF-16 with an unpaired surrogate", std::string("\xFF\xFE" "A\0\x00\xD8" "B\0", 8), "accounts.csv"},
      {"an IIF file in UTF-16 with an odd byte count", std::string("\xFE\xFF\0!\0A", 6) + "C", "accounts.iif"},
      {"a workbook whose archive understates its sheet", understated_workbook(), "accounts.xlsx"},
      {"text in two encodings", "Account,Type,Date\nCaf\xC3\xA9,Expense,2024-01-05\nCaf\xE9,Expense,2024-01-06\n",
       "accounts.csv"},
  };
  for (const std::string route : {"/chart/file", "/seed"}) {
    for (const Case& test : cases) {
      SCOPED_TRACE(route + ": " + test.why);
      const Reply reply = post_file(client_path(client_id, route), test.bytes, test.name);
      ASSERT_NE(reply.status, 0);
      EXPECT_LT(reply.status, 500) << reply.body;
      // Read as it could be, or refused with what to do.
      if (reply.status >= 400) EXPECT_FALSE(detail(reply).empty()) << reply.body;
    }
  }
}

// A workbook whose sheet cannot be read (a cell naming a shared string the workbook
// does not hold) was answered 409, "This client's saved files are damaged": the
// client's files were intact. The file is refused as a bad file.
TEST_F(DamagedUploadsTest, ABadFileIsRefusedAsABadFileNeverAsDamageToTheClientsFiles) {
  const std::string client_id = new_client();
  const std::string broken = testing::workbook_bytes(
      {.sheets = {{.name = "Broken", .rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>99</v></c></row>"}}});
  for (const std::string route : {"/chart/file", "/seed"}) {
    SCOPED_TRACE(route);
    const Reply reply = post_file(client_path(client_id, route), broken, "accounts.xlsx");
    EXPECT_EQ(reply.status, 400) << reply.body;
    EXPECT_TRUE(detail(reply).starts_with("That file could not be read")) << reply.body;
    EXPECT_EQ(detail(reply).find("damaged and could not"), std::string::npos) << reply.body;
  }
  // The client's own files still read.
  EXPECT_EQ(get(client_path(client_id, "")).status, 200);
}

}  // namespace
}  // namespace cw::coding_test
