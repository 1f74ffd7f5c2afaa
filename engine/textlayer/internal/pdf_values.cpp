#include "engine/textlayer/internal/pdf_values.h"

#include <algorithm>
#include <cmath>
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
