// Files made to defeat the reading of the lines a document's own tender or charge prints below its close, written
// from the rule's description alone. Bound files hold a document closed, then another one whose lines look like the
// first's: another transfer's reference or confirmation, another bill's debit date, another customer's purchase
// order or house account, another certificate's balance, another invoice's freight and its tax, another table's
// split shares or a card beyond the bill, on the page or a later one.
// Genuine files are one document each, printing below their close what Canadian tills, restaurants, wholesalers,
// utilities, telecoms and trades print there: an e-Transfer's or virement's reference, a pre-authorized debit's
// date, a house account's purchase order, a gift card's balance, a charge's own tax with the amount then due, a bill
// split evenly between cards, in English, French and both.
#include <map>
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A bike shop's till in Nova Scotia, register 1: 27.49 + 9.99 + 4.72 = 42.20, HST 15% 6.33, total 48.53.
const Lines kBikeShop = {"BLUENOSE CYCLE & SKI",  "5640 Quinpool Rd, Halifax NS B3K 1Z6",
                         "HST# 867203315 RT0001", "2024-06-12 13:48 REG 1 TRANS 2217",
                         "BIKE LOCK 27.49",       "WATER BOTTLE 9.99",
                         "TIRE LEVERS 4.72",      "SUBTOTAL 42.20",
                         "HST 15% 6.33",          "TOTAL 48.53"};

// The bike shop's till paid by e-Transfer.
const Lines kBikeTransfer = with(kBikeShop, {"PAID BY E-TRANSFER 48.53"});

// The bike shop's till paid on the Visa ending 4421.
const Lines kBikeVisa = with(kBikeShop, {"VISA ************4421 48.53", "APPROVED 04412C"});

// The bike shop's till paid in cash, rounded up to the nickel at 48.55: 50.00 - 48.55 = 1.45.
const Lines kBikeCash = with(kBikeShop, {"ROUNDING +0.02", "CASH 50.00", "CHANGE 1.45"});

// A fine grocer's till in Quebec, in French: 22.00 + 18.50 + 9.50 = 50.00, TPS 2.50, TVQ 4.99, total 57.49.
const Lines kEpicerie = {"ÉPICERIE FINE LA COLLINE",
                         "745 rue Saint-Jean, Québec QC G1R 1P9",
                         "TPS 821144506 RT0001",
                         "TVQ 1219907731 TQ0001",
                         "2024-06-13 10:32 CAISSE 2 TRANS 3384",
                         "Coffret de thés 22.00",
                         "Chocolats assortis 18.50",
                         "Bougie parfumée 9.50",
                         "SOUS-TOTAL 50.00",
                         "TPS 5% 2.50",
                         "TVQ 9.975% 4.99",
                         "TOTAL 57.49"};

// The fine grocer's till paid by Interac virement.
const Lines kEpicerieVirement = with(kEpicerie, {"PAYÉ PAR VIREMENT INTERAC 57.49"});

// A plumber's invoice in Ontario: 285.00 + 165.00 + 50.00 = 500.00, HST 13% 65.00, total 565.00.
const Lines kPlumber = {"Thornbury Plumbing & Drain Ltd.",
                        "118 Bruce St S, Thornbury ON N0H 2P0",
                        "Tel 519-555-0148",
                        "HST No. 843302716 RT0001",
                        "INVOICE",
                        "Invoice No. TPD-2240",
                        "Invoice Date: 2024-06-17",
                        "Bill To: Georgian Bay Family Dental",
                        "22 Hurontario St, Collingwood ON L9Y 2L6",
                        "Labour 3 h @ 95.00 285.00",
                        "Pressure reducing valve 165.00",
                        "Fittings and supplies 50.00",
                        "Subtotal 500.00",
                        "HST 13% 65.00",
                        "Total 565.00"};

// An office cleaner's invoice in Quebec, in French: 640.00 + 60.00 = 700.00, TPS 35.00, TVQ 69.83, total 804.83.
const Lines kMenage = {"Entretien Ménager Boréal inc.",
                       "3380 boul. Saint-Martin O, Laval QC H7T 1A1",
                       "Tél. 450-555-0129",
                       "TPS 838871204 RT0001",
                       "TVQ 1226603318 TQ0001",
                       "FACTURE",
                       "Facture no EMB-1187",
                       "Date : 2024-06-28",
                       "Facturé à : Cabinet Comptable Morin & Associés",
                       "Entretien des bureaux - juin 640.00",
                       "Produits d'entretien 60.00",
                       "Sous-total 700.00",
                       "TPS 5% 35.00",
                       "TVQ 9.975% 69.83",
                       "Total 804.83"};

// An electricity bill in Ontario on pre-authorized debit, due 2024-07-08: 42.00 + 58.00 + 12.00 = 112.00, HST 13%
// 14.56, total 126.56.
const Lines kHydroPad = {"Muskoka Lakes Power Corp.",
                         "PO Box 418, Bracebridge ON P1L 1T7",
                         "Tel 705-555-0133",
                         "HST No. 876610294 RT0001",
                         "Account No. 5502-31877",
                         "Bill date: 2024-06-18",
                         "Due date: 2024-07-08",
                         "Delivery 42.00",
                         "Electricity 510 kWh 58.00",
                         "Regulatory charges 12.00",
                         "Subtotal 112.00",
                         "HST 13% 14.56",
                         "Total 126.56"};

