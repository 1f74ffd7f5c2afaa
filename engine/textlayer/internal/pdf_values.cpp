#include "engine/textlayer/internal/pdf_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

#include <qpdf/Pipeline.hh>

namespace cw {
namespace {

class CappedString : public Pipeline {
 public:
  CappedString(std::string& out, std::size_t cap) : Pipeline("capped", nullptr), out_(out), cap_(cap) {}
  void write(unsigned char const* data, size_t len) override {
    if (out_.size() + len > cap_) throw StreamUnreadable("a stream decodes beyond the size limit");
    out_.append(reinterpret_cast<const char*>(data), len);
  }
  void finish() override {}

 private:
  std::string& out_;
  std::size_t cap_;
};

}  // namespace

std::string read_file_bytes(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) throw IoError("the file could not be opened");
  std::ostringstream buffer;
  buffer << stream.rdbuf();
  if (stream.bad()) throw IoError("the file could not be read");
  return buffer.str();
}

QPDFObjectHandle resolve(QPDFObjectHandle value) {
  // QPDF resolves an indirect reference on first access; a dangling one is null.
  return value;
}

QPDFObjectHandle resolved_key(QPDFObjectHandle dictionary, const std::string& key) {
  if (dictionary.isStream()) dictionary = dictionary.getDict();
  if (!dictionary.isDictionary() || !dictionary.hasKey(key)) return QPDFObjectHandle::newNull();
  return dictionary.getKey(key);
}

std::optional<std::string> literal_text(QPDFObjectHandle value) {
  if (!value.isName()) return std::nullopt;
  std::string name = value.getName();
  return name.empty() ? name : name.substr(1);
}

std::optional<double> number_value(QPDFObjectHandle value) {
  if (value.isInteger()) return static_cast<double>(value.getIntValue());
  if (value.isReal()) return value.getNumericValue();
  return std::nullopt;
}

namespace {

// Powers of ten a double holds exactly.
constexpr double kExactTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A number of at most 15 digits with at most one point, read as its digits over a
// power of ten. Both are exact doubles and division rounds correctly, so this is the
// nearest double, as from_chars gives, at a fraction of its cost; the content
// streams are mostly such numbers. Anything else is none.
std::optional<double> short_decimal(std::string_view text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) ++at;
  std::uint64_t digits = 0;
  int count = 0;
  int after_point = -1;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.') {
      if (after_point >= 0) return std::nullopt;
      after_point = 0;
    } else if (c >= '0' && c <= '9') {
      if (++count > 15) return std::nullopt;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (after_point >= 0) ++after_point;
    } else {
      return std::nullopt;
    }
  }
  if (count == 0) return std::nullopt;
  const double value = static_cast<double>(digits) / kExactTens[after_point > 0 ? after_point : 0];
  return negative ? -value : value;
}

}  // namespace

double content_number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (const std::optional<double> value = short_decimal(text)) return *value;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : 0;
}

std::optional<std::int64_t> integer_value(QPDFObjectHandle value) {
  auto number = number_value(value);
  constexpr double kLimit = 9007199254740992.0;  // 2^53: every integer below is exact
  if (!number || !std::isfinite(*number) || std::fabs(*number) >= kLimit) return std::nullopt;
  return static_cast<std::int64_t>(std::trunc(*number));
}

std::string stream_data(QPDFObjectHandle stream, std::size_t cap) {
  std::string out;
  CappedString pipeline(out, cap);
  bool filtered = stream.pipeStreamData(&pipeline, 0, qpdf_dl_specialized, true, false);
  if (!filtered) throw StreamUnreadable("a stream could not be decoded");
  return out;
}

}  // namespace cw
