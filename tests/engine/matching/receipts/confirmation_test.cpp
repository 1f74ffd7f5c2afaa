#include "engine/matching/receipts/confirmation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/matching/receipts/placement.h"

namespace cw::matching {
namespace {

BankRow row(const char* key, const char* amount, const char* date, Direction direction = Direction::kOut) {
  return BankRow{.key = key,
                 .date = date ? parse_iso_date(date) : std::nullopt,
                 .amount = Decimal::from_text(amount),
                 .direction = direction};
}
Receipt receipt(const char* key, const char* amount, const char* date) {
  return Receipt{.key = key, .date = parse_iso_date(date), .amount = Decimal::from_text(amount)};
}

// One client's rows in every situation a confirmation can meet: March holds a
// proposal, an ambiguous row, a row with one listed set of three, a matched row and
// a money-in row out of scope; April a row without a candidate, a row whose
// confirmed match no longer holds and the row its changed receipt now fits.
class Confirmation : public ::testing::Test {
 protected:
  const std::vector<BankRow> rows_ = {
      row("r/s/0", "50.00", "2025-03-10"),
      row("r/s/1", "20.00", "2025-03-10"),
      row("r/s/2", "45.00", "2025-03-10"),
      row("r/s/3", "12.00", "2025-03-10"),
      row("r/s/4", "99.00", "2025-03-10", Direction::kIn),
      row("r/s/5", "70.00", "2025-04-10"),
      row("r/s/6", "60.00", "2025-04-10"),
      row("r/s/7", "60.01", "2025-04-12"),
      row("r/s/8", "8.00", nullptr),
  };
  const std::vector<Receipt> receipts_ = {
      receipt("b/p", "50.00", "2025-03-10"),   receipt("b/a1", "20.00", "2025-03-09"),
      receipt("b/a2", "20.00", "2025-03-11"),  receipt("b/s1", "21.00", "2025-03-08"),
      receipt("b/s2", "14.00", "2025-03-08"),  receipt("b/s3", "10.00", "2025-03-08"),
      receipt("b/m", "12.00", "2025-03-10"),   receipt("b/c", "70.01", "2025-04-10"),
      receipt("b/old", "60.01", "2025-04-10"),
  };
  std::vector<Match> matches_ = {{.row = "r/s/3", .documents = {"b/m"}}, {.row = "r/s/6", .documents = {"b/old"}}};
  const Placement placement_ = place(rows_, receipts_, matches_, Policy{});