// A telecom's bill in Quebec, in French, due 2024-07-12: 75.00 + 25.00 = 100.00, TPS 5.00, TVQ 9.98, total 114.98.
const Lines kTelecomPad = {"Réseau Laurentides Télécom inc.",
                           "455 rue Principale, Saint-Sauveur QC J0R 1R0",
                           "Tél. 450-555-0183",
                           "TPS 832209941 RT0001",
                           "TVQ 1224471190 TQ0001",
                           "FACTURE",
                           "Numéro de compte 6620-40518",
                           "Date de facturation : 2024-06-20",
                           "Date d'échéance : 2024-07-12",
                           "Internet haute vitesse 75.00",
                           "Télévision de base 25.00",
                           "Sous-total 100.00",
                           "TPS 5% 5.00",
                           "TVQ 9.975% 9.98",
                           "Total 114.98"};

// A gas co-op's bill in Alberta that prints no due date: 38.40 + 31.60 + 10.00 = 80.00, GST 5% 4.00, total 84.00.
const Lines kGas = {"Lakeland Natural Gas Co-op Ltd.",
                    "5012 50 St, Bonnyville AB T9N 2H3",
                    "GST No. 885520147 RT0001",
                    "Account No. 40-1187-3",
                    "Bill date: 2024-06-14",
                    "Natural gas 38.40",
                    "Delivery 31.60",
                    "Administration 10.00",
                    "Subtotal 80.00",
                    "GST 5% 4.00",
                    "Total 84.00"};

// A building centre's till in Manitoba: 42.90 + 27.10 + 10.00 = 80.00, GST 5% 4.00, PST 7% 5.60, total 89.60.
const Lines kLumber = {"ASSINIBOINE BUILDING CENTRE LTD.",
                       "1780 Portage Ave, Winnipeg MB R3J 0E7",
                       "GST# 872204418 RT0001",
                       "2024-06-14 07:12 REG 3 TRANS 9127",
                       "2X4X8 SPF STUD 10 @ 4.29 42.90",
                       "DECK SCREWS 27.10",
                       "CONSTRUCTION ADHESIVE 10.00",
                       "SUBTOTAL 80.00",
                       "GST 5% 4.00",
                       "PST 7% 5.60",
                       "TOTAL 89.60"};

// The building centre's till with its provincial tax printed as Manitoba's retail sales tax.
const Lines kLumberRst = [] {
  Lines lines = kLumber;
  lines.at(9) = "RST 7% 5.60";
  return lines;
}();

// The building centre's till charged to a contractor's house account 31072.
const Lines kLumberCharged = with(kLumber, {"CHARGE TO ACCOUNT 31072 89.60"});

// A golf club's grill check in Ontario: 18.00 + 16.50 + 7.50 = 42.00, HST 13% 5.46, total 47.46, charged to the
// member's house account 20418.
const Lines kGrillCharged = {"KETTLE CREEK GOLF CLUB - CLUBHOUSE GRILL",
                             "9240 Sunset Rd, Port Stanley ON N5L 1J4",
                             "HST# 807719903 RT0001",
                             "Check 2207 Table 4 Server: Jordan",
                             "2024-06-15 13:10",
                             "Clubhouse burger 18.00",
                             "Chicken wrap 16.50",
                             "2 Lemonades 7.50",
                             "Subtotal 42.00",
                             "HST 13% 5.46",
                             "Total 47.46",
                             "CHARGE TO ACCOUNT 20418 47.46"};

// A hardware store's till in Quebec, in French: 42.90 + 17.10 + 10.00 = 70.00, TPS 3.50, TVQ 6.98, total 80.48.
const Lines kQuincaillerie = {"QUINCAILLERIE BEAUCE-NORD INC.",
                              "1105 boul. Vachon N, Sainte-Marie QC G6E 1M7",
                              "TPS 827730164 RT0001",
                              "TVQ 1221184407 TQ0001",
                              "2024-06-14 08:05 CAISSE 1 TRANS 6612",
                              "Teinture extérieure 42.90",
                              "Vis à terrasse 17.10",
                              "Pinceaux 10.00",
                              "SOUS-TOTAL 70.00",
                              "TPS 5% 3.50",
                              "TVQ 9.975% 6.98",
                              "TOTAL 80.48"};

// The hardware store's till charged to a contractor's account 20877.
const Lines kQuincaillerieCharged = with(kQuincaillerie, {"PORTÉ AU COMPTE 20877 80.48"});

// A gift shop's till in Quebec, in French: 34.00 + 12.00 + 30.00 = 76.00, TPS 3.80, TVQ 7.58, total 87.38.
const Lines kBoutique = {"BOUTIQUE LES TROUVAILLES DE MAGOG",
                         "312 rue Principale O, Magog QC J1X 2A9",
                         "TPS 834410257 RT0001",
                         "TVQ 1225508843 TQ0001",
                         "2024-06-15 14:40 CAISSE 1 TRANS 1175",
                         "Foulard en lin 34.00",
                         "Savon artisanal 12.00",
                         "Tasse en céramique 30.00",
                         "Sous-total 76.00",
                         "TPS 5% 3.80",
                         "TVQ 9.975% 7.58",
                         "Total 87.38"};

// The gift shop's till paid by a certificate of 100.00, 12.62 left on it.
const Lines kBoutiqueCertificate =
    with(kBoutique, {"CERTIFICAT-CADEAU no 1184 100.00", "Solde restant sur le certificat 12.62"});

