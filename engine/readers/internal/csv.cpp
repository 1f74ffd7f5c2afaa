#include "engine/readers/internal/csv.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"

namespace cw::internal {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

enum class State { kStartRecord, kStartField, kInField, kInQuotedField, kQuoteInQuotedField };

}  // namespace

std::optional<std::string> decode_csv_bytes(std::string_view bytes) {
  std::string_view body = bytes;
  if (body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
  if (is_valid_utf8(body)) return std::string(body);
  // Windows-1252 reads the whole file, a leading EF BB BF included.
  return decode_windows_1252(bytes);
}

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
  if (line_start < text.size()) lines.emplace_back(text.substr(line_start));
  return lines;
}

namespace {

// The quoting state machine both dialects share; the caller decides where a record
// ends.
class CsvRecords {
 public:
  explicit CsvRecords(char delimiter) : delimiter_(delimiter) {}

  bool in_quotes() const { return state_ == State::kInQuotedField; }

  void feed(char c) {
    switch (state_) {
      case State::kStartRecord:
      case State::kStartField:
        if (c == '"') {
          state_ = State::kInQuotedField;
        } else if (c == delimiter_) {
          save_field();
          state_ = State::kStartField;
        } else {
          field_.push_back(c);
          state_ = State::kInField;
        }
        break;
      case State::kInField:
        if (c == delimiter_) {
          save_field();
          state_ = State::kStartField;
        } else {
          // A quote inside an unquoted field is just a character.
          field_.push_back(c);
        }
        break;
      case State::kInQuotedField:
        if (c == '"') {
          state_ = State::kQuoteInQuotedField;
        } else {
          field_.push_back(c);
        }
        break;
      case State::kQuoteInQuotedField:
        if (c == '"') {
          field_.push_back('"');
          state_ = State::kInQuotedField;
        } else if (c == delimiter_) {
          save_field();
          state_ = State::kStartField;
        } else {
          // Characters after a closing quote join the same field.
          field_.push_back(c);
          state_ = State::kInField;
        }
        break;
    }
  }

  void end_record() {
    if (state_ != State::kStartRecord) save_field();
    records_.push_back(std::move(record_));
    record_.clear();
    state_ = State::kStartRecord;
  }

  std::vector<std::vector<std::string>> finish() {
    // A quoted field still open at the end of the text ends there.
    if (state_ == State::kInQuotedField) end_record();
    return std::move(records_);
  }

 private:
  void save_field() {
    record_.push_back(std::move(field_));
    field_.clear();
  }

  char delimiter_;
  State state_ = State::kStartRecord;
  std::string field_;
  std::vector<std::string> record_;
  std::vector<std::vector<std::string>> records_;
};

}  // namespace

std::vector<std::vector<std::string>> parse_csv_lines(const std::vector<std::string>& lines) {
  CsvRecords records(',');
  for (const std::string& line : lines) {
    for (const char c : line) records.feed(c);
    // The end of a line. A quoted field still open continues on the next line,
    // with nothing standing for the dropped line break.
    if (records.in_quotes()) continue;
    records.end_record();
  }
  return records.finish();
}

std::vector<std::vector<std::string>> parse_csv_records(std::string_view text, char delimiter) {
  CsvRecords records(delimiter);
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (records.in_quotes() || (c != '\n' && c != '\r')) {
      records.feed(c);
      continue;
    }
    if (c == '\r') {
      if (pos + 1 >= text.size() || text[pos + 1] != '\n') throw InvalidValue(std::string(kBareCarriageReturnMessage));
      ++pos;
    }
    records.end_record();
  }
  // A last record without its line break.
  if (!text.empty() && text.back() != '\n') records.end_record();
  return records.finish();
}

TableSheet csv_sheet(std::string_view text) {
  TableSheet sheet;
  const std::vector<std::vector<std::string>> records = parse_csv_lines(split_lines(text));
  sheet.height = records.size();
  for (std::size_t row = 0; row < records.size(); ++row) {
    sheet.width = std::max(sheet.width, records[row].size());
    for (std::size_t column = 0; column < records[row].size(); ++column) {
      const std::string_view trimmed = strip(records[row][column]);
      if (!trimmed.empty()) sheet.cells.push_back({.row = row, .column = column, .text = std::string(trimmed)});
    }
  }
  return sheet;
}

}  // namespace cw::internal
