/*
 * Writes a batch's invoices as tab-separated IIF transactions, one block for each document that
 * yields a bill record. A block is a TRNS line with the negated total, SPL lines for the printed
 * parts and taxes, and ENDTRNS. The amounts are summed as the lines are made and must equal the
 * total before the block is closed. A refusal throws out of the whole export, so no partial file
 * is returned. The list of documents flagged as not a cost is gathered by a separate walk over the
 * same batch.
 */
#include "engine/documents/exports/bills.h"

#include "engine/core/decimal.h"
#include "engine/documents/exports/internal/invoice_values.h"
#include "engine/documents/invoice_totals.h"
#include "engine/documents/wire_members.h"
#include "engine/export/flat/cp1252.h"
#include "engine/export/flat/signing.h"
#include "engine/export/marked.h"
#include "engine/export/refusal.h"

namespace cw::documents {
namespace {

// Both header lines share this column list, and line_text must write its fields in the same order.
// TRNSTYPE is the fixed word BILL there.
constexpr std::string_view kFields = "TRNSTYPE\tDATE\tACCNT\tNAME\tAMOUNT\tDOCNUM\tMEMO";

// The reference members borrow the strings of the invoice being written, so a BillLine must not
// outlive them; here each is turned into text in the statement that creates it.
struct BillLine {
  std::string_view kind;  // "TRNS" or "SPL"
  const std::string& date;
  std::string account;
  const std::string& vendor;
  std::string amount;
  const std::string& number;
  const std::string& memo;
};

std::string line_text(const BillLine& line) {
  return std::string(line.kind) + "\tBILL\t" + line.date + "\t" + line.account + "\t" + line.vendor + "\t" +
         line.amount + "\t" + line.number + "\t" + line.memo;
}

}  // namespace

std::vector<std::string> not_a_cost(const Json& wire) {
  std::vector<std::string> refs;
  for (const Json& document : list_member(wire, "documents")) {
    const Json& records = list_member(document, "records");
    // The empty test must come before front() is called, which is undefined on an empty list.
    // Records after the first are not looked at.
    if (optional_member(document, "kind") != "invoice" || records.empty()) continue;
    if (internal::flagged_not_a_cost(records.front()))
      refs.push_back(text_of(required_member(document, "document_ref")));
  }
  return refs;
}

std::string bills_iif(const Json& wire, const BillCodes& codes, bool override, std::string_view date_format) {
  std::vector<std::string> lines = {"!TRNS\t" + std::string(kFields), "!SPL\t" + std::string(kFields), "!ENDTRNS"};
  int bills = 0;
  for (const Json& document : list_member(wire, "documents")) {
    const Json* record = internal::bill_record(document);
    // A document without a bill record is left out quietly, before the checks that can refuse, so
    // it needs neither a pass nor a coding.
    if (record == nullptr) continue;
    const bool passed = optional_member(document, "disposition") == "PASS";
    if (!passed && !override) throw ExportRefused(std::string(NOT_PASSED_IIF));
    const auto coding = codes.find(text_of(required_member(document, "document_ref")));
    if (coding == codes.end()) throw ExportRefused(std::string(NO_CODING));
    const internal::NamedValues values(*record);
    std::vector<const Json*> parts = internal::printed_parts(values);
    // Amounts added after the total count only beside printed parts. With no printed part the list
    // stays empty, and the invoice is refused below instead of being built from additions alone.
    if (!parts.empty()) {
      for (const Json* added : internal::added_after_total(values)) parts.push_back(added);
    }
    const Json* total_value = values.find("total");
    const Json* date_value = values.find("date");
    if (total_value == nullptr || parts.empty() || date_value == nullptr) throw ExportRefused(std::string(NOT_A_BILL));

    const std::string date = internal::format_date(internal::date_value(*date_value), date_format);
    const Decimal total = internal::money_value(*total_value);
    const std::string memo =
        (passed ? std::string() : std::string(MEMO_MARKER)) + ascii_text(internal::document_name(document));
    const Json* number_value = values.find("invoice_number");
    const std::string number =
        number_value == nullptr ? std::string() : ascii_text(text_of(required_member(*number_value, "value")));
    const std::string vendor = ascii_text(coding->second.vendor);

    // The total is negated so that the block balances to zero: a 113.00 invoice with a 100.00
    // subtotal and 13.00 tax writes -113.00, 100.00 and 13.00.
    lines.push_back(line_text(
        {"TRNS", date, ascii_text(coding->second.payable_account), vendor, (-total).to_string(), number, memo}));
    Decimal sum = Decimal::from_int(0, 2);
    const std::string expense_account = ascii_text(coding->second.expense_account);
    for (const Json* part : parts) {
      const Decimal amount = internal::money_value(*part);
      sum += amount;
      lines.push_back(line_text({"SPL", date, expense_account, vendor, amount.to_string(), number, memo}));
    }
    const std::string tax_account = ascii_text(coding->second.tax_account);
    // A tax that was not printed gets no line. With a 100.00 subtotal, 7.00 PST and another tax of
    // 5.00, the expense account receives 100.00 and 7.00 on separate lines and the tax account
    // 5.00.
    for (const TaxName name : TAX_NAMES) {
      const Json* tax_value = values.find(to_name(name));
      if (tax_value == nullptr) continue;
      const Decimal tax = internal::money_value(*tax_value);
      sum += tax;
      // PST is never recoverable: it is part of the cost, never a tax claimed back.
      const std::string& account = name == TaxName::kPst ? expense_account : tax_account;
      lines.push_back(line_text({"SPL", date, account, vendor, tax.to_string(), number, memo}));
    }
    // The comparison is exact, with no rounding allowance: parts of 112.99 against a total of
    // 113.00 refuse the export.
    if (sum != total) throw ExportRefused(std::string(PARTS_DO_NOT_ADD));
    lines.push_back("ENDTRNS");
    ++bills;
  }
  // Without this, a batch with no bills would give a file holding only the three header lines.
  if (bills == 0) throw ExportRefused(std::string(NO_BILL));
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // Every field went through ascii_text, so each character has its byte.
  const std::optional<std::string> bytes = encode_cp1252(text);
  if (!bytes) throw InvalidValue("a bills file character has no code page 1252 byte");
  return *bytes;
}

}  // namespace cw::documents
