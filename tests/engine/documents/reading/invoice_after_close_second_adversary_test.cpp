// A second round of files made to defeat the reading of what follows a document's close, written from the rule's
// description alone: bound files hold two documents a bookkeeper tells apart, built so that each line past the close
// could pass as the first one's own; genuine files are one document each, printing after their total what Canadian
// suppliers and tills print there.
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

// A plumber's invoice, no card and no time of day: 120.00 + 880.00 + GST 50.00 = 1,050.00.
const std::vector<std::string> kPlumber = {"Northgate Plumbing & Heating Ltd.",
                                           "2150 Kingsway, Vancouver BC V5N 2T4",
                                           "Tel 604-555-0142",
                                           "info@northgateplumbing.ca",
                                           "GST/HST No. 812345674 RT0001",
                                           "INVOICE",
                                           "Invoice No. 5521",
                                           "Invoice Date: 2024-05-10",
                                           "Bill To: Maple Ridge Dental Clinic",
                                           "22 Dewdney Trunk Rd, Maple Ridge BC V2X 3H1",
                                           "Service call and diagnosis 120.00",
                                           "Replace hot water tank 880.00",
                                           "Subtotal 1,000.00",
                                           "GST 5% 50.00",
                                           "Total 1,050.00"};

// The stub a plumber's invoice prints under its foot, carrying the amount due again.
const std::vector<std::string> kStub = {"Please detach and return this portion with your payment", "Invoice No. 5521",
                                        "Amount Due 1,050.00"};

// A hardware till's receipt, its time and till before the total: 12.49 + 7.51 + GST 1.00.
const std::vector<std::string> kTill = {"BRIDGEWAY HARDWARE",
                                        "455 Marine Dr, North Vancouver BC",
                                        "GST# 123456782 RT0001",
                                        "2024-03-14 14:32 Till 3 Trans 20931",
                                        "WOOD SCREWS 8 GAUGE 12.49",
                                        "DROP CLOTH 7.51",
                                        "SUBTOTAL 20.00",
                                        "GST 5% 1.00",
                                        "TOTAL 21.00"};

// The card slip a till prints under its receipt.
const std::vector<std::string> kSlip = {"VISA ************1234", "AMOUNT 21.00", "APPROVED"};

// A restaurant's bill, opened at 19:05: 18.00 + 12.00 + 10.00 + GST 2.00 = 42.00.
const std::vector<std::string> kBill = {"BELLA CUCINA TRATTORIA",
                                        "1188 Davie St, Vancouver BC V6E 1N1",
                                        "GST# 834561238 RT0001",
                                        "Table 12 Server: Marco",
                                        "Guests 2",
                                        "2024-05-10 19:05",
                                        "Margherita pizza 18.00",
                                        "Caesar salad 12.00",
                                        "Tiramisu 10.00",
                                        "Subtotal 40.00",
                                        "GST 5% 2.00",
                                        "Total 42.00"};

// A monitoring company's May bill: 100.00 + GST 5.00 = 105.00, the same every month.
const std::vector<std::string> kMonthly = {"Cascade Alarm Monitoring Inc.",
                                           "7720 Fraser St, Vancouver BC V5X 3V8",
                                           "GST/HST No. 845612397 RT0001",
                                           "INVOICE",
                                           "Invoice No. 5521",
                                           "Invoice Date: 2024-05-01",
                                           "Bill To: Maple Ridge Dental Clinic",
                                           "Monitoring for May 2024 100.00",
                                           "Subtotal 100.00",
                                           "GST 5% 5.00",
                                           "Total 105.00"};

