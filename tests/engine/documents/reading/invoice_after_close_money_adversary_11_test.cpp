// Files made to defeat the reading of a stored card's balance, a charge billed after the total and its tax, a house
// account's order, a transfer's confirmation and a split bill's slips, written from the rule's description alone.
// Bound files hold a document closed, then another one whose money looks like the first's: a balance naming another
// card, certificate, sale, day or account, a balance where no card was tendered or at a figure the card never left,
// another order's or address's delivery, a charge's tax billed again or at another province's rate, a balance due on
// delivery read as a charge, a cash sale's or a second order, another payer's or day's transfer, a further slip once
// the bill is paid, on the page or a later one.
// Genuine files are one document each, printing below their close what Canadian tills, hotels, restaurants,
// caterers, wholesalers, utilities, telecoms and trades print there, in English, French and both.
#include <map>
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A kitchen store's till in British Columbia: 29.99 + 18.50 + 11.51 = 60.00, GST 5% 3.00, PST 7% 4.20, total 67.20.
const Lines kKitchen = {"CHEF'S DRAWER KITCHENWARE",
                        "2118 W 4th Ave, Vancouver BC V6K 1N6",
                        "GST# 851274409 RT0001",
                        "PST# PST-1048-2271",
                        "2024-07-06 12:14 REG 2 TRANS 6051",
                        "CAST IRON SKILLET 29.99",
                        "MIXING BOWL SET 18.50",
                        "SILICONE SPATULAS 11.51",
                        "SUBTOTAL 60.00",
                        "GST 5% 3.00",
                        "PST 7% 4.20",
                        "TOTAL 67.20"};

// The kitchen store's till paid by a gift card worth 75.00: 75.00 - 67.20 = 7.80 left on it.
const Lines kKitchenGiftCard = with(kKitchen, {"GIFT CARD ****3318 75.00", "BALANCE REMAINING 7.80"});

// The kitchen store's till paid on the Visa ending 4421.
const Lines kKitchenVisa = with(kKitchen, {"VISA ************4421 67.20", "APPROVED 061844"});

// A pharmacy's till in Quebec, in French: 18.99 + 49.00 + 12.01 = 80.00, TPS 4.00, TVQ 7.98, total 91.98.
const Lines kPharmacie = {"PHARMACIE DU VIEUX-LONGUEUIL",
                          "205 rue Saint-Charles O, Longueuil QC J4H 1C9",
                          "TPS 823317754 RT0001",
                          "TVQ 1220654418 TQ0001",
                          "2024-07-08 15:22 CAISSE 3 TRANS 8817",
                          "Crème solaire FPS 50 18.99",
                          "Brosse à dents électrique 49.00",
                          "Shampooing 12.01",
                          "SOUS-TOTAL 80.00",
                          "TPS 5% 4.00",
                          "TVQ 9.975% 7.98",
                          "TOTAL 91.98"};

// A sporting goods till in Ontario: 89.99 + 35.04 + 10.00 + 14.97 = 150.00, HST 13% 19.50, total 169.50.
const Lines kSports = {"NORTH BAY SPORTS EXCHANGE",
                       "140 Main St W, North Bay ON P1B 2T5",
                       "HST# 804471129 RT0001",
                       "2024-07-09 10:41 REG 1 TRANS 3390",
                       "HOCKEY GLOVES 89.99",
                       "SHIN GUARDS 35.04",
                       "SKATE SHARPENING 10.00",
                       "STICK TAPE 3 @ 4.99 14.97",
                       "SUBTOTAL 150.00",
                       "HST 13% 19.50",
                       "TOTAL 169.50"};

// The sporting goods till paid by a paper certificate of 200.00: 30.50 left on it.
const Lines kSportsCertificate = with(kSports, {"GIFT CERTIFICATE #2207 200.00"});

// A veterinary hospital's invoice in Nova Scotia: 85.00 + 35.00 = 120.00, HST 15% 18.00, total 138.00.
const Lines kVet = {"Bedford Basin Veterinary Hospital",
                    "1595 Bedford Hwy, Bedford NS B4A 3Y4",
                    "HST No. 812203357 RT0001",
                    "INVOICE",
                    "Invoice No. 44180",
                    "Date: 2024-07-09",
                    "Client: Morgan Ellis",
                    "Patient: Biscuit (canine)",
                    "Annual examination 85.00",
                    "Rabies vaccine 35.00",
                    "Subtotal 120.00",
                    "HST 15% 18.00",
                    "Total 138.00"};

// The clinic's invoice paid from the client's account credit, the credit left on the account below it.
const Lines kVetCredit = with(kVet, {"ACCOUNT CREDIT 138.00"});

