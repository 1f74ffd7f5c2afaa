/*
 * Builds a Chart from an IIF, CSV or Excel account list, or from accounts handed over as tuples.
 * parse_file picks the reader by extension. CSV text and workbook sheets are first reduced to rows
 * of strings and then share parse_table, while IIF lines, which are told apart by a keyword in
 * their first cell, have a reader of their own. The successful paths end in chart_of, which passes
 * the accounts through unique_accounts. Undecodable text becomes a ChartError only in parse_file;
 * a direct caller of decode or parse_csv meets UndecodableText itself.
 */
#include "engine/categorise/account_lists.h"

#include <exception>
#include <unordered_map>

#include "engine/categorise/cells.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/readers/internal/csv.h"
#include "engine/readers/internal/xlsx.h"

namespace cw::categorise {
namespace {

// A header further down than this many rows is not found; the rows above it may hold titles or
// blanks.
constexpr std::size_t kHeaderWindow = 15;

// The order in these three lists is a ranking, because `column` tries the names one after another.
const std::vector<std::string> kNameColumns = {"FULL NAME", "ACCOUNT FULL NAME", "ACCOUNT NAME", "ACCOUNT", "NAME"};
const std::vector<std::string> kTypeColumns = {"ACCOUNT TYPE", "TYPE"};
const std::vector<std::string> kNumberColumns = {"ACCOUNT #", "ACCOUNT NUMBER", "NUMBER", "ACCNUM",
                                                 "ACCT #",    "NUM",            "#"};

constexpr std::string_view kUnknownSuffix = "Import an account list as IIF, CSV or Excel (.xlsx).";
constexpr std::string_view kNoAccntBlock = "This IIF file has no account list (no !ACCNT block).";
constexpr std::string_view kEmptyIif = "This IIF file's account list is empty.";
constexpr std::string_view kNoHeader =
    "No account list was found: the file needs a header row with an account name column (Account, Name or Full "
    "name) and a Type column.";
constexpr std::string_view kHeaderOnly = "The account list has a header but no accounts under it.";
constexpr std::string_view kUnopened = "That Excel file could not be opened.";
constexpr std::string_view kNoSheet =
    "No sheet in that workbook holds an account list (an account name column and a Type column).";

// Splits a name printed with its number: "1000 · Checking" gives "1000" and "Checking". The number
// must start with a digit and the middle dot needs white space on both sides.
const Regex& printed() {
  static const Regex pattern("^([0-9][0-9A-Za-z.]*)\\s+\u00b7\\s+(.+)$");
  return pattern;
}

// Used with fullmatch: "1000.0" matches and loses its last two characters to become "1000", while
// "1000.05" stays as it is.
const Regex& whole_number() {
  static const Regex pattern("\\d+\\.0");
  return pattern;
}

// Takes what follows the last dot, in lower case: "list.old.CSV" gives "csv". A name without a dot
// gives an empty suffix, which parse_file rejects.
std::string suffix_of(std::string_view file_name) {
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return "";
  return to_lower(file_name.substr(dot + 1));
}

// Expects the byte order mark to be removed already.
std::string utf16_text(std::string_view bytes, bool little_endian) {
  if (bytes.size() % 2 != 0) throw UndecodableText("the text's UTF-16 has an odd number of bytes");
  std::u32string code_points;
  code_points.reserve(bytes.size() / 2);
  const auto unit = [&](std::size_t at) {
    // Through unsigned char, since a negative char would be sign-extended and spoil the combined
    // value.
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char32_t>(little_endian ? first | (second << 8) : (first << 8) | second);
  };
  for (std::size_t at = 0; at < bytes.size(); at += 2) {
    const char32_t value = unit(at);
    if (value >= 0xD800 && value <= 0xDBFF) {
      // A pair takes four bytes, `at` to `at + 3`, so a text ending after the high half is refused
      // before the low half is read.
      if (at + 3 >= bytes.size()) throw UndecodableText("the text's UTF-16 holds an unpaired surrogate");
      const char32_t low = unit(at + 2);
      if (low < 0xDC00 || low > 0xDFFF) throw UndecodableText("the text's UTF-16 holds an unpaired surrogate");
      // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra step below skips the low half.
      code_points.push_back(0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00));
      at += 2;
    } else if (value >= 0xDC00 && value <= 0xDFFF) {
      throw UndecodableText("the text's UTF-16 holds an unpaired surrogate");
    } else {
      code_points.push_back(value);
    }
  }
  return from_code_points(code_points);
}

// The result has at least one cell, even for an empty line, and parse_iif relies on that when it
// takes cells.front(). A trailing delimiter yields a last empty cell.
std::vector<std::string> split_cells(std::string_view line, char delimiter) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = line.find(delimiter, start);
    cells.emplace_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return cells;
    start = at + 1;
  }
}

