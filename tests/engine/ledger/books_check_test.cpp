/*
 * Pins the building blocks of the books check one at a time: policy limits, the refused result,
 * bucket counts, names and codes, row references, cheque numbers and balance signs. The tests
 * share no state. The longer ones walk a table under SCOPED_TRACE, so a failed expectation names
 * its case and the later cases still run. Several expectations compare exact text, so a change of
 * wording, key order or spacing fails here.
 */
#include "engine/ledger/books_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/errors.h"
#include "engine/ledger/internal/books_graph.h"
#include "tests/engine/ledger/books_fixture.h"

namespace cw::books_check {
namespace {

using testing::money;

// Values sit on a limit and one step past it: a window of 31 passes, 32 is refused. The lower
// limit of delay_days is window_days itself, so 0 with 0 is valid while a window of 5 with a delay
// of 4 is not.
TEST(BooksPolicy, BoundsFromBothSides) {
  constexpr const char* kWindow = "window_days 0-31 and delay_days between window_days and 62";
  constexpr const char* kSplit = "split_max_parts 2-6, split_max_candidates 2-20";
  struct Case {
    const char* why;
    int window, delay, parts, candidates;
    const char* refusal;  // null: valid
  };
  const Case cases[] = {
      {"the defaults", 3, 10, 4, 12, nullptr},
      {"same-day matching only", 0, 0, 4, 12, nullptr},
      {"the widest window and margin", 31, 62, 4, 12, nullptr},
      {"a negative window", -1, 10, 4, 12, kWindow},
      {"a window past 31", 32, 62, 4, 12, kWindow},
      {"a margin past 62", 3, 63, 4, 12, kWindow},
      {"a margin narrower than the window", 5, 4, 4, 12, kWindow},
      {"both groups out: the window is named", 40, 10, 1, 30, kWindow},
      {"one part", 3, 10, 1, 12, kSplit},
      {"two parts", 3, 10, 2, 12, nullptr},
      {"six parts", 3, 10, 6, 12, nullptr},
      {"seven parts", 3, 10, 7, 12, kSplit},
      {"one candidate", 3, 10, 4, 1, kSplit},
      {"two candidates", 3, 10, 4, 2, nullptr},
      {"twenty candidates", 3, 10, 4, 20, nullptr},
      {"twenty-one candidates", 3, 10, 4, 21, kSplit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.refusal == nullptr) {
      const Policy policy(c.window, c.delay, c.parts, c.candidates);
      EXPECT_EQ(policy.window_days(), c.window);
      EXPECT_EQ(policy.split_max_candidates(), c.candidates);
      continue;
    }
    // A refused policy throws from its constructor. Reaching ADD_FAILURE means the bad values were
    // accepted; an exception of another type is not caught here and fails the test.
    try {
      const Policy policy(c.window, c.delay, c.parts, c.candidates);
      ADD_FAILURE() << "made";
    } catch (const InvalidValue& error) {
      // The window group is tested before the split group: 40, 10, 1, 30 breaks both, and only the
      // window message comes back.
      EXPECT_STREQ(error.what(), c.refusal);
    }
  }
  EXPECT_EQ(Policy(), DEFAULT_POLICY);
  EXPECT_EQ(DEFAULT_POLICY.delay_days(), 10);
  EXPECT_EQ(DEFAULT_POLICY.split_max_parts(), 4);
}

TEST(BooksNotRun, HasNothingButItsReason) {
  const BooksCheck result = not_run(LEDGER_INCOMPLETE);
  EXPECT_EQ(result.status, NOT_RUN);
  EXPECT_EQ(result.reason, LEDGER_INCOMPLETE);
  EXPECT_EQ(result.window_days, 3);
  EXPECT_TRUE(result.balances.empty());
  EXPECT_TRUE(result.items.empty());
  EXPECT_EQ(result.outside_period, 0);
  // An empty item list does not by itself mean there is nothing to review: a check that did not
  // run has to answer false.
  EXPECT_FALSE(result.nothing_to_review());
  // Both sides and all five buckets are written even at zero, so a reader of the counts finds the
  // same keys after a refusal.
  EXPECT_EQ(dumps(result.counts()),
            "{\"statement\": {\"matched\": 0, \"unmatched\": 0, \"ambiguous\": 0, \"possible_split_or_aggregate\": 0, "
            "\"unsupported_pattern\": 0}, \"ledger\": {\"matched\": 0, \"unmatched\": 0, \"ambiguous\": 0, "
            "\"possible_split_or_aggregate\": 0, \"unsupported_pattern\": 0}}");
  EXPECT_EQ(not_run(CARD_SIGN_UNCONFIRMED, Policy(5, 10)).window_days, 5);
}

TEST(BooksCounts, BothSidesAndEveryBucket) {
  const auto item = [](Side side, const char* ref, Bucket bucket) {
    return Item{.side = side, .ref = ref, .when = std::nullopt, .amount = money("1.00"), .bucket = bucket};
  };
  const BooksCheck result{.status = ITEMS_TO_REVIEW,
                          .reason = std::nullopt,
                          .window_days = 3,
                          .items = {item(STATEMENT_SIDE, "row:0", MATCHED), item(STATEMENT_SIDE, "row:1", MATCHED),
                                    item(LEDGER_SIDE, "T1", UNMATCHED)}};
  EXPECT_EQ(dumps(result.counts()),
            "{\"statement\": {\"matched\": 2, \"unmatched\": 0, \"ambiguous\": 0, \"possible_split_or_aggregate\": 0, "
            "\"unsupported_pattern\": 0}, \"ledger\": {\"matched\": 0, \"unmatched\": 1, \"ambiguous\": 0, "
            "\"possible_split_or_aggregate\": 0, \"unsupported_pattern\": 0}}");
}

TEST(BooksVocabulary, NamesAndSentencesRoundTrip) {
  for (const Bucket bucket : BUCKETS) EXPECT_EQ(bucket_from_name(bucket_name(bucket)), bucket);
  EXPECT_FALSE(to_review(MATCHED));
  for (const Bucket bucket : TO_REVIEW) EXPECT_TRUE(to_review(bucket));
  for (const Status status : {NOTHING_TO_REVIEW, ITEMS_TO_REVIEW, NOT_RUN}) {
    EXPECT_EQ(status_from_name(status_name(status)), status);
  }
  // The loop takes a position in SENTENCES as a Reason value, so the two must stay in step. Two
  // reasons sharing one code would fail as well, because a code maps back to only one of them.
  for (std::size_t position = 0; position < SENTENCES.size(); ++position) {
    const auto reason = static_cast<Reason>(position);
    EXPECT_EQ(reason_from_code(reason_code(reason)), reason);
  }
  // Spelled out because the round trips above would still pass if a code were renamed in both
  // directions.
  EXPECT_EQ(reason_code(CARD_SIGN_UNCONFIRMED), "card_register_sign_not_confirmed");
  EXPECT_EQ(sentence(ROW_UNDATED), "This row's date was not read, so it cannot be matched.");
  EXPECT_EQ(bucket_name(SPLIT), "possible_split_or_aggregate");
  EXPECT_EQ(balance_status_name(NOT_COMPARED), "not_compared");
}

TEST(BooksRowRef, IsTheIndexInPlainDigits) {
  EXPECT_EQ(row_ref(testing::row(1, "2025-03-03", "5.00", "debit")), "row:1");
  EXPECT_EQ(row_ref(testing::row(12, "2025-03-03", "5.00", "debit")), "row:12");
}

TEST(BooksChequeNumber, TheOneRule) {
  // Leading zeros are dropped, but one digit is kept: for 000 the pattern's 0* gives back one zero
  // so that the group can match, and the result is 0. With thirteen digits and no leading zero the
  // group stops after twelve, where there is no word boundary, so nothing matches.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"Cheque #000000000226  $1,581.28", "226"},
      {"CHEQUE # 226", "226"},
      {"CHEQUE: 00045 PAID", "45"},
      {"chq. 7", "7"},
      {"CH15", "15"},
      {"Cheque 000", "0"},
      {"CHECK 12 CHQ 13", "12"},  // the first match
      {"Deposit 226", std::nullopt},
      {"cheque no. 226", std::nullopt},
      {"Mobile cheque deposit 12", std::nullopt},
      {"ARCH 15", std::nullopt},   // the cheque word must start a word
      {"check12b", std::nullopt},  // the number must end at a word boundary
      {"ch-15", std::nullopt},
      {"cheque#", std::nullopt},
      {"CHQ 1234567890123", std::nullopt},  // thirteen digits
  };
  for (const auto& [description, number] : cases) {
    SCOPED_TRACE(description);
    EXPECT_EQ(cheque_number(description), number);
  }
  EXPECT_EQ(ROW_NUMBER, "(?i)\\b(?:chq|cheque|check|ch)\\s*[#.:]?\\s*0*(\\d{1,12})\\b");
}

TEST(BooksBalances, InTheHoldersSign) {
  Statement card = testing::bank_statement({});
  card.document_kind = std::string(CARD_STATEMENT);
  const Statement bank = testing::bank_statement({});
  // A card statement prints the amount owed as a positive figure, which is a negative balance for
  // the holder. A printed -25.00 is therefore 25.00 in the holder's favour.
  EXPECT_EQ(holder(card, money("1500.00")), money("-1500.00"));
  EXPECT_EQ(holder(card, money("-25.00")), money("25.00"));
  EXPECT_EQ(holder(bank, money("1500.00")), money("1500.00"));
  EXPECT_EQ(holder(bank, money("-25.00")), money("-25.00"));
  EXPECT_EQ(holder(card, std::nullopt), std::nullopt);

  const Balance agrees = balance("closing", money("-1500.00"), money("-1500"));
  EXPECT_EQ(agrees.status, AGREES);
  EXPECT_EQ(agrees.difference->plain(), "0.00");
  const Balance differs = balance("closing", money("-1500.00"), money("-1450.00"));
  EXPECT_EQ(differs.status, DIFFERS);
  // The difference is the ledger's figure minus the printed one: -1450.00 - (-1500.00) = 50.00.
  EXPECT_EQ(differs.difference->plain(), "50.00");
  for (const auto& [printed, ledger] : {std::pair{std::optional(money("1.00")), std::optional<Decimal>()},
                                        std::pair{std::optional<Decimal>(), std::optional(money("1.00"))}}) {
    // With either side missing there is no difference at all, which keeps an unread balance apart
    // from one that agrees at 0.00.
    const Balance opening = balance("opening", printed, ledger);
    EXPECT_EQ(opening.name, "opening");
    EXPECT_EQ(opening.status, NOT_COMPARED);
    EXPECT_EQ(opening.difference, std::nullopt);
  }
}

}  // namespace
}  // namespace cw::books_check
