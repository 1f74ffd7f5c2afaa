#pragma once
// What receipt matching shares: statement rows, receipts, a person's confirmed
// matches, where each row or receipt was placed, and the matching policy.
// Matching proposes and never merges: only a person's confirmation makes "matched".
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/json.h"

namespace cw::matching {

enum class Bucket : int { kMatched = 0, kUnmatched = 1, kAmbiguous = 2, kPossibleSplit = 3 };
inline constexpr Bucket MATCHED = Bucket::kMatched;
inline constexpr Bucket UNMATCHED = Bucket::kUnmatched;
inline constexpr Bucket AMBIGUOUS = Bucket::kAmbiguous;
inline constexpr Bucket POSSIBLE_SPLIT = Bucket::kPossibleSplit;
// The order in which counts list the buckets.
inline constexpr std::array<Bucket, 4> BUCKETS = {MATCHED, UNMATCHED, AMBIGUOUS, POSSIBLE_SPLIT};
// "matched", "unmatched", "ambiguous", "possible_split".
std::string_view bucket_name(Bucket bucket);
std::optional<Bucket> bucket_from_name(std::string_view name);

// The one note a placed row or receipt may carry.
enum class Note : int {
  kNoDate = 0,
  kNoAmount = 1,
  kNoDirection = 2,
  kTooMany = 3,
  kMoreSplits = 4,
  kSourceGone = 5,
  kNoLongerHolds = 6,
};
std::string_view note_text(Note note);
std::optional<Note> note_from_text(std::string_view text);

// Money into ("in") or out of ("out") the client's account.
enum class Direction : int { kIn = 0, kOut = 1 };
std::string_view direction_name(Direction direction);
std::optional<Direction> direction_from_name(std::string_view name);

// The matching settings, all whole numbers of days or receipts. Nothing here is
// range-checked: the file ships with the program.
struct Policy {
  // A row may be dated up to this many days before the receipt ...
  std::int64_t days_before = 3;
  // ... and up to this many days after it.
  std::int64_t days_after = 10;
  // The most receipts in one split set (a set holds at least 2).
  std::int64_t split_max_documents = 4;
  // More loose receipts than this in a row's window: no split search for it.
  std::int64_t split_max_candidates = 12;
  // The most split sets listed for one row.
  std::int64_t splits_listed = 5;
  bool operator==(const Policy&) const = default;
};

// One printed statement row, keyed "<run>/<statement>/<row index>".
struct BankRow {
  std::string key;
  std::optional<Date> date;
  // Printed amount, without sign.
  Decimal amount;
  // Absent when the statement does not say which way money moved.
  std::optional<Direction> direction;
  // A card statement's masked number's last characters; absent for a bank account.
  std::optional<std::string> card_tail = std::nullopt;
  bool operator==(const BankRow&) const = default;
};

// One invoice, receipt or credit note, keyed "<batch>/<document>".
struct Receipt {
  std::string key;
  std::optional<Date> date;
  // Printed total, without sign; absent when no total was read.
  std::optional<Decimal> amount;
  // A credit note is money in.
  Direction direction = Direction::kOut;
  // The receipt's confirmed printed card end digits.
  std::optional<std::string> card_tail = std::nullopt;
  bool operator==(const Receipt&) const = default;
};

// A person's confirmation of one row and the receipt, or set of receipts, that paid it.
struct Match {
  std::string row;
  std::vector<std::string> documents;
  std::optional<std::string> by = std::nullopt;
  std::string at = {};
  bool operator==(const Match&) const = default;
};

// Where one row or one receipt landed.
struct Placed {
  std::string key;
  Bucket bucket;
  std::vector<std::string> partners = {};
  std::optional<std::string> proposal = std::nullopt;
  std::vector<std::vector<std::string>> splits = {};
  std::optional<Note> note = std::nullopt;
  bool operator==(const Placed&) const = default;
};

// Placed entries in the order they were placed, found by key.
class PlacedMap {
 public:
  using const_iterator = std::vector<Placed>::const_iterator;

  bool contains(const std::string& key) const { return index_.contains(key); }
  // Null when the key is not held.
  const Placed* find(const std::string& key) const;
  // A key already held keeps its place and takes the new entry.
  void put(Placed placed);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  bool operator==(const PlacedMap& other) const { return entries_ == other.entries_; }

 private:
  std::vector<Placed> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

// Every row in scope and every receipt, each in exactly one bucket.
struct Placement {
  PlacedMap rows = {};
  PlacedMap documents = {};

  // {"rows": {bucket: n, ...}, "documents": {bucket: n, ...}}, every bucket on both
  // sides in the order of BUCKETS.
  Json counts() const;
  bool operator==(const Placement&) const = default;
};

// {"key", "bucket", "partners", "proposal", "splits", "note"} in that order.
Json placed_json(const Placed& placed);

}  // namespace cw::matching