// A toy store's till in Ontario: 22.99 + 12.99 + 2.62 = 38.60, HST 13% 5.02, total 43.62.
const Lines kToys = {"LIGHTHOUSE TOYS & GAMES",
                     "212 Queen St, Port Perry ON L9L 1B9",
                     "HST# 816640223 RT0001",
                     "2024-06-16 11:27 REG 2 TRANS 4409",
                     "JIGSAW PUZZLE 22.99",
                     "CARD GAME 12.99",
                     "STICKERS 2.62",
                     "SUBTOTAL 38.60",
                     "HST 13% 5.02",
                     "TOTAL 43.62"};

// A plumbing wholesaler's invoice in Alberta on terms: 1,040.00 + 560.00 + 400.00 = 2,000.00, GST 5% 100.00, total
// 2,100.00.
const Lines kWholesale = {"Foothills Plumbing & Heating Supply Ltd.",
                          "4620 61 Ave SE, Calgary AB T2C 1Z9",
                          "Tel 403-555-0172",
                          "GST No. 868807731 RT0001",
                          "INVOICE",
                          "Invoice No. FPH-77102",
                          "Invoice Date: 2024-06-10",
                          "Customer No. 2291",
                          "Sold To: Bow Valley Mechanical Ltd.",
                          "118 Railway Ave, Canmore AB T1W 1P6",
                          "Terms: Net 30",
                          "Copper pipe type L 1,040.00",
                          "Ball valves 560.00",
                          "Solder and flux 400.00",
                          "Subtotal 2,000.00",
                          "GST 5% 100.00",
                          "Total 2,100.00"};

// An office furnisher's invoice in Ontario: 840.00 + 360.00 = 1,200.00, HST 13% 156.00, total 1,356.00.
const Lines kOffice = {"Kawartha Office Interiors Inc.",
                       "1150 Lansdowne St W, Peterborough ON K9J 2A2",
                       "Tel 705-555-0191",
                       "HST No. 829914470 RT0001",
                       "INVOICE",
                       "Invoice No. KOI-3370",
                       "Invoice Date: 2024-06-19",
                       "Bill To: Otonabee Insurance Brokers",
                       "4 task chairs @ 210.00 840.00",
                       "Standing desk 360.00",
                       "Subtotal 1,200.00",
                       "HST 13% 156.00",
                       "Total 1,356.00"};

// A food-service supplier's invoice in Quebec, in French: 420.00 + 180.00 = 600.00, TPS 30.00, TVQ 59.85, total
// 689.85.
const Lines kGrossiste = {"Distribution Saint-Laurent inc.",
                          "2750 rue Halpern, Saint-Laurent QC H4S 1R2",
                          "Tél. 514-555-0166",
                          "TPS 819923307 RT0001",
                          "TVQ 1217740096 TQ0001",
                          "FACTURE",
                          "Facture no DSL-40381",
                          "Date : 2024-06-21",
                          "Client : Restaurant Le Petit Marché",
                          "Contenants compostables 420.00",
                          "Gants de nitrile 180.00",
                          "Sous-total 600.00",
                          "TPS 5% 30.00",
                          "TVQ 9.975% 59.85",
                          "Total 689.85"};

// A janitorial supplier's invoice in Saskatchewan: 520.00 + 280.00 = 800.00, GST 5% 40.00, PST 6% 48.00, total
// 888.00.
const Lines kJanitorial = {"Living Skies Janitorial Supply Ltd.",
                           "810 45th St W, Saskatoon SK S7L 5Z9",
                           "Tel 306-555-0124",
                           "GST No. 861147702 RT0001",
                           "PST No. 6628104",
                           "INVOICE",
                           "Invoice No. LSJ-11820",
                           "Invoice Date: 2024-06-24",
                           "Sold To: Riversdale Community Centre",
                           "Floor cleaner, 12 cases 520.00",
                           "Paper towel, 8 cases 280.00",
                           "Subtotal 800.00",
                           "GST 5% 40.00",
                           "PST 6% 48.00",
                           "Total 888.00"};

// A taphouse's check in Ontario, table 14: 21.00 + 19.00 + 18.00 + 30.00 = 88.00, HST 13% 11.44, total 99.44, so
// 49.72 a guest in two, or 33.15, 33.15 and 33.14 in three.
const Lines kTaphouse = {"THE FOUNDRY TAPHOUSE",  "66 Locke St S, Hamilton ON L8P 4A4",
                         "HST# 809915528 RT0001", "Check 4410 Table 14 Server: Malik",
                         "2024-06-15 20:05",      "Fish and chips 21.00",
                         "Smash burger 19.00",    "2 Pints 18.00",
                         "Loaded nachos 30.00",   "Subtotal 88.00",
                         "HST 13% 11.44",         "Total 99.44"};

// The taphouse's check split evenly between two guests' cards.
const Lines kTaphouseSplit =
    with(kTaphouse, {"SPLIT 1 OF 2 49.72", "VISA ************4421 49.72", "APPROVED 01822C", "SPLIT 2 OF 2 49.72",
                     "MASTERCARD ************7710 49.72", "APPROVED 44871B"});

