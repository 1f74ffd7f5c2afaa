/*
 * Carries a bank statement from CSV text to parsed statements. The text is composed by monthly_csv
 * and put on disk by TempFolder; load_csv turns its cells into positioned words on a single page,
 * and read_table groups those words back into lines by their y and reads them by index. The reader
 * from table_reader joins that reading step with a detector and a date rule. Loader and reader
 * depend on each other's layout: the cell order written by one is the index order used by the
 * other.
 */
#pragma once
// A full road without PDFs: CSV files of dated rows with opening and closing lines,
// a test-only loader turning them into table words, and a test-only reader that
// declares "table" and reads them.
//
//   bank,Testbank,chequing,A-100,CAD
//   period,2024-01-01,2024-01-31
//   opening,1000.00
//   row,2024-01-05,Deposit,credit,150.00
//   closing,1150.00
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/hashing.h"
#include "engine/readers/grammar.h"
#include "engine/readers/reader.h"
#include "engine/readers/tables.h"

namespace cw::testing {

inline constexpr std::string_view kTableReaderId = "test-table-statement";
// Used both for the dates that read_table makes and for the row_dates of table_reader, which keeps
// the two under one name.
inline constexpr std::string_view kIsoDateRule = "test.iso_date";

// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  // Needs a running test, because current_test_info is null outside one. The name is built from
  // the suite and the test, so two of these alive in the same test would share a folder, and the
  // second would wipe the files of the first.
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("cw-run-" + std::string(info->test_suite_name()) + "-" + info->name());
    // A run that was killed never reaches the destructor, so files it left under this name are
    // cleared before the test starts.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::filesystem::path write(const std::string& name, const std::string& content) const {
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the path is returned. Binary mode keeps line ends as given.
    std::ofstream(path_ / name, std::ios::binary) << content;
    return path_ / name;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Each entry of rows is what follows "row,", such as "2024-01-05,Deposit,credit,150.00". Nothing
// is added up or checked here, so a test can ask for a closing balance that its rows do not lead
// to.
inline std::string monthly_csv(const std::string& start, const std::string& end, const std::string& opening,
                               const std::string& closing, const std::vector<std::string>& rows,
                               const std::string& account = "A-100") {
  std::string text = "bank,Testbank,chequing," + account + ",CAD\nperiod," + start + "," + end + "\nopening," +
                     opening + "\n";
  for (const std::string& row : rows) text += "row," + row + "\n";
  return text + "closing," + closing + "\n";
}

// One cell one word; row r lies between y = -r and -r + 1, so rows read top first.
inline WordDocument load_csv(const std::filesystem::path& path, std::string_view document_ref) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) throw IoError("the file could not be opened");
  std::stringstream bytes;
  bytes << stream.rdbuf();
  const std::string text = bytes.str();
  // A NUL byte means that the file is not text, and it is refused before any word is made.
  if (text.find('\0') != std::string::npos) throw TableError(std::string(kNotATableMessage));
  PageWords sheet{.number = 1, .width = 0, .height = 0, .words = {}};
  std::istringstream lines(text);
  std::string line;
  // Rows count from 1 and columns from 0. In the sample above, 2024-01-01 is the word r2c1, lying
  // from x 1 to 2 and from y -2 to -1.
  for (int row = 1; std::getline(lines, line); ++row) {
    std::istringstream cells(line);
    std::string cell;
    for (int column = 0; std::getline(cells, cell, ','); ++column) {
      // An empty cell makes no word but still uses up its column, so the words after it keep their
      // ids and x positions. The reader counts words, not columns, so a cell it needs must not be
      // left empty: in "row,2024-01-05,,credit,150.00" its index 2 would be "credit".
      if (cell.empty()) continue;
      sheet.words.push_back(Word{.word_id = std::string(document_ref) + ".r" + std::to_string(row) + "c" +
                                            std::to_string(column),
                                 .text = cell,
                                 .page = 1,
                                 .source = WordSource::kText,
                                 .x0 = static_cast<double>(column),
                                 .y0 = -static_cast<double>(row),
                                 .x1 = column + 1.0,
                                 .y1 = -static_cast<double>(row) + 1.0,
                                 .confidence = 1.0});
    }
  }
  // The digest is taken over the file's content alone, so equal files under different names have
  // equal digests.
  return WordDocument{.document_ref = std::string(document_ref),
                      .content_digest = sha256_hex(text),
                      .acquisition = "table",
                      .pages = {sheet}};
}

