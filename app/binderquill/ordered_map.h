/*
 * Keeps the entries in a vector, which gives the order, and a hash map from each key to its
 * position there, which gives the lookup. Both set and erase change the two together, and the
 * positions must match the vector after every change.
 */
#pragma once
// A mapping that keeps its entries in insertion order: a replaced entry keeps its
// place, a removed one leaves no gap, a new one goes last.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cw::binderquill {

template <typename Value>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, Value>;

  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  bool contains(std::string_view key) const { return index_.contains(std::string(key)); }

  const Value* find(std::string_view key) const {
    const auto found = index_.find(std::string(key));
    return found == index_.end() ? nullptr : &entries_[found->second].second;
  }
  // The pointer holds only until the next set of a new key or erase, which may move the entries.
  Value* find(std::string_view key) {
    const auto found = index_.find(std::string(key));
    return found == index_.end() ? nullptr : &entries_[found->second].second;
  }

  void set(std::string key, Value value) {
    if (Value* present = find(key)) {
      *present = std::move(value);
      return;
    }
    // The key is copied here before the next line moves it, and the size before the append is the
    // new entry's position.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
  }

  bool erase(std::string_view key) {
    const auto found = index_.find(std::string(key));
    if (found == index_.end()) return false;
    const std::size_t at = found->second;
    index_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Entries behind the gap moved down one: erasing b from a, b, c takes c from 2 to 1.
    for (auto& [name, position] : index_)
      if (position > at) --position;
    return true;
  }

  // Order counts: the same entries inserted in another order are unequal.
  bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace cw::binderquill
