/*
 * Turns cells into CSV text that a spreadsheet will show and not calculate. pack_csv writes the
 * byte-order mark once, then the header as given, then each row with its cells passed through
 * pack_cell. pack_cell relies on is_number to tell a signed amount from a formula, since both may
 * begin with a plus or minus.
 */
#include "engine/readiness/packs/csv_form.h"

#include <array>

#include "engine/core/unicode.h"
#include "engine/export/flat/csv_text.h"

namespace cw::readiness {

namespace {

constexpr std::array<char32_t, 6> kFormulaStarts = {U'=', U'+', U'-', U'@', U'\t', U'\r'};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool ascii_case_equal(std::u32string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t at = 0; at < word.size(); ++at) {
    char32_t c = text[at];
    // Folds ASCII capitals alone, so the word passed in must be lower case.
    if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    if (c != static_cast<char32_t>(word[at])) return false;
  }
  return true;
}

// Digits with single underscores between them, from `at`; true when at least one digit.
bool read_digits(std::u32string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size()) {
    if (is_decimal(text[at])) {
      // An underscore is taken only between two digits: "1_000" is read to its end, while "1__0"
      // stops after the 1 and is_number then refuses it for the text left over.
      ++at;
    } else if (text[at] == U'_' && at > start && at + 1 < text.size() && is_decimal(text[at + 1])) {
      ++at;
    } else {
      break;
    }
  }
  return at > start;
}

}  // namespace

bool is_number(std::string_view text) {
  const std::u32string code_points = to_code_points(strip(text));
  std::u32string_view body = code_points;
  if (!body.empty() && (body.front() == U'+' || body.front() == U'-')) body.remove_prefix(1);
  if (ascii_case_equal(body, "inf") || ascii_case_equal(body, "infinity") || ascii_case_equal(body, "nan")) return true;
  std::size_t at = 0;
  const bool whole = read_digits(body, at);
  bool fraction = false;
  if (at < body.size() && body[at] == U'.') {
    ++at;
    fraction = read_digits(body, at);
  }
  // One side of the point is enough, so "5." and ".5" pass while a lone "." does not. An exponent,
  // if begun, needs digits of its own: "1e" fails.
  if (!whole && !fraction) return false;
  if (at < body.size() && (body[at] == U'e' || body[at] == U'E')) {
    ++at;
    if (at < body.size() && (body[at] == U'+' || body[at] == U'-')) ++at;
    if (!read_digits(body, at)) return false;
  }
  return at == body.size();
}

std::string pack_cell(const CellValue& value) {
  std::string text;
  if (const auto* number = std::get_if<std::int64_t>(&value)) text = std::to_string(*number);
  if (const auto* words = std::get_if<std::string>(&value)) text = *words;
  if (text.empty()) return text;
  // A null or empty text has returned by now, so there is a first character to decode. "-12.50"
  // stays as it is; "-A1" becomes "'-A1".
  const char32_t first = decode_utf8(text, 0).first;
  for (const char32_t start : kFormulaStarts)
    if (first == start && !is_number(text)) return "'" + text;
  return text;
}

std::string pack_day(const Text& iso) {
  if (!iso) return "";
  const std::u32string code_points = to_code_points(*iso);
  // Longer text is cut to its first ten characters, so a time after the day is dropped.
  if (code_points.size() < 10) return "";
  const std::u32string_view day = code_points;
  return from_code_points(day.substr(8, 2)) + "/" + from_code_points(day.substr(5, 2)) + "/" +
         from_code_points(day.substr(0, 4));
}

std::string pack_csv(const std::vector<std::string_view>& header, const std::vector<CellRow>& rows) {
  std::string out(kByteOrderMark);
  out += csv_record(std::vector<std::string>(header.begin(), header.end()));
  for (const CellRow& row : rows) {
    std::vector<std::string> cells;
    cells.reserve(row.size());
    for (const CellValue& value : row) cells.push_back(pack_cell(value));
    out += csv_record(cells);
  }
  return out;
}

}  // namespace cw::readiness
