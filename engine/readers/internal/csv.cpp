#include "engine/readers/internal/csv.h"

#include <algorithm>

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

// The dialect's reading of lines into records, one field at a time: nothing of
// a record is held but the field being read.
template <class OnField, class OnRecord>
class RecordReader {
 public:
  RecordReader(OnField on_field, OnRecord on_record) : on_field_(on_field), on_record_(on_record) {}

  void line(std::string_view line) {
    for (const char c : line) {
      switch (state_) {
        case State::kStartRecord:
        case State::kStartField:
          if (c == '"') {
            state_ = State::kInQuotedField;
          } else if (c == ',') {
            save_field();
            state_ = State::kStartField;
          } else {
            field_.push_back(c);
            state_ = State::kInField;
          }
          break;
        case State::kInField:
          if (c == ',') {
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
          } else if (c == ',') {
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
    // The end of a line. A quoted field still open continues on the next line,
    // with nothing standing for the dropped line break.
    if (state_ == State::kInQuotedField) return;
    if (state_ != State::kStartRecord) save_field();
    on_record_();
    state_ = State::kStartRecord;
  }

  void finish() {
    // A quoted field still open at the end of the file ends there.
    if (state_ != State::kInQuotedField) return;
    save_field();
    on_record_();
    state_ = State::kStartRecord;
  }

 private:
  void save_field() {
    on_field_(field_);
    field_.clear();
  }

  OnField on_field_;
  OnRecord on_record_;
  State state_ = State::kStartRecord;
  std::string field_;
};

[[noreturn]] void too_large() { throw TableError(std::string(kTableTooLargeMessage)); }

}  // namespace

std::vector<std::vector<std::string>> parse_csv_lines(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  RecordReader reader([&](const std::string& field) { record.push_back(field); },
                      [&] {
                        records.push_back(std::move(record));
                        record.clear();
                      });
  for (const std::string& line : lines) reader.line(line);
  reader.finish();
  return records;
}

TableSheet csv_sheet(std::string_view text, const TableLimits& limits) {
  // Held as one part of a workbook would be.
  if (text.size() > limits.max_part_bytes) too_large();
  TableSheet sheet;
  std::size_t column = 0;
  // Only cells that hold text are kept, so a file of empty fields costs nothing
  // per field; its extent is still capped like a worksheet's.
  RecordReader reader(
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
