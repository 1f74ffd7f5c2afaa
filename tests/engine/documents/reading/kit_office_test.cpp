/*
 * Writes one invoice as a Word document and as a workbook, reads both back through `acquire`, and
 * expects line for line the words and money values that the printed document gives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/hashing.h"
#include "engine/core/unicode.h"
#include "engine/documents/reading/acquire_file.h"
#include "engine/documents/text.h"
#include "tests/engine/documents/reading/invoice_fixture.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_office.h"

namespace cw::documents {
namespace {

// A line as its words that are no money, and the values of its money.
struct Reading {
  // Words and money are kept apart, each in line order, so where an amount stands among the words
  // is not compared, nor is the spacing.
  std::vector<std::string> words;
  std::vector<std::string> money;
  bool operator==(const Reading&) const = default;
};

std::vector<Reading> readings(const Acquired& acquired) {
  std::vector<Reading> out;
  for (const Line& line : acquired.lines) {
    Reading reading;
    for (const std::string& word : split_whitespace(line.text)) {
      if (const std::optional<Decimal> money = money_only(word)) {
        // Money is compared by value, since a format may write the same amount differently.
        reading.money.push_back(money->normalized().to_string());
      } else {
        reading.words.push_back(word);
      }
    }
    out.push_back(reading);
  }
  return out;
}

TEST(KitOfficeTest, AsWordAndWorkbookTheLinesOfThePdf) {
  const fixture::Document document = testing::invoice();
  const std::vector<Reading> printed = readings(fixture::acquired_of(document));
  // Stops before `printed[3]` is indexed, and before the folder exists to be left behind.
  ASSERT_EQ(printed.size(), 7u);
  // Without an amount recognised here, the comparisons below could agree on words alone.
  ASSERT_EQ(printed[3].money, std::vector<std::string>{"1234.56"});

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("cw-kit-office-" + random_hex(6));
  std::filesystem::create_directories(folder);
  fixture::write_bytes(folder / "invoice.docx", fixture::to_docx(document));
  fixture::write_bytes(folder / "invoice.xlsx", fixture::to_xlsx(document));
  const Acquired docx = acquire(folder / "invoice.docx", "doc-1");
  const Acquired xlsx = acquire(folder / "invoice.xlsx", "doc-2");
  std::filesystem::remove_all(folder);

  EXPECT_EQ(docx.mode, AcquisitionMode::kDocx);
  EXPECT_EQ(readings(docx), printed);
  EXPECT_EQ(xlsx.mode, AcquisitionMode::kXlsx);
  EXPECT_EQ(xlsx.page_count, 2);
  EXPECT_EQ(readings(xlsx), printed);
  // `Reading` drops the page, so the last line's page is checked separately.
  EXPECT_EQ(xlsx.lines.back().page, 2);
}

}  // namespace
}  // namespace cw::documents