  const BankRow& at(std::size_t index) const { return rows_[index]; }
  std::vector<Receipt> chosen(std::initializer_list<const char*> keys) const {
    std::vector<Receipt> result;
    for (const char* key : keys) {
      for (const Receipt& r : receipts_) {
        if (r.key == key) result.push_back(r);
      }
    }
    return result;
  }
  std::unordered_map<std::string, std::optional<std::string>> months() const {
    std::unordered_map<std::string, std::optional<std::string>> result;
    for (const BankRow& r : rows_) result[r.key] = r.date ? std::optional(iso_month(*r.date)) : std::nullopt;
    return result;
  }
};

TEST_F(Confirmation, TheFixtureIsPlacedAsDescribed) {
  EXPECT_EQ(placement_.rows.find("r/s/0")->proposal, "b/p");
  EXPECT_EQ(placement_.rows.find("r/s/1")->bucket, AMBIGUOUS);
  EXPECT_EQ(placement_.rows.find("r/s/2")->splits, (std::vector<std::vector<std::string>>{{"b/s1", "b/s2", "b/s3"}}));
  EXPECT_EQ(placement_.rows.find("r/s/3")->bucket, MATCHED);
  EXPECT_EQ(placement_.rows.find("r/s/4"), nullptr);
  EXPECT_EQ(placement_.rows.find("r/s/6")->note, Note::kNoLongerHolds);
  EXPECT_EQ(placement_.documents.find("b/old")->note, Note::kNoLongerHolds);
}

TEST_F(Confirmation, SentencesInTheOrderOfTheChecks) {
  struct Case {
    const char* why;
    std::size_t row;
    std::vector<Receipt> receipts;
    std::optional<Refusal> expected;
  };
  const Receipt fresh_fifty = receipt("b/new", "50.00", "2025-03-11");
  const Case cases[] = {
      {"a row out of scope, whatever is chosen", 4, chosen({"b/p"}), Refusal::kRowNotInScope},
      {"a matched row is refused before the choice is looked at", 3, {}, Refusal::kRowMatched},
      {"nothing chosen", 0, {}, Refusal::kChooseOnce},
      {"one receipt twice, even the row's candidate", 0, chosen({"b/p", "b/p"}), Refusal::kChooseOnce},
      {"a matched receipt among two that are no listed set", 2, chosen({"b/s1", "b/m"}), Refusal::kReceiptMatched},
      {"the receipt of a match that no longer holds", 7, chosen({"b/old"}), Refusal::kReceiptMatched},
      {"the proposal", 0, chosen({"b/p"}), std::nullopt},
      {"one of an ambiguous row's candidates", 1, chosen({"b/a2"}), std::nullopt},
      {"a candidate the placement does not hold", 0, {fresh_fifty}, std::nullopt},
      {"a total a cent off", 5, chosen({"b/c"}), Refusal::kNotCandidate},
      {"a part of a listed set alone", 2, chosen({"b/s2"}), Refusal::kNotCandidate},
      {"a listed set in another order", 2, chosen({"b/s3", "b/s1", "b/s2"}), std::nullopt},
      {"part of a listed set", 2, chosen({"b/s1", "b/s2"}), Refusal::kNotListedSet},
      {"a listed set and one more", 2, chosen({"b/s1", "b/s2", "b/s3", "b/c"}), Refusal::kNotListedSet},
      {"two candidates of an ambiguous row", 1, chosen({"b/a1", "b/a2"}), Refusal::kNotListedSet},
      {"two receipts for a row with no listed set", 5, chosen({"b/s1", "b/s2"}), Refusal::kNotListedSet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(confirmable(at(c.row), c.receipts, placement_, Policy{}), c.expected);
  }
}

TEST(ConfirmationSentences, AreTheFixedTexts) {
  EXPECT_EQ(refusal_sentence(Refusal::kRowNotInScope), "That row is not one a receipt can be matched to.");
  EXPECT_EQ(refusal_sentence(Refusal::kRowMatched), "That row is already matched. Undo its match first.");
  EXPECT_EQ(refusal_sentence(Refusal::kChooseOnce), "Choose each receipt once.");
  EXPECT_EQ(refusal_sentence(Refusal::kReceiptMatched), "A receipt chosen is already matched. Undo its match first.");
  EXPECT_EQ(refusal_sentence(Refusal::kNotCandidate),
            "That receipt is not a candidate for the row: the amount, the direction, the date window and any card "
            "end digits must all agree.");
  EXPECT_EQ(refusal_sentence(Refusal::kNotListedSet), "Only a listed set of receipts can be confirmed as one payment.");
}

// A row whose match went stale may be confirmed again: the store keeps one match per
// row, so the new match takes the old one's place and the next placement shows it.
TEST_F(Confirmation, AStaleRowConfirmedAgainShowsAsMatched) {
  const Receipt fresh = receipt("b/new60", "60.00", "2025-04-09");
  EXPECT_EQ(confirmable(at(6), {fresh}, placement_, Policy{}), std::nullopt);

  std::vector<Receipt> receipts = receipts_;
  receipts.push_back(fresh);
  std::vector<Match> matches = matches_;
  matches[1] = Match{.row = "r/s/6", .documents = {"b/new60"}};
  const Placement after = place(rows_, receipts, matches, Policy{});
  EXPECT_EQ(after.rows.find("r/s/6")->bucket, MATCHED);
  EXPECT_EQ(after.documents.find("b/new60")->bucket, MATCHED);
  // The changed receipt is free again, for the row it now fits.
  EXPECT_EQ(after.documents.find("b/old")->proposal, "r/s/7");
}

// Were the receipt of a stale match confirmed for another row, that second match
// would be passed over by every later placement: the person is told to undo first.
TEST_F(Confirmation, AStaleReceiptConfirmedForAnotherRowWouldNeverShow) {
  std::vector<Match> matches = matches_;
  matches.push_back(Match{.row = "r/s/7", .documents = {"b/old"}});
  const Placement after = place(rows_, receipts_, matches, Policy{});
  EXPECT_EQ(after.rows.find("r/s/7")->bucket, UNMATCHED);
  EXPECT_EQ(after.documents.find("b/old")->note, Note::kNoLongerHolds);
  EXPECT_EQ(confirmable(at(7), chosen({"b/old"}), placement_, Policy{}), Refusal::kReceiptMatched);
}

TEST_F(Confirmation, TheReceiptOfAMatchWhoseRowIsGoneIsRefusedToo) {
  std::vector<Match> matches = matches_;
  matches.push_back(Match{.row = "r/s/gone", .documents = {"b/c"}});
  const Placement placement = place(rows_, receipts_, matches, Policy{});
  ASSERT_EQ(placement.documents.find("b/c")->note, Note::kSourceGone);
  const BankRow seventy_one = row("r/s/5", "70.01", "2025-04-10");
  EXPECT_EQ(confirmable(seventy_one, chosen({"b/c"}), placement, Policy{}), Refusal::kReceiptMatched);
}

TEST_F(Confirmation, UnmatchedRowsOfAMonth) {
  const auto month_of_row = months();
  // A proposal, an ambiguous row and a possible split; the matched row does not count.
  EXPECT_EQ(unmatched_rows(placement_, month_of_row, "2025-03", {}), 3);
  EXPECT_EQ(unmatched_rows(placement_, month_of_row, "2025-03", {"r/s/1"}), 2);
  EXPECT_EQ(unmatched_rows(placement_, month_of_row, "2025-03", {"r/s/1", "r/s/99", "b/p"}), 2);
  // A row with no candidate, a stale match and the row its receipt fits.
  EXPECT_EQ(unmatched_rows(placement_, month_of_row, "2025-04", {}), 3);
  EXPECT_EQ(unmatched_rows(placement_, month_of_row, "2025-05", {}), 0);
  // The row without a date is placed but counts in no month, nor does a row missing
  // from the map.
  ASSERT_NE(placement_.rows.find("r/s/8"), nullptr);
  std::int64_t everywhere = 0;
  for (const char* month : {"2025-03", "2025-04"}) everywhere += unmatched_rows(placement_, month_of_row, month, {});
  EXPECT_EQ(everywhere, 6);
  EXPECT_EQ(unmatched_rows(placement_, {}, "2025-03", {}), 0);
}

}  // namespace
}  // namespace cw::matching
