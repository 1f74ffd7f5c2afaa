/*
 * Pins how a statement and its rows turn into the signed amounts, ASCII text, memos, transaction
 * ids and account ids of the flat export. The tests take a golden statement, alter the fields a
 * rule depends on in a local copy and compare the result with a literal. Without a usable kind or
 * an account key, they expect an ExportRefused with its exact message.
 */
#include "engine/export/flat/signing.h"

#include <gtest/gtest.h>

#include "engine/core/unicode.h"
#include "engine/export/refusal.h"
#include "tests/engine/export/writer_fixture.h"

namespace cw {
namespace {

TEST(Signing, OnlyADeclaredKindSignsAmounts) {
  Statement statement = testing::golden_bank();
  // An absent kind and one that is neither bank nor card are both refused, with no default sign
  // for either.
  for (const std::optional<std::string>& kind : {std::optional<std::string>(), std::optional<std::string>("csv_export")}) {
    statement.document_kind = kind;
    try {
      (void)signed_amount(statement, statement.rows[0]);
      FAIL() << "signed";
    } catch (const ExportRefused& refusal) {
      EXPECT_STREQ(refusal.what(),
                   "The account type (bank or card) was not established for a statement, so QuickBooks signs cannot "
                   "be set. Export it to Excel or CSV instead.");
    }
  }
}

TEST(Signing, SignsComeFromTheKindAndDirection) {
  struct Case {
    std::string_view kind;
    std::string_view direction;
    const char* amount;
    const char* result;
  };
  // A bank debit and a card credit turn negative: 12.50 gives -12.50 and 40.00 gives -40.00. Zero
  // gets no minus sign and keeps its written scale, so "0" does not become "0.00".
  const Case cases[] = {
      {BANK_STATEMENT, DEBIT, "12.50", "-12.50"},  {BANK_STATEMENT, CREDIT, "12.50", "12.50"},
      {CARD_STATEMENT, CREDIT, "40.00", "-40.00"}, {CARD_STATEMENT, DEBIT, "100.00", "100.00"},
      {BANK_STATEMENT, DEBIT, "0.00", "0.00"},     {CARD_STATEMENT, CREDIT, "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::string(c.direction) + " " + c.amount);
    Statement statement = testing::golden_bank();
    statement.document_kind = std::string(c.kind);
    const Row row = testing::row(0, "2025-01-05", "X", c.amount, c.direction);
    EXPECT_EQ(signed_amount(statement, row).plain(), c.result);
  }
}

TEST(Signing, AsciiText) {
  // Tabs, line ends and no-break spaces collapse to one space and are trimmed at the ends, but
  // form feed and vertical tab become "?". An unknown character gives one "?" however many UTF-8
  // bytes it takes, as the emoji shows.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"  A\tB\r\nC  ", "A B C"},
      {"Caf\u00e9 \u2014 Montr\u00e9al", "Cafe - Montreal"},
      {"5 \u00d7 3", "5 x 3"},
      {"\u00c9COLE\fX\vY\U0001F600", "ECOLE?X?Y?"},
      {"CAF\u00c9 MONTR\u00c9AL", "CAFE MONTREAL"},
      // A capital whose small letter has no look-alike stays unknown.
      {"M\u00dcNCHEN \u00d8", "M?NCHEN ?"},
      {"\u00a0edge\u00a0inside\u00a0", "edge inside"},
      {"\u2018a\u2019 \u201cb\u201d \u00b7", "'a' \"b\" ."},
  };
  for (const auto& [text, ascii] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ascii_text(text), ascii);
  }
}

TEST(Signing, CapitalsTakeTheCapitalOfTheirSmallLettersLookAlike) {
  const std::pair<const char*, char> letters[] = {
      {"\u00e9", 'e'}, {"\u00e8", 'e'}, {"\u00ea", 'e'}, {"\u00e0", 'a'}, {"\u00e2", 'a'},
      {"\u00e7", 'c'}, {"\u00f4", 'o'}, {"\u00ee", 'i'}, {"\u00fb", 'u'},
  };
  for (const auto& [small, ascii] : letters) {
    SCOPED_TRACE(small);
    EXPECT_EQ(ascii_text(small), std::string(1, ascii));
    // The capital comes from to_upper, so this also fails if that function and the look-alike
    // table stop agreeing on a letter.
    EXPECT_EQ(ascii_text(to_upper(small)), std::string(1, static_cast<char>(ascii - 'a' + 'A')));
  }
}

TEST(Signing, MemoCarriesTheMarkerWhenMarked) {
  const Statement statement = testing::golden_bank();
  const Row empty = testing::row(0, "2025-01-05", "", "1.00", DEBIT);
  // The marker keeps its separator even when there is no description to follow it.
  EXPECT_EQ(memo(statement, empty, true), "NOT RECONCILED - ");
  EXPECT_EQ(memo(statement, empty, false), "");
  EXPECT_EQ(memo(statement, statement.rows[1], false), "Cafe - Montreal, \"deposit\"");
}

TEST(Signing, FitidIsTheHashOfTheStatementAndRowKey) {
  // Digests from sha256sum of the key texts.
  Statement example = testing::golden_bank();
  example.product = "Business Chequing";
  EXPECT_EQ(fitid(example, testing::row(0, "2025-01-20", "ANY", "12.5", DEBIT)), "F451A6B52656A4E53C09955D");
  const Statement bank = testing::golden_bank();
  EXPECT_EQ(fitid(bank, bank.rows[0]), "FB24BC8B983DBADDC644C641");
  EXPECT_EQ(fitid(bank, bank.rows[1]), "E7E122F1D24186A779B7ACF6");
  // A missing period still gives a full 24-character id, but a different one, so the period is
  // part of the hashed key.
  Statement undated = bank;
  undated.period_start = std::nullopt;
  undated.period_end = std::nullopt;
  EXPECT_EQ(fitid(undated, undated.rows[0]).size(), 24u);
  EXPECT_NE(fitid(undated, undated.rows[0]), fitid(bank, bank.rows[0]));
}

TEST(Signing, AccountIdIsAReadablePartAndTenKeyCharacters) {
  EXPECT_EQ(account_id(testing::golden_bank()), "TDBCXX120123456789");
  EXPECT_EQ(account_id(testing::golden_card()), "AMERICANEXPRFEDCBA9876");
  Statement bare = testing::golden_bank();
  bare.institution = std::nullopt;
  bare.product = std::nullopt;
  bare.account_masked = std::nullopt;
  EXPECT_EQ(account_id(bare), "XX0123456789");
  // The product shrinks to initials: C, then N because the digit in "2nd" is skipped, C, and P
  // because the accented letter is skipped rather than folded to E.
  bare.product = "Cash / 2nd-Chequing \u00e9pargne";
  EXPECT_EQ(account_id(bare), "CNCPXX0123456789");
  // The product is still set here, so a readable part alone is not enough for an id.
  bare.account_key_id = std::nullopt;
  try {
    (void)account_id(bare);
    FAIL() << "no key";
  } catch (const ExportRefused& refusal) {
    EXPECT_STREQ(refusal.what(),
                 "This run was stored without an account key, so two accounts sharing their last digits could not be "
                 "told apart in QuickBooks. Run the statements again to export.");
  }
}

}  // namespace
}  // namespace cw
