// What follows a document's close: a total printed again there is the document's own
// only where every other line between is its own or one a document prints after its
// total (a card slip, a till's lines, a remittance stub, its terms, the money settling
// it). Another business, another kind of document, another reference, a fee billed or
// a credit printed there is another document's, refused as several; genuine receipts and
// invoices printing their slips, stubs and terms after their totals are one document.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

const std::vector<std::string> kHead = {"Harbour Plumbing", "INVOICE", "Invoice No: 1001", "Date: 2024-05-10"};
const std::vector<std::string> kBlock = {"Service call 100.00", "Subtotal 100.00", "GST 5.00", "Total 105.00"};
const std::vector<std::string> kInvoice = with(kHead, kBlock);

// The lines another document prints with only the first one's total again.
std::vector<std::string> echo(std::vector<std::string> lines) { return with(lines, {"Total 105.00"}); }

// Each shape printed below the invoice's total on its page (no page to split after) and
// heading the next page (another document after page 1).
void add_both(std::vector<AdversaryCase>& cases, const std::string& what, const std::vector<std::string>& lines) {
  static std::deque<std::string> names;  // the cases keep their names' text
  names.push_back(what + ", below the invoice's total");
  cases.push_back(bound(names.back().c_str(), printed({with(kInvoice, lines)}), std::vector<int>{}));
  names.push_back(what + ", heading the next page of its print run");
  cases.push_back(bound(names.back().c_str(), printed({with(kInvoice, {"Page 1 of 2"}), with(lines, {"Page 2 of 2"})}),
                        std::vector<int>{1}));
}

std::vector<AdversaryCase> bound_cases() {
  std::vector<AdversaryCase> cases;
  // Another business, named in any shape, printing only the same total.
  for (const char* name : {"Marco's", "MARCO'S PIZZA Tel. 613-555-0199", "A1 Plumbing", "Centre de rénovation Laval",
                           "Garage Tremblay et fils", "The Keg", "COSTCO WHOLESALE #541", "Rogers"}) {
    add_both(cases, std::string("another business, ") + name, echo({name}));
    add_both(cases, std::string("another business with its date, ") + name, echo({name, "Date: 2024-05-17"}));
  }
  // Another kind of document or another reference, each with its date.
  for (const char* kind : {"QUOTE", "QUOTATION", "ESTIMATE", "PURCHASE ORDER", "PACKING SLIP", "DELIVERY RECEIPT",
                           "INVOICE", "RECEIPT", "Work Order WO-5531", "Job # 4471", "Order No. SO-5531"}) {
    add_both(cases, std::string("another document, ") + kind, echo({kind, "Date: 2024-05-17"}));
  }
  // Fees billed as items, their figures in the amount column with a reference or a date.
  add_both(cases, "a returned cheque's fee and a late charge billed, then their total",
           echo({"Returned cheque fee (cheque 221) 45.00", "Late payment charge, May 60.00"}));
  add_both(cases, "a minimum service call billed with its date, then its total",
           echo({"Minimum service call, 2024-05-17 105.00"}));
  // A credit of the whole amount, in each way a page prints one.
  for (const char* credit : {"Total 105.00 Credit", "Credit 105.00", "Total Credit 105.00", "Total 105.00 CREDIT",
                             "Total CR 105.00", "CR 105.00", "Total 105.00 -", "105.00 -", "Total 105.00\u2013",
                             "Total \u2013105.00", "105.00 CREDIT"}) {
    add_both(cases, std::string("a credit printed ") + credit, {"Invoice No: 1001", credit});
  }
  // A carrier page 1 names under "Ship Via:", its own bill after the invoice.
  const std::vector<std::string> shipped = with({"Harbour Plumbing", "Invoice No: 1001", "Date: 2024-05-10",
                                                 "Ship Via:", "Purolator"},
                                                kBlock);
  cases.push_back(bound("the carrier named under Ship Via, its bill below the invoice",
                        printed({with(shipped, echo({"Purolator"}))}), std::vector<int>{}));
  cases.push_back(bound("the carrier named under Ship Via, its bill on the next page",
                        printed({with(shipped, {"Page 1 of 2"}), with(echo({"Purolator"}), {"Page 2 of 2"})}), std::vector<int>{1}));
  return cases;
}

TEST_F(InvoiceKit, AnEchoWithALineNotItsOwnIsAnotherDocument) { expect_held(bound_cases()); }

