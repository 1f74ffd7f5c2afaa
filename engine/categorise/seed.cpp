/*
 * Reads last year's books from a workbook or delimited text and turns coded rows into seeded
 * confirmations. read_file() picks the reader by file suffix, and both readers hand rows of cells
 * to read_table(), which finds the header, studies the whole body for date layout and signed
 * amounts, and only then converts row by row. Unusable rows are counted by reason. A sheet without
 * a recognised header leaves sheets_read at 0, and read_file() throws when no sheet was
 * recognised.
 */
#include "engine/categorise/seed.h"

#include <exception>

#include "engine/categorise/account_lists.h"
#include "engine/core/json.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/readers/internal/csv.h"
#include "engine/readers/internal/xlsx.h"

namespace cw::categorise {
namespace {

// The header may sit below title lines, but is looked for only in the first 15 rows.
constexpr std::size_t kHeaderWindow = 15;

// Order within each list is preference, as find() tries the names in turn. The names are upper
// case because header cells are upper-cased before they are compared.
const std::vector<std::string> kHeadColumns = {"ACCOUNT HEAD", "ACCOUNTHEAD", "ACCOUNT"};
const std::vector<std::string> kDescriptionColumns = {"MEMO", "DESCRIPTION", "PAYEE", "NAME"};
const std::vector<std::string> kTaxColumns = {"TAX CODE", "TAX", "SALES TAX CODE"};
const std::vector<std::string> kOutColumns = {"DEBITS", "DEBIT", "WITHDRAWALS", "WITHDRAWAL", "PAYMENT"};
const std::vector<std::string> kInColumns = {"DEPOSITS", "CREDIT", "CREDITS", "DEPOSIT"};
const std::vector<std::string> kAmountColumns = {"AMOUNT"};

constexpr std::string_view kUnknownSuffix = "Bring last year's books as an Excel workbook (.xlsx) or a CSV export.";
constexpr std::string_view kUnopened = "That Excel file could not be opened.";
constexpr std::string_view kNoCodedSheet =
    "No coded sheet was found: a sheet needs a header row with Date, a description (Memo, Description, Payee or "
    "Name) and the account (Account head, Account or Split).";

// The first four phrases match anywhere in a name, so "Suspense account" is a placeholder. The
// split form must be the whole name: "-SPLIT-" matches, "Split rail fencing" does not.
const Regex& placeholder() {
  static const Regex pattern("(?i)UNCATEGORI[SZ]ED|ASK MY ACCOUNTANT|SUSPENSE|TO DISCUSS|^-?SPLIT-?$");
  return pattern;
}
// Needs a four-digit year, so "3/4/25" is not taken for a date.
const Regex& slashed() {
  static const Regex pattern("^(\\d{1,2})\\s*/\\s*(\\d{1,2})\\s*/\\s*(\\d{4})$");
  return pattern;
}
// Meant for fullmatch, hence no anchors. Digits are required on both sides of a point: "0.50"
// passes, ".50" does not.
const Regex& money_text() {
  static const Regex pattern("-?\\d+(\\.\\d+)?");
  return pattern;
}
const Regex& iso_text() {
  static const Regex pattern("\\d{4}-\\d{2}-\\d{2}");
  return pattern;
}

std::string text_of(const Cell& cell) { return std::string(strip(cell_text(cell))); }

// Preference beats position: with the columns ACCOUNT and ACCOUNT HEAD, in that order,
// kHeadColumns picks the second. The whole cell must equal the name.
std::optional<std::size_t> find(const std::vector<std::string>& header, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    for (std::size_t position = 0; position < header.size(); ++position) {
      if (header[position] == name) return position;
    }
  }
  return std::nullopt;
}

// A column the sheet lacks and a row that ends early both read as an empty cell. The fallback is
// static, so the returned reference stays valid.
const Cell& cell_at(const SeedRow& row, std::optional<std::size_t> index) {
  static const Cell kEmpty = internal::EmptyCell{};
  if (!index || *index >= row.size()) return kEmpty;
  return row[*index];
}

// Takes what follows the last dot: "books.2023.CSV" gives "csv". A name without a dot gives "",
// which read_file() refuses.
std::string suffix_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "";
  return to_lower(name.substr(dot + 1));
}

// Zero counts as absent, so a 0.00 in the unused one of two money columns does not hide the side.
bool present(const std::optional<Decimal>& value) { return value && !value->is_zero(); }

}  // namespace

int SeedResult::skips(std::string_view reason) const {
  const int* found = skipped.find(std::string(reason));
  return found == nullptr ? 0 : *found;
}

void SeedResult::extend(const SeedResult& other) {
  confirmations.insert(confirmations.end(), other.confirmations.begin(), other.confirmations.end());
  sheets_read += other.sheets_read;
  for (const auto& [reason, count] : other.skipped.entries()) skipped[reason] += count;
}

// Stripping first lets the anchored split form match a name with blanks around it.
bool is_placeholder(std::string_view head) { return placeholder().search(strip(head)).has_value(); }