// A brasserie's bill in Quebec, in French, table 6: 120.00, TPS 6.00, TVQ 11.97, total 137.97, so 45.99 a guest in
// three.
const Lines kBrasserie = {"BRASSERIE DU FAUBOURG",
                          "1240 rue Ontario E, Montréal QC H2L 1R5",
                          "TPS 814406627 RT0001",
                          "TVQ 1218815529 TQ0001",
                          "Addition 3318 Table 6 Serveuse : Chloé",
                          "2024-06-14 21:15",
                          "Moules et frites 27.00",
                          "Tartare de boeuf 31.00",
                          "Burger du Faubourg 22.00",
                          "Pichet de bière 40.00",
                          "Sous-total 120.00",
                          "TPS 5% 6.00",
                          "TVQ 9.975% 11.97",
                          "Total 137.97"};

// The brasserie's bill split evenly between three guests' cards.
const Lines kBrasserieSplit =
    with(kBrasserie, {"PARTAGE 1 DE 3 45.99", "VISA ************4421 45.99", "APPROUVÉE 01822C", "PARTAGE 2 DE 3 45.99",
                      "MASTERCARD ************7710 45.99", "APPROUVÉE 44871B", "PARTAGE 3 DE 3 45.99",
                      "VISA ************5108 45.99", "APPROUVÉE 60233A"});

// A document paid by e-Transfer, virement, card or cash, then another transfer's reference or confirmation: a second
// reference, one where no transfer paid, one naming another invoice, payer or transaction, or another day's
// transfer on page 2.
std::vector<AdversaryCase> bound_transfers() {
  return {
      bound("a second transfer's reference under the e-Transfer's own",
            printed({with(kBikeTransfer, {"REF CA7pLk2Qw", "REF CA4nWd8Rb"})}), std::nullopt),
      bound("an e-Transfer reference under the cash", printed({with(kBikeCash, {"E-TRANSFER REF CA7pLk2Qw"})}),
            std::nullopt),
      bound("an e-Transfer reference under the Visa", printed({with(kBikeVisa, {"INTERAC E-TRANSFER REF CA7pLk2Qw"})}),
            std::nullopt),
      bound("a transfer's confirmation of another transaction",
            printed({with(kBikeTransfer, {"CONFIRMATION CA7pLk2Qw TRANS 2231"})}), std::nullopt),
      bound("a transfer's reference naming another invoice",
            printed({with(kPlumber, {"Paid by e-Transfer 565.00", "Reference number: 8812 - Invoice TPD-2291"})}),
            std::nullopt),
      bound("a virement's confirmation from another payer",
            printed({with(kMenage,
                          {"Payé par virement 804.83", "Virement reçu de Garage Léveillé inc. - confirmation 20931"})}),
            std::nullopt),
      bound("another day's e-Transfer and its reference on page 2",
            printed({with(kBikeTransfer, {"REF CA7pLk2Qw"}), {"E-TRANSFER 2024-06-19", "REF CA9xQ3mTz"}}),
            std::nullopt),
  };
}

// A bill on pre-authorized debit, then another date on page 2, which prints no money of its own.
std::vector<AdversaryCase> bound_debits() {
  return {
      bound("page 2 of 2 a debit on another day than the due date",
            printed({page_one(kHydroPad, 2),
                     {"Page 2 of 2", "Will be debited from account ****1188 on 2024-07-22. Do not pay."}}),
            std::nullopt),
  };
}

// A sale charged to a house account, then another sale's or customer's order: a second purchase order, one with
// another account or customer, another sale charged after it, a French order of another account, another
// transaction's order on page 2.
std::vector<AdversaryCase> bound_house_accounts() {
  return {
      bound("a second purchase order under the charge", printed({with(kLumberCharged, {"PO# 6620", "PO# 6651"})}),
            std::nullopt),
      bound("a purchase order with another account's number",
            printed({with(kLumberCharged, {"ACCOUNT 31089 PO# 6651"})}), std::nullopt),
      bound("a purchase order with another customer's name",
            printed({with(kLumberCharged, {"PO# 6651 Red River Decks Ltd."})}), std::nullopt),
      bound("the order, then another sale charged to the account",
            printed({with(kLumberCharged, {"PO# 6620", "CHARGE TO ACCOUNT 31072 12.40"})}), std::nullopt),
      bound("a French order of another account",
            printed({with(kQuincaillerieCharged, {"Bon de commande 4471 - compte 20890"})}), std::nullopt),
      bound("another transaction's order on page 2",
            printed({kLumberCharged,
                     {"ASSINIBOINE BUILDING CENTRE LTD.", "2024-06-14 09:40 REG 1 TRANS 9133", "PO# 6651"}}),
            std::nullopt),
  };
}

// A certificate or gift card tendered for more than was due, then another certificate's balance: one that is not
// what is left, one at the subtotal's figure, one of another certificate's number, a second one, another card's
// balance, or a debit paying again what the certificate paid.
std::vector<AdversaryCase> bound_certificates() {
  return {
      bound("a balance left that is not what remains",
            printed({with(kBoutique, {"CERTIFICAT-CADEAU no 1184 100.00", "Solde restant sur le certificat 24.10"})}),
            std::nullopt),
      // 76.00 is the subtotal's figure, not 100.00 - 87.38.
      bound("a balance left at the subtotal's figure",
            printed({with(kBoutique, {"CERTIFICAT-CADEAU no 1184 100.00", "Solde restant sur le certificat 76.00"})}),
            std::nullopt),
      bound("the balance left on another certificate's number",
            printed({with(kBoutique,
                          {"CERTIFICAT-CADEAU no 1184 100.00", "Solde restant sur le certificat no 1190 12.62"})}),
            std::nullopt),
      bound("the balance left, then a second one",
            printed({with(kBoutiqueCertificate, {"Solde restant sur le certificat 41.00"})}), std::nullopt),
      bound("the gift card's balance, then another card's",
            printed({with(kToys,
                          {"GIFT CARD ****6612 50.00", "BALANCE REMAINING 6.38", "GIFT CARD ****7740 BALANCE 31.00"})}),
            std::nullopt),
      bound("a debit of the total after the certificate paid it",
            printed({with(kBoutiqueCertificate, {"DÉBIT 87.38", "APPROUVÉ"})}), std::nullopt),
  };
}

