// Files made to defeat the reading of the money a till, a restaurant's bill or a card slip prints after the total,
// written from the rule's description alone. Bound files hold two documents: the second's money seems to settle the
// first's total (a tender, change, a split, a gift or store card's balance, a tip slip, cash back, a rounding, a copy
// of a slip, a tip guide, in English, French and both), or the second starts with lines that look like the first's
// own print. Genuine files are one document each, printing after their total what Canadian tills print there: every
// one passes at the total it bills, its tips with it.
#include <set>
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A grocer's till in Ontario: 8.99 + 12.49 + 6.52 = 28.00, HST 13% 3.64, total 31.64 (cash rounds it to 31.65).
const Lines kGrocer = {"MAPLEWOOD GROCER #102",  "455 Danforth Ave, Toronto ON M4K 1P1",
                       "HST# 823456781 RT0001",  "2024-07-05 17:32 LANE 2 TRANS 6610",
                       "GARBAGE BAGS 40CT 8.99", "LAUNDRY PODS 12.49",
                       "SPONGES 6PK 6.52",       "SUBTOTAL 28.00",
                       "HST 13% 3.64",           "TOTAL 31.64"};

// A diner's bill in Ontario: 16.00 + 18.50 + 5.50 = 40.00, HST 13% 5.20, total 45.20. Tips on the total: 15% 6.78,
// 18% 8.14, 20% 9.04.
const Lines kDiner = {"RIVERSIDE DINER",
                      "212 King St E, Hamilton ON L8N 1B5",
                      "HST# 845671239 RT0001",
                      "Check 4412 Table 12 Server: Marco",
                      "Guests 2",
                      "2024-07-05 19:05",
                      "Club sandwich 16.00",
                      "Fish and chips 18.50",
                      "2 Iced tea 5.50",
                      "Subtotal 40.00",
                      "HST 13% 5.20",
                      "Total 45.20"};

// A Montreal brasserie's bill: 22.00 + 18.00 + 9.00 + 11.00 = 60.00, TPS 3.00, TVQ 5.99, total 68.99. Tips on the
// total: 15% 10.35, 18% 12.42, 20% 13.80; on the subtotal 9.00, 10.80, 12.00.
const Lines kBrasserie = {"BRASSERIE DU VIEUX-PORT",
                          "275 rue Saint-Paul E, Montréal QC H2Y 1H1",
                          "TPS 823456781 RT0001",
                          "TVQ 1219876543 TQ0001",
                          "Facture 20817 Table 9 Serveur: Julien",
                          "2024-07-05 20:12",
                          "Moules frites 22.00",
                          "Tartare de saumon 18.00",
                          "Salade verte 9.00",
                          "2 Bières 11.00",
                          "Sous-total 60.00",
                          "TPS 5% 3.00",
                          "TVQ 9.975% 5.99",
                          "Total 68.99"};

// A Montreal corner store's bilingual till: 7.35 + 3.25 = 10.60, TPS 0.53, TVQ 1.06, total 12.19 (cash: 12.20).
const Lines kDepanneur = {"DÉPANNEUR BEAUBIEN",
                          "1850 rue Beaubien E, Montréal QC H2G 1L8",
                          "TPS/GST 812398745 RT0001",
                          "TVQ/QST 1201234567 TQ0001",
                          "2024-07-06 09:41 CAISSE/REG 1 TRANS 3391",
                          "PILES AA 4PK 7.35",
                          "BRIQUET 3.25",
                          "SOUS-TOTAL 10.60",
                          "TPS 5% 0.53",
                          "TVQ 9.975% 1.06",
                          "TOTAL 12.19"};

// The grocer's receipt with the store's phone under its address.
const Lines kGrocerWithPhone = {"MAPLEWOOD GROCER #102",
                                "455 Danforth Ave, Toronto ON M4K 1P1",
                                "Tel 416-555-0142",
                                "HST# 823456781 RT0001",
                                "2024-07-05 17:32 LANE 2 TRANS 6610",
                                "GARBAGE BAGS 40CT 8.99",
                                "LAUNDRY PODS 12.49",
                                "SPONGES 6PK 6.52",
                                "SUBTOTAL 28.00",
                                "HST 13% 3.64",
                                "TOTAL 31.64"};

// A gas bar's pump receipt in British Columbia: 57.14 + GST 2.86 = 60.00.
const Lines kFuel = {"COASTAL FUELS #27",
                     "3850 Lougheed Hwy, Burnaby BC V5C 6N4",
                     "GST# 867123459 RT0001",
                     "2024-07-06 07:55 PUMP 04 TRANS 8812",
                     "REGULAR UNLEADED 57.14",
                     "SUBTOTAL 57.14",
                     "GST 5% 2.86",
                     "TOTAL 60.00"};

