#include "engine/core/json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

// The bytes a string holds that are copied as they are: printable ASCII but the quote
// and the backslash.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x7F; ++byte) plain[static_cast<std::size_t>(byte)] = byte != '"' && byte != '\\';
  return plain;
}();

std::size_t plain_run(std::string_view text, std::size_t pos) {
  while (pos < text.size() && kPlainBytes[static_cast<unsigned char>(text[pos])]) ++pos;
  return pos;
}

// Where a quoted plain text fits here, it is appended in one piece: a long result is
// mostly short keys and values, and three appends a string cost more than its bytes.
constexpr std::size_t kShortText = 120;

void write_string(std::string& out, std::string_view text, bool ensure_ascii) {
  if (text.size() <= kShortText && plain_run(text, 0) == text.size()) {
    char quoted[kShortText + 2];
    quoted[0] = '"';
    std::copy(text.begin(), text.end(), quoted + 1);
    quoted[text.size() + 1] = '"';
    out.append(quoted, text.size() + 2);
    return;
  }
  out += '"';
  for (std::size_t pos = 0; pos < text.size();) {
    // Printable ASCII is copied a run at a time.
    const std::size_t run = plain_run(text, pos);
    if (run != pos) {
      out.append(text, pos, run - pos);
      pos = run;
      continue;
    }
    const auto [c, length] = decode_utf8(text, pos);
    pos += length;
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\b':
        out += "\\b";
        continue;
      case '\f':
        out += "\\f";
        continue;
      default:
        break;
    }
    char buffer[16];
    if (c < 0x20 || (ensure_ascii && c >= 0x7F)) {
      if (c >= 0x10000) {
        const char32_t v = c - 0x10000;
        std::snprintf(buffer, sizeof(buffer), "\\u%04x\\u%04x", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
      } else {
        std::snprintf(buffer, sizeof(buffer), "\\u%04x", static_cast<unsigned>(c));
      }
      out += buffer;
    } else {
      out += encode_utf8(c);
    }
  }
  out += '"';
}

template <typename Integer>
void append_integer(std::string& out, Integer value) {
  char buffer[24];
  const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
  out.append(buffer, static_cast<std::size_t>(written.ptr - buffer));
}

struct Writer {
  const JsonStyle& style;
  std::string item_separator;
  std::string key_separator;
  std::string out;

  void newline(int level) {
    out += '\n';
    out.append(static_cast<std::size_t>(*style.indent * level), ' ');
  }

  void write(const Json& value, int level) {
    switch (value.type()) {
      case Json::value_t::null:
        out += "null";
        return;
      case Json::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
      case Json::value_t::number_integer:
        append_integer(out, value.get<std::int64_t>());
        return;
      case Json::value_t::number_unsigned:
        append_integer(out, value.get<std::uint64_t>());
        return;
      case Json::value_t::number_float:
        append_python_float(out, value.get<double>());
        return;
      case Json::value_t::string:
        write_string(out, value.get_ref<const std::string&>(), style.ensure_ascii);
        return;
      case Json::value_t::array: {
        if (value.empty()) {
          out += "[]";
          return;
        }
        out += '[';
        bool first = true;
        for (const auto& item : value) {
          if (!first) out += item_separator;
          first = false;
          if (style.indent) newline(level + 1);
          write(item, level + 1);
        }
        if (style.indent) newline(level);
        out += ']';
        return;
      }
      case Json::value_t::object: {
        if (value.empty()) {
          out += "{}";
          return;
        }
        std::vector<std::pair<const std::string*, const Json*>> items;
        for (auto it = value.begin(); it != value.end(); ++it) items.emplace_back(&it.key(), &it.value());
        if (style.sort_keys) {
          std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
            return to_code_points(*a.first) < to_code_points(*b.first);
          });
        }
        out += '{';
        bool first = true;
        for (const auto& [key, item] : items) {
          if (!first) out += item_separator;
          first = false;
          if (style.indent) newline(level + 1);
          write_string(out, *key, style.ensure_ascii);
          out += key_separator;
          write(*item, level + 1);
        }
        if (style.indent) newline(level);
        out += '}';
        return;
      }
      case Json::value_t::binary:
      case Json::value_t::discarded:
        throw InvalidValue("value is not JSON serialisable");
    }
  }
};

}  // namespace

