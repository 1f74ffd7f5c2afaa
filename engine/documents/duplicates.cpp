/*
 * Sorts candidates into buckets that share a group and a total, then judges each bucket by how
 * many photos and native documents it holds. A first pass fills the buckets; a second turns the
 * mixed ones into flags. One photo beside one native document gives a pair of flags pointing at
 * each other, graded by their dates, while larger mixes give an ambiguous flag to each member.
 * Nothing is kept between calls.
 */
#include "engine/documents/duplicates.h"

#include <unordered_map>

namespace cw::documents {
namespace {

constexpr std::string_view kSameDate =
    "same printed total and the same printed date as a supplier document in this group";
constexpr std::string_view kTotalOnly =
    "same printed total as the only supplier document in this group at that total; no printed dates to corroborate it";

std::string ambiguous_why(std::size_t photos, std::size_t natives) {
  return std::to_string(photos) + " photos and " + std::to_string(natives) +
         " supplier documents in this group share this printed total; which photo matches which invoice cannot be told";
}

struct BucketKey {
  std::string group;
  Decimal total;
  bool operator==(const BucketKey&) const = default;
};

// Totals hash by value, so 10.0 and 10.00 share a bucket.
struct BucketKeyHash {
  std::size_t operator()(const BucketKey& key) const {
    return std::hash<std::string>{}(key.group) * 31 + std::hash<Decimal>{}(key.total);
  }
};

}  // namespace

std::vector<DuplicateFlag> flag_duplicates(const std::vector<Candidate>& candidates) {
  // The map holds only positions in the buckets vector. Walking an unordered map gives no
  // dependable order, so the vector is what keeps the flags in input order.
  std::unordered_map<BucketKey, std::size_t, BucketKeyHash> bucket_of;
  // These pointers refer into the caller's vector, which must stay unchanged until the flags are
  // built; the flags themselves copy the refs.
  std::vector<std::vector<const Candidate*>> buckets;
  for (const Candidate& candidate : candidates) {
    if (candidate.total <= Decimal()) continue;
    // The current bucket count is the index a new bucket is about to get: with two buckets
    // present, a new key stores 2 and the next line creates buckets[2]. A known key keeps its
    // stored index.
    const auto [at, added] = bucket_of.try_emplace(BucketKey{candidate.group, candidate.total}, buckets.size());
    if (added) buckets.emplace_back();
    buckets[at->second].push_back(&candidate);
  }
  std::vector<DuplicateFlag> flags;
  for (const auto& bucket : buckets) {
    std::size_t photos = 0;
    for (const Candidate* candidate : bucket) photos += candidate->is_photo() ? 1 : 0;
    const std::size_t natives = bucket.size() - photos;
    if (photos == 0 || natives == 0) continue;
    if (photos == 1 && natives == 1) {
      const Candidate& photo = bucket[0]->is_photo() ? *bucket[0] : *bucket[1];
      const Candidate& native = bucket[0]->is_photo() ? *bucket[1] : *bucket[0];
      // The first test matters because two empty optionals compare equal: without it, two undated
      // documents would be graded as sharing a date.
      const bool same_date = photo.date && photo.date == native.date;
      const DuplicateGrade grade = same_date ? DuplicateGrade::kStrong : DuplicateGrade::kGood;
      const std::string why(same_date ? kSameDate : kTotalOnly);
      flags.push_back({photo.document_ref, {native.document_ref}, grade, why});
      flags.push_back({native.document_ref, {photo.document_ref}, grade, why});
      continue;
    }
    const std::string why = ambiguous_why(photos, natives);
    for (const Candidate* candidate : bucket) {
      std::vector<std::string> partners;
      // Partners are all the other refs in the bucket, of the same sort too: two photos and one
      // native document with distinct refs give three flags, each naming two partners.
      for (const Candidate* other : bucket) {
        if (other->document_ref != candidate->document_ref) partners.push_back(other->document_ref);
      }
      flags.push_back({candidate->document_ref, std::move(partners), DuplicateGrade::kAmbiguous, why});
    }
  }
  return flags;
}

}  // namespace cw::documents