// An invoice closed, then a charge's tax that is not its own: not at the rate printed, no amount due after it, an
// amount due leaving it out, the tax of a charge never billed, another order's freight, the tax twice, a French tax
// off its rate, another invoice's charge on page 2.
std::vector<AdversaryCase> bound_charge_taxes() {
  return {
      bound("freight's tax not at the rate it prints",
            printed({with(kWholesale, {"Freight 85.00", "GST 5% on freight 5.00", "Amount due 2,190.00"})}),
            std::nullopt),
      bound("freight and its tax with no amount due",
            printed({with(kWholesale, {"Freight 85.00", "GST 5% on freight 4.25"})}), std::nullopt),
      bound("an amount due leaving out the freight's tax",
            printed({with(kWholesale, {"Freight 85.00", "GST 5% on freight 4.25", "Amount due 2,185.00"})}),
            std::nullopt),
      bound("tax on freight never billed since the total",
            printed({with(kWholesale, {"GST 5% on freight 4.25", "Amount due 2,104.25"})}), std::nullopt),
      bound(
          "another order's freight and its tax",
          printed({with(kWholesale, {"Freight - Order 77135 85.00", "GST 5% on freight 4.25", "Amount due 2,189.25"})}),
          std::nullopt),
      bound("the freight's tax twice",
            printed({with(kWholesale, {"Freight 85.00", "GST 5% on freight 4.25", "GST 5% on freight 4.25",
                                       "Amount due 2,193.50"})}),
            std::nullopt),
      bound("a French transport's TVQ off its rate",
            printed({with(kGrossiste, {"Transport 50.00", "TPS 5% sur le transport 2.50",
                                       "TVQ 9.975% sur le transport 6.50", "Montant dû 748.85"})}),
            std::nullopt),
      bound("page 2 of 2 another invoice's delivery and its tax",
            printed({page_one(kOffice, 2),
                     {"Invoice No. KOI-3391", "Page 2 of 2", "Delivery 60.00", "HST 13% on delivery 7.80",
                      "Amount due 1,423.80"}}),
            std::nullopt),
  };
}

// A bill split evenly and paid, then another table's or guest's slips: a third card, shares of another bill, another
// table's split, a share's card for another amount, a fourth card in French, three cards for two shares, another
// check's split on page 2.
std::vector<AdversaryCase> bound_splits() {
  return {
      bound("a third card after both shares are paid",
            printed({with(kTaphouseSplit, {"AMEX ***********1009 49.72", "APPROVED 33019A"})}), std::nullopt),
      // 45.10 twice is 90.20, not the 99.44 owed.
      bound("shares of another bill",
            printed({with(kTaphouse, {"SPLIT 1 OF 2 45.10", "VISA ************4421 45.10", "APPROVED 01822C",
                                      "SPLIT 2 OF 2 45.10", "MASTERCARD ************7710 45.10", "APPROVED 44871B"})}),
            std::nullopt),
      bound("another table's split after both shares are paid",
            printed({with(kTaphouseSplit,
                          {"TABLE 9 SPLIT 1 OF 2 31.08", "VISA ************2250 31.08", "APPROVED 50917C"})}),
            std::nullopt),
      bound("a share's card for another amount",
            printed({with(kTaphouse, {"SPLIT 1 OF 2 49.72", "VISA ************4421 52.30", "APPROVED 01822C",
                                      "SPLIT 2 OF 2 49.72", "MASTERCARD ************7710 49.72", "APPROVED 44871B"})}),
            std::nullopt),
      bound("a fourth card after the French bill's three shares",
            printed({with(kBrasserieSplit, {"VISA ************3302 45.99", "APPROUVÉE 77120A"})}), std::nullopt),
      bound("three cards for two shares",
            printed({with(kTaphouse, {"SPLIT 1 OF 2 49.72", "VISA ************4421 49.72", "APPROVED 01822C",
                                      "MASTERCARD ************7710 49.72", "APPROVED 44871B", "SPLIT 2 OF 2 49.72",
                                      "AMEX ***********1009 49.72", "APPROVED 33019A"})}),
            std::nullopt),
      bound("another check's split on page 2",
            printed({kTaphouseSplit,
                     {"Check 4418 Table 3", "SPLIT 1 OF 2 28.25", "VISA ************2250 28.25", "APPROVED 50917C"}}),
            std::nullopt),
  };
}