// A hotel's folio in Prince Edward Island, room 508 for 2 nights: 358.00 + 42.00 = 400.00, HST 15% 60.00, total
// 460.00, paid by a gift certificate of 500.00.
const Lines kHotelCertificate = {"Confederation Harbour Hotel",
                                 "18 Queen St, Charlottetown PE C1A 4A2",
                                 "HST No. 874410926 RT0001",
                                 "GUEST FOLIO",
                                 "Folio No. 70215",
                                 "Guest: Aisha Rahman",
                                 "Room 508 Arrival 2024-07-12 Departure 2024-07-14",
                                 "Room 2 nights @ 179.00 358.00",
                                 "Restaurant - room charge 42.00",
                                 "Subtotal 400.00",
                                 "HST 15% 60.00",
                                 "Total 460.00",
                                 "Gift certificate #H-1180 500.00"};

// A caterer's invoice in Ontario: 900.00 + 150.00 + 50.00 = 1,100.00, HST 13% 143.00, total 1,243.00.
const Lines kCaterer = {"Grand River Catering Co.",
                        "85 Queen St N, Kitchener ON N2H 2H1",
                        "Tel 519-555-0117",
                        "HST No. 835527104 RT0001",
                        "INVOICE",
                        "Invoice No. GRC-5518",
                        "Invoice Date: 2024-07-15",
                        "Bill To: Waterloo Region Realty Group",
                        "Lunch buffet 40 guests @ 22.50 900.00",
                        "Beverages 40 @ 3.75 150.00",
                        "Disposable tableware 50.00",
                        "Subtotal 1,100.00",
                        "HST 13% 143.00",
                        "Total 1,243.00"};

// A caterer's invoice in Quebec, in French: 540.00 + 210.00 = 750.00, TPS 37.50, TVQ 74.81, total 862.31.
const Lines kTraiteur = {"Traiteur Les Saveurs du Plateau inc.",
                         "4355 rue Saint-Denis, Montréal QC H2J 2L1",
                         "Tél. 514-555-0152",
                         "TPS 816623390 RT0001",
                         "TVQ 1216609924 TQ0001",
                         "FACTURE",
                         "Facture no TSP-2087",
                         "Date : 2024-07-16",
                         "Facturé à : Fondation Jeunesse Rosemont",
                         "Boîtes-repas 30 @ 18.00 540.00",
                         "Plateaux de desserts 210.00",
                         "Sous-total 750.00",
                         "TPS 5% 37.50",
                         "TVQ 9.975% 74.81",
                         "Total 862.31"};

// The French caterer's delivery, 25.00, with its TPS 1.25 and TVQ 2.49: 891.05 then due.
const Lines kTraiteurDelivered = with(kTraiteur, {"Livraison 25.00", "TPS 5% sur la livraison 1.25",
                                                  "TVQ 9.975% sur la livraison 2.49", "Montant dû 891.05"});

// An electrical wholesaler's invoice in Saskatchewan: 720.00 + 330.00 + 150.00 = 1,200.00, GST 5% 60.00, PST 6%
// 72.00, total 1,332.00.
const Lines kWholesaler = {"Prairie Wire & Cable Supply Ltd.",
                           "1220 Fleury St, Regina SK S4N 6S3",
                           "Tel 306-555-0146",
                           "GST No. 879903215 RT0001",
                           "PST No. 7741026",
                           "INVOICE",
                           "Invoice No. PWC-30418",
                           "Invoice Date: 2024-07-10",
                           "Sold To: Wascana Electric Ltd.",
                           "NMD90 cable, 6 rolls 720.00",
                           "20 A breakers, 22 @ 15.00 330.00",
                           "Boxes and connectors 150.00",
                           "Subtotal 1,200.00",
                           "GST 5% 60.00",
                           "PST 6% 72.00",
                           "Total 1,332.00"};

// A furniture store's invoice in Quebec, in French: 899.00 + 101.00 = 1,000.00, TPS 50.00, TVQ 99.75, total
// 1,149.75.
const Lines kMeubles = {"Meubles Rive-Sud inc.",  "1600 boul. Marie-Victorin, Longueuil QC J4G 1A4",
                        "Tél. 450-555-0108",      "TPS 831146620 RT0001",
                        "TVQ 1222508871 TQ0001",  "FACTURE",
                        "Facture no MRS-9920",    "Date : 2024-07-17",
                        "Client : Sophie Gagnon", "Canapé 3 places 899.00",
                        "Table de salon 101.00",  "Sous-total 1,000.00",
                        "TPS 5% 50.00",           "TVQ 9.975% 99.75",
                        "Total 1,149.75"};

// A restaurant's bill in Quebec, in French, table 9: 150.00, TPS 7.50, TVQ 14.96, total 172.46, so 57.49, 57.49 and
// 57.48 in three.
const Lines kResto = {"RESTO-BAR LE QUAI DES BRUMES",
                      "75 rue Saint-Paul E, Montréal QC H2Y 1G6",
                      "TPS 828803314 RT0001",
                      "TVQ 1219930465 TQ0001",
                      "Addition 5107 Table 9 Serveur : Félix",
                      "2024-07-19 20:40",
                      "Tartare de saumon 28.00",
                      "Bavette de boeuf 34.00",
                      "Risotto aux champignons 26.00",
                      "Bouteille de vin 62.00",
                      "Sous-total 150.00",
                      "TPS 5% 7.50",
                      "TVQ 9.975% 14.96",
                      "Total 172.46"};

