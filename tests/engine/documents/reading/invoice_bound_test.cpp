// Files binding several invoices or receipts, and genuine invoices of several pages, read
// end to end from their text layers: a document's money ends at its total, so money
// printed after it is another document's whatever ties the pages, while a genuine
// invoice's pages go on as its printer sets them.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"
#include "tests/support/fixture_mutators.h"

namespace cw::documents {
namespace {

// Every genuine invoice and receipt the kit prints, and the genuine shapes of several
// pages the file tables below print; each alone reads as one invoice that passes.
struct Genuine {
  // Names the shape in test traces. The pairing test joins two of these as "first then second", so
  // a failing pair is found by its two labels; keep each one distinct when adding a shape.
  std::string what;
  // The printed pages. Their count also matters: the pairing test takes it as the page after which
  // a split must be offered when this document comes first in a bound file.
  fixture::Document document;
};

// Starts from a fresh ledger on each call, so one shape's edit can't leak into the next. The
// parameter is a plain function pointer, which a lambda converts to only when it captures nothing;
// an edit needing a local value would not compile here.
fixture::InvoiceLedger edited(void (*edit)(fixture::InvoiceLedger&)) {
  fixture::InvoiceLedger ledger = fixture::invoice_ledger();
  edit(ledger);
  return ledger;
}

// The totals block shared by most tables below: 100.00 plus 5.00 of GST makes 105.00. Pages
// expected to pass with it print items worth 100.00, as 60.00 and 40.00 do, so changing a figure
// here means changing those items, and the stubs and card slips that repeat 105.00, with it.
const std::vector<std::string> kBlock = {"Subtotal 100.00", "GST 5.00", "Total 105.00"};

// Items on the first page, more items and the totals on the second, nothing repeated.
fixture::Document items_over_two_pages() {
  // The second page carries no supplier, number, date or page mark. What joins it to the first is
  // money: no total is printed on page one, and 60.00 there plus 40.00 here make the subtotal of
  // 100.00. Adding a total to the first page would turn this into the shape the tests refuse as
  // two documents.
  return printed({{"Harbour Plumbing", "Invoice No: 1001", "Invoice Date: 2024-05-10", "Kitchen rough-in 60.00"},
                  with({"Bathroom rough-in 40.00"}, kBlock)});
}

// A French supplier's invoice continued on its second page.
fixture::Document suite_de_la_facture() {
  // The items, 60.00 and 40.00, make the 100.00 before tax. TPS at 5% is 5.00 and TVQ at 9.975% is
  // 9.975, printed as 9.98, so the total is 114.98. The second page repeats the invoice's number
  // in its heading line rather than under a number label, and the first page prints no total.
  return printed({{"FACTURE", "Plomberie Laval Inc.", "Facture no F-2024-118", "Date de la facture : 2024-05-10",
                   "Entretien 60.00"},
                  {"Suite de la facture F-2024-118", "Pièces 40.00", "Sous-total 100.00", "TPS 5.00", "TVQ 9.98",
                   "Total 114.98"}});
}

// Feeds two tests: one reads each shape alone, the other reads each ordered pair bound in one
// file. A shape added here therefore has to pass by itself and be told apart from each other shape
// and from a second copy of itself. With the 18 shapes listed, the pairing test makes 324 reads.
std::vector<Genuine> genuine() {
  // Only the items and the stamp are set; the rest of the ledger keeps its defaults, so this
  // receipt shares whatever else the kit's own receipt prints by default. That makes the pair of
  // them a closer test than two unrelated receipts would be.
  fixture::ReceiptLedger stain;
  stain.items = {{"DECK STAIN 3.78 L", 2, "50.00"}};
  stain.stamp = "2024-03-16 09:05 Till 1 Trans 21044";
  // The hand-printed shapes repeat an amount within one document. In the summary box and the
  // page-foot shapes, 105.00 is printed on page one before the items are complete, and 60.00 plus
  // 40.00 plus 5.00 reaches it on page two. The remittance stub instead repeats 105.00 after the
  // total has closed the invoice. None of these repeats may be taken for a second document's
  // money.
  return {
      {"the kit's invoice", fixture::invoice(fixture::invoice_ledger())},
      {"over three pages", fixture::invoice(edited([](fixture::InvoiceLedger& l) { l.rows_per_page = 1; }))},
      {"in sections", fixture::invoice(fixture::sectioned_invoice_ledger())},
      {"two taxes", fixture::invoice(edited([](fixture::InvoiceLedger& l) { l.taxes.push_back({"PST 7%", "7"}); }))},
      {"a Quebec invoice", fixture::invoice(edited([](fixture::InvoiceLedger& l) {
         l.subtotal_label = "Sous-total / Subtotal";
         // Assigned rather than pushed, so the ledger's own taxes are dropped and only these two
         // are printed. The two-taxes shape above pushes its PST and keeps what the ledger already
         // had.
         l.taxes = {{"TPS 5%", "5"}, {"TVQ 9.975%", "9.975"}};
       }))},
      {"headed beside its supplier",
       fixture::invoice(edited([](fixture::InvoiceLedger& l) { l.heading_beside_supplier = true; }))},
      {"headed TAX INVOICE", fixture::invoice(edited([](fixture::InvoiceLedger& l) { l.heading = "TAX INVOICE"; }))},
      {"headed FACTURE / INVOICE",
       fixture::invoice(edited([](fixture::InvoiceLedger& l) { l.heading = "FACTURE / INVOICE"; }))},
      {"a credit memo", fixture::invoice(edited([](fixture::InvoiceLedger& l) { l.heading = "CREDIT MEMO"; }))},
      {"an insurance invoice",
       fixture::invoice(edited([](fixture::InvoiceLedger& l) { l.heading = "INSURANCE POLICY INVOICE"; }))},
      {"a statement of account",
       fixture::invoice(edited([](fixture::InvoiceLedger& l) { l.previous_balance = "250.00"; }))},
      {"the kit's receipt", fixture::receipt()},
      {"another till's receipt", fixture::receipt(stain)},
      {"items over two pages", items_over_two_pages()},
      {"a summary box, then the items",
       printed({{"Harbour Plumbing", "Invoice No: 1001", "Amount Due 105.00", "Kitchen rough-in 60.00"},
                {"Bathroom rough-in 40.00", "Subtotal 100.00", "GST 5.00", "Amount Due 105.00"}})},
      {"suite de la facture", suite_de_la_facture()},
      {"its remittance stub",
       printed({with({"Harbour Plumbing", "Invoice No: 1001", "Service call 100.00"}, kBlock),
                {"Please detach and return this stub with your payment", "Harbour Plumbing", "Amount Due 105.00"}})},
      {"the amount due in each page's foot",
       printed({{"Harbour Plumbing", "Invoice No: 1001", "Kitchen rough-in 60.00", "Amount Due 105.00"},
                {"Invoice No: 1001", "Bathroom rough-in 40.00", "Subtotal 100.00", "GST 5.00", "Amount Due 105.00"}})},
  };
}

// The baseline for the pairing test that follows. Were a shape refused when read alone, its
// refusal in a bound file would say nothing about whether the boundary between two documents was
// found.
TEST_F(InvoiceKit, EachGenuineInvoiceAloneIsOne) {
  for (const Genuine& one : genuine()) {
    SCOPED_TRACE(one.what);
    const DocumentResult result = read(one.document);
    // Pins the path the words came by. The expectations in this file are about printed lines, so a
    // result reached by another way of acquiring the text would not be testing the same input.
    EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayer);
    // Compared by name so that a failure prints a readable disposition, with the reason beside it.
    // The reason is optional, hence the empty fallback for a result that gives none.
    EXPECT_EQ(to_name(result.disposition), "PASS") << result.reason.value_or("");
    // No split may be offered inside one document, even where it runs over several pages, as the
    // shapes of two and three pages in the list do.
    EXPECT_TRUE(result.split_after.empty());
  }
}

// Two genuine documents bound in one file, either way round and each with itself, are
// never one document: refused as several, a split offered after the first.
TEST_F(InvoiceKit, NoTwoGenuineInvoicesBoundReadAsOne) {
  // Built once and walked by both loops, so each shape meets each other one in both orders and
  // also meets itself. The order matters because the first document's total is what has to end its
  // money, and a shape that closes plainly when first may rely on other signs when second. Pairing
  // a shape with itself is the hardest case: supplier, number, date and amounts are all the same.
  const std::vector<Genuine> all = genuine();
  for (const Genuine& first : all) {
    for (const Genuine& second : all) {
      SCOPED_TRACE(first.what + " then " + second.what);
      const DocumentResult result = read(fixture::bound({first.document, second.document}));
      // The reason is checked rather than only the refusal, since a bound file could also be
      // refused for its arithmetic without the second document having been noticed. The
      // disposition is printed to show what was decided instead.
      EXPECT_EQ(result.reason, kSeveralDocuments) << to_name(result.disposition);
      // Splits are given as the count of pages that come before the cut, so the first document's
      // page count is the cut itself. A first document of two pages followed by one of one page
      // must offer a split after 2.
      const int after = static_cast<int>(first.document.pages.size());
      // Looks for the boundary among the splits offered and does not demand that it be the only
      // one. A further split inside either document would still pass here; the tables below, which
      // list their splits, are where exact pages are stated.
      EXPECT_NE(std::find(result.split_after.begin(), result.split_after.end(), after), result.split_after.end());
    }
  }
}

// The pages of `count` copies of one page, each numbered "Page n of count".
fixture::Document paged_copies(int count, const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> pages;
  for (int page = 1; page <= count; ++page) {
    // The page mark goes after the copied lines, so it is printed in the foot, below any total
    // they hold. Page numbers start at 1 and share one count, giving "Page 1 of 300" up to "Page
    // 300 of 300": each copy claims to belong to one document, and the tests expect that claim to
    // lose to the totals.
    pages.push_back(with(lines, {"Page " + std::to_string(page) + " of " + std::to_string(count)}));
  }
  return printed(pages);
}

// The splits expected when each page is a document by itself: 1 to 299 for 300 pages. The last
// page is left out because nothing follows it to be cut off, and a count of 1 gives an empty list.
std::vector<int> each_page_but_the_last(int count) {
  std::vector<int> pages;
  for (int page = 1; page < count; ++page) pages.push_back(page);
  return pages;
}

// A statement of account listing its invoices in a column beside their dates and amounts.
fixture::Document statement_listing_invoices() {
  // The figures agree although no tax or subtotal is printed: the payment of 250.00 clears the
  // previous balance, and the four invoices of 105.00, 80.00, 60.00 and 55.00 make the total of
  // 300.00. The four different invoice numbers are entries of one statement, not the numbers of
  // four documents.
  fixture::Document document =
      printed({{"STATEMENT", "Harbour Plumbing", "Statement Date: 2024-05-31", "Previous balance 250.00",
                "Payment received -250.00", "Invoice # 1001", "Invoice # 1002", "Page 1 of 2"},
               {"STATEMENT", "Harbour Plumbing", "Invoice # 1003", "Invoice # 1004", "Total 300.00", "Page 2 of 2"}});
  document = with_column(document, 0, 5, "2024-05-03 105.00");
  document = with_column(document, 0, 6, "2024-05-10 80.00");
  document = with_column(document, 1, 2, "2024-05-17 60.00");
  return with_column(document, 1, 3, "2024-05-24 55.00");
}

// Each refused file gives the reader some reason to join its parts, such as a shared order number,
// a page mark or a repeated amount, and expects the printed total to outweigh it. For example, an
// invoice closing at 105.00 followed by a page with the same order number and "Balance Due 80.00"
// is two documents, split after page 1. The passing files hold the limit on the other side: stubs,
// card slips, terms pages and items carried over must stay with their invoice.
TEST_F(InvoiceKit, AnInvoicesMoneyEndsAtItsTotal) {
  // Has a supplier and a date but no invoice number, so two documents built on it look like one by
  // their headings. The next test has a variable of the same name that does carry a number.
  const std::vector<std::string> harbour = {"Harbour Plumbing", "Date: 2024-05-10"};
  // The number belongs to the order, and two invoices may quote the same one. It is thus a tie
  // between pages but no proof that they are one document.
  const std::vector<std::string> ordered = {"Harbour Plumbing", "Order # 4500123"};
  // Builds a complete one-page document: heading, one item, then the shared totals block. The item
  // passed in has to be worth 100.00, or the subtotal would not match it and a file could be
  // refused for its arithmetic instead of its boundary.
  const auto invoice_of = [&](const std::vector<std::string>& head, const std::string& item) {
    return with(with(head, {item}), kBlock);
  };
  // Each row gives a label, the file, the disposition, the reason and the pages to split after.
  // The split list is left out when the file passes and when both documents stand on one page,
  // where no page boundary could part them. Rows are best read against their opposites: a card
  // slip printing 115.00, a tip of 15.00 and 130.00 belongs to the bill of 115.00 above it, while
  // a slip printing 46.00, 8.00 and 54.00 never restates that bill and is another's.
  const std::vector<FileCase> cases = {
      // Two documents sharing a tie: a document's money after its total is another's.
      {"one order quoted by two unnumbered invoices of one day",
       printed({invoice_of(with(ordered, {"Date: 2024-05-10"}), "Service call 100.00"),
                invoice_of(with(ordered, {"Date: 2024-05-10"}), "Fittings 100.00")}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"the same, dated under two labels",
       printed({invoice_of(with(ordered, {"Date: 2024-05-10"}), "Service call 100.00"),
                invoice_of(with(ordered, {"Invoice Date: 2024-05-10"}), "Fittings 100.00")}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"pages numbered across one print run, the numbers under a reference label",
       printed({with(invoice_of({"Harbour Plumbing", "Invoice Ref: 1001"}, "Service call 100.00"), {"Page 1 of 2"}),
                with(invoice_of({"Harbour Plumbing", "Invoice Ref: 1002"}, "Fittings 100.00"), {"Page 2 of 2"})}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"numbered in their titles only",
       printed({with(invoice_of({"INVOICE INV-1001", "Harbour Plumbing"}, "Service call 100.00"), {"Page 1 of 2"}),
                with(invoice_of({"INVOICE INV-1002", "Harbour Plumbing"}, "Fittings 100.00"), {"Page 2 of 2"})}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"numbers printed with a full stop",
       printed({with(invoice_of({"Harbour Plumbing", "Invoice No: 2024.118"}, "Service call 100.00"), {"Page 1 of 2"}),
                with(invoice_of({"Harbour Plumbing", "Invoice No: 2024.119"}, "Fittings 100.00"), {"Page 2 of 2"})}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"terms continued overleaf in the first one's footer",
       printed({with(invoice_of(harbour, "Service call 100.00"), {"Terms and conditions continued overleaf."}),
                invoice_of(harbour, "Fittings 100.00")}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"May's invoice, then June's with a stub of the same amount",
       printed({{"Harbour Plumbing", "Service call 105.00", "Total 105.00"},
                {"Harbour Plumbing", "Service call 105.00", "Total 105.00",
                 "Please return this portion with your payment", "Amount Due 105.00"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"another supplier's remittance portion, its name in lower case",
       printed({invoice_of({"Harbour Plumbing", "Invoice No: 1001"}, "Service call 100.00"),
                {"Please detach and return this portion", "abc plumbing", "Invoice No: 1001", "Amount Due 80.00"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"another supplier's remittance portion, a numbered company",
       printed({invoice_of({"Harbour Plumbing", "Invoice No: 1001"}, "Service call 100.00"),
                {"REMITTANCE", "1234567 Ontario Inc.", "Invoice No: 1001", "Amount Due 105.00"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"two tills' receipts printing one transaction number",
       printed({{"BRIDGEWAY HARDWARE", "Till 3 Trans # 004512", "DECK STAIN 25.00", "GST 1.25", "TOTAL 26.25"},
                {"BRIDGEWAY HARDWARE", "Till 1 Trans # 004512", "DROP CLOTH 17.52", "GST 0.88", "TOTAL DUE 18.40"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"the same, of one total",
       printed({{"BRIDGEWAY HARDWARE", "Till 3 Trans # 004512", "DECK STAIN 25.00", "GST 1.25", "TOTAL 26.25"},
                {"BRIDGEWAY HARDWARE", "Till 1 Trans # 004512", "PAINT TRAY 25.00", "GST 1.25", "TOTAL 26.25"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"numbers told apart by a letter",
       printed({invoice_of({"Harbour Plumbing", "Invoice No. 0042 A"}, "Service call 100.00"),
                invoice_of({"Harbour Plumbing", "Invoice No. 0042 B"}, "Fittings 100.00")}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"a second supplier whose name line prints its total due",
       with_column(printed({invoice_of({"Harbour Plumbing", "Invoice No: 1001"}, "Service call 100.00"),
                            invoice_of({"Bayside Electric", "Invoice No: 1001"}, "Fittings 100.00")}),
                   1, 0, "Total Due: 105.00"),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"a credit note titled on the line printing its amount",
       with_column(printed({invoice_of({"Harbour Plumbing", "Invoice No: 1001"}, "Service call 100.00"),
                            {"CREDIT NOTE", "Harbour Plumbing", "Invoice No: 1001"}}),
                   1, 0, "Total 105.00"),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"a registration on the second only",
       printed({invoice_of(ordered, "Service call 100.00"),
                invoice_of(with(ordered, {"GST/HST Reg. No. 123456782 RT0001"}), "Fittings 100.00")}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"a second one printing decimal commas",
       printed({invoice_of(ordered, "Service call 100.00"),
                with(ordered, {"Pièces 76,19 $", "TPS 3,81 $", "Total 80,00 $"})}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"a second one printing whole dollars",
       printed({invoice_of(ordered, "Service call 100.00"), with(ordered, {"Fittings $80", "Total $80"})}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"a total, then a balance due tied by one order number",
       printed({invoice_of(ordered, "Service call 100.00"), {"Order # 4500123", "Balance Due 80.00"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"a total, then another one's items under its page mark",
       printed({with(invoice_of(harbour, "Service call 100.00"), {"Page 1 of 2"}),
                with({"Fittings 100.00"}, with(kBlock, {"Page 2 of 2"}))}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      // A total bound by its label ends the money whatever is printed after its figure.
      {"two days' receipts, each total followed by a currency code",
       printed({{"Harbour Hardware", "212 Water St, Halifax NS", "SALE", "1 TARP 12X16 100.00", "SUBTOTAL 100.00",
                 "HST 15% 15.00", "TOTAL $115.00 CDN"},
                {"Harbour Hardware", "212 Water St, Halifax NS", "SALE", "2 BOX DECK SCREWS 100.00", "SUBTOTAL 100.00",
                 "HST 15% 15.00", "TOTAL $115.00 CDN"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"two months' invoices, each total in Canadian dollars after it",
       printed({{"Ménage Plus Inc.", "Entretien mai 250.00", "TPS 12.50", "TVQ 24.94", "Total 287.44 $CA"},
                {"Ménage Plus Inc.", "Entretien juin 250.00", "TPS 12.50", "TVQ 24.94", "Total 287.44 $CA"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"two months' receipts, each total stamped paid",
       printed({{"Halifax Curling Club", "Membership May 50.00", "GST 2.50", "HST 5.00", "Total 57.50 PAID"},
                {"Halifax Curling Club", "Membership June 50.00", "GST 2.50", "HST 5.00", "Total 57.50 PAID"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      // Pages each printing only their amount are one document only where tied.
      {"two days' parking receipts",
       printed({{"Harbourfront Parking", "Lot 14", "Amount Paid $20.00", "Entry 05/13/24 08:01", "Exit 05/13/24 17:30"},
                {"Harbourfront Parking", "Lot 14", "Amount Paid $20.00", "Entry 05/14/24 08:05",
                 "Exit 05/14/24 17:12"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      // A receipt printing no total has printed its tax: a page opening with items after it
      // is another's.
      {"a receipt printing no total line, then another receipt",
       printed({{"Harbour Hardware", "SALE", "1 TARP 12X16 100.00", "SUBTOTAL 100.00", "HST 15% 15.00", "VISA 115.00"},
                {"Harbour Hardware", "SALE", "1 TARP 12X16 100.00", "SUBTOTAL 100.00", "HST 15% 15.00",
                 "TOTAL 115.00", "VISA 115.00"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      // A running total goes on only under the document's own number, not an order's.
      {"deliveries under one standing order, no tax",
       printed({{"Crystal Springs Water", "Standing Order No: 4501", "Water 18 L x 2 30.00", "Total 30.00"},
                {"Crystal Springs Water", "Standing Order No: 4501", "Water 18 L x 2 30.00", "Total 30.00"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      // Past its total, a page printing the same amount again must be tied to the document.
      {"a recurring bill's next month printing only its amount",
       printed({{"GoodLife Fitness", "Club 214 - Halifax", "Monthly membership 49.99", "Subtotal 49.99", "HST 7.50",
                 "Total 57.49"},
                {"GoodLife Fitness", "Club 214 - Halifax", "Total 57.49", "Date: 01/05/2024"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      // A total printed before any other money is the document's own only where it closes at it.
      {"a parking ticket stapled above a pub receipt",
       printed({{"Green P Parking", "Carpark 36", "Amount Paid $18.00", "The Split Crow Pub", "Check #4512",
                 "Fish and chips 18.00", "Pint 8.00", "Subtotal 26.00", "HST 3.90", "Total 29.90", "Visa 29.90"}}),
       DocDisposition::kFailed, kSeveralDocuments},
      {"a ride's receipt, then an invoice on one page",
       printed({{"Uber", "Total CA$25.00", "Trip fare 20.12", "Booking fee 2.00", "HST 2.88", "Visa ****1234 25.00",
                 "studio north design", "Invoice Number: 1012", "Logo design 100.00", "Subtotal 100.00", "HST 15.00",
                 "Amount Due (CAD): $115.00"}}),
       DocDisposition::kFailed, kSeveralDocuments},
      // Documents one below the other on one page: several, though no page parts them.
      {"two receipts scanned on one page",
       printed({{"Java Blend Coffee", "Latte 4.75", "Muffin 4.95", "Subtotal 9.70", "GST 0.49", "Total 10.19",
                 "Java Blend Coffee", "Latte 4.75", "Muffin 4.95", "Subtotal 9.70", "GST 0.49", "Total 10.19"}}),
       DocDisposition::kFailed, kSeveralDocuments},
      {"a bill and another bill's card slip on one page",
       printed({{"The Old Triangle Alehouse", "2 Fish & Chips 44.00", "2 Pint Lager 56.00", "Subtotal 100.00",
                 "HST 15.00", "Total Due 115.00", "The Old Triangle Alehouse", "MASTERCARD ************8812",
                 "Amount 46.00", "Tip 8.00", "Total 54.00", "APPROVED 004219"}}),
       DocDisposition::kFailed, kSeveralDocuments},
      // A statement of account anywhere in the file binds no amount due as a total, but an
      // invoice's amount due still ends its money.
      {"an invoice's amount due, then its supplier's statement of account",
       printed({{"Harbour Plumbing", "Service call 100.00", "GST 5.00", "Amount Due 105.00"},
                {"Harbour Plumbing", "Previous balance 250.00", "Service call 50.00", "Total 355.00"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      // The safe side: a totals block on every page reads as a document ending on each.
      {"300 pages each printing the totals block under one number",
       paged_copies(300, with({"Harbour Plumbing", "Invoice No: 1001"}, kBlock)), DocDisposition::kFailed,
       kSeveralDocuments, each_page_but_the_last(300)},
      {"300 pages each printing the totals block, unnumbered",
       paged_copies(300, with({"Harbour Plumbing"}, kBlock)), DocDisposition::kFailed, kSeveralDocuments,
       each_page_but_the_last(300)},
      // Genuine invoices of several pages: one document each.
      {"items over two pages, nothing repeated", items_over_two_pages(), DocDisposition::kPass, std::nullopt},
      {"items over two pages, the second headed by a page mark of its own",
       printed({with(harbour, {"Kitchen rough-in 60.00", "p. 1"}), with({"Item Amount", "p. 2"}, with({"Bathroom rough-in 40.00"}, kBlock))}),
       DocDisposition::kPass, std::nullopt},
      {"dashed page numbers",
       printed({with(harbour, {"Kitchen rough-in 60.00", "- 1 -"}),
                with({"Item Amount", "Bathroom rough-in 40.00"}, with(kBlock, {"- 2 -"}))}),
       DocDisposition::kPass, std::nullopt},
      {"pages numbered of their count alone",
       printed({with(harbour, {"Kitchen rough-in 60.00", "1 of 2"}),
                with({"Item Amount", "Bathroom rough-in 40.00"}, with(kBlock, {"2 of 2"}))}),
       DocDisposition::kPass, std::nullopt},
      {"pages numbered after a colon",
       printed({with(harbour, {"Kitchen rough-in 60.00", "Page: 1 of 2"}),
                with({"Item Amount", "Bathroom rough-in 40.00"}, with(kBlock, {"Page: 2 of 2"}))}),
       DocDisposition::kPass, std::nullopt},
      {"the first page unnumbered",
       printed({with(harbour, {"Kitchen rough-in 60.00"}),
                with({"Item Amount", "Bathroom rough-in 40.00"}, with(kBlock, {"Page 2 of 2"}))}),
       DocDisposition::kPass, std::nullopt},
      {"suite de la facture", suite_de_la_facture(), DocDisposition::kPass, std::nullopt},
      {"a stub to detach and return",
       printed({invoice_of({"Harbour Plumbing", "Invoice No: 1001"}, "Service call 100.00"),
                {"Please detach and return this stub with your payment", "Harbour Plumbing", "Amount Due 105.00"}}),
       DocDisposition::kPass, std::nullopt},
      {"a remittance stub listing its invoice",
       printed({invoice_of({"Harbour Plumbing", "Invoice No: INV-1001"}, "Service call 100.00"),
                {"Remittance stub", "Harbour Plumbing", "Invoice Date Amount", "INV-1001 2024-05-10 105.00"}}),
       DocDisposition::kPass, std::nullopt},
      {"a number printed with a blank for its hyphen",
       printed({{"Harbour Plumbing", "Invoice # INV-0042", "Kitchen rough-in 60.00"},
                with({"Invoice # INV 0042", "Bathroom rough-in 40.00"}, kBlock)}),
       DocDisposition::kPass, std::nullopt},
      {"a summary box, then the items",
       printed({{"Harbour Plumbing", "Invoice No: 1001", "Amount Due 105.00", "Kitchen rough-in 60.00"},
                {"Bathroom rough-in 40.00", "Subtotal 100.00", "GST 5.00", "Amount Due 105.00"}}),
       DocDisposition::kPass, std::nullopt},
      {"a receipt's card slip below its total",
       printed({{"BRIDGEWAY HARDWARE", "2024-05-10 14:32 Till 3 Trans 20931", "DECK STAIN 100.00"},
                {"SUBTOTAL 100.00", "GST 5.00", "TOTAL 105.00", "VISA ************1234 105.00", "APPROVED 004512",
                 "CHANGE 0.00"}}),
       DocDisposition::kPass, std::nullopt},
      {"the amount due in each page's foot",
       printed({{"Harbour Plumbing", "Invoice No: 1001", "Kitchen rough-in 60.00", "Amount Due 105.00"},
                {"Invoice No: 1001", "Bathroom rough-in 40.00", "Subtotal 100.00", "GST 5.00", "Amount Due 105.00"}}),
       DocDisposition::kPass, std::nullopt},
      {"an invoice marked paid, its payment printed without a sign",
       printed({{"Harbour Plumbing", "Invoice No: 1001", "Service call 100.00", "Subtotal 100.00", "GST 5.00",
                 "Total 105.00", "Payment 105.00"}, {"Remittance", "Invoice No: 1001", "Total 105.00"}}),
       DocDisposition::kPass, std::nullopt},
      {"a bill with its card slip and tip below the total",
       printed({{"The Old Triangle Alehouse", "2 Fish & Chips 44.00", "2 Pint Lager 56.00", "Subtotal 100.00",
                 "HST 15.00", "Total Due 115.00", "MASTERCARD ************8812", "Amount 115.00", "Tip 15.00",
                 "Total 130.00", "APPROVED 004219"}}),
       DocDisposition::kPass, std::nullopt},
      {"pages numbered in French",
       printed({with(harbour, {"Main-d'oeuvre 60.00", "Page 1 sur 2"}),
                with({"Article Montant", "Pièces 40.00"}, with(kBlock, {"Page 2 sur 2"}))}),
       DocDisposition::kPass, std::nullopt},
      {"a last page of important information",
       printed({invoice_of({"Harbour Plumbing", "Invoice No: 1001"}, "Service call 100.00"),
                {"Important Information", "Payment is due within 30 days of the invoice date."}}),
       DocDisposition::kPass, std::nullopt},
      {"a terms page ending in a fee",
       printed({invoice_of({"Harbour Plumbing", "Invoice No: 1001"}, "Service call 100.00"),
                {"Terms and Conditions", "Returned cheques are subject to a fee of $25"}}),
       DocDisposition::kPass, std::nullopt},
      {"the number printed with its prefix, then without",
       printed({with({"Harbour Plumbing", "Invoice No: INV-2417"}, {"Kitchen rough-in 60.00", "Page 1 of 2"}),
                with({"Invoice 2417", "Item Amount", "Bathroom rough-in 40.00"}, with(kBlock, {"Page 2 of 2"}))}),
       DocDisposition::kPass, std::nullopt},
      // Nothing printed to check a statement's total against, but one document.
      {"a statement of account listing its invoices over two pages", statement_listing_invoices(),
       DocDisposition::kNoControls, "nothing_printed_to_check"},
      // A running total in each page's foot goes on only under the document's number and
      // with that total.
      {"the amount due in each page's foot, the second page unnumbered",
       printed({{"Harbour Plumbing", "Invoice No: 1001", "Kitchen rough-in 60.00", "Amount Due 105.00"},
                {"Bathroom rough-in 40.00", "Subtotal 100.00", "GST 5.00", "Amount Due 105.00"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
  };
  // Some rows differ from a neighbour by very little, and a change to the reader should be checked
  // against both. "0042 A" and "0042 B" are two numbers, yet "INV-0042" and "INV 0042" are one, as
  // are "INV-2417" and "2417". Likewise the amount due in each page's foot passes when the second
  // page repeats the invoice number, and the same pages are refused when it doesn't.
  expect_read_as(cases);
}

// A document prints one totals block, its items make its subtotal, a credit is no charge
// and another business's name starts another document: files bound from two documents
// whose first one closes under no total label, prints a credit or names another
// business, and the genuine shapes those rules must leave whole.
TEST_F(InvoiceKit, AnInvoiceIsProvedByItsOwnMoney) {
  // Unlike the heading of the same name in the test above, this one prints an invoice number.
  // Pages in the rows below that don't repeat it must be joined, or parted, by other signs.
  const std::vector<std::string> harbour = {"Harbour Plumbing", "Invoice No: 1001", "Invoice Date: 2024-05-10"};
  // Adds up by itself: 5% of 76.19 is 3.81 to the cent, making 80.00. No figure is shared with the
  // first block, so a second page using it can't be taken for a repeat of the first document's
  // totals.
  const std::vector<std::string> second_block = {"Subtotal 76.19", "GST 3.81", "Total 80.00"};
  // A whole invoice closed at 105.00, on which many rows append something. It has seven lines, and
  // one row below uses that size as the zero-based position of the first line added after it, so
  // that row follows if lines are added here.
  const std::vector<std::string> invoice_1001 = with(with(harbour, {"Service call 100.00"}), kBlock);
  std::vector<FileCase> cases;
  // Owns the labels built at run time, which the rows receive only as character pointers. A deque
  // leaves its elements in place when it grows at the end; a vector could move the strings and
  // leave earlier pointers dangling. It must also outlive the check at the end of the test.
  std::deque<std::string> whats;
  // Stores the text and returns a pointer into the stored copy, not into the argument, which is
  // gone once the call returns.
  const auto what = [&whats](std::string text) { return whats.emplace_back(std::move(text)).c_str(); };
  // The first document's total under a label that binds none, its block closing it all
  // the same.
  for (const std::string label : {"Amount Payable", "Please Pay", "Pay This Amount", "Net Amount", "Balance",
                                  "Montant dû", "Invoice Amount"}) {
    // Subtotal and tax are printed as usual, and 100.00 plus 5.00 equals the 105.00 beside the
    // label. That sum is what lets the block close the document when the label itself isn't one
    // that binds a total. The three files made from it differ only in what follows the close.
    const std::vector<std::string> first =
        with(harbour, {"Service call 100.00", "Subtotal 100.00", "GST 5.00", label + " 105.00"});
    // The second page names the same supplier but prints no number and no item. Its own subtotal,
    // tax and total are what make it another document, since one document prints one totals block.
    cases.push_back({what("'" + label + "', then another invoice's block on the next page"),
                     printed({first, with({"Harbour Plumbing"}, second_block)}), DocDisposition::kFailed,
                     kSeveralDocuments, {1}});
    // Here the second page names no supplier at all, and the marks "Page 1 of 2" and "Page 2 of 2"
    // speak for a single document. The split is expected all the same.
    cases.push_back({what("'" + label + "', then another invoice's items and block under a page mark"),
                     printed({with(first, {"Page 1 of 2"}),
                              with({"Fittings 76.19"}, with(second_block, {"Page 2 of 2"}))}),
                     DocDisposition::kFailed, kSeveralDocuments, {1}});
    // With both documents on one page there is no page to split after, so the row leaves that list
    // out and expects only the refusal and its reason.
    cases.push_back({what("'" + label + "', then another invoice on its page"),
                     printed({with(with(first, {"Harbour Plumbing", "Fittings 76.19"}), second_block)}),
                     DocDisposition::kFailed, kSeveralDocuments});
  }
  // Two groups of rows turn on sums. Items of 60.00, 20.00 and 20.00 over three pages make the
  // subtotal of 100.00 and hold the pages together; with 30.00 on the last they make 110.00, and
  // the file is split after pages 1 and 2. A carried figure must not count as an item: 300.00 and
  // 200.00 carried as 500.00, plus 100.00, is a subtotal of 600.00, whereas counting the 500.00
  // again would give 1,100.00.
  const std::vector<FileCase> shapes = {
      {"an untaxed invoice's amount over its items, then another's total over its item",
       printed({with(harbour, {"Service call 100.00", "Invoice Amount 100.00", "Page 1 of 2"}),
                {"Fittings 80.00", "Total 80.00", "Page 2 of 2"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      // A credit is never the total printed without its mark.
      {"a credit quoting the invoice on the next page",
       printed({invoice_1001, {"Credit Adjustment", "Harbour Plumbing", "Invoice No: 1001", "Total 105.00 CR"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"the same, its total with a trailing minus",
       printed({invoice_1001, {"Credit Adjustment", "Harbour Plumbing", "Invoice No: 1001", "Total 105.00-"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"a credit below the invoice on its page",
       printed({with(invoice_1001, {"Credit Adjustment", "Re: Invoice No: 1001", "Total 105.00 CR"})}),
       DocDisposition::kFailed, kSeveralDocuments},
      {"a debit below the invoice on its page",
       printed({with(invoice_1001, {"Debit Adjustment", "Re: Invoice No: 1001", "Total 105.00 DR"})}),
       DocDisposition::kFailed, kSeveralDocuments},
      // Another business after the close.
      {"another business heading the next page, its name holding a trade's word",
       printed({with(invoice_1001, {"Page 1 of 2"}), {"Eastside Cleaning Services", "Total 105.00", "Page 2 of 2"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"another, printing its amount paid",
       printed({with(invoice_1001, {"Page 1 of 2"}),
                {"Lakeview Property Services", "Amount Paid 105.00", "Page 2 of 2"}}),
       DocDisposition::kFailed, kSeveralDocuments, {1}},
      {"another business's invoice below the total on its page",
       printed({with(invoice_1001, {"Lakeshore Moving Inc.", "INVOICE", "Total 105.00"})}), DocDisposition::kFailed,
       kSeveralDocuments},
      {"another business's invoice below the total, its number beside its name",
       with_column(printed({with(invoice_1001, {"Bayview Electric Ltd.", "Total 105.00"})}), 0,
                   static_cast<int>(invoice_1001.size()), "Invoice No: 2231"),
       DocDisposition::kFailed, kSeveralDocuments},
      {"a credit note for the whole amount below the invoice, its total unsigned",
       printed({with(invoice_1001, {"CREDIT NOTE CN-0042", "Re: Invoice No: 1001", "Total 105.00"})}),
       DocDisposition::kFailed, kSeveralDocuments},
      {"two half-sheet invoices of one supplier and one amount",
       printed({with(invoice_1001, {"Invoice No: 1002", "Service call, flat rate", "Total 105.00"})}),
       DocDisposition::kFailed, kSeveralDocuments},
      // One invoice whose totals have nothing between them: the ranks choose.
      {"an invoice total, then a balance due a cent apart",
       printed({with(harbour, {"Renovation 2,602.88", "Subtotal 2,602.88", "GST 130.14", "Invoice Total $2,733.03",
                               "Balance Due $2,733.02"})}),
       DocDisposition::kPass, std::nullopt},
      // Fees the terms state are no money of the invoice.
      {"terms stating fees after the total, then a stub",
       printed({with(invoice_1001, {"Overdue accounts are charged 1.5% per month, minimum $25.00",
                                    "Returned cheques: $45.00", "Please return this portion with your payment",
                                    "Amount Due 105.00"})}),
       DocDisposition::kPass, std::nullopt},
      {"a terms page stating fees",
       printed({invoice_1001, {"Terms and Conditions", "Overdue accounts are charged 1.5% per month, minimum $25.00",
                               "Returned cheques: $45.00"}}),
       DocDisposition::kPass, std::nullopt},
      // A card slip restating the total under its own label, then the tip.
      {"a receipt with its card slip and tip",
       printed({{"BRIDGEWAY HARDWARE", "DECK STAIN 37.67", "SUBTOTAL 37.67", "GST 1.88", "TOTAL DUE 39.55",
                 "VISA ************1234", "PURCHASE 39.55", "TIP 6.00", "TOTAL 45.55", "APPROVED 004512"}}),
       DocDisposition::kPass, std::nullopt},
      {"a receipt's debit card slip naming the card and the merchant",
       printed({{"BRIDGEWAY HARDWARE", "DECK STAIN 37.67", "SUBTOTAL 37.67", "GST 1.88", "TOTAL DUE 39.55",
                 "Bridgeway Hardware Ltd.", "Visa Debit", "PURCHASE 39.55", "TIP 6.00", "TOTAL 45.55"}}),
       DocDisposition::kPass, std::nullopt},
      // Pages whose items make the subtotal are tied by their money.
      {"a second page heading itself otherwise, its items and the first's making the subtotal",
       printed({with(harbour, {"Kitchen rough-in 60.00"}),
                with({"Job site: 12 Water St", "Bathroom rough-in 40.00"}, kBlock)}),
       DocDisposition::kPass, std::nullopt},
      {"three pages, the middle one tied to nothing, the items of all making the subtotal",
       printed({with(harbour, {"Kitchen rough-in 60.00"}), {"Job site: 12 Water St", "Bathroom rough-in 20.00"},
                with({"Job site: 12 Water St", "Laundry rough-in 20.00"}, kBlock)}),
       DocDisposition::kPass, std::nullopt},
      {"the same, the items not making it",
       printed({with(harbour, {"Kitchen rough-in 60.00"}), {"Job site: 12 Water St", "Bathroom rough-in 20.00"},
                with({"Job site: 12 Water St", "Laundry rough-in 30.00"}, kBlock)}),
       DocDisposition::kFailed, kSeveralDocuments, {1, 2}},
      // Genuine shapes the rules leave whole.
      {"a carried total, then brought on",
       printed({{"Plomberie Laval Inc.", "Facture no F-2024-118", "Date de la facture : 2024-05-10", "Entretien 300.00",
                 "Pièces 200.00", "À reporter 500.00"},
                {"Report 500.00", "Main-d'oeuvre 100.00", "Sous-total 600.00", "TPS 30.00", "TVQ 59.85",
                 "Total 689.85"}}),
       DocDisposition::kPass, std::nullopt},
      {"carried forward and brought forward",
       printed({with(harbour, {"Kitchen rough-in 300.00", "Bathroom rough-in 200.00", "Carried forward 500.00"}),
                {"Brought forward 500.00", "Fittings 100.00", "Subtotal 600.00", "GST 30.00", "Total 630.00"}}),
       DocDisposition::kPass, std::nullopt},
      {"a balance forward heading the second page",
       printed({with(harbour, {"Kitchen rough-in 300.00", "Bathroom rough-in 200.00", "Page 1 of 2"}),
                {"Balance forward 500.00", "Fittings 100.00", "Subtotal 600.00", "GST 30.00", "Total 630.00",
                 "Page 2 of 2"}}),
       DocDisposition::kPass, std::nullopt},
      {"a deposit after the total",
       printed({with(invoice_1001, {"Deposit paid 50.00", "Balance 55.00"})}), DocDisposition::kPass, std::nullopt},
      {"a remittance stub quoting the invoice",
       printed({invoice_1001, {"REMITTANCE", "Harbour Plumbing", "Invoice No: 1001", "Amount Enclosed ________",
                               "Amount Due 105.00"}}),
       DocDisposition::kPass, std::nullopt},
      {"group subtotals",
       printed({with(harbour, {"Labour", "Rough-in 60.00", "Labour subtotal 60.00", "Materials", "Fittings 40.00",
                               "Materials subtotal 40.00", "GST 5.00", "Total 105.00"})}),
       DocDisposition::kPass, std::nullopt},
      {"group subtotals over two pages",
       printed({with(harbour, {"Labour", "Rough-in 60.00", "Labour subtotal 60.00", "Page 1 of 2"}),
                {"Materials", "Fittings 40.00", "Materials subtotal 40.00", "GST 5.00", "Total 105.00",
                 "Page 2 of 2"}}),
       DocDisposition::kPass, std::nullopt},
      {"an eco fee between two taxes",
       printed({with(harbour, {"Tires 400.00", "Subtotal 400.00", "GST 20.00", "Eco fee 4.00", "PST 28.00",
                               "Total 452.00"})}),
       DocDisposition::kFailed, "invoice.arithmetic:difference"},
      {"a sentence naming the card processor after the total",
       printed({with(invoice_1001, {"Payments processed by Square Inc.", "VISA 105.00"})}), DocDisposition::kPass,
       std::nullopt},
  };
  // Joins the fixed rows to those built per label, so one call checks both. Among the fixed rows,
  // not each refusal means several documents: the eco fee row expects a difference in arithmetic.
  // Its total of 452.00 is reached only with the 4.00 fee, as 400.00, 20.00 and 28.00 make 448.00.
  // In the row a cent apart, 2,602.88 plus 130.14 is 2,733.02, which is the balance due and not
  // the invoice total.
  cases.insert(cases.end(), shapes.begin(), shapes.end());
  expect_read_as(cases);
}

// A credit printed with its mark is read negative: never a total of a cost.
TEST_F(InvoiceKit, ACreditMarkedAsSuchIsNoCost) {
  // The two ways of marking a credit after the figure, a CR and a trailing minus. Either one
  // dropped in reading would leave a plain 105.00 that looks like an ordinary cost.
  for (const char* total : {"Total 105.00 CR", "Total 105.00-"}) {
    SCOPED_TRACE(total);
    // The page has no subtotal, tax or item, so the marked total is the only amount and nothing
    // else on it could supply a figure in its place.
    const DocumentResult result = read(printed({{"Harbour Plumbing", "Credit for invoice 1001", total}}));
    EXPECT_EQ(to_name(result.disposition), "FAILED") << result.reason.value_or("");
    // A refusal alone is not enough: the record must also hold no total, so that nobody using the
    // record finds a figure to post. Using at() makes a result without any record fail the test by
    // an exception instead of reading past the end.
    EXPECT_EQ(result.records.at(0).get("total"), nullptr);
  }
}

// A person's merge of photos: money past the document's total is another document's.
TEST_F(InvoiceKit, AMergeOfPhotosEndsItsMoneyAtItsTotal) {
  // Tells the reader that the pages belong together, which the other tests leave at its default.
  // The tie says only that the pages go together; it doesn't let money continue past a printed
  // total.
  const ReadOptions merged{.pages_tied = true};
  const struct Case {
    const char* what;
    fixture::Document document;
    // Empty means the read is expected to give no reason at all, as a passing file does; it is
    // compared as it stands, not skipped.
    std::optional<std::string> reason;
  } cases[] = {
      {"a total, then a balance due",
       printed({with({"Harbour Plumbing", "Service call 100.00"}, kBlock), {"Balance Due 80.00"}}), kSeveralDocuments},
      {"a receipt's lines over two photos",
       printed({{"BRIDGEWAY HARDWARE", "DECK STAIN 60.00", "DROP CLOTH 40.00"}, with(kBlock, {"VISA 105.00"})}),
       std::nullopt},
  };
  // The two files differ in where the total falls. The first closes at 105.00 on its first page,
  // so the 80.00 after it belongs elsewhere despite the tie. In the second, 60.00 and 40.00 on one
  // photo make the subtotal on the next, the only total comes at the end, and the card line of
  // 105.00 merely repeats it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The kind of file is spelled out because the options come after it in the argument list. Only
    // the reason is compared, so these rows make no claim about which splits are offered for a
    // merge.
    EXPECT_EQ(read(c.document, As::kPdf, merged).reason, c.reason);
  }
}

}  // namespace
}  // namespace cw::documents
