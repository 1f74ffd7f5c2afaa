// More files made to defeat the reading of where one document ends: documents bound so
// that the second looks like the first's own (pages shuffled between two invoices, a
// sale and its refund stacked, a debit note, the supplier's statement, a drop-shipper's
// packing slip, an instalment numbered by suffix, a collector's notice, a balance brought
// forward, the client's own purchase order), and genuine invoices and receipts whose
// lines look like a second document's (items over three pages with no carried line, a
// first page of nil warranty work, group subtotals, signed discounts, a totals block
// broken by a page, cash back, a bank named below the total, a tax charged on part of
// the items, a tax summary after the tender, a packing slip's total weight).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

// Puts made-up page texts through the invoice reading and states for each what must come of it.
// Three shared line lists hold one plumber's invoices; cases() joins them with literal lines,
// passes the pages through printed(), and pairs each file with its expectation through bound,
// genuine or failing. One test hands that whole table to expect_held, the other hands it two files
// of its own built with refused. The entries share nothing but the constant lists, so an entry can
// be added without touching its neighbours. What a case proves rests on its figures, which must
// agree or differ just as its description says.
const std::vector<std::string> kHarbour = {"Harbour Plumbing", "Invoice No: 1001", "Date: 2024-05-10"};
const std::vector<std::string> kHarbourBlock = {"Service call 100.00", "Subtotal 100.00", "GST 5.00", "Total 105.00"};
// The same plumber's following invoice, complete in one list: same name, next number, a date a
// week later, and 80.00 + 4.00 = 84.00. Its total differs from 105.00 on purpose of the cases,
// since it can then never pass for the first invoice's total printed again. It serves in three
// places: after a page of terms with a "Page 1 of 1" line added, after a stub page with no page
// number at all, and below the total on a shared second page. In the first two it starts a page of
// its own; in the third it does not, and the expected value changes accordingly.
const std::vector<std::string> kNextInvoice = {"Harbour Plumbing", "Invoice No: 1002", "Date: 2024-05-17",
                                               "Fittings 80.00",   "Subtotal 80.00",   "GST 4.00",
                                               "Total 84.00"};