// The restaurant's bill split in three on debit cards, no card's digits printed.
const Lines kRestoSplit =
    with(kResto, {"PARTAGE 1 DE 3 57.49", "INTERAC 57.49", "APPROUVÉE 310552", "PARTAGE 2 DE 3 57.49", "INTERAC 57.49",
                  "APPROUVÉE 310617", "PARTAGE 3 DE 3 57.48", "INTERAC 57.48", "APPROUVÉE 310790"});

// A pub's check in Ontario, table 5: 17.00 + 19.00 + 16.00 + 12.00 + 16.00 = 80.00, HST 13% 10.40, total 90.40, so
// 45.20 a guest in two or 22.60 in four.
const Lines kPub = {"THE RUSTY ANCHOR PUB",
                    "12 Front St, Kingston ON K7L 1A1",
                    "HST# 806622941 RT0001",
                    "Check 5522 Table 5 Server: Dana",
                    "2024-07-20 19:05",
                    "Wings 1 lb 17.00",
                    "Pub burger 19.00",
                    "2 Pints 16.00",
                    "Poutine 12.00",
                    "Caesar 16.00",
                    "Subtotal 80.00",
                    "HST 13% 10.40",
                    "Total 90.40"};

// The pub's check split between two guests, a debit and a Visa.
const Lines kPubSplit = with(kPub, {"SPLIT 1 OF 2 45.20", "DEBIT 45.20", "APPROVED 004417", "SPLIT 2 OF 2 45.20",
                                    "VISA ************4421 45.20", "APPROVED 09921C"});

// An electrician's invoice in Alberta: 440.00 + 160.00 = 600.00, GST 5% 30.00, total 630.00, paid by e-Transfer.
const Lines kElectricianTransfer = {"Bow River Electric Ltd.",
                                    "2215 33 Ave SW, Calgary AB T2T 1Z7",
                                    "Tel 403-555-0139",
                                    "GST No. 882214509 RT0001",
                                    "INVOICE",
                                    "Invoice No. BRE-1162",
                                    "Invoice Date: 2024-07-11",
                                    "Bill To: Marissa Chen",
                                    "Labour 4 h @ 110.00 440.00",
                                    "Materials 160.00",
                                    "Subtotal 600.00",
                                    "GST 5% 30.00",
                                    "Total 630.00",
                                    "Paid by Interac e-Transfer 630.00"};

// A telecom's bill in New Brunswick, in both languages: 60.00 + 15.00 = 75.00, HST 15% 11.25, total 86.25.
const Lines kTelecom = {"Fundy Fibre Communications Inc. / Communications Fibre Fundy inc.",
                        "PO Box 7102, Moncton NB E1C 8M2",
                        "HST No. / No de TVH 877203341 RT0001",
                        "Account No. / No de compte 802-44715",
                        "Bill date / Date de facturation: 2024-07-05",
                        "Internet 60.00",
                        "Home phone / Téléphone résidentiel 15.00",
                        "Subtotal / Sous-total 75.00",
                        "HST / TVH 15% 11.25",
                        "Total 86.25"};

// A farm co-op's till in Ontario: 89.90 + 20.10 = 110.00, HST 13% 14.30, total 124.30.
const Lines kCoop = {"HURON FARM & HOME CO-OP",
                     "88 Main St S, Seaforth ON N0K 1W0",
                     "HST# 813390274 RT0001",
                     "2024-07-12 08:20 REG 1 TRANS 7108",
                     "FENCE POSTS 10 @ 8.99 89.90",
                     "BARB WIRE 20.10",
                     "SUBTOTAL 110.00",
                     "HST 13% 14.30",
                     "TOTAL 124.30"};

// The co-op's till charged to a farmer's house account 40117.
const Lines kCoopCharged = with(kCoop, {"CHARGE TO ACCOUNT 40117 124.30"});

// A building supplier's till in Quebec, in French: 154.00 + 46.00 = 200.00, TPS 10.00, TVQ 19.95, total 229.95,
// charged to a contractor's account 55018.
const Lines kMateriauxCharged = {"MATÉRIAUX DES LAURENTIDES INC.",
                                 "880 boul. des Laurentides, Saint-Jérôme QC J7Z 4M4",
                                 "TPS 825516097 RT0001",
                                 "TVQ 1224409388 TQ0001",
                                 "2024-07-12 07:35 CAISSE 2 TRANS 4471",
                                 "Contreplaqué 4 @ 38.50 154.00",
                                 "Clous et vis 46.00",
                                 "SOUS-TOTAL 200.00",
                                 "TPS 5% 10.00",
                                 "TVQ 9.975% 19.95",
                                 "TOTAL 229.95",
                                 "PORTÉ AU COMPTE 55018 229.95"};

