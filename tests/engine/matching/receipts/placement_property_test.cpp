/*
 * Places 400 small random clients and checks rules that must hold whatever was drawn, so no
 * expected placement is written out. random_client draws the rows, receipts and matches; the test
 * then goes through the placement from the rows' side and from the documents' side, and has
 * holds() judge matches and listed sets under the round's policy. One generator serves clients and
 * policies alike, so adding, removing or reordering a draw shifts all draws after it. The buckets
 * seen are gathered over all rounds and counted at the end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/matching/receipts/placement.h"
#include "engine/matching/receipts/rules.h"

namespace cw::matching {
namespace {

// Small random clients: few amounts and dates, so that candidates, ambiguity,
// splits and stale matches all occur.
struct Client {
  std::vector<BankRow> rows;
  std::vector<Receipt> receipts;
  std::vector<Match> matches;
};

// Keys are numbered from zero, so they are unique within a client, and the lookups by key in the
// test rely on that. Either list may be empty.
Client random_client(std::mt19937& random) {
  // Gives 0 to count - 1, both ends included. A count of zero would turn the bounds around, so it
  // must be at least 1.
  const auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  // The amounts add up to one another, such as 20.00 and 30.00 to 50.00, which is what lets splits
  // occur.
  const char* amounts[] = {"5.00", "10.00", "15", "20.00", "25.00", "30.00", "50.00"};
  const char* tails[] = {"1234", "34", "9999"};
  const Date first = *make_date(2025, 3, 1);
  Client client;
  const int row_count = pick(7);
  for (int index = 0; index < row_count; ++index) {
    // One draw settles three outcomes: 0 is an unknown direction, 1 is money in, and 2 to 4 are
    // money out.
    const int direction = pick(5);
    client.rows.push_back(BankRow{
        .key = "run/st/" + std::to_string(index),
        .date = pick(8) == 0 ? std::nullopt : std::optional(add_days(first, pick(20))),
        .amount = Decimal::from_text(amounts[pick(7)]),
        .direction = direction == 0 ? std::nullopt : std::optional(direction == 1 ? Direction::kIn : Direction::kOut),
        .card_tail = pick(4) == 0 ? std::optional<std::string>(tails[pick(3)]) : std::nullopt});
  }
  const int receipt_count = pick(8);
  for (int index = 0; index < receipt_count; ++index) {
    client.receipts.push_back(
        Receipt{.key = "batch/" + std::to_string(index),
                .date = pick(8) == 0 ? std::nullopt : std::optional(add_days(first, pick(20))),
                .amount = pick(8) == 0 ? std::nullopt : std::optional(Decimal::from_text(amounts[pick(7)])),
                .direction = pick(5) == 0 ? Direction::kIn : Direction::kOut,
                .card_tail = pick(4) == 0 ? std::optional<std::string>(tails[pick(3)]) : std::nullopt});
  }
  // Matches may name rows and receipts that are gone (one past the last).
  const int match_count = pick(3);
  for (int index = 0; index < match_count; ++index) {
    Match match{.row = "run/st/" + std::to_string(pick(row_count + 1))};
    // The parts are drawn independently, so a match can name one receipt twice, and two matches
    // can share a row or a receipt.
    const int parts = 1 + pick(3);
    for (int part = 0; part < parts; ++part)
      match.documents.push_back("batch/" + std::to_string(pick(receipt_count + 1)));
    client.matches.push_back(match);
  }
  return client;
}

TEST(PlacementProperties, HoldOverRandomClients) {
  // The fixed seed makes a failing round repeatable, though only with the same standard library,
  // since the results of uniform_int_distribution are left to the implementation.
  std::mt19937 random(20250310);
  // The generator must reach every bucket, or the properties prove little.
  std::set<Bucket> row_buckets;
  std::set<Bucket> document_buckets;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Client client = random_client(random);
    // Now and then a narrower or lopsided window, even one that admits no day.
    const Policy policy = round % 4 != 3 ? Policy{}
                                         : Policy{.days_before = std::uniform_int_distribution<int>(-3, 5)(random),
                                                  .days_after = std::uniform_int_distribution<int>(-3, 12)(random)};
    const Placement placement = place(client.rows, client.receipts, client.matches, policy);

    // Every receipt in exactly one bucket, and nothing placed that was not given.
    ASSERT_EQ(placement.documents.size(), client.receipts.size());
    // Equal counts alone would also pass with one receipt missing and a stray key in its place.
    for (const Receipt& receipt : client.receipts) ASSERT_NE(placement.documents.find(receipt.key), nullptr);
    std::set<std::string> row_keys;
    for (const BankRow& row : client.rows) row_keys.insert(row.key);
    for (const Placed& placed : placement.rows) EXPECT_TRUE(row_keys.contains(placed.key));

    for (const BankRow& row : client.rows) {
      const Placed* placed = placement.rows.find(row.key);
      // Every money-out row and every row of unknown direction is placed.
      if (row.direction != Direction::kIn) {
        ASSERT_NE(placed, nullptr) << row.key;
      }
      // Only a money-in row can be absent here, as the assertion above stops the test for the
      // others.
      if (placed == nullptr) continue;
      // Proposals are symmetric.
      if (placed->proposal) {
        const Placed* other = placement.documents.find(*placed->proposal);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->proposal, row.key);
      }
      // Every listed set is loose receipts that fit the row and add to its amount.
      for (const std::vector<std::string>& set : placed->splits) {
        std::vector<Receipt> parts;
        for (const std::string& key : set) {
          for (const Receipt& receipt : client.receipts) {
            if (receipt.key == key) parts.push_back(receipt);
          }
          EXPECT_EQ(placement.documents.find(key)->bucket, POSSIBLE_SPLIT);
        }
        EXPECT_GE(parts.size(), 2u);
        EXPECT_TRUE(holds(Match{.row = row.key, .documents = set}, row, parts, policy));
      }
      // Matched only for a given match that holds.
      if (placed->bucket == MATCHED) {
        bool found = false;
        for (const Match& match : client.matches) {
          // The documents are compared in order. Several matches may name this row, and one that
          // holds is enough.
          if (match.row != row.key || match.documents != placed->partners) continue;
          std::vector<Receipt> docs;
          for (const std::string& key : match.documents) {
            for (const Receipt& receipt : client.receipts) {
              if (receipt.key == key) docs.push_back(receipt);
            }
          }
          // A receipt that is gone leaves docs shorter than the match, and such a match must not
          // count as holding.
          found = found || (docs.size() == match.documents.size() && holds(match, row, docs, policy));
        }
        EXPECT_TRUE(found) << row.key;
      }
    }
    for (const Placed& placed : placement.rows) row_buckets.insert(placed.bucket);
    for (const Placed& placed : placement.documents) {
      document_buckets.insert(placed.bucket);
      if (placed.proposal) {
        const Placed* other = placement.rows.find(*placed.proposal);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->proposal, placed.key);
      }
      if (placed.bucket == MATCHED) {
        // A matched row may have several partners, but a matched receipt belongs to exactly one
        // row.
        ASSERT_EQ(placed.partners.size(), 1u);
        const Placed* row = placement.rows.find(placed.partners.front());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->bucket, MATCHED);
      }
    }
  }
  // A set keeps each bucket once, so rounds that repeat the same few buckets cannot reach this
  // size.
  EXPECT_EQ(row_buckets.size(), BUCKETS.size());
  EXPECT_EQ(document_buckets.size(), BUCKETS.size());
}

}  // namespace
}  // namespace cw::matching
