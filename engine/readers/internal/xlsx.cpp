/*
 * Opens an XLSX package and turns each worksheet into either a TableSheet of display text
 * (read_workbook) or rows of typed values (TypedWorkbook). Both ways start with open_workbook,
 * which follows the package relationships to the workbook part and collects the worksheet parts,
 * shared strings, number styles and date system. walk_worksheet then needs that Workbook to
 * interpret cells, and hands each decoded value to a visitor that builds the caller's shape. The
 * running cell count is shared by the sheets of one workbook, so the total cap covers them
 * together. XML or cell content that cannot be interpreted ends in a TableError instead of a
 * partial result.
 */
#include "engine/readers/internal/xlsx.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "engine/core/unicode.h"
#include "engine/readers/internal/xlsx_values.h"
#include "engine/readers/internal/zip_archive.h"

namespace cw::internal {
namespace {

// Relationship types are long URIs, and only their last segment is compared, so different URI
// prefixes for the same kind of part still match. The leading slash makes the whole segment count:
// a type ending in "/chartsheet" does not match "/worksheet".
constexpr std::string_view kWorksheetType = "/worksheet";
constexpr std::string_view kSharedStringsType = "/sharedStrings";
constexpr std::string_view kStylesType = "/styles";
constexpr std::string_view kOfficeDocumentType = "/officeDocument";

// Being noreturn, this lets callers write "if (!x) fail(...)" and use x on the next line without
// another branch.
[[noreturn]] void fail(std::string_view message) { throw TableError(std::string(message)); }

// Element and attribute names compared without their namespace prefix.
std::string_view local_name(const char* name) {
  // The result is a view into `name`, so it lives only as long as the document that owns the name.
  // "x:row" gives "row", and "row" gives itself.
  const std::string_view full(name);
  const std::size_t colon = full.find(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// First child element with this local name, or a null node. pugixml lets a null node be searched
// and iterated as if it were empty, so nested calls such as child(child(document, "worksheet"),
// "sheetData") need no check at each level.
pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
  for (const pugi::xml_node& item : node.children()) {
    if (item.type() == pugi::node_element && local_name(item.name()) == name) return item;
  }
  return {};
}

// Visits direct children only, in document order; a missing parent simply yields no visits.
template <typename Visit>
void each_child(const pugi::xml_node& node, std::string_view name, Visit visit) {
  for (const pugi::xml_node& item : node.children()) {
    if (item.type() == pugi::node_element && local_name(item.name()) == name) visit(item);
  }
}

// The relationship id of a <sheet>: the attribute "id" in the relationships
// namespace, whatever its prefix.
std::string relationship_id(const pugi::xml_node& sheet) {
  for (const pugi::xml_attribute& attribute : sheet.attributes()) {
    const std::string_view name(attribute.name());
    // The colon test passes over an unprefixed "id"; the first prefixed one wins. A sheet without
    // one gives an empty string, which open_workbook then looks up like any other id.
    if (name.find(':') != std::string_view::npos && local_name(attribute.name()) == "id") return attribute.value();
  }
  return {};
}

// The caller supplies the message because the same parser serves workbook-level parts and single
// worksheets. Nodes are handles into the returned document, so it must outlive every node taken
// from it.
pugi::xml_document parse_xml(const std::string& content, std::string_view failure_message) {
  pugi::xml_document document;
  // Whitespace-only text is kept: a rich-text run of one space is part of a string.
  const pugi::xml_parse_result result =
      document.load_buffer(content.data(), content.size(), pugi::parse_default | pugi::parse_ws_pcdata);
  if (!result) fail(failure_message);
  return document;
}

// Keeps the trailing slash so that a file name can be appended directly: "xl/workbook.xml" gives
// "xl/", and a part at the package root gives an empty string.
std::string directory_of(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// A relationship target resolved against the directory of its source part.
std::string resolve(std::string_view base_directory, std::string_view target) {
  // A leading slash means the target counts from the package root, so the base is ignored. With
  // base "xl/", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "../docs/./a.xml"
  // becomes "docs/a.xml".
  std::string joined = target.starts_with('/') ? std::string(target.substr(1))
                                               : std::string(base_directory) + std::string(target);
  std::vector<std::string> segments;
  std::size_t start = 0;
  // The last segment has no slash after it, so find returns npos and min turns that into the end
  // of the string; start then moves one past the end and the loop stops.
  while (start <= joined.size()) {
    const std::size_t slash = std::min(joined.find('/', start), joined.size());
    const std::string segment = joined.substr(start, slash - start);
    if (segment == "..") {
      // A ".." at the root has nothing to remove and is dropped, so the path cannot climb out of
      // the package.
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = slash + 1;
  }
  std::string path;
  for (const std::string& segment : segments) path += (path.empty() ? "" : "/") + segment;
  return path;
}

// `target` is already resolved to a full part name, so it can be passed to the archive as it
// stands.
struct Relationship {
  std::string type;
  std::string target;
};

// Relationships of one part, keyed by id; a later duplicate id replaces the earlier one. An absent
// relationships part gives an empty map, not a failure, which leaves the choice of a default to
// the caller.
std::map<std::string, Relationship> read_relationships(ZipArchive& archive, const std::string& part,
                                                       const TableLimits& limits) {
  // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". The empty part name stands for the
  // package itself and gives "_rels/.rels".
  const std::string rels_part = directory_of(part) + "_rels/" + part.substr(directory_of(part).size()) + ".rels";
  std::map<std::string, Relationship> relationships;
  const std::optional<std::string> content = archive.read(rels_part, limits.max_part_bytes, kWorkbookUnopenedMessage);
  if (!content) return relationships;
  const pugi::xml_document document = parse_xml(*content, kWorkbookUnopenedMessage);
  each_child(child(document, "Relationships"), "Relationship", [&](const pugi::xml_node& item) {
    relationships[item.attribute("Id").value()] =
        Relationship{.type = item.attribute("Type").value(),
                     .target = resolve(directory_of(part), item.attribute("Target").value())};
  });
  return relationships;
}

std::optional<std::string> target_of_type(const std::map<std::string, Relationship>& relationships,
                                          std::string_view type_suffix) {
  // The map is ordered by id as text, so if several relationships share the type, the smallest id
  // wins: "rId10" comes before "rId2".
  for (const auto& [id, relationship] : relationships) {
    if (std::string_view(relationship.type).ends_with(type_suffix)) return relationship.target;
  }
  return std::nullopt;
}

// A string item: its plain text, then its rich-text runs; phonetic runs left out.
std::string string_item_text(const pugi::xml_node& item) {
  // Only direct "t" and "r" children are read, which is what keeps text nested in other elements
  // out of the string.
  std::string text;
  each_child(item, "t", [&](const pugi::xml_node& plain) { text += plain.text().get(); });
  each_child(item, "r", [&](const pugi::xml_node& run) {
    each_child(run, "t", [&](const pugi::xml_node& plain) { text += plain.text().get(); });
  });
  return text;
}

enum class NumberKind { kNumber, kDate, kDuration };

// What the cells of all worksheets depend on. It is filled once by open_workbook and only read
// afterwards.
struct Workbook {
  bool date1904 = false;
  // Position matters: a cell of type "s" stores an index into this list.
  std::vector<std::string> shared_strings;
  // Per cell style index: whether its number shows a date or an elapsed time.
  std::vector<NumberKind> style_kinds;
  // Parts in the order the workbook lists its sheets, which is also the order of results and the
  // meaning of the index given to TypedWorkbook::rows.
  std::vector<std::string> worksheet_parts;
};

// Builds one entry for each xf under cellXfs, in order, because a cell's "s" attribute is an index
// into that list. Skipping an entry would shift the format of every style after it.
std::vector<NumberKind> read_style_kinds(const pugi::xml_document& styles) {
  const pugi::xml_node sheet = child(styles, "styleSheet");
  std::map<int, std::string> custom;
  each_child(child(sheet, "numFmts"), "numFmt", [&](const pugi::xml_node& format) {
    // A format without an id is filed under -1, so it does not collide with id 0, the default for
    // an xf that names no format.
    custom[format.attribute("numFmtId").as_int(-1)] = format.attribute("formatCode").value();
  });
  std::vector<NumberKind> kinds;
  each_child(child(sheet, "cellXfs"), "xf", [&](const pugi::xml_node& xf) {
    const int id = xf.attribute("numFmtId").as_int(0);
    NumberKind kind = NumberKind::kNumber;
    // A format code defined in the file takes precedence over the built-in meaning of its id: if
    // neither test accepts the code, the style stays a plain number and the built-in tests are not
    // consulted.
    if (const auto found = custom.find(id); found != custom.end()) {
      // Elapsed time is tested first, so a code that both tests would accept counts as a duration
      // and its number is not turned into a calendar date.
      if (is_duration_format(found->second)) {
        kind = NumberKind::kDuration;
      } else if (is_date_format(found->second)) {
        kind = NumberKind::kDate;
      }
    } else if (is_builtin_duration_format(id)) {
      kind = NumberKind::kDuration;
    } else if (is_builtin_date_format(id)) {
      kind = NumberKind::kDate;
    }
    kinds.push_back(kind);
  });
  return kinds;
}

Workbook open_workbook(ZipArchive& archive, const TableLimits& limits) {
  Workbook workbook;
  const std::map<std::string, Relationship> package = read_relationships(archive, "", limits);
  // The conventional name is used when the package names no office document. The workbook part is
  // required either way, while shared strings and styles further down may be absent.
  const std::string workbook_part = target_of_type(package, kOfficeDocumentType).value_or("xl/workbook.xml");
  const std::optional<std::string> content =
      archive.read(workbook_part, limits.max_part_bytes, kWorkbookUnopenedMessage);
  if (!content) fail(kWorkbookUnopenedMessage);
  const pugi::xml_document document = parse_xml(*content, kWorkbookUnopenedMessage);
  const pugi::xml_node root = child(document, "workbook");
  if (!root) fail(kWorkbookUnopenedMessage);
  const std::string_view date1904 = child(root, "workbookPr").attribute("date1904").value();
  // An absent workbookPr or attribute reads as an empty string and so selects the default date
  // system.
  workbook.date1904 = date1904 == "1" || date1904 == "true";

  const std::map<std::string, Relationship> relationships = read_relationships(archive, workbook_part, limits);
  each_child(child(root, "sheets"), "sheet", [&](const pugi::xml_node& sheet) {
    const auto found = relationships.find(relationship_id(sheet));
    // A sheet that points to no known relationship refuses the whole workbook, because dropping it
    // would silently lose data. Only a relationship that exists and has another type is skipped.
    if (found == relationships.end()) fail(kWorkbookUnopenedMessage);
    // Chart sheets and other sheet kinds hold no cells.
    if (!std::string_view(found->second.type).ends_with(kWorksheetType)) return;
    if (!archive.has(found->second.target)) fail(kWorkbookUnopenedMessage);
    workbook.worksheet_parts.push_back(found->second.target);
  });

  const std::string strings_part =
      target_of_type(relationships, kSharedStringsType).value_or(directory_of(workbook_part) + "sharedStrings.xml");
  // Without this part the list stays empty, and the first cell that refers to a shared string is
  // refused in cell_value. Empty items must still be pushed, since cells refer to them by
  // position.
  if (const auto strings = archive.read(strings_part, limits.max_part_bytes, kWorkbookUnopenedMessage)) {
    const pugi::xml_document table = parse_xml(*strings, kWorkbookUnopenedMessage);
    each_child(child(table, "sst"), "si",
               [&](const pugi::xml_node& item) { workbook.shared_strings.push_back(string_item_text(item)); });
  }
  const std::string styles_part =
      target_of_type(relationships, kStylesType).value_or(directory_of(workbook_part) + "styles.xml");
  // Without styles, style_kinds stays empty and cell_value treats each numeric cell as a plain
  // number.
  if (const auto styles = archive.read(styles_part, limits.max_part_bytes, kWorkbookUnopenedMessage)) {
    workbook.style_kinds = read_style_kinds(parse_xml(*styles, kWorkbookUnopenedMessage));
  }
  return workbook;
}

// "BC12" as (row 12, column 55), both counted from 1; none when malformed.
std::optional<std::pair<std::uint64_t, std::uint64_t>> cell_position(std::string_view reference) {
  std::uint64_t column = 0;
  std::size_t pos = 0;
  while (pos < reference.size() && reference[pos] >= 'A' && reference[pos] <= 'Z') {
    // A fourth letter is refused, which bounds the column at 18278 ("ZZZ"). The caller's limits
    // may be tighter and are checked separately.
    if (pos >= 3) return std::nullopt;
    // Base 26 with digits 1 to 26 and no zero: for "BC", B gives 2, then 2 * 26 + 3 = 55.
    column = column * 26 + static_cast<std::uint64_t>(reference[pos] - 'A' + 1);
    ++pos;
  }
  // Refuses a reference without letters, without digits, or with more than seven characters after
  // the letters.
  if (pos == 0 || pos == reference.size() || reference.size() - pos > 7) return std::nullopt;
  std::uint64_t row = 0;
  const auto [end, error] = std::from_chars(reference.data() + pos, reference.data() + reference.size(), row);
  // The end check rejects trailing characters such as "A1B", and row 0 is refused because callers
  // subtract 1 from the row.
  if (error != std::errc() || end != reference.data() + reference.size() || row == 0) return std::nullopt;
  return std::pair{row, column};
}

// A point or exponent makes the number a double; anything else stays a string of digits, so a long
// integer keeps every digit that a double would round away. "1e3" gives the double 1000, "+007"
// gives "7".
XlsxValue whole_or_float(std::string_view stored) {
  std::string_view text = strip(stored);
  if (text.find_first_of(".eE") != std::string_view::npos) {
    // std::from_chars does not accept a leading plus, so it is removed first.
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) fail(kWorksheetUnreadableMessage);
    return value;
  }
  std::string_view digits = text;
  std::string sign;
  if (digits.starts_with('-') || digits.starts_with('+')) {
    if (digits.front() == '-') sign = "-";
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    fail(kWorksheetUnreadableMessage);
  }
  const std::size_t first = digits.find_first_not_of('0');
  // All zeros collapse to an unsigned "0", "-0" and "000" included. The boolean branch of
  // cell_value relies on this when it compares with "0".
  if (first == std::string_view::npos) return WholeNumber{"0"};
  return WholeNumber{sign + std::string(digits.substr(first))};
}

// Takes only the double or WholeNumber that whole_or_float returns; another alternative would make
// std::get throw. The digits were validated there, so the end position needs no second check.
double as_double(const XlsxValue& number) {
  if (const auto* value = std::get_if<double>(&number)) return *value;
  double value = 0;
  const std::string& digits = std::get<WholeNumber>(number).digits;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A serial too large for a double is no date either.
  if (error != std::errc()) fail(kWorksheetUnreadableMessage);
  return value;
}

// The type attribute decides how the stored text is read; only an untyped or "n" cell goes on to
// the style lookup. An inline string is handled before "v" is looked for because its text sits
// under "is".
XlsxValue cell_value(const pugi::xml_node& cell, const Workbook& workbook) {
  const std::string_view type = cell.attribute("t").value();
  if (type == "inlineStr") return string_item_text(child(cell, "is"));
  const pugi::xml_node stored = child(cell, "v");
  // A formula without a stored result, or a cell with only a style, is empty.
  if (!stored) return EmptyCell{};
  const std::string_view text = stored.text().get();
  if (type == "s") {
    std::uint64_t index = 0;
    const std::string_view digits = strip(text);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The index must use up the whole text and fall inside the list, so an empty, negative or too
    // large index is refused.
    if (error != std::errc() || end != digits.data() + digits.size() || index >= workbook.shared_strings.size()) {
      fail(kWorksheetUnreadableMessage);
    }
    return workbook.shared_strings[index];
  }
  if (type == "str" || type == "e") return std::string(text);
  if (type == "b") {
    const XlsxValue number = whole_or_float(text);
    const auto* whole = std::get_if<WholeNumber>(&number);
    if (whole == nullptr) fail(kWorksheetUnreadableMessage);
    // Any whole number other than zero counts as true; a value with a point or exponent was
    // refused above.
    return whole->digits != "0";
  }
  if (type == "d") {
    std::optional<XlsxValue> moment = from_iso_text(text);
    if (!moment) fail(kWorksheetUnreadableMessage);
    return *moment;
  }
  if (!type.empty() && type != "n") fail(kWorksheetUnreadableMessage);
  const XlsxValue number = whole_or_float(text);
  // A cell without "s" uses style 0, so the first style entry also governs unstyled cells.
  const std::size_t style = cell.attribute("s").as_uint(0);
  const NumberKind kind = style < workbook.style_kinds.size() ? workbook.style_kinds[style] : NumberKind::kNumber;
  // A duration leaves here as its plain number, like any other number; only a date style sends the
  // serial through from_serial with the workbook's date system.
  if (kind != NumberKind::kDate) return number;
  std::optional<XlsxValue> moment = from_serial(as_double(number), workbook.date1904);
  if (!moment) fail(kWorksheetUnreadableMessage);
  return *moment;
}

// Walks a worksheet's cells in file order, calling visit(row, column, value) with
// positions counted from 1; caps checked as it goes. Adds the sheet's extent to
// `cells_so_far`; returns the extent as (rows, columns).
template <typename Visit>
std::pair<std::uint64_t, std::uint64_t> walk_worksheet(const std::string& content, const Workbook& workbook,
                                                       const TableLimits& limits, std::uint64_t& cells_so_far,
                                                       Visit visit) {
  const pugi::xml_document document = parse_xml(content, kWorksheetUnreadableMessage);
  const pugi::xml_node data = child(child(document, "worksheet"), "sheetData");
  std::uint64_t last_row = 0;
  std::uint64_t last_column = 0;
  std::uint64_t row_number = 0;
  const auto check_extent = [&](std::uint64_t row, std::uint64_t column) {
    if (row > limits.max_rows || column > limits.max_columns) fail(kTableTooLargeMessage);
  };
  each_child(data, "row", [&](const pugi::xml_node& row) {
    // A row without "r" follows the previous one: after a row numbered 5 it is row 6. An "r" that
    // is zero or not a number reads as 0 and is refused just below.
    row_number = row.attribute("r") ? row.attribute("r").as_ullong(0) : row_number + 1;
    if (row_number == 0) fail(kWorksheetUnreadableMessage);
    check_extent(row_number, 1);
    // Counted before any cell is seen, so a row without cells still adds to the height.
    last_row = std::max(last_row, row_number);
    std::uint64_t column_number = 0;
    each_child(row, "c", [&](const pugi::xml_node& cell) {
      std::uint64_t cell_row = row_number;
      if (const pugi::xml_attribute reference = cell.attribute("r")) {
        const auto position = cell_position(reference.value());
        if (!position) fail(kWorksheetUnreadableMessage);
        // The reference overrides the enclosing row for this cell only; a following cell without
        // "r" returns to row_number but continues from the last column.
        cell_row = position->first;
        column_number = position->second;
      } else {
        ++column_number;
      }
      // Runs before the multiplication below and before the visit, so the product works on capped
      // factors and visitors can size storage by these positions.
      check_extent(cell_row, column_number);
      last_row = std::max(last_row, cell_row);
      last_column = std::max(last_column, column_number);
      // Refuse a sheet whose extent alone is past the caps before reading on.
      if (last_row * last_column > limits.max_sheet_cells) fail(kTableTooLargeMessage);
      visit(cell_row, column_number, cell_value(cell, workbook));
    });
  });
  // The full rectangle is counted, not just the cells present: a single cell at C10 adds 10 * 3 =
  // 30.
  cells_so_far += last_row * last_column;
  if (cells_so_far > limits.max_total_cells) fail(kTableTooLargeMessage);
  return {last_row, last_column};
}

TableSheet read_worksheet(const std::string& content, const Workbook& workbook, const TableLimits& limits,
                          std::uint64_t& cells_so_far) {
  TableSheet sheet;
  const auto [height, width] =
      walk_worksheet(content, workbook, limits, cells_so_far, [&](std::uint64_t row, std::uint64_t column, XlsxValue value) {
        std::string text = display(value);
        // Cells that display as nothing are dropped before duplicates are resolved, so "first"
        // below means the first with text.
        if (text.empty()) return;
        // Positions change here from counted from 1 to counted from 0, as TableCell is used
        // elsewhere.
        sheet.cells.push_back({.row = row - 1, .column = column - 1, .text = std::move(text)});
      });
  sheet.height = static_cast<std::size_t>(height);
  sheet.width = static_cast<std::size_t>(width);
  // Cells stand in row order, each row left to right; the first of two cells at one
  // position is kept.
  std::stable_sort(sheet.cells.begin(), sheet.cells.end(), [](const TableCell& a, const TableCell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  sheet.cells.erase(std::unique(sheet.cells.begin(), sheet.cells.end(),
                                [](const TableCell& a, const TableCell& b) {
                                  return a.row == b.row && a.column == b.column;
                                }),
                    sheet.cells.end());
  return sheet;
}

}  // namespace

std::vector<TableSheet> read_workbook(std::string_view bytes, const TableLimits& limits) {
  ZipArchive archive(bytes);
  // Set before open_workbook, which already reads parts from the archive.
  archive.set_budget(limits.max_total_bytes);
  const Workbook workbook = open_workbook(archive, limits);
  std::vector<TableSheet> sheets;
  // One counter for the whole loop, so max_total_cells applies to the sum of the sheets.
  std::uint64_t cells = 0;
  for (const std::string& part : workbook.worksheet_parts) {
    const std::optional<std::string> content =
        archive.read(part, limits.max_part_bytes, kWorksheetUnreadableMessage);
    if (!content) fail(kWorksheetUnreadableMessage);
    sheets.push_back(read_worksheet(*content, workbook, limits, cells));
  }
  return sheets;
}

}  // namespace cw::internal

namespace cw::internal {

// Keeps the archive open between calls, so worksheets are read only when rows asks for them, while
// the cell count carries on from one call to the next.
struct TypedWorkbook::State {
  explicit State(std::string_view bytes) : archive(bytes) {}
  ZipArchive archive;
  Workbook workbook;
  TableLimits limits;
  std::uint64_t cells = 0;
};

TypedWorkbook::TypedWorkbook(std::string_view bytes, const TableLimits& limits)
    : state_(std::make_unique<State>(bytes)) {
  state_->limits = limits;
  state_->archive.set_budget(limits.max_total_bytes);
  state_->workbook = open_workbook(state_->archive, limits);
}

// Defined here because unique_ptr needs the complete State to destroy it.
TypedWorkbook::~TypedWorkbook() = default;

std::size_t TypedWorkbook::sheet_count() const { return state_->workbook.worksheet_parts.size(); }

// Rows are only as long as their last value, and rows after the last value are not returned. A
// lone value in C2 gives two rows: an empty one, then one of three cells with the first two empty.
std::vector<std::vector<XlsxValue>> TypedWorkbook::rows(std::size_t index) {
  // An index past the last worksheet throws std::out_of_range, not TableError.
  const std::string& part = state_->workbook.worksheet_parts.at(index);
  const std::optional<std::string> content =
      state_->archive.read(part, state_->limits.max_part_bytes, kWorksheetUnreadableMessage);
  if (!content) fail(kWorksheetUnreadableMessage);
  std::vector<std::vector<XlsxValue>> rows;
  // Each call adds the sheet's extent to the shared count, a repeated read of the same sheet
  // included.
  walk_worksheet(*content, state_->workbook, state_->limits, state_->cells,
                 [&](std::uint64_t row, std::uint64_t column, XlsxValue value) {
                   if (std::holds_alternative<EmptyCell>(value)) return;
                   if (rows.size() < row) rows.resize(static_cast<std::size_t>(row));
                   // The reference is taken after the resize above, which may move the rows; the
                   // same holds for `slot` and its row.
                   std::vector<XlsxValue>& cells = rows[static_cast<std::size_t>(row - 1)];
                   if (cells.size() < column) cells.resize(static_cast<std::size_t>(column));
                   XlsxValue& slot = cells[static_cast<std::size_t>(column - 1)];
                   // The first of two cells at one position is kept.
                   if (std::holds_alternative<EmptyCell>(slot)) slot = std::move(value);
                 });
  return rows;
}

}  // namespace cw::internal
