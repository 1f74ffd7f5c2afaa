// The body checker's own rules, on a small shape of every kind.
#include "app/service/shape.h"

#include <gtest/gtest.h>

#include "app/service/http_error.h"

namespace cw {
namespace {

// The shape is built on the first call and the same object is returned afterwards, so the tests
// share it. Only code must be present: amount and on may be left out or null, while flag, tags and
// nested may be left out because they carry a fallback.
const Shape& sample() {
  static const Shape shape = object_shape({
      Field{.name = "code", .shape = text_shape({.min_chars = 1, .max_chars = 3, .pattern = "[A-Z]+"}), .required = true},
      Field{.name = "amount", .shape = decimal_shape({.at_least = Decimal::from_int(0)}), .nullable = true},
      Field{.name = "on", .shape = date_shape(), .nullable = true},
      Field{.name = "flag", .shape = boolean_shape(), .fallback = false},
      Field{.name = "tags", .shape = list_shape(text_shape(), 2), .fallback = Json::array()},
      Field{.name = "nested", .shape = map_shape(list_shape(text_shape())), .fallback = Json::object()},
  });
  return shape;
}

// Only InvalidRequest counts as a refusal. Another exception type leaves this function and fails
// the test, so a checker that breaks on a bad body is not taken for one that refuses it.
bool refused(std::string_view body) {
  try {
    (void)checked_body(sample(), body);
  } catch (const InvalidRequest&) {
    return true;
  }
  return false;
}

TEST(Shape, RefusesWhatDoesNotFit) {
  struct Case {
    const char* why;
    std::string_view body;
    bool refused;
  };
  // Bodies with raw bytes are ordinary literals, because a raw literal would not turn \xEF into
  // one byte. A fallback does not make a member nullable: flag may be absent, yet an explicit null
  // for it is refused.
  const Case cases[] = {
      {"the smallest body", R"({"code": "A"})", false},
      {"a byte-order mark", "\xEF\xBB\xBF{\"code\": \"A\"}", true},
      {"text after the object", R"({"code": "A"} x)", true},
      {"a number for a text", R"({"code": 1})", true},
      {"a text for a flag", R"({"code": "A", "flag": "true"})", true},
      {"a lower-case code", R"({"code": "a"})", true},
      {"four letters", R"({"code": "ABCD"})", true},
      {"a null where none is accepted", R"({"code": "A", "flag": null})", true},
      {"a null where one is", R"({"code": "A", "amount": null, "on": null})", false},
      {"three tags", R"({"code": "A", "tags": ["a", "b", "c"]})", true},
      {"an undeclared member two levels down", R"({"code": "A", "nested": {"k": [1]}})", true},
      {"an exponent", R"({"code": "A", "amount": 1.5e2})", false},
      {"an exponent past what a decimal holds", R"({"code": "A", "amount": 1e400})", true},
      {"a negative amount", R"({"code": "A", "amount": "-0.01"})", true},
      {"NaN as text", R"({"code": "A", "amount": "NaN"})", true},
      {"a leap day", R"({"code": "A", "on": "2024-02-29"})", false},
      {"a day that does not exist", R"({"code": "A", "on": "2023-02-29"})", true},
      {"a date with a time", R"({"code": "A", "on": "2024-02-01T00:00:00"})", true},
      {"malformed UTF-8 in a text", "{\"code\": \"A\", \"tags\": [\"\xC3\"]}", true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    EXPECT_EQ(refused(test.body), test.refused);
  }
}

TEST(Shape, CapsTheNestingDepth) {
  // The brackets open inside two objects, so the finished text nests SHAPE_MAX_DEPTH + 2 levels.
  std::string deep = R"({"code": "A", "nested": {"k": )";
  for (std::size_t level = 0; level < SHAPE_MAX_DEPTH; ++level) deep += "[";
  for (std::size_t level = 0; level < SHAPE_MAX_DEPTH; ++level) deep += "]";
  EXPECT_TRUE(refused(deep + "}}"));
}

TEST(Shape, AListHoldsItsLeastCount) {
  // After the item shape come the most and then the least count, here 2 and 1.
  const Shape list = object_shape({Field{.name = "items", .shape = list_shape(text_shape(), 2, 1), .required = true}});
  EXPECT_THROW((void)checked_body(list, R"({"items": []})"), InvalidRequest);
  EXPECT_EQ(checked_body(list, R"({"items": ["a"]})")["items"].size(), 1u);
}

TEST(Shape, AMemberNamedTwiceKeepsItsLastValue) {
  // The first code, "a", would fail [A-Z]+, so acceptance shows that only the last value is
  // checked. The amount comes back as text with its trailing zero, which a binary double would
  // lose.
  const Json body = checked_body(sample(), R"({"code": "a", "code": "B", "amount": 12.340})");
  EXPECT_EQ(body["code"], "B");
  EXPECT_EQ(body["amount"], "12.340");
}

}  // namespace
}  // namespace cw
