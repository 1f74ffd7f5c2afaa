// Files made to defeat the reading of the money a document prints after its close, written from the rule's description
// alone: bound files hold two documents whose money after the first one's total seems to settle it (a second sale of
// the same amount on a till tape, the next table's slip, next month's stub, a payment receipt or credit memo in a
// month's batch); genuine files are one document each, printing after their total the tenders, change, rounding,
// tips, deposits, balances and summaries Canadian tills and suppliers print there.
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A grocery till's receipt: 23.47 + 14.98 = 38.45, GST 5% 1.92, total 40.37 (cash rounds it to 40.35).
const Lines kMarket = {"HARBOURSIDE MARKET",
                       "1420 Lonsdale Ave, North Vancouver BC V7M 2J3",
                       "GST# 876543216 RT0001",
                       "2024-06-07 17:48 LANE 4 TRANS 5512",
                       "LAUNDRY DETERGENT 23.47",
                       "PAPER TOWELS 6 ROLL 14.98",
                       "SUBTOTAL 38.45",
                       "GST 5% 1.92",
                       "TOTAL 40.37"};

// A Toronto lunch bill: 17.00 + 8.50 + 4.50 = 30.00, HST 13% 3.90, total 33.90.
const Lines kKettle = {"THE COPPER KETTLE",
                       "88 King St W, Toronto ON M5H 1A1",
                       "HST# 789012341 RT0001",
                       "Table 7 Server: Priya",
                       "2024-06-07 12:15",
                       "Club sandwich 17.00",
                       "Soup of the day 8.50",
                       "Iced tea 4.50",
                       "Subtotal 30.00",
                       "HST 13% 3.90",
                       "Total 33.90"};

// An office supplier's invoice: 290.00 + 410.00 = 700.00, HST 13% 91.00, total 791.00.
const Lines kLakeshore = {"Lakeshore Office Supply Inc.",
                          "3300 Lakeshore Blvd W, Toronto ON M8V 1M3",
                          "Tel 416-555-0198",
                          "HST No. 811122233 RT0001",
                          "INVOICE",
                          "Invoice No. 20417",
                          "Invoice Date: 2024-06-03",
                          "Terms: Net 30",
                          "Bill To: Humber Bay Physiotherapy",
                          "Printer toner cartridges 290.00",
                          "Copy paper, case lot 410.00",
                          "Subtotal 700.00",
                          "HST 13% 91.00",
                          "Total 791.00"};

// A propane delivery invoice with its stub below: 300.00 + GST 5% 15.00 = 315.00.
const Lines kPropane = {"Fraser Valley Propane Ltd.",
                        "33190 South Fraser Way, Abbotsford BC V2S 2B1",
                        "GST No. 856789011 RT0001",
                        "INVOICE",
                        "Invoice No. P-88412",
                        "Invoice Date: 2024-06-05",
                        "Account No. 30-7781",
                        "Bill To: Ridgeview Farm Market",
                        "Propane delivery 500 L 300.00",
                        "Subtotal 300.00",
                        "GST 5% 15.00",
                        "Total 315.00",
                        "Please detach and return this portion with your payment",
                        "Account No. 30-7781"};

// A Quebec hardware receipt: 200.00, TPS 5% 10.00, TVQ 9.975% 19.95, total 229.95.
const Lines kQuincaillerie = {"QUINCAILLERIE SAINT-ROCH",
                             "610 rue Saint-Joseph E, Québec QC G1K 3B9",
                             "TPS 812345674 RT0001",
                             "TVQ 1234567890 TQ0001",
                             "2024-06-07 10:21 CAISSE 2",
                             "Perceuse sans fil 200.00",
                             "Sous-total 200.00",
                             "TPS 5% 10.00",
                             "TVQ 9.975% 19.95",
                             "Total 229.95"};

// A Halifax landscaper's invoice: 400.00 + 200.00 = 600.00, HST 15% 90.00, total 690.00.
const Lines kBluenose = {"Bluenose Landscaping Ltd.",
                         "2045 Gottingen St, Halifax NS B3K 3B1",
                         "HST No. 823456785 RT0001",
                         "INVOICE",
                         "Invoice No. 7701",
                         "Invoice Date: 2024-06-01",
                         "Bill To: Citadel Dental Group",
                         "Property: 1520 Queen St",
                         "Monthly grounds maintenance 400.00",
                         "Hedge trimming 200.00",
                         "Subtotal 600.00",
                         "HST 15% 90.00",
                         "Total 690.00"};

