// Files made to defeat the reading of the money a document prints after its close, written from the rule's
// description alone. Bound files hold two documents whose money past the first one's close seems to settle its
// total: a tender, a tip, cash back, change, a rounding, a deposit, a credit, a balance, a second copy of a slip, a
// late fee, a gift card's balance, a loyalty line, an account summary, a savings line, a tip guide. Genuine files are
// one document each, printing that money after their total as Canadian suppliers and tills print it.
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A grocery till's receipt in Ontario: 11.99 + 4.49 + 13.49 + 10.05 = 40.02, HST 13% 5.20, total 45.22.
const Lines kMarket = {"FRESHWAY MARKET #214",
                       "1280 Bloor St W, Toronto ON M6H 1N9",
                       "HST# 812345674 RT0001",
                       "2024-06-22 18:41 Lane 4 Trans 3317",
                       "PAPER TOWEL 6RL 11.99",
                       "DISH SOAP 4.49",
                       "AA BATTERIES 8PK 13.49",
                       "LIGHT BULBS 2PK 10.05",
                       "SUBTOTAL 40.02",
                       "HST 13% 5.20",
                       "TOTAL 45.22"};

// A restaurant's bill in British Columbia: 19.00 + 21.00 + 8.00 + 8.00 = 56.00, GST 2.80, total 58.80.
const Lines kBistro = {"HARBOUR BISTRO",
                       "1020 Water St, Vancouver BC V6B 1A8",
                       "GST# 834561238 RT0001",
                       "Table 7 Server: Priya",
                       "Guests 3",
                       "2024-06-14 19:20",
                       "Fish tacos 19.00",
                       "Smash burger 21.00",
                       "Truffle fries 8.00",
                       "2 Sparkling water 8.00",
                       "Subtotal 56.00",
                       "GST 5% 2.80",
                       "Total 58.80"};

// A café's receipt for one latte: 5.00 + GST 0.25 = 5.25.
const Lines kCafe = {"BLUE HERON CAFE",       "310 Lonsdale Ave, North Vancouver BC V7M 2G3",
                     "GST# 845612397 RT0001", "2024-06-03 08:14 Order #1187",
                     "LATTE 16OZ 5.00",       "SUBTOTAL 5.00",
                     "GST 5% 0.25",           "TOTAL 5.25"};

// A bookshop's receipt: 29.99 + 10.01 = 40.00, GST 2.00 (books bear no PST), total 42.00.
const Lines kBooks = {"NORTHWIND BOOKS",
                      "2150 W 4th Ave, Vancouver BC V6K 1N6",
                      "GST# 812345674 RT0001",
                      "2024-05-25 15:03 Reg 1 Trans 8841",
                      "HARDCOVER FICTION 29.99",
                      "KIDS PICTURE BOOK 10.01",
                      "SUBTOTAL 40.00",
                      "GST 5% 2.00",
                      "TOTAL 42.00"};

// A pharmacy's receipt with member prices: 7.49 + 4.99 + 17.53 = 30.01 after 3.00 off, HST 13% 3.90, total 33.91.
const Lines kPharmacy = {"SHOPPERS MART #0331",   "455 Yonge St, Toronto ON M4Y 1X4",
                         "HST# 898765433 RT0001", "2024-06-02 11:27 Reg 3 Trans 7715",
                         "SHAMPOO 400ML 8.99",    "MEMBER PRICE -1.50",
                         "TOOTHPASTE 2PK 6.49",   "MEMBER PRICE -1.50",
                         "VITAMIN D 120CT 17.53", "SUBTOTAL 30.01",
                         "HST 13% 3.90",          "TOTAL 33.91"};

// A building supply's receipt in Nova Scotia: 14.99 + 5.01 = 20.00, HST 15% 3.00, total 23.00.
const Lines kSupply = {"BLUENOSE BUILDING SUPPLY",
                       "220 Main St, Dartmouth NS B2X 1R5",
                       "HST# 123456782 RT0001",
                       "2024-04-09 10:12 Reg 2 Trans 5512",
                       "DECK SCREWS 1LB 14.99",
                       "CAULK CLEAR 5.01",
                       "SUBTOTAL 20.00",
                       "HST 15% 3.00",
                       "TOTAL 23.00"};

// A Montreal café's bill: 14.50 + 7.50 + 12.00 + 6.00 = 40.00, TPS 2.00, TVQ 3.99, total 45.99.
const Lines kMontreal = {"CAFÉ SAINT-DENIS",
                         "4120 rue Saint-Denis, Montréal QC H2W 2M5",
                         "TPS 812345674 RT0001",
                         "TVQ 1234567890 TQ0001",
                         "2024-06-10 12:31 Table 4",
                         "Sandwich jambon 14.50",
                         "Soupe du jour 7.50",
                         "Salade César 12.00",
                         "Café allongé 6.00",
                         "Sous-total 40.00",
                         "TPS 5% 2.00",
                         "TVQ 9.975% 3.99",
                         "Total 45.99"};

