#pragma once
// An invoice record's printed values as both bills files read them.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/json.h"

namespace cw::documents::internal {

// A record's values by name: a later value of one name wins, keeping the first one's place.
class NamedValues {
 public:
  explicit NamedValues(const Json& record);
  // The value object, or null when the record holds none of that name.
  const Json* find(std::string_view name) const;
  const std::vector<std::pair<std::string, const Json*>>& in_order() const { return entries_; }

 private:
  std::vector<std::pair<std::string, const Json*>> entries_;
  std::unordered_map<std::string, std::size_t> place_of_;
};

// The printed expense parts: "subtotal" alone, else every section subtotal in order.
std::vector<const Json*> printed_parts(const NamedValues& values);
// The tips and charges a document bills after its totals block, in order: expense parts
// that carry no tax of their own.
std::vector<const Json*> added_after_total(const NamedValues& values);
// The first record of an invoice document a bills file writes; null for a document
// that is not an invoice, holds no record, or whose first record is flagged not_a_cost.
const Json* bill_record(const Json& document);
bool flagged_not_a_cost(const Json& record);
// A value's decimal text as an exact decimal; InvalidValue for any other text.
Decimal money_value(const Json& value);
// A value's ISO date text as a date; InvalidValue for any other text.
Date date_value(const Json& value);
// The date written with a strftime pattern.
std::string format_date(const Date& date, std::string_view pattern);
// The person's file name, empty when empty or null.
std::string document_name(const Json& document);

}  // namespace cw::documents::internal