// Builds the table afresh on each call, the bound files first, then the genuine ones with the
// known limits set among them. The last argument of bound gives the pages after which a new
// document starts: {1} where the second document opens page two, {2} where the first one fills two
// pages, an empty list where the change falls inside a page and no page break divides the two.
// std::nullopt appears once, for the shuffled invoices, where 1002 lies between the pages of 1001.
// An empty list and nullopt are therefore different expectations and must not be swapped. The text
// given to genuine is the total.
std::vector<AdversaryCase> cases() {
  // Keep the sums of the failing entries true when editing them, for their printed figures do add
  // up and only the reading falls short. Group subtotals: 810.00 + 640.00 = 1,450.00, and 188.50
  // tax makes 1,638.50. Eco fee: 1,000.00 + 50.00 + 5.00 + 70.00 = 1,125.00. Tax on the parts:
  // 500.00 + 14.00 + 25.00 = 539.00. Tax after the tender: 16.48 + 2.14 = 18.62. A slip in one of
  // these would still give a difference, but for the wrong reason, and the entry would no longer
  // mark the limit. If the arithmetic learns such a layout, its entry belongs under genuine with
  // its total.
  return {
      // Bound: another document's money where the first one's pages could go on.
      bound("two invoices' pages shuffled, the second invoice between the first's two pages",
            printed({{"Harbour Plumbing", "Invoice No: 1001", "Kitchen rough-in 60.00", "Page 1 of 2"},
                     {"Harbour Plumbing", "Invoice No: 1002", "Water heater flush 90.00", "Subtotal 90.00", "GST 4.50",
                      "Total 94.50", "Page 1 of 1"},
                     {"Invoice No: 1001", "Bathroom rough-in 40.00", "Subtotal 100.00", "GST 5.00", "Total 105.00",
                      "Page 2 of 2"}}),
            std::nullopt),
      bound(
          "a till's sale and its refund of the same afternoon, one below the other",
          printed({{"BRIDGEWAY HARDWARE", "2024-06-03 09:12 Till 2 Trans 21550", "DECK STAIN 3.78 L 50.00", "GST 2.50",
                    "TOTAL 52.50", "VISA 52.50", "BRIDGEWAY HARDWARE", "2024-06-03 15:40 Till 1 Trans 21598", "REFUND",
                    "DECK STAIN 3.78 L 50.00-", "GST 2.50-", "TOTAL 52.50-", "VISA REFUND 52.50-"}}),
          std::vector<int>{}),
      bound("an invoice, then a debit note for its returned cheque totalled DR under its number",
            printed(
                {with({"Harbour Plumbing & Heating", "INVOICE", "Invoice No: 1001", "Date: 2024-05-10"}, kHarbourBlock),
                 {"Harbour Plumbing & Heating", "DEBIT NOTE DN-0007", "Invoice No: 1001",
                  "Cheque 512 returned by the bank unpaid", "Total 105.00 DR"}}),
            std::vector<int>{1}),
      bound("an invoice, then a debit note for its returned cheque, its amount due DR under its number",
            printed(
                {with({"Harbour Plumbing & Heating", "INVOICE", "Invoice No: 1001", "Date: 2024-05-10"}, kHarbourBlock),
                 {"Harbour Plumbing & Heating", "DEBIT NOTE DN-0007", "Invoice No: 1001",
                  "Cheque 512 returned by the bank unpaid", "Amount Due 105.00 DR"}}),
            std::vector<int>{1}),
      bound("an invoice, then a note of its returned cheque, its total DR, under the invoice's number alone",
            printed({with(kHarbour, kHarbourBlock),
                     {"Invoice No: 1001", "Cheque 512 returned unpaid", "Total 105.00 DR"}}),
            std::vector<int>{1}),
      bound(
          "an invoice, then its supplier's statement listing it beside an older invoice",
          printed({with(kHarbour, kHarbourBlock),
                   {"STATEMENT OF ACCOUNT", "Harbour Plumbing", "Statement Date: 2024-05-31",
                    "Invoice No: 0987 2024-04-22 250.00", "Invoice No: 1001 2024-05-10 105.00", "Amount Due 355.00"}}),
          std::vector<int>{1}),
      bound("an invoice, then the drop-shipper's packing slip under its own masthead, quantities only",
            printed({{"Coastal Marine Supply Ltd.", "Invoice No: CM-44102", "Date: 2024-06-11",
                      "Bilge pump 1100 GPH 2 x 89.00 178.00", "Shipping 22.00", "Subtotal 200.00", "HST 15% 30.00",
                      "Total 230.00"},
                     {"Atlantic Fasteners Inc.", "PACKING SLIP", "Ship to: Coastal Marine Supply Ltd.",
                      "Customer order: CM-44102", "Item Ordered Shipped", "Bilge pump 1100 GPH 2 2"}}),
            std::vector<int>{1}),
      bound("an invoice with a page of its terms, then the same plumber's next invoice",
            printed({with(with(kHarbour, kHarbourBlock), {"Page 1 of 2"}),
                     {"Terms and Conditions", "Payment is due within 30 days of the invoice date.",
                      "Overdue accounts are charged 2% per month.", "Page 2 of 2"},
                     with(kNextInvoice, {"Page 1 of 1"})}),
            std::vector<int>{2}),
      bound("two instalments' invoices numbered by suffix, the second printing only its amount",
            printed({{"Maple Leaf Security Systems", "Invoice No: 1001-1", "Instalment 1 of 2",
                      "Alarm system, first instalment 500.00", "Subtotal 500.00", "HST 13% 65.00", "Total 565.00"},
                     {"Maple Leaf Security Systems", "Invoice No: 1001-2", "Instalment 2 of 2", "Amount Due 565.00"}}),
            std::vector<int>{1}),
      bound("an invoice, then a collector's final notice of its amount, the collector named on its address line",
            printed({with(kHarbour, kHarbourBlock),
                     {"Maritime Credit Recovery Inc., 1801 Hollis St, Halifax NS B3J 3N4", "FINAL NOTICE",
                      "Re: Harbour Plumbing", "Invoice No: 1001", "Amount Due 105.00",
                      "Pay within 10 days to avoid further action."}}),
            std::vector<int>{1}),
      bound("a totals block broken by a page, the next invoice below the total on the second page",
            printed({{"Harbour Plumbing", "Invoice No: 1001", "Kitchen rough-in 60.00", "Bathroom rough-in 40.00",
                      "Subtotal 100.00", "GST 5.00", "Page 1 of 2"},
                     with({"Invoice No: 1001 continued", "Total 105.00"}, kNextInvoice)}),
            std::vector<int>{}),
      bound("a half-sheet invoice printing only its amount due, below the same plumber's total",
            printed(
                {with(with(kHarbour, kHarbourBlock), {"Harbour Plumbing", "Invoice No: 1002", "Date: 2024-05-11",
                                                      "Drain cleaning, flat rate, GST included", "Amount Due 80.00"})}),
            std::vector<int>{}),
      bound("a water bill under 'Pay This Amount', then the account's reminder of an older bill",
            printed({{"Halifax Water", "Account No: 4471-22", "Bill Date: 2024-05-15", "Water consumption 60.00",
                      "Wastewater 40.00", "Stormwater site charge 5.00", "Pay This Amount 105.00"},
                     {"Halifax Water", "Account No: 4471-22", "REMINDER NOTICE", "Bill Date: 2024-04-15",
                      "Amount Due 98.40"}}),
            std::vector<int>{1}),
      bound("an untaxed invoice totalled at its items, then the next one bringing its total forward",
            printed({{"Greenfield Lawn & Garden", "Invoice No: 0998", "Date: 2024-05-31",
                      "Lawn mowing, May (4 visits) 300.00", "Hedge trimming 200.00", "Total 500.00",
                      "Small supplier, not registered for GST."},
                     {"Greenfield Lawn & Garden", "Invoice No: 0999", "Date: 2024-06-30", "Balance forward 500.00",
                      "Lawn mowing, June (4 visits) 300.00", "Total Due 800.00"}}),
            std::vector<int>{1}),
      bound("an invoice, then the client's own purchase order for it, the client the invoice's bill-to",
            printed({with({"Harbour Plumbing", "Invoice No: 1001", "Bill to: Dunmore Dental Clinic", "Your PO: 4471"},
                          kHarbourBlock),
                     {"Dunmore Dental Clinic", "PURCHASE ORDER", "PO No: 4471", "Vendor: Harbour Plumbing",
                      "Service call, as quoted", "Total 105.00"}}),
            std::vector<int>{1}),
      bound("an invoice, its stub on a page of its own, then the same plumber's next invoice",
            printed({with(with(kHarbour, kHarbourBlock), {"Page 1 of 2"}),
                     {"Please detach and return this stub with your payment", "Harbour Plumbing", "Invoice No: 1001",
                      "Amount Due 105.00", "Page 2 of 2"},
                     kNextInvoice}),
            std::vector<int>{2}),

      // Genuine: one document each, passing at its total.
      genuine("items over three pages summing to the subtotal, no carried line, each priced by quantity",
              printed({{"Atlantic Mechanical Ltd.", "INVOICE", "Invoice No: AM-7710", "Date: 2024-06-14",
                        "Description Qty Unit Amount", "Copper pipe 3/4 in 10 ft 4 18.50 74.00",
                        "Ball valve 3/4 in 2 23.00 46.00", "Page 1 of 3"},
                       {"Invoice No: AM-7710", "Description Qty Unit Amount", "Pipe insulation 6 ft 5 6.00 30.00",
                        "Solder and flux 1 20.00 20.00", "Labour, journeyman 4 85.00 340.00", "Page 2 of 3"},
                       {"Invoice No: AM-7710", "Description Qty Unit Amount", "Truck charge 1 45.00 45.00",
                        "Disposal 1 15.00 15.00", "Subtotal 570.00", "HST 13% 74.10", "Total 644.10", "Page 3 of 3"}}),
              "644.10"),
      genuine(
          "a dealer's repair order whose first page is warranty work at nil",
          printed(
              {{"Bayview Ford Sales Ltd.", "REPAIR ORDER INVOICE", "RO No: 118204", "Unit: 2021 F-150",
                "Line A - Warranty", "Replace water pump, warranty 0.00", "Coolant, warranty 0.00", "Page 1 of 2"},
               {"RO No: 118204", "Line B - Customer pay", "Front brake pads and rotors 289.00", "Labour 1.5 hrs 180.00",
                "Shop supplies 11.00", "Subtotal 480.00", "HST 13% 62.40", "Total 542.40", "Page 2 of 2"}}),
          "542.40"),
      // Known limit: group subtotals are read as sections of one sum, the subtotal of them
      // all among them, so the arithmetic fails (on one page too).
      failing("group subtotals, the second group alone on the last page",
              printed({{"Kingsway Electrical Contractors Ltd.", "Invoice No: 24-0611", "Job: 18 Birch Cres, Barrie ON",
                        "LABOUR", "Electrician 6 hrs 540.00", "Apprentice 6 hrs 270.00", "Labour subtotal 810.00",
                        "Page 1 of 2"},
                       {"Invoice No: 24-0611", "MATERIALS", "200 A panel 420.00", "Breakers 130.00",
                        "Wire and fittings 90.00", "Materials subtotal 640.00", "Subtotal 1,450.00", "HST 13% 188.50",
                        "Total 1,638.50", "Page 2 of 2"}}),
              "invoice.arithmetic:difference"),
      genuine("discounts signed with a trailing minus and in parentheses, over two pages",
              printed({{"Lakeview Small Engine Repair", "Invoice No: 5531", "Lawn tractor service, labour 150.00",
                        "Materials: belt, filters, blade 50.00", "Materials discount 10% 5.00-", "Page 1 of 2"},
                       {"Invoice No: 5531", "Loyalty discount (15.00)", "Subtotal 180.00", "GST 9.00", "Total 189.00",
                        "Page 2 of 2"}}),
              "189.00"),
      // Known limit: a fee printed between two taxes is not added to the arithmetic's sum
      // (on one page too).
      failing("a totals block broken by a page, an eco fee between its two taxes",
              printed({{"Coastline Appliance Centre", "Invoice No: 88314", "Date: 2024-06-20",
                        "Front-load washer WF45 899.00", "Delivery and installation 101.00", "Subtotal 1,000.00",
                        "GST 5% 50.00", "Page 1 of 2"},
                       {"Invoice No: 88314", "Environmental handling fee 5.00", "PST 7% 70.00", "Total 1,125.00",
                        "Page 2 of 2"}}),
              "invoice.arithmetic:difference"),
      genuine(
          "a grocery receipt paid by debit with cash back",
          printed({{"FRESHCO #9921", "2024-06-22 18:41 Lane 4 Trans 3317", "MILK 2L 5.49", "BREAD 3.99",
                    "PAPER TOWEL 6 RL 11.00", "SUBTOTAL 20.48", "HST 1.43", "TOTAL 21.91", "INTERAC ************7710",
                    "PURCHASE 21.91", "CASH BACK 40.00", "TOTAL 61.91", "APPROVED 220417"}}),
          "21.91"),
      genuine("payment instructions naming the bank on a line of its own below the total",
              printed({{"Pinecrest Bookkeeping Services", "Invoice No: 2024-118", "Date: 2024-06-30",
                        "Monthly bookkeeping, June 600.00", "Payroll remittances 150.00", "Subtotal 750.00",
                        "HST 13% 97.50", "Total 847.50", "Payment by direct deposit to:", "Royal Bank of Canada",
                        "Transit 00123 Institution 003 Account 1234567"}}),
              "847.50"),
      // Known limit: one totals block now, but the arithmetic reads its group subtotals as
      // sections and misses the tax charged between them.
      failing("a tax charged on the parts' subtotal before the labour's subtotal",
              printed({{"Fraser Auto Repair Ltd.", "Invoice No: 30412", "Materials: brake pads 120.00",
                        "Materials: rotors 2 x 40.00 80.00", "Materials subtotal 200.00", "PST 7% on materials 14.00",
                        "Labour 2.5 hrs 300.00", "Labour subtotal 300.00", "Subtotal 500.00", "GST 5% 25.00",
                        "Total 539.00"}}),
              "invoice.arithmetic:difference"),
      // Known limit: the arithmetic looks for its taxes between the subtotal and the total,
      // not in a summary printed after the tender.
      failing("a till receipt printing its tax summary after the tender",
              printed({{"HOME HARDWARE #4471 BARRIE", "2024-06-25 12:03 Reg 2 Trans 8841", "PAINTER'S TAPE 9.99",
                        "SANDPAPER 5 PK 6.49", "SUBTOTAL 16.48", "TOTAL 18.62", "DEBIT 18.62", "TAX SUMMARY",
                        "HST 13% ON 16.48 2.14"}}),
              "invoice.arithmetic:difference"),
      genuine("an invoice, then its own packing slip printing the total weight",
              printed({{"Coastal Marine Supply Ltd.", "Invoice No: CM-44102", "Date: 2024-06-11",
                        "Bilge pump 1100 GPH 2 x 89.00 178.00", "Shipping 22.00", "Subtotal 200.00", "HST 15% 30.00",
                        "Total 230.00"},
                       {"Coastal Marine Supply Ltd.", "PACKING SLIP", "Invoice No: CM-44102", "Item Ordered Shipped",
                        "Bilge pump 1100 GPH 2 2", "Total weight 8.40 kg", "Carton 1 of 1"}}),
              "230.00"),
  };
}