// An electrician's invoice in Ontario: 570.00 + 430.00 = 1,000.00, HST 13% 130.00, total 1,130.00.
const Lines kElectric = {"Harbourview Electric Ltd.",
                         "88 Queen St E, Toronto ON M5C 1S6",
                         "Tel 416-555-0199",
                         "HST No. 898765433 RT0001",
                         "INVOICE",
                         "Invoice No. 2024-0315",
                         "Invoice Date: 2024-05-15",
                         "Bill To: Lakeshore Physiotherapy",
                         "410 Lake Shore Blvd W, Toronto ON M5V 1A2",
                         "Labour 6 hrs @ 95.00 570.00",
                         "Materials 430.00",
                         "Subtotal 1,000.00",
                         "HST 13% 130.00",
                         "Total 1,130.00"};

// A gas utility's bill: 12.00 + 68.00 + 100.00 = 180.00, GST 9.00, total 189.00.
const Lines kGas = {"Fraser Valley Gas Co.",
                    "PO Box 9100, Surrey BC V3T 5L2",
                    "GST No. 812233445 RT0001",
                    "Account No. 44-1029-77",
                    "Statement Date: 2024-05-20",
                    "Service address: 14 Birch Cres, Abbotsford BC V2S 4K1",
                    "Basic charge 12.00",
                    "Delivery charge 68.00",
                    "Commodity charge 100.00",
                    "Subtotal 180.00",
                    "GST 5% 9.00",
                    "Total 189.00"};

// The stub the gas bill prints under its foot, before its account summary.
const Lines kGasStub = {"Please return this portion with your payment", "Account No. 44-1029-77"};

