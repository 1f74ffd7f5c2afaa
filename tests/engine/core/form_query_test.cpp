#include "engine/core/form_query.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

using Values = std::map<std::string, std::vector<std::string>>;

TEST(FormQueryTest, ReadsFormPairsAsUtf8WithEveryValueInOrder) {
  const struct {
    const char* raw;
    Values expected;
  } cases[] = {
      {"", {}},
      {"fmt=qbo&fmt=csv", {{"fmt", {"qbo", "csv"}}}},
      {"statement=a+b", {{"statement", {"a b"}}}},
      // Without "=" or with an empty value, a pair is dropped.
      {"empty=&bare&k=x", {{"k", {"x"}}}},
      {"k&k=&k=x&k=y", {{"k", {"x", "y"}}}},
      // A value holds everything after the first "=".
      {"k=a=b", {{"k", {"a=b"}}}},
      // Names are decoded as values are.
      {"%6B=y&a+b=1", {{"k", {"y"}}, {"a b", {"1"}}}},
      // Escapes are UTF-8; what does not decode is U+FFFD.
      {"x=%C3%A9%FF", {{"x", {"\xC3\xA9\xEF\xBF\xBD"}}}},
      {"x=%E2%82%AC", {{"x", {"\xE2\x82\xAC"}}}},
      {"x=%c3%a9", {{"x", {"\xC3\xA9"}}}},
      // A raw byte is the Latin-1 character it names.
      {"y=\xE9", {{"y", {"\xC3\xA9"}}}},
      // A broken escape stays as written.
      {"x=%zz&z=%4", {{"x", {"%zz"}}, {"z", {"%4"}}}},
      {"x=%2B", {{"x", {"+"}}}},
  };
  for (const auto& example : cases) EXPECT_EQ(form_query(example.raw), example.expected) << example.raw;
}

}  // namespace
}  // namespace cw