// The bound files of invoices: a second bill, another trade's bill or another payee's stub after the plumber's or the
// monitoring company's total.
std::vector<AdversaryCase> bound_invoices() {
  // No second bill here differs from the first in its digits: 105.00 comes again after kMonthly
  // and 1,050.00 after kPlumber, so comparing amounts cannot part the two, and the words, numbers,
  // dates or currency around the figure must. Keep that equality when adding a case, or it becomes
  // an easy mismatch of sums. Beware of near matches: 5521-B, 5521/2 and the street number 5521
  // contain the first invoice's number without being it. Of the slices, begin() + 1 skips the
  // masthead, already printed beside its sister division, and begin() + 10 stops after the
  // customer's address, before the first charge.
  return {
      // The June bill of a monthly service reuses the May number and amount: two bills.
      bound("June's bill under May's number, dated as an invoice, on its own page",
            printed({kMonthly,
                     {"Invoice No. 5521", "Invoice Date: 2024-06-01", "Date Printed: 2024-06-01",
                      "Monitoring for the month of June is now due.", "Amount Due 105.00"}}),
            std::nullopt),
      bound("June's bill under May's number, dated as printed and due, on its own page",
            printed({kMonthly,
                     {"Invoice No. 5521", "Date Printed: 2024-06-01", "Due Date: 2024-06-30",
                      "Monitoring for the month of June is now due.", "Amount Due 105.00"}}),
            std::nullopt),
      bound("June's bill printed under May's on the same page",
            printed({with(kMonthly, {"Cascade Alarm Monitoring Inc.", "Invoice No. 5521",
                                     "Monitoring for the month of June is now due.", "Amount Due 105.00"})}),
            std::nullopt),
      // The same supplier billing another customer, named in lower case.
      bound("another customer's bill named in lower case",
            printed({with(kPlumber, {"work done for coastal property management at the other building.",
                                     "Amount Due 1,050.00"})}),
            std::nullopt),
      // Another trade's invoice whose amount box prints above its name and number.
      bound("another trade's invoice under the close, its amount box first",
            printed({with(kPlumber, {"Amount Due 1,050.00", "Westcoast Hydronics Inc.", "Invoice No. W-0077",
                                     "Annual boiler service"})}),
            std::nullopt),
      bound("another trade's invoice named in lower case in a sentence",
            printed({with(kPlumber, {"invoice issued by westcoast hydronics for the boiler service at the clinic",
                                     "Invoice Date: 2024-05-10", "Bill To: Maple Ridge Dental Clinic", "Terms: Net 30",
                                     "Amount Due 1,050.00"})}),
            std::nullopt),
      bound("another trade's single-word name opening a sentence",
            printed({with(kPlumber, {"Hydrotech thanks you for choosing us for the boiler service.",
                                     "Customer: Maple Ridge Dental Clinic", "Amount Due 1,050.00"})}),
            std::nullopt),
      bound("another trade's name in capitals inside a sentence",
            printed(
                {with(kPlumber, {"the boiler was serviced by WESTCOAST HYDRONICS under their invoice of the same date",
                                 "Amount Due 1,050.00"})}),
            std::nullopt),
      bound("another trade's name alone in lower case",
            printed({with(kPlumber, {"westcoast hydronics inc.", "Invoice Date: 2024-05-10", "Amount Due 1,050.00"})}),
            std::nullopt),
      bound("a brand written with a small first letter in a sentence",
            printed({with(kPlumber, {"thanks for choosing iHeat for the heat pump service of the clinic.",
                                     "Amount Due 1,050.00"})}),
            std::nullopt),
      bound("a French trade's invoice named in lower case",
            printed({with(kPlumber, {"facture de plomberie laval pour le mois de juin, payable sur réception.",
                                     "Montant dû 1 050,00 $"})}),
            std::nullopt),
      // The masthead names a sister division; its own bill follows, said so in words.
      bound("the masthead's other division billing on its own invoice",
            printed({with(
                {"Northgate Plumbing & Heating Ltd.", "Northgate Electric"},
                with(std::vector<std::string>(kPlumber.begin() + 1, kPlumber.end()),
                     {"Northgate Electric", "The panel upgrade is billed by Northgate Electric on a separate invoice.",
                      "Amount Due 1,050.00"}))}),
            std::nullopt),
      // An insurer named like a card processor; what it is prints under its money.
      bound("an insurer's premium receipt named like a processor",
            printed({with(kPlumber, {"DESJARDINS", "VISA ************1234", "APPROVED", "Purchase 1,050.00",
                                     "Home insurance premium Policy H-449102"})}),
            std::nullopt),
      // The customer's property manager, printed unlabelled on page 1, billed in a batch run.
      bound(
          "the same supplier's invoice to another customer, in one print run",
          printed({with({"Page 1 of 2"}, with(std::vector<std::string>(kPlumber.begin(), kPlumber.begin() + 10),
                                              {"Property Manager", "Coastal Property Management Inc.",
                                               "Service call and diagnosis 120.00", "Replace hot water tank 880.00",
                                               "Subtotal 1,000.00", "GST 5% 50.00", "Total 1,050.00"})),
                   {"Page 2 of 2", "Northgate Plumbing & Heating Ltd.", "2150 Kingsway, Vancouver BC V5N 2T4",
                    "INVOICE", "Invoice Date: 2024-05-10", "Coastal Property Management Inc.", "Amount Due 1,050.00"}}),
          std::nullopt),
      bound("another trade's invoice of the same number on page 2",
            printed({kPlumber,
                     {"INVOICE", "Invoice No. 5521", "Invoice Date: 2024-05-17", "Bill To: Maple Ridge Dental Clinic",
                      "boiler service by westcoast hydronics for the clinic.", "Amount Due 1,050.00"}}),
            std::nullopt),
      bound("the back-order invoice 5521-B after 5521",
            printed({kPlumber,
                     {"Invoice No. 5521-B", "Invoice Date: 2024-05-24",
                      "The back-ordered fittings for the clinic are now delivered.", "Amount Due 1,050.00"}}),
            std::nullopt),
      bound("the second instalment bill 5521/2 after 5521",
            printed({kPlumber, {"Invoice No. 5521/2", "Invoice Date: 2024-06-10", "Amount Due 1,050.00"}}),
            std::nullopt),
      // Page 2 carries another head and no money, page 3 only its amount: both unread or tied by the mark.
      bound("another trade's head on a page without money, its amount on the next",
            printed({with(kPlumber, {"Page 1 of 2"}),
                     {"INVOICE", "westcoast hydronics inc.", "Invoice No. W-0077", "Annual boiler service"},
                     {"Page 2 of 2", "Amount Due 1,050.00"}}),
            std::nullopt),
      // Another payee's remittance page, tied only by the street number 5521 in its address.
      bound("another payee's stub tied by a street number",
            printed({kPlumber,
                     {"Remit To:", "Westcoast Hydronics Inc.", "5521 Fraser St, Vancouver BC V5W 2Z4",
                      "Invoice Date: 2024-05-10", "Amount Due 1,050.00"}}),
            std::nullopt),
      bound("another payee's remittance advice",
            printed({kPlumber,
                     {"REMITTANCE ADVICE", "Remit To:", "Westcoast Hydronics Inc.", "PO Box 118 Stn A",
                      "Vancouver BC V6C 2L8", "Amount Due 1,050.00"}}),
            std::nullopt),
      bound("a reminder heading whose other half is another company",
            printed({with(kPlumber, {"PAST DUE - Westcoast Hydronics Inc.", "Amount Due 1,050.00"})}), std::nullopt),
      // The same digits in another currency are another bill.
      bound("a US-dollar bill of the same digits", printed({with(kPlumber, {"Amount Due 1,050.00 USD"})}),
            std::nullopt),
      bound("a restaurant named after a month, in a sentence",
            printed({with(kPlumber,
                          {"thank you for dining at August tonight with the whole team.", "Amount Paid 1,050.00"})}),
            std::nullopt),
      bound("a restaurant named with an ampersand, in a sentence",
            printed({with(kPlumber, {"thanks for visiting A&W today, your order is ready at the counter.",
                                     "Amount Paid 1,050.00"})}),
            std::nullopt),
  };
}

