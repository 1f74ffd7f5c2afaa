#include "engine/documents/gst_paper.h"

#include <fstream>
#include <sstream>

#include "engine/core/errors.h"
#include "engine/core/json.h"
#include "engine/core/unicode.h"

namespace cw::documents {
namespace {

Decimal decimal_of(const Json& value) {
  const std::string text = value.is_number_float() ? python_float_repr(value.get<double>())
                           : value.is_string()     ? value.get<std::string>()
                                                   : dumps(value);
  const std::optional<Decimal> number = Decimal::parse_number(text);
  if (!number) throw InvalidValue("the sales-tax table holds a value that is not a number");
  return *number;
}

}  // namespace

TaxCodes starter_codes(std::string_view province) {
  std::ifstream file(CW_SALES_TAX_PATH, std::ios::binary);
  if (!file) throw IoError("the sales-tax table could not be read");
  std::ostringstream content;
  content << file.rdbuf();
  const Json table = parse_json(content.str());
  const Json& rates = table.at("rates");
  const std::string key = to_upper(province);
  if (!rates.contains(key)) return {};
  const Decimal rate = decimal_of(rates.at(key));
  TaxCodes codes;
  for (const Json& entry : table.at("codes")) {
    codes.emplace_back(entry.at("code").get<std::string>(),
                       TaxCode{.rate = entry.at("taxable").get<bool>() ? rate : Decimal(),
                               .itc_share = decimal_of(entry.at("itc_share")),
                               .label = entry.at("label").get<std::string>()});
  }
  return codes;
}

}  // namespace cw::documents
