/*
 * Reads, classifies, splits and transforms UTF-8 text, with ICU supplying the character data. The
 * loops that walk text step through decode_utf8, which turns a malformed byte into U+FFFD and
 * moves on, so bad input never stops them; is_valid_utf8 is the one to ask whether the bytes were
 * well formed. Case mapping goes through UTF-16 and back because ICU's string functions work on
 * that form, and normalisation goes through ICU's own string type. Nothing is kept between calls,
 * and failures inside ICU's mapping or normalising surface as InvalidValue.
 */
#include "engine/core/unicode.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include "engine/core/errors.h"

namespace cw {

// Returns the code point at `pos` and the bytes it takes; `pos` must lie before the end of the
// text.
std::pair<char32_t, std::size_t> decode_utf8(std::string_view text, std::size_t pos) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  auto index = static_cast<std::int32_t>(pos);
  UChar32 c = 0;
  U8_NEXT(bytes, index, length, c);
  // U8_NEXT may have moved past several bytes of a broken sequence, but one is reported, so the
  // caller tries again at the very next byte and loses no good character after it.
  if (c < 0) return {U'\uFFFD', 1};
  return {static_cast<char32_t>(c), static_cast<std::size_t>(index) - pos};
}

std::string encode_utf8(char32_t code_point) {
  char buffer[4];
  std::int32_t length = 0;
  UBool error = false;
  U8_APPEND(reinterpret_cast<std::uint8_t*>(buffer), length, 4, static_cast<UChar32>(code_point), error);
  // Surrogates and values above 0x10FFFF have no UTF-8 form; they come out as the three bytes of
  // U+FFFD.
  if (error) return "\xEF\xBF\xBD";
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::u32string to_code_points(std::string_view text) {
  std::u32string result;
  // A code point takes at least one byte, so the byte count is room enough.
  result.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [c, length] = decode_utf8(text, pos);
    result.push_back(c);
    pos += length;
  }
  return result;
}

std::string from_code_points(std::u32string_view code_points) {
  std::string result;
  result.reserve(code_points.size());
  for (char32_t c : code_points) result += encode_utf8(c);
  return result;
}

std::size_t code_point_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) pos += decode_utf8(text, pos).second;
  return count;
}

// Cuts only between code points and copies the bytes as they are, so malformed ones stay, each
// counted as one. A shorter text comes back whole.
std::string first_code_points(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t taken = 0; taken < count && pos < text.size(); ++taken) pos += decode_utf8(text, pos).second;
  return std::string(text.substr(0, pos));
}

// Looks at ICU's error value itself, since after decode_utf8 a broken byte and a real U+FFFD in
// the text look the same. Empty text is valid.
bool is_valid_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t index = 0; index < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, index, length, c);
    if (c < 0) return false;
  }
  return true;
}

// Both tests are needed: a no-break space is a space separator but not bidi white space, while tab
// and line feed are control characters known only by their bidi class.
bool is_space(char32_t c) {
  if (u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR) return true;
  const auto direction = u_charDirection(static_cast<UChar32>(c));
  return direction == U_WHITE_SPACE_NEUTRAL || direction == U_BLOCK_SEPARATOR || direction == U_SEGMENT_SEPARATOR;
}

bool is_line_boundary(char32_t c) {
  switch (c) {
    case U'\n':
    case U'\r':
    case 0x0B:
    case 0x0C:
    case 0x1C:
    case 0x1D:
    case 0x1E:
    case 0x85:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return false;
  }
}

// Lines come without their terminators. "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t line_start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto [code_point, length] = decode_utf8(text, pos);
    if (!is_line_boundary(code_point)) {
      pos += length;
      continue;
    }
    lines.emplace_back(text.substr(line_start, pos - line_start));
    pos += length;
    // A carriage return and line feed together are one boundary.
    if (code_point == U'\r' && pos < text.size() && text[pos] == '\n') ++pos;
    line_start = pos;
  }
  // Text that ends in a boundary adds no empty last line, so "a\n" is one line and empty text
  // none.
  if (line_start < text.size()) lines.emplace_back(text.substr(line_start));
  return lines;
}

bool is_decimal(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER; }

// Wider than is_decimal: a superscript two counts here, having a digit value without being a
// decimal digit.
bool is_digit(char32_t c) {
  const auto type = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE);
  return type == U_NT_DECIMAL || type == U_NT_DIGIT;
}

bool is_alpha(char32_t c) {
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
      return true;
    default:
      return false;
  }
}

// Takes in anything with a numeric value, so a fraction such as U+00BD passes though it is neither
// letter nor digit.
bool is_alnum(char32_t c) {
  const auto type = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE);
  return is_alpha(c) || type != U_NT_NONE;
}

// These read the Uppercase and Lowercase properties, not the letter categories: circled capital
// U+24B6 is upper yet not is_alpha, and a titlecase letter is neither.
bool is_upper(char32_t c) { return u_isUUppercase(static_cast<UChar32>(c)); }
bool is_lower(char32_t c) { return u_isULowercase(static_cast<UChar32>(c)); }

int decimal_digit_value(char32_t c) {
  if (!is_decimal(c)) return -1;
  return u_charDigitValue(static_cast<UChar32>(c));
}

// Digits may come from any script: U+0661 U+0662 gives 1, then 1 * 10 + 2 = 12. Empty text gives
// 0.
int digits_value(std::string_view digits) {
  int value = 0;
  for (std::size_t pos = 0; pos < digits.size();) {
    const auto [code_point, length] = decode_utf8(digits, pos);
    pos += length;
    value = value * 10 + decimal_digit_value(code_point);
  }
  return value;
}