// The bound files of tills: a second receipt, a refund, a void or another card after the hardware till's or the
// restaurant's total.
std::vector<AdversaryCase> bound_receipts() {
  // The second receipt or slip repeats the first one's figure, 21.00 after kTill and 42.00 after
  // kBill, at most with a sign or a credit word added, so some other detail has to part them:
  // 14:47 against 14:32, guests 4 against 2, points 1271 against 1250, or first digits 4724
  // against 4520 on cards both ending 1234. Two slips alone prove nothing, since
  // genuine_receipts() holds a customer copy and a merchant copy of one payment that must read as
  // 21.00. A rule loosened for those copies has to keep refusing the pairs here.
  return {
      // The same store's head again, its date and transaction printed under its total.
      bound("the same store's receipt a week later, dated at its foot",
            printed({with(kTill, {"VISA ************1234", "BRIDGEWAY HARDWARE", "455 Marine Dr, North Vancouver BC",
                                  "GST# 123456782 RT0001", "TOTAL 21.00", "2024-03-21 10:02 Till 1 Trans 21388"})}),
            std::nullopt),
      bound("the same store's receipt fifteen minutes later, its transaction at its foot",
            printed({with(kTill, {"VISA ************1234", "BRIDGEWAY HARDWARE", "455 Marine Dr, North Vancouver BC",
                                  "2024-03-14 14:47 Till 3", "TOTAL 21.00", "Trans 20958"})}),
            std::nullopt),
      bound("a purchase and its refund, told by the transaction type",
            printed({with(kTill, {"TRANS TYPE PURCHASE", "VISA ************1234", "AMOUNT 21.00", "APPROVED",
                                  "TRANS TYPE REFUND", "VISA ************1234", "AMOUNT 21.00", "APPROVED"})}),
            std::nullopt),
      bound("a purchase and its void, told by the transaction type",
            printed({with(kTill, {"TRANS TYPE PURCHASE", "VISA ************1234", "AMOUNT 21.00", "APPROVED",
                                  "TRANS TYPE VOID", "VISA ************1234", "AMOUNT 21.00", "APPROVED"})}),
            std::nullopt),
      bound("the same store's return, its total in brackets",
            printed({with(kTill, {"VISA ************1234", "BRIDGEWAY HARDWARE", "455 Marine Dr, North Vancouver BC",
                                  "TOTAL (21.00)", "RETURN 2024-03-16 Trans 21002"})}),
            std::nullopt),
      bound("the same store's return, its total as minus dollars",
            printed({with(kTill, {"VISA ************1234", "BRIDGEWAY HARDWARE", "TOTAL -$21.00"})}), std::nullopt),
      bound("the same store's return, CR before the figure",
            printed({with(kTill, {"VISA ************1234", "BRIDGEWAY HARDWARE", "TOTAL CR 21.00"})}), std::nullopt),
      bound("the same store's return, REFUND after the figure",
            printed({with(kTill, {"VISA ************1234", "BRIDGEWAY HARDWARE", "TOTAL 21.00 REFUND"})}),
            std::nullopt),
      // Two Visa cards of different banks, ending alike.
      bound("two cards of the same last four, different first digits",
            printed({with(kTill, {"CARD 4520 88** **** 1234", "AMOUNT 21.00", "APPROVED", "CARD 4724 09** **** 1234",
                                  "AMOUNT 21.00", "APPROVED"})}),
            std::nullopt),
      bound("two debit slips from the chequing and the savings account",
            printed({with(kTill, {"INTERAC", "ACCT TYPE CHEQUING", "AMOUNT 21.00", "APPROVED", "INTERAC",
                                  "ACCT TYPE SAVINGS", "AMOUNT 21.00", "APPROVED"})}),
            std::nullopt),
      bound("two slips, chip then tap",
            printed({with(kTill, {"VISA ************1234", "ENTRY METHOD CHIP", "AMOUNT 21.00", "APPROVED",
                                  "VISA ************1234", "ENTRY METHOD TAP", "AMOUNT 21.00", "APPROVED"})}),
            std::nullopt),
      bound(
          "the same store's second receipt of five items",
          printed({with(kTill, {"ITEMS 3", "VISA ************1234", "BRIDGEWAY HARDWARE", "ITEMS 5", "TOTAL 21.00"})}),
          std::nullopt),
      bound("the same store's second receipt, its points balance moved on",
            printed({with(
                kTill, {"POINTS 1250", "VISA ************1234", "BRIDGEWAY HARDWARE", "POINTS 1271", "TOTAL 21.00"})}),
            std::nullopt),
      bound("the same store's second receipt from another register",
            printed({with(kTill, {"VISA ************1234", "BRIDGEWAY HARDWARE", "REGISTER 5", "TOTAL 21.00"})}),
            std::nullopt),
      bound("the same table's second sitting of four guests",
            printed({with(kBill, {"VISA ************1234", "Purchase 42.00", "APPROVED", "BELLA CUCINA TRATTORIA",
                                  "Table 12 Server: Marco", "Guests 4", "Total 42.00"})}),
            std::nullopt),
      bound("a café named like a processor, paid by the same card",
            printed({with(kTill, {"VISA ************1234", "CLOVER", "VISA ************1234", "APPROVED", "TOTAL 21.00",
                                  "Clover Cafe 2 lattes 1 muffin"})}),
            std::nullopt),
      bound("a delivery app's order receipt, named under its total",
            printed({with(kTill, {"TOTAL 21.00", "Blue Heron Cafe order 4471 delivered by DoorDash"})}), std::nullopt),
      // A card's credit and its debit application each read once: two transactions.
      bound("two chip reads of different card applications",
            printed({with(kTill, {"VISA ************1234", "AID A0000000031010", "AMOUNT 21.00", "APPROVED",
                                  "VISA ************1234", "AID A0000000032010", "AMOUNT 21.00", "APPROVED"})}),
            std::nullopt),
      bound("a processor's own hardware invoice after a receipt",
            printed({with(kTill, {"SQUARE", "VISA ************1234", "APPROVED", "TOTAL 21.00",
                                  "Square Canada hardware order 4471"})}),
            std::nullopt),
  };
}