std::optional<Decimal> seed_money(const Cell& value) {
  if (std::holds_alternative<internal::EmptyCell>(value) || std::holds_alternative<bool>(value)) return std::nullopt;
  if (const auto* whole = std::get_if<internal::WholeNumber>(&value)) return Decimal::parse_number(whole->digits);
  // Converts through the printed form of the double, so the Decimal is built from short digits and
  // not from the full binary expansion.
  if (const auto* real = std::get_if<double>(&value)) return Decimal::parse_number(python_float_repr(*real));
  std::string text;
  for (const char32_t c : to_code_points(cell_text(value))) {
    // Commas are dropped wherever they stand, so "$1,234.50" becomes "1234.50" and "12,50" reads
    // as 1250.
    if (c == U',' || c == U'$' || is_space(c)) continue;
    text += encode_utf8(c);
  }
  // Accounting brackets mean a negative: "(45.00)" becomes "-45.00". "(-45)" turns into "--45" and
  // fails the pattern below. The length test keeps front() and back() off an empty string.
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = "-" + text.substr(1, text.size() - 2);
  if (!money_text().fullmatch(text)) return std::nullopt;
  return Decimal::parse_number(text);
}

// The column as a whole settles the layout, since 03/04/2023 alone fits both. A single 25/03/2023
// proves day first, and 03/25/2023 month first.
std::optional<SlashLayout> slash_layout(const std::vector<Cell>& values) {
  bool first = false;
  bool second = false;
  for (const Cell& value : values) {
    const std::optional<Match> match = slashed().search(text_of(value));
    if (!match) continue;
    if (digits_value(match->str(1)) > 12) first = true;
    if (digits_value(match->str(2)) > 12) second = true;
  }
  // Equal flags mean either no proof or proof of both layouts; neither allows a choice.
  if (first == second) return std::nullopt;
  return first ? SlashLayout::kDmy : SlashLayout::kMdy;
}

std::optional<Date> seed_date(const Cell& value, std::optional<SlashLayout> layout) {
  if (const auto* date = std::get_if<Date>(&value)) return *date;
  if (const auto* moment = std::get_if<internal::DateTime>(&value)) return moment->date;
  const std::string text = text_of(value);
  if (iso_text().fullmatch(text)) return parse_iso_date(text);
  const std::optional<Match> match = slashed().search(text);
  // A slashed date without a settled layout stays unread; the row is still kept, just without a
  // date.
  if (!match || !layout) return std::nullopt;
  const int first = digits_value(match->str(1));
  const int second = digits_value(match->str(2));
  const int year = digits_value(match->str(3));
  // Month goes before day in the call: day-first 25/03/2023 passes 2023, 3, 25.
  if (*layout == SlashLayout::kDmy) return make_date(year, static_cast<unsigned>(second), static_cast<unsigned>(first));
  return make_date(year, static_cast<unsigned>(first), static_cast<unsigned>(second));
}