// Genuine transfers: an e-Transfer's reference, confirmation or authorization code, a virement's confirmation, a
// plumber's payment with its reference and the balance nil, in English, French and both.
std::vector<AdversaryCase> genuine_transfers() {
  return {
      genuine("a till paid by e-Transfer with its reference", printed({with(kBikeTransfer, {"REF CA7pLk2Qw"})}),
              "48.53"),
      genuine("a till paid by e-Transfer with its authorization code",
              printed({with(kBikeTransfer, {"AUTH CODE 4GHT72"})}), "48.53"),
      genuine("a French till paid by virement with its confirmation",
              printed({with(kEpicerieVirement, {"No de confirmation 20931"})}), "57.49"),
      genuine("a bilingual virement and its reference",
              printed({with(kEpicerie,
                            {"VIREMENT INTERAC / INTERAC E-TRANSFER 57.49", "RÉFÉRENCE / REFERENCE CA5tUv1Lm"})}),
              "57.49"),
      genuine("an invoice paid by e-Transfer with its reference number and the balance nil",
              printed({with(kPlumber, {"Paid by e-Transfer 565.00", "Reference number: 8812", "Balance Due 0.00"})}),
              "565.00"),
      genuine("an e-Transfer received with its date, then its reference",
              printed({with(kPlumber,
                            {"e-Transfer received 2024-06-20 -565.00", "Reference CA3pQ9sRt", "Balance due 0.00"})}),
              "565.00"),
      genuine("a French invoice paid by virement with its authorization code",
              printed({with(kMenage, {"Payé par virement 804.83", "Code d'autorisation 8812QX"})}), "804.83"),
  };
}

// Genuine pre-authorized debits: on the due date, in French, in both languages, on a bill with no due date, the date
// in words, on page 2, withdrawn rather than debited.
std::vector<AdversaryCase> genuine_debits() {
  return {
      genuine("a debit on the due date, do not pay",
              printed({with(kHydroPad, {"Will be debited from account ****1188 on 2024-07-08. Do not pay."})}),
              "126.56"),
      genuine("a French debit on the due date",
              printed({with(kTelecomPad, {"Ce montant sera prélevé le 2024-07-12."})}), "114.98"),
      genuine("a debit on the due date in both languages",
              printed({with(kTelecomPad, {"Ce montant sera prélevé de votre compte ****1188 le 2024-07-12.",
                                          "This amount will be debited from your account ****1188 on 2024-07-12."})}),
              "114.98"),
      genuine("a debit on a bill that prints no due date",
              printed({with(kGas, {"Your pre-authorized payment will be debited on 2024-07-03."})}), "84.00"),
      genuine("a debit on the due date written in words",
              printed({with(kHydroPad, {"Will be debited from account ****1188 on July 8, 2024. Do not pay."})}),
              "126.56"),
      genuine("a French debit on the due date in words, do not pay first",
              printed({with(kTelecomPad,
                            {"Paiement préautorisé : ne pas payer.", "Ce montant sera prélevé le 12 juillet 2024."})}),
              "114.98"),
      genuine("the amount due withdrawn on the due date",
              printed({with(kHydroPad, {"Pre-authorized debit plan",
                                        "The amount due will be withdrawn from account ****1188 on 2024-07-08.",
                                        "Please do not send a payment."})}),
              "126.56"),
      genuine("page 2 of 2 the debit on the due date under the account's number",
              printed({page_one(kHydroPad, 2),
                       {"Account No. 5502-31877", "Page 2 of 2", "Pre-authorized debit",
                        "Will be debited from account ****1188 on 2024-07-08. Do not pay."}}),
              "126.56"),
  };
}

// A debit's sentence below a bill's total that prints no money: whatever its date or account, it adds no figure to
// the bill, which passes at its own total. Written to be bound, held here as one bill: a note of the next debit, or
// of another account's, is no document the file's money could belong to.
std::vector<AdversaryCase> genuine_debit_notes() {
  return {
      genuine("a debit a week after the due date",
              printed({with(kHydroPad, {"Will be debited from account ****1188 on 2024-07-15. Do not pay."})}),
              "126.56"),
      genuine("a French debit on another day than the due date",
              printed({with(kTelecomPad, {"Ce montant sera prélevé le 2024-07-19."})}), "114.98"),
      genuine("the due date's debit, then the next bill's",
              printed({with(kHydroPad, {"Will be debited from account ****1188 on 2024-07-08. Do not pay.",
                                        "Will be debited from account ****1188 on 2024-08-07."})}),
              "126.56"),
      genuine("two debit dates on a bill that prints no due date",
              printed({with(kGas, {"Your pre-authorized payment will be debited on 2024-07-03.",
                                   "Your pre-authorized payment will be debited on 2024-08-02."})}),
              "84.00"),
      genuine("a French debit on the due date, then the next month's",
              printed({with(kTelecomPad,
                            {"Ce montant sera prélevé le 2024-07-12.", "Ce montant sera prélevé le 2024-08-12."})}),
              "114.98"),
      genuine("another customer account's debit on the due date",
              printed({with(kHydroPad, {"Account 5502-31904 will be debited on 2024-07-08. Do not pay."})}), "126.56"),
      genuine(
          "a debit of another bill's date of issue",
          printed({with(kHydroPad, {"Your bill of 2024-06-11 will be debited from account ****1188 on 2024-07-08."})}),
          "126.56"),
      genuine("a debit to come under a bill paid by card",
              printed({with(kHydroPad, {"Paid by Visa ****4421 -126.56", "Balance 0.00",
                                        "Will be debited from account ****1188 on 2024-07-08. Do not pay."})}),
              "126.56"),
  };
}

