/*
 * Turns a request body into checked JSON in two passes. checked_body first runs the parser with
 * NodeBuilder, which gathers a tree of Nodes whose numbers stay text; check then walks that tree
 * beside the declared Shape and writes a new Json value from the parts that pass. Lists, maps and
 * objects recurse through check, and a failed rule leaves through refuse. The shape builders near
 * the end prepare the Shape values that check reads.
 */
#include "app/service/shape.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "app/service/http_error.h"
#include "engine/core/date.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

// Never returns, so code after a failed test may rely on that test, as check does when it
// dereferences value after refusing an empty one.
[[noreturn]] void refuse() { throw InvalidRequest(); }

// A parsed body value that keeps every number's lexeme.
struct Node {
  enum class Kind { kNull, kBoolean, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool flag = false;
  // A string's value or a number's lexeme.
  std::string text = {};
  std::vector<Node> items = {};
  std::vector<std::pair<std::string, Node>> members = {};
};

// Builds the Node tree from the parser's events. A member named twice keeps its
// first place and its last value, as the browser's own JSON objects do.
class NodeBuilder final : public nlohmann::json_sax<Json> {
 public:
  Node root;

  bool null() override { return put(Node{}); }
  bool boolean(bool value) override { return put(Node{.kind = Node::Kind::kBoolean, .flag = value}); }
  bool number_integer(number_integer_t value) override {
    return put(Node{.kind = Node::Kind::kNumber, .text = std::to_string(value)});
  }
  bool number_unsigned(number_unsigned_t value) override {
    return put(Node{.kind = Node::Kind::kNumber, .text = std::to_string(value)});
  }
  // An integer too large for 64 bits arrives here as well, so a kNumber's text, not the event it
  // came by, tells whether it is whole: 18446744073709551616 comes with all its digits.
  bool number_float(number_float_t, const string_t& lexeme) override {
    return put(Node{.kind = Node::Kind::kNumber, .text = lexeme});
  }
  bool string(string_t& value) override { return put(Node{.kind = Node::Kind::kString, .text = std::move(value)}); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(Node{.kind = Node::Kind::kObject}); }
  bool key(string_t& value) override {
    pending_key_ = std::move(value);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Node{.kind = Node::Kind::kArray}); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // One container still open. index maps a member name to its position in members, so a repeated
  // name is found without a search; arrays leave it empty.
  struct Frame {
    Node* node;
    std::unordered_map<std::string, std::size_t> index = {};
  };