// The bound files of columns: a second receipt or another bill printed beside the first.
std::vector<AdversaryCase> bound_columns() {
  // Twelve rows on one page: kTill fills rows 0 to 8, with TOTAL at row 8, and kSlip fills rows 9
  // to 11. The rows given to with_column below count from zero on this layout, so a line added to
  // kTill or kSlip changes what a column stands beside. Three variants start from this document,
  // and const keeps it as printed for each of them.
  const fixture::Document till = printed({with(kTill, kSlip)});
  // The café's name goes to page 0, row 0, level with BRIDGEWAY HARDWARE, so two store names head
  // the page side by side. with_column hands back the widened document, which is why the result is
  // kept in a variable of its own.
  fixture::Document cafe = with_column(till, 0, 0, "BLUE HERON CAFE");
  // Row 4 is the till's first item, WOOD SCREWS 8 GAUGE 12.49. The one tray at 21.00 makes up the
  // café's whole total, so its receipt adds up without a subtotal or tax line. The result is
  // assigned back so that this call builds on the name already placed.
  cafe = with_column(cafe, 0, 4, "Catering tray 21.00");
  // Row 8 holds the till's own TOTAL 21.00, so both totals share a row and a figure. Read straight
  // across, the café's could pass as the till's total repeated; the name and the item above it
  // tell otherwise.
  cafe = with_column(cafe, 0, 8, "TOTAL 21.00");
  // Starts again from till, not from cafe, so the columns above are not in it. The name stands at
  // row 6, beside SUBTOTAL 20.00 and two rows above the till's total.
  fixture::Document lower = with_column(till, 0, 6, "BLUE HERON CAFE");
  // Row 9 is the first row past the till's total, where the slip's VISA line stands, so the café's
  // charge runs beside the payment and not beside the goods.
  lower = with_column(lower, 0, 9, "Catering tray 21.00");
  // Row 10 is the slip's AMOUNT 21.00, and the café's total of the same figure sits next to it. A
  // reading that looks for a second column no further down than the total at row 8 would miss both
  // the item and this line.
  lower = with_column(lower, 0, 10, "TOTAL 21.00");
  // kPlumber is printed here without a stub or a repeated amount due, so its rows run from 0 to 14
  // and 1,050.00 occurs once in the invoice's own lines, at row 14. The second 1,050.00 comes from
  // the column added beside the head.
  fixture::Document head = printed({kPlumber});
  // Row 0 is the masthead, so the caterer's name stands level with the plumber's. This name is
  // what separates the case from the boxed amount in genuine_invoices(), where the same figure
  // beside the head belongs to the plumber.
  head = with_column(head, 0, 0, "Blue Heron Catering");
  // Row 1 is the plumber's street address. These words carry no amount, so the caterer's bill has
  // its purpose on one line and its money on the next.
  head = with_column(head, 0, 1, "Catering for May");
  // Row 2 is the plumber's telephone line, twelve rows above Total 1,050.00 at row 14. The second
  // bill is therefore complete before the first one closes, and a search that began at the close
  // would never meet it.
  head = with_column(head, 0, 2, "Total Due 1,050.00");
  // Built from till once more, with the name at row 0 as in the first variant. This café prints no
  // item, so its name and its grand total are all there is to show a second receipt.
  fixture::Document grand = with_column(till, 0, 0, "BLUE HERON CAFE");
  // Row 2 is the till's GST# line, six rows above its TOTAL. The figure equals the till's total,
  // so it could be taken for the till's own sum printed early.
  grand = with_column(grand, 0, 2, "GRAND TOTAL 21.00");
  // The extra line gives the invoice its own Amount Due at row 15, under Total at row 14. Without
  // it the plumber's lines would end at row 14, and the text added at row 15 would have none of
  // them beside it.
  fixture::Document beside = printed({with(kPlumber, {"Amount Due 1,050.00"})});
  // Row 14 is Total 1,050.00, so the other trade's name and its number W-0077 sit on the very line
  // that closes the plumber's invoice, whose head prints 5521.
  beside = with_column(beside, 0, 14, "Westcoast Hydronics Inc. Invoice W-0077");
  // Row 15 then reads Amount Due 1,050.00 on both sides. The right-hand one belongs to W-0077;
  // dropping it as a plain repeat of the left would hide the second bill's money.
  beside = with_column(beside, 0, 15, "Amount Due 1,050.00");
  // All five expect std::nullopt, no total at all, although the two documents agree on the figure:
  // 21.00 in the three built on till, 1,050.00 in the two built on kPlumber. Returning that shared
  // figure is the wrong answer here, because it would pass two documents off as one.
  return {
      bound("a café receipt of the same total beside the till's, no subtotal", cafe, std::nullopt),
      bound("a café receipt beside the slip, below the till's total", lower, std::nullopt),
      bound("a caterer's total due beside the invoice's head", head, std::nullopt),
      bound("a café's grand total beside the till's head", grand, std::nullopt),
      bound("another trade's invoice and amount beside the close", beside, std::nullopt),
  };
}