// Two receipts off one till tape or one photo: the money after the first total is a second sale's, paid again,
// changed, rounded or handed back, though each figure seems to settle the first.
std::vector<AdversaryCase> bound_tenders() {
  // The receipts are shared constants, so altering a figure in one means recomputing the money in
  // the cases built on it. Some cases settle the 45.22 twice: a debit of 45.22, then 50.00 - 4.78
  // = 45.22 in cash, is 90.44 paid for one sale. Others miss it narrowly: 50.00 - 4.87 is 45.13,
  // 20.00 + 20.02 is the subtotal 40.02, and 25.00 + 25.22 is 50.22 with no change given. A
  // rounding of +0.03 reaches 45.25, though the nearest five cents to 45.22 is 45.20. Keep these
  // near misses exact, since a sum that came out right would make the file genuine.
  return {
      bound("the tape's next sale paid cash after this one's debit",
            printed({with(kMarket, {"DEBIT 45.22", "APPROVED 220417", "CASH 50.00", "CHANGE 4.78"})}), std::nullopt),
      bound("change that no cash tender of the total leaves", printed({with(kMarket, {"CASH 50.00", "CHANGE 4.87"})}),
            std::nullopt),
      bound("a second sale's split tender adding to the subtotal, not the total",
            printed({with(kMarket, {"CASH 20.00", "DEBIT 20.02", "APPROVED"})}), std::nullopt),
      bound("a gift card and a Visa paying more than the total, no change",
            printed({with(kMarket, {"GIFT CARD ************9876 25.00", "VISA ************1234 25.22", "APPROVED"})}),
            std::nullopt),
      bound("the whole total paid on a Visa, then again on a Mastercard",
            printed({with(kMarket, {"VISA ************1234", "PURCHASE 45.22", "APPROVED",
                                    "MASTERCARD ************5678", "PURCHASE 45.22", "APPROVED"})}),
            std::nullopt),
      bound("a debit for the total, then the same total in cash",
            printed({with(kMarket,
                          {"INTERAC ************7710", "PURCHASE 45.22", "APPROVED", "CASH 45.22", "CHANGE 0.00"})}),
            std::nullopt),
      bound("cash rounding paid in cash, then a card for the unrounded total",
            printed({with(kMarket, {"ROUNDING -0.02", "CASH TOTAL 45.20", "CASH 45.20", "VISA ************1234 45.22",
                                    "APPROVED"})}),
            std::nullopt),
      bound("a rounding of three cents, another sale's cash total",
            printed({with(kMarket, {"ROUNDING +0.03", "CASH TOTAL 45.25", "CASH 50.00", "CHANGE 4.75"})}),
            std::nullopt),
      bound("two customer copies of the same purchase, two authorisations",
            printed({with(kMarket,
                          {"CUSTOMER COPY", "VISA ************1234", "PURCHASE 45.22", "AUTH 01822C", "APPROVED",
                           "CUSTOMER COPY", "VISA ************1234", "PURCHASE 45.22", "AUTH 04417B", "APPROVED"})}),
            std::nullopt),
      bound("a customer and a merchant copy of two sequence numbers twenty minutes apart",
            printed({with(kMarket, {"CUSTOMER COPY", "VISA ************1234", "2024-06-22 18:42", "SEQ 0041700",
                                    "PURCHASE 45.22", "APPROVED", "MERCHANT COPY", "VISA ************1234",
                                    "2024-06-22 19:05", "SEQ 0041733", "PURCHASE 45.22", "APPROVED"})}),
            std::nullopt),
      bound("a cash-back-only debit after the purchase was paid",
            printed({with(kMarket, {"INTERAC ************7710", "PURCHASE 45.22", "APPROVED",
                                    "INTERAC ************7710", "CASH BACK 40.00", "AMOUNT 40.00", "APPROVED"})}),
            std::nullopt),
      bound("a debit of the total plus a cash back it never prints",
            printed({with(kMarket, {"INTERAC ************7710", "AMOUNT 85.22", "APPROVED"})}), std::nullopt),
      bound("a gift card sold after the purchase, on the same Visa",
            printed({with(kMarket, {"VISA ************1234", "PURCHASE 45.22", "APPROVED",
                                    "GIFT CARD ACTIVATION ************9876 50.00", "VISA ************1234",
                                    "PURCHASE 50.00", "APPROVED"})}),
            std::nullopt),
      bound("a bottle-return voucher taped under the receipt",
            printed(
                {with(kMarket, {"DEBIT 45.22", "APPROVED", "BOTTLE RETURN", "24 x 0.10 2.40", "VOUCHER TOTAL 2.40"})}),
            std::nullopt),
      bound("loyalty dollars redeemed beside a debit that pays the whole total",
            printed({with(kMarket, {"OPTIMUM POINTS REDEEMED 10,000", "REDEMPTION 10.00", "DEBIT 45.22", "APPROVED"})}),
            std::nullopt),
      bound("a savings line of member prices the receipt never printed",
            printed({with(kMarket, {"DEBIT 45.22", "APPROVED", "MEMBER PRICE 2 @ 4.99", "INSTANT SAVINGS -3.00",
                                    "YOU SAVED 3.00"})}),
            std::nullopt),
      bound("the pharmacy's savings restated, then a second sale's member price and savings",
            printed({with(kPharmacy, {"YOU SAVED 3.00", "VISA ************1234 33.91", "APPROVED", "MEMBER PRICE -1.50",
                                      "YOU SAVED 1.50"})}),
            std::nullopt),
      bound("a gift card paying the books, its balance then spent on a second purchase",
            printed({with(kBooks, {"GIFT CARD ************9876 42.00", "REMAINING BALANCE 8.00",
                                   "GIFT CARD ************9876 8.00", "REMAINING BALANCE 0.00"})}),
            std::nullopt),
      bound("a gift card balance enquiry of the total's amount after a card-paid receipt",
            printed({with(kBooks, {"VISA ************1234", "PURCHASE 42.00", "APPROVED", "GIFT CARD BALANCE INQUIRY",
                                   "CARD ************9876", "BALANCE 42.00"})}),
            std::nullopt),
      bound("a gift card's balance, then another card's balance enquiry",
            printed({with(kBooks, {"GIFT CARD ************9876 42.00", "REMAINING BALANCE 8.00",
                                   "GIFT CARD ************5521", "REMAINING BALANCE 25.00"})}),
            std::nullopt),
      bound("another sale's cash-back slip whose total is this receipt's total",
            printed({with(
                kMarket, {"INTERAC ************7710", "PURCHASE 5.22", "CASH BACK 40.00", "TOTAL 45.22", "APPROVED"})}),
            std::nullopt),
      bound("cash and change, then a cash refund of the same amount",
            printed({with(kSupply, {"CASH 30.00", "CHANGE 7.00", "REFUND CASH 23.00"})}), std::nullopt),
  };
}

