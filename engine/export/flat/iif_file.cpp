/*
 * Writes an IIF file: three header lines, then for each row a TRNS line for the bank side, an SPL
 * line for the other account and an ENDTRNS. Whatever prevents a complete file throws, so no
 * partial text is returned. The text is built first and turned into Windows-1252 in one step at
 * the end.
 */
#include "engine/export/flat/iif_file.h"

#include "engine/export/flat/account_names.h"
#include "engine/export/flat/cp1252.h"
#include "engine/export/flat/qbo_file.h"
#include "engine/export/flat/signing.h"
#include "engine/export/text.h"

namespace cw {
namespace {

std::string line(const std::vector<std::string>& fields) {
  std::string text;
  for (std::size_t at = 0; at < fields.size(); ++at) {
    if (at > 0) text += '\t';
    text += fields[at];
  }
  return text + "\r\n";
}

std::string two_digits(unsigned value) { return value < 10 ? "0" + std::to_string(value) : std::to_string(value); }

}  // namespace

std::string iif_date(const Date& date, const std::string& layout) {
  const std::string day = two_digits(static_cast<unsigned>(date.day()));
  const std::string month = two_digits(static_cast<unsigned>(date.month()));
  // The search starts at 1 so that a leading minus sign is not taken for the separator. 2024-03-05
  // gives 05/03/2024 for DD/MM/YYYY and 03/05/2024 for any other layout.
  const std::string year = iso(date).substr(0, iso(date).find('-', 1));
  return layout == "DD/MM/YYYY" ? day + "/" + month + "/" + year : month + "/" + day + "/" + year;
}

std::string iif_file(const std::vector<Statement>& statements, bool marked, const ExportOptions& options,
                     const Codes& codes) {
  if (options.account_names().empty()) throw no_chart();
  std::string text = line({"!TRNS", "TRNSTYPE", "DATE", "ACCNT", "NAME", "AMOUNT", "DOCNUM", "MEMO"}) +
                     line({"!SPL", "TRNSTYPE", "DATE", "ACCNT", "NAME", "AMOUNT", "DOCNUM", "MEMO"}) +
                     line({"!ENDTRNS"});
  std::int64_t without_account = 0;
  for (const Statement& statement : statements) {
    // The row loop dereferences row.date, so undated rows have to be refused before it.
    require_dated(statement);
    const bool card = require_kind(statement) == CARD_STATEMENT;
    const std::string bank_account = cp1252_name(posting_account(statement, options), "bank account name");
    for (const Row& row : statement.rows) {
      const Decimal amount = signed_amount(statement, row);
      const std::string type = card ? (amount.is_negative() ? "CREDIT CARD" : "CCARD REFUND")
                                    : (amount.is_negative() ? "CHECK" : "DEPOSIT");
      const std::optional<std::string> account = offset_account(statement, row, amount, options, codes);
      if (!account) {
        // Counting goes on to the last row, so the refusal gives the full number instead of
        // stopping at the first.
        ++without_account;
        continue;
      }
      cp1252_name(*account, "account name");
      const std::string date = iif_date(*row.date, options.iif_date_format());
      const std::string row_memo = memo(statement, row, marked);
      text += line({"TRNS", type, date, bank_account, "", plain_money(amount), "", row_memo});
      // The two amounts cancel: a payment of -12.50 writes -12.50 against the bank account and
      // 12.50 here.
      text += line({"SPL", type, date, *account, "", plain_money(-amount), "", row_memo});
      text += line({"ENDTRNS"});
    }
  }
  if (without_account > 0) throw uncoded(without_account);
  // Every name passed the code-page test and the memos are ASCII.
  return encode_cp1252(text).value();
}

}  // namespace cw