// Text that is no ISO date gives no value. A date that parses has its year filled in along with
// month and day.
inline std::optional<PrintedDate> iso_printed(std::string_view raw) {
  const std::optional<Date> date = parse_iso_date(raw);
  if (!date) return std::nullopt;
  return PrintedDate{.month = static_cast<int>(static_cast<unsigned>(date->month())),
                     .day = static_cast<int>(static_cast<unsigned>(date->day())),
                     .year = static_cast<int>(date->year())};
}

// A "bank" line opens a statement, and the lines after it add to the one opened last, so it has to
// come before any other known kind. Several "bank" lines in a file give several statements, each
// claiming the same page. Lines of an unknown kind are passed over.
inline std::vector<ParsedStatement> read_table(const WordDocument& document) {
  std::vector<ParsedStatement> statements;
  for (const PageWords& page : document.pages) {
    // The loader sets rows 1 apart in y, so 0.25 is small enough to keep neighbouring lines apart.
    for (const std::vector<Word>& line : rows_by_y(page.words, 0.25)) {
      // These three helpers store the cell's word beside the value read from it, so that each
      // value can be traced to where it stood. A line that is too short makes at throw instead of
      // reading past its end.
      const auto text = [&](std::size_t index) {
        return TextValue::make({.value = line.at(index).text, .words = {line.at(index)}, .rule = "test.cell"});
      };
      // The parse result is dereferenced unchecked, so this cell must hold a valid ISO date.
      const auto date = [&](std::size_t index) {
        return DateValue::make(
            {.value = *parse_iso_date(line.at(index).text), .words = {line.at(index)}, .rule = std::string(kIsoDateRule)});
      };
      const auto money = [&](std::size_t index) {
        return MoneyValue::make({.value = parse_money(MONEY_SIGNED_SUFFIX, line.at(index).text),
                                 .words = {line.at(index)},
                                 .rule = std::string(MONEY_SIGNED_SUFFIX)});
      };
      const std::string& kind = line.front().text;
      if (kind == "bank") {
        statements.push_back(ParsedStatement{.identity = {.institution = text(1),
                                                          .product = text(2),
                                                          .account_label = text(3),
                                                          .period_start = std::nullopt,
                                                          .period_end = std::nullopt,
                                                          .currency = text(4)},
                                             .pages = {page.number},
                                             .transaction_pages = {page.number},
                                             .rows = {},
                                             .controls = {}});
      } else if (kind == "period") {
        statements.back().identity.period_start = date(1);
        statements.back().identity.period_end = date(2);
      } else if (kind == "opening" || kind == "closing") {
        // The id becomes "opening_balance" or "closing_balance", and the first word of the line
        // serves as the label.
        statements.back().controls.push_back(ReadControl{.control_id = kind + "_balance",
                                                         .value = money(1),
                                                         .label_words = {line.front()}});
      } else if (kind == "row") {
        // Only the exact text "debit" makes a debit; anything else in that cell counts as a
        // credit. The amount therefore lands on exactly one side, and the other stays empty.
        const bool debit = line.at(3).text == "debit";
        statements.back().rows.push_back(ReadRow::make({.page = page.number,
                                                        .date = date(1),
                                                        .description = text(2),
                                                        .debit = debit ? std::optional(money(4)) : std::nullopt,
                                                        .credit = debit ? std::nullopt : std::optional(money(4)),
                                                        .words = line}));
      }
    }
  }
  return statements;
}

// The join can be chosen by a test; the rest is fixed. The place function returns no date, as the
// dates printed in these tables carry their own year.
inline Reader table_reader(PeriodJoin join = PeriodJoin::kNextDay) {
  return Reader{.id = std::string(kTableReaderId),
                .institution = "test",
                .doc_kind = DocKind::kBankStatement,
                .status = SupportStatus::kExperimental,
                .acquisitions = {Acquisition::kTable},
                .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance},
                .page_controls = false,
                .period_join = join,
                .masthead_ocr = false,
                .detect =
                    [](const WordDocument& document) {
                      // A document without pages, or with an empty first page, has no first word
                      // and scores 0.0. Otherwise that word alone decides: "bank" scores 0.9,
                      // anything else 0.0.
                      const Word* first = document.pages.empty() || document.pages[0].words.empty()
                                              ? nullptr
                                              : &document.pages[0].words[0];
                      return first != nullptr && first->text == "bank" ? 0.9 : 0.0;
                    },
                .read = read_table,
                .row_dates = RowDates{.rule = std::string(kIsoDateRule),
                                      .printed = iso_printed,
                                      .place = [](int, int, const ReadIdentity&, int) { return std::optional<Date>(); }}};
}

}  // namespace cw::testing