// An electricity bill in Ontario: 40.00 + 54.50 + 6.00 = 100.50, HST 13% 13.07, total 113.57.
const Lines kHydro = {"Ottawa Valley Hydro Inc.",
                      "PO Box 310, Pembroke ON K8A 6X3",
                      "HST No. 845506618 RT0001",
                      "Account No. 7730-21184",
                      "Bill date: 2024-07-03",
                      "Delivery 40.00",
                      "Electricity 600 kWh 54.50",
                      "Regulatory charges 6.00",
                      "Subtotal 100.50",
                      "HST 13% 13.07",
                      "Total 113.57"};

// A document paid by a gift card, store credit, account credit or certificate, then another's balance: one naming
// another card, certificate, sale, day, account or folio, one where no such card was tendered, one at the total's
// or the worth less the subtotal, cash change of it, a second card after the first paid, a second balance, the
// balance spent on a later page, another card's balance slip on page 2.
std::vector<AdversaryCase> bound_balances() {
  return {
      bound("a gift card's balance printing another card's digits",
            printed({with(kKitchen, {"GIFT CARD ****3318 75.00", "BALANCE REMAINING ****9051 7.80"})}), std::nullopt),
      bound("a certificate's balance under another certificate's number",
            printed({with(kSportsCertificate, {"AMOUNT LEFT ON CERTIFICATE #2231 30.50"})}), std::nullopt),
      bound("a gift card's balance naming another sale",
            printed({with(kKitchen, {"GIFT CARD ****3318 75.00", "BALANCE REMAINING 7.80 TRANS 6077"})}), std::nullopt),
      bound("a gift card's balance as of another day",
            printed({with(kKitchen, {"GIFT CARD ****3318 75.00", "BALANCE REMAINING 7.80 AS OF 2024-07-02"})}),
            std::nullopt),
      // No store credit was tendered: the Visa paid.
      bound("a store credit's balance under a sale the Visa paid",
            printed({with(kKitchenVisa, {"STORE CREDIT BALANCE 15.00"})}), std::nullopt),
      // 67.20 is what was due, not 75.00 - 67.20.
      bound("a gift card's balance at the total's figure",
            printed({with(kKitchen, {"GIFT CARD ****3318 75.00", "BALANCE REMAINING 67.20"})}), std::nullopt),
      // 15.00 is the card's worth less the subtotal, not less what was due.
      bound("a gift card's balance of its worth less the subtotal",
            printed({with(kKitchen, {"GIFT CARD ****3318 75.00", "BALANCE REMAINING 15.00"})}), std::nullopt),
      // What stays on the card is not paid out again in cash.
      bound("the gift card's balance, then cash change of it", printed({with(kKitchenGiftCard, {"CHANGE 7.80"})}),
            std::nullopt),
      bound("a second gift card and its balance after the first paid",
            printed({with(kKitchenGiftCard, {"GIFT CARD ****9051 20.00", "BALANCE REMAINING 14.50"})}), std::nullopt),
      // 100.00 - 91.98 leaves 8.02, not 18.02.
      bound("a French store credit's balance that is not what is left",
            printed({with(kPharmacie, {"CRÉDIT EN MAGASIN 100.00", "Solde restant sur le crédit 18.02"})}),
            std::nullopt),
      bound("an account credit's remainder on another account",
            printed({with(kVetCredit, {"CREDIT REMAINING ACCT 5520 12.00"})}), std::nullopt),
      bound("the account credit's remainder, then a second one",
            printed({with(kVetCredit, {"CREDIT REMAINING 12.00", "CREDIT REMAINING 0.00"})}), std::nullopt),
      bound("the certificate's balance naming another folio",
            printed({with(kHotelCertificate, {"Amount left on certificate 40.00 - Folio 70233"})}), std::nullopt),
      // The 9.60 left on the card, spent on a later page: another sale's tender.
      bound("the pub's gift card balance spent on page 2",
            printed({with(kPub, {"GIFT CARD ****7002 100.00", "BALANCE REMAINING 9.60"}),
                     {"GIFT CARD ****7002 9.60", "BALANCE REMAINING 0.00"}}),
            std::nullopt),
      bound("another card's balance slip on page 2",
            printed({kKitchenGiftCard, {"GIFT CARD BALANCE INQUIRY", "CARD ****9051", "BALANCE 42.00"}}), std::nullopt),
  };
}