// A till receipt closing at 26.25 on its first page.
const std::vector<std::string> kTill = {"MAPLE GROVE MARKET", "123 Main St, Halifax NS B3H 1A1", "Receipt No: 20417",
                                        "Date: 2024-05-10",   "APPLES 2 LB 5.00",                "BREAD 20.00",
                                        "SUBTOTAL 25.00",     "GST 1.25",                        "TOTAL 26.25"};
// Its card slip.
const std::vector<std::string> kSlip = {"VISA **** **** **** 4421", "PURCHASE", "Total 26.25", "APPROVED AUTH 01822C",
                                        "CUSTOMER COPY"};

std::vector<AdversaryCase> genuine_cases() {
  std::vector<AdversaryCase> cases;
  static std::deque<std::string> names;
  for (const char* word : {"PURCHASE", "SALE", "VENTE", "ACHAT"}) {
    std::vector<std::string> slip = kSlip;
    slip[1] = word;
    names.push_back(std::string("a receipt, its card slip on page 2 headed ") + word);
    cases.push_back(genuine(names.back().c_str(),
                            printed({kTill, with({"MAPLE GROVE MARKET", "Receipt No: 20417"}, slip)}), "26.25"));
  }
  cases.push_back(genuine("a receipt, its card slip below its total",
                          printed({with(with(kTill, {"VISA 26.25"}),
                                        with(kSlip, {"CARDHOLDER WILL PAY CARD ISSUER ABOVE AMOUNT PURSUANT TO "
                                                     "CARDHOLDER AGREEMENT",
                                                     "Retain this copy for your records"}))}),
                          "26.25"));
  cases.push_back(genuine("a receipt, the merchant's copy of its slip below, in French",
                          printed({with(kTill, {"VISA **** 4421", "ACHAT", "Montant 26.25", "APPROUVÉ AUTOR 01822C",
                                                "Terminal 0042871 Réf. 000123", "COPIE DU MARCHAND"})}),
                          "26.25"));
  cases.push_back(genuine("a receipt paid by debit, its slip's entry method, account and cash back",
                          printed({with(kTill, {"INTERAC **** 7710", "Entry: Chip", "Account: Chequing",
                                                "PURCHASE 26.25", "CASH BACK 20.00", "TOTAL 46.25",
                                                "APPROVED 220417", "Cashier: 14 Lane 3"})}),
                          "26.25"));
  cases.push_back(genuine("a receipt's till lines after its total, then the total again",
                          printed({with(kTill, {"Store 541 Till 3 Trans 20931", "Date: 2024-05-10",
                                                "Receipt No: 20417", "Balance Due 26.25", "CASH 30.00",
                                                "CHANGE 3.75"})}),
                          "26.25"));
  cases.push_back(genuine(
      "an invoice, its stub on page 2 naming its own business",
      printed({kInvoice, {"PAYMENT STUB", "Please detach and return with payment", "Harbour Plumbing",
                          "Invoice No: 1001", "Amount Due 105.00", "Amount enclosed: ________"}}),
      "105.00"));
  cases.push_back(genuine(
      "an invoice, its stub on page 2 remitted to its parent company",
      printed({kInvoice, {"Please detach and return with payment", "Remit To:", "Westbrook Holdings Inc.",
                          "PO Box 1234, Halifax NS B3J 2K9", "Invoice No: 1001", "Invoice Date: 2024-05-10",
                          "Customer No: C-2291",
                          "Amount Due 105.00", "Amount enclosed: ________",
                          "Make cheques payable to Westbrook Holdings Inc."}}),
      "105.00"));
  cases.push_back(genuine(
      "an invoice, a page of its terms, then its stub printing the total again",
      printed({with(kInvoice, {"Page 1 of 3"}),
               {"Terms and Conditions", "Payment is due within 30 days of the invoice date.",
                "Overdue accounts are charged interest at 2% per month.", "Returned cheques: $45.00",
                "Page 2 of 3"},
               {"REMITTANCE ADVICE", "Invoice No: 1001", "Invoice Date: 2024-05-10", "Amount Due 105.00",
                "Page 3 of 3"}}),
      "105.00"));
  cases.push_back(genuine("an invoice continued on page 2 of 2, printing its total again",
                          printed({with(kInvoice, {"Page 1 of 2"}),
                                   {"Harbour Plumbing", "Invoice No: 1001 (continued)", "Date: 2024-05-10",
                                    "Total 105.00", "Page 2 of 2"}}),
                          "105.00"));
  cases.push_back(genuine("a bilingual total printed twice",
                          printed({with(with({"Plomberie Laval Inc.", "FACTURE / INVOICE", "Facture no F-118",
                                              "Date : 2024-05-10", "Entretien / Service 100.00"},
                                             {"Sous-total / Subtotal 100.00", "TPS / GST 5.00"}),
                                        {"Total 105.00", "Montant dû / Amount due 105.00"})}),
                          "105.00"));
  cases.push_back(genuine("a reminder of the invoice's amount on its next page",
                          printed({kInvoice, {"REMINDER - PAST DUE", "Invoice No: 1001", "Due Date: 2024-06-09",
                                              "Amount Due 105.00", "Please remit at your earliest convenience."}}),
                          "105.00"));
  // A charge billed after the total, then the total now due with it: one document, but
  // two figures under the one label and nothing saying which is its total.
  cases.push_back(genuine(
      "a past-due reprint, the late charge billed after the total",
      printed({with(kInvoice, {"Late payment charge (past due 30 days) 25.00", "Total Now Due 130.00"})}),
      "130.00"));
  return cases;
}