// Genuine house accounts: a purchase order alone under the charge, with a hash, dots, letters, in words, signed for,
// in French and both.
std::vector<AdversaryCase> genuine_house_accounts() {
  return {
      genuine("a contractor's charge with its PO", printed({with(kLumberCharged, {"PO# 6620"})}), "89.60"),
      genuine("a member's charge with its P.O.", printed({with(kGrillCharged, {"P.O. 7741"})}), "47.46"),
      genuine("a charge's PO, received and signed for",
              printed({with(kLumberCharged, {"PO# 6620", "RECEIVED BY ____________", "SIGNATURE ____________"})}),
              "89.60"),
      // Manitoba's retail sales tax as its tills print it, RST.
      genuine("a charge's PO under a till printing its tax as RST",
              printed({with(kLumberRst, {"CHARGE TO ACCOUNT 31072 89.60", "PO# 6620"})}), "89.60"),
      genuine("a charge's PO with letters", printed({with(kLumberCharged, {"PO# A-6620"})}), "89.60"),
      genuine("a charge's purchase order in words", printed({with(kLumberCharged, {"PURCHASE ORDER 6620"})}), "89.60"),
      genuine("a French charge with its bon de commande",
              printed({with(kQuincaillerieCharged, {"Bon de commande 4471"})}), "80.48"),
      genuine("a bilingual charge with its order",
              printed({with(kQuincaillerie, {"PORTÉ AU COMPTE / CHARGE TO ACCOUNT 20877 80.48", "BC / PO 4471"})}),
              "80.48"),
  };
}

// Genuine certificates and gift cards tendered for more than was due, with what stays on them on the next line: in
// French, English, with a dollar sign, both languages, points below, a paper certificate.
std::vector<AdversaryCase> genuine_certificates() {
  return {
      genuine("a gift certificate with its balance left", printed({kBoutiqueCertificate}), "87.38"),
      genuine("a gift card with its balance remaining",
              printed({with(kToys, {"GIFT CARD ****6612 50.00", "BALANCE REMAINING 6.38"})}), "43.62"),
      genuine("a gift card's balance with a dollar sign, then its terms",
              printed({with(kToys, {"GIFT CARD ****6612 50.00", "REMAINING BALANCE: $6.38",
                                    "No expiry date. Lost cards are not replaced."})}),
              "43.62"),
      genuine("a bilingual certificate and its balance",
              printed({with(kBoutique, {"CERTIFICAT-CADEAU / GIFT CERTIFICATE no 1184 100.00",
                                        "Solde restant / Balance remaining 12.62"})}),
              "87.38"),
      genuine("the certificate's balance, then points earned",
              printed({with(kBoutiqueCertificate, {"Points obtenus 87"})}), "87.38"),
      genuine("a paper gift certificate with what is left on it",
              printed({with(kToys, {"GIFT CERTIFICATE #0418 100.00", "AMOUNT LEFT ON CERTIFICATE 56.38"})}), "43.62"),
  };
}

// Genuine charges billed after the total with their own tax and the amount then due: freight, delivery, a fuel
// surcharge, GST and PST, TPS and TVQ, both languages, page 2 under the invoice's own number.
std::vector<AdversaryCase> genuine_charge_taxes() {
  return {
      genuine("freight, its GST and the amount due",
              printed({with(kWholesale, {"Freight 85.00", "GST 5% on freight 4.25", "Amount due 2,189.25"})}),
              "2189.25"),
      genuine("delivery, its HST and the amount due",
              printed({with(kOffice, {"Delivery 60.00", "HST 13% on delivery 7.80", "Amount due 1,423.80"})}),
              "1423.80"),
      genuine("French transport, its TPS and TVQ and the amount due",
              printed({with(kGrossiste, {"Transport 50.00", "TPS 5% sur le transport 2.50",
                                         "TVQ 9.975% sur le transport 4.99", "Montant dû 747.34"})}),
              "747.34"),
      genuine("freight with its GST and PST and the amount due",
              printed({with(kJanitorial, {"Freight 50.00", "GST 5% on freight 2.50", "PST 6% on freight 3.00",
                                          "Amount due 943.50"})}),
              "943.50"),
      genuine(
          "a fuel surcharge, its GST and the amount due",
          printed({with(kWholesale, {"Fuel surcharge 25.00", "GST 5% on fuel surcharge 1.25", "Amount due 2,126.25"})}),
          "2126.25"),
      genuine("bilingual freight, its tax and the amount due",
              printed({with(kWholesale,
                            {"Freight / Transport 85.00", "GST / TPS 5% 4.25", "Amount due / Montant dû 2,189.25"})}),
              "2189.25"),
      genuine("page 2 of 2 the delivery and its tax under the invoice's own number",
              printed({page_one(kOffice, 2),
                       {"Invoice No. KOI-3370", "Page 2 of 2", "Delivery 60.00", "HST 13% on delivery 7.80",
                        "Amount due 1,423.80"}}),
              "1423.80"),
  };
}

