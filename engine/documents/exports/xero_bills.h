#pragma once
// A batch of invoices as a CSV for Xero's bills import: tax-exclusive lines, one per
// printed part, the printed tax on the line it belongs to. Xero matches contacts,
// tax rates and accounts exactly and joins rows sharing an invoice number, so
// anything it would misread is refused by sentence, never approximated.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/documents/exports/bills.h"

namespace cw::documents {

inline constexpr std::string_view OUR_NUMBER_PREFIX = "KVQ-";

inline constexpr std::array<std::string_view, 25> XERO_BILL_COLUMNS = {
    "*ContactName",   "EmailAddress",    "POAddressLine1", "POAddressLine2",    "POAddressLine3",
    "POAddressLine4", "POCity",          "PORegion",       "POPostalCode",      "POCountry",
    "*InvoiceNumber", "*InvoiceDate",    "*DueDate",       "InventoryItemCode", "Description",
    "*Quantity",      "*UnitAmount",     "*AccountCode",   "*TaxType",          "TaxAmount",
    "TrackingName1",  "TrackingOption1", "TrackingName2",  "TrackingOption2",   "Currency"};

inline constexpr std::string_view NOT_PASSED_XERO =
    "An invoice in this selection did not pass its arithmetic check. Tick the override to export it; its description "
    "is then marked NOT RECONCILED.";

// Account codes by expense account name, from the client's chart.
using AccountCodes = std::map<std::string, std::string, std::less<>>;

struct XeroBillsOptions {
  // The Xero tax rate names for an invoice that prints its tax, and one that prints none.
  std::optional<std::string> tax_type = std::nullopt;
  std::optional<std::string> no_tax_type = std::nullopt;
  bool override = false;
  std::string date_format = "%d/%m/%Y";
};

// UTF-8 without a byte-order mark, CR LF after every row; a Status column in front
// of every row when an invoice was written under the override. Throws ExportRefused
// with the first sentence met.
std::string xero_bills_csv(const Json& wire, const BillCodes& codes, const AccountCodes& account_codes,
                           std::string_view batch_id, const XeroBillsOptions& options = {});

// "KVQ-" and the first eight hexadecimal digits, upper case, of SHA-256 of
// "<batch>|<ref>": the same invoice gets the same number on every export.
std::string our_invoice_number(std::string_view batch_id, std::string_view document_ref);

// The text unchanged; ExportRefused naming `what` when it holds a control character.
std::string one_line(std::string_view text, std::string_view what);

}  // namespace cw::documents