std::string_view general_category(char32_t c) {
  // Indexed by ICU's UCharCategory, so the order must stay that of the enum, with Me before Mc.
  static constexpr std::string_view kNames[] = {
      "Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd", "Nl", "No", "Zs", "Zl", "Zp",
      "Cc", "Cf", "Co", "Cs", "Pd", "Ps", "Pe", "Pc", "Po", "Sm", "Sc", "Sk", "So", "Pi", "Pf"};
  const auto type = static_cast<std::size_t>(u_charType(static_cast<UChar32>(c)));
  return type < std::size(kNames) ? kNames[type] : "Cn";
}

std::string_view numeric_type(char32_t c) {
  switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE)) {
    case U_NT_DECIMAL:
      return "Decimal";
    case U_NT_DIGIT:
      return "Digit";
    case U_NT_NUMERIC:
      return "Numeric";
    default:
      return "None";
  }
}

namespace {

std::u16string to_utf16(std::string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (char32_t c : to_code_points(text)) {
    if (c >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give 0xD83D, its low ten bits 0x200
      // give 0xDE00.
      result.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      result.push_back(static_cast<char16_t>(c));
    }
  }
  return result;
}

std::string from_utf16(const std::u16string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      // The reverse of to_utf16: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    result += encode_utf8(c);
  }
  return result;
}

template <typename Mapper>
std::string map_case(std::string_view text, Mapper mapper) {
  const std::u16string source = to_utf16(text);
  // Full case mapping can turn one unit into three, as U+0390 does in upper case; the extra four
  // keep the buffer from being empty for empty text.
  std::u16string target(source.size() * 3 + 4, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = mapper(reinterpret_cast<UChar*>(target.data()), static_cast<std::int32_t>(target.size()),
                                     reinterpret_cast<const UChar*>(source.data()),
                                     static_cast<std::int32_t>(source.size()), &status);
  if (U_FAILURE(status)) throw InvalidValue("case mapping failed");
  // The mapper returns the length it wrote; the rest of the buffer is padding and must go before
  // converting back.
  target.resize(static_cast<std::size_t>(length));
  return from_utf16(target);
}

}  // namespace

// For comparing without regard to case, not for display: sharp s folds to "ss", so the length can
// change.
std::string case_fold(std::string_view text) {
  return map_case(text, [](UChar* dest, std::int32_t capacity, const UChar* src, std::int32_t length, UErrorCode* status) {
    return u_strFoldCase(dest, capacity, src, length, U_FOLD_CASE_DEFAULT, status);
  });
}

std::string to_lower(std::string_view text) {
  return map_case(text, [](UChar* dest, std::int32_t capacity, const UChar* src, std::int32_t length, UErrorCode* status) {
    return u_strToLower(dest, capacity, src, length, "", status);
  });
}

std::string to_upper(std::string_view text) {
  return map_case(text, [](UChar* dest, std::int32_t capacity, const UChar* src, std::int32_t length, UErrorCode* status) {
    return u_strToUpper(dest, capacity, src, length, "", status);
  });
}

namespace {

// Takes the status of fetching the normalizer as well, and checks it before touching the pointer,
// so nfkc and nfkd need no check of their own. ICU owns the normalizer; it must not be deleted.
std::string normalize(std::string_view text, const icu::Normalizer2* normalizer, UErrorCode status) {
  if (U_FAILURE(status)) throw InvalidValue("normaliser unavailable");
  const icu::UnicodeString source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  const icu::UnicodeString normalized = normalizer->normalize(source, status);
  if (U_FAILURE(status)) throw InvalidValue("normalisation failed");
  std::string result;
  normalized.toUTF8String(result);
  return result;
}

}  // namespace

std::string nfkc(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKCInstance(status);
  return normalize(text, normalizer, status);
}

std::string nfkd(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKDInstance(status);
  return normalize(text, normalizer, status);
}

int combining_class(char32_t c) { return u_getCombiningClass(static_cast<UChar32>(c)); }

// The result is a view into `text` and lives no longer than its buffer.
std::string_view strip(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto [c, length] = decode_utf8(text, begin);
    if (!is_space(c)) break;
    begin += length;
  }
  std::size_t end = begin;
  for (std::size_t pos = begin; pos < text.size();) {
    const auto [c, length] = decode_utf8(text, pos);
    pos += length;
    // Scanning forward keeps to character boundaries; `end` rests after the last non-space seen.
    // For "  a b " begin is 2 and end 5; all-space text leaves them equal.
    if (!is_space(c)) end = pos;
  }
  return text.substr(begin, end - begin);
}

std::vector<std::string> split_whitespace(std::string_view text) {
  std::vector<std::string> parts;
  std::string current;
  bool in_word = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [c, length] = decode_utf8(text, pos);
    if (is_space(c)) {
      if (in_word) parts.push_back(std::move(current));
      // A moved-from string has no promised content, so it is emptied before the next word.
      current.clear();
      in_word = false;
    } else {
      // Copies the original bytes rather than the decoded character, so malformed ones survive.
      current.append(text.substr(pos, length));
      in_word = true;
    }
    pos += length;
  }
  if (in_word) parts.push_back(std::move(current));
  return parts;
}

std::string collapse_whitespace(std::string_view text) {
  std::string result;
  for (const auto& part : split_whitespace(text)) {
    // Parts are never empty, so an empty result means the first word and no leading space is
    // added.
    if (!result.empty()) result += ' ';
    result += part;
  }
  return result;
}

}  // namespace cw
