/*
 * Writes the invoices of a batch as bill lines in the column order of Xero's import. Each invoice
 * is checked in turn for its disposition, coding, printed parts, total, taxes, account code, tax
 * rates and number, and only then adds its lines. The first check that fails throws, so no partial
 * file is returned. Lines are held back until the last document is read, because one invoice
 * written under the override changes the columns of all rows.
 */
#include "engine/documents/exports/xero_bills.h"

#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/core/hashing.h"
#include "engine/core/unicode.h"
#include "engine/documents/exports/internal/invoice_values.h"
#include "engine/documents/exports/tables.h"
#include "engine/documents/invoice_totals.h"
#include "engine/documents/wire_members.h"
#include "engine/export/flat/csv_text.h"
#include "engine/export/flat/signing.h"
#include "engine/export/marked.h"
#include "engine/export/refusal.h"
#include "engine/export/text.h"

namespace cw::documents {
namespace {

// Eight hexadecimal digits keep 32 bits of the digest, which makes a short number but not a
// strictly unique one; the used_numbers check still applies to it.
constexpr std::size_t kNumberDigits = 8;

std::string several_taxes(const std::string& label) {
  return label +
         " prints more than one tax line, or tax over several sections. Tax is never split or added up here, so it is "
         "not written as a Xero bill: enter it in Xero by hand, or use the QuickBooks bills file.";
}
std::string no_account_code(const std::string& label) {
  return label +
         ": its expense account has no account code in this client's chart of accounts. Xero matches a bill line to "
         "an account by its code: add the code to the chart, or choose an account that has one.";
}
std::string no_tax_rate(const std::string& label) {
  return label +
         " prints its tax, so the Xero bills file needs the Xero tax rate that tax is recorded under, as the "
         "organisation names it. Enter it and export again.";
}
std::string no_no_tax_rate(const std::string& label) {
  return label +
         " prints no tax, so the Xero bills file needs the Xero tax rate for a bill with no tax, as the organisation "
         "names it. Enter it and export again.";
}
std::string shared_number(const std::string& number) {
  return "Two invoices in this file share the invoice number " + number +
         ", and Xero would combine them into one bill. Export them separately, or enter one by hand.";
}

// A rate that is unset, empty or only blanks counts as not given.
bool usable(const std::optional<std::string>& rate) { return rate && !strip(*rate).empty(); }

// The status is kept beside the cells, since whether a Status column is written is known only
// after the last document.
struct XeroLine {
  std::string status;
  std::vector<std::string> cells;
};

}  // namespace

std::string our_invoice_number(std::string_view batch_id, std::string_view document_ref) {
  // The bar keeps the two parts distinct: batch "a" with ref "bc" and batch "ab" with ref "c"
  // would otherwise hash the same text.
  const std::string digest = sha256_hex(std::string(batch_id) + "|" + std::string(document_ref));
  return std::string(OUR_NUMBER_PREFIX) + to_upper(digest.substr(0, kNumberDigits));
}

std::string one_line(std::string_view text, std::string_view what) {
  // Bytes of a multi-byte character are all 128 or more, so a byte test finds every control.
  for (const char c : text) {
    // Where char is signed, bytes from 128 up are negative and would pass as less than 32, so
    // accented letters would be refused without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      throw ExportRefused("The " + std::string(what) + " holds a tab, a line break or a control character.");
    }
  }
  return std::string(text);
}