  // Places a value where the parser stands; answers where it went.
  Node* place(Node value) {
    if (stack_.empty()) {
      root = std::move(value);
      return &root;
    }
    Frame& frame = stack_.back();
    if (frame.node->kind == Node::Kind::kArray) {
      frame.node->items.push_back(std::move(value));
      return &frame.node->items.back();
    }
    // try_emplace copies the key, so pending_key_ can still be moved into members below. For
    // {"a":1,"b":2,"a":3} the second a finds position 0 and overwrites it, leaving a as 3 and then
    // b as 2.
    const auto [found, added] = frame.index.try_emplace(pending_key_, frame.node->members.size());
    if (added) {
      frame.node->members.emplace_back(std::move(pending_key_), std::move(value));
      return &frame.node->members.back().second;
    }
    frame.node->members[found->second].second = std::move(value);
    return &frame.node->members[found->second].second;
  }
  bool put(Node value) {
    place(std::move(value));
    return true;
  }
  bool open(Node value) {
    // With 32 containers open a further opening bracket fails the parse, while plain values inside
    // the 32nd still pass. The limit also bounds the recursion of check.
    if (stack_.size() >= SHAPE_MAX_DEPTH) return false;
    // The container is placed in its parent before its own frame is pushed: place looks at the top
    // of the stack, so the new frame must not be there yet.
    stack_.push_back(Frame{.node = place(std::move(value))});
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  // Ancestors only ever grow at their last child, so these pointers stay valid.
  std::vector<Frame> stack_;
  // Set by key and used by the next value, before a nested object's keys can overwrite it.
  std::string pending_key_;
};

std::size_t digit_count(Decimal::Coefficient coefficient) {
  if (coefficient < 0) coefficient = -coefficient;
  std::size_t digits = 1;
  while (coefficient >= 10) {
    coefficient /= 10;
    ++digits;
  }
  return digits;
}

bool fits(const DecimalRule& rule, const Decimal& value) {
  if (rule.at_least && value < *rule.at_least) return false;
  if (rule.at_most && value > *rule.at_most) return false;
  if (rule.below && !(value < *rule.below)) return false;
  if (rule.max_digits || rule.max_places) {
    const Decimal plain = value.normalized();
    const auto places = static_cast<std::size_t>(plain.scale());
    // A small fraction has fewer coefficient digits than places: 0.005 has coefficient 5 and scale
    // 3, so it counts as 3 digits. Taking the larger also keeps digits - places from wrapping
    // below zero.
    const std::size_t digits = std::max(digit_count(plain.coefficient()), places);
    if (rule.max_places && places > static_cast<std::size_t>(*rule.max_places)) return false;
    // With max_digits 5 and max_places 2, 1234.5 passes this test and the one above, but its 4
    // whole digits exceed the 3 left and the next test refuses it.
    if (rule.max_digits && digits > static_cast<std::size_t>(*rule.max_digits)) return false;
    // The whole part may not take the places the fraction is allowed.
    if (rule.max_digits && rule.max_places &&
        digits - places > static_cast<std::size_t>(*rule.max_digits - *rule.max_places))
      return false;
  }
  return true;
}

Json check(const Shape& shape, const Node& node);

// An integer's lexeme: digits with an optional minus, nothing else.
bool plain_integer(std::string_view lexeme) {
  if (lexeme.starts_with('-')) lexeme.remove_prefix(1);
  return !lexeme.empty() && std::all_of(lexeme.begin(), lexeme.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Looks for undeclared members first, then goes through the declared fields, so out is filled in
// the shape's order whatever order the client sent.
Json check_object(const Shape& shape, const Node& node) {
  if (node.kind != Node::Kind::kObject) refuse();
  const std::vector<Field>& fields = *shape.fields;
  for (const auto& [name, value] : node.members) {
    const bool declared =
        std::any_of(fields.begin(), fields.end(), [&name](const Field& field) { return field.name == name; });
    if (!declared) refuse();
  }
  Json out = Json::object();
  for (const Field& field : fields) {
    const auto sent = std::find_if(node.members.begin(), node.members.end(),
                                   [&field](const auto& member) { return member.first == field.name; });
    if (sent == node.members.end()) {
      if (field.required) refuse();
      // The fallback is copied as it stands and is not run through check.
      out[field.name] = field.fallback;
    } else if (sent->second.kind == Node::Kind::kNull) {
      // Null is settled here because check has no shape that accepts it; a null list item or map
      // value is therefore refused.
      if (!field.nullable) refuse();
      out[field.name] = nullptr;
    } else {
      out[field.name] = check(field.shape, sent->second);
    }
  }
  return out;
}

Json check(const Shape& shape, const Node& node) {
  switch (shape.kind) {
    case ShapeKind::kText: {
      if (node.kind != Node::Kind::kString) refuse();
      const std::size_t length = code_point_count(node.text);
      if (length < shape.text.min_chars || length > shape.text.max_chars) refuse();
      if (shape.pattern && !shape.pattern->fullmatch(node.text)) refuse();
      return node.text;
    }
    case ShapeKind::kChoice:
      if (node.kind != Node::Kind::kString ||
          std::find(shape.choices.begin(), shape.choices.end(), node.text) == shape.choices.end())
        refuse();
      return node.text;
    case ShapeKind::kDecimal: {
      if (node.kind != Node::Kind::kNumber && node.kind != Node::Kind::kString) refuse();
      const std::optional<Decimal> value = Decimal::parse_number(node.text);
      if (!value || !fits(shape.decimal, *value)) refuse();
      return value->plain();
    }
    case ShapeKind::kInteger: {
      if (node.kind != Node::Kind::kNumber || !plain_integer(node.text)) refuse();
      const std::optional<Decimal> value = Decimal::parse_number(node.text);
      if (!value || !fits(shape.decimal, *value)) refuse();
      // The rule's bounds are optional and do not guarantee that the value fits 64 bits;
      // from_chars reports 9223372036854775808 as out of range, and it is refused, not wrapped.
      std::int64_t whole = 0;
      const auto [end, error] = std::from_chars(node.text.data(), node.text.data() + node.text.size(), whole);
      if (error != std::errc() || end != node.text.data() + node.text.size()) refuse();
      return whole;
    }
    case ShapeKind::kDate:
      if (node.kind != Node::Kind::kString || !parse_iso_date(node.text)) refuse();
      return node.text;
    case ShapeKind::kBoolean:
      if (node.kind != Node::Kind::kBoolean) refuse();
      return node.flag;
    case ShapeKind::kList: {
      if (node.kind != Node::Kind::kArray || node.items.size() > shape.max_count ||
          node.items.size() < shape.min_count)
        refuse();
      Json out = Json::array();
      for (const Node& item : node.items) out.push_back(check(*shape.element, item));
      return out;
    }
    case ShapeKind::kMap: {
      // Repeated names were already merged by NodeBuilder, so each distinct name counts once
      // towards max_count.
      if (node.kind != Node::Kind::kObject || node.members.size() > shape.max_count) refuse();
      Json out = Json::object();
      for (const auto& [name, value] : node.members) out[name] = check(*shape.element, value);
      return out;
    }
    case ShapeKind::kObject:
      return check_object(shape, node);
  }
  refuse();
}

}  // namespace

Shape text_shape(TextRule rule) {
  Shape shape{.kind = ShapeKind::kText, .text = rule};
  // Compiled once here and shared by copies of the shape; check consults this pointer, not the
  // rule's text, so a shape without it has no pattern test.
  if (!rule.pattern.empty()) shape.pattern = std::make_shared<const Regex>(rule.pattern);
  return shape;
}

Shape choice_shape(std::vector<std::string> choices) {
  return Shape{.kind = ShapeKind::kChoice, .choices = std::move(choices)};
}

Shape decimal_shape(DecimalRule rule) { return Shape{.kind = ShapeKind::kDecimal, .decimal = std::move(rule)}; }

Shape integer_shape(DecimalRule rule) { return Shape{.kind = ShapeKind::kInteger, .decimal = std::move(rule)}; }

Shape date_shape() { return Shape{.kind = ShapeKind::kDate}; }

Shape boolean_shape() { return Shape{.kind = ShapeKind::kBoolean}; }

Shape list_shape(Shape item, std::size_t max_items, std::size_t min_items) {
  return Shape{.kind = ShapeKind::kList,
               .element = std::make_shared<const Shape>(std::move(item)),
               .max_count = max_items,
               .min_count = min_items};
}

Shape map_shape(Shape value, std::size_t max_members) {
  return Shape{.kind = ShapeKind::kMap,
               .element = std::make_shared<const Shape>(std::move(value)),
               .max_count = max_members};
}

Shape object_shape(std::vector<Field> fields) {
  return Shape{.kind = ShapeKind::kObject, .fields = std::make_shared<const std::vector<Field>>(std::move(fields))};
}

Json checked_body(const Shape& shape, std::string_view body) {
  // The parser would pass over a byte-order mark; a body never carries one.
  if (body.starts_with("\xEF\xBB\xBF")) refuse();
  NodeBuilder builder;
  bool parsed = false;
  try {
    // The parse is strict: an empty body or text after the first value makes it fail. A builder
    // method that returns false, as open does at excess depth, ends it the same way.
    parsed = Json::sax_parse(body.begin(), body.end(), &builder);
  } catch (const Json::exception&) {
    parsed = false;
  }
  if (!parsed) refuse();
  return check(shape, builder.root);
}

Json read_shaped(const RequestContext& context, const Shape& shape) {
  return checked_body(shape, read_body(context));
}

}  // namespace cw