TEST_F(InvoiceKit, AnEchoWhoseEveryLineIsExplainedIsTheDocumentsOwn) { expect_held(genuine_cases()); }

// A file refused for a line after its close names that line, for a person to answer; with
// their answer that the pages are all the invoice's it is read as one and says so. Where
// its money makes it several, nothing is asked and no answer makes it one.
TEST_F(InvoiceKit, ARefusalForALineAfterTheCloseNamesItAndAnAnswerReadsTheFileAsOne) {
  struct Case {
    const char* what;
    fixture::Document document;
    std::optional<std::pair<int, std::string>> foreign;  // the page and text asked about
    const char* answered;                                // the disposition with the answer
  };
  const std::vector<Case> cases = {
      {"another business's name heading page 2", printed({kInvoice, echo({"Marco's"})}),
       std::pair{2, std::string("Marco's")}, "PASS"},
      {"another business's name below the close", printed({with(kInvoice, echo({"The Keg"}))}),
       std::pair{1, std::string("The Keg")}, "PASS"},
      {"a second invoice of another total on page 2",
       printed({kInvoice, {"Harbour Plumbing", "INVOICE", "Invoice No: 1002", "Date: 2024-05-17", "Service call 200.00",
                           "Subtotal 200.00", "GST 10.00", "Total 210.00"}}),
       std::nullopt, "FAILED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DocumentResult refused = read(c.document);
    EXPECT_EQ(refused.reason, kSeveralDocuments) << told(refused);
    ASSERT_EQ(refused.foreign_line.has_value(), c.foreign.has_value());
    if (c.foreign) {
      EXPECT_EQ(refused.foreign_line->page, c.foreign->first);
      EXPECT_EQ(refused.foreign_line->text, c.foreign->second);
    }
    const DocumentResult answered = read(c.document, As::kPdf, ReadOptions{.one_document = true});
    EXPECT_EQ(to_name(answered.disposition), c.answered) << told(answered);
    EXPECT_FALSE(answered.foreign_line.has_value());
    EXPECT_NE(std::find(answered.findings.begin(), answered.findings.end(), "pages_one_document_by_answer"),
              answered.findings.end());
    if (std::string(c.answered) == "PASS") {
      EXPECT_EQ(answered.records.at(0).money("total"), Decimal::from_text("105.00"));
    } else {
      EXPECT_EQ(answered.reason, kSeveralDocuments);
    }
  }
}

// An invoice drawn one string a line, as many invoicing programs write their PDFs: its
// words, not its strings, are what the text layer holds.
TEST_F(InvoiceKit, AnInvoiceDrawnByLinesIsReadFromItsTextLayer) {
  const std::vector<std::string> lines = {"Lakeshore Plumbing & Heating Inc.", "INVOICE", "Invoice No: 7710",
                                          "Invoice Date: 2024-05-10",         "Bill to: Dunmore Dental Clinic",
                                          "Description Amount",                "Replace kitchen faucet 100.00",
                                          "Subtotal 100.00",                   "GST 5.00",
                                          "Total 105.00",                      "Thank you for your business."};
  fixture::Page page;
  double y = 740.0;
  for (const std::string& line : lines) {
    page.words.push_back(fixture::TextItem{.text = line, .x = 72.0, .baseline = y});
    y -= 14.0;
  }
  const DocumentResult result = read(fixture::Document{.pages = {page}});
  EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayer);
  EXPECT_EQ(to_name(result.disposition), "PASS") << told(result);
}

}  // namespace
}  // namespace cw::documents