std::string xero_bills_csv(const Json& wire, const BillCodes& codes, const AccountCodes& account_codes,
                           std::string_view batch_id, const XeroBillsOptions& options) {
  // Covers the whole batch before any line is built, including documents that the loop then skips
  // as not being bills.
  refuse_sub_cent(wire);
  std::vector<XeroLine> lines;
  std::unordered_set<std::string> used_numbers;
  bool marked = false;
  for (const Json& document : list_member(wire, "documents")) {
    const Json* record = internal::bill_record(document);
    if (record == nullptr) continue;
    const std::string ref = text_of(required_member(document, "document_ref"));
    const std::string name = internal::document_name(document);
    const std::string label = name.empty() ? "Document " + ref : name;
    const bool passed = optional_member(document, "disposition") == "PASS";
    // Without the override, one invoice that did not pass refuses the whole file instead of being
    // left out of it.
    if (!passed && !options.override) throw ExportRefused(std::string(NOT_PASSED_XERO));
    const auto coding = codes.find(ref);
    if (coding == codes.end()) throw ExportRefused(std::string(NO_CODING));

    const internal::NamedValues values(*record);
    std::vector<Decimal> taxes;
    for (const TaxName tax_name : TAX_NAMES) {
      if (const Json* tax = values.find(to_name(tax_name))) taxes.push_back(internal::money_value(*tax));
    }
    std::vector<const Json*> parts = internal::printed_parts(values);
    const Json* total_value = values.find("total");
    // A total alone is the one part, unless a printed tax line says otherwise.
    if (parts.empty() && taxes.empty() && total_value != nullptr) parts.push_back(total_value);
    // A tip or charge billed after the totals block is a line of its own, taxed by none.
    const std::vector<const Json*> added = parts.empty() || parts.front() == total_value
                                               ? std::vector<const Json*>{}
                                               : internal::added_after_total(values);
    const Json* date_value = values.find("date");
    // Total, parts and date are all needed below, where the total and date pointers are
    // dereferenced without another test.
    if (total_value == nullptr || parts.empty() || date_value == nullptr) throw ExportRefused(std::string(NOT_A_BILL));

    std::vector<Decimal> amounts;
    Decimal sum = Decimal::from_int(0, 2);
    for (const Json* part : parts) {
      amounts.push_back(internal::money_value(*part));
      sum += amounts.back();
    }
    std::vector<Decimal> added_amounts;
    for (const Json* part : added) {
      added_amounts.push_back(internal::money_value(*part));
      sum += added_amounts.back();
    }
    for (const Decimal& tax : taxes) sum += tax;
    // Parts, later charges and taxes must add up exactly to the printed total: 100.00 with a 5.00
    // tip and 8.00 tax needs a total of 113.00. Nothing is rounded and no difference is tolerated.
    if (sum != internal::money_value(*total_value)) throw ExportRefused(std::string(PARTS_DO_NOT_ADD));

    std::vector<Decimal> charged;
    for (const Decimal& tax : taxes) {
      // A tax line printed as zero does not count as tax, so an invoice with 8.00 and 0.00 has a
      // single tax.
      if (!tax.is_zero()) charged.push_back(tax);
    }
    // One tax on one part is accepted, and so are several parts with no tax. Taxes of 8.00 and
    // 2.00 are refused, as is a tax of 8.00 over two sections. Charges added after the total are
    // not counted as parts here.
    if (charged.size() >= 2 || (charged.size() == 1 && parts.size() > 1)) throw ExportRefused(several_taxes(label));

    const auto account_code = account_codes.find(coding->second.expense_account);
    if (account_code == account_codes.end() || account_code->second.empty())
      throw ExportRefused(no_account_code(label));
    // The rate follows the tax actually charged, so an invoice whose only tax line is zero uses
    // the rate for no tax.
    const std::optional<std::string>& rate = charged.empty() ? options.no_tax_type : options.tax_type;
    if (!usable(rate)) throw ExportRefused(charged.empty() ? no_no_tax_rate(label) : no_tax_rate(label));
    // A taxed invoice with a tip needs both rates, because the tip is written as a line without
    // tax.
    if (!added_amounts.empty() && !usable(options.no_tax_type)) throw ExportRefused(no_no_tax_rate(label));

    const Json* printed_number = values.find("invoice_number");
    const std::string number = printed_number != nullptr
                                   ? one_line(text_of(required_member(*printed_number, "value")), "invoice number")
                                   : our_invoice_number(batch_id, ref);
    // The set spans the whole file and ignores case, so "inv-7" and "INV-7" clash. Numbers made by
    // our_invoice_number go through the same test.
    if (!used_numbers.insert(case_fold(number)).second) throw ExportRefused(shared_number(number));

    const std::string status = record_status(document, *record);
    marked = marked || !passed;
    const std::string vendor = one_line(coding->second.vendor, "vendor name");
    const std::string tax_rate = one_line(*rate, "tax rate");
    const std::string date = internal::format_date(internal::date_value(*date_value), options.date_format);
    // The marker is put in front before neutralise runs, so the finished description is what gets
    // treated.
    const std::string description = neutralise((passed ? std::string() : std::string(MEMO_MARKER)) + ascii_text(name));
    // With no tax charged the cell stays empty rather than showing zero. Otherwise charged holds
    // exactly one tax, as the check above refuses more.
    const std::string tax_amount = charged.empty() ? std::string() : plain_money(charged.front());
    const std::string untaxed = added_amounts.empty() ? std::string() : one_line(*options.no_tax_type, "tax rate");
    std::vector<std::tuple<Decimal, std::string, std::string>> billed;
    // The tax amount is copied to each part's line, which is correct only because a charged tax
    // implies a single part by this point. Loosening that check would bill the tax more than once.
    for (const Decimal& amount : amounts) billed.emplace_back(amount, tax_rate, tax_amount);
    for (const Decimal& amount : added_amounts) billed.emplace_back(amount, untaxed, std::string());
    for (const auto& [amount, line_rate, line_tax] : billed) {
      // The 25 cells follow XERO_BILL_COLUMNS by position: the vendor is 1st, the number 11th, the
      // date 12th and the description 15th. The empty strings hold the places of columns left
      // blank, so none may be dropped.
      lines.push_back(XeroLine{.status = status,
                               .cells = {neutralise(vendor),
                                         "",
                                         "",
                                         "",
                                         "",
                                         "",
                                         "",
                                         "",
                                         "",
                                         "",
                                         neutralise(number),
                                         date,
                                         "",
                                         "",
                                         description,
                                         "1",
                                         plain_money(amount),
                                         neutralise(account_code->second),
                                         neutralise(line_rate),
                                         line_tax,
                                         "",
                                         "",
                                         "",
                                         "",
                                         ""}});
    }
  }
  // A batch with no bill to write is refused, so a file holding only a header is not produced.
  if (lines.empty()) throw ExportRefused(std::string(NO_BILL));
  std::vector<std::string> header;
  if (marked) header.emplace_back("Status");
  for (std::string_view title : XERO_BILL_COLUMNS) header.emplace_back(title);
  std::string out = csv_record(header);
  for (XeroLine& line : lines) {
    // Once the file is marked, lines of passed invoices get their status too, so all rows match
    // the longer header.
    if (marked) line.cells.insert(line.cells.begin(), line.status);
    out += csv_record(line.cells);
  }
  return out;
}

}  // namespace cw::documents