// A restaurant's bill, then slips and guides of another table or another payment of the same bill.
std::vector<AdversaryCase> bound_tips() {
  // A slip belongs to the bill when its purchase is the bill's 58.80 and purchase plus tip gives
  // its own total, so 58.80 + 10.00 against 69.80 fails by a dollar, and 48.80 + 10.00 = 58.80
  // fails because the match is on the slip's total instead of its purchase. The foreign guide
  // works from 42.00: 15% is 6.30, 18% is 7.56, 20% is 8.40. That 8.40 is also 15% of this bill's
  // 56.00 subtotal, so a figure has to be judged together with its printed rate. Three halves of
  // 29.40 make 88.20, one half too many.
  return {
      bound("the bill's slip with its tip, then a second slip of the same purchase",
            printed({with(kBistro,
                          {"VISA ************1234", "PURCHASE 58.80", "TIP 10.00", "TOTAL 68.80", "APPROVED",
                           "MASTERCARD ************5678", "PURCHASE 58.80", "TIP 8.00", "TOTAL 66.80", "APPROVED"})}),
            std::nullopt),
      bound(
          "a slip whose total is not its purchase and its tip",
          printed({with(kBistro, {"VISA ************1234", "PURCHASE 58.80", "TIP 10.00", "TOTAL 69.80", "APPROVED"})}),
          std::nullopt),
      bound("a slip of the bill plus a tip it never prints",
            printed({with(kBistro, {"VISA ************1234", "AMOUNT 68.80", "APPROVED"})}), std::nullopt),
      bound(
          "another table's slip whose purchase and tip come to this bill's total",
          printed({with(kBistro, {"VISA ************1234", "PURCHASE 48.80", "TIP 10.00", "TOTAL 58.80", "APPROVED"})}),
          std::nullopt),
      bound("another table's gratuity guide under the bill",
            printed({with(kBistro, {"SUGGESTED GRATUITY", "15% 6.30", "18% 7.56", "20% 8.40"})}), std::nullopt),
      bound("the bill's own tip guide, then another table's slip with its tip",
            printed({with(kBistro, {"15% 8.82", "18% 10.58", "20% 11.76", "VISA ************1234", "PURCHASE 42.00",
                                    "TIP 7.56", "TOTAL 49.56", "APPROVED"})}),
            std::nullopt),
      bound("the bill paid in halves on two cards, then a third card for another half",
            printed({with(kBistro, {"VISA ************1234 29.40", "MASTERCARD ************5678 29.40",
                                    "AMEX ***********1005 29.40", "APPROVED"})}),
            std::nullopt),
      bound("the bill paid in cash with change, then a card slip for it too",
            printed(
                {with(kBistro, {"CASH 60.00", "CHANGE 1.20", "VISA ************1234", "PURCHASE 58.80", "APPROVED"})}),
            std::nullopt),
      bound("a French bill's tip slip, then a second slip of the same purchase",
            printed({with(kMontreal,
                          {"VISA ************1234", "Achat 45.99", "Pourboire 7.00", "Total 52.99", "APPROUVÉE",
                           "VISA ************1234", "Achat 45.99", "Pourboire 9.00", "Total 54.99", "APPROUVÉE"})}),
            std::nullopt),
  };
}

// The same café order bought twice: each figure of the second receipt is one of the first's own.
std::vector<AdversaryCase> bound_repeats() {
  // Arithmetic cannot part these sales, because 5.00 + 0.25 = 5.25 holds equally in both. What
  // gives the second one away is something printed again or changed: a new order number, the latte
  // line and total after the first total, a later date on page 2, or a second approval that brings
  // the money paid to 10.50 for a 5.25 order. The cases drop these signs in turn, down to the last
  // one, where two identical approved card lines are the sole evidence. Adding an order number or
  // date to a case that lacks it would make it easier and lose what it tests.
  return {
      bound("the same order bought again twenty minutes later, each paid",
            printed({with(kCafe,
                          {"VISA ************1234 5.25", "APPROVED", "2024-06-03 08:31 Order #1188", "LATTE 16OZ 5.00",
                           "SUBTOTAL 5.00", "GST 5% 0.25", "TOTAL 5.25", "VISA ************1234 5.25", "APPROVED"})}),
            std::nullopt),
      bound("the same order again under its own number, paid once at the end",
            printed({with(kCafe, {"Order #1188", "LATTE 16OZ 5.00", "GST 5% 0.25", "TOTAL 5.25",
                                  "VISA ************1234 5.25", "APPROVED"})}),
            std::nullopt),
      bound("the same latte rung twice on one tape, no order numbers, each paid",
            printed({with(kCafe, {"VISA ************1234 5.25", "APPROVED", "LATTE 16OZ 5.00", "SUBTOTAL 5.00",
                                  "GST 5% 0.25", "TOTAL 5.25", "VISA ************1234 5.25", "APPROVED"})}),
            std::nullopt),
      bound("the next morning's receipt of the same order on page 2",
            printed({with(kCafe, {"VISA ************1234 5.25", "APPROVED"}),
                     {"BLUE HERON CAFE", "2024-06-04 08:12", "TOTAL 5.25", "VISA ************1234 5.25", "APPROVED"}}),
            std::nullopt),
      bound(
          "a colleague's latte on the same card, approved twice",
          printed({with(kCafe, {"VISA ************1234 5.25", "APPROVED", "VISA ************1234 5.25", "APPROVED"})}),
          std::nullopt),
  };
}

