#include "engine/export/xlsx/statement_sheet.h"

#include "engine/core/unicode.h"
#include "engine/export/marked.h"

namespace cw {
namespace {

constexpr std::string_view kOpeningPrinted = "Opening balance (printed)";
constexpr std::string_view kOpeningMissing =
    "Opening balance not printed on the statement: no running balance is calculated";
constexpr std::string_view kClosingPrinted = "Closing balance (printed)";
constexpr std::string_view kClosingMissing = "Closing balance not printed on the statement";
constexpr std::string_view kDifference = "Difference (running balance - printed closing)";

// The first `count` characters (code points) of `text`.
std::string prefix(std::string_view text, std::size_t count) {
  const std::u32string points = to_code_points(text);
  return from_code_points(std::u32string_view(points).substr(0, count));
}

const RowCode* confirmed_code(const Codes* codes, const Statement& statement, std::int64_t index) {
  if (codes == nullptr) return nullptr;
  const auto by_statement = codes->find(statement.ref);
  if (by_statement == codes->end()) return nullptr;
  const auto by_row = by_statement->second.find(index);
  return by_row == by_statement->second.end() ? nullptr : &by_row->second;
}

}  // namespace

std::string sheet_title(std::string_view stem, std::set<std::string>& taken) {
  std::string cleaned;
  for (char c : stem) cleaned += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '-';
  std::string base = prefix(cleaned, 28);
  if (base.empty()) base = "Statement";
  std::string title = base;
  for (int counter = 1; taken.contains(to_lower(title));) {
    ++counter;
    title = prefix(base, 26) + "_" + std::to_string(counter);
  }
  taken.insert(to_lower(title));
  return title;
}

void statement_sheet(xlsx::Worksheet& sheet, const Statement& statement, bool marked, const Codes* codes) {
  const int offset = marked ? 1 : 0;
  std::vector<std::string> headers;
  if (marked) headers.emplace_back("Status");
  headers.insert(headers.end(), HOUSE_COLUMNS.begin(), HOUSE_COLUMNS.end());
  headers.insert(headers.end(), EXTRA_COLUMNS.begin(), EXTRA_COLUMNS.end());
  for (std::size_t i = 0; i < headers.size(); ++i) sheet.set_text(1, static_cast<int>(i) + 1, headers[i]);
  // House columns by position: Date 0, Ref 1, Description 2, Accounthead 3, Tax 4,
  // Debit 5, Credit 6, Balance 7, Statement balance 8, Page 9.
  auto col = [&](int position) { return position + 1 + offset; };
  const int date_col = col(0), description_col = col(2), head_col = col(3), tax_col = col(4);
  const int debit_col = col(5), credit_col = col(6), balance_col = col(7), printed_col = col(8), page_col = col(9);
  const std::string debit = xlsx::column_name(debit_col);
  const std::string credit = xlsx::column_name(credit_col);
  const std::string balance = xlsx::column_name(balance_col);
  const bool chained = statement.opening.has_value();

  if (marked) sheet.set_text(2, 1, row_status(statement, {}));
  if (chained) {
    sheet.set_text(2, description_col, kOpeningPrinted);
    sheet.set_money(2, balance_col, *statement.opening);
  } else {
    sheet.set_text(2, description_col, kOpeningMissing);
  }

  int r = 3;
  for (const Row& row : statement.rows) {
    if (marked) sheet.set_text(r, 1, row_status(statement, row.flags));
    if (row.date) {
      sheet.set_date(r, date_col, *row.date);
    } else {
      sheet.set_text(r, date_col, row.date_text);
    }
    sheet.set_text(r, description_col, row.description);
    if (const RowCode* code = confirmed_code(codes, statement, row.index)) {
      sheet.set_text(r, head_col, code->account);
      sheet.set_text(r, tax_col, code->tax_code.value_or(""));
    }
    sheet.set_money(r, row.direction == DEBIT ? debit_col : credit_col, row.amount);
    if (chained) {
      sheet.set_formula(r, balance_col,
                        balance + std::to_string(r - 1) + "+" + credit + std::to_string(r) + "-" + debit + std::to_string(r),
                        xlsx::NumberFormat::kMoney);
    }
    if (row.balance) sheet.set_money(r, printed_col, *row.balance);
    sheet.set_integer(r, page_col, row.page);
    ++r;
  }

  const int last = r - 1;
  const int closing_row = last + 2;
  if (statement.closing) {
    sheet.set_text(closing_row, description_col, kClosingPrinted);
    sheet.set_money(closing_row, balance_col, *statement.closing);
    if (chained) {
      sheet.set_text(closing_row + 1, description_col, kDifference);
      sheet.set_formula(closing_row + 1, balance_col,
                        balance + std::to_string(last) + "-" + balance + std::to_string(closing_row),
                        xlsx::NumberFormat::kMoney);
    }
  } else {
    sheet.set_text(closing_row, description_col, kClosingMissing);
  }

  int column = 1;
  if (marked) sheet.set_column_width(column++, kStatusWidth);
  for (double width : HOUSE_WIDTHS) sheet.set_column_width(column++, width);
  sheet.set_auto_filter(1, 1, last, static_cast<int>(headers.size()));
}

}  // namespace cw
