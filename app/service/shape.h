#pragma once
// Declared shapes of JSON request bodies, checked whole before a route acts: types,
// required members and defaults, where null is accepted, lengths in code points,
// whole-string patterns, item and member counts, numeric bounds, dates that exist,
// and no undeclared member at any depth. Any failure is InvalidRequest (answered
// with the one fixed sentence, nothing logged). Numbers are read by their lexeme,
// so a decimal reaches the route as the exact value sent, never through a double.
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/service/router.h"
#include "engine/core/decimal.h"
#include "engine/core/json.h"
#include "engine/core/regex.h"

namespace cw {

// Bodies nest no deeper than this; a deeper one is refused unread.
inline constexpr std::size_t SHAPE_MAX_DEPTH = 32;
inline constexpr std::size_t UNBOUNDED = std::numeric_limits<std::size_t>::max();

enum class ShapeKind { kText, kChoice, kDecimal, kInteger, kDate, kBoolean, kList, kMap, kObject };

struct TextRule {
  std::size_t min_chars = 0;
  std::size_t max_chars = UNBOUNDED;
  // Must match the whole text; empty for none.
  std::string pattern = {};
};

struct DecimalRule {
  std::optional<Decimal> at_least = std::nullopt;
  std::optional<Decimal> at_most = std::nullopt;
  std::optional<Decimal> below = std::nullopt;
  // Digits in all and after the point, trailing zeros of the fraction not counted.
  std::optional<int> max_digits = std::nullopt;
  std::optional<int> max_places = std::nullopt;
};

struct Field;

// One declared type. Built by the functions below; shared parts are immutable.
struct Shape {
  ShapeKind kind;
  TextRule text = {};
  std::shared_ptr<const Regex> pattern = nullptr;
  std::vector<std::string> choices = {};
  DecimalRule decimal = {};
  // Items of a list, values of a map.
  std::shared_ptr<const Shape> element = nullptr;
  std::size_t max_count = UNBOUNDED;
  std::size_t min_count = 0;
  std::shared_ptr<const std::vector<Field>> fields = nullptr;
};

// One member of an object shape. Absent: refused when required, else `fallback`
// (already in the checked form). Null: refused unless `nullable`.
struct Field {
  std::string name;
  Shape shape;
  bool required = false;
  Json fallback = nullptr;
  bool nullable = false;
};

Shape text_shape(TextRule rule = {});
Shape choice_shape(std::vector<std::string> choices);
Shape decimal_shape(DecimalRule rule = {});
// A JSON integer only: no text, no fraction or exponent (5.0, 1e2), no true.
Shape integer_shape(DecimalRule rule = {});
Shape date_shape();
Shape boolean_shape();
Shape list_shape(Shape item, std::size_t max_items = UNBOUNDED, std::size_t min_items = 0);
Shape map_shape(Shape value, std::size_t max_members = UNBOUNDED);
Shape object_shape(std::vector<Field> fields);

// The body checked against its shape, as JSON: members in declared order with
// defaults filled in, map members and list items in the order sent, a decimal as
// its exact plain text, a date as YYYY-MM-DD. Throws InvalidRequest.
Json checked_body(const Shape& shape, std::string_view body);
// The request's body read (within its limit) and checked.
Json read_shaped(const RequestContext& context, const Shape& shape);

}  // namespace cw