// A café's order: 4.75 + 3.25 = 8.00, GST 0.40, total 8.40; it sells its own prepaid card.
const Lines kCafe = {"CEDAR ROOTS COFFEE",
                     "1544 Commercial Dr, Vancouver BC V5L 3Y2",
                     "GST# 878456123 RT0001",
                     "2024-07-06 08:20 Order #5521",
                     "CAPPUCCINO 12OZ 4.75",
                     "ALMOND CROISSANT 3.25",
                     "SUBTOTAL 8.00",
                     "GST 5% 0.40",
                     "TOTAL 8.40"};

// A Halifax pub's bill: 14.00 + 12.00 + 14.00 = 40.00, HST 15% 6.00, total 46.00. Tips: 15% 6.90, 18% 8.28.
const Lines kPub = {"THE ANCHOR PUB",
                    "1567 Grafton St, Halifax NS B3J 2C3",
                    "HST# 889012345 RT0001",
                    "Table 4 Server: Aoife",
                    "2024-07-05 21:30",
                    "Nachos 14.00",
                    "Fish tacos 12.00",
                    "2 Pints 14.00",
                    "Subtotal 40.00",
                    "HST 15% 6.00",
                    "Total 46.00"};

// A hardware store's till in British Columbia: 24.99 + 15.01 = 40.00, GST 2.00, PST 2.80, total 44.80.
const Lines kHardware = {"MOUNTAIN HARDWARE",
                         "2210 Main St, Vancouver BC V5T 3C7",
                         "GST# 801234566 RT0001",
                         "PST# PST-1234-5678",
                         "2024-07-04 14:02 REG 3 TRANS 2207",
                         "DRILL BIT SET 24.99",
                         "WOOD GLUE 15.01",
                         "SUBTOTAL 40.00",
                         "GST 5% 2.00",
                         "PST 7% 2.80",
                         "TOTAL 44.80"};

// Refused for any cause with any split: these tables hold the refusal, not the sentence that says why.
AdversaryCase two(const char* what, const Lines& first, const Lines& after) {
  return refused(what, printed({with(first, after)}));
}

// A till's second sale, a second tender, a card the sale never used: money after the total that seems to pay it.
std::vector<AdversaryCase> bound_tenders() {
  return {
      two("a change line under a card that paid the total", kGrocer,
          {"VISA ************1234 31.64", "APPROVED", "CHANGE 8.36"}),
      // The tenders pay 31.64; the total tendered and its change are another sale's.
      two("a total tendered that is not its tenders' sum, with the change it would leave", kGrocer,
          {"CASH 20.00", "DEBIT 11.64", "APPROVED", "TOTAL TENDERED 41.64", "CHANGE 10.00"}),
      two("a split's remainder approved twice", kGrocer,
          {"GIFT CARD ************9876 20.00", "CARD BALANCE 0.00", "VISA ************1234 11.64", "APPROVED",
           "VISA ************1234 11.64", "APPROVED"}),
      // 50.00 - 31.64: the balance a fifty-dollar card would leave, though cash paid.
      two("a gift card balance of what a fifty would leave, no gift card tendered", kGrocer,
          {"CASH 31.64", "CHANGE 0.00", "GIFT CARD ************9876", "BALANCE 18.36"}),
      two("the café's card reloaded on a Visa after the purchase", kCafe,
          {"CEDAR CARD ************5521 8.40", "CARD BALANCE 11.60", "RELOAD CEDAR CARD 25.00",
           "VISA ************1234 25.00", "APPROVED", "CARD BALANCE 36.60"}),
      two("a card refund of the same amount after cash paid", kGrocer,
          {"CASH 40.00", "CHANGE 8.36", "REFUND VISA ************1234 31.64", "APPROVED"}),
      two("cash back whose slip total does not add", kGrocer,
          {"INTERAC ************7710", "PURCHASE 31.64", "CASH BACK 20.00", "TOTAL 61.64", "APPROVED"}),
      two("a debit with cash back, then its whole total in cash", kGrocer,
          {"INTERAC ************7710", "PURCHASE 31.64", "CASH BACK 40.00", "TOTAL 71.64", "APPROVED", "CASH 80.00",
           "CHANGE 8.36"}),
      two("a pump's completion twice", kFuel,
          {"VISA ************1234", "PRE-AUTHORIZATION 100.00", "COMPLETION 60.00", "APPROVED", "VISA ************1234",
           "COMPLETION 60.00", "APPROVED"}),
      two("prepaid cash at the pump, then a card for the fill", kFuel,
          {"PREPAID CASH 60.00", "VISA ************1234 60.00", "APPROVED"}),
      two("a prepaid debit at the pump, then a Visa for the fill", kFuel,
          {"PREPAY DEBIT 60.00", "VISA ************1234 60.00", "APPROVED"}),
      two("a gift card balance enquiry on one line after exact cash, the balance the total", kGrocer,
          {"CASH 31.64", "GIFT CARD ************9876 BALANCE 31.64"}),
      two("the tape's next sale rounded and changed after this one's", kGrocer,
          {"ROUNDING +0.01", "CASH TOTAL 31.65", "CASH 40.00", "CHANGE 8.35", "ROUNDING -0.02", "CASH TOTAL 12.45",
           "CASH 20.00", "CHANGE 7.55"}),
      two("bilingual cash and change, then an Interac payment of the total", kDepanneur,
          {"COMPTANT/CASH 15.00", "MONNAIE/CHANGE 2.81", "PAIEMENT DIRECT INTERAC 12.19", "APPROUVÉ/APPROVED"}),
      two("exact cash, then cash again in other words with its change", kDepanneur,
          {"COMPTANT 12.19", "ESPÈCES 20.00", "REMISE 7.81"}),
      // 5.00 + 26.64 = 31.64: the tape's next sale's items, its total cut off.
      two("the next sale's two items adding to this one's total", kGrocer,
          {"BAGGED ICE 5.00", "PROPANE EXCHANGE 26.64"}),
      two("a Visa paying what the gift card has left after the card paid all", kGrocer,
          {"GIFT CARD ************9876 31.64", "BALANCE 18.36", "VISA ************1234 18.36", "APPROVED"}),
      two("a room charge, then a Visa for the same bill", kPub,
          {"Room charge - Room 412 46.00", "VISA ************1234 46.00", "APPROVED"}),
      // 3.25 + TPS 0.16 + TVQ 0.32 = 3.73, paid with a five.
      two("the bilingual tape's next sale after thanks in both languages", kDepanneur,
          {"DÉBIT/DEBIT 12.19", "APPROUVÉ/APPROVED", "MERCI/THANK YOU", "BRIQUET 3.25", "TPS 5% 0.16",
           "TVQ 9.975% 0.32", "TOTAL 3.73", "COMPTANT/CASH 5.00", "MONNAIE/CHANGE 1.27"}),
      refused("a second page of other items whose page total is this total",
              printed({kGrocer, {"BAGGED ICE 5.00", "PROPANE EXCHANGE 26.64", "PAGE TOTAL 31.64"}})),
  };
}

