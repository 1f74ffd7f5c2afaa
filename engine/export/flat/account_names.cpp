/*
 * Finds the QuickBooks account names a posting row needs and refuses those that cannot be used.
 * posting_account and offset_account look names up in the export options; plain_name and
 * cp1252_name check a name's characters and return it unchanged. no_chart and uncoded build a
 * refusal for the caller to throw.
 */
#include "engine/export/flat/account_names.h"

#include "engine/core/unicode.h"
#include "engine/export/flat/cp1252.h"
#include "engine/export/text.h"

namespace cw {

std::string plain_name(const std::string& name, std::string_view what) {
  for (const char c : name) {
    // Without the cast, a platform with signed char would see UTF-8 bytes from 0x80 up as
    // negative, and accented names would fail the test below 32.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      throw ExportRefused("The " + std::string(what) + " holds a tab, a line break or a control character.");
    }
  }
  return name;
}

std::string cp1252_name(const std::string& name, std::string_view what) {
  // Needed besides the code-page test: Windows-1252 has a byte for a tab, which would split a
  // field of the tab-separated IIF line.
  plain_name(name, what);
  if (!encode_cp1252(name)) {
    throw ExportRefused("The " + std::string(what) +
                        " holds a character an IIF file cannot carry. Rename it in QuickBooks, import the chart again, "
                        "or post it directly.");
  }
  return name;
}

ExportRefused no_chart() {
  return ExportRefused(
      "QuickBooks matches accounts by name, so a QuickBooks file needs this client's chart of accounts. Choose the "
      "run's client and import its chart first.");
}

std::string posting_account(const Statement& statement, const ExportOptions& options) {
  const auto found = options.bank_accounts().find(statement.account_key_id.value_or(""));
  // An absent entry and an empty name are refused alike. bank_accounts() must return the same map
  // at each call, or the iterators could not be compared.
  if (found == options.bank_accounts().end() || found->second.empty()) {
    throw ExportRefused(statement_label(statement) +
                        ": choose which of the client's QuickBooks accounts this statement belongs to (the client's "
                        "bank accounts), then export again.");
  }
  return found->second;
}

std::optional<std::string> offset_account(const Statement& statement, const Row& row, const Decimal& amount,
                                          const ExportOptions& options, const Codes& codes) {
  if (const RowCode* code = confirmed_code(codes, statement.ref, row.index)) {
    const auto found = options.account_names().find(code->account);
    // A confirmed row never goes to an uncategorised account.
    if (found == options.account_names().end()) {
      throw ExportRefused(statement_label(statement) + ", row " + std::to_string(row.index + 1) +
                          ": its account head is not in this client's chart of accounts. Choose another, or import "
                          "the chart again.");
    }
    return found->second;
  }
  // The caller decides what an empty result means; iif_file counts such rows and then refuses.
  return amount.is_negative() ? options.uncoded_out() : options.uncoded_in();
}

ExportRefused uncoded(std::int64_t count) {
  return ExportRefused(std::to_string(count) +
                       " row(s) have no confirmed account head. Code them, or choose the uncategorised accounts they "
                       "should go to for this export.");
}

}  // namespace cw
