/*
 * Pins the exact text of posting requests and the errors raised instead of building one. The rules
 * for amounts and strings are tested alone, through money and text, and again inside whole
 * requests. Full strings are compared because qbXML expects elements in a set order, and that
 * order differs between transaction kinds. Refusals arrive as QbxmlError, and the last test fixes
 * which one wins when several apply.
 */
#include "engine/quickbooks/qbxml.h"

#include <gtest/gtest.h>

namespace cw::quickbooks {
namespace {

Decimal dec(std::string_view text) { return Decimal::from_text(text); }
const Date kMarch4 = *make_date(2025, 3, 4);

// Fills the optional fields, so a golden request shows where each one goes and other tests can
// blank them from here.
Txn staples(std::string_view verb) {
  return Txn{.verb = std::string(verb),
             .when = kMarch4,
             .account = "Chequing",
             .lines = {Line{.account = "Office Supplies", .amount = dec("40.00"), .memo = "STAPLES #123", .tax_code = "E"}},
             .memo = "STAPLES #123",
             .ref_number = "1042",
             .payee = "Staples"};
}

// Cheques and card charges share this line form; only the order in the head differs.
constexpr std::string_view kStaplesLine =
    "<ExpenseLineAdd><AccountRef><FullName>Office Supplies</FullName></AccountRef><Amount>40.00</Amount>"
    "<Memo>STAPLES #123</Memo><SalesTaxCodeRef><FullName>E</FullName></SalesTaxCodeRef></ExpenseLineAdd>";

// Returns an empty string when nothing is thrown. No refusal is expected to have an empty message,
// so a build that goes through fails the comparison. Other exception types pass on to the test
// framework.
std::string message_of(const std::function<void()>& build) {
  try {
    build();
  } catch (const QbxmlError& error) {
    return error.what();
  }
  return "";
}

TEST(QbxmlTest, GoldenRequests) {
  // A cheque carries its reference before its date.
  EXPECT_EQ(build_txn(staples(CHECK)),
            "<CheckAddRq><CheckAdd><AccountRef><FullName>Chequing</FullName></AccountRef>"
            "<PayeeEntityRef><FullName>Staples</FullName></PayeeEntityRef><RefNumber>1042</RefNumber>"
            "<TxnDate>2025-03-04</TxnDate><Memo>STAPLES #123</Memo>" +
                std::string(kStaplesLine) + "</CheckAdd></CheckAddRq>");
  // A card charge carries it after.
  EXPECT_EQ(build_txn(staples(CARD_CHARGE)),
            "<CreditCardChargeAddRq><CreditCardChargeAdd><AccountRef><FullName>Chequing</FullName></AccountRef>"
            "<PayeeEntityRef><FullName>Staples</FullName></PayeeEntityRef><TxnDate>2025-03-04</TxnDate>"
            "<RefNumber>1042</RefNumber><Memo>STAPLES #123</Memo>" +
                std::string(kStaplesLine) + "</CreditCardChargeAdd></CreditCardChargeAddRq>");
  // A deposit starts with its date, never writes its reference, payee head or tax
  // code, and names the payee on every line.
  const Txn deposit{.verb = std::string(DEPOSIT),
                    .when = kMarch4,
                    .account = "Chequing",
                    .lines = {Line{.account = "Sales", .amount = dec("250"), .memo = "E-TRANSFER", .tax_code = "G"},
                              Line{.account = "Sales", .amount = dec("1.5"), .memo = ""}},
                    .memo = "E-TRANSFER",
                    .ref_number = "77",
                    .payee = "Acme"};
  // Inside a deposit line the memo comes before the amount, the reverse of an expense line. 250
  // and 1.5 are filled out to two decimals.
  EXPECT_EQ(build_txn(deposit),
            "<DepositAddRq><DepositAdd><TxnDate>2025-03-04</TxnDate><DepositToAccountRef><FullName>Chequing</FullName>"
            "</DepositToAccountRef><Memo>E-TRANSFER</Memo><DepositLineAdd><EntityRef><FullName>Acme</FullName>"
            "</EntityRef><AccountRef><FullName>Sales</FullName></AccountRef><Memo>E-TRANSFER</Memo><Amount>250.00"
            "</Amount></DepositLineAdd><DepositLineAdd><EntityRef><FullName>Acme</FullName></EntityRef><AccountRef>"
            "<FullName>Sales</FullName></AccountRef><Memo></Memo><Amount>1.50</Amount></DepositLineAdd></DepositAdd>"
            "</DepositAddRq>");
  // A journal given credits first writes every debit before every credit, each
  // group in the given order, and leaves a zero line out.
  const Journal journal{.when = *make_date(2025, 3, 31),
                        .ref_number = "J1",
                        .lines = {JournalLine{"Chequing", dec("-100.00"), "out"}, JournalLine{"Rent", dec("60"), "rent"},
                                  JournalLine{"Nothing", dec("0.00"), "zero"},
                                  JournalLine{"Utilities", dec("40.00"), "hydro"}}};
  // The lines sum to zero: -100.00 + 60 + 0.00 + 40.00. The sign picks the element and is then
  // dropped, so -100.00 is written as a credit of 100.00.
  EXPECT_EQ(build_journal(journal),
            "<JournalEntryAddRq><JournalEntryAdd><TxnDate>2025-03-31</TxnDate><RefNumber>J1</RefNumber>"
            "<JournalDebitLine><AccountRef><FullName>Rent</FullName></AccountRef><Amount>60.00</Amount><Memo>rent"
            "</Memo></JournalDebitLine><JournalDebitLine><AccountRef><FullName>Utilities</FullName></AccountRef>"
            "<Amount>40.00</Amount><Memo>hydro</Memo></JournalDebitLine><JournalCreditLine><AccountRef><FullName>"
            "Chequing</FullName></AccountRef><Amount>100.00</Amount><Memo>out</Memo></JournalCreditLine>"
            "</JournalEntryAdd></JournalEntryAddRq>");
  EXPECT_EQ(envelope(std::vector<std::string>{}),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><?qbxml version=\"13.0\"?><QBXML><QBXMLMsgsRq "
            "onError=\"stopOnError\"></QBXMLMsgsRq></QBXML>");
  // The single-request form and the default error mode must stay equal to the explicit call.
  EXPECT_EQ(envelope("<CompanyQueryRq/>"), envelope(std::vector<std::string>{"<CompanyQueryRq/>"}, "stopOnError"));
}

TEST(QbxmlTest, EmptyOptionalTextsAreAbsentAndAnEmptyMemoIsWritten) {
  // An empty payee, reference or tax code is left out as if unset, while both memos keep an empty
  // element.
  Txn txn = staples(CHECK);
  txn.payee = "";
  txn.ref_number = "";
  txn.memo = "";
  txn.lines[0].tax_code = "";
  txn.lines[0].memo = "";
  EXPECT_EQ(build_txn(txn),
            "<CheckAddRq><CheckAdd><AccountRef><FullName>Chequing</FullName></AccountRef><TxnDate>2025-03-04</TxnDate>"
            "<Memo></Memo><ExpenseLineAdd><AccountRef><FullName>Office Supplies</FullName></AccountRef><Amount>40.00"
            "</Amount><Memo></Memo></ExpenseLineAdd></CheckAdd></CheckAddRq>");
  EXPECT_EQ(txn.amount().plain(), "40.00");
  // No lines gives zero rather than a failure, though build_txn refuses such a transaction.
  EXPECT_EQ(Txn{}.amount().plain(), "0.00");
}

TEST(QbxmlTest, MoneyIsTwoDecimalsAndNeverRounded) {
  struct Case {
    const char* value;
    const char* written;  // empty: refused with `message`
    const char* message;
  };
  // -0.001 breaks both rules, so it shows that the sign is checked before the cents. 12.505 is
  // refused and becomes neither 12.50 nor 12.51.
  const Case cases[] = {
      {"12.5", "12.50", ""},
      {"12.500", "12.50", ""},  // zeros beyond the cents are no fault
      {"0", "0.00", ""},
      {"1000", "1000.00", ""},
      {"12.505", "", "an amount finer than a cent is never rounded into a posting"},
      {"-0.001", "", "qbXML amounts are positive; the element carries the side"},  // the sign wins
      {"-5", "", "qbXML amounts are positive; the element carries the side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    if (*c.written) {
      EXPECT_EQ(money(dec(c.value)), c.written);
    } else {
      EXPECT_EQ(message_of([&] { money(dec(c.value)); }), c.message);
    }
  }
}

TEST(QbxmlTest, TextIsAsciiCutThenEscaped) {
  struct Case {
    std::string value;
    std::size_t limit;
    std::string written;
  };
  // Cutting before escaping keeps an entity whole: 4094 letters plus an ampersand fill the limit
  // of 4095 characters, yet 4099 are written. Outer spaces go, and a run such as a carriage return
  // with a line feed becomes one space. Angle brackets and ampersands are escaped; quotes stay as
  // they are.
  const Case cases[] = {
      {std::string(5000, 'm'), MEMO_LIMIT, std::string(4095, 'm')},
      // The ampersand counts as one character against the limit.
      {std::string(4094, 'a') + "&bbb", MEMO_LIMIT, std::string(4094, 'a') + "&amp;"},
      {"  Staples  ", NAME_LIMIT, "Staples"},
      {"Bank\tService\r\nCharges", NAME_LIMIT, "Bank Service Charges"},
      // The project's ascii_text writes an accented capital as its small letter's
      // look-alike in capitals; one whose small letter has none becomes "?".
      {"\xC3\x89picerie caf\xC3\xA9 \xC3\x96l", NAME_LIMIT, "Epicerie cafe ?l"},
      {"<A & \"B\" 'C'>", NAME_LIMIT, "&lt;A &amp; \"B\" 'C'&gt;"},
      {std::string(200, 'n'), NAME_LIMIT, std::string(159, 'n')},
      {"123456789012", REF_LIMIT, "12345678901"},
  };
  for (const Case& c : cases) {
    // Some values run to thousands of characters, so the trace shows only the start.
    SCOPED_TRACE(c.value.substr(0, 30));
    EXPECT_EQ(text(c.value, c.limit), c.written);
  }
  // build_txn applies the limits without telling the caller: the 12-character reference is cut to
  // 11 and the 200-character account name to 159. A cut name may no longer be the name of the
  // intended account.
  Txn txn = staples(CHECK);
  txn.ref_number = "123456789012";
  txn.lines[0].account = std::string(200, 'n');
  const std::string request = build_txn(txn);
  EXPECT_NE(request.find("<RefNumber>12345678901</RefNumber>"), std::string::npos);
  EXPECT_NE(request.find("<FullName>" + std::string(159, 'n') + "</FullName>"), std::string::npos);
}

TEST(QbxmlTest, RefusalsInTheirPrecedence) {
  // Each of these two lines breaks one amount rule, so swapping them shows which line is judged
  // first.
  const Line negative{.account = "A", .amount = dec("-1.00"), .memo = ""};
  const Line finer{.account = "A", .amount = dec("1.001"), .memo = ""};
  const auto txn = [](std::string_view verb, std::vector<Line> lines) {
    return Txn{.verb = std::string(verb), .when = kMarch4, .account = "Chequing", .lines = std::move(lines), .memo = ""};
  };
  const auto journal = [](std::vector<JournalLine> lines) {
    return Journal{.when = kMarch4, .ref_number = std::nullopt, .lines = std::move(lines)};
  };
  // The builds capture the helpers above by reference, so they must run inside this test.
  struct Case {
    const char* why;
    std::function<void()> build;
    const char* message;
  };
  // For a transaction the checks go: any lines, known verb, then amounts in writing order. For a
  // journal the total comes first, so a lone -5 fails on the sum and not on its missing debit.
  // Zero lines sum to zero but write nothing, which leaves no debit line. -0.005 and 0.005 also
  // cancel, so they get as far as the cents rule.
  const Case cases[] = {
      {"no lines before the verb", [&] { build_txn(txn(JOURNAL, {})); }, "a transaction needs at least one line"},
      {"a journal is no transaction verb", [&] { build_txn(txn(JOURNAL, {negative})); }, "unknown transaction verb"},
      {"the verb before the amounts", [&] { build_txn(txn("Bill", {finer})); }, "unknown transaction verb"},
      {"the first faulty amount in writing order", [&] { build_txn(txn(CHECK, {negative, finer})); },
       "qbXML amounts are positive; the element carries the side"},
      {"a finer amount first", [&] { build_txn(txn(DEPOSIT, {finer, negative})); },
       "an amount finer than a cent is never rounded into a posting"},
      {"the total before the debit line", [&] { build_journal(journal({{"A", dec("-5"), ""}})); },
       "a journal entry must sum to zero"},
      {"no lines", [&] { build_journal(journal({})); }, "a journal entry needs a debit line"},
      {"only zero lines", [&] { build_journal(journal({{"A", dec("0"), ""}})); }, "a journal entry needs a debit line"},
      {"a journal line fails only on its cents",
       [&] { build_journal(journal({{"A", dec("-0.005"), ""}, {"B", dec("0.005"), ""}})); },
       "an amount finer than a cent is never rounded into a posting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(message_of(c.build), c.message);
  }
}

}  // namespace
}  // namespace cw::quickbooks
