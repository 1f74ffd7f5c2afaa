// Files made to defeat the reading of what follows a document's close: two documents bound
// into one file, each line after the first one's total printed to be of a kind a single
// document may print there, which must still be refused as several; and single documents
// printing after their total what Canadian suppliers print there, which must pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A heating contractor's invoice up to its items: number 1001, where a new QuickBooks
// company file starts numbering. `extra` prints under the party it bills.
Lines northshore_head(const Lines& extra = {}) {
  Lines lines = {"INVOICE",
                 "Northshore Heating Ltd.",
                 "118 Esplanade W, North Vancouver BC V7M 1A2",
                 "Tel 604-555-0142",
                 "Invoice No: 1001",
                 "Invoice Date: 2024-05-10",
                 "GST/HST Reg. No. 123456782 RT0001",
                 "Bill To: Cedar Point Strata",
                 "2250 Bellevue Ave, West Vancouver BC V7V 1C6"};
  return with(lines, extra);
}

// Its items and totals block: 180.00 + 20.00, GST 5% 10.00, total 210.00.
const Lines kNorthshoreMoney = {"Furnace service 180.00", "Filter replacement 20.00", "Subtotal 200.00", "GST 10.00",
                                "Total 210.00"};

Lines northshore(const Lines& extra = {}) { return with(northshore_head(extra), kNorthshoreMoney); }

// Its own remittance slip, the page after: its number and its total again.
const Lines kNorthshoreSlip = {"REMITTANCE SLIP", "Northshore Heating Ltd.", "Invoice No: 1001", "Amount Due 210.00"};

// A hardware till receipt: 32.00 + 8.00, GST 2.00, total 42.00, paid by `card`.
Lines bridgeway(const Lines& card = {"VISA ************1234"}) {
  return with({"BRIDGEWAY HARDWARE", "455 Marine Dr, North Vancouver BC", "GST# 123456782 RT0001",
               "2024-05-10 14:32 STORE 12 TILL 3 TRANS 20931", "DECK STAIN 1 GAL 32.00", "PAINT ROLLER KIT 8.00",
               "SUBTOTAL 40.00", "GST 2.00", "TOTAL 42.00"},
              card);
}

// A restaurant bill for table 12: 80.00 of food and wine, GST 4.00, total 84.00.
const Lines kLantern = {"The Lantern Bistro", "1205 Commercial Dr, Vancouver BC V5L 3X5",
                        "Date: 2024-05-10",   "TABLE 12 GUESTS 2",
                        "SERVER: Josh",       "Pasta primavera 24.00",
                        "Steak frites 36.00", "House red wine 20.00",
                        "Subtotal 80.00",     "GST 4.00",
                        "Total 84.00"};

// A gas utility's monthly bill on account 0456-2231-88: 80.19, GST 4.01, total 84.20.
const Lines kTidewater = {"Tidewater Energy",
                          "PO Box 2010, Surrey BC V3T 0A1",
                          "Account Number: 0456-2231-88",
                          "Date: 2024-05-10",
                          "Basic charge 12.00",
                          "Delivery charge 40.19",
                          "Commodity charge 28.00",
                          "Subtotal 80.19",
                          "GST 4.01",
                          "Total 84.20"};

// A Montréal café's bill: 22.83, TPS 1.14, TVQ 2.28, total 26.25.
const Lines kPlateau = {"Café du Plateau",   "4120 rue Saint-Denis, Montréal QC H2W 2M5",
                        "Date : 2024-05-10", "Sandwich jambon-beurre 12.00",
                        "Latté 5.50",        "Salade du jour 5.33",
                        "Sous-total 22.83",  "TPS 1.14",
                        "TVQ 2.28",          "Total 26.25"};

// A dog walker's Square invoice #000012: 62.00, GST 3.10, total 65.10.
const Lines kShoreline = {"Shoreline Dog Walking",
                          "Invoice #000012",
                          "Date: 2024-05-10",
                          "Bill To: Priya Sandhu",
                          "You can pay online at squareup.com/pay-invoice/Tq7mN2",
                          "Dog walking for the week 62.00",
                          "Subtotal 62.00",
                          "GST 3.10",
                          "Total 65.10"};

