/*
 * Compares place() with a table of worked cases, each giving rows, receipts, confirmed matches and
 * a policy, and the exact entries expected for rows and documents. The builders fill in the usual
 * date and direction, so a case spells out only what matters to it. lines() turns both the
 * placement and the expectation into JSON text, so the order of the entries is checked along with
 * their content. Together the cases show the order in which things are settled: confirmed matches
 * first, then single candidates, then sets of the receipts still loose.
 */
#include "engine/matching/receipts/placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace cw::matching {
namespace {

// Statement rows and receipts dated 10 March 2025 unless a case says otherwise.
BankRow out_row(const char* key, const char* amount, const char* date = "2025-03-10") {
  // A null date gives a row without one. The amount has no such choice here, unlike in receipt()
  // below.
  return BankRow{.key = key,
                 .date = date ? parse_iso_date(date) : std::nullopt,
                 .amount = Decimal::from_text(amount),
                 .direction = Direction::kOut};
}
// There is no date parameter, so a case that needs an undated money-in row clears the date
// afterwards.
BankRow in_row(const char* key, const char* amount) {
  BankRow row = out_row(key, amount);
  row.direction = Direction::kIn;
  return row;
}
// A null amount or date leaves that figure empty. The default direction is the one out_row uses,
// because a receipt fits a row only if their directions agree.
Receipt receipt(const char* key, const char* amount, const char* date = "2025-03-10",
                Direction direction = Direction::kOut) {
  return Receipt{.key = key,
                 .date = date ? parse_iso_date(date) : std::nullopt,
                 .amount = amount ? std::optional(Decimal::from_text(amount)) : std::nullopt,
                 .direction = direction};
}
// Money in, so it can fit an in_row: the 25.00 note is proposed for the 25.00 money-in row, while
// the 80.00 row finds nothing and is not placed at all.
Receipt credit_note(const char* key, const char* amount) { return receipt(key, amount, "2025-03-10", Direction::kIn); }

// One placed entry per line, as the service would serve it.
std::string lines(const PlacedMap& map) {
  // Entries are written in the order the map yields them, so a change in that order fails a case
  // even when each entry is right.
  std::string text;
  for (const Placed& placed : map) text += dumps(placed_json(placed)) + "\n";
  return text;
}
// Has to build its text exactly as the overload above does, or the two sides would differ in every
// case that places something.
std::string lines(const std::vector<Placed>& entries) {
  std::string text;
  for (const Placed& placed : entries) text += dumps(placed_json(placed)) + "\n";
  return text;
}

// One line of the table. The cases are plain brace lists, so the order of these fields is fixed by
// the table, and policy stands last with a default so that a case can leave it out.
struct Case {
  const char* why;
  std::vector<BankRow> rows;
  std::vector<Receipt> receipts;
  std::vector<Match> matches;
  // Listed in the order of placing, not of keys: where r/s/1 has a confirmed set, it comes before
  // r/s/0. Rows out of scope are left out.
  std::vector<Placed> expected_rows;
  // Receipts follow the order of placing too. With the sets {b/25, b/25b} and {b/25, b/20, b/5},
  // b/25b comes before b/20, because it appears first in a listed set. Receipts that nothing
  // claimed come last, in input order.
  std::vector<Placed> expected_documents;
  Policy policy = {};
};

// Twelve loose receipts pairing off to 100.00 in six ways (no three of them reach it),
// each pair in input order.
std::vector<Receipt> six_pairs_to_a_hundred() {
  // The smallest three, 40.00, 41.00 and 42.00, already come to 123.00, so pairs are the only sets
  // to be found.
  std::vector<Receipt> receipts;
  for (const char* amount :
       {"40.00", "60.00", "41.00", "59.00", "42.00", "58.00", "43.00", "57.00", "44.00", "56.00", "45.00", "55.00"}) {
    // The key repeats the amount, so an expected set can be added up by eye. The temporary string
    // lives to the end of the statement, long enough for the call.
    receipts.push_back(receipt((std::string("b/") + amount).c_str(), amount));
  }
  return receipts;
}
// Gives one entry per receipt, all alike but for the key. The shape is taken by value because its
// key is overwritten on each turn, so a key set by the caller is ignored.
std::vector<Placed> each(const std::vector<Receipt>& receipts, Placed shape) {
  std::vector<Placed> placed;
  for (const Receipt& r : receipts) {
    shape.key = r.key;
    placed.push_back(shape);
  }
  return placed;
}
// The pair of 45.00 and 55.00 is missing on purpose: the default policy lists five sets, and
// Note::kMoreSplits on the row tells that there are more.
const std::vector<std::vector<std::string>> kFiveOfSixPairs = {{"b/40.00", "b/60.00"},
                                                               {"b/41.00", "b/59.00"},
                                                               {"b/42.00", "b/58.00"},
                                                               {"b/43.00", "b/57.00"},
                                                               {"b/44.00", "b/56.00"}};

// A proposal needs both sides to have no other candidate. With one 50.00 row and two fitting
// receipts, all three entries are ambiguous and name their candidates as partners. The dates show
// the default window at work: for a row of 10 March, a receipt of 12 March fits and one of 14
// March does not.
std::vector<Case> cases() {
  const std::vector<Receipt> pairs = six_pairs_to_a_hundred();
  // The first ten receipts are the five pairs that get listed. They also serve as input where
  // splits_listed is 0 or -1: the row is still a possible split, but with no set shown its
  // receipts stay unmatched.
  const std::vector<Receipt> listed_pairs(pairs.begin(), pairs.begin() + 10);
  const std::vector<Receipt> sixth_pair(pairs.begin() + 10, pairs.end());
  std::vector<Receipt> thirteen = pairs;
  // No set with 99.00 reaches 100.00, as the next smallest receipt is 40.00. Only the count
  // differs from the case of twelve, and it alone stops the search.
  thirteen.push_back(receipt("b/99.00", "99.00"));
  // A confirmed match that fails keeps its receipts from other rows. When b/d1 changes from 50.00
  // to 50.01, it and r/s/0 still name each other with a note, and r/s/1 at 50.01 gets no proposal.
  // Sets are ordered by size before position: for 10.00 out of 1, 2, 3, 4 and 6, the pair of 4 and
  // 6 comes first, then 1, 3 and 6, then 1, 2, 3 and 4.
  std::vector<Case> all = {
      {"nothing to place", {}, {}, {}, {}, {}},
      {"each other's only candidate: the proposal on both sides",
       {out_row("r/s/0", "50.00")},
       {receipt("b/d1", "50.00")},
       {},
       {{.key = "r/s/0", .bucket = UNMATCHED, .proposal = "b/d1"}},
       {{.key = "b/d1", .bucket = UNMATCHED, .proposal = "r/s/0"}}},
      {"equal amounts share one index entry",
       {out_row("r/s/0", "12.50")},
       {receipt("b/d1", "12.5")},
       {},
       {{.key = "r/s/0", .bucket = UNMATCHED, .proposal = "b/d1"}},
       {{.key = "b/d1", .bucket = UNMATCHED, .proposal = "r/s/0"}}},
      {"one row, two fitting receipts",
       {out_row("r/s/0", "50.00")},
       {receipt("b/d1", "50.00"), receipt("b/d2", "50.00", "2025-03-12")},
       {},
       {{.key = "r/s/0", .bucket = AMBIGUOUS, .partners = {"b/d1", "b/d2"}}},
       {{.key = "b/d1", .bucket = AMBIGUOUS, .partners = {"r/s/0"}},
        {.key = "b/d2", .bucket = AMBIGUOUS, .partners = {"r/s/0"}}}},
      {"two rows, one fitting receipt",
       {out_row("r/s/0", "50.00"), out_row("r/s/1", "50.00", "2025-03-11")},
       {receipt("b/d1", "50.00")},
       {},
       {{.key = "r/s/0", .bucket = AMBIGUOUS, .partners = {"b/d1"}},
        {.key = "r/s/1", .bucket = AMBIGUOUS, .partners = {"b/d1"}}},
       {{.key = "b/d1", .bucket = AMBIGUOUS, .partners = {"r/s/0", "r/s/1"}}}},
      {"a confirmed match that holds",
       {out_row("r/s/0", "50.00")},
       {receipt("b/d1", "50.00")},
       {{.row = "r/s/0", .documents = {"b/d1"}}},
       {{.key = "r/s/0", .bucket = MATCHED, .partners = {"b/d1"}}},
       {{.key = "b/d1", .bucket = MATCHED, .partners = {"r/s/0"}}}},
      {"a confirmed set that holds, placed before everything else",
       {out_row("r/s/0", "30.00"), out_row("r/s/1", "50.00")},
       {receipt("b/d1", "30.00"), receipt("b/d2", "20.00")},
       {{.row = "r/s/1", .documents = {"b/d1", "b/d2"}}},
       {{.key = "r/s/1", .bucket = MATCHED, .partners = {"b/d1", "b/d2"}}, {.key = "r/s/0", .bucket = UNMATCHED}},
       {{.key = "b/d1", .bucket = MATCHED, .partners = {"r/s/1"}},
        {.key = "b/d2", .bucket = MATCHED, .partners = {"r/s/1"}}}},
      {"a confirmed match whose receipt changed by a cent is proposed to no other row",
       {out_row("r/s/0", "50.00"), out_row("r/s/1", "50.01")},
       {receipt("b/d1", "50.01")},
       {{.row = "r/s/0", .documents = {"b/d1"}}},
       {{.key = "r/s/0", .bucket = UNMATCHED, .partners = {"b/d1"}, .note = Note::kNoLongerHolds},
        {.key = "r/s/1", .bucket = UNMATCHED}},
       {{.key = "b/d1", .bucket = UNMATCHED, .partners = {"r/s/0"}, .note = Note::kNoLongerHolds}}},
      {"a confirmed match of a row without a date no longer holds",
       {out_row("r/s/0", "50.00", nullptr)},
       {receipt("b/d1", "50.00")},
       {{.row = "r/s/0", .documents = {"b/d1"}}},
       {{.key = "r/s/0", .bucket = UNMATCHED, .partners = {"b/d1"}, .note = Note::kNoLongerHolds}},
       {{.key = "b/d1", .bucket = UNMATCHED, .partners = {"r/s/0"}, .note = Note::kNoLongerHolds}}},
      {"a receipt of a confirmed set is gone: the row keeps every key, the other receipt stays out of splits",
       {out_row("r/s/0", "50.00"), out_row("r/s/1", "30.00"), out_row("r/s/2", "50.00")},
       {receipt("b/d1", "30.00"), receipt("b/d3", "20.00")},
       {{.row = "r/s/0", .documents = {"b/gone", "b/d1"}}},
       {{.key = "r/s/0", .bucket = UNMATCHED, .partners = {"b/gone", "b/d1"}, .note = Note::kSourceGone},
        {.key = "r/s/1", .bucket = UNMATCHED},
        {.key = "r/s/2", .bucket = UNMATCHED}},
       {{.key = "b/d1", .bucket = UNMATCHED, .partners = {"r/s/0"}, .note = Note::kSourceGone},
        {.key = "b/d3", .bucket = UNMATCHED}}},
      {"the row of a confirmed match is gone; a match with both sides gone places nothing",
       {},
       {receipt("b/d1", "30.00"), receipt("b/d2", "20.00")},
       {{.row = "r/s/gone", .documents = {"b/d1", "b/d2"}}, {.row = "r/s/old", .documents = {"b/old"}}},
       {},
       {{.key = "b/d1", .bucket = UNMATCHED, .partners = {"r/s/gone"}, .note = Note::kSourceGone},
        {.key = "b/d2", .bucket = UNMATCHED, .partners = {"r/s/gone"}, .note = Note::kSourceGone}}},
      {"two matches naming one row: the second places nothing and its receipt is open",
       {out_row("r/s/0", "50.00"), out_row("r/s/1", "30.00")},
       {receipt("b/d1", "50.00"), receipt("b/d2", "30.00")},
       {{.row = "r/s/0", .documents = {"b/d1"}}, {.row = "r/s/0", .documents = {"b/d2"}}},
       {{.key = "r/s/0", .bucket = MATCHED, .partners = {"b/d1"}},
        {.key = "r/s/1", .bucket = UNMATCHED, .proposal = "b/d2"}},
       {{.key = "b/d1", .bucket = MATCHED, .partners = {"r/s/0"}},
        {.key = "b/d2", .bucket = UNMATCHED, .proposal = "r/s/1"}}},
      {"a money-in row: out of scope alone, proposed with a credit note, a split of two credit notes",
       {in_row("r/s/0", "80.00"), in_row("r/s/1", "25.00"), in_row("r/s/2", "70.00")},
       {credit_note("b/c1", "25.00"), credit_note("b/c2", "40.00"), credit_note("b/c3", "30.00")},
       {},
       {{.key = "r/s/1", .bucket = UNMATCHED, .proposal = "b/c1"},
        {.key = "r/s/2", .bucket = POSSIBLE_SPLIT, .splits = {{"b/c2", "b/c3"}}}},
       {{.key = "b/c1", .bucket = UNMATCHED, .proposal = "r/s/1"},
        {.key = "b/c2", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/2"}},
        {.key = "b/c3", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/2"}}}},
      {"a row with a candidate gets no split search",
       {out_row("r/s/0", "50.00")},
       {receipt("b/d30", "30.00"), receipt("b/d50", "50.00"), receipt("b/d20", "20.00")},
       {},
       {{.key = "r/s/0", .bucket = UNMATCHED, .proposal = "b/d50"}},
       {{.key = "b/d50", .bucket = UNMATCHED, .proposal = "r/s/0"},
        {.key = "b/d30", .bucket = UNMATCHED},
        {.key = "b/d20", .bucket = UNMATCHED}}},
      {"split sets by size, then in lexicographic order of positions",
       {out_row("r/s/0", "50.00")},
       {receipt("b/30", "30.00"), receipt("b/20", "20.00"), receipt("b/25a", "25.00"), receipt("b/25b", "25.00")},
       {},
       {{.key = "r/s/0", .bucket = POSSIBLE_SPLIT, .splits = {{"b/30", "b/20"}, {"b/25a", "b/25b"}}}},
       {{.key = "b/30", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/0"}},
        {.key = "b/20", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/0"}},
        {.key = "b/25a", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/0"}},
        {.key = "b/25b", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/0"}}}},
      {"sets of three and four after pairs",
       {out_row("r/s/0", "10.00")},
       {receipt("b/1", "1.00"), receipt("b/2", "2.00"), receipt("b/3", "3.00"), receipt("b/4", "4.00"),
        receipt("b/6", "6.00")},
       {},
       {{.key = "r/s/0",
         .bucket = POSSIBLE_SPLIT,
         .splits = {{"b/4", "b/6"}, {"b/1", "b/3", "b/6"}, {"b/1", "b/2", "b/3", "b/4"}}}},
       {{.key = "b/4", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/0"}},
        {.key = "b/6", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/0"}},
        {.key = "b/1", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/0"}},
        {.key = "b/3", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/0"}},
        {.key = "b/2", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/0"}}}},
      {"twelve loose receipts are searched; six sets list five, and the sixth's receipts stay unmatched",
       {out_row("r/s/0", "100.00")},
       pairs,
       {},
       {{.key = "r/s/0", .bucket = POSSIBLE_SPLIT, .splits = kFiveOfSixPairs, .note = Note::kMoreSplits}},
       [&] {
         // The bucket of a receipt follows the listed sets and not the sums: 45.00 and 55.00 also
         // make 100.00, yet they name no row. The listed ten are placed first and so stand first.
         std::vector<Placed> placed = each(listed_pairs, {.bucket = POSSIBLE_SPLIT, .partners = {"r/s/0"}});
         for (const Placed& p : each(sixth_pair, {.bucket = UNMATCHED})) placed.push_back(p);
         return placed;
       }()},
      {"thirteen loose receipts in the window: too many to search",
       {out_row("r/s/0", "100.00")},
       thirteen,
       {},
       {{.key = "r/s/0", .bucket = UNMATCHED, .note = Note::kTooMany}},
       each(thirteen, {.bucket = UNMATCHED})},
      {"no set listed",
       {out_row("r/s/0", "100.00")},
       listed_pairs,
       {},
       {{.key = "r/s/0", .bucket = POSSIBLE_SPLIT, .note = Note::kMoreSplits}},
       each(listed_pairs, {.bucket = UNMATCHED}),
       Policy{.splits_listed = 0}},
      {"a negative count lists no set either",
       {out_row("r/s/0", "100.00")},
       listed_pairs,
       {},
       {{.key = "r/s/0", .bucket = POSSIBLE_SPLIT, .note = Note::kMoreSplits}},
       each(listed_pairs, {.bucket = UNMATCHED}),
       Policy{.splits_listed = -1}},
      {"a receipt in the sets of two rows, and twice in the sets of one row",
       {out_row("r/s/0", "50.00"), out_row("r/s/1", "45.00")},
       {receipt("b/25", "25.00"), receipt("b/20", "20.00"), receipt("b/5", "5.00"), receipt("b/25b", "25.00")},
       {},
       {{.key = "r/s/0",
         .bucket = POSSIBLE_SPLIT,
         .splits = {{"b/25", "b/25b"}, {"b/25", "b/20", "b/5"}, {"b/20", "b/5", "b/25b"}}},
        {.key = "r/s/1", .bucket = POSSIBLE_SPLIT, .splits = {{"b/25", "b/20"}, {"b/20", "b/25b"}}}},
       {{.key = "b/25", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/0", "r/s/1"}},
        {.key = "b/25b", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/0", "r/s/1"}},
        {.key = "b/20", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/0", "r/s/1"}},
        {.key = "b/5", .bucket = POSSIBLE_SPLIT, .partners = {"r/s/0"}}}},
      {"a part outside the date window is not in any set",
       {out_row("r/s/0", "50.00")},
       {receipt("b/30", "30.00"), receipt("b/20", "20.00", "2025-03-14")},
       {},
       {{.key = "r/s/0", .bucket = UNMATCHED}},
       {{.key = "b/30", .bucket = UNMATCHED}, {.key = "b/20", .bucket = UNMATCHED}}},
      {"the candidate of one row is no part of another row's split",
       {out_row("r/s/0", "30.00"), out_row("r/s/1", "50.00")},
       {receipt("b/30", "30.00"), receipt("b/20", "20.00")},
       {},
       {{.key = "r/s/0", .bucket = UNMATCHED, .proposal = "b/30"}, {.key = "r/s/1", .bucket = UNMATCHED}},
       {{.key = "b/30", .bucket = UNMATCHED, .proposal = "r/s/0"}, {.key = "b/20", .bucket = UNMATCHED}}},
      {"missing figures give notes; a money-in row without a date is out of scope",
       {[] {
          BankRow row = out_row("r/s/0", "5.00", nullptr);
          // This row lacks a date as well, yet the expected note is kNoDirection, so the missing
          // direction is reported ahead of the missing date. In the same way b/d1, with neither
          // amount nor date, is noted for its amount.
          row.direction = std::nullopt;
          return row;
        }(),
        out_row("r/s/1", "6.00", nullptr), in_row("r/s/2", "7.00"),
        [] {
          BankRow row = in_row("r/s/3", "8.00");
          // Neither this row nor r/s/2 appears among the expected rows, since a money-in row with
          // no candidate and no split is not placed. It gets no note about its date either.
          row.date = std::nullopt;
          return row;
        }()},
       {receipt("b/d1", nullptr, nullptr), receipt("b/d2", "6.00", nullptr), receipt("b/d3", nullptr)},
       {},
       {{.key = "r/s/0", .bucket = UNMATCHED, .note = Note::kNoDirection},
        {.key = "r/s/1", .bucket = UNMATCHED, .note = Note::kNoDate}},
       {{.key = "b/d1", .bucket = UNMATCHED, .note = Note::kNoAmount},
        {.key = "b/d2", .bucket = UNMATCHED, .note = Note::kNoDate},
        {.key = "b/d3", .bucket = UNMATCHED, .note = Note::kNoAmount}}},
  };
  return all;
}

TEST(Placement, EveryCaseInOneTable) {
  // The table is a temporary, which the range-based loop keeps alive until the last case is done.
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.why);
    const Placement placement = place(c.rows, c.receipts, c.matches, c.policy);
    // EXPECT rather than ASSERT, so that a difference in the rows still lets the documents and the
    // remaining cases be compared.
    EXPECT_EQ(lines(placement.rows), lines(c.expected_rows));
    EXPECT_EQ(lines(placement.documents), lines(c.expected_documents));
  }
}

}  // namespace
}  // namespace cw::matching
