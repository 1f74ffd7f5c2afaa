#include "engine/ledger/publish/records.h"

#include "engine/core/hashing.h"
#include "engine/core/unicode.h"

namespace cw::publish {

const std::array<CodeEntry, 29> SENTENCES = {{
    {Code::kNotInBatch, "document_not_in_batch", "This document is not part of the batch."},
    {Code::kNotPass, "document_did_not_pass",
     "This document did not pass its arithmetic check. It is published only with the override, and its memo then "
     "starts NOT RECONCILED."},
    {Code::kNoControls, "document_printed_nothing_to_check",
     "This document printed only a total, with nothing to check it against. It is published only with the "
     "override, and its memo then starts NOT RECONCILED."},
    {Code::kNotCoded, "document_not_coded", "Confirm the vendor and the expense account for this document first."},
    {Code::kTaxPrinted, "tax_coded_line_not_published",
     "This document prints a sales tax line. A ledger may recompute tax from a rate and change the printed "
     "figures, so documents with tax are not published directly yet. Export the bills file instead."},
    {Code::kNoFigures, "printed_figures_missing",
     "The printed total or date was not read, so this document cannot be published."},
    {Code::kPartsDiffer, "printed_parts_do_not_add_to_total",
     "The printed parts of this document do not add to its printed total."},
    {Code::kSubCent, "value_finer_than_a_cent",
     "This document holds a money value finer than a cent. It is not rounded."},
    {Code::kDuplicate, "possible_duplicate",
     "This document is flagged as a possible duplicate. Leave it out of this publish, or check it first."},
    {Code::kMonthLocked, "document_month_locked",
     "This document's month is locked for this client. Reopen the month with a reason before publishing it."},
    {Code::kAccountMissing, "account_not_in_ledger", "The ledger has no account with this exact name."},
    {Code::kAccountAmbiguous, "account_name_ambiguous", "Several ledger accounts carry this name; use the full name."},
    {Code::kNewVendor, "new_vendor_to_create",
     "New vendor to create. Confirm it, or choose an existing vendor for this supplier."},
    {Code::kVendorAmbiguous, "vendor_name_ambiguous", "Several ledger vendors carry exactly this name; choose one."},
    {Code::kVendorMappingStale, "vendor_mapping_not_in_ledger",
     "The vendor chosen before for this supplier is no longer in the ledger. Choose again."},
    {Code::kNoTaxCode, "non_taxable_code_not_named",
     "Name the ledger's non-taxable tax code. Without it the ledger applies a default code and may add tax to the "
     "printed total."},
    {Code::kTaxCodeMissing, "tax_code_not_in_ledger", "The ledger has no tax code with this exact name."},
    {Code::kTaxCodeTaxable, "tax_code_is_taxable",
     "This tax code is taxable (or its rate could not be read); name one that is not."},
    {Code::kNoPaymentAccount, "payment_account_not_named",
     "Choose the bank or card account the expense was paid from."},
    {Code::kPaymentAccountKind, "payment_account_not_bank_or_card",
     "An expense is paid from a bank or credit card account."},
    {Code::kNothingSelected, "nothing_selected", "Choose at least one document to publish."},
    {Code::kNumberTooLong, "invoice_number_too_long_for_ledger",
     "The printed invoice number is longer than the ledger accepts. It is not shortened; enter the bill by hand "
     "or export the bills file."},
    {Code::kTaxNotSingle, "tax_line_not_publishable",
     "Xero takes a printed tax amount only from a document that passed its arithmetic check and prints exactly "
     "one tax line on a single subtotal. This one does not, so it is not published directly. Export the bills "
     "file instead."},
    {Code::kNoTaxRate, "tax_rate_not_named",
     "Name the Xero purchase tax rate for the printed tax line. The printed tax amount is sent with it, never an "
     "amount computed from the rate."},
    {Code::kTaxRateMissing, "tax_rate_not_in_ledger", "The ledger has no purchase tax rate with this exact name."},
    {Code::kTaxRateNotTaxable, "tax_rate_adds_no_tax",
     "This tax rate adds no tax; name the purchase rate the printed tax line belongs to."},
    {Code::kNotAnInvoice, "not_an_invoice_or_receipt", "Only invoices and receipts are published."},
    {Code::kNotACost, "not_a_cost",
     "Flagged not_a_cost (a payment, a transfer notice or an adjustment): not published, as the bills file "
     "leaves it out."},
    {Code::kNotRead, "document_not_read", "This document was not read, so there is nothing to publish."},
}};

std::string_view code_text(Code code) { return SENTENCES[static_cast<std::size_t>(code)].text; }

std::string_view sentence(std::string_view reason) {
  for (const auto& entry : SENTENCES) {
    if (entry.text == reason) return entry.sentence;
  }
  return {};
}

std::string item_key(std::string_view batch_id, std::string_view document_ref) {
  std::string key = "doc|";
  key += batch_id;
  key += '|';
  key += document_ref;
  return key;
}

std::string reference(std::string_view key) { return "KVQ-" + to_upper(sha256_hex(key).substr(0, 8)); }

namespace {

Json optional_text(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace

Json Planned::to_json() const {
  Json lines_json = Json::array();
  for (const Line& line : lines) {
    Json one = Json::object();
    one["account_id"] = line.account_id;
    one["account_name"] = line.account_name;
    one["amount"] = line.amount.plain();
    one["description"] = line.description;
    one["tax_code_id"] = line.tax_code_id;
    one["account_code"] = optional_text(line.account_code);
    one["tax_amount"] = line.tax_amount ? Json(line.tax_amount->plain()) : Json(nullptr);
    lines_json.push_back(std::move(one));
  }
  Json json = Json::object();
  json["item_key"] = item_key;
  json["document_ref"] = document_ref;
  json["kind"] = kind;
  json["vendor_name"] = vendor_name;
  json["vendor_id"] = optional_text(vendor_id);
  json["when"] = iso(when);
  json["number"] = number;
  json["lines"] = std::move(lines_json);
  json["total"] = total.plain();
  json["memo"] = memo;
  json["marked"] = marked;
  json["payment_account_id"] = optional_text(payment_account_id);
  json["payment_kind"] = optional_text(payment_kind);
  return json;
}

}  // namespace cw::publish
