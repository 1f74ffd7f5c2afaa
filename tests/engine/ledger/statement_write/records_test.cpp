/*
 * Pins the small building blocks that the gate and the plan share: row keys, the marking rule, the
 * sign of card figures, the problem codes with their sentences, and the token. Several
 * expectations fix an exact text or order, because keys and tokens are compared as text and the
 * code tables are read by position. The last test states when a plan may be written.
 */
#include "engine/ledger/statement_write/records.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/ledger/statement_write/internal/shared.h"
#include "tests/engine/ledger/books_fixture.h"

namespace cw::statement_write {
namespace {

using books_check::testing::bank_statement;
using books_check::testing::day;
using books_check::testing::money;

// The prefix ends with a bar, and that closes the reference: "stmt|R|document_1|" does not match a
// key of document_1.s2, which it would without the bar. A ledger key is what follows the last
// colon, or the whole id if there is none, so "a:b:c" gives "c" and "Deposit:" gives an empty key.
TEST(StatementWriteKeys, RowKeysPrefixesAndLedgerKeys) {
  EXPECT_EQ(item_key("R", "document_2.s1", 7), "stmt|R|document_2.s1|7");
  EXPECT_EQ(write_prefix("R", "document_1"), "stmt|R|document_1|");
  EXPECT_TRUE(item_key("R", "document_1", 3).starts_with(write_prefix("R", "document_1")));
  EXPECT_FALSE(item_key("R", "document_1.s2", 3).starts_with(write_prefix("R", "document_1")));
  const std::vector<std::pair<std::string, std::string>> ids = {
      {"Deposit:203", "203"}, {"203", "203"}, {"a:b:c", "c"}, {"Deposit:", ""}, {"", ""}};
  for (const auto& [txn_id, key] : ids) EXPECT_EQ(ledger_key(txn_id), key) << txn_id;
}

// Only the date of the marking counts. For a period from 10 March, 8 March at 23:59 is early
// enough, while 9 March is too late even at 00:00, because a whole day must lie between.
TEST(StatementWriteMarking, OneWholeDayBeforeThePeriodWhateverTheTime) {
  const Date start = day("2024-03-10");
  struct Case {
    DateTime marked_at;
    bool covers;
  };
  const std::chrono::seconds utc(0);
  const std::vector<Case> cases = {
      {DateTime(day("2024-03-08"), 23, 59, 0, 0, utc), true},
      {DateTime(day("2024-03-08"), 0, 0, 0, 0, utc), true},
      {DateTime(day("2024-02-01"), 12, 0, 0, 0, utc), true},
      {DateTime(day("2024-03-09"), 0, 0, 0, 0, utc), false},
      {DateTime(day("2024-03-10"), 0, 0, 0, 0, utc), false},
      {DateTime(day("2024-03-20"), 0, 0, 0, 0, utc), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(marking_covers(Marking{"BANK1", "u1", c.marked_at}, start), c.covers) << c.marked_at.iso();
  }
}

// A printed 125.40 on a card becomes -125.40, the sign the ledger uses for money owed. A statement
// of unknown kind keeps its sign, so callers have to deal with a missing kind themselves, and a
// missing figure stays missing.
TEST(StatementWriteHolder, CardFiguresAreNegated) {
  Statement bank = bank_statement({});
  Statement card = bank;
  card.document_kind = std::string(CARD_STATEMENT);
  Statement unknown = bank;
  unknown.document_kind.reset();
  EXPECT_EQ(internal::holder(card, money("125.40")), money("-125.40"));
  EXPECT_EQ(internal::holder(bank, money("125.40")), money("125.40"));
  EXPECT_EQ(internal::holder(unknown, money("125.40")), money("125.40"));
  for (const Statement& statement : {bank, card, unknown}) EXPECT_EQ(internal::holder(statement, std::nullopt), std::nullopt);
}

TEST(StatementWriteCodes, GateKindsAndSentences) {
  EXPECT_EQ(GATE.size(), 16u);
  // The position in the table equals the value of the code. A code added in the middle of only one
  // of the two would shift the rest.
  for (std::size_t i = 0; i < GATE.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(GATE[i]), i);
  EXPECT_EQ(WRITE_KINDS, (std::array<std::string_view, 2>{"spend", "receive"}));
  std::set<std::string_view> texts;
  for (std::size_t i = 0; i < SENTENCES.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(SENTENCES[i].code), i);
    EXPECT_FALSE(SENTENCES[i].sentence.empty());
    texts.insert(SENTENCES[i].text);
  }
  // The set drops duplicates, so two codes with the same text would bring the count below 40.
  EXPECT_EQ(texts.size(), 40u);
  EXPECT_EQ(code_text(Code::kNotImportManaged), "account_not_import_managed");
  EXPECT_EQ(code_text(Code::kCurrencyDiffers), "statement_currency_differs_from_ledger");
  EXPECT_EQ(code_text(Code::kContactStale), "contact_mapping_not_in_ledger");
  // Code texts the publish also uses carry the statement write's own sentences.
  EXPECT_EQ(sentence("non_taxable_code_not_named"),
            "Name the ledger's non-taxable tax code. Without it the ledger applies a default code and may add tax to "
            "the bank's amount.");
  EXPECT_NE(sentence("tax_code_is_taxable"), publish::sentence("tax_code_is_taxable"));
}

// The fixed token guards the order of the parts, their text form and the hashing together; a
// change to one of them makes tokens issued earlier useless. 1000.0 and 1000.00 are the same
// amount but give different tokens, so the decimals must be kept as they were read.
TEST(StatementWriteToken, PartsWithTextFormsAndItems) {
  const auto parts = [](const char* walk_from) {
    return Json::array({"c1", "R", "document_1", "BANK1",
                        DateTime(day("2024-03-01"), 12, 0, 0, 0, std::chrono::seconds(0)).iso(), nullptr,
                        Decimal::from_text(walk_from).plain(), money("1000.00").plain(),
                        Json::array({Json::array({3, "203"})}), nullptr});
  };
  EXPECT_EQ(internal::token(parts("1000.00"), {}), "8790fc558d04344d294cba90");
  EXPECT_NE(internal::token(parts("1000.0"), {}), "8790fc558d04344d294cba90");
}

// An empty plan has no problem and is still not writable; one item makes it so, and a single
// problem takes that away again.
TEST(StatementWritePlan, WritableNeedsItemsAndNoProblem) {
  WritePlan plan;
  EXPECT_FALSE(plan.writable());
  plan.items.push_back(Planned{"k", "1", "spend", "", std::nullopt, day("2024-03-01"), "", {}, money("1.00"), "m", false});
  EXPECT_TRUE(plan.writable());
  plan.problems.push_back(Problem{"statement", "statement_has_no_rows"});
  EXPECT_FALSE(plan.writable());
}

}  // namespace
}  // namespace cw::statement_write
