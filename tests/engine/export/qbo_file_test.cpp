/*
 * Pins the Web Connect file that qbo_file() writes. The first part compares whole files line by
 * line, walks through the refusals and probes the limits on payee and memo. The second part feeds
 * files to ofxdump and compares what it reads with the statement's rows, which shows that another
 * program understands them. Those tests are skipped where ofxdump is not installed. The moment of
 * export is passed in, so the expected text can be constant.
 */
#include "engine/export/flat/qbo_file.h"

#include <gtest/gtest.h>

#include "engine/export/refusal.h"
#include "engine/export/text.h"
#include "tests/engine/export/writer_fixture.h"

namespace cw {
namespace {

// The DTSERVER line in kHeader spells out this moment as 20250301093005, so the two have to change
// together.
const LocalDateTime kMoment = make_local_date_time(*make_date(2025, 3, 1), 9, 30, 5);

std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Stops after the language, inside the still open SONRS element, because an INTU.BID line may come
// next, before the closing tag.
const std::vector<std::string> kHeader = {
    "OFXHEADER:100",  "DATA:OFXSGML",    "VERSION:102",     "SECURITY:NONE",         "ENCODING:USASCII",
    "CHARSET:1252",   "COMPRESSION:NONE", "OLDFILEUID:NONE", "NEWFILEUID:NONE",       "",
    "<OFX>",          "<SIGNONMSGSRSV1>", "<SONRS>",         "<STATUS>",              "<CODE>0",
    "<SEVERITY>INFO", "</STATUS>",        "<DTSERVER>20250301093005", "<LANGUAGE>ENG"};

// Takes head by value and extends the copy, which leaves kHeader untouched for the next test.
std::vector<std::string> operator+(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(QboFile, GoldenBankStatementWithABankId) {
  const std::string expected = crlf(kHeader + std::vector<std::string>{
      "<INTU.BID>12345", "</SONRS>", "</SIGNONMSGSRSV1>", "<BANKMSGSRSV1>", "<STMTTRNRS>", "<TRNUID>1", "<STATUS>",
      "<CODE>0", "<SEVERITY>INFO", "</STATUS>", "<STMTRS>", "<CURDEF>CAD", "<BANKACCTFROM>", "<BANKID>000000000",
      "<ACCTID>TDBCXX120123456789", "<ACCTTYPE>CHECKING", "</BANKACCTFROM>", "<BANKTRANLIST>", "<DTSTART>20250101",
      "<DTEND>20250131", "<STMTTRN>", "<TRNTYPE>DEBIT", "<DTPOSTED>20250105", "<TRNAMT>-25.00",
      "<FITID>FB24BC8B983DBADDC644C641", "<NAME>CHQ#000457 RENT", "<MEMO>CHQ#000457 RENT", "</STMTTRN>", "<STMTTRN>",
      "<TRNTYPE>CREDIT", "<DTPOSTED>20250110", "<TRNAMT>125.00", "<FITID>E7E122F1D24186A779B7ACF6",
      "<NAME>Cafe - Montreal, \"deposit\"", "<MEMO>Cafe - Montreal, \"deposit\"", "</STMTTRN>", "</BANKTRANLIST>",
      "<LEDGERBAL>", "<BALAMT>1100.00", "<DTASOF>20250131", "</LEDGERBAL>", "</STMTRS>", "</STMTTRNRS>",
      "</BANKMSGSRSV1>", "</OFX>"});
  // Two banks are configured, but the file may carry just the id stored under this statement's
  // institution.
  const ExportOptions options = ExportOptions::make({.intu_bid = {{"td", "12345"}, {"rbc", "99"}}});
  EXPECT_EQ(qbo_file(testing::golden_bank(), false, kMoment, options), expected);
}

TEST(QboFile, GoldenMarkedCardStatement) {
  // Without options there is no INTU.BID line. The marker goes into MEMO while NAME stays as
  // printed, and the ampersand is escaped in both. A card has an ACCTID but neither BANKID nor
  // ACCTTYPE, and its ledger balance is negative here.
  const std::string expected = crlf(kHeader + std::vector<std::string>{
      "</SONRS>", "</SIGNONMSGSRSV1>", "<CREDITCARDMSGSRSV1>", "<CCSTMTTRNRS>", "<TRNUID>1", "<STATUS>", "<CODE>0",
      "<SEVERITY>INFO", "</STATUS>", "<CCSTMTRS>", "<CURDEF>CAD", "<CCACCTFROM>", "<ACCTID>AMERICANEXPRFEDCBA9876",
      "</CCACCTFROM>", "<BANKTRANLIST>", "<DTSTART>20250201", "<DTEND>20250228", "<STMTTRN>", "<TRNTYPE>DEBIT",
      "<DTPOSTED>20250203", "<TRNAMT>-45.20", "<FITID>B052E7277BDE28FADA3830D3", "<NAME>=COFFEE &amp; CO",
      "<MEMO>NOT RECONCILED - =COFFEE &amp; CO", "</STMTTRN>", "<STMTTRN>", "<TRNTYPE>CREDIT", "<DTPOSTED>20250220",
      "<TRNAMT>100.00", "<FITID>C96694B4D76E60E41B8829A5", "<NAME>PAYMENT - THANK YOU",
      "<MEMO>NOT RECONCILED - PAYMENT - THANK YOU", "</STMTTRN>", "</BANKTRANLIST>", "<LEDGERBAL>", "<BALAMT>-500.00",
      "<DTASOF>20250228", "</LEDGERBAL>", "</CCSTMTRS>", "</CCSTMTTRNRS>", "</CREDITCARDMSGSRSV1>", "</OFX>"});
  EXPECT_EQ(qbo_file(testing::marked_card(), true, kMoment), expected);
}

std::string refusal_of(const Statement& statement) {
  try {
    (void)qbo_file(statement, false, kMoment);
  } catch (const ExportRefused& refusal) {
    return refusal.what();
  }
  return "written";
}

TEST(QboFile, RefusalsInOrder) {
  const char* kKind =
      "The account type (bank or card) was not established for a statement, so QuickBooks signs cannot be set. "
      "Export it to Excel or CSV instead.";
  const char* kPeriod = "A statement period was not established, so it cannot be exported to QuickBooks.";
  const char* kRowDate =
      "A row's date could not be read, so the statement cannot be exported to QuickBooks. Export it to Excel or CSV "
      "and date the row by hand.";
  const char* kClosing = "The closing balance was not read, and a QuickBooks file must state it.";
  const char* kCurrency = "The statement currency was not established.";
  // Starts with six fields missing and restores them one at a time, in the order the writer tests
  // them. Each repair must uncover the next message, so moving a check in the writer breaks a step
  // here.
  Statement statement = testing::golden_bank();
  statement.account_key_id = std::nullopt;
  statement.currency = std::nullopt;
  statement.closing = std::nullopt;
  statement.rows.edit()[1].date = std::nullopt;
  statement.period_end = std::nullopt;
  statement.document_kind = std::nullopt;
  EXPECT_EQ(refusal_of(statement), kKind);
  statement.document_kind = "card_statement";
  EXPECT_EQ(refusal_of(statement), kPeriod);
  statement.period_end = make_date(2025, 1, 31);
  EXPECT_EQ(refusal_of(statement), kRowDate);
  statement.rows.edit()[1].date = make_date(2025, 1, 10);
  EXPECT_EQ(refusal_of(statement), kClosing);
  // A closing balance of zero counts as read; only a missing one is refused.
  statement.closing = Decimal::from_text("0");
  EXPECT_EQ(refusal_of(statement), kCurrency);
  statement.currency = "CAD";
  EXPECT_TRUE(refusal_of(statement).starts_with("This run was stored without an account key"));
  statement.account_key_id = "0123456789ABCDEF";
  EXPECT_EQ(refusal_of(statement), "written");
  // A currency the ASCII file cannot carry as it stands is refused, never mangled.
  for (const char* currency : {"C\u00c5D", "C<D"}) {
    // One value has a letter outside ASCII, and the other a "<", which would open a tag in the
    // file.
    statement.currency = currency;
    EXPECT_EQ(refusal_of(statement), "A value of this statement cannot be written in the plain text of a QuickBooks file.");
  }
}

TEST(QboFile, PayeeAndMemoCuts) {
  Statement statement = testing::golden_bank();
  // The payee has 40 characters and is cut to 32: "A&B" plus 29 of the 37 x's. The cut counts
  // characters before escaping, so the written "A&amp;B" form is longer than 32, and an entity
  // cannot be cut in half.
  statement.rows = {testing::row(0, "2025-01-05", "A&B" + std::string(37, 'x'), "0.00", DEBIT),
                    testing::row(1, "2025-01-06", " \r\n ", "1.00", CREDIT),
                    testing::row(2, "2025-01-07", std::string(300, 'm'), "1.00", CREDIT)};
  const std::string file = qbo_file(statement, true, kMoment);
  EXPECT_NE(file.find("<NAME>A&amp;B" + std::string(29, 'x') + "\r\n"), std::string::npos);
  // A zero amount is a credit; an empty payee is "Transaction", its memo the marker alone.
  EXPECT_NE(file.find("<TRNTYPE>CREDIT\r\n<DTPOSTED>20250105\r\n<TRNAMT>0.00\r\n"), std::string::npos);
  // A payee of spaces and line breaks counts as empty, and the marker keeps its trailing space.
  EXPECT_NE(file.find("<NAME>Transaction\r\n<MEMO>NOT RECONCILED - \r\n"), std::string::npos);
  // The marker's 17 characters and 238 of the 300 m's make 255, so the marker takes its room from
  // the memo text.
  EXPECT_NE(file.find("<MEMO>NOT RECONCILED - " + std::string(238, 'm') + "\r\n"), std::string::npos);
  EXPECT_TRUE(file.ends_with("</BANKMSGSRSV1>\r\n</OFX>\r\n"));

  statement.rows = {};
  const std::string empty = qbo_file(statement, false, kMoment);
  EXPECT_NE(empty.find("<DTEND>20250131\r\n</BANKTRANLIST>\r\n<LEDGERBAL>"), std::string::npos);
  // With no rows left, the closing balance is the only amount that can cause this. It is not
  // rounded to a cent.
  statement.closing = Decimal::from_text("1.005");
  EXPECT_THROW((void)qbo_file(statement, false, kMoment), SubCentAmount);
}

}  // namespace
}  // namespace cw

#include "engine/export/flat/signing.h"
#include "engine/wire/wire_reader.h"
#include "engine/export/xero/xero.h"
#include "tests/engine/export/ofxdump_reader.h"
#include "tests/engine/wire/wire_fixture.h"

namespace cw {
namespace {

// Formats a date the way DumpedTransaction holds it, with a one-digit day padded to two places:
// "Jan  5 2025" but "Feb 20 2025". The date must be valid, as its month indexes the table.
std::string month_day_year(const Date& date) {
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const unsigned day = static_cast<unsigned>(date.day());
  return std::string(kMonths[static_cast<unsigned>(date.month()) - 1]) + (day < 10 ? "  " : " ") +
         std::to_string(day) + " " + std::to_string(static_cast<int>(date.year()));
}

TEST(QboFile, LibofxReadsBackEveryRowOfTheWebConnectAndXeroFiles) {
  if (!testing::ofxdump_available()) GTEST_SKIP() << "ofxdump (Debian package ofx) is not installed";
  struct Case {
    const char* why;
    Statement statement;
    bool marked;
    std::string bytes;
    const char* ledger;
    std::vector<std::string> amounts;
  };
  const Statement bank = testing::golden_bank();
  const Statement card = testing::marked_card();
  const Case cases[] = {
      {"a clean bank statement as Web Connect", bank, false, qbo_file(bank, false, kMoment), "1100.00", {"-25.00", "125.00"}},
      {"a marked card statement as Xero OFX", card, true, xero_ofx(card, true, kMoment), "-500.00", {"-45.20", "100.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::optional<testing::OfxDump> dump = testing::ofxdump(c.bytes);
    ASSERT_TRUE(dump.has_value());
    EXPECT_EQ(dump->errors, "");
    EXPECT_EQ(dump->ledger_balance, c.ledger);
    // ASSERT, not EXPECT, because the loop below indexes the transactions by row and would run
    // past the end if some were missing.
    ASSERT_EQ(dump->transactions.size(), c.statement.rows.size());
    for (std::size_t at = 0; at < c.statement.rows.size(); ++at) {
      const Row& row = c.statement.rows[at];
      const testing::DumpedTransaction& read = dump->transactions[at];
      EXPECT_EQ(read.date, month_day_year(*row.date));
      // The amounts are spelled out by hand, one per row in row order, so they do not depend on
      // the code that signs them.
      EXPECT_EQ(read.amount, c.amounts[at]);
      EXPECT_EQ(read.fitid, fitid(c.statement, row));
      // The card's memo contains an ampersand, so a match also shows that the escaped form is
      // turned back when read.
      EXPECT_EQ(read.memo, memo(c.statement, row, c.marked));
    }
  }
}

TEST(QboFile, TheBankIdOfAPrintedInstitutionReachesTheFile) {
  if (!testing::ofxdump_available()) GTEST_SKIP() << "ofxdump (Debian package ofx) is not installed";
  // The identity holds the institution as printed; the settings key it.
  Json wire = testing::wire_run(Json::array({testing::wire_statement("document_1", "PASS", testing::wire_identity("TD"))}),
                                Json::array({testing::wire_input("document_1")}));
  const cw::Run run = from_wire(wire);
  ASSERT_EQ(run.statements.size(), 1u);
  // The wire says "TD" and the settings use "td". If the institution kept its printed case, the
  // lookup would miss and no bank id would be written.
  EXPECT_EQ(run.statements[0].institution, "td");
  const ExportOptions options = ExportOptions::make({.intu_bid = {{"td", "3000"}}});
  const std::optional<testing::OfxDump> dump = testing::ofxdump(qbo_file(run.statements[0], false, kMoment, options));
  ASSERT_TRUE(dump.has_value());
  EXPECT_EQ(dump->errors, "");
  EXPECT_EQ(dump->intu_bid, "3000");
  // The same statement without options, which shows that the id above came from the settings.
  EXPECT_EQ(testing::ofxdump(qbo_file(run.statements[0], false, kMoment))->intu_bid, "");
}

TEST(QboFile, FitidsAreStableWhenTheSameStatementIsExportedTwice) {
  const LocalDateTime later = make_local_date_time(*make_date(2026, 7, 9), 23, 0, 0);
  const std::string first = qbo_file(testing::golden_bank(), false, kMoment);
  const std::string second = qbo_file(testing::golden_bank(), false, later);
  EXPECT_NE(first, second);
  // Removes the whole DTSERVER line: 10 characters of tag, 14 digits and the line break make 26.
  // What is left, FITIDs included, must not depend on when the export ran; a ledger uses those ids
  // to recognise transactions it already has.
  auto without_server_time = [](std::string text) { return text.erase(text.find("<DTSERVER>"), 26); };
  EXPECT_EQ(without_server_time(first), without_server_time(second));
}

}  // namespace
}  // namespace cw