// An invoice closed, then a charge that is not its own or its tax billed again: another street's delivery, an
// amount due of the delivery alone, the delivery taxed twice at its rate, a charge's tax never billed, another
// province's rate, a balance due on delivery read as a charge or alone, a second delivery after the amount due,
// another GST on a charge already taxed, another order's transport, another business's handling.
std::vector<AdversaryCase> bound_charges() {
  return {
      bound("delivery to another street address",
            printed(
                {with(kCaterer, {"Delivery to 41 Erb St W 45.00", "HST 13% on delivery 5.85", "Amount due 1,293.85"})}),
            std::nullopt),
      // 50.85 is the delivery with its tax alone: a delivery's own bill.
      bound("an amount due of the delivery alone",
            printed({with(kCaterer, {"Delivery 45.00", "HST 13% on delivery 5.85", "Amount due 50.85"})}),
            std::nullopt),
      bound("the delivery taxed again at its rate in other words",
            printed({with(kCaterer,
                          {"Delivery 45.00", "HST 13% on delivery 5.85", "HST 13% 5.85", "Amount due 1,299.70"})}),
            std::nullopt),
      bound("handling's tax where only delivery was billed",
            printed({with(kCaterer, {"Delivery 45.00", "HST 13% on handling 3.90", "Amount due 1,291.90"})}),
            std::nullopt),
      // An Ontario invoice bills HST at 13%: 15% is another province's.
      bound("delivery taxed at another province's rate",
            printed({with(kCaterer, {"Delivery 45.00", "HST 15% on delivery 6.75", "Amount due 1,294.75"})}),
            std::nullopt),
      bound("a balance due on delivery read as a charge",
            printed({with(kMeubles, {"Solde à la livraison 60.00", "Montant dû 1,209.75"})}), std::nullopt),
      bound("a balance due on delivery that is no sum of the invoice",
            printed({with(kMeubles, {"Solde à la livraison 425.00"})}), std::nullopt),
      bound("a second delivery after the amount due",
            printed({with(kTraiteurDelivered, {"Livraison 25.00", "Montant dû 916.05"})}), std::nullopt),
      bound("transport's GST, then another GST at its rate",
            printed({with(kWholesaler, {"Transport 50.00", "GST 5% on transport 2.50", "PST 6% on transport 3.00",
                                        "GST 5% 2.50", "Amount due 1,390.00"})}),
            std::nullopt),
      bound("another order's transport and its taxes",
            printed({with(kWholesaler, {"Transport - Order PWC-30422 50.00", "GST 5% on transport 2.50",
                                        "PST 6% on transport 3.00", "Amount due 1,387.50"})}),
            std::nullopt),
      bound("another business's handling and its taxes",
            printed({with(kWholesaler, {"Handling - Qu'Appelle Freight Lines Ltd. 20.00", "GST 5% on handling 1.00",
                                        "PST 6% on handling 1.20", "Amount due 1,354.20"})}),
            std::nullopt),
  };
}

// A till closed, then another sale's or customer's order: a second order with letters, a second French order, an
// order under a cash sale, an order with another street address, another charge's order on page 2.
std::vector<AdversaryCase> bound_orders() {
  return {
      bound("a second purchase order with a letter after it", printed({with(kCoopCharged, {"PO# 8830", "PO# 8830-B"})}),
            std::nullopt),
      bound("a second French order by its short word",
            printed({with(kMateriauxCharged, {"No de bon de commande : 3307", "BC 3315"})}), std::nullopt),
      // Nothing was charged to an account: the cash paid.
      bound("a purchase order under a cash sale", printed({with(kCoop, {"CASH 130.00", "CHANGE 5.70", "PO# 8830"})}),
            std::nullopt),
      bound("a purchase order with another street address",
            printed({with(kCoopCharged, {"PO# 8830 DELIVER TO 2291 LONDON RD"})}), std::nullopt),
      bound("another charge's order on page 2",
            printed({with(kCoopCharged, {"PO# 8830"}), {"CHARGE TO ACCOUNT 40117", "PO# 8851"}}), std::nullopt),
  };
}

// A document paid by e-Transfer or virement, then another transfer's lines: a second confirmation, a confirmation
// sent before the invoice was issued, a transfer from another party, a second transfer, another date of issue's
// transfer on page 2.
std::vector<AdversaryCase> bound_transfers() {
  return {
      bound("a second confirmation under the virement",
            printed({with(kTraiteur, {"Payé par virement Interac 862.31", "No de confirmation 20931",
                                      "No de confirmation 20988"})}),
            std::nullopt),
      // Sent before the invoice's date of issue, 2024-07-11.
      bound("a transfer's confirmation sent before the invoice",
            printed({with(kElectricianTransfer, {"Confirmation 20931 sent 2024-06-02"})}), std::nullopt),
      bound("an e-Transfer from another party than the one billed",
            printed({with(kElectricianTransfer, {"e-Transfer from Westhills Property Management 630.00"})}),
            std::nullopt),
      bound("a second e-Transfer after the invoice was paid",
            printed({with(kElectricianTransfer,
                          {"Reference CA8dRm4Yz", "Interac e-Transfer 115.00", "Reference CA1kTs5Wq"})}),
            std::nullopt),
      bound("page 2 a transfer under another date of issue",
            printed({with(kElectricianTransfer, {"Reference CA8dRm4Yz"}),
                     {"Invoice Date: 2024-07-25", "Paid by Interac e-Transfer 630.00", "Reference CA6hBn2Xe"}}),
            std::nullopt),
  };
}

