#include "engine/readers/internal/csv.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"

namespace cw::internal {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class State { kStartRecord, kStartField, kInField, kInQuotedField, kQuoteInQuotedField };

}  // namespace

std::optional<std::string> decode_csv_bytes(std::string_view bytes) {
  std::string_view body = bytes;
  if (body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
  if (is_valid_utf8(body)) return std::string(body);
  // Windows-1252 reads the whole file, a leading EF BB BF included.
  return decode_windows_1252(bytes);
}

namespace {

// Calls `on_line` with each line of the text, boundaries dropped, without
// copying the text.
template <class OnLine>
void for_each_line(std::string_view text, OnLine on_line) {
  std::size_t line_start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto [code_point, length] = decode_utf8(text, pos);
    if (!is_line_boundary(code_point)) {
      pos += length;
      continue;
    }
    on_line(text.substr(line_start, pos - line_start));
    pos += length;
    // A carriage return and line feed together are one boundary.
    if (code_point == U'\r' && pos < text.size() && text[pos] == '\n') ++pos;
    line_start = pos;
  }
  if (line_start < text.size()) on_line(text.substr(line_start));
}

// The quoting state machine every dialect shares, reading one field at a time:
// nothing of a record is held but the field being read. The caller decides where
// a record ends, or hands it whole lines.
template <class OnField, class OnRecord>
class RecordReader {
 public:
  RecordReader(char delimiter, OnField on_field, OnRecord on_record)
      : delimiter_(delimiter), on_field_(on_field), on_record_(on_record) {}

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
    on_record_();
    state_ = State::kStartRecord;
  }

  void line(std::string_view line) {
    for (const char c : line) feed(c);
    // The end of a line. A quoted field still open continues on the next line,
    // with nothing standing for the dropped line break.
    if (in_quotes()) return;
    end_record();
  }

  void finish() {
    // A quoted field still open at the end of the text ends there.
    if (in_quotes()) end_record();
  }

 private:
  void save_field() {
    on_field_(field_);
    field_.clear();
  }

  char delimiter_;
  OnField on_field_;
  OnRecord on_record_;
  State state_ = State::kStartRecord;
  std::string field_;
};

[[noreturn]] void too_large() { throw TableError(std::string(kTableTooLargeMessage)); }

// A reader that gathers whole records, for callers that want them as values.
class RecordCollector {
 public:
  auto on_field() {
    return [this](const std::string& field) { record_.push_back(field); };
  }
  auto on_record() {
    return [this] {
      records_.push_back(std::move(record_));
      record_.clear();
    };
  }
  std::vector<std::vector<std::string>> take() { return std::move(records_); }

 private:
  std::vector<std::string> record_;
  std::vector<std::vector<std::string>> records_;
};

}  // namespace

std::vector<std::vector<std::string>> parse_csv_lines(const std::vector<std::string>& lines) {
  RecordCollector collector;
  RecordReader reader(',', collector.on_field(), collector.on_record());
  for (const std::string& line : lines) reader.line(line);
  reader.finish();
  return collector.take();
}

std::vector<std::vector<std::string>> parse_csv_records(std::string_view text, char delimiter) {
  RecordCollector collector;
  RecordReader reader(delimiter, collector.on_field(), collector.on_record());
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (reader.in_quotes() || (c != '\n' && c != '\r')) {
      reader.feed(c);
      continue;
    }
    if (c == '\r') {
      if (pos + 1 >= text.size() || text[pos + 1] != '\n') throw InvalidValue(std::string(kBareCarriageReturnMessage));
      ++pos;
    }
    reader.end_record();
  }
  // A last record without its line break.
  if (!text.empty() && text.back() != '\n') reader.end_record();
  reader.finish();
  return collector.take();
}

TableSheet csv_sheet(std::string_view text, const TableLimits& limits) {
  // Held as one part of a workbook would be.
  if (text.size() > limits.max_part_bytes) too_large();
  TableSheet sheet;
  std::size_t column = 0;
  // Only cells that hold text are kept, so a file of empty fields costs nothing
  // per field; its extent is still capped like a worksheet's.
  RecordReader reader(
      ',',
      [&](const std::string& field) {
        if (++column > limits.max_columns) too_large();
        const std::string_view trimmed = strip(field);
        if (!trimmed.empty()) sheet.cells.push_back({.row = sheet.height, .column = column - 1, .text = std::string(trimmed)});
      },
      [&] {
        sheet.width = std::max(sheet.width, column);
        column = 0;
        ++sheet.height;
        if (sheet.height > limits.max_rows) too_large();
        if (static_cast<std::uint64_t>(sheet.height) * sheet.width > limits.max_sheet_cells) too_large();
      });
  for_each_line(text, [&](std::string_view line) { reader.line(line); });
  reader.finish();
  return sheet;
}

}  // namespace cw::internal
