// Files made to defeat the reading of where one document ends: several documents bound
// so that what follows a total looks like that total's own (a credit for the same
// amount, a quote and the invoice it became, a deposit whose final balance repeats it,
// another business printing the same number and amount, a carried figure that leads
// nowhere), and genuine invoices and receipts whose closing lines look like another
// document's (change given, page totals, a deposit, tax said to be included, a stub below
// a tear line). Each bound file is refused; each genuine one passes at its own total.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

// Sets lookalike files before the invoice reading, each with the outcome it must have. cases()
// writes every file as lists of lines, one list a page, borrowing one shared totals block where a
// plain first invoice will do, and wraps it in bound, refused, genuine or failing. The single test
// passes the table to expect_held in one call. Many entries come in near pairs, one to be divided
// and one to be kept whole, so a looser or stricter rule for where a document ends should upset
// one side or the other. Their amounts are chosen to coincide or to miss narrowly, and need care
// when edited.
const std::vector<std::string> kHarbourBlock = {"Service call 100.00", "Subtotal 100.00", "GST 5.00", "Total 105.00"};

// Returns the table by value, bound files first and genuine ones after. The list given to bound
// holds the page after which the next document begins: {1} for a second document opening page two,
// {2} for the roofer's invoice 3308 after two pages of 3307, and empty where both lie on one page,
// as with the two card slips. refused takes no such list, which suits the roofer's page whose
// brought-forward sum is left out, since it may be one document or two. failing names the reason
// expected, and genuine the total, written without a thousands comma: "2,712.00" on the page is
// "2712.00" in the entry.
std::vector<AdversaryCase> cases() {
  // Some figures have to meet exactly. The deposit invoice totals 2,260.00, and the final one
  // comes back to it by 4,520.00 - 2,260.00; the late notice misses by its charge, 210.00 + 3.15 =
  // 213.15. Carried sums work the same way: 420.00 + 350.00 + 140.00 = 910.00 is taken up on page
  // three, and 910.00 + 40.00 makes the subtotal of 950.00, while the roofer's 1,500.00 + 250.00
  // should give 1,750.00 and the refused page prints 250.00. In the deposit case the expected
  // figure is the invoice's 2,712.00, not the 1,712.00 left after 1,000.00 was paid.
  return {
      // A signed figure is never the unsigned total again, either way round.
      bound("an invoice, then a credit note for its whole amount printed with a trailing minus",
            printed(
                {with({"Harbour Plumbing & Heating", "INVOICE", "Invoice No: 1001", "Date: 2024-05-10"}, kHarbourBlock),
                 {"Harbour Plumbing & Heating", "CREDIT NOTE", "Against Invoice No: 1001", "Date: 2024-05-24",
                  "Total Credit 105.00-"}}),
            std::vector<int>{1}),
      bound("a credit memo totalled CR, then an invoice printing the same amount unsigned",
            printed({{"Westend Auto Glass", "CREDIT MEMO", "Credit Memo No: 0311", "Windshield returned 420.00",
                      "HST 13% 54.60", "Total 474.60 CR"},
                     {"Westend Auto Glass", "INVOICE", "Invoice No: 0311", "Total 474.60"}}),
            std::vector<int>{1}),
      bound("an invoice, then the receipt of its payment in parentheses under its number",
            printed({{"Bluewater Pool Services", "Invoice No: 7734", "Pool opening 250.00", "Chemicals 45.00",
                      "Subtotal 295.00", "HST 38.35", "Total 333.35"},
                     {"Bluewater Pool Services", "PAYMENT RECEIPT", "Invoice No: 7734", "Payment received (333.35)",
                      "Balance 0.00"}}),
            std::vector<int>{1}),
      bound("an invoice, then its supplier's statement whose balance repeats the total with DR",
            printed({{"Fraser Valley Feed & Seed", "Invoice No: 40917", "Date: 2024-06-03",
                      "Layer pellets 20 kg x 10 189.50", "GST 9.48", "Total 198.98"},
                     {"Fraser Valley Feed & Seed", "ACCOUNT STATEMENT", "Account: 2215", "Invoice No: 40917",
                      "Balance 198.98 DR"}}),
            std::vector<int>{1}),
      bound("an invoice, then a credit note for its whole amount on the same page",
            printed(
                {with(with({"Harbour Plumbing", "Invoice No: 1001", "Date: 2024-05-10"}, kHarbourBlock),
                      {"CREDIT NOTE CN-0042", "Date: 2024-05-17", "Re: Invoice No: 1001", "Total Credit 105.00 CR"})}),
            std::vector<int>{}),
      // One totals block a document, whatever ties the two.
      bound("a quote, then the invoice it became, of the same money",
            printed(
                {{"QUOTATION", "Kingfisher Renovations Ltd.", "Quote No: Q-2024-077", "Demolition and disposal 650.00",
                  "Drywall and taping 1,350.00", "Subtotal 2,000.00", "HST 13% 260.00", "Quote Total 2,260.00"},
                 {"INVOICE", "Kingfisher Renovations Ltd.", "Invoice No: 2024-077", "Your quote Q-2024-077",
                  "Demolition and disposal 650.00", "Drywall and taping 1,350.00", "Subtotal 2,000.00",
                  "HST 13% 260.00", "Amount Due 2,260.00"}}),
            std::vector<int>{1}),
      bound("a deposit invoice, then the final invoice whose balance due equals it",
            printed({{"Cedar Lane Cabinetry", "DEPOSIT INVOICE", "Invoice No: 5120",
                      "50% deposit, kitchen cabinets 2,000.00", "HST 13% 260.00", "Total 2,260.00"},
                     {"Cedar Lane Cabinetry", "FINAL INVOICE", "Invoice No: 5120",
                      "Kitchen cabinets supplied and installed 4,000.00", "Subtotal 4,000.00", "HST 13% 520.00",
                      "Total 4,520.00", "Less deposit received (2,260.00)", "Balance Due 2,260.00"}}),
            std::vector<int>{1}),
      // Past the close a later page prints as money only the total again.
      bound("a past-due notice under the invoice's number, its late charge added",
            printed(
                {{"Northwind Courier Inc.", "Invoice No: NC-88213", "Date: 2024-04-02", "Same-day delivery x 4 180.00",
                  "Fuel surcharge 20.00", "Subtotal 200.00", "GST 10.00", "Total 210.00", "Terms: Net 30"},
                 {"PAST DUE NOTICE", "Northwind Courier Inc.", "Invoice No: NC-88213", "Original amount 210.00",
                  "Late payment charge 3.15", "Amount Now Due 213.15"}}),
            std::vector<int>{1}),
      bound("a retainer's next month on a numbered page two, its one line the first month's total",
            printed({{"Lakeshore Bookkeeping", "Invoice No: 2024-05", "Client: Dunmore Dental",
                      "Monthly bookkeeping, May 1,000.00", "Subtotal 1,000.00", "HST 13% 130.00", "Total 1,130.00",
                      "Page 1 of 2"},
                     {"Lakeshore Bookkeeping", "Client: Dunmore Dental",
                      "Monthly retainer, June, HST included 1,130.00", "Amount Due 1,130.00", "Page 2 of 2"}}),
            std::vector<int>{1}),
      // Another business after the close, its name read whole.
      bound("another business whose name opens with a total label, printing the same number and amount",
            printed({{"Hillcrest Property Management", "Invoice No: 1184", "Unit 4B common area cleaning 180.00",
                      "Subtotal 180.00", "HST 23.40", "Total 203.40"},
                     {"Total Restoration Inc.", "Invoice No: 1184", "Amount Due 203.40"}}),
            std::vector<int>{1}),
      bound("another business whose name holds the first one's whole, under the same order number",
            printed({with({"Harbour Plumbing", "Invoice No: 1001", "PO: 4471"}, kHarbourBlock),
                     {"Harbour Plumbing Supply Co.", "PO: 4471", "Amount Due 105.00"}}),
            std::vector<int>{1}),
      bound("two half-sheet invoices of one amount on one page, from two businesses",
            printed({with(with({"Harbour Plumbing", "Invoice No: 1001", "Date: 2024-05-10"}, kHarbourBlock),
                          {"Bayview Electric Ltd.", "Invoice No: 2231", "Date: 2024-05-10", "Service call, flat rate",
                           "Total 105.00"})}),
            std::vector<int>{}),
      // The rest of the closing page settles the total only with the total's own figures.
      bound("a bill's card slip, then another table's slip of another purchase on the same page",
            printed({{"Rosie's Diner", "Server: Dana Table 12", "2 Club sandwich 31.00", "2 Coffee 4.00",
                      "Subtotal 35.00", "GST 1.75", "Total 36.75", "VISA ************4471", "Purchase 36.75",
                      "Tip 5.50", "Total 42.25", "APPROVED 118822", "VISA ************4471", "Purchase 28.35",
                      "Tip 4.25", "Total 32.60", "APPROVED 118823"}}),
            std::vector<int>{}),
      bound("a total paid off, then new charges and their balance on the same page",
            printed({{"Summit Propane Ltd.", "Account 30-5512", "Invoice No: 99821", "Propane delivery 412 L 370.80",
                      "Subtotal 370.80", "GST 18.54", "Total 389.34", "Payment received 389.34", "Balance 0.00",
                      "New charges: tank rental 60.00", "Balance Due 60.00"}}),
            std::vector<int>{}),
      // A carried figure brings items on only where the next page takes them up.
      bound("a first page's items carried to nothing, the next page's items making its own subtotal",
            printed({{"Électricité Beauport inc.", "Facture no F-2024-301", "Client : 4471", "Main-d'oeuvre 300.00",
                      "Matériel 200.00", "À reporter 500.00", "Page 1 de 2"},
                     {"Électricité Beauport inc.", "Client : 4471", "Déplacement 80.00", "Sous-total 80.00", "TPS 4.00",
                      "TVQ 7.98", "Total 91.98", "Page 2 de 2"}}),
            std::vector<int>{1}),
      // Brought forward, then left out of the subtotal: one document's arithmetic broken or
      // two documents, never a pass at the second page's total.
      refused("a first page's items brought forward but left out of the next page's subtotal",
              printed({{"Ridgeline Roofing", "Invoice No: 3307", "Tear-off and disposal 1,200.00",
                        "Ice and water shield 300.00", "Carried forward 1,500.00"},
                       {"Ridgeline Roofing", "Invoice No: 3307", "Brought forward 1,500.00",
                        "Eavestrough repair 250.00", "Subtotal 250.00", "GST 12.50", "Total 262.50"}})),
      bound("an invoice carried over two pages, then the same roofer's next invoice",
            printed({{"Ridgeline Roofing", "Invoice No: 3307", "Tear-off and disposal 1,200.00",
                      "Ice and water shield 300.00", "Carried forward 1,500.00", "Page 1 of 2"},
                     {"Invoice No: 3307", "Brought forward 1,500.00", "Eavestrough repair 250.00", "Subtotal 1,750.00",
                      "GST 87.50", "Total 1,837.50", "Page 2 of 2"},
                     {"Ridgeline Roofing", "Invoice No: 3308", "Eavestrough repair 250.00", "Subtotal 250.00",
                      "GST 12.50", "Total 262.50", "Page 1 of 1"}}),
            std::vector<int>{2}),
      bound("a till receipt, then an invoice whose items run over the next two pages",
            printed({{"BRIDGEWAY HARDWARE", "2024-05-09 10:14 Till 2 Trans 20877", "COPPER ELBOW 1/2 IN X 6 14.94",
                      "SUBTOTAL 14.94", "HST 1.94", "TOTAL 16.88", "DEBIT 16.88"},
                     {"Harbour Plumbing", "Invoice No: 1001", "Kitchen rough-in 60.00"},
                     {"Bathroom rough-in 40.00", "Subtotal 100.00", "GST 5.00", "Total 105.00"}}),
            std::vector<int>{1}),

      // Genuine: one document each, passing at its total.
      genuine("three pages, each carried forward and brought forward",
              printed({{"Strand Architecture Ltd.", "Invoice No: SA-2024-061", "Site survey 170.00",
                        "Permit drawings 250.00", "Carried forward 420.00", "Page 1 of 3"},
                       {"Invoice SA-2024-061 continued", "Brought forward 420.00", "Structural review 350.00",
                        "Revisions (2 hrs) 140.00", "Carried forward 910.00", "Page 2 of 3"},
                       {"Invoice SA-2024-061 continued", "Brought forward 910.00", "Printing and courier 40.00",
                        "Subtotal 950.00", "GST 47.50", "Total 997.50", "Page 3 of 3"}}),
              "997.50"),
      // A credit marked with a trailing minus is negative, and a negative figure binds no
      // total: refused for a person to key, never a cost.
      failing("a credit memo signed with a trailing minus throughout",
              printed({{"Westend Plumbing Supply", "CREDIT MEMO", "Credit Memo No: CM-0311",
                        "Original Invoice: 50882", "Returned: brass ball valve x 2 84.00-", "Subtotal 84.00-",
                        "HST 13% 10.92-", "Total 94.92-"}}),
              "invoice.total:total_not_found"),
      genuine(
          "a till receipt paid in cash, the change given",
          printed({{"NORTHGATE HOME HARDWARE", "2024-05-11 16:02 Till 1 Trans 55120", "WORK GLOVES 12.99",
                    "DUCT TAPE 8.49", "SUBTOTAL 21.48", "HST 13% 2.79", "TOTAL 24.27", "CASH 40.00", "CHANGE 15.73"}}),
          "24.27"),
      genuine("a French invoice, its terms charging a returned cheque's fee",
              printed({{"FACTURE", "Déneigement Rive-Sud inc.", "Facture no 2024-1187", "Date : 2024-01-31",
                        "Déneigement janvier 250.00 $", "Sous-total 250.00 $", "TPS 12.50 $", "TVQ 24.94 $",
                        "Total 287.44 $", "Modalités : payable sur réception.",
                        "Des frais de 35.00 $ s'appliquent à tout chèque retourné."}}),
              "287.44"),
      genuine("a page total in each page's foot",
              printed({{"Bayside Electric", "Invoice No: 2291", "Panel upgrade labour 320.00",
                        "Breakers and wire 100.00", "Page total 420.00", "Page 1 of 2"},
                       {"Invoice No: 2291", "Permit fee 160.00", "Page total 160.00", "Subtotal 580.00", "GST 29.00",
                        "Total 609.00", "Page 2 of 2"}}),
              "609.00"),
      // One document; the balance due outranks the total, so its subtotal, above that
      // total, is not read and nothing proves it.
      genuine("a deposit taken below the total, the balance on the next page's stub",
              printed({{"Maritime Kitchen & Bath", "Invoice No: 7781", "Vanity supplied and installed 1,650.00",
                        "Tile and labour 750.00", "Subtotal 2,400.00", "HST 13% 312.00", "Total 2,712.00",
                        "Deposit received 1,000.00", "Balance Due 1,712.00"},
                       {"Please return this portion with your payment", "Maritime Kitchen & Bath",
                        "Invoice No: 7781", "Balance Due 1,712.00"}}),
              "2712.00"),
      genuine(
          "a parking receipt stating the tax its total includes",
          printed({{"CityPark Lot 118", "Entry 2024-05-13 08:02", "Exit 2024-05-13 17:41", "Daily maximum 18.00",
                    "Service fee 2.00", "Subtotal 20.00", "Total 20.00", "HST included 2.30", "VISA ****4471 20.00"}}),
          "20.00"),
      genuine("a stub below a tear line on the invoice's own page, its supplier in capitals",
              printed({{"Greenway Lawn Care Ltd.", "Invoice No: GL-5521", "Spring cleanup 250.00", "Aeration 150.00",
                        "Subtotal 400.00", "HST 13% 52.00", "Total 452.00", "- - - - - - detach here - - - - - -",
                        "GREENWAY LAWN CARE LTD.", "REMITTANCE", "Invoice No: GL-5521", "Amount Due 452.00"}}),
              "452.00"),
  };
}

// One call covers the bound, refused, failing and genuine files together, so a change that divides
// documents more readily is held against the genuine files in the same run as one that joins them
// more readily is held against the bound ones. A single InvoiceKit object serves the whole table,
// as GoogleTest creates the fixture once per test and not per entry; an entry should not count on
// anything an earlier one did. Nothing is asserted in the body itself, so a file gains its check
// by being listed in cases() with the right wrapper, and a wrong wrapper states a wrong
// expectation.
TEST_F(InvoiceKit, FilesMadeToDefeatWhereADocumentEndsReadAsTheyAre) { expect_held(cases()); }

}  // namespace
}  // namespace cw::documents