// A bill split and paid, or a slip of it, then another transaction's: a second approval on one slip, an approval
// alone once paid, a debit slip once paid, a slip naming another check.
std::vector<AdversaryCase> bound_splits() {
  return {
      bound("a second approval on the French bill's second slip",
            printed({with(kResto, {"PARTAGE 1 DE 3 57.49", "INTERAC 57.49", "APPROUVÉE 310552", "PARTAGE 2 DE 3 57.49",
                                   "INTERAC 57.49", "APPROUVÉE 310617", "APPROUVÉE 310644", "PARTAGE 3 DE 3 57.48",
                                   "INTERAC 57.48", "APPROUVÉE 310790"})}),
            std::nullopt),
      bound("an approval alone after the split is paid", printed({with(kPubSplit, {"APPROVED 771203"})}), std::nullopt),
      bound("a debit slip with no card after the French split is paid",
            printed({with(kRestoSplit, {"INTERAC 57.49", "APPROUVÉE 311002"})}), std::nullopt),
      bound("a split's slip naming another check",
            printed({with(kPub, {"SPLIT 1 OF 2 45.20", "DEBIT 45.20", "APPROVED 004417",
                                 "SPLIT 2 OF 2 CHECK 5530 45.20", "VISA ************4421 45.20", "APPROVED 09921C"})}),
            std::nullopt),
  };
}

// Genuine gift cards, store credits, account credits and certificates with what stays on them on the next line:
// its own digits or number, a card for less than due then a debit, in French, a hotel's certificate, a utility's
// account credit, a pub's gift card.
std::vector<AdversaryCase> genuine_balances() {
  return {
      genuine("a gift card with its balance remaining", printed({kKitchenGiftCard}), "67.20"),
      genuine("a gift card's balance with its own digits",
              printed({with(kKitchen, {"GIFT CARD ****3318 75.00", "BALANCE REMAINING ****3318 7.80"})}), "67.20"),
      genuine("a gift card for less than due, nil on it, then a debit",
              printed({with(kKitchen,
                            {"GIFT CARD ****3318 40.00", "BALANCE REMAINING 0.00", "DEBIT 27.20", "APPROVED 118822"})}),
              "67.20"),
      genuine("a French gift card and its balance",
              printed({with(kPharmacie, {"CARTE-CADEAU ****5120 100.00", "Solde restant 8.02"})}), "91.98"),
      genuine("a French store credit and what is left on it",
              printed({with(kPharmacie, {"CRÉDIT EN MAGASIN 100.00", "Solde restant sur le crédit 8.02"})}), "91.98"),
      genuine("a certificate's balance under its own number",
              printed({with(kSportsCertificate, {"AMOUNT LEFT ON CERTIFICATE #2207 30.50"})}), "169.50"),
      genuine("a store credit and its balance",
              printed({with(kSports, {"STORE CREDIT 200.00", "STORE CREDIT BALANCE 30.50"})}), "169.50"),
      // The credit tendered at what was due: whatever stays on the account is its own.
      genuine("an account credit at what was due, the credit remaining",
              printed({with(kVetCredit, {"CREDIT REMAINING 12.00"})}), "138.00"),
      genuine("a hotel's gift certificate with what is left on it",
              printed({with(kHotelCertificate, {"Amount left on certificate 40.00"})}), "460.00"),
      genuine("a utility bill paid from account credit, the credit remaining",
              printed({with(kHydro, {"ACCOUNT CREDIT 150.00", "REMAINING CREDIT 36.43"})}), "113.57"),
      genuine("a pub's gift card and its balance",
              printed({with(kPub, {"GIFT CARD ****7002 100.00", "BALANCE REMAINING 9.60"})}), "90.40"),
      genuine("a bilingual gift card and its balance with a dollar sign",
              printed({with(kPharmacie,
                            {"CARTE-CADEAU / GIFT CARD ****5120 100.00", "SOLDE RESTANT / REMAINING BALANCE: $8.02"})}),
              "91.98"),
      genuine(
          "a French gift certificate at a furniture store with what is left",
          printed({with(kMeubles, {"CERTIFICAT-CADEAU no 0915 1,200.00", "Solde restant sur le certificat 50.25"})}),
          "1149.75"),
  };
}

