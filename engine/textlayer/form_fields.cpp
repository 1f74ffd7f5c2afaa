/*
 * Reads the filled text fields of a PDF and reports each shown value with its rectangle, measured
 * from the media box corner. For every widget annotation the field type and value are looked up
 * through the parent chain, then flags, value and rectangle decide whether it counts. The normal
 * appearance stream is parsed separately, and its text is compared with the stored value to set a
 * match flag. Widgets on rotated pages yield no value; only their page number is recorded.
 */
#include "engine/textlayer/form_fields.h"

#include <algorithm>
#include <set>

#include <qpdf/QPDF.hh>
#include <unicode/ustring.h>

#include "engine/core/errors.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/textlayer/internal/pdf_values.h"
#include "engine/textlayer/pages.h"

namespace cw {
namespace {

// Byte patterns, run over the bytes read as Latin-1 (one character per byte).
// White space is the six PDF white-space bytes; an escape is a backslash and any
// byte but a line feed.
#define CW_WS "[\\x20\\x09\\x0A\\x0D\\x0C\\x0B]"
// The body takes an escape as a pair, so an escaped closing parenthesis does not end the string,
// while the first unescaped one does.
#define CW_LITERAL "\\((?:\\\\[^\\n]|[^\\\\)])*\\)"
constexpr const char* kAppearanceString = CW_LITERAL "|<(?:[0-9A-Fa-f]|" CW_WS ")*>";
// Only escaped parentheses and backslashes are undone. Any other escape, such as an octal one,
// stays as written and so counts as a difference from the field's value.
constexpr const char* kAppearanceEscape = "\\\\([()\\\\])";
// The operator is only looked ahead at, so the match covers the string alone and its start can be
// compared with the starts from the string pattern.
constexpr const char* kAppearanceShow = CW_LITERAL "(?=" CW_WS "*(?:Tj|'|\"))";
constexpr const char* kAppearanceTj = "\\[((?:[^\\]\\\\]|\\\\[^\\n])*)\\]" CW_WS "*TJ";
#undef CW_LITERAL
#undef CW_WS

std::string latin1(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (unsigned char byte : bytes) text += encode_utf8(byte);
  return text;
}

std::string strict_utf16be(const std::string& bytes) {
  if (bytes.size() % 2 != 0) throw InvalidValue("a field value is not valid UTF-16");
  std::u16string units;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    units.push_back(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1])));
  }
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // The first call only measures: with no buffer, an overflow status is the expected outcome,
  // while an unpaired surrogate is a real failure. The bytes 20 AC form the unit 0x20AC and
  // measure as 3 bytes of UTF-8.
  u_strToUTF8(nullptr, 0, &length, reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) throw InvalidValue("a field value is not valid UTF-16");
  std::string text(static_cast<std::size_t>(length), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8(text.data(), length, &length, reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
              &status);
  if (U_FAILURE(status)) throw InvalidValue("a field value is not valid UTF-16");
  return text;
}

bool is_blank(const std::string& text) {
  std::u32string points = to_code_points(text);
  return std::all_of(points.begin(), points.end(), [](char32_t c) { return is_space(c); });
}

}  // namespace

// The nearest dictionary holding the key wins, starting with the widget itself. A missing /Parent
// comes back as null and ends the walk.
QPDFObjectHandle inherited_field_attribute(QPDFObjectHandle field, const std::string& key) {
  QPDFObjectHandle node = field;
  // The count alone guards against a /Parent cycle.
  for (int count = 0; node.isDictionary() && count < FIELD_INHERITANCE_MAX; ++count) {
    if (node.hasKey(key)) return node.getKey(key);
    node = node.getKey("/Parent");
  }
  return QPDFObjectHandle::newNull();
}

std::optional<std::string> field_text(QPDFObjectHandle value) {
  if (!value.isString()) return std::nullopt;
  std::string bytes = value.getStringValue();
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF) {
    return strict_utf16be(bytes.substr(2));
  }
  return latin1(bytes);
}

// Gives text only when every string in the stream is a literal that a show operator draws; one hex
// string or one string used otherwise makes the whole result none. A stream without strings gives
// an empty text, not none.
std::optional<std::string> appearance_text_of(const std::string& data) {
  static const Regex string_pattern{kAppearanceString};
  static const Regex escape_pattern{kAppearanceEscape};
  static const Regex show_pattern{kAppearanceShow};
  static const Regex tj_pattern{kAppearanceTj};
  const std::string text = latin1(data);
  std::vector<Match> strings = string_pattern.find_all(text);
  // Strings are removed before looking for a comment sign, so a percent inside a shown value such
  // as (5%) does no harm.
  std::string outside = string_pattern.replace(text, "");
  if (outside.find('%') != std::string::npos) return std::nullopt;  // a comment outside every string
  std::set<std::size_t> shown;
  for (const Match& match : show_pattern.find_all(text)) shown.insert(match.start());
  for (const Match& match : tj_pattern.find_all(text)) {
    std::string content = match.str(1);
    // Inner offsets count from the array's content, so the group's start is added to place them in
    // the whole text. In [(1) -20 (2)] TJ the content starts at 1 and the strings at 0 and 8,
    // giving 1 and 9; the drawn text is 12.
    for (const Match& inner : string_pattern.find_all(content)) shown.insert(match.start(1) + inner.start());
  }
  std::string drawn;
  for (const Match& match : strings) {
    std::string piece = match.str();
    if (piece.front() != '(' || !shown.count(match.start())) return std::nullopt;
    drawn += escape_pattern.replace(piece.substr(1, piece.size() - 2), [](const Match& escape) { return escape.str(1); });
  }
  return drawn;
}

