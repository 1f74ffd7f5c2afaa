#include "engine/export/flat/csv_text.h"

#include <unicode/ustring.h>

#include "engine/core/errors.h"

namespace cw {

namespace {

// The field as written, added to `out`: quoted, its quotes doubled, where it holds a
// comma, a quote or a line break.
void append_field(std::string& out, std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += value;
    return;
  }
  out += '"';
  for (const char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string csv_field(std::string_view value) {
  std::string field;
  append_field(field, value);
  return field;
}

std::string csv_record(const std::vector<std::string>& fields) {
  // Written straight into the record: an export writes one per row.
  std::size_t size = fields.size() + 2;
  for (const std::string& field : fields) size += field.size();
  std::string record;
  record.reserve(size);
  for (std::size_t at = 0; at < fields.size(); ++at) {
    if (at > 0) record += ',';
    append_field(record, fields[at]);
  }
  record += "\r\n";
  return record;
}

std::string utf16le_with_bom(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) throw InvalidValue("text that is not UTF-8 in an export");
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  u_strFromUTF8(units.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) throw InvalidValue("text that is not UTF-8 in an export");
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 + units.size() * 2);
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

}  // namespace cw
