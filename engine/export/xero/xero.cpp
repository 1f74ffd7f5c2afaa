#include "engine/export/xero/xero.h"

#include <vector>

#include "engine/export/flat/csv_text.h"
#include "engine/export/flat/options.h"
#include "engine/export/flat/qbo_file.h"
#include "engine/export/flat/signing.h"
#include "engine/export/marked.h"
#include "engine/export/refusal.h"
#include "engine/export/text.h"
#include "engine/export/xero/cheque_number.h"

namespace cw {
namespace {

[[noreturn]] void refuse(const Statement& statement, std::string_view sentence) {
  throw ExportRefused(statement_label(statement) + ": " + std::string(sentence));
}

[[noreturn]] void refuse_row(const Statement& statement, const Row& row, const std::string& sentence) {
  throw ExportRefused(statement_label(statement) + ", row " + std::to_string(row.index + 1) + ": " + sentence);
}

void require_ready(const Statement& statement) {
  if (statement.document_kind != BANK_STATEMENT && statement.document_kind != CARD_STATEMENT) {
    refuse(statement,
           "the account type (bank or card) was not established, so Xero signs cannot be set. Export it to Excel or "
           "CSV instead.");
  }
  if (!statement.period_start || !statement.period_end) {
    refuse(statement, "the statement period was not established, so it cannot be exported to Xero.");
  }
  for (const Row& row : statement.rows) {
    if (!row.date) {
      refuse(statement,
             "a row's date could not be read, so the statement cannot be exported to Xero. Export it to Excel or CSV "
             "and date the row by hand.");
    }
  }
  if (!statement.currency) refuse(statement, "the statement currency was not established, so it cannot be exported to Xero.");
}

}  // namespace

std::string xero_bank_csv(const Statement& statement, bool marked) {
  require_ready(statement);
  std::vector<std::string> header;
  if (marked) header.emplace_back("Status");
  for (const std::string_view column : XERO_BANK_COLUMNS) header.emplace_back(column);
  std::string text = csv_record(header);
  for (const Row& row : statement.rows) {
    // A file missing a row is exactly what this export must not hide.
    if (row.amount.is_zero()) {
      refuse_row(statement, row,
                 "Xero rejects a 0.00 line; this statement has one, so it is not written for Xero. Export CSV or "
                 "Excel instead.");
    }
    const std::string cheque = cheque_number(row.description).value_or("");
    if (cheque.size() > CHEQUE_MAX) {
      refuse_row(statement, row,
                 "the cheque number printed is longer than the " + std::to_string(CHEQUE_MAX) +
                     " characters Xero accepts, so it is not written for Xero. Export CSV or Excel instead.");
    }
    std::vector<std::string> fields;
    if (marked) fields.push_back(row_status(statement, row.flags));
    fields.push_back(ddmmyyyy(row.date));
    fields.push_back(plain_money(signed_amount(statement, row)));
    fields.emplace_back("");
    fields.push_back(neutralise(memo(statement, row, marked)));
    fields.emplace_back("");
    fields.push_back(neutralise(cheque));
    text += csv_record(fields);
  }
  return text;
}

std::string xero_ofx(const Statement& statement, bool marked, const LocalDateTime& generated) {
  require_ready(statement);
  if (!statement.closing) refuse(statement, "the closing balance was not read, and an OFX file must state it.");
  return qbo_file(statement, marked, generated, ExportOptions());
}

}  // namespace cw
