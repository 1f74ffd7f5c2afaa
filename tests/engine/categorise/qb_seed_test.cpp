/*
 * Checks both halves of a QuickBooks detail report exchange: the request text that goes out, and
 * the seeded confirmations read back from the answer. The helpers assemble an answer in XML from a
 * status, the column declarations and data rows, and parse_detail turns that text into a
 * SeedResult. Cells are tied to their meaning through column ids, so the declarations must come
 * before the rows in the body. The last test parses one body twice, with the second argument true
 * and then false, to show that this flag decides whether the sign of an amount gives a direction.
 */
#include "engine/categorise/qb_seed.h"

#include <gtest/gtest.h>

namespace cw::categorise {
namespace {

// make_date returns an optional that is dereferenced unchecked here, so both dates must exist in
// the calendar.
const Date kStart = *make_date(2024, 1, 1);
const Date kEnd = *make_date(2024, 12, 31);

// Status and body are pasted in unescaped, so a body has to be well-formed XML already.
std::string answer(std::string_view status, std::string_view body) {
  return "<?xml version=\"1.0\"?><QBXML><QBXMLMsgsRs><GeneralDetailReportQueryRs statusCode=\"" + std::string(status) +
         "\" statusSeverity=\"Info\" statusMessage=\"x\"><ReportRet><ReportData>" + std::string(body) +
         "</ReportData></ReportRet></GeneralDetailReportQueryRs></QBXMLMsgsRs></QBXML>";
}

// Columns declared in another order than asked for, one of them twice.
constexpr std::string_view kColumns =
    "<ColDesc colID=\"6\"><ColType>Amount</ColType></ColDesc><ColDesc colID=\"2\"><ColType>TxnID</ColType></ColDesc>"
    "<ColDesc colID=\"3\"><ColType>Date</ColType></ColDesc><ColDesc colID=\"4\"><ColType>Name</ColType></ColDesc>"
    "<ColDesc colID=\"5\"><ColType>Memo</ColType></ColDesc><ColDesc colID=\"1\"><ColType>Other</ColType></ColDesc>"
    "<ColDesc colID=\"1\"><ColType>SplitAccount</ColType></ColDesc>";

// Passing "-" leaves a cell out of the row, while "" writes the cell with an empty value, so a
// test can tell a missing cell from a blank one. The extra cell with id 9 has no declaration in
// kColumns, and rows must read correctly despite it.
std::string data_row(std::string_view txn, std::string_view date, std::string_view name, std::string_view memo,
                     std::string_view split, std::string_view amount) {
  std::string row = "<DataRow>";
  const auto put = [&](std::string_view id, std::string_view value) {
    // Only a lone "-" means absent; "-SPLIT-" and "-12.50" are written as they are.
    if (value != "-") row += "<ColData colID=\"" + std::string(id) + "\" value=\"" + std::string(value) + "\"/>";
  };
  put("2", txn);
  put("3", date);
  put("4", name);
  put("5", memo);
  put("1", split);
  put("6", amount);
  return row + "<ColData colID=\"9\" value=\"undeclared\"/></DataRow>";
}

TEST(ReportSeedTest, RequestIsExactAndNamesAreCheckedNotShortened) {
  EXPECT_EQ(detail_request("Bank & <Chequing> \"1\"", kStart, kEnd),
            "<GeneralDetailReportQueryRq><GeneralDetailReportType>TxnDetailByAccount</GeneralDetailReportType>"
            "<ReportPeriod><FromReportDate>2024-01-01</FromReportDate><ToReportDate>2024-12-31</ToReportDate></ReportPeriod>"
            "<ReportAccountFilter><FullName>Bank &amp; &lt;Chequing&gt; \"1\"</FullName></ReportAccountFilter>"
            "<IncludeColumn>TxnID</IncludeColumn><IncludeColumn>Date</IncludeColumn><IncludeColumn>Name</IncludeColumn>"
            "<IncludeColumn>Memo</IncludeColumn><IncludeColumn>SplitAccount</IncludeColumn><IncludeColumn>Amount</IncludeColumn>"
            "</GeneralDetailReportQueryRq>");
  std::string name;
  // Each of these characters takes two bytes in UTF-8, so the name passes only if the limit counts
  // characters rather than bytes. Adding one "x" below then puts it one over.
  for (std::size_t index = 0; index < MAX_NAME; ++index) name += "\u00e9";
  EXPECT_NE(detail_request(name, kStart, kEnd).find(name), std::string::npos);
  EXPECT_NE(detail_request("Banque:Compte \u00e9", kStart, kEnd).find("Banque:Compte \u00e9"), std::string::npos);
  struct Refused {
    std::string name;
    const char* text;
  };
  const Refused refused[] = {
      {name + "x", "an account name longer than QuickBooks allows"},
      {"Bank\tA", "an account name with a control character"},
      {"Bank\nA", "an account name with a control character"},
      {"Bank\x7F", "an account name with a control character"},
  };
  for (const Refused& r : refused) {
    try {
      detail_request(r.name, kStart, kEnd);
      // Reached only when detail_request returned instead of throwing, which would mean the name
      // was accepted.
      ADD_FAILURE() << "sent";
    } catch (const InvalidValue& error) {
      EXPECT_STREQ(error.what(), r.text);
    }
  }
  EXPECT_EQ(envelope({"<A/>", "<B/>"}),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><?qbxml version=\"13.0\"?><QBXML>"
            "<QBXMLMsgsRq onError=\"stopOnError\"><A/><B/></QBXMLMsgsRq></QBXML>");
}

TEST(ReportSeedTest, StatusDecidesBeforeAnyRowIsRead) {
  // Status 1 with no rows is an empty report, not an error: it still counts as one sheet read.
  const SeedResult nothing = parse_detail(answer("1", ""), true);
  EXPECT_TRUE(nothing.confirmations.empty());
  EXPECT_EQ(nothing.sheets_read, 1);
  EXPECT_TRUE(nothing.skipped.empty());
  // The refused answer carries a complete, readable row, so a parser that ignored the status would
  // return a confirmation here.
  const std::string refused = answer("3120", std::string(kColumns) + data_row("T1", "2024-01-05", "Shell", "Fuel", "Fuel", "-1"));
  try {
    parse_detail(refused, true);
    ADD_FAILURE() << "read";
  } catch (const ReportRefused& error) {
    EXPECT_STREQ(error.what(), "QuickBooks refused the report (status 3120)");
  }
  EXPECT_THROW(parse_detail("<QBXML><unclosed>", true), InvalidValue);
}

TEST(ReportSeedTest, LinesBecomeSeededConfirmations) {
  // Of the eleven data rows, T1 to T3 are kept and T4 to T9 are each skipped for a reason. The
  // last two, with a blank and a missing TxnID, leave no trace in the confirmations or the counts,
  // and neither does the TextRow total.
  const std::string body =
      std::string(kColumns) + data_row("T1", "2024-01-05", "Shell", "Card 44", " Fuel ", "-12.50") +
      data_row("T2", "2024-01-06", "Client Ltd", "", "Sales", "12.50") +
      data_row("T3", "bad date", "Bank", "", "Bank Charges", "0.00") + data_row("T4", "2024-01-07", "X", "Y", "-SPLIT-", "5") +
      data_row("T5", "2024-01-07", "X", "Y", "", "5") + data_row("T6", "2024-01-07", "", " ", "Fuel", "5") +
      data_row("T7", "2024-01-07", "X", "Y", "Fuel", "") + data_row("T8", "2024-01-07", "X", "Y", "Fuel", "NaN") +
      data_row("T9", "2024-01-07", "X", "Y", "Fuel", "1E-999999999") + data_row("", "2024-01-07", "X", "Y", "Fuel", "5") +
      data_row("-", "2024-01-07", "X", "Y", "Fuel", "5") + "<TextRow rowNumber=\"1\" value=\"Total\"/>";
  const SeedResult bank = parse_detail(answer("0", body), true);
  ASSERT_EQ(bank.confirmations.size(), 3u);
  // The memo wins over the name "Shell", the account loses its outer spaces, and a negative amount
  // means money out. Column id 1 is declared as Other and then as SplitAccount, and must still
  // supply the account.
  EXPECT_EQ(bank.confirmations[0], (Confirmation{.description = "Card 44",
                                                 .account = "Fuel",
                                                 .tax_code = std::nullopt,
                                                 .direction = Direction::kOut,
                                                 .when = make_date(2024, 1, 5),
                                                 .source = "seeded"}));
  EXPECT_EQ(bank.confirmations[1].description, "Client Ltd");
  EXPECT_EQ(bank.confirmations[1].direction, Direction::kIn);
  // T3 has the amount 0.00, which keeps the row but has no sign to give a direction. Its
  // unreadable date likewise empties only the date.
  EXPECT_EQ(bank.confirmations[2].direction, std::nullopt);
  EXPECT_EQ(bank.confirmations[2].when, std::nullopt);
  EXPECT_EQ(bank.skips("placeholder_head"), 1);
  EXPECT_EQ(bank.skips("no_head"), 1);
  EXPECT_EQ(bank.skips("no_description"), 1);
  // These are T7 with an empty amount, T8 with NaN and T9 with an exponent far out of range.
  EXPECT_EQ(bank.skips("no_amount"), 3);
  // Counts distinct reasons, not rows: six rows were skipped for four reasons.
  EXPECT_EQ(bank.skipped.size(), 4u);

  const SeedResult card = parse_detail(answer("0", body), false);
  ASSERT_EQ(card.confirmations.size(), 3u);
  for (const Confirmation& confirmation : card.confirmations) EXPECT_EQ(confirmation.direction, std::nullopt);
}

}  // namespace
}  // namespace cw::categorise
