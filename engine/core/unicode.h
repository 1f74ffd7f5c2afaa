#pragma once
// Character properties over UTF-8 text. Whitespace everywhere in the engine is a
// character of general category Zs or bidirectional class WS, B or S.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cw {

// The code point at byte `pos` and its length in bytes; an invalid sequence reads
// as U+FFFD of length 1.
std::pair<char32_t, std::size_t> decode_utf8(std::string_view text, std::size_t pos);
std::string encode_utf8(char32_t code_point);
std::u32string to_code_points(std::string_view text);
std::string from_code_points(std::u32string_view code_points);
// Number of code points.
std::size_t code_point_count(std::string_view text);
// The text's first `count` code points (all of it when it has fewer).
std::string first_code_points(std::string_view text, std::size_t count);
bool is_valid_utf8(std::string_view text);

// LF, CR, VT, FF, 0x1C to 0x1E, NEL, LINE and PARAGRAPH SEPARATOR.
bool is_line_boundary(char32_t c);
// The text's lines, boundaries dropped (CR LF is one boundary); a final boundary
// gives no empty last line.
std::vector<std::string> split_lines(std::string_view text);

bool is_space(char32_t c);
// Unicode decimal digit (general category Nd).
bool is_decimal(char32_t c);
// Numeric type Digit or Decimal (superscripts count, fractions do not).
bool is_digit(char32_t c);
// General category L* (Lu, Ll, Lt, Lm, Lo).
bool is_alpha(char32_t c);
bool is_alnum(char32_t c);
bool is_upper(char32_t c);
bool is_lower(char32_t c);
// The digit value of a decimal digit, -1 for anything else.
int decimal_digit_value(char32_t c);
// The integer a run of decimal digits of any script prints. Callers match the
// run first and keep it short enough for an int.
int digits_value(std::string_view digits);
// Two-letter general category name ("Lu", "Nd", "Zs", ...).
std::string_view general_category(char32_t c);
// "Decimal", "Digit", "Numeric" or "None".
std::string_view numeric_type(char32_t c);

// Full case folding, full lower and upper case mapping (locale-independent).
std::string case_fold(std::string_view text);
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
std::string nfkc(std::string_view text);
std::string nfkd(std::string_view text);
// The canonical combining class (0 for a starter).
int combining_class(char32_t c);

// Whitespace helpers in the engine's sense of whitespace.
std::string_view strip(std::string_view text);
std::vector<std::string> split_whitespace(std::string_view text);
// Runs of whitespace become one space; ends stripped.
std::string collapse_whitespace(std::string_view text);

}  // namespace cw
