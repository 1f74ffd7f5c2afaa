#pragma once
// Small readers over QPDF objects that never fall back to zero-like values: a
// missing or mistyped value is none.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

#include "engine/core/errors.h"

namespace cw {

// Decoded content beyond this is refused rather than held in memory.
inline constexpr std::size_t STREAM_MAX_DECODED_BYTES = 64u << 20;

// A stream whose filters fail or whose decoded data exceeds the cap.
class StreamUnreadable : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "StreamUnreadable"; }
};

// The whole file; throws IoError (whose message names no path).
std::string read_file_bytes(const std::string& path);

QPDFObjectHandle resolve(QPDFObjectHandle value);
// The value under `key` of a dictionary (or a stream's dictionary); null otherwise.
QPDFObjectHandle resolved_key(QPDFObjectHandle dictionary, const std::string& key);
// A name's text without the slash; none for any other kind.
std::optional<std::string> literal_text(QPDFObjectHandle value);
std::optional<double> number_value(QPDFObjectHandle value);
// A content-stream number, locale-free; it may carry a leading plus sign or a bare
// point. Its leading number is read; text that opens with none reads as 0.
double content_number(std::string_view text);
// A number truncated toward zero to an integer; none when it is not finite or lies
// beyond what a character code or flag set could be (so no cast overflows).
std::optional<std::int64_t> integer_value(QPDFObjectHandle value);
// Decoded data of a stream (lossless filters only). Throws StreamUnreadable.
std::string stream_data(QPDFObjectHandle stream, std::size_t cap = STREAM_MAX_DECODED_BYTES);

}  // namespace cw
