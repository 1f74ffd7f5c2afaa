/*
 * Looks up the code a person confirmed for a row, and checks given export settings before an
 * ExportOptions holds them. create does the checking and hands a refusal back as a value, while
 * make runs create and throws it. Only the date layout and the bank ids are checked here; account
 * names pass through as given.
 */
#include "engine/export/flat/options.h"

#include "engine/core/regex.h"

namespace cw {

const RowCode* confirmed_code(const Codes& codes, std::string_view statement_ref, std::int64_t row_index) {
  const auto statement = codes.find(std::string(statement_ref));
  if (statement == codes.end()) return nullptr;
  const auto row = statement->second.find(row_index);
  // The pointer leads into codes itself, so it is good only as long as that map entry.
  return row == statement->second.end() ? nullptr : &row->second;
}

Expected<ExportOptions, InvalidValue> ExportOptions::create(ExportOptionsFields fields) {
  bool known_layout = false;
  for (const auto& [key, pattern] : IIF_DATE_FORMATS) known_layout = known_layout || key == fields.iif_date_format;
  if (!known_layout) return Unexpected(InvalidValue("iif_date_format must be MM/DD/YYYY or DD/MM/YYYY"));
  static const Regex bank_id("[0-9]{1,10}");
  for (const auto& [institution, value] : fields.intu_bid) {
    if (!bank_id.fullmatch(value)) return Unexpected(InvalidValue("an INTU.BID value is one to ten digits"));
  }
  return ExportOptions(std::move(fields));
}

ExportOptions ExportOptions::make(ExportOptionsFields fields) {
  Expected<ExportOptions, InvalidValue> options = create(std::move(fields));
  if (!options) throw options.error();
  return std::move(options).value();
}

}  // namespace cw