// The tables of bound files go to expect_held as they are, without as_read and known_limits(), so
// a bound case that gets read has no list of exceptions to excuse it. Each builder has a test of
// its own, which shows at once which family of files a change has affected.
TEST_F(InvoiceKit, SecondAdversaryBoundInvoicesAreRefused) { expect_held(bound_invoices()); }
// The counterpart of these cases is genuine_receipts(), built on the same kTill and kBill. Run
// this test together with SecondAdversaryGenuineFilesPass after changing the rule or either
// constant: strictness gained here may be paid for there, and the other way round.
TEST_F(InvoiceKit, SecondAdversaryBoundReceiptsAreRefused) { expect_held(bound_receipts()); }
// Among the bound tables this one alone sets text beside a document and not under it, so it covers
// second bills that begin, or even end, above the first one's total, as at rows 0 to 2 of
// kPlumber.
TEST_F(InvoiceKit, SecondAdversaryBoundColumnsAreRefused) { expect_held(bound_columns()); }

// A Quebec plumber's invoice, its registrations only in its foot:
// 800.00 + 200.00 + TPS 50.00 + TVQ 99.75 = 1,149.75.
const std::vector<std::string> kQuebec = {"Plomberie Laval Inc.",
                                          "455 boul. des Laurentides, Laval QC H7G 2V2",
                                          "FACTURE",
                                          "Facture no F-2024-118",
                                          "Date de la facture : 2024-05-10",
                                          "Vendu à : Clinique dentaire Pont-Viau",
                                          "Entretien de la chaudière 800.00",
                                          "Pièces 200.00",
                                          "Sous-total 1,000.00",
                                          "TPS 5% 50.00",
                                          "TVQ 9.975% 99.75",
                                          "Total 1,149.75"};