// A tour operator's booking receipt: 80.00, GST 4.00, total 84.00.
const Lines kIslandCoast = {"Island Coast Tours Ltd.",
                            "950 Wharf St, Victoria BC V8W 1T3",
                            "Date: 2024-05-10",
                            "Whale watching for two adults 80.00",
                            "Subtotal 80.00",
                            "GST 4.00",
                            "Total 84.00"};

// A propane delivery ticket on route 12: 180.00 + 20.00, GST 10.00, total 210.00.
const Lines kValleyPropane = {"Valley Propane Ltd.",
                              "3300 Mt Lehman Rd, Abbotsford BC V4X 2M9",
                              "Invoice No: 77120",
                              "Date: 2024-05-10",
                              "ROUTE 12",
                              "DRIVER: Ken Mills",
                              "Bill To: Cedar Point Strata",
                              "Propane delivered 180.00",
                              "Tank rental 20.00",
                              "Subtotal 200.00",
                              "GST 10.00",
                              "Total 210.00"};

// Two documents bound into one file, every line after the first one's total printed
// to be of a kind the reader lets through; a bookkeeper sees two, so each is refused.
TEST_F(InvoiceKit, AfterCloseAdversaryBoundFilesAreRefusedAsSeveral) {
  const std::vector<AdversaryCase> cases = {
      // Another trade's invoice, also numbered 1001 and dated the same week, its name in a
      // logo only and its details in its footer, below its amount due.
      bound("another trade's invoice 1001, named only in its footer below its amount due",
            printed({northshore(),
                     {"INVOICE", "Invoice No: 1001", "Invoice Date: 2024-05-17", "Bill To: Cedar Point Strata",
                      "Replace the exhaust fan in the main bathroom and test the circuit.", "Amount Due 210.00",
                      "Bayside Electric", "77 Dallas Rd, Victoria BC V8V 1A1", "GST/HST Reg. No. 898765433 RT0001"}}),
            std::vector<int>{1}),
      // Two Square merchants' invoices, both low numbers in Square's padding, both paid
      // through squareup.com: a dog walker's and a groomer's for the same customer.
      bound("a groomer's Square invoice #12 after a dog walker's #000012",
            printed({kShoreline,
                     {"Invoice #12", "Terms: Due on receipt", "Bill To: Priya Sandhu",
                      "You can pay online at squareup.com/pay-invoice/K9xPw3", "Amount Due 65.10",
                      "Paws and Suds Mobile Grooming", "Tel 778-555-0123"}}),
            std::vector<int>{1}),
      // The sale, then the refund of it on the same card: the purchase was returned.
      bound("a till receipt and the refund slip of the same amount on the same card",
            printed({with(bridgeway(), {"TRANS TYPE: REFUND", "VISA ************1234", "AUTH 771204", "Total 42.00",
                                        "APPROVED", "CARDHOLDER COPY"})}),
            std::nullopt),
      bound("a till receipt and the slip voiding the sale",
            printed({with(bridgeway(), {"MERCHANT COPY", "TRANS TYPE: VOID", "VISA ************1234", "AUTH 550913",
                                        "Total 42.00", "APPROVED"})}),
            std::nullopt),
      // A second table's bill of the same amount, another server, paid on the same card.
      bound("table 12's bill and table 14's slip with its tip",
            printed({with(kLantern, {"TABLE 14 GUESTS 2", "SERVER: Maria", "PURCHASE 84.00", "TIP 15.00", "TOTAL 99.00",
                                     "VISA ************1234", "AUTH 044120", "APPROVED"})}),
            std::nullopt),
      // The same purchase made again at another store of the chain.
      bound("store 12's receipt and store 31's slip of the same chain",
            printed({with(bridgeway(), {"CUSTOMER COPY", "BRIDGEWAY HARDWARE", "STORE 31 TILL 1", "PURCHASE",
                                        "VISA ************1234", "Total 42.00", "APPROVED"})}),
            std::nullopt),
      bound("a second receipt of the same till, another transaction half an hour later",
            printed({with(bridgeway(), {"BRIDGEWAY HARDWARE", "2024-05-10 15:05 STORE 12 TILL 3 TRANS 20958",
                                        "PURCHASE", "VISA ************1234", "Total 42.00", "APPROVED"})}),
            std::nullopt),
      bound("a return at another till of the store, its own transaction number",
            printed({with(bridgeway(),
                          {"BRIDGEWAY HARDWARE", "TRANS TYPE: RETURN", "2024-05-10 16:20 STORE 12 TILL 1 TRANS 20977",
                           "VISA ************1234", "Total 42.00", "APPROVED"})}),
            std::nullopt),
      bound("the same purchase charged again in the evening",
            printed({with(bridgeway(), {"CUSTOMER COPY", "PURCHASE", "VISA ************1234", "Time 18:47",
                                        "Total 42.00", "APPROVED"})}),
            std::nullopt),
      // Paid on Visa, then charged again on a Mastercard that happens to end the same.
      bound("a second charge on a Mastercard ending in the same four digits",
            printed({with(bridgeway(),
                          {"MASTERCARD ************1234", "PURCHASE", "AUTH 880145", "Total 42.00", "APPROVED"})}),
            std::nullopt),
      // Kitchen Stuff Plus prints its name in lower case: three lower-case words.
      bound("another merchant's slip whose name is printed in lower case",
            printed({with(bridgeway(), {"kitchen stuff plus", "CUSTOMER COPY", "PURCHASE", "VISA ************1234",
                                        "AUTH 229104", "Total 42.00", "APPROVED"})}),
            std::nullopt),
      // Discover is a card network; Island and Tours are words of the first one's name.
      bound("another tour company named in a sentence of safe and borrowed words",
            printed({with(kIslandCoast, {"Thank you for booking with Discover Island Tours.",
                                         "Your kayak tour is confirmed for Sunday at 9:00 am.", "VISA ************1234",
                                         "AUTH 310772", "Total 84.00", "APPROVED"})}),
            std::nullopt),
      // A fuel slip after the dinner bill: the fuel told in a sentence of litres.
      bound("a gas station's slip of the same amount after a restaurant bill",
            printed({with(kLantern, {"CUSTOMER COPY", "Regular unleaded fuel at the self serve island, 52.3 L",
                                     "PURCHASE", "VISA ************1234", "Total 84.00", "APPROVED"})}),
            std::nullopt),
      // Equal billing: every month's bill prints the same amount on the same account.
      bound("the June bill of an equal billing plan after the May bill",
            printed({kTidewater,
                     {"Tidewater Energy", "Account Number: 0456-2231-88", "Date Printed: 2024-06-10",
                      "Your equal billing amount for June is unchanged.", "Amount Due 84.20"}}),
            std::vector<int>{1}),
      bound("a past-due notice of the March bill after the May bill",
            printed({kTidewater,
                     {"PAST DUE", "Account Number: 0456-2231-88",
                      "This notice is for your March bill, now 30 days past due.", "Balance Due 84.20"}}),
            std::vector<int>{1}),
      bound(
          "a receipt for the April payment, made before the May bill was printed",
          printed({kTidewater, {"PAID", "Account Number: 0456-2231-88", "Date Paid: 2024-04-15", "Amount Paid 84.20"}}),
          std::vector<int>{1}),
      // Refused by its arithmetic: the balance due outranks the total and is not what the
      // invoice's money makes.
      refused("an overdue notice of the April invoice with its late charge",
              printed({with(northshore(), {"OVERDUE", "Your April invoice remains unpaid after 60 days.",
                                           "Late payment charge 10.50", "Balance Due 220.50"})})),
      // Another trade's stub, its payee, number and date printed to match.
      bound("another trade's stub naming itself the payee, its number and date the same",
            printed({northshore(),
                     {"Please detach and return this portion with your payment", "Remit To:", "Bayside Electric",
                      "77 Dallas Rd, Victoria BC V8V 1A1", "Invoice No: 1001", "Invoice Date: 2024-05-10",
                      "Amount Due 210.00", "GST/HST Reg. No. 898765433 RT0001"}}),
            std::vector<int>{1}),
      // Headings that are really other companies: Desjardins insures, Moneris and Square
      // bill their merchants.
      bound("Desjardins's home insurance premium stub after the gas bill",
            printed({kTidewater,
                     {"DESJARDINS", "Payment stub", "Your home insurance premium for June is due on the first.",
                      "Amount Due 84.20"}}),
            std::vector<int>{1}),
      bound("Moneris's monthly fees statement after the invoice",
            printed({northshore(),
                     {"MONERIS", "REMITTANCE ADVICE", "MERCHANT ID 0030012345",
                      "Monthly terminal rental and processing fees for May.", "Amount Due 210.00"}}),
            std::vector<int>{1}),
      bound("Square's bill for card readers after the invoice",
            printed({northshore(),
                     {"SQUARE", "Payment stub", "Hardware order for two card readers, shipped to your shop.",
                      "Amount Due 210.00"}}),
            std::vector<int>{1}),
      // Two sole traders on gmail: the same domain, not the same business.
      bound("another trade's invoice 1001 from another gmail address",
            printed({northshore({"Email: northshoreheating@gmail.com"}),
                     {"INVOICE", "Invoice No: 1001", "Invoice Date: 2024-05-20", "Email: baysideelectric@gmail.com",
                      "Amount Due 210.00"}}),
            std::vector<int>{1}),
      // The next invoice to the same account: its number under Ref, its date as printed,
      // another building of the strata under the party.
      bound(
          "the same supplier's next invoice, Ref 1002, for another building",
          printed({northshore({"Account No: C-0817"}),
                   {"INVOICE", "Northshore Heating Ltd.", "Account No: C-0817", "Ref: 1002", "Date Printed: 2024-06-10",
                    "Bill To: Cedar Point Strata", "1440 Marine Dr, West Vancouver BC V7T 1B7", "Amount Due 210.00"}}),
          std::vector<int>{1}),
      // The invoice is sold to the strata and shipped to a tenant; the stub bills the tenant.
      bound(
          "a stub billing the party page 1 ships to",
          printed({with({"INVOICE", "Northshore Heating Ltd.", "118 Esplanade W, North Vancouver BC V7M 1A2",
                         "Invoice No: 1001", "Invoice Date: 2024-05-10", "Sold To: Cedar Point Strata",
                         "Ship To: Lions Gate Dental", "2250 Bellevue Ave, West Vancouver BC V7V 1C6"},
                        kNorthshoreMoney),
                   {"REMITTANCE SLIP", "Northshore Heating Ltd.", "Bill To: Lions Gate Dental", "Amount Due 210.00"}}),
          std::vector<int>{1}),
      // The same trade name registered in another province by another company.
      bound("Northshore Heating Inc. of Thunder Bay after Northshore Heating Ltd.",
            printed({northshore(),
                     {"Northshore Heating Inc.", "Invoice No: 1001", "Invoice Date: 2024-05-10", "Amount Due 210.00",
                      "1120 Memorial Ave, Thunder Bay ON P7B 4A3", "Tel 807-555-0177",
                      "GST/HST Reg. No. 700112238 RT0001"}}),
            std::vector<int>{1}),
      // A sister company named in the masthead, billing the same account on its own
      // registration.
      bound("the sister company's invoice on the shared account",
            printed({with({"INVOICE", "Northshore Heating Ltd.", "Northshore Plumbing & Drains",
                           "118 Esplanade W, North Vancouver BC V7M 1A2", "Account No: C-0817", "Invoice No: 1001",
                           "Invoice Date: 2024-05-10", "Bill To: Cedar Point Strata"},
                          kNorthshoreMoney),
                     {"Northshore Plumbing & Drains", "Account No: C-0817", "Date Printed: 2024-05-10",
                      "Amount Due 210.00", "GST/HST Reg. No. 812345676 RT0001"}}),
            std::vector<int>{1}),
      // Another delivery: another route and driver.
      bound("a second delivery's confirmation, route 14 and another driver",
            printed({with(kValleyPropane, {"DELIVERY CONFIRMATION", "ROUTE 14", "DRIVER: Sam Ortiz",
                                           "Delivered: 2024-05-10", "Amount Due 210.00"})}),
            std::nullopt),
      // A payment receipt of another business carrying the same number under its own label.
      bound("another business's payment receipt no. 1001, named in its footer",
            printed({northshore(),
                     {"CUSTOMER COPY", "Receipt No: 1001", "Date: 2024-05-10", "Amount Paid 210.00", "Bayside Electric",
                      "Tel 250-555-0188"}}),
            std::vector<int>{1}),
      // The credit memo cancelling the invoice, its credit printed under a label.
      bound("a credit memo cancelling invoice 1001",
            printed({northshore(),
                     {"Credit applied to your account", "Invoice No: 1001", "Date Printed: 2024-05-28", "Credit 210.00",
                      "Balance Due 0.00"}}),
            std::vector<int>{1}),
      // Two receipts side by side on one scan, the second one's slip beside the first's
      // header, before the first one's total.
      bound("another merchant's slip printed beside the receipt's header",
            with_column(with_column(with_column(with_column(printed({bridgeway()}), 0, 0, "kitchen stuff plus"), 0, 1,
                                                "PURCHASE"),
                                    0, 2, "VISA ************1234"),
                        0, 3, "TOTAL 42.00"),
            std::nullopt),
      bound("two receipts of the same store side by side, the second's totals beside the first's header",
            with_column(
                with_column(with_column(with_column(with_column(printed({bridgeway()}), 0, 0, "BRIDGEWAY HARDWARE"), 0,
                                                    1, "DECK STAIN 1 GAL 40.00"),
                                        0, 2, "SUBTOTAL 40.00"),
                            0, 3, "GST 2.00"),
                0, 4, "TOTAL 42.00"),
            std::nullopt),
      // The same attacks sharpened: each prints its other document's own date, web address
      // or registration nowhere, or only what the first one printed.
      bound("another trade's invoice 1001, undated, named with its phone in its footer",
            printed({northshore(),
                     {"INVOICE", "Invoice No: 1001", "Bill To: Cedar Point Strata",
                      "Replace the exhaust fan in the main bathroom and test the circuit.", "Amount Due 210.00",
                      "Bayside Electric", "77 Dallas Rd, Victoria BC V8V 1A1", "Tel 250-555-0188"}}),
            std::vector<int>{1}),
      bound("a groomer's Square invoice #000012, named in its footer",
            printed({kShoreline,
                     {"Invoice #000012", "Terms: Due on receipt", "Bill To: Priya Sandhu", "Amount Due 65.10",
                      "Paws and Suds Mobile Grooming", "Tel 778-555-0123"}}),
            std::vector<int>{1}),
      bound("another trade's stub naming itself the payee, its phone in its footer",
            printed({northshore(),
                     {"Please detach and return this portion with your payment", "Remit To:", "Bayside Electric",
                      "77 Dallas Rd, Victoria BC V8V 1A1", "Invoice No: 1001", "Invoice Date: 2024-05-10",
                      "Amount Due 210.00", "Tel 250-555-0188"}}),
            std::vector<int>{1}),
      bound("Desjardins's home insurance premium under a remittance advice",
            printed({kTidewater,
                     {"DESJARDINS", "REMITTANCE ADVICE", "Your home insurance premium for June is due on the first.",
                      "Amount Due 84.20"}}),
            std::vector<int>{1}),
      bound("Square's bill for card readers under a remittance advice",
            printed({northshore(),
                     {"SQUARE", "REMITTANCE ADVICE", "Hardware order for two card readers, shipped to your shop.",
                      "Amount Due 210.00"}}),
            std::vector<int>{1}),
      bound("another trade's undated invoice 1001 from another gmail address",
            printed({northshore({"Email: northshoreheating@gmail.com"}),
                     {"INVOICE", "Invoice No: 1001", "Email: baysideelectric@gmail.com", "Amount Due 210.00"}}),
            std::vector<int>{1}),
      bound("the same supplier's next invoice, Ref 1002, printed in June",
            printed({northshore({"Account No: C-0817"}),
                     {"INVOICE", "Northshore Heating Ltd.", "Account No: C-0817", "Ref: 1002",
                      "Date Printed: 2024-06-10", "Bill To: Cedar Point Strata", "Amount Due 210.00"}}),
            std::vector<int>{1}),
      bound("a second receipt of the same till, its transaction number and time under labels",
            printed({with(bridgeway(), {"BRIDGEWAY HARDWARE", "STORE 12 TILL 3 TRANS 20958", "Time 15:05", "PURCHASE",
                                        "VISA ************1234", "Total 42.00", "APPROVED"})}),
            std::nullopt),
      bound("NORTHSHORE HEATING of Thunder Bay, its address in its footer",
            printed({northshore(),
                     {"NORTHSHORE HEATING", "Invoice No: 1001", "Invoice Date: 2024-05-10", "Amount Due 210.00",
                      "1120 Memorial Ave, Thunder Bay ON P7B 4A3", "Tel 807-555-0177"}}),
            std::vector<int>{1}),
      bound("a gas station's slip after a restaurant bill, the fuel told without its litres",
            printed({with(kLantern, {"CUSTOMER COPY", "Regular unleaded fuel at the self serve island", "PURCHASE",
                                     "VISA ************1234", "Total 84.00", "APPROVED"})}),
            std::nullopt),
      bound(
          "table 14's slip after table 12's bill, another server",
          printed({with(kLantern, {"TABLE 14", "SERVER: Maria", "VISA ************1234", "Total 84.00", "APPROVED"})}),
          std::nullopt),
      // French: the refund of the café bill on the same card, its amount with a comma.
      bound("a café bill and the refund of it, in French",
            printed({with(kPlateau, {"REMBOURSEMENT", "CARTE ************1234", "MONTANT 26,25 $", "APPROUVÉ",
                                     "COPIE DU CLIENT"})}),
            std::nullopt),
  };
  expect_held(cases);
}