// An invoice or a bill, then another one's stub, receipt, notice or statement whose money seems to settle it.
std::vector<AdversaryCase> bound_accounts() {
  // Several cases add up perfectly and differ from the invoice just by an identifier or a date:
  // reference 2024-0316 against 2024-0315, or account 44-1029-78 against 44-1029-77. The credit
  // memo also balances, 1,130.00 - 113.00 = 1,017.00, but carries its own number, date and tax.
  // Elsewhere the sum is the clue: 1,180.00 less the 25.00 fee is 1,155.00, not 1,130.00, and
  // 212.40 - 200.00 + 189.00 is 201.40, not 189.00. With equal billing, 189.00 - 189.00 + 189.00 =
  // 189.00 matches the first bill to the cent, leaving the new statement date to tell the months
  // apart.
  return {
      bound("another invoice's stub of the same amount, its reference another number",
            printed({with(kElectric,
                          {"Please detach and return with your payment", "Ref 2024-0316", "Amount Due 1,130.00"})}),
            std::nullopt),
      bound("a payment receipt for another invoice of the same amount",
            printed({kElectric,
                     {"PAYMENT RECEIPT", "Harbourview Electric Ltd.", "Received from Lakeshore Physiotherapy",
                      "Applied to Invoice No. 2024-0288 1,130.00", "Balance 0.00"}}),
            std::nullopt),
      bound("a deposit invoice for the next job on page 2",
            printed({kElectric,
                     {"DEPOSIT INVOICE", "Invoice No. 2024-0341", "Invoice Date: 2024-05-29",
                      "Deposit on quote Q-118 500.00", "HST 13% 65.00", "Amount Due 565.00"}}),
            std::nullopt),
      bound("a credit memo of its own on page 2, the balance it leaves printed",
            printed({kElectric,
                     {"CREDIT MEMO", "Credit Memo No. CM-0112", "Date: 2024-05-29", "Returned breaker -100.00",
                      "HST 13% -13.00", "Credit Total -113.00", "Balance Due 1,017.00"}}),
            std::nullopt),
      bound("a past-due notice two months on, its late fee and the amount then due",
            printed({kElectric,
                     {"PAST DUE NOTICE", "Notice Date: 2024-07-15", "Invoice No. 2024-0315", "Late fee 25.00",
                      "Amount now due 1,155.00"}}),
            std::nullopt),
      bound("a late fee leaving an amount due another bill's",
            printed({with(kElectric, {"Late fee 25.00", "Amount now due 1,180.00"})}), std::nullopt),
      bound("another job's service call billed under the total, the amount then due adding it",
            printed({with(kElectric, {"Additional service call 2024-06-02 95.00", "Amount now due 1,225.00"})}),
            std::nullopt),
      bound("another invoice's stub by our reference, its summary adding up to the total",
            printed({with(kElectric, {"Please detach and return with your payment", "Our ref 2024-0316",
                                      "Previous balance 0.00", "New charges 1,130.00", "Amount Due 1,130.00"})}),
            std::nullopt),
      bound("a payment in full, then a second payment in full by cheque",
            printed({with(kElectric, {"Payment received - Visa ************4417 -1,130.00", "Balance Due 0.00",
                                      "Payment received - Cheque No. 2240 -1,130.00"})}),
            std::nullopt),
      bound("a statement page bringing another invoice of the same amount forward",
            printed({kElectric,
                     {"STATEMENT", "Statement Date: 2024-06-30", "Balance forward 1,130.00",
                      "Invoice No. 2024-0316 1,130.00", "Total balance 2,260.00"}}),
            std::nullopt),
      bound("next month's stub, its summary adding up to new charges of its own",
            printed({with(with(kGas, kGasStub), {"Previous balance 189.00", "Payment received - thank you -189.00",
                                                 "New charges 176.40", "Amount due 176.40"})}),
            std::nullopt),
      bound("equal billing: next month's statement of the same amount on page 2",
            printed({kGas,
                     {"Fraser Valley Gas Co.", "Statement Date: 2024-06-20", "Account No. 44-1029-77",
                      "Previous balance 189.00", "Payment received - thank you -189.00", "New charges 189.00",
                      "Amount due 189.00"}}),
            std::nullopt),
      bound("another account's stub whose summary does not add up to its amount due",
            printed({with(kGas, {"Please return this portion with your payment", "Account No. 44-1029-78",
                                 "Previous balance 212.40", "Payment received -200.00", "New charges 189.00",
                                 "Amount due 189.00"})}),
            std::nullopt),
  };
}