std::string python_float_repr(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  // Shortest round-trip digits, then Python's choice of notation.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
  std::string scientific(buffer, result.ptr);
  const std::size_t e = scientific.find('e');
  std::string mantissa = scientific.substr(0, e);
  const int exponent = std::stoi(scientific.substr(e + 1));
  const bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text;
  if (exponent >= -4 && exponent < 16) {
    const int point = exponent + 1;  // digits before the decimal point
    if (point <= 0) {
      text = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
      text = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0') + ".0";
    } else {
      text = digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    }
  } else {
    text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    char exp_text[16];
    std::snprintf(exp_text, sizeof(exp_text), "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    text += exp_text;
  }
  return negative ? "-" + text : text;
}

namespace {

// A value that is a decimal of at most kFewDigits fraction digits, as a page's points
// mostly are, is written without the general shortest-digits search.
constexpr int kFewDigits = 4;
constexpr double kPowersOfTen[kFewDigits + 1] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
// Below this a scaled value is far from its neighbours: the value's spacing times the
// scale stays under 2^-13, so at most one decimal of that many digits reads back as the
// value, and the rounded product is that decimal's digits.
constexpr double kFewDigitsBound = 1099511627776.0;  // 2^40

// The fixed text of `value` where it is n / 10^k for the fewest k up to kFewDigits,
// which is the text the shortest round-trip digits give; false where it is none. n and
// 10^k are exact, so their quotient is rounded once: it is the value the text reads as.
bool append_few_digits(std::string& out, double value) {
  const double magnitude = std::fabs(value);
  for (int digits = 0; digits <= kFewDigits; ++digits) {
    const double scaled = magnitude * kPowersOfTen[digits];
    if (scaled >= kFewDigitsBound) return false;
    const double whole = std::nearbyint(scaled);
    if (whole / kPowersOfTen[digits] != magnitude) continue;
    char text[32];
    char* end = text;
    if (value < 0) *end++ = '-';
    char figures[20];
    const auto written = std::to_chars(figures, figures + sizeof(figures), static_cast<std::uint64_t>(whole));
    const auto count = static_cast<int>(written.ptr - figures);
    const int before_point = count - digits;
    if (before_point <= 0) {
      *end++ = '0';
      *end++ = '.';
      for (int zero = before_point; zero < 0; ++zero) *end++ = '0';
      std::memcpy(end, figures, static_cast<std::size_t>(count));
      end += count;
    } else {
      std::memcpy(end, figures, static_cast<std::size_t>(before_point));
      end += before_point;
      *end++ = '.';
      if (digits == 0) {
        *end++ = '0';
      } else {
        std::memcpy(end, figures + before_point, static_cast<std::size_t>(digits));
        end += digits;
      }
    }
    out.append(text, static_cast<std::size_t>(end - text));
    return true;
  }
  return false;
}

}  // namespace

void append_python_float(std::string& out, double value) {
  const double magnitude = std::fabs(value);
  // Where Python writes fixed notation, its shortest round-trip digits are the fewest
  // fraction digits that round-trip, which fixed to_chars gives; near the ends of that
  // range, and beyond it, repr's own rules.
  if (magnitude >= 1e-4 && magnitude < 1e15) {
    if (append_few_digits(out, value)) return;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    out += text;
    if (text.find('.') == std::string_view::npos) out += ".0";
    return;
  }
  out += python_float_repr(value);
}

std::string dumps(const Json& value, const JsonStyle& style) {
  Writer writer{style, style.item_separator.value_or(style.indent ? "," : ", "), style.key_separator.value_or(": "), {}};
  writer.write(value, 0);
  return std::move(writer.out);
}

namespace {

// Past this, the buffer goes to the sink.
constexpr std::size_t kStreamChunk = 1 << 16;

}  // namespace

JsonStream::JsonStream(Sink sink, const JsonStyle& style)
    : sink_(std::move(sink)),
      style_(style),
      item_separator_(style.item_separator.value_or(style.indent ? "," : ", ")),
      key_separator_(style.key_separator.value_or(": ")),
      line_break_(item_separator_ + "\n") {
  // Sorted keys need the whole object first: only the streaming order is written.
  if (style_.sort_keys) throw InvalidValue("a JSON stream cannot sort keys");
  out_.reserve(kStreamChunk + 4096);
}

std::string_view JsonStream::line_break(std::size_t depth, bool separated) {
  // The separator, the newline and the indent of the deepest line so far, held once:
  // each line starts with as much of it as it needs.
  const std::size_t width = item_separator_.size() + 1 + static_cast<std::size_t>(*style_.indent) * depth;
  if (line_break_.size() < width) line_break_.append(width - line_break_.size(), ' ');
  const std::size_t from = separated ? 0 : item_separator_.size();
  return std::string_view(line_break_).substr(from, width - from);
}

std::string_view JsonStream::lead() {
  if (after_key_) {
    after_key_ = false;
    return {};
  }
  if (open_.empty()) return {};
  const bool separated = open_.back()++ > 0;
  if (style_.indent) return line_break(open_.size(), separated);
  return separated ? std::string_view(item_separator_) : std::string_view();
}

void JsonStream::before_value() {
  const std::string_view text = lead();
  if (!text.empty()) out_.append(text);
}

void JsonStream::quoted(std::string_view text, std::string_view after) {
  const std::string_view before = lead();
  // A key or a short value with its line and what follows it, in one append: most of a
  // long result is such members, and an append apiece cost more than their bytes.
  char piece[256];
  const std::size_t length = before.size() + text.size() + after.size() + 2;
  if (length <= sizeof(piece) && plain_run(text, 0) == text.size()) {
    // Any of the three may be empty, and an empty view may hold no address.
    char* end = std::copy(before.begin(), before.end(), piece);
    *end++ = '"';
    end = std::copy(text.begin(), text.end(), end);
    *end++ = '"';
    std::copy(after.begin(), after.end(), end);
    out_.append(piece, length);
    return;
  }
  out_.append(before);
  write_string(out_, text, style_.ensure_ascii);
  out_.append(after);
}

void JsonStream::begin_object() {
  before_value();
  out_ += '{';
  open_.push_back(0);
}

void JsonStream::begin_array() {
  before_value();
  out_ += '[';
  open_.push_back(0);
}

void JsonStream::end_object() {
  const bool empty = open_.back() == 0;
  open_.pop_back();
  if (!empty && style_.indent) out_.append(line_break(open_.size(), false));
  out_ += '}';
  if (out_.size() > kStreamChunk) flush();
}

void JsonStream::end_array() {
  const bool empty = open_.back() == 0;
  open_.pop_back();
  if (!empty && style_.indent) out_.append(line_break(open_.size(), false));
  out_ += ']';
  if (out_.size() > kStreamChunk) flush();
}

JsonStream& JsonStream::key(std::string_view name) {
  quoted(name, key_separator_);
  after_key_ = true;
  return *this;
}

void JsonStream::text(std::string_view value) { quoted(value, {}); }

void JsonStream::integer(std::int64_t value) {
  before_value();
  append_integer(out_, value);
}

void JsonStream::unsigned_integer(std::uint64_t value) {
  before_value();
  append_integer(out_, value);
}

void JsonStream::real(double value) {
  before_value();
  append_python_float(out_, value);
}

void JsonStream::boolean(bool value) {
  before_value();
  out_ += value ? "true" : "false";
}

void JsonStream::null() {
  before_value();
  out_ += "null";
}

void JsonStream::value(const Json& value) {
  before_value();
  Writer writer{style_, item_separator_, key_separator_, std::move(out_)};
  writer.write(value, static_cast<int>(open_.size()));
  out_ = std::move(writer.out);
  if (out_.size() > kStreamChunk) flush();
}

void JsonStream::flush() {
  if (out_.empty()) return;
  sink_(out_);
  out_.clear();
}

namespace {

// Builds the value as nlohmann's own parser does (a repeated key keeps its first
// place and takes the last value), but finds a key of a large object through a
// hash index: the ordered map's own insert searches every member before it, so an
// object of 200,000 members took minutes.
class DomBuilder : public nlohmann::json_sax<Json> {
 public:
  Json root;

  bool null() override { return put(Json(nullptr)); }
  bool boolean(bool flag) override { return put(Json(flag)); }
  bool number_integer(number_integer_t number) override { return put(Json(number)); }
  bool number_unsigned(number_unsigned_t number) override { return put(Json(number)); }
  bool number_float(number_float_t number, const string_t&) override { return put(Json(number)); }
  bool string(string_t& text) override { return put(Json(std::move(text))); }
  bool binary(binary_t& bytes) override { return put(Json::binary(std::move(bytes))); }
  bool start_object(std::size_t) override { return open(Json::object()); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  bool key(string_t& name) override {
    Frame& frame = frames_.back();
    auto& members = frame.container->get_ref<Json::object_t&>();
    constexpr std::size_t kSearched = 16;
    if (!frame.index && members.size() >= kSearched) {
      frame.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
      for (std::size_t at = 0; at < members.size(); ++at) frame.index->try_emplace((members.begin() + static_cast<std::ptrdiff_t>(at))->first, at);
    }
    if (frame.index) {
      const auto [found, added] = frame.index->try_emplace(name, members.size());
      if (!added) {
        frame.pending = &(members.begin() + static_cast<std::ptrdiff_t>(found->second))->second;
        return true;
      }
    } else {
      for (auto& member : members) {
        if (member.first == name) {
          frame.pending = &member.second;
          return true;
        }
      }
    }
    if (members.size() == members.capacity()) grow(members);
    members.Container::emplace_back(std::move(name), nullptr);
    frame.pending = &members.back().second;
    return true;
  }

 private:
  struct Frame {
    Json* container;
    Json* pending = nullptr;
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> index = nullptr;
  };

  // The vector's own growth would copy every member, values and all (the keys are
  // const, so it cannot move them); here only the keys are copied and the values
  // moved. No value of this object is open while a key is added, so no pointer into it
  // is held.
  static void grow(Json::object_t& members) {
    Json::object_t grown;
    grown.Container::reserve(std::max<std::size_t>(4, members.size() * 2));
    for (auto& member : members) grown.Container::emplace_back(member.first, std::move(member.second));
    members.Container::swap(grown);
  }

  // Where the next value goes.
  Json* slot() {
    if (frames_.empty()) return &root;
    Frame& frame = frames_.back();
    if (frame.container->is_array()) {
      frame.container->push_back(nullptr);
      return &frame.container->back();
    }
    return frame.pending;
  }
  bool put(Json&& value) {
    *slot() = std::move(value);
    return true;
  }
  bool open(Json&& container) {
    Json* place = slot();
    *place = std::move(container);
    frames_.push_back({place});
    return true;
  }
  bool close() {
    frames_.pop_back();
    return true;
  }

  std::vector<Frame> frames_;
};

}  // namespace

Json object_with_room(std::size_t members) {
  Json object = Json::object();
  object.get_ref<Json::object_t&>().reserve(members);
  return object;
}

Json parse_json(std::string_view text) {
  DomBuilder builder;
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const Json::exception&) {
    parsed = false;
  }
  if (!parsed) throw InvalidValue("malformed JSON");
  return std::move(builder.root);
}

bool is_json(std::string_view text) {
  try {
    return Json::accept(text.begin(), text.end());
  } catch (const Json::exception&) {
    return false;
  }
}

}  // namespace cw