std::optional<std::string> appearance_text(QPDFObjectHandle widget) {
  QPDFObjectHandle appearances = resolved_key(widget, "/AP");
  QPDFObjectHandle normal = appearances.isDictionary() ? resolved_key(appearances, "/N") : QPDFObjectHandle::newNull();
  // A normal appearance that is a dictionary of states, not one stream, has no single text to
  // compare.
  if (!normal.isStream()) return std::nullopt;
  return appearance_text_of(stream_data(normal));
}

FormFields form_field_values(const std::string& path) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  // From memory under a neutral description, so no QPDF message carries the path.
  const std::string data = read_file_bytes(path);
  // QPDF reads from this buffer without copying it, so data has to stay alive while objects are
  // being resolved.
  pdf.processMemoryFile("input", data.data(), data.size());
  FormFields fields;
  int number = 0;
  for (QPDFObjectHandle& page : enumerate_pages(pdf)) {
    ++number;
    QPDFObjectHandle annotations = resolved_key(page, "/Annots");
    // These kinds count as a page without annotations; any other non-array, such as a number, ends
    // the whole read with an exception.
    if (annotations.isNull() || annotations.isDictionary() || annotations.isString()) continue;
    if (!annotations.isArray()) throw InvalidValue("a page's annotations are not an array");
    auto [mx0, my0, mx1, my1] = page_media_box(page);
    const int rotation = page_rotation(page);
    for (int index = 0; index < annotations.getArrayNItems(); ++index) {
      QPDFObjectHandle widget = annotations.getArrayItem(index);
      if (!widget.isDictionary() || !widget.hasKey("/Subtype")) continue;
      QPDFObjectHandle subtype = widget.getKey("/Subtype");
      // The subtype counts only as stored here: a reference is not followed.
      if (subtype.isIndirect() || literal_text(subtype) != "Widget") continue;
      if (literal_text(inherited_field_attribute(widget, "/FT")) != "Tx") continue;
      QPDFObjectHandle flags = resolved_key(widget, "/F");
      // The mask is 1 + 2 + 32. Flags of 4 share no bit with it and the widget is kept; flags of 6
      // share the 2 and it is skipped.
      if (flags.isInteger() && (flags.getIntValue() & ANNOT_NOT_SHOWN) != 0) continue;
      // Decoded before the rectangle is looked at, so malformed UTF-16 throws even where the
      // rectangle would have ruled the widget out.
      std::optional<std::string> value = field_text(inherited_field_attribute(widget, "/V"));
      QPDFObjectHandle rect = resolved_key(widget, "/Rect");
      if (!value || value->empty() || is_blank(*value) || !rect.isArray() || rect.getArrayNItems() != 4) continue;
      std::array<double, 4> corners{};
      for (int i = 0; i < 4; ++i) {
        auto corner = number_value(rect.getArrayItem(i));
        if (!corner) throw InvalidValue("a widget rectangle holds something other than a number");
        corners[i] = *corner;
      }
      // A rectangle may name any two opposite corners, so the pairs are sorted before the size and
      // overlap tests.
      double x0 = std::min(corners[0], corners[2]);
      double x1 = std::max(corners[0], corners[2]);
      double y0 = std::min(corners[1], corners[3]);
      double y1 = std::max(corners[1], corners[3]);
      if (x1 <= x0 || y1 <= y0) continue;
      // Touching the media box edge counts as outside. A widget that overlaps only partly is kept
      // and not clipped, so its coordinates can be negative.
      if (x1 <= mx0 || x0 >= mx1 || y1 <= my0 || y0 >= my1) continue;
      // Reached only by a widget that would otherwise be reported, so a rotated page without
      // filled, visible text fields is not listed.
      if (rotation != 0) {
        if (std::find(fields.rotated_pages.begin(), fields.rotated_pages.end(), number) == fields.rotated_pages.end()) {
          fields.rotated_pages.push_back(number);
        }
        continue;
      }
      std::optional<std::string> drawn = appearance_text(widget);
      fields.values.push_back(FormFieldValue{.page = number,
                                             .x0 = x0 - mx0,
                                             .y0 = y0 - my0,
                                             .x1 = x1 - mx0,
                                             .y1 = y1 - my0,
                                             .value = *value,
                                             .appearance_matches = drawn.has_value() && *drawn == *value});
    }
  }
  return fields;
}

}  // namespace cw