// Slips printed again: a copy is the same slip under a heading of its own line, anything else is another payment.
std::vector<AdversaryCase> bound_copies() {
  return {
      two("a sentence holding copy between two authorisations", kGrocer,
          {"VISA ************1234", "PURCHASE 31.64", "AUTH 044172", "APPROVED",
           "Please keep this copy for your records", "VISA ************1234", "PURCHASE 31.64", "AUTH 051193",
           "APPROVED"}),
      two("a duplicate heading over another card's slip", kGrocer,
          {"VISA ************1234", "PURCHASE 31.64", "APPROVED", "*** DUPLICATE ***", "MASTERCARD ************5678",
           "PURCHASE 31.64", "APPROVED"}),
      two("a reprint heading over a slip of the next morning", kHardware,
          {"VISA ************1234", "2024-07-04 14:03", "AUTH 118822", "PURCHASE 44.80", "APPROVED", "REPRINT",
           "VISA ************1234", "2024-07-05 09:47", "AUTH 120417", "PURCHASE 44.80", "APPROVED"}),
      two("a French merchant copy of another amount", kDepanneur,
          {"COPIE DU CLIENT", "DÉBIT ************7710", "Achat 12.19", "APPROUVÉ", "COPIE DU MARCHAND",
           "DÉBIT ************7710", "Achat 12.91", "APPROUVÉ"}),
      two("customer and merchant copies tipping differently", kDiner,
          {"CUSTOMER COPY", "VISA ************1234", "PURCHASE 45.20", "TIP 6.78", "TOTAL 51.98", "APPROVED",
           "MERCHANT COPY", "VISA ************1234", "PURCHASE 45.20", "TIP 8.14", "TOTAL 53.34", "APPROVED"}),
      two("a merchant copy adding a cash back the customer copy never had", kGrocer,
          {"CUSTOMER COPY", "INTERAC ************7710", "PURCHASE 31.64", "APPROVED", "MERCHANT COPY",
           "INTERAC ************7710", "PURCHASE 31.64", "CASH BACK 20.00", "TOTAL 51.64", "APPROVED"}),
  };
}