std::string upper_trimmed(std::string_view text) { return to_upper(strip(text)); }

// The name's rank counts before its position: a header of NAME, FULL NAME gives 1 for
// kNameColumns. Of two equal headings the leftmost is taken.
std::optional<std::size_t> column(const std::vector<std::string>& header, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    for (std::size_t position = 0; position < header.size(); ++position) {
      if (header[position] == name) return position;
    }
  }
  return std::nullopt;
}

Chart chart_of(const std::vector<ChartAccount>& accounts, std::string_view source) {
  return Chart{.accounts = unique_accounts(accounts), .source = std::string(source)};
}

}  // namespace

// UTF-8 is tried before Windows-1252 because its rules can be checked, whereas Windows-1252 gives
// a meaning to nearly any byte. An 0xE9 followed by a plain letter is invalid UTF-8 and so is read
// as "é".
std::string decode(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return utf16_text(bytes.substr(2), true);
  if (bytes.starts_with("\xFE\xFF")) return utf16_text(bytes.substr(2), false);
  std::string_view body = bytes;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  if (is_valid_utf8(body)) return std::string(body);
  return internal::decode_windows_1252(bytes, true).value();
}

Chart parse_file(std::string_view file_name, std::string_view bytes) {
  const std::string suffix = suffix_of(file_name);
  try {
    if (suffix == "iif") return parse_iif(decode(bytes));
    if (suffix == "csv" || suffix == "txt") return parse_csv(bytes);
  } catch (const UndecodableText&) {
    // The decoding error stays attached as the nested exception.
    std::throw_with_nested(ChartError(std::string(UNDECODABLE_TEXT)));
  }
  if (suffix == "xlsx" || suffix == "xlsm") return parse_xlsx(bytes);
  throw ChartError(std::string(kUnknownSuffix));
}

Chart parse_iif(std::string_view text) {
  std::optional<std::vector<std::string>> header;
  std::vector<ChartAccount> accounts;
  for (const std::string& line : split_lines(text)) {
    const std::vector<std::string> cells = split_cells(line, '\t');
    const std::string keyword = upper_trimmed(cells.front());
    if (keyword == "!ACCNT") {
      // A further !ACCNT line replaces the columns for the rows after it; accounts already read
      // are kept.
      header.emplace();
      // The keyword's own cell is kept in the header, so that header and row positions line up.
      for (const std::string& cell : cells) header->push_back(upper_trimmed(cell));
      continue;
    }
    if (!header || keyword != "ACCNT") continue;
    // A column named twice counts at its rightmost place the line reaches.
    std::unordered_map<std::string, std::string> values;
    // Columns beyond the end of a short row get no entry, and `value` then reports them as
    // missing.
    for (std::size_t position = 0; position < std::min(header->size(), cells.size()); ++position) {
      values[(*header)[position]] = cells[position];
    }
    const auto value = [&](const char* key) -> std::optional<std::string> {
      const auto found = values.find(key);
      if (found == values.end()) return std::nullopt;
      return std::string(strip(found->second));
    };
    const std::string name = value("NAME").value_or("");
    if (name.empty()) continue;
    std::optional<std::string> number = value("ACCNUM");
    if (number && number->empty()) number.reset();
    accounts.push_back({.name = name, .qb_type = value("ACCNTTYPE").value_or(""), .number = number});
  }
  if (!header) throw ChartError(std::string(kNoAccntBlock));
  if (accounts.empty()) throw ChartError(std::string(kEmptyIif));
  return chart_of(accounts, "iif");
}

std::pair<std::string, std::optional<std::string>> split_printed(const std::string& name,
                                                                 const std::optional<std::string>& number) {
  // A number from its own column wins, and the name is then left untouched even if it is in the
  // printed form.
  if (number && !number->empty()) return {name, number};
  if (const std::optional<Match> match = printed().search(name)) return {match->str(2), match->str(1)};
  return {name, std::nullopt};
}