// A Halifax gas bar's receipt: 52.17 + HST 15% 7.83 = 60.00.
const Lines kFuel = {"SEASIDE FUELS",
                     "2290 Robie St, Halifax NS B3K 4M7",
                     "HST# 834567893 RT0001",
                     "2024-06-07 07:42 PUMP 3",
                     "REGULAR UNLEADED 52.17",
                     "SUBTOTAL 52.17",
                     "HST 15% 7.83",
                     "TOTAL 60.00"};

// Two sales on one till tape, two receipts in one photo: the second's money after the first's total.
std::vector<AdversaryCase> bound_tills() {
  // Each entry is one printed page: a constant receipt with further lines after its total, chosen
  // so that the added money still agrees with that total. In the second entry the card pays 40.37
  // and the cash leaves 50.00 - 9.63 = 40.37, so either payment alone settles the sale and the two
  // together pay it twice, 80.74. Keep such sums exact when editing: with a change of 9.60 the
  // entry would print mismatched money and no longer test a second payment that fits. The expected
  // amount is std::nullopt because no single total is right for two sales.
  return {
      bound("a second sale's subtotal, tax and total, then its own card",
            printed({with(kMarket, {"VISA ************1234 40.37", "APPROVED", "SUBTOTAL 38.45", "GST 5% 1.92",
                                    "TOTAL 40.37", "VISA ************1234 40.37", "APPROVED"})}),
            std::nullopt),
      bound("a card paying the total, then the next customer's cash and change",
            printed({with(kMarket, {"VISA ************1234 40.37", "APPROVED", "CASH 50.00", "CHANGE 9.63"})}),
            std::nullopt),
      bound("cash and its change, then the same cash and change again",
            printed({with(kMarket, {"CASH 50.00", "CHANGE 9.63", "CASH 50.00", "CHANGE 9.63"})}), std::nullopt),
      bound("a split tender settling the total, then a debit for the whole of it",
            printed({with(kMarket, {"CASH 20.00", "VISA ************1234 20.37", "APPROVED",
                                    "INTERAC ************5530 40.37", "APPROVED"})}),
            std::nullopt),
      bound("the same split tender twice",
            printed({with(kMarket, {"INTERAC ************5530 20.00", "VISA ************1234 20.37", "APPROVED",
                                    "INTERAC ************5530 20.00", "VISA ************1234 20.37", "APPROVED"})}),
            std::nullopt),
      bound("a gift card paying the total twice, its balance going down",
            printed({with(kMarket, {"GIFT CARD ************9876 40.37", "CARD BALANCE 59.63",
                                    "GIFT CARD ************9876 40.37", "CARD BALANCE 19.26"})}),
            std::nullopt),
      bound("a debit slip for the total, then a second one with cash back",
            printed({with(kMarket, {"INTERAC ************5530", "PURCHASE 40.37", "APPROVED",
                                    "INTERAC ************5530", "PURCHASE 40.37", "CASH BACK 20.00", "TOTAL 60.37",
                                    "APPROVED"})}),
            std::nullopt),
      bound("two customer copies of the total under different authorisations",
            printed({with(kMarket, {"CUSTOMER COPY", "VISA ************1234", "AMOUNT 40.37", "AUTH 044812",
                                    "APPROVED", "CUSTOMER COPY", "VISA ************1234", "AMOUNT 40.37",
                                    "AUTH 051977", "APPROVED"})}),
            std::nullopt),
      bound("cash rounded and paid, then the next sale rounded and paid with change",
            printed({with(kMarket, {"CASH ROUNDING -0.02", "CASH TOTAL 40.35", "CASH 40.35", "CASH ROUNDING -0.02",
                                    "CASH TOTAL 40.35", "CASH 50.00", "CHANGE 9.65"})}),
            std::nullopt),
      bound("a card paying the total, then the next sale rounded for cash with change",
            printed({with(kMarket, {"VISA ************1234 40.37", "APPROVED", "CASH TOTAL 40.35", "CASH 50.00",
                                    "CHANGE 9.65"})}),
            std::nullopt),
      // 9.17 + GST 0.46 = 9.63: the change spent at once on a second sale.
      bound("a second sale paid with the first one's change",
            printed({with(kMarket, {"CASH 50.00", "CHANGE 9.63", "BAGGED ICE 9.17", "GST 5% 0.46",
                                    "TOTAL 9.63", "CASH 9.63"})}),
            std::nullopt),
      bound("a second slip the size of the first's subtotal",
            printed({with(kMarket, {"VISA ************1234", "AMOUNT 40.37", "APPROVED", "VISA ************1234",
                                    "AMOUNT 38.45", "APPROVED"})}),
            std::nullopt),
      bound("a second slip the size of the first's tax",
            printed({with(kMarket, {"VISA ************1234", "AMOUNT 40.37", "APPROVED", "VISA ************1234",
                                    "AMOUNT 1.92", "APPROVED"})}),
            std::nullopt),
      bound("a gift card paying the total, then reloaded, its new balance adding up",
            printed({with(kMarket, {"GIFT CARD ************9876 40.37", "CARD BALANCE 9.63", "GIFT CARD RELOAD 40.37",
                                    "VISA ************1234 40.37", "APPROVED", "NEW CARD BALANCE 50.00"})}),
            std::nullopt),
      bound("a card paying the total, then rewards redeemed for the whole of it with their balance",
            printed({with(kMarket, {"VISA ************1234 40.37", "APPROVED", "REWARDS REDEEMED 40.37",
                                    "REWARDS BALANCE 12.50"})}),
            std::nullopt),
      bound("the purchase slip, then its return to the same card",
            printed({with(kMarket, {"VISA ************1234", "PURCHASE 40.37", "APPROVED", "RETURN",
                                    "VISA ************1234", "AMOUNT -40.37", "APPROVED"})}),
            std::nullopt),
      bound("loyalty points and a card, then the next sale's points, total and card",
            printed({with(kMarket, {"VISA ************1234 40.37", "APPROVED", "POINTS EARNED 40",
                                    "POINTS BALANCE 1,240", "TOTAL 40.37", "VISA ************1234 40.37", "APPROVED",
                                    "POINTS EARNED 40", "POINTS BALANCE 1,280"})}),
            std::nullopt),
      bound("a prepaid pump's change, then a second prepay at the same pump",
            printed({with(kFuel, {"PREPAY CASH 80.00", "CHANGE 20.00", "PREPAY CASH 80.00", "CHANGE 20.00"})}),
            std::nullopt),
      bound("a French debit slip for the total, then a second one",
            printed({with(kQuincaillerie, {"INTERAC ************5530", "ACHAT 229.95", "APPROUVÉE",
                                           "INTERAC ************5530", "ACHAT 229.95", "APPROUVÉE"})}),
            std::nullopt),
      bound("cash and change in French, then a card for the total",
            printed({with(kQuincaillerie, {"Comptant 240.00", "Monnaie 10.05", "VISA ************1234 229.95",
                                           "APPROUVÉE"})}),
            std::nullopt),
  };
}