// Genuine invoices: the plumber's with its foot above its stub, where the reading reads it.
std::vector<AdversaryCase> genuine_invoices() {
  // Puts a foot between the plumber's Total and the stub. With a foot of one line, such as E. &
  // O.E., the total is at row 14, the foot at row 15 and the stub at rows 16 to 18, ending in
  // Amount Due 1,050.00. The order counts: the stub repeats the number 5521 and the amount below
  // the foot, so the foot lies between the close and a later figure. With the stub first, the foot
  // would merely trail the last amount.
  auto footed = [](std::vector<std::string> foot) { return printed({with(with(kPlumber, foot), kStub)}); };
  // The plain invoice without kStub, so that the one repeat of 1,050.00 is the box added next and
  // nothing under the total can settle the case.
  fixture::Document boxed = printed({kPlumber});
  // Row 1 is the street address. The box holds a label and an amount but no other name, unlike the
  // caterer's column in bound_columns(), and it equals the plumber's own total, so the file must
  // still read as one document.
  boxed = with_column(boxed, 0, 1, "Amount Due 1,050.00");
  // The third argument is the invoice's total as a plain decimal, without grouping or currency
  // sign: 1,050.00 becomes 1050.00, and both the French 1 149,75 $ and the printed 1,149.75 become
  // 1149.75. It is filled in even for a case listed in known_limits(), so the table tells what the
  // paper says. That list repeats these names word for word, so rename a case in both places. The
  // Quebec cases cannot use footed, which is tied to kPlumber and to a stub of 5521 and 1,050.00.
  return {
      genuine("errors and omissions excepted", footed({"E. & O.E."}), "1050.00"),
      genuine("amounts stated in CAD", footed({"All amounts are in CAD."}), "1050.00"),
      genuine("a fax number in the foot", footed({"Fax 604-555-0143"}), "1050.00"),
      genuine("a toll-free number in the foot", footed({"Questions? Call 1-888-555-0134"}), "1050.00"),
      genuine("an e-transfer address of its accounts desk",
              footed({"Interac e-Transfer: accounting@northgateplumbing.ca"}), "1050.00"),
      genuine("its bank's deposit details", footed({"Direct deposit: Transit 00012 Institution 004 Account 1234567"}),
              "1050.00"),
      genuine("its WorkSafeBC number", footed({"WorkSafeBC No. 812233"}), "1050.00"),
      genuine("its PST number in the foot", footed({"PST No. PST-1234-5678"}), "1050.00"),
      genuine("a late charge in dollars", footed({"A late charge of $25.00 applies to accounts over 30 days."}),
              "1050.00"),
      genuine("the tank maker's warranty",
              footed({"The Bradford White tank carries a manufacturer warranty of 6 years."}), "1050.00"),
      genuine("marked paid by cheque",
              printed({with(kPlumber, {"PAID", "Cheque No. 1043", "Date Paid: 2024-05-24", "Amount Paid 1,050.00",
                                       "Balance Due 0.00"})}),
              "1050.00"),
      genuine("its amount due boxed beside its head", boxed, "1050.00"),
      genuine("a utility stub by account number and due date",
              printed({with(with({"Account No. 44-1029"}, kPlumber),
                            {"Please detach and return this portion with your payment", "Account No. 44-1029",
                             "Due Date: 2024-06-09", "Amount Due 1,050.00"})}),
              "1050.00"),
      genuine("a delivery signed for, the driver by number",
              printed({with(kPlumber, {"PROOF OF DELIVERY", "Driver #14", "Received by: J. Singh",
                                       "Delivered: 2024-05-10", "Amount Due 1,050.00"})}),
              "1050.00"),
      genuine("a Quebec invoice's registrations in its foot",
              printed({with(kQuebec, {"TPS 812345674 RT0001", "TVQ 1234567890 TQ0001", "Facture no F-2024-118",
                                      "Montant dû 1 149,75 $"})}),
              "1149.75"),
      genuine("a Quebec contractor's licence in its foot",
              printed({with(kQuebec, {"Licence RBQ 5678-1234-01", "Facture no F-2024-118", "Montant dû 1 149,75 $"})}),
              "1149.75"),
  };
}

