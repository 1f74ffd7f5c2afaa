/*
 * Writes one CSV text for a group of statements: a byte-order mark, a header, then one record per
 * row in the order given. Fields are pushed by position, so their order must follow CSV_COLUMNS,
 * with Status in front when marked.
 */
#include "engine/export/flat/csv_file.h"

#include "engine/export/flat/csv_text.h"
#include "engine/export/marked.h"
#include "engine/export/text.h"

namespace cw {

std::string csv_file(const std::vector<Statement>& statements, bool marked, const Codes& codes) {
  std::string text = "\xEF\xBB\xBF";
  std::vector<std::string> header;
  if (marked) header.emplace_back("Status");
  for (const std::string_view column : CSV_COLUMNS) header.emplace_back(column);
  text += csv_record(header);
  for (const Statement& statement : statements) {
    for (const Row& row : statement.rows) {
      // Null when the row has no confirmed code; account head and tax code are then left empty and
      // the row is still exported.
      const RowCode* code = confirmed_code(codes, statement.ref, row.index);
      std::vector<std::string> fields;
      if (marked) fields.push_back(row_status(statement, row.flags));
      fields.push_back(neutralise(statement.ref));
      fields.push_back(neutralise(institution_name(statement.institution).value_or("")));
      fields.push_back(neutralise(statement.product.value_or("")));
      fields.push_back(neutralise(statement.account_masked.value_or("")));
      fields.push_back(neutralise(statement.currency.value_or("")));
      // A row without a parsed date falls back to its date text.
      fields.push_back(neutralise(row.date ? ddmmyyyy(row.date) : row.date_text));
      fields.push_back(neutralise(row.description));
      fields.push_back(row.direction == DEBIT ? plain_money(row.amount) : "");
      fields.push_back(row.direction == CREDIT ? plain_money(row.amount) : "");
      fields.push_back(row.balance ? plain_money(*row.balance) : "");
      fields.push_back(std::to_string(row.page));
      fields.push_back(std::to_string(row.index));
      fields.push_back(neutralise(code == nullptr ? "" : code->account));
      fields.push_back(neutralise(code == nullptr ? "" : code->tax_code.value_or("")));
      text += csv_record(fields);
    }
  }
  return text;
}

}  // namespace cw
