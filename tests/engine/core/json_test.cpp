#include "engine/core/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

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

TEST(JsonTest, AppendedFloatsAreReprsText) {
  // A sweep over every magnitude the fixed notation spans and past both its ends, with
  // the digits a page's points and ratios carry, and the values at the switches.
  std::vector<double> values = {1e-4, 9.999999999999999e-05, 1e15, 999999999999999.9, 612.0, 36.48, -0.0, 0.0, 1e16,
                                 // Decimals of a few digits, as points are, about where their digits
                                 // stop fitting, and the doubles on either side of them.
                                 0.0005, 0.00015, 55.996, 1099511627.7759, 109951162.7777, 109951162777.6,
                                 1099511627775.0, 1099511627777.0, 4503599627370495.5, 0.1 + 0.2};
  for (int step = 1; step < 20000; step += 7) {
    const double decimal = step / 1000.0 + (step % 5) * 1000.0;
    values.push_back(decimal);
    values.push_back(std::nextafter(decimal, 0.0));
    values.push_back(std::nextafter(decimal, 1e300));
    values.push_back(-step / 10000.0);
  }
  std::uint64_t seed = 88172645463325252u;
  for (int exponent = -7; exponent <= 17; ++exponent) {
    for (int draw = 0; draw < 400; ++draw) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      const double mantissa = static_cast<double>(seed % 10'000'000) / 1'000'000.0;
      values.push_back((draw % 2 == 0 ? 1 : -1) * mantissa * std::pow(10.0, exponent));
      values.push_back(std::round(mantissa * 100) / 100 * std::pow(10.0, exponent));
    }
  }
  for (const double value : values) {
    std::string appended = "[";
    append_python_float(appended, value);
    EXPECT_EQ(appended, "[" + python_float_repr(value)) << value;
  }
}

// Walks a value through the stream's calls: containers opened and closed, scalars one by
// one, and every value nested two deep handed over whole, as a writer mixes them.
void stream_value(JsonStream& out, const Json& value, int depth) {
  if (depth >= 2) return out.value(value);
  switch (value.type()) {
    case Json::value_t::object:
      out.begin_object();
      for (auto it = value.begin(); it != value.end(); ++it) stream_value(out.key(it.key()), it.value(), depth + 1);
      return out.end_object();
    case Json::value_t::array:
      out.begin_array();
      for (const Json& item : value) stream_value(out, item, depth + 1);
      return out.end_array();
    case Json::value_t::string:
      return out.text(value.get<std::string>());
    case Json::value_t::number_integer:
      return out.integer(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return out.unsigned_integer(value.get<std::uint64_t>());
    case Json::value_t::number_float:
      return out.real(value.get<double>());
    case Json::value_t::boolean:
      return out.boolean(value.get<bool>());
    default:
      return out.null();
  }
}

Json deeply_nested(int depth) {
  Json value = Json{{"leaf", std::string(90, 'x')}, {"n", 1.25}};
  for (int level = 0; level < depth; ++level) value = Json{{"level", level}, {"inner", Json::array({value})}};
  return value;
}

TEST(JsonTest, StreamWritesWhatDumpsWrites) {
  // Empty containers close on their own line's end ("[]", "{}") at every depth; a
  // value handed over whole is indented from the depth it is written at.
  const Json values[] = {
      Json::object(),
      Json::array(),
      Json("caf\u00e9 \"quoted\"\n"),
      Json(-7),
      Json(0.1 + 0.2),
      Json::parse(R"({"a": [], "b": {}, "c": [1, [2, []], {"d": {}}], "e": null, "f": true, "g": 1.5e-10})"),
      Json::parse(R"([{"x": [{"y": [1, 2]}, []]}, "z", 18446744073709551615])"),
      // Keys and values longer than a short piece, plain and with escapes, and lines
      // indented past the width of one.
      Json{{std::string(130, 'k'), std::string(250, 'v')}, {"tab\there", std::string(200, '"')}},
      deeply_nested(60),
  };
  const JsonStyle styles[] = {{.indent = 1, .ensure_ascii = false}, {.indent = 3}, {}};
  for (const JsonStyle& style : styles) {
    for (const Json& value : values) {
      SCOPED_TRACE(dumps(value));
      std::string streamed;
      JsonStream out([&streamed](std::string_view piece) { streamed += piece; }, style);
      stream_value(out, value, 0);
      out.flush();
      EXPECT_EQ(streamed, dumps(value, style));
    }
  }
}

TEST(JsonTest, StreamHandsOnLongTextInPieces) {
  Json rows = Json::array();
  for (int row = 0; row < 20000; ++row) rows.push_back(Json{{"row", row}, {"text", "a row of a long statement"}});
  std::vector<std::size_t> pieces;
  std::string streamed;
  JsonStream out(
      [&](std::string_view piece) {
        pieces.push_back(piece.size());
        streamed += piece;
      },
      JsonStyle{.indent = 1});
  out.begin_array();
  for (const Json& row : rows) out.value(row);
  out.end_array();
  // A long text reaches the sink while it is written, not all at the end.
  ASSERT_GT(pieces.size(), 1u);
  out.flush();
  EXPECT_EQ(streamed, dumps(rows, JsonStyle{.indent = 1}));
  EXPECT_THROW(JsonStream([](std::string_view) {}, JsonStyle{.sort_keys = true}), InvalidValue);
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