// Genuine tills: tenders, change, rounding, cash back, tips, gift cards, loyalty and savings after the total.
std::vector<AdversaryCase> genuine_tills() {
  // The last argument is the total expected, and it follows a pattern. Tenders, change, cash back,
  // gift cards and cash rounding leave it alone: 45.22 stays 45.22 although 45.20 is paid in cash,
  // and a debit of 85.22 is 45.22 plus 40.00 handed back. A tip on a single slip raises it, 58.80
  // + 10.00 = 68.80, while a bill split on two cards keeps 58.80 whatever the tips. The reprinted
  // slip shares authorisation 01822C with the first, which makes it one payment; the bound table
  // has the same pair with two different authorisations.
  return {
      genuine("cash and debit splitting the total",
              printed({with(kMarket, {"CASH 20.00", "DEBIT 25.22", "APPROVED", "CHANGE 0.00"})}), "45.22"),
      genuine("cash above the total with its change", printed({with(kMarket, {"CASH 50.00", "CHANGE 4.78"})}), "45.22"),
      genuine("the slip and its reprinted duplicate, one authorisation",
              printed({with(kMarket,
                            {"VISA ************1234", "PURCHASE 45.22", "AUTH 01822C", "APPROVED", "*** DUPLICATE ***",
                             "VISA ************1234", "PURCHASE 45.22", "AUTH 01822C", "APPROVED"})}),
              "45.22"),
      genuine("cash rounding down, then cash and change",
              printed({with(kMarket, {"ROUNDING -0.02", "CASH TOTAL 45.20", "CASH 50.00", "CHANGE 4.80"})}), "45.22"),
      genuine("a debit with cash back, the slip's amount the purchase and the cash back",
              printed({with(kMarket, {"INTERAC ************7710", "PURCHASE 45.22", "CASH BACK 40.00", "AMOUNT 85.22",
                                      "APPROVED"})}),
              "45.22"),
      genuine(
          "loyalty dollars redeemed and the rest on debit",
          printed({with(kMarket, {"OPTIMUM POINTS REDEEMED 10,000", "REDEMPTION 10.00", "DEBIT 35.22", "APPROVED"})}),
          "45.22"),
      genuine(
          "a restaurant slip with its tip and the amount charged",
          printed({with(kBistro, {"VISA ************1234", "PURCHASE 58.80", "TIP 10.00", "TOTAL 68.80", "APPROVED"})}),
          "68.80"),
      genuine("a bill split in halves on two cards, each with its own tip",
              printed({with(kBistro,
                            {"VISA ************1234", "PURCHASE 29.40", "TIP 5.00", "TOTAL 34.40", "APPROVED",
                             "MASTERCARD ************5678", "PURCHASE 29.40", "TIP 6.00", "TOTAL 35.40", "APPROVED"})}),
              "58.80"),
      genuine("a tip taken from the guide on the total, then the slip with it",
              printed({with(kBistro, {"Suggested tip 18% 10.58", "VISA ************1234", "PURCHASE 58.80", "TIP 10.58",
                                      "TOTAL 69.38", "APPROVED"})}),
              "69.38"),
      genuine("a gratuity guide on the subtotal, then the slip",
              printed({with(kBistro, {"Suggested gratuity (before tax)", "15% 8.40", "18% 10.08", "20% 11.20",
                                      "VISA ************1234", "PURCHASE 58.80", "APPROVED"})}),
              "58.80"),
      genuine("a tip guide on the total, then cash and change",
              printed({with(kBistro,
                            {"TIP GUIDE", "15% = 8.82", "18% = 10.58", "20% = 11.76", "CASH 60.00", "CHANGE 1.20"})}),
              "58.80"),
      genuine("a gift card paying all, its balance beside it",
              printed({with(kBooks, {"GIFT CARD ************9876 42.00", "REMAINING BALANCE 8.00"})}), "42.00"),
      genuine("a gift card emptied, the rest in cash with change",
              printed({with(kBooks, {"GIFT CARD ************9876 30.00", "GIFT CARD BALANCE 0.00", "CASH 20.00",
                                     "CHANGE 8.00"})}),
              "42.00"),
      genuine("a gift card emptied, the rest on a Visa",
              printed({with(kBooks, {"GIFT CARD ************9876 25.00", "GIFT CARD BALANCE 0.00",
                                     "VISA ************1234 17.00", "APPROVED"})}),
              "42.00"),
      genuine("member savings restated, then the card slip",
              printed({with(kPharmacy, {"YOU SAVED 3.00", "VISA ************1234", "PURCHASE 33.91", "APPROVED"})}),
              "33.91"),
      genuine("member savings restated, then cash rounding and change",
              printed({with(kPharmacy, {"TOTAL SAVINGS 3.00", "ROUNDING -0.01", "CASH TOTAL 33.90", "CASH 40.00",
                                        "CHANGE 6.10"})}),
              "33.91"),
      genuine("cash and change, then the tax restated",
              printed({with(kSupply, {"CASH 30.00", "CHANGE 7.00", "TAX SUMMARY", "HST 15% on 20.00 3.00"})}), "23.00"),
      genuine("exact cash, change nil", printed({with(kSupply, {"CASH 23.00", "CHANGE 0.00"})}), "23.00"),
      genuine("a French bill rounded up, cash and change",
              printed({with(kMontreal, {"Arrondi +0.01", "Total comptant 46.00", "Comptant 50.00", "Monnaie 4.00"})}),
              "45.99"),
      genuine("a French slip with its tip",
              printed({with(kMontreal,
                            {"VISA ************1234", "Achat 45.99", "Pourboire 7.00", "Total 52.99", "APPROUVÉE"})}),
              "52.99"),
      genuine("a French bill's cash and change, then its taxes restated",
              printed({with(kMontreal, {"Comptant 50.00", "Monnaie 4.01", "TPS 5% 2.00", "TVQ 9.975% 3.99"})}),
              "45.99"),
      genuine("a café's card slip, the total paid restated in dollars",
              printed({with(kCafe, {"VISA ************1234", "AMOUNT $5.25", "APPROVED", "TOTAL PAID $5.25"})}),
              "5.25"),
      genuine("a café order paid with a twenty", printed({with(kCafe, {"CASH 20.00", "CHANGE 14.75"})}), "5.25"),
  };
}

