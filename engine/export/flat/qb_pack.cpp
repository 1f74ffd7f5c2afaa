/*
 * Sorts a statement's rows into five CSV texts by document kind and direction, then puts the
 * column header on each and encodes it. The checks on the whole statement come first, and a row is
 * written only once its offset account is known. Rows without one are counted to the end, so a
 * single refusal covers them all and no partial pack is returned.
 */
#include "engine/export/flat/qb_pack.h"

#include "engine/export/flat/account_names.h"
#include "engine/export/flat/csv_text.h"
#include "engine/export/flat/iif_file.h"
#include "engine/export/flat/qbo_file.h"
#include "engine/export/flat/signing.h"
#include "engine/export/text.h"

namespace cw {
namespace {

// Index into QB_PACK_FILES of a row's file; nothing is ever routed to journal.csv.
std::size_t file_of(bool card, std::string_view direction) {
  // The indexes follow QB_PACK_FILES, so reordering that array would misroute rows. On a card a
  // debit is a payment and goes to ccredits.csv (3), while a credit is a charge and goes to
  // ccharges.csv (2).
  if (card) return direction == DEBIT ? 3 : 2;
  return direction == DEBIT ? 0 : 1;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> qb_pack(const Statement& statement, bool marked,
                                                         const ExportOptions& options, const Codes& codes) {
  if (options.account_names().empty()) throw no_chart();
  const bool card = require_kind(statement) == CARD_STATEMENT;
  // The loop dereferences row.date without a test, so this has to run before it.
  require_dated(statement);
  std::array<std::string, QB_PACK_FILES.size()> bodies;
  std::int64_t without_account = 0;
  for (const Row& row : statement.rows) {
    const RowCode* code = confirmed_code(codes, statement.ref, row.index);
    const std::optional<std::string> account =
        offset_account(statement, row, signed_amount(statement, row), options, codes);
    if (!account) {
      ++without_account;
      continue;
    }
    plain_name(*account, "account name");
    bodies[file_of(card, row.direction)] += csv_record({
        iif_date(*row.date, options.iif_date_format()),
        "",
        code == nullptr ? "" : ascii_text(code->payee.value_or("")),
        *account,
        memo(statement, row, marked),
        plain_money(row.amount),
        code == nullptr ? "" : ascii_text(code->tax_code.value_or("")),
        "",
        "",
        "",
    });
  }
  if (without_account > 0) throw uncoded(without_account);
  const std::string header = csv_record(std::vector<std::string>(QB_PACK_HEADER.begin(), QB_PACK_HEADER.end()));
  std::vector<std::pair<std::string, std::string>> pack;
  for (std::size_t at = 0; at < QB_PACK_FILES.size(); ++at) {
    pack.emplace_back(std::string(QB_PACK_FILES[at]), utf16le_with_bom(header + bodies[at]));
  }
  return pack;
}

}  // namespace cw