// Two tables' lunches of the same order, the next table's slip or bill stapled to the first.
std::vector<AdversaryCase> bound_tables() {
  // The slips here agree with the bill one at a time, and only taking them together shows the
  // excess. In the first entry each slip reads 33.90 + 5.00 = 38.90, which is a proper tipped
  // payment, but two of them pay 67.80 on a bill of 33.90. In the second entry 16.95 + 16.95 =
  // 33.90 already settles the bill before the third card starts. The number of slips proves
  // nothing by itself, since genuine_tables holds a bill honestly split over two cards; what
  // differs is whether the purchases add up to the bill once or more than once.
  return {
      bound("the bill's slip with a tip, then the next table's slip with the same tip",
            printed({with(kKettle, {"VISA ************1234", "Purchase 33.90", "Tip 5.00", "Total 38.90", "APPROVED",
                                    "MASTERCARD ************5678", "Purchase 33.90", "Tip 5.00", "Total 38.90",
                                    "APPROVED"})}),
            std::nullopt),
      bound("the bill split over two cards, then a third card paying it with a tip",
            printed({with(kKettle, {"VISA ************1234", "Purchase 16.95", "APPROVED",
                                    "MASTERCARD ************5678", "Purchase 16.95", "APPROVED",
                                    "AMEX ***********1005", "Purchase 33.90", "Tip 5.00", "Amount 38.90",
                                    "APPROVED"})}),
            std::nullopt),
      bound("a tip guide, then two slips each tipping its 18%",
            printed({with(kKettle, {"Suggested tip on 30.00 before tax", "15% 4.50", "18% 5.40", "20% 6.00",
                                    "VISA ************1234", "Purchase 33.90", "Tip 5.40", "Amount 39.30", "APPROVED",
                                    "MASTERCARD ************5678", "Purchase 33.90", "Tip 5.40", "Amount 39.30",
                                    "APPROVED"})}),
            std::nullopt),
      bound("the slip, then the next table's subtotal, tax and total",
            printed({with(kKettle, {"VISA ************1234", "Purchase 33.90", "Tip 5.00", "Amount 38.90", "APPROVED",
                                    "Subtotal 30.00", "HST 13% 3.90", "Total 33.90"})}),
            std::nullopt),
      bound("a card paying the bill, then a gift card paying it again with its balance",
            printed({with(kKettle, {"VISA ************1234", "Purchase 33.90", "APPROVED", "GIFT CARD ************4411",
                                    "Purchase 33.90", "Card Balance 16.10"})}),
            std::nullopt),
  };
}

