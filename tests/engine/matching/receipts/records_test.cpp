/*
 * Fixes the names, the counts and the JSON form of placement records, along with the behaviour of
 * the map that holds them. Placed records go into a Placement's two maps, rows and documents,
 * through put; counts() tallies each map by bucket, and placed_json writes out one record. The
 * JSON is compared as whole text, so key order and spacing are part of what is checked.
 */
#include "engine/matching/receipts/records.h"

#include <gtest/gtest.h>

#include "engine/core/json.h"

namespace cw::matching {
namespace {

TEST(MatchingNames, RoundTrip) {
  for (const Bucket bucket : BUCKETS) EXPECT_EQ(bucket_from_name(bucket_name(bucket)), bucket);
  EXPECT_EQ(bucket_name(POSSIBLE_SPLIT), "possible_split");
  // Lookup takes the whole name: a part of "possible_split" finds nothing.
  EXPECT_FALSE(bucket_from_name("split").has_value());
  // Notes are walked by number, 0 to 6, so a note numbered 7 or higher is not covered until this
  // bound is raised.
  for (int value = 0; value < 7; ++value) {
    const auto note = static_cast<Note>(value);
    EXPECT_EQ(note_from_text(note_text(note)), note);
  }
  EXPECT_EQ(note_text(Note::kNoDirection), "money in or out not known for this statement");
  EXPECT_EQ(direction_from_name("in"), Direction::kIn);
  EXPECT_EQ(direction_name(Direction::kOut), "out");
  EXPECT_FALSE(direction_from_name("OUT").has_value());
}

TEST(PlacementCounts, ListEveryBucketOnBothSidesInOrder) {
  // Buckets with no entries are still listed with 0, so a reader of the counts can rely on all
  // eight numbers being there.
  EXPECT_EQ(dumps(Placement{}.counts()),
            "{\"rows\": {\"matched\": 0, \"unmatched\": 0, \"ambiguous\": 0, \"possible_split\": 0}, "
            "\"documents\": {\"matched\": 0, \"unmatched\": 0, \"ambiguous\": 0, \"possible_split\": 0}}");

  Placement placement;
  // Rows and documents are tallied apart: three unmatched rows must leave the unmatched count of
  // the documents at 0.
  for (const char* key : {"r/s/0", "r/s/1", "r/s/2"}) placement.rows.put(Placed{.key = key, .bucket = UNMATCHED});
  placement.documents.put(Placed{.key = "b/d1", .bucket = AMBIGUOUS});
  placement.documents.put(Placed{.key = "b/d2", .bucket = POSSIBLE_SPLIT});
  placement.documents.put(Placed{.key = "b/d3", .bucket = POSSIBLE_SPLIT});
  EXPECT_EQ(dumps(placement.counts()),
            "{\"rows\": {\"matched\": 0, \"unmatched\": 3, \"ambiguous\": 0, \"possible_split\": 0}, "
            "\"documents\": {\"matched\": 0, \"unmatched\": 0, \"ambiguous\": 1, \"possible_split\": 2}}");
}

TEST(PlacedJson, SixKeysInOrder) {
  // Fields left unset take two forms: the lists become [], while proposal and note become null. No
  // key is dropped.
  EXPECT_EQ(dumps(placed_json(Placed{.key = "r/s/0", .bucket = UNMATCHED})),
            "{\"key\": \"r/s/0\", \"bucket\": \"unmatched\", \"partners\": [], \"proposal\": null, "
            "\"splits\": [], \"note\": null}");
  // The first set names b/d2 before b/d1, which shows that the order inside a set is written as
  // given and not sorted.
  const Placed split{.key = "r/s/1",
                     .bucket = POSSIBLE_SPLIT,
                     .splits = {{"b/d2", "b/d1"}, {"b/d3", "b/d4"}},
                     .note = Note::kMoreSplits};
  EXPECT_EQ(dumps(placed_json(split)),
            "{\"key\": \"r/s/1\", \"bucket\": \"possible_split\", \"partners\": [], \"proposal\": null, "
            "\"splits\": [[\"b/d2\", \"b/d1\"], [\"b/d3\", \"b/d4\"]], "
            "\"note\": \"more sets add to this amount than are listed\"}");
  // The proposal r/s/0 is not among the partners, and the JSON keeps the two apart without adding
  // one to the other.
  const Placed proposed{.key = "b/d1", .bucket = UNMATCHED, .partners = {"r/s/9"}, .proposal = "r/s/0"};
  EXPECT_EQ(dumps(placed_json(proposed)),
            "{\"key\": \"b/d1\", \"bucket\": \"unmatched\", \"partners\": [\"r/s/9\"], \"proposal\": \"r/s/0\", "
            "\"splits\": [], \"note\": null}");
}

TEST(PlacedMapOrder, KeepsTheOrderOfPlacingAndReplacesInPlace) {
  PlacedMap map;
  map.put(Placed{.key = "b", .bucket = UNMATCHED});
  map.put(Placed{.key = "a", .bucket = UNMATCHED});
  // The second put under "b" replaces the record but keeps its place: the map holds b, a with b
  // now ambiguous. Appending instead would give three entries, and moving it to the end would put
  // a first.
  map.put(Placed{.key = "b", .bucket = AMBIGUOUS});
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.begin()->key, "b");
  EXPECT_EQ(map.begin()->bucket, AMBIGUOUS);
  EXPECT_EQ(map.find("a")->bucket, UNMATCHED);
  EXPECT_EQ(map.find("c"), nullptr);
}

TEST(PlacementMaps, TwoPlacementsNeverShareTheirMaps) {
  Placement first;
  const Placement second;
  // The copy is taken while the maps are empty, so a map shared between first and copy would show
  // the records put in afterwards.
  Placement copy = first;
  first.rows.put(Placed{.key = "r/s/0", .bucket = UNMATCHED});
  first.documents.put(Placed{.key = "b/d", .bucket = UNMATCHED});
  EXPECT_TRUE(second.rows.empty());
  EXPECT_TRUE(second.documents.empty());
  EXPECT_TRUE(copy.rows.empty());
  EXPECT_TRUE(copy.documents.empty());
}

}  // namespace
}  // namespace cw::matching