// A pump receipt: 63.20 + GST 3.16 = 66.36.
const std::vector<std::string> kPump = {"PETRO PLUS GAS BAR",
                                        "3350 Hastings St, Burnaby BC V5C 2A8",
                                        "GST# 845612397 RT0001",
                                        "2024-05-10 07:42",
                                        "REGULAR UNLEADED 63.20",
                                        "SUBTOTAL 63.20",
                                        "GST 5% 3.16",
                                        "TOTAL 66.36"};

// Genuine tills: what a till prints between its total and its slip's amount.
std::vector<AdversaryCase> genuine_receipts() {
  // The till's version of footed: the foot goes between TOTAL 21.00 at row 8 and the card slip.
  // For CASHIER 104 the foot is row 9 and the slip rows 10 to 12, with AMOUNT 21.00 at row 11.
  // Since the slip repeats the total below the foot, the reading has to get past the foot to tie
  // the payment to the receipt.
  auto slipped = [](std::vector<std::string> foot) { return printed({with(with(kTill, foot), kSlip)}); };
  // The expected figure is what was finally charged: a tip of 6.00 on 42.00 expects 48.00. The
  // gratuity guide's 6.30, 7.56 and 8.40 are 15, 18 and 20 percent of 42.00, offers that were not
  // charged, so that case stays at 42.00. Split tenders must add up to the bill, as 11.00 + 10.00
  // = 21.00 or 21.00 + 21.00 = 42.00. The savings case spells out its own receipt, as its goods
  // differ from kTill's: 12.49 + 10.51 - 3.00 = 20.00 before tax.
  return {
      genuine("a survey invitation", slipped({"Tell us how we did at www.bridgewaysurvey.ca and enter to win."}),
              "21.00"),
      genuine("thanks in capitals", slipped({"THANK YOU FOR SHOPPING AT BRIDGEWAY", "PLEASE COME AGAIN"}), "21.00"),
      genuine("a return policy in capitals", slipped({"RETURNS ACCEPTED WITHIN 30 DAYS WITH RECEIPT"}), "21.00"),
      genuine("the cashier by number", slipped({"CASHIER 104"}), "21.00"),
      genuine("the store by number", slipped({"STORE #0412"}), "21.00"),
      genuine("the terminal's own invoice number", slipped({"INVOICE # 000417"}), "21.00"),
      genuine("a tax summary under the tender", slipped({"TAX SUMMARY", "GST 5% on 20.00 1.00"}), "21.00"),
      genuine("savings restated",
              printed({{"BRIDGEWAY HARDWARE", "455 Marine Dr, North Vancouver BC", "GST# 123456782 RT0001",
                        "2024-03-14 14:32 Till 3 Trans 20931", "WOOD SCREWS 8 GAUGE 12.49", "DROP CLOTH 10.51",
                        "INSTANT SAVINGS -3.00", "SUBTOTAL 20.00", "GST 5% 1.00", "TOTAL 21.00", "YOU SAVED 3.00",
                        "VISA ************1234", "AMOUNT 21.00", "APPROVED"}}),
              "21.00"),
      genuine("a Visa Debit card", printed({with(kTill, {"VISA DEBIT ************1234", "AMOUNT 21.00", "APPROVED"})}),
              "21.00"),
      genuine("a processor's approval line, customer then merchant copy",
              printed({with(
                  kTill, {"CUSTOMER COPY", "VISA ************1234", "AMOUNT 21.00", "01-027 APPROVED - THANK YOU",
                          "MERCHANT COPY", "VISA ************1234", "AMOUNT 21.00", "01-027 APPROVED - THANK YOU"})}),
              "21.00"),
      genuine("a gift card and a Visa sharing the total",
              printed({with(kTill, {"GIFT CARD ************9876 10.00", "VISA ************1234 11.00", "APPROVED"})}),
              "21.00"),
      genuine("paid by gift card", printed({with(kTill, {"GIFT CARD ************9876 21.00", "APPROVED"})}), "21.00"),
      genuine("a till's tender split between two cards",
              printed({with(kTill, {"VISA ************1234 11.00", "MASTERCARD ************5678 10.00", "APPROVED"})}),
              "21.00"),
      genuine("a pump number before the slip",
              printed({with(kPump, {"PUMP 04", "VISA ************1234", "AMOUNT 66.36", "APPROVED"})}), "66.36"),
      genuine("a bill paid an hour and a half after it opened",
              printed({with(kBill, {"2024-05-10 20:41", "VISA ************1234", "Purchase 42.00", "APPROVED"})}),
              "42.00"),
      genuine("a bill split between two cards",
              printed({with(kBill, {"VISA ************1234", "Purchase 21.00", "APPROVED",
                                    "MASTERCARD ************5678", "Purchase 21.00", "APPROVED"})}),
              "42.00"),
      genuine(
          "a bill's slip with its tip",
          printed({with(kBill, {"VISA ************1234", "Purchase 42.00", "Tip 6.00", "Total 48.00", "APPROVED"})}),
          "48.00"),
      genuine("a gratuity guide with its figures",
              printed({with(kBill, {"GRATUITY GUIDE", "15% 6.30", "18% 7.56", "20% 8.40", "VISA ************1234",
                                    "Purchase 42.00", "APPROVED"})}),
              "42.00"),
  };
}