Chart parse_table(const std::vector<std::vector<std::string>>& rows, std::string_view source) {
  std::optional<std::size_t> header_row;
  std::optional<std::size_t> name_column;
  std::optional<std::size_t> type_column;
  std::optional<std::size_t> number_column;
  for (std::size_t index = 0; index < std::min(rows.size(), kHeaderWindow); ++index) {
    std::vector<std::string> header;
    for (const std::string& cell : rows[index]) header.push_back(upper_trimmed(cell));
    name_column = column(header, kNameColumns);
    type_column = column(header, kTypeColumns);
    // Name and type must stand in the same row. Both columns are looked up afresh for each row, so
    // they are only meaningful once this test has ended the loop; the number column may be
    // missing.
    if (name_column && type_column) {
      header_row = index;
      number_column = column(header, kNumberColumns);
      break;
    }
  }
  if (!header_row) throw ChartError(std::string(kNoHeader));
  const auto cell = [](const std::vector<std::string>& row, std::optional<std::size_t> at) -> std::optional<std::string> {
    // A column the header lacks and a row too short to reach it give the same answer.
    if (!at || *at >= row.size()) return std::nullopt;
    return row[*at];
  };
  std::vector<ChartAccount> accounts;
  for (std::size_t index = *header_row + 1; index < rows.size(); ++index) {
    const std::vector<std::string>& row = rows[index];
    const std::string name(strip(cell(row, name_column).value_or("")));
    if (name.empty()) continue;
    const std::string type(strip(cell(row, type_column).value_or("")));
    std::optional<std::string> number = cell(row, number_column);
    // A cell of spaces passes this test and is stripped to an empty text below; split_printed
    // treats that as no number as well.
    if (number && number->empty()) number.reset();
    if (number) number = std::string(strip(*number));
    // A whole number held as a floating value printed its ".0".
    if (number && !number->empty() && whole_number().fullmatch(*number)) number->resize(number->size() - 2);
    auto [final_name, final_number] = split_printed(name, number);
    accounts.push_back({.name = std::move(final_name), .qb_type = type, .number = std::move(final_number)});
  }
  if (accounts.empty()) throw ChartError(std::string(kHeaderOnly));
  return chart_of(accounts, source);
}

Chart parse_csv(std::string_view bytes) {
  const std::string text = decode(bytes);
  // Counted over the whole text, not just the header; on a tie, such as no tabs and no commas, the
  // comma is used.
  const auto tabs = std::count(text.begin(), text.end(), '\t');
  const auto commas = std::count(text.begin(), text.end(), ',');
  return parse_table(internal::parse_csv_records(text, tabs > commas ? '\t' : ','), "csv");
}

Chart parse_xlsx(std::string_view bytes) {
  std::optional<internal::TypedWorkbook> workbook;
  try {
    workbook.emplace(bytes, TableLimits{});
  } catch (const TableError& error) {
    // Only the message for a workbook that would not open is reworded; any other TableError goes
    // to the caller unchanged.
    if (std::string_view(error.what()) != kWorkbookUnopenedMessage) throw;
    std::throw_with_nested(ChartError(std::string(kUnopened)));
  }
  for (std::size_t sheet = 0; sheet < workbook->sheet_count(); ++sheet) {
    std::vector<std::vector<std::string>> rows;
    for (const std::vector<Cell>& cells : workbook->rows(sheet)) {
      std::vector<std::string>& row = rows.emplace_back();
      for (const Cell& value : cells) row.push_back(cell_text(value));
    }
    try {
      // The first sheet, in workbook order, that yields accounts ends the search. A sheet with
      // only a header is passed over like one with no header.
      return parse_table(rows, "xlsx");
    } catch (const ChartError&) {
      // This sheet holds no list that can be kept; the next one may.
    }
  }
  throw ChartError(std::string(kNoSheet));
}

// Names, types and numbers are taken as given, with no trimming or splitting, and an empty list
// raises no ChartError here.
Chart from_qbxml(const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>>& accounts) {
  std::vector<ChartAccount> list;
  for (const auto& [name, type, number] : accounts) list.push_back({.name = name, .qb_type = type, .number = number});
  return chart_of(list, "qbxml");
}

}  // namespace cw::categorise