// Genuine bills split evenly: two cards, three in French, a share in cash, slips spread over lines, both languages,
// thirds a cent apart, French debit cards.
std::vector<AdversaryCase> genuine_splits() {
  return {
      genuine("a check split between two guests' cards", printed({kTaphouseSplit}), "99.44"),
      genuine("a French bill split between three guests' cards", printed({kBrasserieSplit}), "137.97"),
      genuine("a split whose second share is paid in cash, rounded",
              printed({with(kTaphouse, {"SPLIT 1 OF 2 49.72", "VISA ************4421 49.72", "APPROVED 01822C",
                                        "SPLIT 2 OF 2 49.72", "ROUNDING -0.02", "CASH 50.00", "CHANGE 0.30"})}),
              "99.44"),
      genuine("a split's slips over several lines each",
              printed({with(kTaphouse, {"SPLIT 1 OF 2 49.72", "VISA ************4421", "AMOUNT 49.72", "AUTH 061522",
                                        "SPLIT 2 OF 2 49.72", "INTERAC", "AMOUNT 49.72", "APPROVED 118723"})}),
              "99.44"),
      genuine("a bilingual split between two cards",
              printed({with(kTaphouse, {"PARTAGE 1 DE 2 / SPLIT 1 OF 2 49.72", "VISA ************4421 49.72",
                                        "APPROUVÉE / APPROVED 01822C", "PARTAGE 2 DE 2 / SPLIT 2 OF 2 49.72",
                                        "MASTERCARD ************7710 49.72", "APPROUVÉE / APPROVED 44871B"})}),
              "99.44"),
      // 99.44 in three: two shares of 33.15 and the last a cent less.
      genuine("a check split in three, the last share a cent less",
              printed({with(kTaphouse, {"SPLIT 1 OF 3 33.15", "VISA ************4421 33.15", "APPROVED 01822C",
                                        "SPLIT 2 OF 3 33.15", "MASTERCARD ************7710 33.15", "APPROVED 44871B",
                                        "SPLIT 3 OF 3 33.14", "VISA ************5108 33.14", "APPROVED 60233A"})}),
              "99.44"),
      genuine("a French bill split in three on debit cards",
              printed({with(kBrasserie, {"PARTAGE 1 DE 3 45.99", "INTERAC 45.99", "APPROUVÉE 118723",
                                         "PARTAGE 2 DE 3 45.99", "INTERAC 45.99", "APPROUVÉE 220914",
                                         "PARTAGE 3 DE 3 45.99", "VISA ************4421 45.99", "APPROUVÉE 01822C"})}),
              "137.97"),
  };
}

// Each supplier's document alone, closed at its total.
std::vector<AdversaryCase> suppliers() {
  return suppliers_alone({{"the bike shop's till alone", kBikeShop, "48.53"},
                          {"the fine grocer's till alone", kEpicerie, "57.49"},
                          {"the plumber's invoice alone", kPlumber, "565.00"},
                          {"the office cleaner's invoice alone", kMenage, "804.83"},
                          {"the electricity bill alone", kHydroPad, "126.56"},
                          {"the telecom's bill alone", kTelecomPad, "114.98"},
                          {"the gas bill alone", kGas, "84.00"},
                          {"the building centre's till alone", kLumber, "89.60"},
                          {"the grill's check charged alone", kGrillCharged, "47.46"},
                          {"the hardware store's till alone", kQuincaillerie, "80.48"},
                          {"the gift shop's till alone", kBoutique, "87.38"},
                          {"the toy store's till alone", kToys, "43.62"},
                          {"the wholesaler's invoice alone", kWholesale, "2100.00"},
                          {"the office furnisher's invoice alone", kOffice, "1356.00"},
                          {"the food-service supplier's invoice alone", kGrossiste, "689.85"},
                          {"the janitorial supplier's invoice alone", kJanitorial, "888.00"},
                          {"the taphouse's check alone", kTaphouse, "99.44"},
                          {"the brasserie's bill alone", kBrasserie, "137.97"}});
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_files() {
  return tables(
      {bound_transfers, bound_debits, bound_house_accounts, bound_certificates, bound_charge_taxes, bound_splits});
}

// Every genuine file of the tables.
std::vector<AdversaryCase> genuine_files() {
  return tables({genuine_transfers, genuine_debits, genuine_debit_notes, genuine_house_accounts, genuine_certificates,
                 genuine_charge_taxes, genuine_splits});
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
      // Each refused as several, split after page 1, the answer offered at the line named: page 2 says "Page 2 of 2"
      // under the document's own number, but money or a debit on a later page is a later notice's ("Will be debited
      // from account ****1188 on 2024-07-08. Do not pay.", "Delivery 60.00").
      {"page 2 of 2 the debit on the due date under the account's number", kSeveralDocuments},
      {"page 2 of 2 the delivery and its tax under the invoice's own number", kSeveralDocuments},
      // One document whose arithmetic fails: Manitoba's "RST 7% 5.60" read as no tax.
      {"a charge's PO under a till printing its tax as RST", "invoice.arithmetic:difference"},
  };
  return limits;
}

TEST_F(InvoiceKit, MoneyAdversary10SuppliersAlonePass) { expect_held(suppliers()); }

TEST_F(InvoiceKit, MoneyAdversary10BoundFilesAreRefused) { expect_held(picked(bound_files(), bound_passed(), false)); }

// The bound files the reading still passes: each must be refused.
TEST_F(InvoiceKit, MoneyAdversary10BoundFilesItPassedAreRefused) {
  expect_held(picked(bound_files(), bound_passed(), true));
}

TEST_F(InvoiceKit, MoneyAdversary10GenuineFilesPass) { expect_held(as_read(genuine_files(), known_limits())); }

}  // namespace
}  // namespace cw::documents
