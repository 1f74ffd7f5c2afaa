/*
 * Looks up an invoice record's values by name and turns them into the parts, charges, amounts and
 * dates a bill is built from. A caller picks the record with bill_record, indexes it with
 * NamedValues, takes the parts and then reads each one with money_value or date_value. The
 * pointers handed along look into the caller's Json, so that document must outlive them and stay
 * unchanged.
 */
#include "engine/documents/exports/internal/invoice_values.h"

#include <ctime>

#include "engine/core/errors.h"
#include "engine/documents/invoices.h"
#include "engine/documents/wire_members.h"

namespace cw::documents::internal {

NamedValues::NamedValues(const Json& record) {
  for (const Json& value : list_member(record, "values")) {
    const std::string name = text_of(required_member(value, "name"));
    // The index maps a name to its position in entries_, so a repeat overwrites the pointer held
    // there. Values total 5, date, total 7 leave two entries: total 7, then date.
    const auto [at, added] = place_of_.try_emplace(name, entries_.size());
    if (added) {
      entries_.emplace_back(name, &value);
    } else {
      entries_[at->second].second = &value;
    }
  }
}

const Json* NamedValues::find(std::string_view name) const {
  const auto found = place_of_.find(std::string(name));
  return found == place_of_.end() ? nullptr : entries_[found->second].second;
}

std::vector<const Json*> printed_parts(const NamedValues& values) {
  // A subtotal shuts out the section subtotals, so a caller that sums the parts does not add both
  // kinds together.
  if (const Json* subtotal = values.find("subtotal")) return {subtotal};
  std::vector<const Json*> parts;
  for (const auto& [name, value] : values.in_order()) {
    if (name.starts_with("section_subtotal_")) parts.push_back(value);
  }
  return parts;
}

std::vector<const Json*> added_after_total(const NamedValues& values) {
  std::vector<const Json*> added;
  for (const auto& [name, value] : values.in_order()) {
    if (name.starts_with(invoices::ADDED_AFTER_TOTAL)) added.push_back(value);
  }
  return added;
}

bool flagged_not_a_cost(const Json& record) {
  for (const Json& flag : list_member(record, "flags")) {
    if (flag == "not_a_cost") return true;
  }
  return false;
}

const Json* bill_record(const Json& document) {
  const Json& kind = optional_member(document, "kind");
  const Json& records = list_member(document, "records");
  // The empty test must come before front(), which needs at least one record.
  if (kind != "invoice" || records.empty()) return nullptr;
  return flagged_not_a_cost(records.front()) ? nullptr : &records.front();
}

Decimal money_value(const Json& value) { return Decimal::from_text(text_of(required_member(value, "value"))); }

Date date_value(const Json& value) {
  const std::optional<Date> date = parse_iso_date(text_of(required_member(value, "value")));
  if (!date) throw InvalidValue("an invoice date is not an ISO calendar date");
  return *date;
}

std::string format_date(const Date& date, std::string_view pattern) {
  std::tm parts{};
  // std::tm counts years from 1900 and months from 0, so 2027-01-02 is stored as 127, 0 and 2.
  parts.tm_year = static_cast<int>(date.year()) - 1900;
  parts.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  parts.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  char buffer[128];
  // strftime returns 0 when the text and its terminator do not fit the buffer, which gives an
  // empty string here.
  const std::size_t length = std::strftime(buffer, sizeof(buffer), std::string(pattern).c_str(), &parts);
  return std::string(buffer, length);
}

std::string document_name(const Json& document) {
  const Json& name = optional_member(document, "name");
  return name.is_null() ? std::string() : text_of(name);
}

}  // namespace cw::documents::internal