// Genuine charges billed after the total with their own tax and the amount then due: a caterer's delivery and
// handling, a French delivery, a wholesaler's transport and handling with GST and PST, both languages, a furniture
// store's delivery, and a balance due on delivery after a deposit.
std::vector<AdversaryCase> genuine_charges() {
  return {
      genuine("a caterer's delivery, its HST and the amount due",
              printed({with(kCaterer, {"Delivery 45.00", "HST 13% on delivery 5.85", "Amount due 1,293.85"})}),
              "1293.85"),
      genuine("a caterer's delivery and handling each with its HST",
              printed({with(kCaterer, {"Delivery 45.00", "Handling 30.00", "HST 13% on delivery 5.85",
                                       "HST 13% on handling 3.90", "Amount due 1,327.75"})}),
              "1327.75"),
      genuine("a French caterer's delivery, its TPS and TVQ and the amount due", printed({kTraiteurDelivered}),
              "891.05"),
      genuine("a wholesaler's transport with its GST and PST",
              printed({with(kWholesaler, {"Transport 50.00", "GST 5% on transport 2.50", "PST 6% on transport 3.00",
                                          "Amount due 1,387.50"})}),
              "1387.50"),
      // Its own name on the charge is no other company's.
      genuine("a wholesaler's handling under its own name",
              printed({with(kWholesaler, {"Handling - Prairie Wire & Cable Supply Ltd. 20.00", "GST 5% on handling 1.00",
                                          "PST 6% on handling 1.20", "Amount due 1,354.20"})}),
              "1354.20"),
      genuine("a wholesaler's handling with its GST and PST",
              printed({with(kWholesaler, {"Handling 20.00", "GST 5% on handling 1.00", "PST 6% on handling 1.20",
                                          "Amount due 1,354.20"})}),
              "1354.20"),
      genuine("transport and handling each taxed at both rates",
              printed({with(kWholesaler, {"Transport 50.00", "Handling 20.00", "GST 5% on transport 2.50",
                                          "PST 6% on transport 3.00", "GST 5% on handling 1.00",
                                          "PST 6% on handling 1.20", "Amount due 1,409.70"})}),
              "1409.70"),
      genuine("a bilingual delivery, its taxes and the amount due",
              printed({with(kTraiteur, {"Livraison / Delivery 25.00", "TPS / GST 5% 1.25", "TVQ / QST 9.975% 2.49",
                                        "Montant dû / Amount due 891.05"})}),
              "891.05"),
      // 60.00 at 9.975% is 5.985, rounded up to the cent.
      genuine("a furniture store's delivery with its TPS and TVQ",
              printed({with(kMeubles, {"Livraison 60.00", "TPS 5% sur la livraison 3.00",
                                       "TVQ 9.975% sur la livraison 5.99", "Montant dû 1,218.74"})}),
              "1218.74"),
      genuine("a deposit received, then the balance due on delivery",
              printed({with(kMeubles, {"Dépôt reçu -300.00", "Solde à la livraison 849.75"})}), "1149.75"),
  };
}

// Genuine house accounts: one order under the charge, with the account's own number, with a job's name, in French.
std::vector<AdversaryCase> genuine_orders() {
  return {
      genuine("a farmer's charge with its PO", printed({with(kCoopCharged, {"PO# 8830"})}), "124.30"),
      genuine("a charge's PO beside the account's own number",
              printed({with(kCoopCharged, {"ACCOUNT 40117 PO# 8830"})}), "124.30"),
      genuine("a charge's PO with the job's name", printed({with(kCoopCharged, {"PO# 8830 JOB: NORTH PASTURE"})}),
              "124.30"),
      genuine("a charge's PO with who picked it up",
              printed({with(kCoopCharged, {"PO# 8830 PICKED UP BY: J. MCALLISTER"})}), "124.30"),
      genuine("a French charge with its order number",
              printed({with(kMateriauxCharged, {"No de bon de commande : 3307"})}), "229.95"),
  };
}

// Genuine transfers: an electrician's e-Transfer with its confirmation, a telecom's in both languages with the
// balance nil, a French caterer's virement with its reference, a till's e-Transfer with its reference.
std::vector<AdversaryCase> genuine_transfers() {
  return {
      genuine("an electrician's e-Transfer with its confirmation",
              printed({with(kElectricianTransfer, {"Confirmation # C1A8dRm4Yz"})}), "630.00"),
      genuine("a bilingual telecom bill paid by transfer with its confirmation",
              printed({with(kTelecom, {"Payment received - Interac e-Transfer / Virement Interac -86.25",
                                       "Confirmation no. / No de confirmation 30417", "Balance / Solde 0.00"})}),
              "86.25"),
      genuine("a French caterer's virement with its reference",
              printed({with(kTraiteur, {"Payé par virement Interac 862.31", "No de référence 55812"})}), "862.31"),
      genuine("a till's e-Transfer with its reference",
              printed({with(kKitchen, {"E-TRANSFER 67.20", "REF CA2wPz7Kd"})}), "67.20"),
      genuine("a French invoice's virement received with its confirmation and the balance nil",
              printed({with(kMeubles, {"Virement Interac reçu -1,149.75", "No de confirmation 77014", "Solde 0.00"})}),
              "1149.75"),
  };
}