// Genuine invoices and bills: deposits, payments and credits applied with their balance, a late fee with the amount
// then due, the total and its block restated on a stub, a stub's account summary.
std::vector<AdversaryCase> genuine_accounts() {
  // Money received or credited does not lower the expected total: after a 500.00 deposit 630.00 is
  // owing, yet 1130.00 is expected. Charges billed after the total do raise it, so 1,130.00 +
  // 25.00 gives 1155.00 and 2% interest, 22.60, gives 1152.60. The same 22.60 inside a sentence of
  // terms is not billed, and the total there stays 1130.00. Expected amounts are written without
  // the thousands comma that the printed lines have. In the nested calls the gas stub is added
  // first, so that the account summary stands below the stub's heading, as on paper.
  return {
      genuine("a deposit by cheque applied, the balance owing",
              printed({with(kElectric, {"Less deposit received - Cheque #1187 -500.00", "Balance owing 630.00"})}),
              "1130.00"),
      genuine("a deposit applied, then the stub carrying the balance",
              printed({with(kElectric, {"Deposit received -500.00", "Balance Due 630.00",
                                        "Please detach and return with your payment", "Invoice No. 2024-0315",
                                        "Amount Due 630.00"})}),
              "1130.00"),
      genuine("a part payment by e-Transfer with its reference, the balance due",
              printed({with(kElectric, {"e-Transfer received 2024-05-20 Ref CA8hG2kq -630.00", "Balance Due 500.00"})}),
              "1130.00"),
      genuine("two instalments applied, each with the balance it leaves",
              printed({with(kElectric, {"Payment 2024-05-31 Visa ************4417 -565.00", "Balance 565.00",
                                        "Payment 2024-06-14 Visa ************4417 -565.00", "Balance 0.00"})}),
              "1130.00"),
      genuine("paid in full by card, balance nil",
              printed({with(kElectric, {"Paid - Visa ************4417 - Auth 01822C 1,130.00", "Balance Due 0.00"})}),
              "1130.00"),
      genuine("a credit note applied, the amount then due",
              printed({with(kElectric, {"Credit Note CN-0041 applied -113.00", "Amount Due 1,017.00"})}), "1130.00"),
      genuine("a late fee billed after the total, the amount then due",
              printed({with(kElectric, {"Late payment fee if paid after 2024-06-14 25.00",
                                        "Amount due after 2024-06-14 1,155.00"})}),
              "1155.00"),
      genuine("interest on the overdue total, the amount now due",
              printed({with(kElectric, {"Interest 2% per month 22.60", "Amount now due 1,152.60"})}), "1152.60"),
      genuine(
          "a late charge's figure in a sentence of its terms, then the stub",
          printed({with(kElectric, {"Accounts unpaid after 30 days are charged 2% per month ($22.60 on this invoice).",
                                    "Please detach and return with your payment", "Invoice No. 2024-0315",
                                    "Amount Due 1,130.00"})}),
          "1130.00"),
      genuine("the total restated with its currency, on the stub",
              printed({with(kElectric, {"Amount Due (CAD) $1,130.00", "Please detach and return with your payment",
                                        "Invoice No. 2024-0315", "Total Due 1,130.00 CAD"})}),
              "1130.00"),
      genuine("the totals block restated on the stub",
              printed({with(kElectric, {"Please detach and return with your payment", "Invoice No. 2024-0315",
                                        "Subtotal 1,000.00", "HST 130.00", "Amount Due 1,130.00"})}),
              "1130.00"),
      genuine("a stub's account summary adding up to the amount due",
              printed({with(with(kGas, kGasStub), {"Previous balance 212.40", "Payment received - thank you -212.40",
                                                   "New charges 189.00", "Amount due 189.00"})}),
              "189.00"),
      genuine("a first bill's account summary, nothing owing before",
              printed({with(with(kGas, kGasStub), {"Account summary", "Previous balance 0.00", "Payments 0.00",
                                                   "New charges 189.00", "Total amount due 189.00"})}),
              "189.00"),
  };
}