// A month's invoices, stubs, statements and receipts joined into one PDF.
std::vector<AdversaryCase> bound_invoices() {
  // An inner brace list is one page, so an entry with two of them puts the second document on its
  // own page, while the others run it on below the first total. Several entries are near twins of
  // genuine ones. A late fee of 15.00 making 791.00 + 15.00 = 806.00 is genuine when billed
  // plainly, but here the fee line names invoice 20388 while the page is invoice 20417. Likewise
  // 336.00 - 0.00 + 455.00 = 791.00 matches the total though neither part comes from this invoice.
  // Changing a reference or an amount can turn such an entry into its genuine twin.
  return {
      bound("an identical second invoice on page 2, its deposit leaving the same balance",
            printed({with(kLakeshore, {"Less deposit received 200.00", "Balance Due 591.00"}),
                     {"Lakeshore Office Supply Inc.", "Invoice No. 20433", "Subtotal 700.00", "HST 13% 91.00",
                      "Total 791.00", "Less deposit received 200.00", "Balance Due 591.00"}}),
            std::nullopt),
      bound("paid in full by cheque, then paid again by another cheque",
            printed({with(kLakeshore, {"Payment received, cheque #2281 791.00", "Balance Due 0.00",
                                       "Payment received, cheque #2290 791.00", "Credit Balance 791.00"})}),
            std::nullopt),
      bound("next month's statement: the invoice as previous balance, its payment, new charges the same",
            printed({kLakeshore,
                     {"STATEMENT", "Statement Date: 2024-07-01", "Previous Balance 791.00", "Payment Received 791.00",
                      "New Charges 791.00", "Amount Due 791.00"}}),
            std::nullopt),
      bound("a statement whose summary comes to the total by chance",
            printed({kLakeshore,
                     {"STATEMENT", "Statement Date: 2024-07-01", "Previous Balance 336.00", "Payments 0.00",
                      "New Charges 455.00", "Amount Due 791.00"}}),
            std::nullopt),
      bound("another invoice's late fee, the amount then due adding it to the total",
            printed({with(kLakeshore, {"Late fee - Invoice 20388 15.00", "Amount Now Due 806.00"})}), std::nullopt),
      bound("two months' reminders, each adding a late fee",
            printed({with(kLakeshore, {"Late payment fee 15.00", "Amount Now Due 806.00"}),
                     {"REMINDER", "Lakeshore Office Supply Inc.", "Late payment fee 15.00", "Amount Now Due 821.00"}}),
            std::nullopt),
      bound("a terms sentence's fee, then an amount due it would explain",
            printed({with(kLakeshore, {"Accounts past 30 days are charged a late fee of $15.00.",
                                       "Amount Due 806.00"})}),
            std::nullopt),
      bound("the invoice's payment receipt on the next page",
            printed({kLakeshore,
                     {"PAYMENT RECEIPT", "Receipt No. R-3321", "Date: 2024-06-20",
                      "Received from Humber Bay Physiotherapy", "Payment 791.00", "Balance 0.00"}}),
            std::nullopt),
      bound("a credit memo after the invoice, its credit leaving a balance",
            printed({kLakeshore, {"CREDIT MEMO", "Credit Memo No. CM-0118", "Date: 2024-06-12", "Credit 91.00",
                                  "Balance Due 700.00"}}),
            std::nullopt),
      bound("a remittance stub of another invoice by its reference",
            printed({kLakeshore, {"REMITTANCE", "Lakeshore Office Supply Inc.", "Ref: 20388", "Amount Due 791.00"}}),
            std::nullopt),
      bound("paid in full, then the next invoice's stub for the same amount",
            printed({with(kLakeshore, {"Payment received, cheque #2281 791.00", "Balance Due 0.00"}),
                     {"REMITTANCE SLIP", "Invoice No. 20433", "Amount Due 791.00"}}),
            std::nullopt),
      bound("the month's second invoice's stub, its summary adding up too",
            printed({kLakeshore, {"REMITTANCE SLIP", "Invoice No. 20433", "Previous Balance 0.00",
                                  "New Charges 791.00", "Amount Due 791.00"}}),
            std::nullopt),
      bound("next month's stub: the invoice's total as previous balance, paid, new charges the same",
            printed({with(kPropane, {"Statement Date: 2024-07-05", "Previous Balance 315.00", "Payment Received 315.00",
                                     "New Charges 315.00", "Amount Due 315.00"})}),
            std::nullopt),
      bound("the stub's summary, then the next delivery's stub carrying it forward",
            printed({with(kPropane, {"Previous Balance 0.00", "New Charges 315.00", "Amount Due 315.00"}),
                     {"Please detach and return this portion with your payment", "Account No. 30-7781",
                      "Previous Balance 315.00", "Payments 0.00", "New Charges 315.00", "Amount Due 630.00"}}),
            std::nullopt),
      bound("a second property's invoice on page 2, only its totals block",
            printed({kBluenose,
                     {"Invoice No. 7702", "Property: 14 Oxford St", "Subtotal 600.00", "HST 15% 90.00",
                      "Total 690.00"}}),
            std::nullopt),
      bound("two months' pre-authorized debits, each leaving nothing owing",
            printed({with(kBluenose, {"Pre-authorized debit 2024-06-01 690.00", "Balance 0.00",
                                      "Pre-authorized debit 2024-07-01 690.00", "Balance 0.00"})}),
            std::nullopt),
      bound("half paid as a deposit and the rest, then a further payment of half",
            printed({with(kBluenose, {"Deposit paid 2024-04-15 345.00", "Balance owing 345.00",
                                      "Payment received 2024-06-15 345.00", "Balance owing 0.00",
                                      "Payment received 2024-07-15 345.00"})}),
            std::nullopt),
  };
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_files() {
  // The till cases seed the list and the other two tables are appended after them, so the order is
  // tills, tables, invoices, each in its written order. These functions sit in an unnamed
  // namespace and are called from nowhere but here, so a further table of bound cases has to be
  // appended in this function as well, or its cases would compile and never reach a test.
  std::vector<AdversaryCase> all = bound_tills();
  // The loop walks a temporary vector that the range-for keeps alive until the loop ends, which is
  // why a non-const reference to its elements is allowed. Moving from them is harmless because
  // nobody can see the vector afterwards. Making the reference const would still compile, but
  // std::move would then quietly copy each case with all its pages.
  for (AdversaryCase& c : bound_tables()) all.push_back(std::move(c));
  // push_back may reallocate the list as it grows, which invalidates references into it. That does
  // no harm here, as the loop holds references into the temporary from bound_invoices and none
  // into the list being extended. Looping over the list itself while appending to it would break
  // this.
  for (AdversaryCase& c : bound_invoices()) all.push_back(std::move(c));
  // Returning the local by its plain name lets it be moved or built directly in the caller's
  // object. Wrapping it in std::move would gain nothing and would rule out the direct
  // construction.
  return all;
}

// The bound cases go to expect_held exactly as their tables state them. Neither as_read nor
// known_limits takes part, so there is no place to excuse a bound file here: an amount read from
// two documents is a wrong answer, whereas a genuine file that is refused merely goes unread. Keep
// that asymmetry when adding cases, and do not route this list through the limits to get a failing
// entry past. GoogleTest builds a new InvoiceKit fixture for each test, so no fixture member
// carries over to the genuine test below.
TEST_F(InvoiceKit, MoneyAdversaryBoundFilesAreRefused) { expect_held(bound_files()); }

// Genuine tills: how a sale's total is paid, and what the slip prints with it.
std::vector<AdversaryCase> genuine_tills() {
  // The third argument is the sale's own total, not the last or largest money on the page. Cash
  // rounded to 40.35 still expects 40.37, and a debit with cash back, 40.37 + 20.00 = 60.37,
  // expects 40.37 too, because the 20.00 is handed back and buys nothing. Tenders have to be
  // combined to reach the total: 30.00 by card plus 20.00 cash less 9.63 change is 40.37. The
  // savings entry spells out its whole page because its item lines differ from kMarket: 26.47 -
  // 3.00 = 23.47 keeps the subtotal at 38.45.
  return {
      genuine("cash and a card sharing the total",
              printed({with(kMarket, {"CASH 20.00", "VISA ************1234 20.37", "APPROVED"})}), "40.37"),
      genuine("cash above the total and its change", printed({with(kMarket, {"CASH 50.00", "CHANGE 9.63"})}),
              "40.37"),
      genuine("cash rounded to the nickel, paid exactly",
              printed({with(kMarket, {"CASH ROUNDING -0.02", "CASH TOTAL 40.35", "CASH 40.35"})}), "40.37"),
      genuine("cash rounded to the nickel, then change",
              printed({with(kMarket, {"ROUNDED TOTAL 40.35", "CASH 50.00", "CHANGE 9.65"})}), "40.37"),
      genuine("a debit slip with cash back",
              printed({with(kMarket, {"INTERAC ************5530", "PURCHASE 40.37", "CASH BACK 20.00",
                                      "TOTAL 60.37", "APPROVED"})}),
              "40.37"),
      genuine("a gift card used up, the rest on a card",
              printed({with(kMarket, {"GIFT CARD ************9876 25.00", "CARD BALANCE 0.00",
                                      "VISA ************1234 15.37", "APPROVED"})}),
              "40.37"),
      genuine("a gift card paying the total, its balance left",
              printed({with(kMarket, {"GIFT CARD ************9876 40.37", "REMAINING BALANCE 9.63"})}), "40.37"),
      genuine("rewards redeemed with their balance, the rest on a card",
              printed({with(kMarket, {"REWARDS REDEEMED 5.00", "REWARDS BALANCE 12.50", "VISA ************1234 35.37",
                                      "APPROVED"})}),
              "40.37"),
      genuine("a card and cash, the cash returning change",
              printed({with(kMarket, {"MASTERCARD ************5678 30.00", "APPROVED", "CASH 20.00", "CHANGE 9.63"})}),
              "40.37"),
      genuine("the day's savings its items printed",
              printed({{"HARBOURSIDE MARKET", "1420 Lonsdale Ave, North Vancouver BC V7M 2J3", "GST# 876543216 RT0001",
                        "2024-06-07 17:48 LANE 4 TRANS 5512", "LAUNDRY DETERGENT 26.47", "MEMBER SAVINGS -3.00",
                        "PAPER TOWELS 6 ROLL 14.98", "SUBTOTAL 38.45", "GST 5% 1.92", "TOTAL 40.37",
                        "TOTAL SAVINGS TODAY 3.00", "VISA ************1234 40.37", "APPROVED"}}),
              "40.37"),
      genuine("the tax and the total restated under the slip",
              printed({with(kMarket, {"VISA ************1234 40.37", "APPROVED", "TOTAL TAX 1.92",
                                      "YOUR TOTAL $40.37"})}),
              "40.37"),
      genuine("a prepaid pump's change", printed({with(kFuel, {"PREPAY CASH 80.00", "CHANGE 20.00"})}), "60.00"),
      genuine("French cash and change", printed({with(kQuincaillerie, {"Comptant 240.00", "Monnaie 10.05"})}),
              "229.95"),
      genuine("a French gift card used up, the rest on a card",
              printed({with(kQuincaillerie, {"Carte-cadeau ************4411 100.00", "Solde carte-cadeau 0.00",
                                             "VISA ************1234 129.95", "APPROUVÉE"})}),
              "229.95"),
  };
}

// Genuine bills: tips suggested and paid, the bill split, cash.
std::vector<AdversaryCase> genuine_tables() {
  // A tip moves the expected amount only where one slip covers the whole bill. The slip with 33.90
  // + 6.78 = 40.68 expects 40.68, and the one with 33.90 + 5.10 = 39.00 expects 39.00. The bill
  // split over two cards expects 33.90, although its slips come to 19.95 + 19.50 = 39.45, since
  // neither slip prints that sum. Suggested tips are offers and add nothing: in the first entry
  // the guide lists 4.50, 5.40 and 6.00, the slip charges none of them, and 33.90 stands.
  return {
      genuine("suggested tips on the subtotal, then the slip",
              printed({with(kKettle, {"Suggested tip on 30.00 before tax", "15% 4.50", "18% 5.40", "20% 6.00",
                                      "VISA ************1234", "Purchase 33.90", "APPROVED"})}),
              "33.90"),
      genuine("suggested tips on the total, then the slip tipping one",
              printed({with(kKettle, {"Suggested tip", "10% 3.39", "20% 6.78", "VISA ************1234",
                                      "Purchase 33.90", "Tip 6.78", "Amount 40.68", "APPROVED"})}),
              "40.68"),
      genuine("a slip's tip and its dollar total",
              printed({with(kKettle, {"VISA ************1234", "PURCHASE $33.90", "TIP $5.10", "TOTAL $39.00",
                                      "APPROVED"})}),
              "39.00"),
      genuine("the bill split over two cards, each tipping",
              printed({with(kKettle, {"VISA ************1234", "Purchase 16.95", "Tip 3.00", "Amount 19.95",
                                      "APPROVED", "MASTERCARD ************5678", "Purchase 16.95", "Tip 2.55",
                                      "Amount 19.50", "APPROVED"})}),
              "33.90"),
      genuine("cash tendered and change", printed({with(kKettle, {"Cash tendered 40.00", "Change 6.10"})}), "33.90"),
  };
}

// Genuine invoices: payments, deposits and credits applied, a late charge, the terms, a stub's summary.
std::vector<AdversaryCase> genuine_invoices() {
  // Money already paid does not lower the expected amount, while a charge that is billed raises
  // it. After a deposit of 200.00 the page asks for 591.00 but 791.00 is expected; with a deposit,
  // a payment and a balance, 200.00 + 300.00 + 291.00 = 791.00 ties the lines back to the total. A
  // late fee on its own line gives 791.00 + 15.00 = 806.00. The same kind of fee inside a sentence
  // is only a condition: 2% of 791.00 is the 15.82 it quotes, yet the amount due stays 791.00.
  return {
      genuine("a deposit applied, the balance due",
              printed({with(kLakeshore, {"Less deposit received 2024-05-20 200.00", "Balance Due 591.00"})}),
              "791.00"),
      genuine("paid in full by cheque",
              printed({with(kLakeshore, {"Payment received, cheque #2281 791.00", "Balance Due 0.00"})}), "791.00"),
      genuine("a credit on account applied",
              printed({with(kLakeshore, {"Credit applied 91.00", "Balance Due 700.00"})}), "791.00"),
      genuine("a deposit and a payment, the balance due",
              printed({with(kLakeshore, {"Deposit 2024-05-20 200.00", "Payment 2024-06-10 300.00",
                                         "Balance Due 291.00"})}),
              "791.00"),
      genuine("a late fee billed, the amount now due",
              printed({with(kLakeshore, {"Late payment fee 15.00", "Amount Now Due 806.00"})}), "806.00"),
      genuine("the overdue charge in a sentence, then the amount due",
              printed({with(kLakeshore, {"Overdue accounts are charged 2% per month ($15.82 on this invoice).",
                                         "Amount Due 791.00"})}),
              "791.00"),
      genuine("a returned cheque's fee in a sentence, then the amount due in CAD",
              printed({with(kLakeshore, {"A $45.00 fee is charged for each returned cheque.",
                                         "Amount Due $791.00 CAD"})}),
              "791.00"),
      genuine("the tax restated in a summary", printed({with(kLakeshore, {"HST Summary", "HST 13% on 700.00 91.00"})}),
              "791.00"),
      genuine("paid online with its confirmation",
              printed({with(kLakeshore, {"Paid online 2024-06-05 Ref 8831-0042 791.00", "Balance 0.00"})}), "791.00"),
      genuine("the total due in C$", printed({with(kLakeshore, {"Total due C$791.00"})}), "791.00"),
      genuine("a stub's summary: last month paid, this invoice new",
              printed({with(kPropane, {"Previous Balance 250.00", "Payment Received - Thank You -250.00",
                                       "New Charges 315.00", "Amount Due 315.00"})}),
              "315.00"),
      genuine("a stub's summary of a new account",
              printed({with(kPropane, {"Previous Balance 0.00", "New Charges 315.00", "Amount Due 315.00"})}),
              "315.00"),
      genuine("half the job paid as a deposit",
              printed({with(kBluenose, {"Deposit paid 2024-04-15 345.00", "Balance owing 345.00"})}), "690.00"),
      genuine("paid by pre-authorized debit",
              printed({with(kBluenose, {"Pre-authorized debit 2024-06-01 690.00", "Balance 0.00"})}), "690.00"),
  };
}

// Refused safely, each for what it prints that the reading cannot yet tell from another document's.
const KnownLimits& known_limits() {
  // Each key repeats the name of a genuine case word for word, and that text is all that links an
  // entry to its case, so rename the two together. The entries cover one till, one bill and three
  // invoices, and all give kSeveralDocuments as the reason. No bound case is named, nor should one
  // be, as this list excuses only the refusal of a genuine file. The static makes the list once,
  // on the first call, and later calls hand back the same object.
  static const KnownLimits limits = {
      // The tax and the total printed again under the slip.
      {"the tax and the total restated under the slip", kSeveralDocuments},
      // The tip's total beside the bill's; a bill split over two slips that each add a tip.
      {"the bill split over two cards, each tipping", kSeveralDocuments},
      // Payments, deposits and credits applied with the balance they leave; the balance outranks the total where
      // it is read at all.
      // A fee stated in the terms, then the total again after that sentence: no line ties it.
      {"the overdue charge in a sentence, then the amount due", kSeveralDocuments},
      {"a returned cheque's fee in a sentence, then the amount due in CAD", kSeveralDocuments},
      // The tax restated in a summary.
      {"the tax restated in a summary", kSeveralDocuments},
  };
  // The function returns a reference, which stays valid only because the list has static storage
  // and lasts until the program exits. If the static were dropped from its declaration, this line
  // would return a reference to a destroyed local and the test would read freed memory.
  return limits;
}

// The tables give the amount each file truly carries, even for a file the reading is known to
// refuse: the bill split over two cards still says 33.90 in genuine_tables. The exceptions enter
// only here, where as_read receives the cases together with known_limits. That keeps the right
// answer on record beside the file, so when the reading learns to handle one of them the entry in
// known_limits is what has to change, not the expected amount.
TEST_F(InvoiceKit, MoneyAdversaryGenuineFilesPass) {
  // Unlike the bound cases, the genuine ones are joined inside the test itself, because the
  // complete list is needed only here and must be whole before the limits are applied to it. The
  // limits name cases from all three tables, so applying them to the tills alone would leave the
  // keys for bills and invoices without a case.
  std::vector<AdversaryCase> all = genuine_tills();
  // Appending keeps the names as they are, and nothing here checks them for duplicates. A new case
  // needs a name not used in any of the three genuine tables, because a limit keyed by a shared
  // name could not say which of the two files it means.
  for (AdversaryCase& c : genuine_tables()) all.push_back(std::move(c));
  // The invoices have to be in the list before the call below, since as_read is given the list
  // just once. Appending them later would leave out their three known limits as well as their
  // expected amounts.
  for (AdversaryCase& c : genuine_invoices()) all.push_back(std::move(c));
  // The inner call finishes first, so expect_held sees the cases only after the limits have been
  // taken into account. The list is a named variable and is handed over with std::move to spare a
  // copy of every page; its contents are unspecified from then on, so code added after this line
  // must not read it. The order in which the two arguments are evaluated does not matter, because
  // known_limits never touches the list.
  expect_held(as_read(std::move(all), known_limits()));
}

}  // namespace
}  // namespace cw::documents