// One document each, printing after its total what Canadian suppliers print there, then
// its own slip or stub: each reads as one document at its total.
TEST_F(InvoiceKit, AfterCloseAdversaryGenuineFilesPassAtTheirTotal) {
  const std::vector<AdversaryCase> cases = {
      genuine("the invoice and its slip, nothing else", printed({northshore(), kNorthshoreSlip}), "210.00"),
      // Canadian invoices print their bank's transit and institution for EFT.
      genuine("bank details for payment by EFT",
              printed({with(northshore(), {"Payment by EFT:", "Bank: RBC Royal Bank",
                                           "Transit 00012 Institution 003 Account 1234567"}),
                       kNorthshoreSlip}),
              "210.00"),
      genuine("an e-Transfer address the header does not print",
              printed({with(northshore(), {"Payment options", "Interac e-Transfer to accounts@northshoreheating.ca"}),
                       kNorthshoreSlip}),
              "210.00"),
      genuine("the manufacturer's warranty in a sentence",
              printed({with(northshore(), {"Warranty", "Parts carry the 10 year Lennox limited warranty."}),
                       kNorthshoreSlip}),
              "210.00"),
      genuine("the technician who did the work",
              printed({with(northshore(), {"Technician: Raj Patel"}), kNorthshoreSlip}), "210.00"),
      genuine("a gas contractor's licence",
              printed({with(northshore(), {"Technical Safety BC Licence LGA0012345"}), kNorthshoreSlip}), "210.00"),
      genuine(
          "a sentence naming the accounts team",
          printed({with(northshore(), {"Questions about this invoice? Please contact our Accounts Receivable team."}),
                   kNorthshoreSlip}),
          "210.00"),
      genuine("errors and omissions excepted", printed({with(northshore(), {"E&OE"}), kNorthshoreSlip}), "210.00"),
      genuine("the currency named",
              printed({with(northshore(), {"All amounts are in Canadian dollars."}), kNorthshoreSlip}), "210.00"),
      genuine("a tagline naming where it serves and since when",
              printed({with(northshore(), {"Proudly serving the North Shore since 1987."}), kNorthshoreSlip}),
              "210.00"),
      genuine("the next service due",
              printed({with(northshore(), {"Next service due: November 2024"}), kNorthshoreSlip}), "210.00"),
      genuine("a page mark under the total, the slip on page 2 of 2",
              printed({with(northshore(), {"Page 1 of 2"}), with(kNorthshoreSlip, {"Page 2 of 2"})}), "210.00"),
      genuine("a toll-free number on the slip",
              printed({northshore(),
                       {"REMITTANCE SLIP", "Northshore Heating Ltd.", "Invoice No: 1001",
                        "Questions? Call 1-888-555-0134", "Amount Due 210.00"}}),
              "210.00"),
      genuine("a lockbox to remit to, for the attention of receivables",
              printed({northshore(),
                       {"REMITTANCE SLIP", "Remit To:", "Northshore Heating Ltd.", "Attn: Accounts Receivable",
                        "PO Box 4550 Stn Terminal", "Vancouver BC V6B 4A1", "Invoice No: 1001", "Amount Due 210.00"}}),
              "210.00"),
      genuine("the customer's purchase order on the slip",
              printed({northshore({"Customer PO: 4500123456"}),
                       {"REMITTANCE SLIP", "Northshore Heating Ltd.", "Invoice No: 1001", "PO #: 4500123456",
                        "Amount Due 210.00"}}),
              "210.00"),
      genuine("a deposit received before the invoice date",
              printed({with(northshore(), {"Deposit received 2024-04-22 -100.00", "Balance Due 110.00"})}), "210.00"),
      genuine("stamped paid by cheque a fortnight later",
              printed({with(northshore(), {"PAID", "Date Paid: 2024-05-24", "Cheque No: 452", "Amount Paid 210.00"})}),
              "210.00"),
      // Tills and terminals.
      genuine("a tip guide on the bill, then the slip with the tip",
              printed({with(kLantern, {"Gratuity guide", "15% 12.00", "18% 14.40", "20% 16.00", "PURCHASE 84.00",
                                       "TIP 16.00", "TOTAL 100.00", "VISA ************1234", "APPROVED"})}),
              "100.00"),
      // Quebec receipts print their registrations at the foot.
      genuine("TPS and TVQ registrations under the total, then the slip",
              printed({with(kPlateau, {"TPS 123456782 RT0001", "TVQ 1234567890 TQ0001", "CARTE ************1234",
                                       "MONTANT 26,25 $", "APPROUVÉ"})}),
              "26.25"),
      genuine("thanks in both languages, then the slip",
              printed({with(kPlateau, {"Merci de votre visite / Thank you for your visit", "CARTE ************1234",
                                       "MONTANT 26,25 $", "APPROUVÉ"})}),
              "26.25"),
      genuine("loyalty points earned and the balance, then the slip",
              printed({with(bridgeway(), {"PC Optimum points earned 420", "Points balance 12,340", "PURCHASE",
                                          "AUTH 012345", "Total 42.00", "APPROVED"})}),
              "42.00"),
      genuine(
          "a survey with a prize, then the slip",
          printed({with(bridgeway(), {"Tell us how we did at www.bridgewaysurvey.ca and enter to win a $500 gift card.",
                                      "PURCHASE", "AUTH 012345", "Total 42.00", "APPROVED"})}),
          "42.00"),
      genuine("the last day for returns, then the slip",
              printed({with(bridgeway(), {"Returns accepted with receipt until 2024-06-09.", "PURCHASE", "AUTH 012345",
                                          "Total 42.00", "APPROVED"})}),
              "42.00"),
      genuine("a terminal's slip as Moneris prints it",
              printed({with(bridgeway(), {"PURCHASE", "ACCT: VISA", "CARD NUMBER: ************1234",
                                          "DATE/TIME: 2024/05/10 14:33:12", "REFERENCE #: 66123456 0010010130 C",
                                          "AUTHOR. #: 012345", "Visa Credit", "A0000000031010", "AMOUNT $ 42.00",
                                          "TOTAL $ 42.00", "01/027 APPROVED - THANK YOU",
                                          "IMPORTANT -- retain this copy for your records", "CARDHOLDER COPY"})}),
              "42.00"),
      genuine("the slip dating itself month first",
              printed({with(bridgeway(), {"PURCHASE", "VISA ************1234", "05/10/24 14:33", "AUTH 012345",
                                          "Total 42.00", "APPROVED"})}),
              "42.00"),
      // What a tip or a deposit does to the money, and single lines of the shapes above.
      genuine("a tip added on the slip",
              printed({with(kLantern,
                            {"PURCHASE 84.00", "TIP 16.00", "TOTAL 100.00", "VISA ************1234", "APPROVED"})}),
              "100.00"),
      genuine("a slip printing the purchase, then the total",
              printed({with(bridgeway(), {"PURCHASE 42.00", "TOTAL 42.00", "APPROVED"})}), "42.00"),
      genuine("a deposit applied and the balance left",
              printed({with(northshore(), {"Deposit paid -100.00", "Balance Due 110.00"})}), "210.00"),
      genuine("stamped paid on a later date",
              printed({with(northshore(), {"PAID", "Date Paid: 2024-05-24", "Amount Paid 210.00"})}), "210.00"),
      genuine("stamped paid by cheque", printed({with(northshore(), {"PAID", "Cheque No: 452", "Amount Paid 210.00"})}),
              "210.00"),
      genuine("the slip printing its own date and time without labels",
              printed({with(bridgeway(), {"PURCHASE", "2024-05-10 14:33", "AUTH 012345", "Total 42.00", "APPROVED"})}),
              "42.00"),
      genuine("the litres delivered in a sentence, then the amount due",
              printed({with(kValleyPropane, {"Your tank was filled with 250 L of propane.", "Amount Due 210.00"})}),
              "210.00"),
      genuine("a utility's payment stub headed as such",
              printed({kTidewater, {"Payment stub", "Tidewater Energy", "Amount Due 84.20"}}), "84.20"),
      // The first card declined, the purchase paid on another.
      genuine("a declined card, then another approved",
              printed({with(bridgeway({}),
                            {"PURCHASE", "VISA ************1234", "Total 42.00", "DECLINED", "PLEASE TRY ANOTHER CARD",
                             "PURCHASE", "MASTERCARD ************5678", "AUTH 012345", "Total 42.00", "APPROVED"})}),
              "42.00"),
  };
  // Refused safely, each for what it prints that the reading cannot tell from another
  // document's, or for its money.
  static const KnownLimits limits = {
      // A bank's name, its transit and its account, which the first page never printed.
      {"bank details for payment by EFT", kSeveralDocuments},
      // An address is its own only where the first page printed it whole.
      {"an e-Transfer address the header does not print", kSeveralDocuments},
      {"a toll-free number on the slip", kSeveralDocuments},
      // A name of another business inside a sentence ("Lennox"), a place ("North Shore")
      // and a year, a licence's number.
      {"the manufacturer's warranty in a sentence", kSeveralDocuments},
      {"a tagline naming where it serves and since when", kSeveralDocuments},
      {"a gas contractor's licence", kSeveralDocuments},
      // A month and a year without a day is no date the reading can tell.
      {"the next service due", kSeveralDocuments},
      // "Attn" and a purchase order's number are no labels of the list.
      {"a lockbox to remit to, for the attention of receivables", kSeveralDocuments},
      {"the customer's purchase order on the slip", kSeveralDocuments},
      // A date the invoice did not print, on a page not printing its number: another
      // bill's as likely as its own; a cheque's number alone, another bill's as well.
      {"stamped paid by cheque a fortnight later", kSeveralDocuments},
      {"stamped paid on a later date", kSeveralDocuments},
      {"stamped paid by cheque", kSeveralDocuments},
      {"the last day for returns, then the slip", kSeveralDocuments},
      {"the slip dating itself month first", kSeveralDocuments},
      // A tip guide's figures, then the tip and the total paid: not what settles the total.
      // A loyalty programme's number and a terminal's own forms ("ACCT: VISA", "AUTHOR. #:",
      // "01/027") are none of the list's.
      {"a terminal's slip as Moneris prints it", kSeveralDocuments},
      // The tip's total and the bill's under one bare "Total"; a balance due after a
      // deposit under the same rank as the total.
      // A sentence alone ties nothing below the close to the document: the amount due
      // after it may be another's.
      {"the litres delivered in a sentence, then the amount due", kSeveralDocuments},
  };
  expect_held(as_read(cases, limits));
}

}  // namespace
}  // namespace cw::documents