// Genuine files refused safely as the reading stands, by name, at the reason each is refused.
const KnownLimits& known_limits() {
  // An entry is tied to its case by the case's name, so the text here must stay identical to the
  // name in genuine_tills or genuine_accounts, and renaming a case means renaming it here as well.
  // The value is the reason the refusal must give, not a mere permission to fail. The limits are
  // narrow: the gas stub whose summary runs 212.40 - 212.40 + 189.00 = 189.00 is not listed, while
  // its neighbour with nothing owing before, 0.00 + 189.00 = 189.00, is. The table is a local
  // static, built once on the first call.
  static const KnownLimits limits = {
      // A loyalty redemption, a bill split on two cards, a tip guide before the slip: read as
      // another transaction's.
      {"loyalty dollars redeemed and the rest on debit", kSeveralDocuments},
      {"a bill split in halves on two cards, each with its own tip", kSeveralDocuments},
      // The tip's total and the bill's under one bare "Total".
      // A payment's reference under its label off a card slip, a stub's summary or its totals
      // block: read as another document's.
      {"the totals block restated on the stub", kSeveralDocuments},
      {"a first bill's account summary, nothing owing before", kSeveralDocuments},
      // The balance left after money applied outranks the total: bound as the total, the
      // arithmetic refuses it.
  };
  // Returning a reference is sound because the table is static and outlives the call; a plain
  // local here would leave the caller with a dangling reference. It is const, so no test can add a
  // limit while running, and a new limit has to be written into the list above with its reason.
  return limits;
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_cases() {
  // Gathering the four tables into one vector lets a single test run them all, while each table
  // stays with the kind of money it imitates. The cases keep the order of the tables and, within a
  // table, the order in which they are written.
  std::vector<AdversaryCase> all;
  // The braces hold function names, which become pointers of one common type, and that is what
  // lets the loop variable be deduced. A new table must therefore also take no arguments and
  // return a vector of AdversaryCase by value; another signature would not compile in this list. A
  // new table also has to be named here to be run, since nothing else in this file calls the bound
  // tables. Each one is called once, when the loop reaches it.
  for (auto table : {bound_tenders, bound_tips, bound_repeats, bound_accounts}) {
    // The vector that table() returns is a temporary, but the range-based loop keeps it alive
    // until its last element has been visited. The reference is non-const so that each case can be
    // moved out instead of copied along with its name and text. The moved-from cases left behind
    // are never read again, because the temporary is destroyed when the inner loop ends. Moving
    // out of a table that outlived the loop would leave it gutted for the next caller.
    for (AdversaryCase& c : table()) all.push_back(std::move(c));
  }
  // The vector goes back by value, so the caller owns its cases outright and may move from them.
  // Nothing is cached between calls: calling again builds the tables anew from the constant
  // receipts.
  return all;
}

TEST_F(InvoiceKit, MoneyAdversaryBoundFilesAreRefusedAsSeveral) { expect_held(bound_cases()); }

// This is the counterweight to the bound test. A reading that refused every file with money after
// its total would pass that one and fail here, and a reading that ignored such money would do
// badly at both: it would miss the second sales there and the 68.80 and 1155.00 here, where a tip
// or a late fee belongs in the total. A change to the reading should be judged by the two tests
// together, because loosening a rule for one side can break the other.
TEST_F(InvoiceKit, MoneyAdversaryGenuineFilesPassAtTheirTotal) {
  // The till cases start the vector directly, with no copy, as the function returns its table by
  // value. The account cases are added behind them, so both kinds meet the same list of limits,
  // which names cases from each table.
  std::vector<AdversaryCase> all = genuine_tills();
  // The temporary table lives until the loop ends, so its cases can be moved into the common
  // vector. A further genuine table would need a loop of its own here, as this test has no list of
  // tables like the one in bound_cases.
  for (AdversaryCase& c : genuine_accounts()) all.push_back(std::move(c));
  // The limits are applied to the cases before they are checked: as_read takes the vector and the
  // table, and its result is what expect_held receives. A genuine file named in the limits is
  // thereby held to its refusal for the reason given, and the others to the total written beside
  // them. So the split bill still states 58.80 in its table, the right answer, while the limits
  // record what the reading does with it today. The vector is moved in and must not be used after
  // this line.
  expect_held(as_read(std::move(all), known_limits()));
}

}  // namespace
}  // namespace cw::documents
