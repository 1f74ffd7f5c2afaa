#pragma once
// Counts kept in the order each key was first added, found through a hash index:
// the layers' tie-breaks rest on first appearance, never on a sorted container.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cw::categorise {

template <typename Value>
class OrderedMap {
 public:
  Value& operator[](const std::string& key) {
    const auto [found, added] = index_.try_emplace(key, entries_.size());
    if (added) entries_.emplace_back(key, Value{});
    return entries_[found->second].second;
  }
  const Value* find(const std::string& key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &entries_[found->second].second;
  }
  const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }
  std::vector<std::pair<std::string, Value>> take_entries() && { return std::move(entries_); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<std::pair<std::string, Value>> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace cw::categorise