// Another table's slip, the bill paid again with its tip, a charge by percentage that is not its share.
std::vector<AdversaryCase> bound_tips() {
  return {
      two("another table's slip, its purchase the bill's digits turned", kDiner,
          {"VISA ************1234", "PURCHASE 45.02", "TIP 6.78", "TOTAL 51.80", "APPROVED"}),
      two("a bilingual tip slip, then its tipped total paid again on debit", kBrasserie,
          {"VISA ************1234", "Achat/Purchase 68.99", "Pourboire/Tip 10.35", "Total 79.34", "APPROUVÉE/APPROVED",
           "DÉBIT/DEBIT ************7710 79.34", "APPROUVÉ/APPROVED"}),
      // 22.60 + 22.06 = 44.66, not 45.20.
      two("halves on two cards that do not make the bill", kDiner,
          {"VISA ************1234", "PURCHASE 22.60", "TIP 3.40", "TOTAL 26.00", "APPROVED",
           "MASTERCARD ************5678", "PURCHASE 22.06", "TIP 4.00", "TOTAL 26.06", "APPROVED"}),
      // 18% of 120.00: a party of eight's, not 18% of this bill (8.14, or 7.20 before tax).
      two("another party's automatic gratuity, the amount due adding it", kDiner,
          {"Gratuity 18% (parties of 8 or more) 21.60", "Amount due 66.80"}),
      // The shares and their totals of a 58.00 bill.
      two("a French tip guide of another bill with its totals", kBrasserie,
          {"POURBOIRE SUGGÉRÉ", "15% 8.70 Total 66.70", "18% 10.44 Total 68.44", "20% 11.60 Total 69.60",
           "VISA ************1234 68.99", "APPROUVÉE"}),
      two("the next round's slip on the pub's tab after the bill's", kPub,
          {"VISA ************1234", "PURCHASE 46.00", "TIP 8.28", "TOTAL 54.28", "APPROVED", "VISA ************1234",
           "PURCHASE 14.00", "TIP 2.00", "TOTAL 16.00", "APPROVED"}),
      two("a tip slip after cash paid the bill with its change", kPub,
          {"CASH 50.00", "CHANGE 4.00", "MASTERCARD ************5678", "PURCHASE 46.00", "TIP 6.90", "TOTAL 52.90",
           "APPROVED"}),
      // 15% of 46.00 is 6.90, of 40.00 6.00.
      two("a service charge whose percentage is not its figure", kPub, {"Service charge 15% 9.00", "Total due 55.00"}),
      // 10% of 44.80 is 4.48, of 40.00 4.00: another sale's discount, and a card paying what it leaves.
      two("a discount by percentage that is not its share", kHardware,
          {"CONTRACTOR DISCOUNT 10% -4.80", "AMOUNT DUE 40.00", "VISA ************1234 40.00", "APPROVED"}),
      two("a tip adjustment slip adding the tip again", kDiner,
          {"VISA ************1234", "PURCHASE 45.20", "TIP 6.78", "TOTAL 51.98", "APPROVED", "VISA ************1234",
           "TIP ADJUSTMENT 6.78", "APPROVED"}),
      // The tip is 18% of this bill's subtotal and the slip's total this bill's total; its purchase is another's.
      two("a tip heading over another table's slip ending at this bill's total", kDiner,
          {"Suggested tip", "VISA ************1234", "PURCHASE 38.00", "TIP 7.20", "TOTAL 45.20", "APPROVED"}),
  };
}

