#include "engine/core/json.h"

#include <gtest/gtest.h>

#include <iterator>

#include "engine/core/errors.h"

namespace cw {
namespace {

TEST(JsonTest, FloatsFollowPythonRepr) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {1.0, "1.0"},         {0.98765, "0.98765"},  {1e-05, "1e-05"},
      {0.0001, "0.0001"},   {1e16, "1e+16"},       {1e15, "1000000000000000.0"},
      {-0.5, "-0.5"},       {2.5e-10, "2.5e-10"},  {0.1 + 0.2, "0.30000000000000004"},
      {1e22, "1e+22"},      {5e-324, "5e-324"},    {123456789012345678.0, "1.2345678901234568e+17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(python_float_repr(c.value), c.text);
  }
}

TEST(JsonTest, IndentOneEnsureAsciiMatchesPython) {
  Json value = Json::object();
  value["a"] = Json::array({1, 2.5, Json{{"b", nullptr}}});
  value["c"] = "\xc3\xa9\n\x7f";
  value["d"] = Json::array();
  value["e"] = Json::object();
  // json.dumps(value, indent=1) with ensure_ascii on.
  EXPECT_EQ(dumps(value, {.indent = 1}),
            "{\n \"a\": [\n  1,\n  2.5,\n  {\n   \"b\": null\n  }\n ],\n \"c\": \"\\u00e9\\n\\u007f\",\n \"d\": [],\n"
            " \"e\": {}\n}");
}

TEST(JsonTest, OneLineWithoutEnsureAscii) {
  Json value = Json::object();
  value["a"] = Json::array({1, 2.5});
  value["c"] = "\xc3\xa9\xf0\x9f\x98\x80";
  EXPECT_EQ(dumps(value, {.ensure_ascii = false}), "{\"a\": [1, 2.5], \"c\": \"\xc3\xa9\xf0\x9f\x98\x80\"}");
  EXPECT_EQ(dumps(Json("\xf0\x9f\x98\x80")), "\"\\ud83d\\ude00\"");
  EXPECT_EQ(dumps(value, {.item_separator = ",", .key_separator = ":"}), "{\"a\":[1,2.5],\"c\":\"\\u00e9\\ud83d\\ude00\"}");
}

TEST(JsonTest, SortKeysAndParse) {
  const Json value = parse_json(R"({"b": 1, "a": [true, false]})");
  EXPECT_EQ(dumps(value, {.sort_keys = true}), "{\"a\": [true, false], \"b\": 1}");
  EXPECT_EQ(dumps(value), "{\"b\": 1, \"a\": [true, false]}");
  EXPECT_THROW(parse_json("{nope"), InvalidValue);
}

TEST(JsonTest, ParseKeepsFirstPlacesAndLastValuesAtAnySize) {
  // A repeated key keeps its first place and takes the last value, in a small object
  // and in one large enough to be searched through its index.
  for (const int size : {3, 40, 200000}) {
    SCOPED_TRACE(size);
    std::string text = "{";
    for (int i = 0; i < size; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    text += R"("k1": {"x": [1, {"y": 2, "y": 3}], "x": "last"}, "k0": [], "end": null})";
    const Json value = parse_json(text);
    ASSERT_EQ(value.size(), static_cast<std::size_t>(size) + 1);
    auto member = value.begin();
    EXPECT_EQ(member.key(), "k0");
    EXPECT_EQ(member.value(), Json::array());
    ++member;
    EXPECT_EQ(member.key(), "k1");
    EXPECT_EQ(dumps(member.value()), R"({"x": "last"})");
    EXPECT_EQ(std::prev(value.end()).key(), "end");
    EXPECT_EQ(value.at("k2"), Json(2));
  }
  EXPECT_EQ(dumps(parse_json(R"([{"a": [[], {}, 1.5, -2, "\u00e9"]}, true])")), R"([{"a": [[], {}, 1.5, -2, "\u00e9"]}, true])");
  EXPECT_EQ(parse_json("\xEF\xBB\xBF 7 "), Json(7));
  for (const char* bad : {"", "{\"a\": 1,}", "[1] [2]", "1e999", "{\"a\" 1}", "[\"\\ud800\"]"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(parse_json(bad), InvalidValue);
  }
}

}  // namespace
}  // namespace cw