// The body makes no check of its own: what each file must give travels inside its entry, so a new
// file needs a line in cases() and nothing here. GoogleTest makes one InvoiceKit object per test,
// which means the whole table runs against a single fixture object and not a new one for each
// file. The table is built when the test runs, after the constant lists above have been
// initialised. The known limits are held here as well, so this test also fails when one of them
// starts to read differently, and the table then has to be brought up to date.
TEST_F(InvoiceKit, MoreFilesMadeToDefeatWhereADocumentEndsReadAsTheyAre) { expect_held(cases()); }

// Files near the genuine ones above that must still be refused: a second total that is not
// the first with the cash back added, and a group subtotal after a tax that no subtotal of
// all the groups restates before the total.
TEST_F(InvoiceKit, FilesNearTheGenuineOnesAreStillRefused) {
  // Each file differs from one in cases() by as little as possible, so keep the pairs in step. The
  // grocery receipt passes there because 21.91 + 40.00 = 61.91; here the second total is 71.91,
  // ten dollars more than the cash back explains. The repair invoice there restates its groups as
  // "Subtotal 500.00" before the total; here that line is gone, and GST of 15.00 on the labour's
  // 300.00 gives 315.00, leaving the materials' 200.00 and their 14.00 of tax outside the last
  // total. No page or reason is given to refused, so these entries ask less than bound or failing
  // does.
  expect_held({
      refused("a second total that is not the first with the cash back added",
              printed({{"FRESHCO #9921", "2024-06-22 18:41 Lane 4 Trans 3317", "MILK 2L 5.49", "BREAD 3.99",
                        "PAPER TOWEL 6 RL 11.00", "SUBTOTAL 20.48", "HST 1.43", "TOTAL 21.91",
                        "INTERAC ************7710", "PURCHASE 21.91", "CASH BACK 40.00", "TOTAL 71.91",
                        "APPROVED 220417"}})),
      refused("a group's subtotal after a tax, no subtotal of all the groups before another total",
              printed({{"Fraser Auto Repair Ltd.", "Invoice No: 30412", "Materials: brake pads 120.00",
                        "Materials: rotors 2 x 40.00 80.00", "Materials subtotal 200.00", "PST 7% on materials 14.00",
                        "Labour 2.5 hrs 300.00", "Labour subtotal 300.00", "GST 5% 15.00", "Total 315.00"}})),
  });
}

}  // namespace
}  // namespace cw::documents
