// Statements from Quebec print names in capitals: every ASCII-only format writes an
// accented capital as its plain capital, never "?".
#include <gtest/gtest.h>

#include <string>

#include "engine/export/flat/iif_file.h"
#include "engine/export/flat/qb_pack.h"
#include "engine/export/flat/qbo_file.h"
#include "engine/export/xero/xero.h"
#include "tests/engine/export/writer_fixture.h"

namespace cw {
namespace {

const LocalDateTime kGenerated = make_local_date_time(*make_date(2025, 3, 1), 9, 5, 0);

TEST(Capitals, EveryPostingFormatWritesAccentedCapitalsPlain) {
  Statement statement = testing::golden_bank();
  statement.rows.edit()[1].description = "CAF\u00c9 MONTR\u00c9AL caf\u00e9";
  const ExportOptions options = ExportOptions::make({
      .account_names = {{"Rent", "Rent Expense"}},
      .bank_accounts = {{"0123456789ABCDEF", "Chequing"}},
      .uncoded_out = "Ask My Accountant",
      .uncoded_in = "Uncategorized Income",
  });
  std::string pack;
  // The pack's files are UTF-16LE; what this test reads of them is ASCII.
  for (const auto& [name, bytes] : qb_pack(statement, false, options)) pack += bytes;
  std::erase(pack, '\0');
  const std::pair<const char*, std::string> files[] = {
      {"qbo", qbo_file(statement, false, kGenerated, options)},
      {"iif", iif_file({statement}, false, options)},
      {"posting pack", pack},
      {"xero csv", xero_bank_csv(statement, false)},
      {"xero ofx", xero_ofx(statement, false, kGenerated)},
  };
  for (const auto& [format, text] : files) {
    SCOPED_TRACE(format);
    EXPECT_NE(text.find("CAFE MONTREAL cafe"), std::string::npos) << text;
    EXPECT_EQ(text.find("CAF?"), std::string::npos);
  }
}

}  // namespace
}  // namespace cw
