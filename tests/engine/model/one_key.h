#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace cw::testing {

// Equal records are one set member and one map key, however their parts are held;
// a record that differs is another.
template <typename T>
void expect_one_key(const T& record, const T& equal_copy, const T& different) {
  ASSERT_EQ(record, equal_copy);
  ASSERT_NE(record, different);
  EXPECT_EQ(std::hash<T>{}(record), std::hash<T>{}(equal_copy));
  const std::unordered_set<T> members = {record, equal_copy, different};
  EXPECT_EQ(members.size(), 2u);
  std::unordered_map<T, int> keys;
  keys[record] = 1;
  keys[equal_copy] = 2;
  EXPECT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys.at(record), 2);
}

}  // namespace cw::testing
