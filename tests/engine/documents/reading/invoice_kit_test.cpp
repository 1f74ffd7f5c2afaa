// The kit's invoices and till receipt read end to end through the document entry, from
// the files a supplier sends: a text-layer PDF, Word and Excel, and a photographed
// receipt through the OCR seam.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/hashing.h"
#include "engine/core/json.h"
#include "engine/documents/reading/read_document.h"
#include "engine/documents/serialize.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_office.h"
#include "tests/engine/documents/reading/invoice_kit.h"
#include "tests/support/fixture_placement.h"

namespace cw::documents {
namespace {

// Expected amounts are written as text, so no binary floating-point literal enters a comparison
// that has to hold to the cent.
Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// Looks in the first record alone and returns the first check with this id, or null where there is
// none. The pointer points into `result`, so the caller must keep the result in a named variable
// for as long as it uses the check; passing a temporary would leave it dangling.
const DocCheck* find_check(const DocumentResult& result, std::string_view id) {
  for (const DocCheck& check : result.records.at(0).checks) {
    if (check.check_id == id) return &check;
  }
  // Null is an answer tests rely on: the test of three bound invoices expects it as proof that no
  // arithmetic was recorded.
  return nullptr;
}

// The document with the word printing `from` on page `page` printing `to` instead.
fixture::Document changed(const fixture::Document& document, std::size_t page, const std::string& from,
                          const std::string& to) {
  // `from` must be the whole word as the page prints it, with its thousands comma ("1,047.69", not
  // "1047.69"). The page counts from zero, so 0 is the first page. The given document is left as
  // it was, which lets one clean document serve several cases.
  return fixture::with_text(document, page, fixture::word_index(document, page, from), to);
}

// The baseline for the tests below: the default ledger bills 997.80, its 5% tax is 49.89, and the
// two make 1,047.69. Changing the default ledger moves these figures, and with them the literals
// in the mutation and remittance slip tests.
TEST_F(InvoiceKit, TheCleanInvoiceFromItsTextLayerPasses) {
  const DocumentResult result = read(fixture::invoice(fixture::invoice_ledger()));
  EXPECT_EQ(result.disposition, DocDisposition::kPass) << result.reason.value_or("");
  EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayer);
  // The detail is compared as one whole string, so a change in the wording or the order of its
  // parts breaks the tests that name it.
  EXPECT_EQ(find_check(result, "invoice.arithmetic")->detail, "basis=label;taxes=gst");
  const Record& record = result.records.at(0);
  EXPECT_EQ(record.text("document_class"), "invoice");
  EXPECT_EQ(record.money("total"), dec("1047.69"));
  EXPECT_EQ(record.money("subtotal"), dec("997.80"));
  EXPECT_EQ(record.money("gst"), dec("49.89"));
  EXPECT_EQ(record.text("invoice_number"), "INV-20417");
  // The invoice prints its date in words, as "March 14, 2024"; the record holds it year first.
  EXPECT_EQ(record.text("date"), "2024-03-14");
  EXPECT_EQ(record.text("date_basis"), "labelled");
  // Printed with a space before RT0001 and recorded without it, so one registration compares equal
  // however it is spaced.
  EXPECT_EQ(record.text("registration_number"), "123456782RT0001");
  EXPECT_EQ(record.text("payment_terms"), "Terms: Net 30");
  EXPECT_EQ(record.text("card_end_digits"), "1234");
  // Money is held to a stricter rule than text here: each figure must say where on the page it was
  // printed and be confirmed. Names, dates and terms are skipped, so a text value without a box
  // does not fail this test.
  for (const Value& value : record.values) {
    if (!value.is_money()) continue;
    EXPECT_TRUE(value.evidence.box.has_value()) << value.name;
    EXPECT_TRUE(value.evidence.confirmed) << value.name;
  }
  // The clean invoice raises no finding at all, so a finding seen in a variant of the same ledger
  // comes from that variant's edit.
  EXPECT_TRUE(result.findings.empty());
  // ASSERT rather than EXPECT, because indexing an empty vector below would be undefined behaviour
  // instead of a failed test.
  ASSERT_FALSE(result.head_lines.empty());
  EXPECT_EQ(result.head_lines[0].text, "INVOICE");
  // The supplier's name and the invoice number stand on one printed line with a wide gap between
  // them; the head line keeps that gap as a tab, so the two can still be told apart.
  EXPECT_EQ(result.head_lines[1].text, "Westbrook Timber Supply Ltd.\tInvoice No: INV-20417");
}

// The detail names its parts in a fixed order: the basis, then the count of sections where the
// invoice has two, then the taxes joined by "+". The one-section cases carry no count, and a
// second page leaves no trace in the detail.
TEST_F(InvoiceKit, TaxesAndSectionsNameTheirBasis) {
  fixture::InvoiceLedger two_taxes = fixture::invoice_ledger();
  // Added beside the ledger's own GST, not in its place, so the total has to take in two taxes on
  // the same subtotal.
  two_taxes.taxes.push_back({"PST 7%", "7"});
  fixture::InvoiceLedger paged = fixture::invoice_ledger();
  // Two rows a page pushes the same items onto a second page, with no figure changed.
  paged.rows_per_page = 2;
  const struct Case {
    const char* what;
    fixture::InvoiceLedger ledger;
    const char* detail;
    int pages;
  } cases[] = {
      {"gst and pst", two_taxes, "basis=label;taxes=gst+pst", 1},
      {"two sections", fixture::sectioned_invoice_ledger(), "basis=label;sections=2;taxes=gst", 1},
      {"two pages", paged, "basis=label;taxes=gst", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DocumentResult result = read(fixture::invoice(c.ledger));
    EXPECT_EQ(result.disposition, DocDisposition::kPass) << result.reason.value_or("");
    EXPECT_EQ(result.page_count, c.pages);
    EXPECT_EQ(find_check(result, "invoice.arithmetic")->detail, c.detail);
    // The expected total is worked out from the ledger by the fixture, apart from the reader, so a
    // case added here needs no total worked out by hand.
    EXPECT_EQ(result.records.at(0).money("total"), fixture::invoice_figures(c.ledger).total);
  }
}

// Word and Excel files are held to the same detail and total as the PDF, but carry no positions.
// The last loop covers text values as well as money, so a box on any value is a failure.
TEST_F(InvoiceKit, OfficeFilesPassWithoutBoxes) {
  for (As as : {As::kDocx, As::kXlsx}) {
    // `As` is a scoped enum with no text form, so the trace prints its number: 1 for Word, 2 for
    // Excel.
    SCOPED_TRACE(static_cast<int>(as));
    const DocumentResult result = read(fixture::invoice(fixture::invoice_ledger()), as);
    EXPECT_EQ(result.disposition, DocDisposition::kPass) << result.reason.value_or("");
    EXPECT_EQ(find_check(result, "invoice.arithmetic")->detail, "basis=label;taxes=gst");
    EXPECT_EQ(result.records.at(0).money("total"), dec("1047.69"));
    for (const Value& value : result.records.at(0).values) EXPECT_FALSE(value.evidence.box.has_value()) << value.name;
  }
}

// The receipt proves itself like the invoice: 23.80 plus 5% of it, 1.19, makes 24.99.
TEST_F(InvoiceKit, TheTillReceiptPasses) {
  const DocumentResult result = read(fixture::receipt());
  EXPECT_EQ(result.disposition, DocDisposition::kPass) << result.reason.value_or("");
  const Record& record = result.records.at(0);
  EXPECT_EQ(record.money("total"), dec("24.99"));
  EXPECT_EQ(record.money("subtotal"), dec("23.80"));
  EXPECT_EQ(record.money("gst"), dec("1.19"));
  EXPECT_EQ(record.text("card_end_digits"), "1234");
  EXPECT_EQ(record.text("registration_number"), "123456782RT0001");
  EXPECT_EQ(record.text("date"), "2024-03-14");
  // The basis tells how far the date can be relied on: here it was taken as the first clear date
  // on the slip, where the invoice's is "labelled".
  EXPECT_EQ(record.text("date_basis"), "first_unambiguous_date_printed");
}

TEST_F(InvoiceKit, MutatedFiguresDoNotPass) {
  const fixture::Document clean = fixture::invoice(fixture::invoice_ledger());
  const struct Case {
    const char* what;
    fixture::Document document;
    const char* reason;
    // Both amounts stay unset in the case whose tax figure is emptied. Its label is still printed,
    // so the reader must report a tax it could not read, and must not add up the invoice as if it
    // had none.
    std::optional<Decimal> printed;
    std::optional<Decimal> computed;
    std::optional<std::string> detail;
  } cases[] = {
      {"total", changed(clean, 0, "1,047.69", "1,047.70"), "invoice.arithmetic:difference", dec("1047.70"),
       dec("1047.69"), "basis=label;taxes=gst"},
      {"subtotal", changed(clean, 0, "997.80", "997.81"), "invoice.arithmetic:difference", dec("1047.69"),
       dec("1047.70"), "basis=label;taxes=gst"},
      {"tax", changed(clean, 0, "49.89", "49.90"), "invoice.arithmetic:difference", dec("1047.69"), dec("1047.70"),
       "basis=label;taxes=gst"},
      {"tax figure removed", fixture::with_text(clean, 0, fixture::word_index(clean, 0, "49.89"), ""),
       "invoice.arithmetic:subtotal_or_tax_printed_not_read", std::nullopt, std::nullopt, "missing=gst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DocumentResult result = read(c.document);
    EXPECT_EQ(result.disposition, DocDisposition::kFailed);
    EXPECT_EQ(result.reason, c.reason);
    const DocCheck* check = find_check(result, "invoice.arithmetic");
    // Ends the test before the null pointer is used below. An ASSERT leaves the whole test body,
    // so the cases after this one are then not run.
    ASSERT_NE(check, nullptr);
    // An empty optional equals only another empty one, so the case with the tax removed also
    // proves that no amounts were reported.
    EXPECT_EQ(check->printed, c.printed);
    EXPECT_EQ(check->computed, c.computed);
    EXPECT_EQ(check->detail, c.detail);
  }
}

// A Quebec supplier's invoice: 1,250.00 before TPS 5% and TVQ 9.975%.
fixture::InvoiceLedger quebec_ledger(const std::string& subtotal_label) {
  // The items give 40 x 18.75 = 750.00 and 10 x 50.00 = 500.00. Both taxes are taken on the
  // 1,250.00 subtotal, not one on top of the other: 62.50 for TPS, and 124.6875, rounded to
  // 124.69, for TVQ.
  fixture::InvoiceLedger ledger = fixture::invoice_ledger();
  // Replaces all of the default sections. Appending would keep the default items and the subtotal
  // would no longer be 1,250.00.
  ledger.sections = {{"Materials", {{"Cedar decking boards 12 ft", 40, "18.75"}, {"Delivery to site", 10, "50.00"}}}};
  ledger.subtotal_label = subtotal_label;
  ledger.taxes = {{"TPS 5%", "5"}, {"TVQ 9.975%", "9.975"}};
  return ledger;
}

// The subtotal's label is the one thing that differs between the two rounds, so a failure in a
// single round points at how that label is read.
TEST_F(InvoiceKit, AQuebecInvoiceIsProvedInEitherLanguageAndItsTwinIsNot) {
  for (const char* label : {"Sous-total / Subtotal", "Sous-total"}) {
    SCOPED_TRACE(label);
    const fixture::Document clean = fixture::invoice(quebec_ledger(label));
    const DocumentResult result = read(clean);
    EXPECT_EQ(result.disposition, DocDisposition::kPass) << result.reason.value_or("");
    // The French names come out under the same keys as the English ones: TPS is recorded as gst
    // and TVQ as qst.
    EXPECT_EQ(find_check(result, "invoice.arithmetic")->detail, "basis=label;taxes=gst+qst");
    const Record& record = result.records.at(0);
    EXPECT_EQ(record.money("subtotal"), dec("1250.00"));
    EXPECT_EQ(record.money("gst"), dec("62.50"));
    EXPECT_EQ(record.money("qst"), dec("124.69"));
    EXPECT_EQ(record.money("total"), dec("1437.19"));

    // One cent too much: 1,250.00 + 62.50 + 124.69 is 1,437.19, not 1,437.20. This shows that the
    // pass above comes from adding up the figures and not merely from finding the labels.
    const DocumentResult twin = read(changed(clean, 0, "1,437.19", "1,437.20"));
    EXPECT_EQ(twin.disposition, DocDisposition::kFailed);
    EXPECT_EQ(twin.reason, "invoice.arithmetic:difference");
  }
}

// Changes the number and the first item's unit price, so the documents built from it differ in
// both their number and their total. The ledger must keep at least one section with one item,
// since neither index is checked.
fixture::InvoiceLedger with_figures(const std::string& number, const std::string& price) {
  fixture::InvoiceLedger ledger = fixture::invoice_ledger();
  ledger.number = number;
  ledger.sections[0].items[0].unit_price = price;
  return ledger;
}

TEST_F(InvoiceKit, ThreeInvoicesBoundAreRefusedWithTheirSplitPoints) {
  const std::vector<fixture::Document> invoices = {fixture::invoice(with_figures("INV-20417", "18.75")),
                                                   fixture::invoice(with_figures("INV-20418", "19.25")),
                                                   fixture::invoice(with_figures("INV-20419", "17.10"))};
  // The invoices are joined in the order given, one page each. A split point names the page before
  // a new document: after page 1 and after page 2. The last page is not listed, as nothing follows
  // it.
  const DocumentResult result = read(fixture::bound(invoices));
  EXPECT_EQ(result.reason, "invoice.total:multi_document_input");
  EXPECT_EQ(result.split_after, (std::vector<int>{1, 2}));
  // With three totals to choose from the record holds none, so no caller can take one invoice's
  // total for that of the file.
  EXPECT_EQ(result.records.at(0).get("total"), nullptr);
  // No arithmetic check is recorded either, neither passed nor failed, since there is no single
  // set of figures to add up.
  EXPECT_EQ(find_check(result, "invoice.arithmetic"), nullptr);
  // The map gives the file name for each document reference. The split points leave under another
  // name than the field's, "split_suggestions", and this line holds the two together.
  const Json wire = parse_json(to_json({result}, {{result.document_ref, "three.pdf"}}));
  EXPECT_EQ(wire.at("documents").at(0).at("split_suggestions"), Json::parse("[1, 2]"));
}

// A remittance slip printing the invoice's total again is part of the invoice; a slip
// that prints another figure, and two receipts of one amount, are not one document.
TEST_F(InvoiceKit, ARemittanceSlipIsPartOfItsInvoice) {
  const fixture::Document invoice = fixture::invoice(fixture::invoice_ledger());
  // Builds a one-page slip in which a case changes just what it is about. By default it names the
  // invoice's own number and prints no date.
  const auto slip = [](const std::string& total, const std::string& number = "Invoice No: INV-20417",
                       const std::string& dated = "") {
    std::vector<std::string> lines = {"REMITTANCE SLIP", "Please return this portion with your payment",
                                      "Westbrook Timber Supply Ltd.", number, "Total " + total};
    // Index 4 is the total's place, so the date goes in after the invoice number and before the
    // total. Adding a line to the list above means moving this index too.
    if (!dated.empty()) lines.insert(lines.begin() + 4, dated);
    return fixture::printed_lines({lines});
  };
  // Two at 50.00 plus 5% tax comes to 105.00 on both receipts. They share their items and differ
  // in the stamp alone, so the till transaction is what must tell them apart.
  fixture::ReceiptLedger first;
  first.items = {{"DECK STAIN 3.78 L", 2, "50.00"}};
  fixture::ReceiptLedger second = first;
  second.stamp = "2024-03-16 09:05 Till 1 Trans 21044";
  // The amount by itself does not tie a slip to its invoice. A slip for 1,047.69 naming INV-20418
  // is refused although the amount agrees, and one naming INV-20417 is refused at 1,047.70.
  // Leaving out the hyphen, as in INV20417, does not make it another number.
  const struct Case {
    const char* what;
    fixture::Document document;
    DocDisposition disposition;
    std::optional<std::string> reason;
  } cases[] = {
      {"the invoice and its slip", fixture::bound({invoice, slip("1,047.69")}), DocDisposition::kPass, std::nullopt},
      {"a slip a cent off", fixture::bound({invoice, slip("1,047.70")}), DocDisposition::kFailed,
       "invoice.total:multi_document_input"},
      // The slip's number printed another way and its own dates are still the invoice's.
      {"a slip printing the number without its hyphen and a statement date",
       fixture::bound({invoice, slip("1,047.69", "Invoice No: INV20417", "Statement Date: 2024-03-31")}),
       DocDisposition::kPass, std::nullopt},
      {"a slip dated under the bare word date",
       fixture::bound({invoice, slip("1,047.69", "Invoice No: INV-20417", "Date: 2024-04-13")}), DocDisposition::kPass,
       std::nullopt},
      {"another invoice's slip of the same amount", fixture::bound({invoice, slip("1,047.69", "Invoice: INV-20418")}),
       DocDisposition::kFailed, "invoice.total:multi_document_input"},
      {"two receipts of one amount", fixture::bound({fixture::receipt(first), fixture::receipt(second)}),
       DocDisposition::kFailed, "invoice.total:multi_document_input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DocumentResult result = read(c.document);
    EXPECT_EQ(result.disposition, c.disposition) << result.reason.value_or("");
    EXPECT_EQ(result.reason, c.reason);
    // Each case joins two one-page documents, so two pages must be counted whether the file passes
    // or is refused.
    EXPECT_EQ(result.page_count, 2);
  }
}

TEST_F(InvoiceKit, ThreeHundredReceiptsOfOneAmountAreNotOneInvoice) {
  fixture::ReceiptLedger ledger;
  ledger.items = {{"DECK STAIN 3.78 L", 2, "50.00"}};
  // Guards the premise of the test: all the receipts must come to one amount, or they could be
  // told apart by their totals and the test would prove less than its name says.
  ASSERT_EQ(fixture::receipt_figures(ledger).total, dec("105.00"));
  // Each its own till transaction: one receipt printed again would be one document.
  std::vector<fixture::Document> receipts;
  // The transaction numbers run from 20931 to 21230 without a repeat, while the date and till stay
  // the same on every receipt.
  for (int i = 0; i < 300; ++i) {
    ledger.stamp = "2024-03-14 14:32 Till 3 Trans " + std::to_string(20931 + i);
    receipts.push_back(fixture::receipt(ledger));
  }
  const DocumentResult result = read(fixture::bound(receipts));
  EXPECT_EQ(result.disposition, DocDisposition::kFailed);
  EXPECT_EQ(result.reason, "invoice.total:multi_document_input");
  EXPECT_EQ(result.page_count, 300);
  EXPECT_EQ(result.records.at(0).get("total"), nullptr);
  // Three hundred pages have 299 places to split. Together with the first and last entries below,
  // and as long as the list rises without repeats, this pins it to every page but the last.
  EXPECT_EQ(result.split_after.size(), 299u);
  EXPECT_EQ(result.split_after.front(), 1);
  EXPECT_EQ(result.split_after.back(), 299);
}

// A file of several pages is one document only where each page that prints a figure
// after the first is tied to the pages before it (by the same number under any label,
// by a page mark that continues the page before, or as a remittance portion printing
// the document's own total) or heads itself with nothing the first page does not print.
// A tied page is still another document where it prints another number, registration,
// supplier's name, kind of document or own date.
fixture::InvoiceLedger numbered(const std::string& number) {
  // Changes the number alone, so the invoice still totals 1,047.69, the figure that
  // invoice_and_slip prints on its slip.
  fixture::InvoiceLedger ledger = fixture::invoice_ledger();
  ledger.number = number;
  return ledger;
}

// The kit's invoice under `number`, then its remittance slip printing the number as
// `slip_number` and the invoice's total.
fixture::Document invoice_and_slip(const std::string& number, const std::string& slip_number) {
  // The two numbers are passed apart so that a case can print one number in two ways, such as
  // "000421" on the invoice and "421" on the slip. The slip's total is a literal and must follow
  // the default ledger.
  return fixture::bound(
      {fixture::invoice(numbered(number)), fixture::printed_lines({{"REMITTANCE SLIP", "Westbrook Timber Supply Ltd.",
                                                                    "Invoice No: " + slip_number, "Total 1,047.69"}})});
}

TEST_F(InvoiceKit, AFileIsOneDocumentOnlyWhereItsPagesAreTied) {
  // Carries a name and a date but no number or page mark, so each case adds the tie it is about.
  const std::vector<std::string> harbour = {"Harbour Plumbing", "Date: 2024-05-10"};
  // 100.00 + 5.00 = 105.00. Cases that put this block on page 2 print items on page 1 adding up to
  // 100.00, such as 60.00 and 40.00, so the pages also agree in their money.
  const std::vector<std::string> block = {"Subtotal 100.00", "GST 5.00", "Total 105.00"};
  // The kit's header, its whole totals block reprinted on every page.
  const std::vector<std::string> headed = {"INVOICE", "Westbrook Timber Supply Ltd.", "Invoice No: INV-20417",
                                           "Invoice Date: March 14, 2024", "GST/HST Reg. No. 123456782 RT0001"};
  fixture::InvoiceLedger paged = fixture::invoice_ledger();
  paged.rows_per_page = 2;
  const std::vector<FileCase> cases = {
      // One document, by each kind of tie.
      {"the same number on both pages",
       printed({with(harbour, {"Invoice No: 1001", "Kitchen rough-in 60.00", "Bathroom rough-in 40.00"}),
                      with({"Invoice No: 1001"}, block)}),
       DocDisposition::kPass, std::nullopt},
      {"the kit's invoice continued on its second page", fixture::invoice(paged), DocDisposition::kPass, std::nullopt},
      {"a slip printing the number with a space for its hyphen", invoice_and_slip("2024-0118", "2024 0118"),
       DocDisposition::kPass, std::nullopt},
      {"a slip printing the number without its leading zeros", invoice_and_slip("000421", "421"), DocDisposition::kPass,
       std::nullopt},
      {"a number followed across a wide gap by a date",
       with_column(printed({with(harbour, {"Invoice No: 1001", "Service call 100.00"}),
                                  with({"Invoice No: 1001 (continued)"}, block)}),
                   0, 2, "2024-05-10"),
       DocDisposition::kPass, std::nullopt},
      {"page marks",
       printed({with(harbour, {"Kitchen rough-in 60.00", "Page 1 of 2"}),
                      with({"Bathroom rough-in 40.00"}, with(block, {"Page 2 of 2"}))}),
       DocDisposition::kPass, std::nullopt},
      {"pages numbered without their count",
       printed({with(harbour, {"Kitchen rough-in 60.00", "Page 1"}),
                      with({"Bathroom rough-in 40.00"}, with(block, {"Page 2"}))}),
       DocDisposition::kPass, std::nullopt},
      {"page marks as fractions",
       printed(
           {with(harbour, {"Kitchen rough-in 60.00", "1/2"}), with({"Bathroom rough-in 40.00"}, with(block, {"2/2"}))}),
       DocDisposition::kPass, std::nullopt},
      {"carried forward",
       printed(
           {with(harbour, {"Service call 100.00", "Carried forward 100.00"}), with({"Brought forward 100.00"}, block)}),
       DocDisposition::kPass, std::nullopt},
      {"continued from the page before",
       printed({with(harbour, {"Service call 100.00"}), with({"Continued from page 1"}, block)}),
       DocDisposition::kPass, std::nullopt},
      {"a remittance portion printing the total",
       printed(
           {with(harbour, with({"Service call 100.00"}, block)),
            {"Please return this portion with your payment", "Harbour Plumbing", "Amount enclosed", "Total 105.00"}}),
       DocDisposition::kPass, std::nullopt},
      {"French, numbered and continued",
       printed({{"FACTURE", "Plomberie Laval Inc.", "Facture no F-2024-117", "Date de la facture : 2024-05-10",
                       "Entretien 100.00", "À reporter 100.00"},
                      {"Facture no F-2024-117 (suite)", "Sous-total 100.00", "TPS 5.00", "TVQ 9.98", "Total 114.98"}}),
       DocDisposition::kPass, std::nullopt},
      {"French, carried over and its portion to return",
       printed({{"FACTURE", "Plomberie Laval Inc.", "Entretien 100.00", "À reporter 100.00"},
                      {"Suite", "Sous-total 100.00", "TPS 5.00", "TVQ 9.98", "Total 114.98"},
                      {"Détacher et retourner avec votre paiement", "Plomberie Laval Inc.", "Total 114.98"}}),
       DocDisposition::kPass, std::nullopt},
      {"a last page of terms printing no figure",
       printed({with(harbour, with({"Service call 100.00"}, block)),
                      {"Terms and conditions", "Payment is due within 30 days of the invoice date."}}),
       DocDisposition::kPass, std::nullopt},
      // A later page heading itself with nothing the first does not print needs no tie.
      {"a genuine invoice whose second page prints no tie",
       printed({with(harbour, {"Kitchen rough-in 60.00", "Bathroom rough-in 40.00"}), block}),
       DocDisposition::kPass, std::nullopt},
      // The safe side: an invoice printing its whole totals block on every page reads as
      // a document ending on each, so as several.
      {"the whole totals block reprinted on every page under the same header",
       printed({with(headed, with({"Cedar decking boards 60.00", "Page 1 of 2"}, block)),
                      with(headed, with({"Deck screws 40.00", "Page 2 of 2"}, block))}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      // Documents bound together.
      {"two unnumbered suppliers' invoices of one total and date",
       printed({with(harbour, {"Service call 105.00", "Total 105.00"}),
                      with({"Bayside Electric", "Date: 2024-05-10"}, block)}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"the same, dated under two labels",
       printed({{"Harbour Plumbing", "Date: 2024-05-10", "Service call 105.00", "Total 105.00"},
                      with({"Bayside Electric", "Invoice Date: 2024-05-17"}, block)}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"a total, then another supplier's amount due",
       printed(
           {with(harbour, {"Total 105.00"}), {"Bayside Electric", "Subtotal 76.19", "GST 3.81", "Amount Due 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"two suppliers' registrations, the second failing its check digit",
       printed({with(harbour, with({"GST/HST Reg. No. 123456782 RT0001"}, block)),
                      {"Bayside Electric", "GST/HST Reg. No. 123456789 RT0001", "Total 105.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"one number, two registrations, the second failing its check digit",
       printed({with({"Invoice No: 1001", "GST/HST Reg. No. 123456782 RT0001"}, block),
                      {"Invoice No: 1001", "GST/HST Reg. No. 123456789 RT0001", "Total 105.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"an invoice date, then another invoice's bare date",
       printed({{"Harbour Plumbing", "Invoice Date: 2024-05-10", "Total 80.00"},
                      {"Bayside Electric", "Date: 2024-05-20", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"an English invoice, then a French one",
       printed({{"Westbrook Timber Supply Ltd.", "Invoice No: 1001", "Invoice Date: 2024-05-10", "Total 80.00"},
                      {"Plomberie Laval Inc.", "Facture no 1002", "Date de la facture : 2024-05-10", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"an invoice, then its credit note",
       printed({{"INVOICE", "Invoice No: 1001", "Invoice Date: 2024-05-10", "Total 80.00"},
                      {"CREDIT NOTE", "Credit Note No: CN-1001", "Credit Note Date: 2024-05-20", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"an invoice, then a credit note naming it",
       printed(
           {{"INVOICE", "Invoice No: 1001", "Total 80.00"}, {"CREDIT NOTE", "Invoice No: 1001", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"an invoice, then a statement naming it",
       printed(
           {{"INVOICE", "Invoice No: 1001", "Total 80.00"}, {"STATEMENT", "Invoice No: 1001", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"numbers printed with a space",
       printed({{"Harbour Plumbing", "Invoice No: 2024 0118", "Total 80.00"},
                      {"Harbour Plumbing", "Invoice No: 2024 0119", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"27-character numbers differing in their last character",
       printed({{"Harbour Plumbing", "Invoice No: INV-2024-0510-0000-0000-001", "Total 80.00"},
                      {"Harbour Plumbing", "Invoice No: INV-2024-0510-0000-0000-002", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"bill numbers",
       printed({{"Harbour Plumbing", "Bill No: 5501", "Total 80.00"},
                      {"Harbour Plumbing", "Bill No: 5502", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"order numbers",
       printed(
           {{"Harbour Plumbing", "Order # 7781", "Total 80.00"}, {"Harbour Plumbing", "Order # 7782", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"numbers in a title only",
       printed(
           {{"INVOICE 1002", "Harbour Plumbing", "Total 80.00"}, {"INVOICE 1003", "Harbour Plumbing", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"two small suppliers' invoices of one number, date and total",
       printed({{"Harbour Plumbing", "Invoice No: 1001", "Date: 2024-05-10", "Total 80.00"},
                      {"Bayside Electric", "Invoice No: 1001", "Date: 2024-05-10", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"the same, the second a limited company",
       printed({{"Harbour Plumbing", "Invoice No: 1001", "Date: 2024-05-10", "Total 80.00"},
                      {"INVOICE", "Northgate Supply Ltd.", "Invoice No: 1001", "Date: 2024-05-10", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"the same, each supplier named by one word in capitals",
       printed({{"BRIDGEWAY", "Order No: 4500123", "Date: 2024-05-10", "Total 80.00"},
                      {"NORTHGATE", "Order No: 4500123", "Date: 2024-05-10", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"a card slip printing no total word, then an invoice",
       printed({{"BRIDGEWAY HARDWARE", "2024-05-10 14:32", "VISA PURCHASE 80.00"},
                      {"Bayside Electric", "Invoice Date: 2024-05-10", "Total 80.00"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"two invoices each numbered page 1",
       printed({{"Harbour Plumbing", "Service call 80.00", "Total 80.00", "Page 1"},
                      {"Harbour Plumbing", "Service call 80.00", "Total 80.00", "Page 1"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"two invoices each of one page",
       printed({{"Harbour Plumbing", "Service call 80.00", "Total 80.00", "Page 1 of 1"},
                      {"Harbour Plumbing", "Service call 80.00", "Total 80.00", "Page 1 of 1"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {1}},
      {"two invoices each of two pages",
       printed({{"Harbour Plumbing", "Service call 60.00", "Page 1 of 2"},
                      {"Fittings 20.00", "Total 80.00", "Page 2 of 2"},
                      {"Harbour Plumbing", "Service call 50.00", "Page 1 of 2"},
                      {"Fittings 30.00", "Total 80.00", "Page 2 of 2"}}),
       DocDisposition::kFailed,
       kSeveralDocuments,
       {2}},
  };
  // Beyond the disposition and reason, this holds each file to its text layer, its page count, its
  // split points, and to having no total where it is refused as several.
  expect_read_as(cases);
}

// A person's merge of photos makes one document of its pages: told so, the reader ties
// every page to the ones before it, while another number or another total on a page,
// or money past the document's total, still makes two documents.
TEST_F(InvoiceKit, AMergedFileIsOneDocumentWhereNoPageSaysOtherwise) {
  // Sets this one option and leaves the others at their defaults. It ties the pages but does not
  // overrule what they print, as the refused cases below show.
  const ReadOptions merged{.pages_tied = true};
  // The items add up to 100.00 and the page prints no total, so the second page has to supply the
  // subtotal, tax and total.
  const std::vector<std::string> first = {"Harbour Plumbing", "Invoice No: 1001", "Kitchen rough-in 60.00",
                                          "Bathroom rough-in 40.00"};
  const struct Case {
    const char* what;
    fixture::Document document;
    DocDisposition disposition;
    std::optional<std::string> reason;
  } cases[] = {
      {"pages printing no tie, the second heading itself with what the first does not print",
       printed({first, {"Customer copy", "Subtotal 100.00", "GST 5.00", "Total 105.00"}}), DocDisposition::kPass,
       std::nullopt},
      {"another number on a page",
       printed({first, {"Invoice No: 1002", "Subtotal 100.00", "GST 5.00", "Total 105.00"}}),
       DocDisposition::kFailed, kSeveralDocuments},
      {"a total on each page, another on the second",
       printed({{"Harbour Plumbing", "Service call 100.00", "Total 100.00"}, {"Service call 105.00", "Total 105.00"}}),
       DocDisposition::kFailed, kSeveralDocuments},
      // A document's money ends at its total, whoever put the pages together.
      {"a total, then a balance due on the next photo",
       printed({{"Harbour Plumbing", "Order # 4500123", "Service call 100.00", "Subtotal 100.00", "GST 5.00",
                 "Total 105.00"},
                {"Order # 4500123", "Balance Due 80.00"}}),
       DocDisposition::kFailed, kSeveralDocuments},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The format is spelled out only because the options come after it in the parameter list.
    const DocumentResult result = read(c.document, As::kPdf, merged);
    EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayer);
    EXPECT_EQ(to_name(result.disposition), to_name(c.disposition)) << result.reason.value_or("");
    EXPECT_EQ(result.reason, c.reason);
  }
  // Not told, pages printing no tie are one document only where their money ties them:
  // the first page's items make the second page's subtotal.
  EXPECT_EQ(read(cases[0].document).reason, std::nullopt);
  // The second page is sound by itself, 90.00 + 4.50 = 94.50, but the first page's items make
  // 100.00 and not 90.00, so nothing ties the two.
  EXPECT_EQ(read(printed({first, {"Customer copy", "Subtotal 90.00", "GST 4.50", "Total 94.50"}})).reason,
            kSeveralDocuments);
}

// Shows that findings and flags do not by themselves stop a pass: an unclear date or a credit memo
// still passes when its arithmetic holds. The one variant that fails is the one without labels,
// where no figure can be named the total.
TEST_F(InvoiceKit, VariantsAsData) {
  // Each edit works on a fresh ledger, so no variant sees another's change. The parameter is a
  // plain function pointer, so an edit must be a lambda that captures nothing.
  const auto variant = [](void (*edit)(fixture::InvoiceLedger&)) {
    fixture::InvoiceLedger ledger = fixture::invoice_ledger();
    edit(ledger);
    return fixture::invoice(ledger);
  };
  const struct Case {
    const char* what;
    fixture::Document document;
    DocDisposition disposition;
    std::optional<std::string> reason;
    // Findings and flags are compared as whole lists, order included. An extra entry fails the
    // case as surely as a missing one.
    std::vector<std::string> findings;
    std::vector<std::string> flags;
  } cases[] = {
      {"labels removed",
       variant([](fixture::InvoiceLedger& l) { l.labels = false; }),
       DocDisposition::kFailed,
       "invoice.total:total_not_labelled",
       {"adapter:unlabelled_totals_block"},
       {}},
      {"TPS and TVQ",
       variant([](fixture::InvoiceLedger& l) {
         // Replaces the default tax instead of adding to it, so the invoice bears these two taxes
         // and no third.
         l.taxes = {{"TPS 5%", "5"}, {"TVQ 9.975%", "9.975"}};
       }),
       DocDisposition::kPass,
       std::nullopt,
       {},
       {}},
      {"statement of account",
       variant([](fixture::InvoiceLedger& l) { l.previous_balance = "250.00"; }),
       DocDisposition::kPass,
       std::nullopt,
       {"statement_of_account"},
       {}},
      {"credit memo",
       variant([](fixture::InvoiceLedger& l) { l.heading = "CREDIT MEMO"; }),
       DocDisposition::kPass,
       std::nullopt,
       {},
       {"credit_note", "not_a_cost"}},
      {"insurance policy",
       variant([](fixture::InvoiceLedger& l) { l.heading = "INSURANCE POLICY INVOICE"; }),
       DocDisposition::kPass,
       std::nullopt,
       {},
       {"tax_exempt_likely"}},
      {"e-transfer confirmation",
       variant([](fixture::InvoiceLedger& l) { l.heading = "INTERAC e-Transfer Confirmation"; }),
       DocDisposition::kPass,
       std::nullopt,
       {},
       {"not_a_cost"}},
      {"two registration numbers",
       variant([](fixture::InvoiceLedger& l) {
         // Both numbers satisfy the Luhn check digit, with sums of 40 and 50, so the finding is
         // about having two to choose from. The next variant's 123456789 sums to 47 and fails it.
         l.registrations = {"123456782 RT0001", "987654324 RT0001"};
       }),
       DocDisposition::kPass,
       std::nullopt,
       {"registration_number_ambiguous"},
       {}},
      {"failing check digit",
       variant([](fixture::InvoiceLedger& l) { l.registrations = {"123456789 RT0001"}; }),
       DocDisposition::kPass,
       std::nullopt,
       {"registration_number_check_digit_fails"},
       {}},
      {"ambiguous date",
       variant([](fixture::InvoiceLedger& l) { l.date = "03/04/2024"; }),
       DocDisposition::kPass,
       std::nullopt,
       {"date_ambiguous"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DocumentResult result = read(c.document);
    EXPECT_EQ(result.disposition, c.disposition);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(result.findings, c.findings);
    EXPECT_EQ(result.records.at(0).flags, c.flags);
  }
}

// OCR engines that read the receipt's printed words as they are; the second pass reads
// the word `misread` as `as` when given.
AcquireEngines receipt_photo(const std::string& misread = "", const std::string& as = "") {
  // The words come from the receipt fixture itself, so the first pass is a perfect reading and a
  // disagreement can come only from the word swapped below.
  const WordDocument printed = fixture::to_word_document(fixture::receipt());
  AcquireEngines engines;
  // Captures by value because the function is returned inside the engines and called after this
  // one has ended; references to the locals would dangle. The path is ignored, so the picture
  // file's content plays no part.
  engines.ocr_image = [printed, misread, as](const std::filesystem::path&, const OcrImageOptions& options) {
    // The two passes call the same function and are told apart by the image size asked for. Any
    // other size counts as the first pass.
    const bool second = options.max_side == SECOND_PASS_IMAGE_SIDE;
    const PageWords& page = printed.pages.at(0);
    OcrPage read{.number = 1, .width = page.width, .height = page.height, .boxes = {}, .dpi = 72};
    for (const Word& word : page.words) {
      // The word is matched whole, and wherever it occurs on the page. Called without arguments,
      // both passes return the same words.
      const std::string text = second && word.text == misread ? as : word.text;
      // Positions and the closing score are the same in both passes, so they can differ in their
      // text alone.
      read.boxes.push_back(OcrBox{word.x0, word.y0, word.x1, word.y1, text, text, 0.95});
    }
    return read;
  };
  return engines;
}

TEST_F(InvoiceKit, APhotographedReceiptIsConfirmedByItsSecondReading) {
  // These bytes are no picture. They only put a file with a photo's extension at the path, and the
  // engine supplies the words.
  fixture::write_bytes(folder_ / "receipt.jpg", "jpeg bytes");
  // Calls the document entry directly, because the kit's own read() writes PDF, Word or Excel
  // files and takes no engines.
  const DocumentResult agreeing = read_document(folder_ / "receipt.jpg", "invoice", "doc-r", receipt_photo());
  EXPECT_EQ(agreeing.disposition, DocDisposition::kPass) << agreeing.reason.value_or("");
  EXPECT_EQ(agreeing.acquisition_mode, AcquisitionMode::kOcr);
  // Calling back() on an empty vector is undefined, so the test stops here if there are no
  // findings. Only the last finding is pinned; others may come before it.
  ASSERT_FALSE(agreeing.findings.empty());
  EXPECT_EQ(agreeing.findings.back(), "read_by_ocr");
  const Value* registration = agreeing.records.at(0).get("registration_number");
  ASSERT_NE(registration, nullptr);
  // Confirmation by the second pass reaches text values such as this number, not just the money.
  EXPECT_TRUE(registration->evidence.confirmed);
  for (const HeadLine& head : agreeing.head_lines) EXPECT_TRUE(head.confirmed) << head.text;

  // The second pass reads the tax as 1.18. The refusal is not an arithmetic one, since the first
  // reading still adds up, 23.80 + 1.19 = 24.99; it comes from the two passes disagreeing.
  const DocumentResult disagreeing =
      read_document(folder_ / "receipt.jpg", "invoice", "doc-r", receipt_photo("1.19", "1.18"));
  EXPECT_EQ(disagreeing.disposition, DocDisposition::kFailed);
  EXPECT_EQ(disagreeing.reason, "figures.confirmed:ocr_passes_disagree");
  const DocCheck* added = find_check(disagreeing, "figures.confirmed");
  ASSERT_NE(added, nullptr);
  // One word was misread, so exactly one figure is counted as unconfirmed.
  EXPECT_EQ(added->detail, "figures=1");
  // The figure stays as the first reading printed it.
  EXPECT_EQ(disagreeing.records.at(0).money("gst"), dec("1.19"));
  EXPECT_FALSE(disagreeing.records.at(0).get("gst")->evidence.confirmed);
  // A head line is confirmed only where the second reading printed the same there.
  for (const HeadLine& head : disagreeing.head_lines) {
    // Holds in both directions: a line containing 1.19 must be unconfirmed, and every other line
    // must stay confirmed, so one disagreement does not spread to the rest of the head.
    EXPECT_EQ(head.confirmed, head.text.find("1.19") == std::string::npos) << head.text;
  }
}

}  // namespace
}  // namespace cw::documents
