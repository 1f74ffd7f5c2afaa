#include "engine/matching/receipts/records.h"

#include <utility>

namespace cw::matching {
namespace {

constexpr std::array<std::string_view, 4> kBucketNames = {"matched", "unmatched", "ambiguous", "possible_split"};

constexpr std::array<std::string_view, 7> kNoteTexts = {
    "no date read",
    "no total read",
    "money in or out not known for this statement",
    "too many receipts in the date window to list splits",
    "more sets add to this amount than are listed",
    "matched by a person, but the other side is no longer kept, so the match cannot be re-checked",
    "a confirmed match no longer agrees with its figures",
};

constexpr std::array<std::string_view, 2> kDirectionNames = {"in", "out"};

template <typename Enum, std::size_t N>
std::optional<Enum> from_table(const std::array<std::string_view, N>& table, std::string_view text) {
  for (std::size_t position = 0; position < N; ++position) {
    if (table[position] == text) return static_cast<Enum>(position);
  }
  return std::nullopt;
}

Json key_array(const std::vector<std::string>& keys) {
  Json array = Json::array();
  for (const std::string& key : keys) array.push_back(key);
  return array;
}

}  // namespace

std::string_view bucket_name(Bucket bucket) { return kBucketNames.at(static_cast<std::size_t>(bucket)); }
std::optional<Bucket> bucket_from_name(std::string_view name) { return from_table<Bucket>(kBucketNames, name); }

std::string_view note_text(Note note) { return kNoteTexts.at(static_cast<std::size_t>(note)); }
std::optional<Note> note_from_text(std::string_view text) { return from_table<Note>(kNoteTexts, text); }

std::string_view direction_name(Direction direction) { return kDirectionNames.at(static_cast<std::size_t>(direction)); }
std::optional<Direction> direction_from_name(std::string_view name) {
  return from_table<Direction>(kDirectionNames, name);
}

const Placed* PlacedMap::find(const std::string& key) const {
  const auto found = index_.find(key);
  return found == index_.end() ? nullptr : &entries_[found->second];
}

void PlacedMap::put(Placed placed) {
  const auto [found, inserted] = index_.try_emplace(placed.key, entries_.size());
  if (inserted) {
    entries_.push_back(std::move(placed));
  } else {
    entries_[found->second] = std::move(placed);
  }
}

Json Placement::counts() const {
  Json result = Json::object();
  for (const auto& [side, placed] : {std::pair{"rows", &rows}, std::pair{"documents", &documents}}) {
    Json by_bucket = Json::object();
    for (const Bucket bucket : BUCKETS) {
      std::int64_t count = 0;
      for (const Placed& entry : *placed) count += entry.bucket == bucket ? 1 : 0;
      by_bucket[std::string(bucket_name(bucket))] = count;
    }
    result[side] = std::move(by_bucket);
  }
  return result;
}

Json placed_json(const Placed& placed) {
  Json object = Json::object();
  object["key"] = placed.key;
  object["bucket"] = bucket_name(placed.bucket);
  object["partners"] = key_array(placed.partners);
  object["proposal"] = placed.proposal ? Json(*placed.proposal) : Json(nullptr);
  Json splits = Json::array();
  for (const std::vector<std::string>& set : placed.splits) splits.push_back(key_array(set));
  object["splits"] = std::move(splits);
  object["note"] = placed.note ? Json(note_text(*placed.note)) : Json(nullptr);
  return object;
}

}  // namespace cw::matching