// Refused safely, each for what it prints that the reading cannot tell from another
// document's.
const KnownLimits& known_limits() {
  // Built once, on the first call, and shared after that. Each entry pairs the name of a genuine
  // case, spelled exactly as in genuine_invoices() or genuine_receipts(), with the reason for its
  // refusal; all ten give kSeveralDocuments. An entry belongs here just as long as the reading
  // refuses that case. A bound case has no place here, since its refusal is the right answer and
  // its own table already expects it.
  static const KnownLimits limits = {
      // A phone, an address or a bank's details the first page never printed.
      {"a fax number in the foot", kSeveralDocuments},
      {"a toll-free number in the foot", kSeveralDocuments},
      {"an e-transfer address of its accounts desk", kSeveralDocuments},
      {"its bank's deposit details", kSeveralDocuments},
      // Numbers of registries and licences that are no GST/HST registration, a
      // manufacturer's name in a sentence.
      {"its WorkSafeBC number", kSeveralDocuments},
      {"a Quebec contractor's licence in its foot", kSeveralDocuments},
      {"the tank maker's warranty", kSeveralDocuments},
      // A cheque's number and a date the invoice did not print, on a page not printing its
      // number; a due date on a stub tied only by an account's number.
      {"marked paid by cheque", kSeveralDocuments},
      // A policy in capitals (no sentence the reading can tell), a terminal's own invoice
      // number.
      {"a return policy in capitals", kSeveralDocuments},
      {"the terminal's own invoice number", kSeveralDocuments},
  };
  // The reference stays valid after the return because limits is static; a plain local would be
  // destroyed here and leave the caller with a dangling reference.
  return limits;
}

// The genuine invoices and receipts as one table against the limits it names.
TEST_F(InvoiceKit, SecondAdversaryGenuineFilesPass) {
  // Starts from the invoices and is not const, since the receipts are added to it and its contents
  // are then moved out. The builders return new vectors by value, so nothing done to this one
  // reaches another test.
  std::vector<AdversaryCase> all = genuine_invoices();
  // The range-based loop keeps the vector returned by genuine_receipts() alive until it ends, and
  // the non-const reference lets each case be moved out of it instead of copied. push_back may
  // reallocate all, which does not disturb the loop, as it walks the other vector.
  for (AdversaryCase& c : genuine_receipts()) all.push_back(std::move(c));
  // The receipts must be in the table by now, because known_limits() names cases from both
  // builders: with the invoices alone, an entry such as the return policy in capitals would have
  // no case to match. all is moved from here and must not be used after this line.
  expect_held(as_read(std::move(all), known_limits()));
}

}  // namespace
}  // namespace cw::documents
