/*
 * Supplies a complete January 2025 statement without rows, and single rows to put into it, so that
 * a test spells out just the fields it is about.
 */
#pragma once
// Export-view statements built in code for the text, file and writer tests.
#include <optional>
#include <string>

#include "engine/wire/view.h"

namespace cw::testing {

// The input reference is the part before the first dot: "document_3.s2" gives "document_3", and
// without a dot find returns npos, so the whole reference is used. Opening and closing differ by
// 100.00, so rows added to a statement must net to 100.00 for its balances to meet.
inline Statement bank_statement(const std::string& ref = "document_1") {
  return Statement{
      .ref = ref,
      .input_ref = ref.substr(0, ref.find('.')),
      .source_name = "statement.pdf",
      .disposition = "PASS",
      .support_status = "SUPPORTED",
      .document_kind = "bank_statement",
      .institution = "td",
      .detected_institution = std::nullopt,
      .product = "BUSINESS CHEQUING",
      .account_masked = "****12",
      .account_key_id = "0123456789ABCDEF",
      .currency = "CAD",
      .currency_note = "printed on statement",
      .currency_source = "printed",
      .period_start = make_date(2025, 1, 1),
      .period_end = make_date(2025, 1, 31),
      .page_count = 2,
      .acquisition_mode = "text_layer",
      .rows = {},
      .unreadable_count = 0,
      .opening = Decimal::from_text("1000.00"),
      .closing = Decimal::from_text("1100.00"),
      .checks = {},
      .findings = {},
      .chain_status = std::nullopt,
      .chain_reason = std::nullopt,
      .row_totals = {},
  };
}

// The date is stored both parsed and as given. A balance left out stays empty, which is not the
// same as a printed balance of zero.
inline Row row(std::int64_t index, const std::string& date, const std::string& description, const std::string& amount,
               std::string_view direction, const std::optional<std::string>& balance = std::nullopt) {
  return Row{.index = index,
             .page = 1,
             .date = parse_iso_date(date),
             .date_text = date,
             .description = description,
             .amount = Decimal::from_text(amount),
             .direction = std::string(direction),
             .balance = balance ? std::optional<Decimal>(Decimal::from_text(*balance)) : std::nullopt,
             .flags = {}};
}

}  // namespace cw::testing