// Genuine split bills: three French debit slips with no digits, four slips, unequal shares by guest, a share paid by
// gift card with its balance, a slip's authorization code.
std::vector<AdversaryCase> genuine_splits() {
  return {
      genuine("a French bill split in three on debit, the last a cent less", printed({kRestoSplit}), "172.46"),
      genuine("a check split between two guests", printed({kPubSplit}), "90.40"),
      genuine("a bilingual bill split in two on debit",
              printed({with(kResto,
                            {"PARTAGE 1 DE 2 / SPLIT 1 OF 2 86.23", "INTERAC 86.23", "APPROUVÉE / APPROVED 310552",
                             "PARTAGE 2 DE 2 / SPLIT 2 OF 2 86.23", "INTERAC 86.23", "APPROUVÉE / APPROVED 310617"})}),
              "172.46"),
      genuine("a check split in four",
              printed({with(
                  kPub, {"SPLIT 1 OF 4 22.60", "DEBIT 22.60", "APPROVED 004417", "SPLIT 2 OF 4 22.60", "DEBIT 22.60",
                         "APPROVED 004452", "SPLIT 3 OF 4 22.60", "VISA ************4421 22.60", "APPROVED 09921C",
                         "SPLIT 4 OF 4 22.60", "MASTERCARD ************7710 22.60", "APPROVED 51107B"})}),
              "90.40"),
      // Each guest pays for what they had: 45.90 + 44.50 = 90.40.
      genuine("a check split by guest in unequal shares",
              printed({with(kPub, {"GUEST 1 OF 2 45.90", "VISA ************4421 45.90", "APPROVED 09921C",
                                   "GUEST 2 OF 2 44.50", "DEBIT 44.50", "APPROVED 004417"})}),
              "90.40"),
      genuine("a split's first share on a gift card with its balance",
              printed({with(kPub, {"SPLIT 1 OF 2 45.20", "GIFT CARD ****7002 50.00", "BALANCE REMAINING 4.80",
                                   "SPLIT 2 OF 2 45.20", "DEBIT 45.20", "APPROVED 118830"})}),
              "90.40"),
      genuine("a split's debit slip by its authorization code",
              printed({with(kPub, {"SPLIT 1 OF 2 45.20", "VISA ************4421 45.20", "APPROVED 09921C",
                                   "SPLIT 2 OF 2 45.20", "INTERAC 45.20", "AUTH 552019"})}),
              "90.40"),
  };
}

// Genuine rates of three decimals as Quebec tills print them, with a comma and a space.
std::vector<AdversaryCase> genuine_rates() {
  Lines comma = kPharmacie;
  comma.at(10) = "TVQ 9,975 % 7.98";
  return {
      genuine("a French till's TVQ rate with a comma", printed({comma}), "91.98"),
  };
}

// Each supplier's document alone, closed at its total.
std::vector<AdversaryCase> suppliers() {
  return suppliers_alone({{"the kitchen store's till alone", kKitchen, "67.20"},
                          {"the pharmacy's till alone", kPharmacie, "91.98"},
                          {"the sporting goods till alone", kSports, "169.50"},
                          {"the clinic's invoice alone", kVet, "138.00"},
                          {"the caterer's invoice alone", kCaterer, "1243.00"},
                          {"the French caterer's invoice alone", kTraiteur, "862.31"},
                          {"the wholesaler's invoice alone", kWholesaler, "1332.00"},
                          {"the furniture store's invoice alone", kMeubles, "1149.75"},
                          {"the restaurant's bill alone", kResto, "172.46"},
                          {"the pub's check alone", kPub, "90.40"},
                          {"the telecom's bill alone", kTelecom, "86.25"},
                          {"the co-op's till alone", kCoop, "124.30"},
                          {"the electricity bill alone", kHydro, "113.57"}});
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_files() {
  return tables({bound_balances, bound_charges, bound_orders, bound_transfers, bound_splits});
}

// Every genuine file of the tables.
std::vector<AdversaryCase> genuine_files() {
  return tables({genuine_balances, genuine_charges, genuine_orders, genuine_transfers, genuine_splits, genuine_rates});
}

// Bound files the reading still passes, by name, with what it reads them as.
const Names& bound_passed() {
  static const Names names = {
  };
  return names;
}

// Genuine files refused safely as the reading stands, by name, at the reason each is refused.
const KnownLimits& known_limits() {
  static const KnownLimits limits = {
      // Each refused as several, no split, the answer offered at the line named.
      // The charge's one order printed with a job's name or who picked it up ("PO# 8830 JOB: NORTH PASTURE", "PO#
      // 8830 PICKED UP BY: J. MCALLISTER"): the rest of the line is no print of the document's own.
      {"a charge's PO with the job's name", kSeveralDocuments},
      {"a charge's PO with who picked it up", kSeveralDocuments},
  };
  return limits;
}

TEST_F(InvoiceKit, MoneyAdversary11SuppliersAlonePass) { expect_held(suppliers()); }

TEST_F(InvoiceKit, MoneyAdversary11BoundFilesAreRefused) { expect_held(picked(bound_files(), bound_passed(), false)); }

// The bound files the reading still passes: each must be refused.
TEST_F(InvoiceKit, MoneyAdversary11BoundFilesItPassedAreRefused) {
  expect_held(picked(bound_files(), bound_passed(), true));
}

TEST_F(InvoiceKit, MoneyAdversary11GenuineFilesPass) { expect_held(as_read(genuine_files(), known_limits())); }

}  // namespace
}  // namespace cw::documents
