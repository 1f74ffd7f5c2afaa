/*
 * Turns glyph names into Unicode text and builds code-to-text tables for the standard single-byte
 * encodings. A name is cut at its suffix, split at underscores, and each part is resolved by the
 * glyph list or by its hexadecimal digits; one part that fails makes the whole name fail. Two of
 * the tables go through this same name rule, the other three through QPDF's character converters.
 * Codes without a usable text are left out of a table instead of being mapped to something empty.
 */
#include "engine/textlayer/glyph_names.h"

#include <algorithm>
#include <cstdint>

#include <qpdf/QUtil.hh>

#include "engine/core/unicode.h"
#include "engine/textlayer/internal/glyph_list.h"

namespace cw {
namespace {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::optional<char32_t> hex_code_point(std::string_view digits) {
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_hex)) return std::nullopt;
  std::uint32_t value = 0;
  // There is no overflow check: the callers pass at most six digits, which fit easily in 32 bits.
  for (char c : digits) value = value * 16 + static_cast<std::uint32_t>(std::stoi(std::string(1, c), nullptr, 16));
  return static_cast<char32_t>(value);
}

bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

std::optional<std::string> component_text(std::string_view component) {
  if (component.empty()) return std::nullopt;
  // The list is asked first, so a listed name that happens to begin with u is not read as
  // hexadecimal.
  if (auto listed = glyph_list_lookup(component)) return std::string(*listed);
  if (component.substr(0, 3) == "uni") {
    std::string_view rest = component.substr(3);
    // Four digits make one character, so uni00410042 gives AB, while uni004 gives none.
    if (rest.empty() || rest.size() % 4 != 0) return std::nullopt;
    std::string text;
    for (std::size_t pos = 0; pos < rest.size(); pos += 4) {
      auto code_point = hex_code_point(rest.substr(pos, 4));
      if (!code_point || is_surrogate(*code_point)) return std::nullopt;
      text += encode_utf8(*code_point);
    }
    return text;
  }
  // The length bounds leave four to six digits after the u. Six digits can exceed the Unicode
  // range, hence the upper check here that the four-digit form does not need.
  if (component[0] == 'u' && component.size() >= 5 && component.size() <= 7) {
    auto code_point = hex_code_point(component.substr(1));
    if (!code_point || is_surrogate(*code_point) || *code_point > 0x10FFFF) return std::nullopt;
    return encode_utf8(*code_point);
  }
  return std::nullopt;
}

// The three tables QPDF carries as character sets, limited to codes that name a
// glyph: no control characters and nothing QPDF leaves undefined.
CodeMap table_from_converter(std::string (*convert)(std::string const&)) {
  CodeMap table;
  for (int code = 0; code < 256; ++code) {
    std::string text = convert(std::string(1, static_cast<char>(code)));
    auto [code_point, length] = decode_utf8(text, 0);
    // A skipped code has no entry at all, so a lookup can tell it from a mapped one.
    if (text.empty() || code_point == 0xFFFD || code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0)) continue;
    table[code] = text;
  }
  return table;
}

CodeMap table_from_names(const std::array<std::string_view, 256>& names) {
  CodeMap table;
  for (int code = 0; code < 256; ++code) {
    if (names[code].empty()) continue;
    // A name that cannot be resolved is dropped just like an empty slot.
    if (auto text = glyph_name_text(names[code])) table[code] = *text;
  }
  return table;
}

}  // namespace

std::optional<std::string> glyph_name_text(std::string_view name) {
  // Without a period, find gives npos and the minimum keeps the whole name. For .notdef the base
  // is empty, and so the result is none.
  std::string_view base = name.substr(0, std::min(name.find('.'), name.size()));
  std::string text;
  std::size_t start = 0;
  while (true) {
    std::size_t end = base.find('_', start);
    // uni0041_uni0042.alt yields AB. A doubled or trailing underscore leaves an empty part, which
    // rejects the name.
    auto part = component_text(base.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (!part) return std::nullopt;
    text += *part;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return text;
}

std::optional<CodeMap> standard_encoding_table(std::string_view name) {
  // All five tables are built on the first call, whichever name is asked for, and are kept for
  // later calls.
  static const CodeMap win_ansi = [] {
    CodeMap table = table_from_converter(&QUtil::win_ansi_to_utf8);
    // QPDF gives the combining tilde for 0x98; the encoding's glyph there is
    // "tilde", the spacing U+02DC, which is what fonts' own maps say.
    table[0x98] = "\xCB\x9C";
    return table;
  }();
  static const CodeMap mac_roman = table_from_converter(&QUtil::mac_roman_to_utf8);
  static const CodeMap pdf_doc = table_from_converter(&QUtil::pdf_doc_to_utf8);
  static const CodeMap standard = table_from_names(standard_encoding_names());
  static const CodeMap mac_expert = table_from_names(mac_expert_encoding_names());
  if (name == "WinAnsiEncoding") return win_ansi;
  if (name == "MacRomanEncoding") return mac_roman;
  if (name == "PDFDocEncoding") return pdf_doc;
  // A table whose data this build does not carry is no route at all, never an
  // empty one that would pass every code as unmapped.
  if (name == "StandardEncoding" && !standard.empty()) return standard;
  if (name == "MacExpertEncoding" && !mac_expert.empty()) return mac_expert;
  return std::nullopt;
}

}  // namespace cw