SeedResult read_table(const std::vector<SeedRow>& rows) {
  SeedResult result;
  std::optional<std::size_t> header_row;
  std::vector<std::string> header;
  std::optional<std::size_t> head_column;
  std::vector<std::size_t> description_columns;
  for (std::size_t index = 0; index < std::min(rows.size(), kHeaderWindow); ++index) {
    header.clear();
    for (const Cell& cell : rows[index]) header.push_back(to_upper(text_of(cell)));
    // A row counts as the header only with a date, an account and a description column; a row
    // lacking one of them is passed over and the search goes on.
    if (!find(header, {"DATE"})) continue;
    // Split comes first because, in a ledger export holding both, Account names the account the
    // line belongs to and Split the other side.
    head_column = find(header, {"SPLIT"});
    if (!head_column) head_column = find(header, kHeadColumns);
    if (!head_column) continue;
    description_columns.clear();
    const bool has_memo = find(header, {"MEMO"}).has_value();
    for (const std::string& name : kDescriptionColumns) {
      // Beside a memo, a description column is the office's own category word.
      if (name == "DESCRIPTION" && has_memo) continue;
      if (const auto position = find(header, {name})) description_columns.push_back(*position);
    }
    if (description_columns.empty()) continue;
    header_row = index;
    break;
  }
  // The header vector may still hold a rejected row here, so only header_row tells whether one was
  // found.
  if (!header_row) return result;

  const std::optional<std::size_t> date_column = find(header, {"DATE"});
  const std::optional<std::size_t> tax_column = find(header, kTaxColumns);
  const std::optional<std::size_t> out_column = find(header, kOutColumns);
  const std::optional<std::size_t> in_column = find(header, kInColumns);
  const std::optional<std::size_t> amount_column = find(header, kAmountColumns);
  const std::size_t body = *header_row + 1;

  // This pass must finish before rows are converted, since a late row can settle how early ones
  // are read. One negative amount shows that the sign carries the side; if none is negative, a
  // positive amount proves nothing and the side stays unrecorded.
  bool signed_amounts = false;
  std::vector<Cell> dates;
  for (std::size_t index = body; index < rows.size(); ++index) {
    if (amount_column) {
      const std::optional<Decimal> amount = seed_money(cell_at(rows[index], amount_column));
      if (amount && amount->is_negative()) signed_amounts = true;
    }
    dates.push_back(cell_at(rows[index], date_column));
  }
  const std::optional<SlashLayout> layout = slash_layout(dates);
  result.sheets_read = 1;

  for (std::size_t index = body; index < rows.size(); ++index) {
    const SeedRow& row = rows[index];
    const std::string head = text_of(cell_at(row, head_column));
    std::string description;
    for (const std::size_t column : description_columns) {
      description = text_of(cell_at(row, column));
      if (!description.empty()) break;
    }
    // Rows with neither account nor description are treated as blank and not counted as skipped.
    if (head.empty() && description.empty()) continue;
    if (head.empty()) {
      result.skip("no_head");
      continue;
    }
    if (is_placeholder(head)) {
      result.skip("placeholder_head");
      continue;
    }
    if (description.empty()) {
      result.skip("no_description");
      continue;
    }
    const std::optional<Decimal> out = seed_money(cell_at(row, out_column));
    const std::optional<Decimal> in = seed_money(cell_at(row, in_column));
    const std::optional<Decimal> amount = seed_money(cell_at(row, amount_column));
    std::optional<Direction> direction;
    // A debit of 40.00 beside a credit of 0.00 is money out. If both are present, or neither, the
    // signed amount decides where there is one.
    if (present(out) && !present(in)) {
      direction = Direction::kOut;
    } else if (present(in) && !present(out)) {
      direction = Direction::kIn;
    } else if (signed_amounts && present(amount)) {
      direction = amount->is_negative() ? Direction::kOut : Direction::kIn;
    }
    // A row is dropped only when none of the three columns holds a non-zero amount; an unknown
    // side alone does not drop it.
    if (!present(out) && !present(in) && !present(amount)) {
      result.skip("no_amount");
      continue;
    }
    std::optional<std::string> tax_code;
    if (std::string tax = text_of(cell_at(row, tax_column)); !tax.empty()) tax_code = std::move(tax);
    result.confirmations.push_back({.description = description,
                                    .account = head,
                                    .tax_code = std::move(tax_code),
                                    .direction = direction,
                                    .when = seed_date(cell_at(row, date_column), layout),
                                    .source = std::string(SEEDED)});
  }
  return result;
}

SeedResult read_csv(std::string_view data) {
  std::string text;
  try {
    text = decode(data);
  } catch (const UndecodableText&) {
    // The decoding error stays nested inside the SeedError, so its cause can still be examined.
    std::throw_with_nested(SeedError(std::string(UNDECODABLE_TEXT)));
  }
  // The more frequent character over the whole text becomes the separator, counting those inside
  // quoted fields as well; a tie goes to the comma.
  const auto tabs = std::count(text.begin(), text.end(), '\t');
  const auto commas = std::count(text.begin(), text.end(), ',');
  std::vector<SeedRow> rows;
  for (std::vector<std::string>& record : internal::parse_csv_records(text, tabs > commas ? '\t' : ',')) {
    SeedRow& row = rows.emplace_back();
    // CSV cells are text throughout, so their amounts and dates take the text paths of
    // seed_money() and seed_date().
    for (std::string& field : record) row.emplace_back(std::move(field));
  }
  return read_table(rows);
}

SeedResult read_xlsx(std::string_view data) {
  // Held in an optional so that the workbook is opened inside the try block and outlives it.
  std::optional<internal::TypedWorkbook> workbook;
  try {
    workbook.emplace(data, TableLimits{});
  } catch (const TableError& error) {
    // Only the failure to open is reworded; other table errors pass on unchanged.
    if (std::string_view(error.what()) != kWorkbookUnopenedMessage) throw;
    std::throw_with_nested(SeedError(std::string(kUnopened)));
  }
  SeedResult total;
  // Each sheet settles its own header, date layout and sign rule. Sheets without a coded header
  // add nothing.
  for (std::size_t sheet = 0; sheet < workbook->sheet_count(); ++sheet) total.extend(read_table(workbook->rows(sheet)));
  return total;
}

SeedResult read_file(std::string_view name, std::string_view data) {
  const std::string suffix = suffix_of(name);
  SeedResult result;
  if (suffix == "xlsx" || suffix == "xlsm") {
    result = read_xlsx(data);
  } else if (suffix == "csv" || suffix == "txt") {
    result = read_csv(data);
  } else {
    throw SeedError(std::string(kUnknownSuffix));
  }
  // A recognised sheet whose rows were all skipped is no error; the caller gets the counts by
  // reason.
  if (result.sheets_read == 0) throw SeedError(std::string(kNoCodedSheet));
  return result;
}

}  // namespace cw::categorise