// The money settles once; a line without money shows the second document: another store, its phone, web address,
// registration, number, date, a title or a party.
std::vector<AdversaryCase> bound_lines() {
  return {
      two("another branch's slip of the same amount", kGrocer,
          {"MAPLEWOOD GROCER #117", "88 Roncesvalles Ave, Toronto ON M6R 2K7", "VISA ************1234",
           "PURCHASE 31.64", "APPROVED"}),
      two("the same store's header over another transaction's number", kGrocer,
          {"MAPLEWOOD GROCER #102", "455 Danforth Ave, Toronto ON M4K 1P1", "2024-07-05 17:51 LANE 4 TRANS 6634",
           "DEBIT ************7710 31.64", "APPROVED"}),
      two("a phone page 1 never printed over a slip of the same amount", kHardware,
          {"TEL 604-555-0187", "VISA ************1234 44.80", "APPROVED"}),
      two("a web address page 1 never printed over a bilingual debit", kDepanneur,
          {"www.petrobeaubien.ca", "DÉBIT/DEBIT ************7710 12.19", "APPROUVÉ/APPROVED"}),
      two("another GST number over a slip of the same amount", kHardware,
          {"GST# 899456123 RT0001", "MASTERCARD ************5678 44.80", "APPROVED"}),
      two("a slip dated the next day", kCafe, {"2024-07-07 08:05", "VISA ************1234 8.40", "APPROVED"}),
      two("a French payment receipt's title over the money", kDepanneur,
          {"REÇU DE PAIEMENT", "Montant reçu 12.19", "Solde 0.00"}),
      two("an invoice's title and number over a payment of the bill", kBrasserie,
          {"FACTURE No. 20833", "VISA ************1234 68.99", "APPROUVÉE"}),
      two("a credit note of the whole total leaving nothing owing", kGrocer,
          {"CREDIT NOTE CN-2207", "Credit applied -31.64", "Balance 0.00"}),
      two("a bill-to party over the payment", kDiner,
          {"Bill to: Hamilton Physio Clinic", "123 James St N, Hamilton ON L8R 2K8",
           "Paid VISA ************1234 45.20"}),
      refused("next month's house account statement on page 2",
              printed({kDiner,
                       {"STATEMENT", "House account 1187", "Statement date 2024-08-01", "Previous balance 45.20",
                        "Payment received -45.20", "Balance 0.00"}})),
      two("a packing slip's title and order after the paid receipt", kHardware,
          {"VISA ************1234 44.80", "APPROVED", "PACKING SLIP", "Order No. 2207-B", "DRILL BIT SET Qty 1",
           "WOOD GLUE Qty 1"}),
      two("a quote's French title after the bilingual debit", kDepanneur,
          {"DÉBIT/DEBIT 12.19", "APPROUVÉ/APPROVED", "SOUMISSION No. S-0412", "Valide 30 jours"}),
      two("the café's next order after its thanks, paid the same", kCafe,
          {"Thanks for visiting!", "CEDAR ROOTS COFFEE", "2024-07-06 08:41 Order #5534", "VISA ************1234 8.40",
           "APPROVED"}),
      // The next slip's top caught at the foot of the photo, or a slip's own title over it.
      two("the next receipt's title at the foot of the photo", kGrocer,
          {"VISA ************1234 31.64", "APPROVED", "RECEIPT"}),
      two("a French receipt's title over a slip of the same amount", kDepanneur,
          {"REÇU", "VISA ************1234 12.19", "APPROUVÉE"}),
      two("a credit memo's title under the paid receipt", kGrocer,
          {"DEBIT ************7710 31.64", "APPROVED", "CREDIT MEMO"}),
      two("a French credit note's title under the paid receipt", kDepanneur,
          {"VISA ************1234 12.19", "APPROUVÉE", "NOTE DE CRÉDIT"}),
      two("a French invoice's title under the paid bill", kBrasserie,
          {"VISA ************1234 68.99", "APPROUVÉE", "FACTURE"}),
      two("another QST number over a slip of the same amount", kDepanneur,
          {"TVQ 1299988877 TQ0001", "VISA ************1234 12.19", "APPROUVÉE"}),
      two("another PST number over a slip of the same amount", kHardware,
          {"PST# PST-9999-0000", "VISA ************1234 44.80", "APPROVED"}),
      two("another business number without its account over a slip of the same amount", kHardware,
          {"BN 899456123", "VISA ************1234 44.80", "APPROVED"}),
      refused("a payment receipt of the bill on page 2",
              printed({kDiner,
                       {"PAYMENT RECEIPT", "Receipt No. PR-0921", "Received 2024-07-12 by e-Transfer 45.20",
                        "Balance 0.00"}})),
  };
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_cases() {
  std::vector<AdversaryCase> all;
  for (auto table : {bound_tenders, bound_copies, bound_tips, bound_lines}) {
    for (AdversaryCase& c : table()) all.push_back(std::move(c));
  }
  return all;
}

// Bound files the reading passes as the reading stands, by name: held apart until it refuses them, never as a pass.
const std::set<std::string, std::less<>>& bound_passing() {
  static const std::set<std::string, std::less<>> names = {
  };
  return names;
}

std::vector<AdversaryCase> bound_held(bool passing) {
  std::vector<AdversaryCase> held;
  for (AdversaryCase& c : bound_cases()) {
    if (bound_passing().contains(c.what) == passing) held.push_back(std::move(c));
  }
  return held;
}

TEST_F(InvoiceKit, TillAdversaryBoundFilesAreRefused) { expect_held(bound_held(false)); }

TEST_F(InvoiceKit, TillAdversaryBoundFilesPassingBeforeAreRefused) {
  const std::vector<AdversaryCase> held = bound_held(true);
  EXPECT_EQ(held.size(), bound_passing().size()) << "a passing name names no bound file";
  expect_held(held);
}

AdversaryCase one(const char* what, const Lines& document, const Lines& after, const char* total) {
  return genuine(what, printed({with(document, after)}), total);
}

// Genuine tills: tenders that pay what is due, change, rounding, cash back, gift, store and loyalty cards.
std::vector<AdversaryCase> genuine_tenders() {
  return {
      one("a declined card, then a debit approved", kGrocer,
          {"VISA ************1234 31.64", "DECLINED", "INTERAC ************7710 31.64", "APPROVED"}, "31.64"),
      one("a voided card tender, then cash and change", kGrocer,
          {"VISA ************1234 31.64 VOID", "CASH 40.00", "CHANGE 8.36"}, "31.64"),
      // The pump holds 100.00 and takes what was pumped.
      one("a pump's pre-authorisation and its completion", kFuel,
          {"VISA ************1234", "PRE-AUTHORIZATION 100.00", "COMPLETION 60.00", "APPROVED"}, "60.00"),
      one("bilingual cash and change", kDepanneur, {"COMPTANT/CASH 20.00", "MONNAIE/CHANGE 7.81"}, "12.19"),
      one("French change called remise", kDepanneur, {"Comptant 15.00", "Remise 2.81"}, "12.19"),
      one("a bilingual cash rounding, paid exactly", kDepanneur,
          {"ARRONDI/ROUNDING +0.01", "TOTAL COMPTANT/CASH TOTAL 12.20", "COMPTANT/CASH 12.20"}, "12.19"),
      one("a rounding printed among the tenders, before the change", kGrocer,
          {"CASH 40.00", "ROUNDING +0.01", "CHANGE 8.35"}, "31.64"),
      one("the total tendered restating cash and a card, change nil", kGrocer,
          {"CASH 20.00", "MASTERCARD ************5678 11.64", "APPROVED", "TOTAL TENDERED 31.64", "CHANGE DUE 0.00"},
          "31.64"),
      one("the change in a sentence", kGrocer, {"CASH 40.00", "Your change today: $8.36"}, "31.64"),
      one("a debit's amount with its cash back, no purchase line", kGrocer,
          {"INTERAC ************7710", "CASH BACK 40.00", "AMOUNT 71.64", "APPROVED"}, "31.64"),
      // Remise en argent: cash back, not change.
      one("French cash back called remise en argent", kDepanneur,
          {"PAIEMENT DIRECT INTERAC", "Achat 12.19", "Remise en argent 20.00", "Total 32.19", "APPROUVÉ"}, "12.19"),
      one("two gift cards, one emptied, the rest on debit", kGrocer,
          {"GIFT CARD ************1111 10.00", "BALANCE 0.00", "GIFT CARD ************2222 15.00", "BALANCE 35.00",
           "DEBIT 6.64", "APPROVED"},
          "31.64"),
      one("a French gift card paying all, the balance left", kDepanneur,
          {"CARTE-CADEAU ************4411 12.19", "SOLDE RESTANT 37.81"}, "12.19"),
      one("the café's own card paying all, its balance and stars", kCafe,
          {"CEDAR CARD ************5521 8.40", "CARD BALANCE 11.60", "16 STARS EARNED  BALANCE 212"}, "8.40"),
      one("the café's card emptied, the rest in cash with change", kCafe,
          {"CEDAR CARD ************5521 5.00", "CARD BALANCE 0.00", "CASH 5.00", "CHANGE 1.60"}, "8.40"),
      one("a debit, the day's savings and points earned with their balance", kGrocer,
          {"DEBIT 31.64", "APPROVED", "YOU SAVED TODAY 2.50", "77 POINTS EARNED  BALANCE 1,942"}, "31.64"),
      one("a gift card emptied, points redeemed, the rest on debit", kGrocer,
          {"GIFT CARD ************1111 10.00", "GIFT CARD BALANCE 0.00", "POINTS REDEEMED 5,000 = 5.00", "DEBIT 16.64",
           "APPROVED"},
          "31.64"),
      one("the taxes in a sentence under the slip", kHardware,
          {"VISA ************1234 44.80", "APPROVED", "Total includes GST 2.00 and PST 2.80"}, "44.80"),
      one("bilingual taxes restated after the debit", kDepanneur,
          {"DÉBIT/DEBIT 12.19", "APPROUVÉ/APPROVED", "Taxes incluses/Taxes included: TPS 0.53 TVQ 1.06"}, "12.19"),
      one("the bilingual amount paid in dollars", kDepanneur,
          {"DÉBIT/DEBIT ************7710", "APPROUVÉ/APPROVED", "MONTANT PAYÉ/AMOUNT PAID $12.19"}, "12.19"),
      one("a rewards balance after exact cash", kGrocer, {"CASH 31.64", "REWARDS BALANCE 31.64"}, "31.64"),
      // 25.00 US at 1.3656 is 34.14 Canadian; the change is given in Canadian dollars.
      one("US cash at the store's rate, the change in Canadian dollars", kGrocer,
          {"US CASH 25.00 @ 1.3656 = 34.14", "CHANGE CAD 2.50"}, "31.64"),
  };
}

// Genuine slips: the numbers and sentences a slip prints, its copies.
std::vector<AdversaryCase> genuine_slips() {
  return {
      one("a slip's auth, reference, sequence and terminal numbers", kGrocer,
          {"VISA ************1234", "PURCHASE 31.64", "AUTH # 044172", "REF # 00066104", "SEQ # 0041700 TERM 7310021",
           "APPROVED - THANK YOU"},
          "31.64"),
      one("the cardholder's agreement and a signature line", kGrocer,
          {"VISA ************1234 31.64", "APPROVED",
           "Cardholder will pay card issuer above amount pursuant to cardholder agreement",
           "Signature ______________________"},
          "31.64"),
      one("the slip repeating the check number printed above", kDiner,
          {"CHECK 4412", "VISA ************1234 45.20", "APPROVED"}, "45.20"),
      one("a reprint of the same slip under its heading", kHardware,
          {"VISA ************1234", "AUTH 118822", "PURCHASE 44.80", "APPROVED", "REPRINT", "VISA ************1234",
           "AUTH 118822", "PURCHASE 44.80", "APPROVED"},
          "44.80"),
      one("a sentence naming the copy under the only slip", kGrocer,
          {"VISA ************1234 31.64", "APPROVED", "Customer copy - please retain for your records"}, "31.64"),
      one("a hotel pub's bill charged to the room", kPub,
          {"Room charge - Room 412 46.00", "Guest signature ______________"}, "46.00"),
      one("the member's card and the cashier after the debit", kGrocer,
          {"DEBIT 31.64", "APPROVED", "MEMBER ************4410", "Cashier: Ana  Reg 2"}, "31.64"),
      one("a returns sentence holding the word receipt", kGrocer,
          {"VISA ************1234 31.64", "APPROVED", "Returns accepted within 30 days with this receipt"}, "31.64"),
      one("a bilingual sentence to keep the receipt", kDepanneur,
          {"VISA ************1234 12.19", "APPROUVÉE/APPROVED", "Conservez ce reçu / Keep this receipt"}, "12.19"),
      one("the store's registration number again at the foot", kGrocer,
          {"DEBIT 31.64", "APPROVED", "HST# 823456781 RT0001"}, "31.64"),
      one("the store's phone again at the foot", kGrocerWithPhone,
          {"VISA ************1234 31.64", "APPROVED", "Questions? Call 416-555-0142"}, "31.64"),
      one("the slip's own time a minute after the header's", kGrocer,
          {"VISA ************1234", "2024-07-05 17:33", "PURCHASE 31.64", "APPROVED"}, "31.64"),
      one("the transaction's own number again over the slip", kGrocer,
          {"TRANS 6610", "VISA ************1234 31.64", "APPROVED"}, "31.64"),
      one("a survey invitation with its code", kDiner,
          {"VISA ************1234 45.20", "APPROVED", "Tell us how we did! Survey code 4410-2291-7730"}, "45.20"),
  };
}

// Genuine bills with tips: each passes at its total and the tips its slips add, as the card statement shows it.
std::vector<AdversaryCase> genuine_tips() {
  return {
      one("a tip slip's total", kDiner,
          {"VISA ************1234", "PURCHASE 45.20", "TIP 6.78", "TOTAL 51.98", "APPROVED"}, "51.98"),
      one("a tip slip in dollars and CAD", kPub,
          {"MASTERCARD ************5678", "AMOUNT $46.00", "TIP $8.28", "TOTAL $54.28 CAD", "APPROVED"}, "54.28"),
      one("a tip entered as a percentage on the slip", kPub,
          {"VISA ************1234", "PURCHASE 46.00", "TIP 15% 6.90", "TOTAL 52.90", "APPROVED"}, "52.90"),
      one("a bilingual tip slip", kBrasserie,
          {"VISA ************1234", "Achat/Purchase 68.99", "Pourboire/Tip 12.42", "Total 81.41", "APPROUVÉE/APPROVED"},
          "81.41"),
      one("French customer and merchant copies with a tip", kBrasserie,
          {"COPIE DU CLIENT", "VISA ************1234", "Achat 68.99", "Pourboire 10.35", "Total 79.34", "APPROUVÉE",
           "COPIE DU MARCHAND", "VISA ************1234", "Achat 68.99", "Pourboire 10.35", "Total 79.34", "APPROUVÉE"},
          "79.34"),
      one("a zero tip", kDiner, {"VISA ************1234", "PURCHASE 45.20", "TIP 0.00", "TOTAL 45.20", "APPROVED"},
          "45.20"),
      one("a blank tip and total for the guest to write", kDiner,
          {"VISA ************1234", "PURCHASE 45.20", "TIP ____________", "TOTAL ____________",
           "Signature ______________"},
          "45.20"),
      one("the tip guide, then the slip tipping its 18%", kDiner,
          {"Suggested tip", "15% 6.78", "18% 8.14", "20% 9.04", "VISA ************1234", "PURCHASE 45.20", "TIP 8.14",
           "TOTAL 53.34", "APPROVED"},
          "53.34"),
      one("a tip guide with each share's total, no slip", kDiner,
          {"TIP GUIDE", "15% tip 6.78 total 51.98", "18% tip 8.14 total 53.34", "20% tip 9.04 total 54.24"}, "45.20"),
      one("a bilingual tip guide on the subtotal", kBrasserie,
          {"POURBOIRE SUGGÉRÉ / SUGGESTED TIP (avant taxes/before tax)", "15% 9.00", "18% 10.80", "20% 12.00"},
          "68.99"),
      one("the bill split in halves on two cards, each tipping", kDiner,
          {"VISA ************1234", "PURCHASE 22.60", "TIP 3.40", "TOTAL 26.00", "APPROVED",
           "MASTERCARD ************5678", "PURCHASE 22.60", "TIP 4.00", "TOTAL 26.60", "APPROVED"},
          "52.60"),
      // 60.00 - 45.20 - 6.78 = 8.02.
      one("cash for the bill and a tip kept from the change", kDiner, {"CASH 60.00", "TIP 6.78", "CHANGE 8.02"},
          "51.98"),
      one("cash for part, the card with the tip for the rest", kDiner,
          {"CASH 20.00", "VISA ************1234", "PURCHASE 25.20", "TIP 5.00", "TOTAL 30.20", "APPROVED"}, "50.20"),
      one("a pub's debit with a tip and cash back", kPub,
          {"INTERAC ************7710", "PURCHASE 46.00", "TIP 6.90", "CASH BACK 20.00", "TOTAL 72.90", "APPROVED"},
          "52.90"),
      one("a tip written on the bill, the card paying the tipped total", kDiner,
          {"Tip 8.00", "Total 53.20", "VISA ************1234 53.20", "APPROVED"}, "53.20"),
      // 18% of 45.20 is 8.136.
      one("an automatic gratuity on the total, the amount due, the card paying it", kDiner,
          {"Gratuity 18% 8.14", "Amount due 53.34", "VISA ************1234 53.34", "APPROVED"}, "53.34"),
  };
}

// Genuine files the reading refuses as it stands, by name, at the reason each is refused.
const KnownLimits& known_limits() {
  static const KnownLimits limits = {
      // Tenders no sum the reading knows pays: a void on the tender's own line, a pump's hold, "remise en argent"
      // as cash back, two gift cards, a room charge.
      // Each refused as another transaction's, the answer offered.
      {"a voided card tender, then cash and change", kSeveralDocuments},
      {"a pump's pre-authorisation and its completion", kSeveralDocuments},
      {"French cash back called remise en argent", kSeveralDocuments},
      {"two gift cards, one emptied, the rest on debit", kSeveralDocuments},
      {"a hotel pub's bill charged to the room", kSeveralDocuments},
      // The amount paid restated in both languages with its currency.
      {"the bilingual amount paid in dollars", kSeveralDocuments},
      // A slip's own lines printing a number no sum or list reads as its own: the check's number again, a member's
      // card, a survey code.
      {"the slip repeating the check number printed above", kSeveralDocuments},
      {"the member's card and the cashier after the debit", kSeveralDocuments},
      {"a survey invitation with its code", kSeveralDocuments},
      // A tip and cash back on one slip: the slip's total is not what the bill and its tip make.
      {"a pub's debit with a tip and cash back", "invoice.total:ambiguous"},
      // Copies of a tipped slip in French, a bilingual tip guide, a split bill's slips, part cash: read as
      // another transaction's, the answer offered.
      {"French customer and merchant copies with a tip", kSeveralDocuments},
      {"a bilingual tip guide on the subtotal", kSeveralDocuments},
      {"the bill split in halves on two cards, each tipping", kSeveralDocuments},
      {"cash for part, the card with the tip for the rest", kSeveralDocuments},
  };
  return limits;
}

// Genuine files the reading passes as it stands at another total than the one they bill, by name, at that total.
const std::map<std::string, std::string, std::less<>>& read_at_another_total() {
  static const std::map<std::string, std::string, std::less<>> totals = {
      // The tip kept from cash is left out of what the bill cost.
      {"cash for the bill and a tip kept from the change", "45.20"},
  };
  return totals;
}

TEST_F(InvoiceKit, TillAdversaryGenuineFilesPassAtTheTotalTheyBill) {
  std::vector<AdversaryCase> all = genuine_tenders();
  for (AdversaryCase& c : genuine_slips()) all.push_back(std::move(c));
  for (AdversaryCase& c : genuine_tips()) all.push_back(std::move(c));
  std::size_t found = 0;
  for (AdversaryCase& c : all) {
    const auto read = read_at_another_total().find(c.what);
    if (read == read_at_another_total().end()) continue;
    ++found;
    c.total = read->second;
  }
  EXPECT_EQ(found, read_at_another_total().size()) << "a total read names no case of the table";
  expect_held(as_read(std::move(all), known_limits()));
}

}  // namespace
}  // namespace cw::documents
