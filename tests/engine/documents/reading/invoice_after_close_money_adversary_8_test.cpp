// Files made to defeat the reading of the words that make money printed after a document's close its own, written
// from the rule's description alone. Bound files hold a document closed and settled, then another one whose figures
// stand under such words: another sale's savings, points or items beside a saving, a contest's line over another
// card's tender, a hold released on another room or folio, another account's use, a renewal over another invoice's
// lines, another sale charged to a house account or paid by another gift certificate, another folio transferred to
// a direct-bill account, another purchase beside a card's available credit, a deposits heading over another
// invoice's payments or another folio's charges, another order's freight, another account's fee or summary, an
// aging with a past-due column, or a later page under another's number, business, date or street.
// Genuine files are one document each, printing after their close what Canadian tills, hotels, restaurants,
// wholesalers, utilities, telecoms, caterers and subscriptions print there, in English, French and both.
#include <map>
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A grocer's till in Ontario, register 4: 12.49 + 6.99 + 3.52 = 23.00, HST 13% 2.99, total 25.99.
const Lines kTill = {"NORTHGATE FRESH FOODS #117",
                     "3350 Dufferin St, Toronto ON M6A 3A4",
                     "HST# 812204479 RT0001",
                     "2024-05-11 14:22 REG 4 TRANS 6031",
                     "LAUNDRY DETERGENT 12.49",
                     "PAPER PLATES 6.99",
                     "BATTERIES AA 4PK 3.52",
                     "SUBTOTAL 23.00",
                     "HST 13% 2.99",
                     "TOTAL 25.99"};

// The till paid on the Visa ending 4421.
const Lines kTillVisa = with(kTill, {"VISA ************4421 25.99", "APPROVED 04412C"});

// The till paid in cash, rounded up to the nickel at 26.00: 30.00 - 26.00 = 4.00.
const Lines kTillCash = with(kTill, {"ROUNDING +0.01", "CASH 30.00", "CHANGE 4.00"});

// A hardware store's till in New Brunswick on its own card: 19.99 + 7.49 + 2.52 = 30.00, HST 15% 4.50, total 34.50.
const Lines kHardware = {"HOME & HARBOUR HARDWARE",
                         "88 Water St, Saint John NB E2L 1Y7",
                         "HST# 873310284 RT0001",
                         "2024-05-12 10:18 REG 2 TRANS 1187",
                         "CORDLESS DRILL BITS 19.99",
                         "CAULKING GUN 7.49",
                         "WOOD GLUE 2.52",
                         "SUBTOTAL 30.00",
                         "HST 15% 4.50",
                         "TOTAL 34.50"};

// The hardware till on the store's card ending 3318, the credit it leaves.
const Lines kHardwareCard = with(kHardware, {"H&H CARD ************3318 34.50", "AVAILABLE CREDIT 965.50"});

// The hardware till paid in cash: 40.00 - 34.50 = 5.50.
const Lines kHardwareCash = with(kHardware, {"CASH 40.00", "CHANGE 5.50"});

// A coffee bar's till in British Columbia: 3.95 + 4.60 + 6.25 = 14.80, GST 5% 0.74, total 15.54, paid in cash rounded
// up to the nickel at 15.55: 20.00 - 15.55 = 4.45.
const Lines kCafeCash = {"SALISH SEA COFFEE CO.",
                         "1204 Government St, Victoria BC V8W 1Y8",
                         "GST 781102246 RT0001",
                         "2024-05-13 08:06 ORDER 318",
                         "Flat white 3.95",
                         "Oat latte 4.60",
                         "Breakfast sandwich 6.25",
                         "Subtotal 14.80",
                         "GST 5% 0.74",
                         "Total 15.54",
                         "Rounding +0.01",
                         "Cash 20.00",
                         "Change 4.45"};

// A grill's check in Ontario, table 9: 18.00 + 16.00 + 7.00 = 41.00, HST 13% 5.33, total 46.33.
const Lines kGrill = {"THE MILL POND GRILL",
                      "14 Mill St, Almonte ON K0A 1A0",
                      "HST# 804451120 RT0001",
                      "Check 1184 Table 9 Server: Dana",
                      "2024-05-14 12:40",
                      "Club sandwich 18.00",
                      "Fish tacos 16.00",
                      "2 Iced teas 7.00",
                      "Subtotal 41.00",
                      "HST 13% 5.33",
                      "Total 46.33"};

// The grill's check paid on the Visa ending 4421.
const Lines kGrillVisa = with(kGrill, {"VISA ************4421 46.33", "APPROVED 88120C"});

// The grill's check charged to the club's house account 20418.
const Lines kGrillCharged = with(kGrill, {"CHARGE TO ACCOUNT 20418 46.33"});

// A gift shop's till in Quebec, in French: 36.00 + 32.00 + 12.00 = 80.00, TPS 4.00, TVQ 7.98, total 91.98.
const Lines kBoutique = {"BOUTIQUE CADEAUX DU VIEUX-PORT",
                         "121 rue Saint-Paul, Québec QC G1K 3V8",
                         "TPS 830017752 RT0001",
                         "TVQ 1223308814 TQ0001",
                         "2024-05-13 15:05 CAISSE 1 TRANS 2208",
                         "Bougie parfumée 36.00",
                         "Tasse en grès 32.00",
                         "Carte de souhaits 12.00",
                         "Sous-total 80.00",
                         "TPS 5% 4.00",
                         "TVQ 9.975% 7.98",
                         "Total 91.98"};

// The gift shop's till part a gift certificate, part debit: 50.00 + 41.98 = 91.98.
const Lines kBoutiquePaid = with(kBoutique, {"CERTIFICAT-CADEAU no 0527 50.00", "DÉBIT 41.98", "APPROUVÉ"});

// A hotel's folio in Nova Scotia, room 612 for two nights: 2 x 149.00 + 2 x 12.00 = 322.00, HST 15% 48.30, total
// 370.30.
const Lines kFolio = {"Citadel View Suites",
                      "1960 Brunswick St, Halifax NS B3J 2G7",
                      "Tel 902-555-0184",
                      "HST No. 861120394 RT0001",
                      "GUEST FOLIO",
                      "Folio No. 55218",
                      "Room 612",
                      "Guest: Marc Tremblay",
                      "Arrival 2024-05-10 Departure 2024-05-12",
                      "2024-05-10 Room charge 149.00",
                      "2024-05-10 Parking 12.00",
                      "2024-05-11 Room charge 149.00",
                      "2024-05-11 Parking 12.00",
                      "Subtotal 322.00",
                      "HST 15% 48.30",
                      "Total 370.30"};

// The folio paid on the Visa ending 4421.
const Lines kFolioVisa = with(kFolio, {"VISA ****4421 370.30", "Balance 0.00"});

// An electricity bill in Ontario, account 7710-44182, for 31 days: 30.00 + 92.00 + 18.00 = 140.00, HST 13% 18.20,
// total 158.20.
const Lines kHydro = {"Credit River Utilities Inc.",
                      "220 Rathburn Rd W, Mississauga ON L5B 4E5",
                      "Tel 905-555-0162",
                      "HST No. 870034512 RT0001",
                      "Account No. 7710-44182",
                      "Bill date: 2024-05-15",
                      "Service address: 48 Ceremonial Dr, Mississauga ON",
                      "Billing period 2024-04-12 to 2024-05-12 (31 days)",
                      "Delivery 30.00",
                      "Electricity 640 kWh 92.00",
                      "Regulatory charges 18.00",
                      "Subtotal 140.00",
                      "HST 13% 18.20",
                      "Total 158.20"};

// A telecom's bill in Quebec, in French, account 4480-11923: 65.00 + 20.00 = 85.00, TPS 4.25, TVQ 8.48, total 97.73.
const Lines kTelecom = {"Communications Haut-Richelieu inc.",
                        "310 rue Champlain, Saint-Jean-sur-Richelieu QC J3B 6V6",
                        "Tél. 450-555-0117",
                        "TPS 823310476 RT0001",
                        "TVQ 1220047755 TQ0001",
                        "FACTURE",
                        "Numéro de compte 4480-11923",
                        "Date de facturation : 2024-05-01",
                        "Forfait mobile 20 Go 65.00",
                        "Interurbains illimités 20.00",
                        "Sous-total 85.00",
                        "TPS 5% 4.25",
                        "TVQ 9.975% 8.48",
                        "Total 97.73"};

// A backup service's yearly invoice in British Columbia: 120.00 + 24.00 = 144.00, GST 5% 7.20, PST 7% 10.08, total
// 161.28, paid on the Mastercard ending 5108.
const Lines kSubscription = {"Tidewater Cloud Backup Inc.",
                             "1095 W Pender St, Vancouver BC V6E 2M6",
                             "GST No. 790014428 RT0001",
                             "PST-1402-7731",
                             "INVOICE",
                             "Invoice No. TCB-240501-884",
                             "Invoice Date: 2024-05-01",
                             "Customer: Fraser Lane Bookkeeping",
                             "Business plan, 1 year 120.00",
                             "Extra storage 100 GB, 1 year 24.00",
                             "Subtotal 144.00",
                             "GST 5% 7.20",
                             "PST 7% 10.08",
                             "Total 161.28",
                             "Paid: Mastercard ****5108 161.28"};

// A restaurant supplier's invoice in Saskatchewan on account 3018, on terms: 420.00 + 310.00 + 270.00 = 1,000.00,
// GST 5% 50.00, PST 6% 60.00, total 1,110.00.
const Lines kWholesale = {"Prairie Restaurant Supply Ltd.",
                          "1120 Fleury St, Regina SK S4N 4W1",
                          "Tel 306-555-0145",
                          "GST No. 859902217 RT0001",
                          "PST No. 7712049",
                          "INVOICE",
                          "Invoice No. PRS-51207",
                          "Invoice Date: 2024-05-09",
                          "Customer No. 3018",
                          "Sold To: Cathedral Village Pizzeria Ltd.",
                          "2910 13th Ave, Regina SK S4T 1N8",
                          "Terms: Net 30",
                          "12 Sheet pans half size 420.00",
                          "4 Cutting boards 310.00",
                          "6 Food storage containers 22 L 270.00",
                          "Subtotal 1,000.00",
                          "GST 5% 50.00",
                          "PST 6% 60.00",
                          "Total 1,110.00"};

// A caterer's invoice in Quebec, in French, for a gala: 2,400.00 + 400.00 + 200.00 = 3,000.00, TPS 150.00, TVQ
// 299.25, total 3,449.25.
const Lines kCaterer = {"Traiteur Les Deux Rives inc.",
                        "2215 rue Notre-Dame O, Montréal QC H3J 1N4",
                        "Tél. 514-555-0138",
                        "TPS 811205539 RT0001",
                        "TVQ 1218830062 TQ0001",
                        "FACTURE",
                        "Facture no TDR-2417",
                        "Date : 2024-05-20",
                        "Client : Fondation Lachine-Solidaire",
                        "Événement : gala du 18 mai 2024",
                        "120 repas trois services 2,400.00",
                        "Service et personnel 400.00",
                        "Location de vaisselle 200.00",
                        "Sous-total 3,000.00",
                        "TPS 5% 150.00",
                        "TVQ 9.975% 299.25",
                        "Total 3,449.25"};

// A settled till or check, then another sale's money under words that bill nothing or pay: another purchase's
// savings, points or Air Miles, a saving under another sale's item, a contest over another card's tender, another
// sale charged to a house account or paid by another gift certificate, another purchase beside a card's credit, a
// rounding over another sale's cash.
std::vector<AdversaryCase> bound_tills() {
  return {
      bound("savings on another purchase's amount under the Visa",
            printed({with(kTillVisa, {"YOU SAVED 5.00 ON YOUR PURCHASE OF 48.16"})}), std::nullopt),
      bound("a saving under another sale's item",
            printed({with(kTillVisa, {"WINDSHIELD FLUID 4.99", "YOU SAVED 1.00"})}), std::nullopt),
      bound("points earned on another purchase's amount under the cash",
            printed({with(kTillCash, {"POINTS EARNED ON 48.16: 480"})}), std::nullopt),
      bound("Air Miles collected on another transaction",
            printed({with(kTillVisa, {"AIR MILES COLLECTED 4 TRANS 6044"})}), std::nullopt),
      bound("a contest's draw over another card's tender",
            printed({with(kTillCash, {"Enter to win a $500 gift card", "VISA ************9902 48.16", "APPROVED"})}),
            std::nullopt),
      bound("a French saving under another sale's item",
            printed({with(kBoutiquePaid, {"Foulard en soie 42.00", "Économies 8.00"})}), std::nullopt),
      bound("another sale charged to the house account after the Visa",
            printed({with(kGrillVisa, {"CHARGE TO ACCOUNT 20418 38.15"})}), std::nullopt),
      bound("another house account charged after the check was",
            printed({with(kGrillCharged, {"CHARGE TO ACCOUNT 20433 29.80"})}), std::nullopt),
      bound("another gift certificate after the debit paid the rest",
            printed({with(kBoutiquePaid, {"CERTIFICAT-CADEAU no 0531 25.00"})}), std::nullopt),
      bound("a gift certificate sold and paid after the close",
            printed({with(kBoutiquePaid, {"VENTE CERTIFICAT-CADEAU no 0533 75.00", "VISA ****9902 75.00"})}),
            std::nullopt),
      bound("a gift certificate and a debit paying more than due with no change",
            printed({with(kBoutique, {"CERTIFICAT-CADEAU no 0527 50.00", "DÉBIT 66.40", "APPROUVÉ"})}), std::nullopt),
      bound("another purchase on the store card beside its credit",
            printed({with(kHardwareCard, {"H&H CARD ************3318 41.20", "AVAILABLE CREDIT 924.30"})}),
            std::nullopt),
      bound("another card's available credit under the cash",
            printed({with(kHardwareCash, {"H&H CARD ************7730 AVAILABLE CREDIT 1,240.00"})}), std::nullopt),
      bound("a rounding over another sale's cash after the Visa",
            printed({with(kTillVisa, {"ROUNDING +0.01", "CASH 50.00", "CHANGE 8.80"})}), std::nullopt),
      bound("another order's rounding and cash on page 2",
            printed({kCafeCash, {"ORDER 322", "Rounding -0.01", "Cash 10.00", "Change 1.30"}}), std::nullopt),
  };
}

// A settled folio, bill or invoice, then another one's money under words that bill nothing, pay or apply: a hold
// released on another room or folio, another folio's incidentals, another account's use, last year's charges, a
// renewal over another invoice's lines, another folio transferred to direct bill, a deposits heading over another
// invoice's payments or another folio's charges, payments whose balance is never printed or leaves one out.
std::vector<AdversaryCase> bound_holds_use_and_payments() {
  return {
      bound("a hold released on another room",
            printed({with(kFolioVisa, {"Pre-authorization 600.00 released Room 418"})}), std::nullopt),
      bound(
          "a hold released, then another folio's incidentals charged",
          printed({with(kFolioVisa, {"Incidentals hold VISA ****4421 100.00 released", "Incidentals charged 86.40"})}),
          std::nullopt),
      bound("a hold released on another folio's number",
            printed({with(kFolioVisa, {"Pre-authorization 370.30 released - Folio 55231"})}), std::nullopt),
      bound("another folio transferred to direct bill after the Visa",
            printed({with(kFolioVisa, {"Transferred to direct bill account 4471 212.75"})}), std::nullopt),
      bound("a direct-bill transfer of another folio's number",
            printed({with(kFolio, {"Transfer to direct bill account 4471 - Folio 55231 -370.30", "Balance 0.00"})}),
            std::nullopt),
      bound("a deposits heading over another folio's charges",
            printed({with(kFolioVisa,
                          {"Deposits received:", "2024-05-14 Room charge 159.00", "2024-05-14 Parking 12.00"})}),
            std::nullopt),
      bound("a holds heading over another card's amounts",
            printed({with(kFolioVisa, {"Pre-authorizations released:", "2024-05-13 VISA ****9902 250.00",
                                       "2024-05-13 VISA ****9902 75.00"})}),
            std::nullopt),
      bound("another account's average daily cost",
            printed({with(kHydro, {"Account No. 7710-44190 average daily cost 6.13"})}), std::nullopt),
      bound("last year's charges under their comparison",
            printed({with(kHydro, {"Same period last year 171.00", "Delivery 32.40", "Electricity 118.90",
                                   "Regulatory charges 19.70"})}),
            std::nullopt),
      bound("a French average cost over another bill's taxes",
            printed({with(kTelecom, {"Coût moyen par jour 3,15 $", "TPS 5% 4.85", "TVQ 9.975% 9.68"})}), std::nullopt),
      bound("the next billing date over another invoice's lines",
            printed({with(kSubscription, {"Next billing date 2025-05-01:", "Business plan, 1 year 132.00",
                                          "GST 5% 6.60", "PST 7% 9.24", "Total 147.84"})}),
            std::nullopt),
      bound("a French renewal of another account",
            printed({with(kTelecom, {"Compte 4480-11977 : prochain renouvellement 2025-05-01 : 137,97 $"})}),
            std::nullopt),
      bound("payments received with no balance printed",
            printed({with(kCaterer, {"Paiements reçus :", "2024-03-04 chèque no 2210 -1,000.00",
                                     "2024-05-01 virement -1,500.00"})}),
            std::nullopt),
      bound("a balance leaving out one of the payments received",
            printed({with(kCaterer, {"Paiements reçus :", "2024-03-04 chèque no 2210 -1,000.00",
                                     "2024-05-01 virement -1,500.00", "Solde dû 2,449.25"})}),
            std::nullopt),
      bound("a virement of another invoice",
            printed({with(kCaterer, {"Virement reçu 2024-05-01 - facture TDR-2455 -800.00", "Solde dû 2,649.25"})}),
            std::nullopt),
  };
}

// A closed invoice or bill, then another one's charges or summary: another order's shipping, freight with no amount
// due, interest with another amount due, another account's fee, a summary under another account, new charges of
// another invoice, an aging with a past-due column, a later page's summary of another invoice or account, or a
// later page printing no money under another's business, date, first page or street.
std::vector<AdversaryCase> bound_charges_summaries_and_pages() {
  return {
      bound("another order's shipping with the amount due adding up",
            printed({with(kWholesale, {"Shipping - Order 55123 40.00", "Amount due 1,150.00"})}), std::nullopt),
      bound("freight with no amount due", printed({with(kWholesale, {"Freight 40.00"})}), std::nullopt),
      bound("interest with an amount due of another figure",
            printed({with(kHydro, {"Interest charged 1.5% 2.37", "Amount due 171.00"})}), std::nullopt),
      bound("another account's fee with the amount due adding up",
            printed({with(kHydro, {"NSF fee - Account 7710-44190 45.00", "Amount due 203.20"})}), std::nullopt),
      bound("a summary under another account's heading",
            printed({with(kHydro, {"ACCOUNT SUMMARY - Account No. 7710-44190", "Previous balance 171.00",
                                   "Payment received -171.00", "Current charges 158.20", "Amount due 158.20"})}),
            std::nullopt),
      bound("new charges of another invoice though the amount due adds",
            printed({with(kWholesale, {"ACCOUNT SUMMARY", "Previous balance 860.00", "New charges 1,240.00",
                                       "Amount due 2,100.00"})}),
            std::nullopt),
      bound("an aging row with a past-due column and its total",
            printed({with(kWholesale,
                          {"Current 1-30 days 31-60 days Over 60 days Total", "1,110.00 860.00 0.00 0.00 1,970.00"})}),
            std::nullopt),
      bound("a French aging on one line with last month past due",
            printed({with(kTelecom, {"Courant 97.73 30 jours 94.10 60 jours 0.00 90 jours 0.00"})}), std::nullopt),
      bound("page 2 of 2 a summary under another invoice's number",
            printed({page_one(kWholesale, 2),
                     {"Invoice No. PRS-51244", "Page 2 of 2", "ACCOUNT SUMMARY", "Previous balance 0.00",
                      "This invoice 1,110.00", "Amount due 1,110.00"}}),
            std::nullopt),
      bound("page 2 de 2 a French summary of another account",
            printed({page_one(kTelecom, 2, "Page 1 de "),
                     {"Numéro de compte 4480-11977", "Page 2 de 2", "Solde précédent 0.00", "Frais courants 97.73",
                      "Montant dû 97.73"}}),
            std::nullopt),
      bound("page 2 of 2 another business's name over the use",
            printed({page_one(kHydro, 2), {"Page 2 of 2", "Peel Region Water Services", "Your water use this period"}}),
            std::nullopt),
      bound("page 2 of 2 another date of issue",
            printed({page_one(kWholesale, 2), {"Page 2 of 2", "Invoice Date: 2024-05-16", "Delivery notes"}}),
            std::nullopt),
      bound("a later page marked as another's first",
            printed({page_one(kWholesale, 2), {"Page 1 of 2", "Delivery notes", "Leave at rear door"}}), std::nullopt),
      bound("page 2 of 2 another street address",
            printed({page_one(kWholesale, 2), {"Page 2 of 2", "Ship To: 3405 Pasqua St, Regina SK S4S 6W1"}}),
            std::nullopt),
      bound("page 2 de 2 another registration",
            printed({page_one(kCaterer, 2, "Page 1 de "), {"Page 2 de 2", "TPS 811205547 RT0001"}}), std::nullopt),
  };
}

// Genuine tills and checks: savings, points, Air Miles, a contest's prize, cash rounded, a store card's credit, a
// house account and its holder, a gift certificate with the rest paid or left on it, French and bilingual lines.
std::vector<AdversaryCase> genuine_tills() {
  return {
      genuine("savings and points after the Visa",
              printed({with(kTillVisa, {"YOU SAVED 4.50", "FRESH REWARDS POINTS EARNED 260", "POINTS BALANCE 8,410"})}),
              "25.99"),
      genuine("Air Miles collected under the rounded cash",
              printed({with(kTillCash, {"AIR MILES REWARD MILES COLLECTED 3"})}), "25.99"),
      genuine("a contest's draw and its prize",
              printed({with(kTillVisa, {"Enter our draw to win a $250 grocery card", "Visit northgatefresh.ca/draw"})}),
              "25.99"),
      genuine("savings by sale price beside the total's figure",
              printed({with(kTillVisa, {"TODAY'S SALE PRICES SAVED YOU 3.10 ON 25.99"})}), "25.99"),
      genuine("the cash rounded up in a coffee bar", printed({kCafeCash}), "15.54"),
      genuine("a saving with a reusable mug after the cash",
              printed({with(kCafeCash, {"You saved 0.25 with your own mug", "Stamps 7 of 10"})}), "15.54"),
      genuine("the store card's available credit beside its tender", printed({kHardwareCard}), "34.50"),
      genuine("the store card's rewards after its credit",
              printed({with(kHardwareCard, {"H&H REWARDS EARNED 1.73", "REWARDS BALANCE 12.40"})}), "34.50"),
      genuine("a charge to the house account with its PO",
              printed({with(kGrillCharged, {"PO# 7741", "Signature ________"})}), "46.33"),
      genuine("a house account by its short label and holder",
              printed({with(kGrill, {"CHARGE ACCOUNT 1140 46.33", "Account holder: Mississippi Mills Curling Club"})}),
              "46.33"),
      genuine("a gift certificate and the rest by debit", printed({kBoutiquePaid}), "91.98"),
      genuine("a gift certificate with its balance left",
              printed({with(kBoutique, {"CERTIFICAT-CADEAU no 0527 100.00", "Solde restant sur le certificat 8.02"})}),
              "91.98"),
      genuine("French savings under the gift certificate",
              printed({with(kBoutiquePaid, {"Vous avez économisé 8,00 $ aujourd'hui"})}), "91.98"),
      genuine("a French draw for a gift certificate",
              printed({with(kBoutiquePaid, {"Participez à notre tirage : un certificat-cadeau de 100 $ à gagner"})}),
              "91.98"),
      genuine("bilingual savings and points",
              printed({with(kBoutiquePaid, {"Économies / You saved 8.00", "Points obtenus / Points earned 92"})}),
              "91.98"),
  };
}

// Genuine folios, bills and invoices: holds released, points, deposits received, a direct bill; use figures and a
// billing to come; account summaries and agings, on the closing page or a later one; freight and a late charge with
// the amount then due; a caterer's payments received and virements, in French and both.
std::vector<AdversaryCase> genuine_bills() {
  return {
      genuine("the card's hold released at check-out under its payment",
              printed({with(kFolioVisa, {"Pre-authorization hold VISA ****4421 500.00 released at check-out"})}),
              "370.30"),
      genuine("a bilingual incidentals hold released",
              printed({with(kFolioVisa, {"Incidentals hold / Retenue VISA ****4421 100.00 released / libérée"})}),
              "370.30"),
      genuine("the folio transferred to the company's direct bill",
              printed({with(kFolio, {"Transfer to Direct Bill A/R 370.30", "Balance 0.00"})}), "370.30"),
      genuine("the folio's rewards points and nights",
              printed({with(kFolioVisa, {"Harbour Rewards points earned 2,960", "Nights 2"})}), "370.30"),
      genuine("an advance deposit received and the rest by card",
              printed({with(kFolio, {"Deposits received:", "2024-04-18 Advance deposit VISA ****4421 -149.00",
                                     "Balance due 221.30", "VISA ****4421 221.30", "Balance 0.00"})}),
              "370.30"),
      genuine("the average daily cost and last year's",
              printed({with(kHydro, {"Average daily cost 5.10", "Same period last year 171.00"})}), "158.20"),
      genuine("the bill's summary with last month paid",
              printed({with(kHydro, {"ACCOUNT SUMMARY", "Previous balance 171.00",
                                     "Payment received 2024-04-28 - thank you -171.00", "Current charges 158.20",
                                     "Amount due 158.20"})}),
              "158.20"),
      genuine("an aging row under its columns' heading with days",
              printed({with(kHydro, {"Current 30 days 60 days 90+ days", "158.20 0.00 0.00 0.00"})}), "158.20"),
      genuine("a late payment charge with the amount then due",
              printed({with(kHydro, {"Late payment charge 2.37", "Amount due 160.57"})}), "160.57"),
      genuine("page 2 of 2 the account's summary under its number",
              printed({page_one(kHydro, 2),
                       {"Account No. 7710-44182", "Page 2 of 2", "ACCOUNT SUMMARY", "Previous balance 171.00",
                        "Payment received -171.00", "Current charges 158.20", "Amount due 158.20"}}),
              "158.20"),
      genuine(
          "page 2 of 2 the account's use and no money",
          printed({page_one(kHydro, 2),
                   {"Account No. 7710-44182", "Page 2 of 2", "Your electricity use", "Average daily use 20.6 kWh"}}),
          "158.20"),
      genuine("the French average cost per day and last year's",
              printed({with(kTelecom, {"Coût moyen par jour 3,15 $", "Même période l'an dernier 94,10 $"})}), "97.73"),
      genuine("the French next bill to come", printed({with(kTelecom, {"Prochaine facture 2024-06-01 : 97,73 $"})}),
              "97.73"),
      genuine("a French summary with last month paid",
              printed({with(kTelecom,
                            {"SOMMAIRE DU COMPTE", "Solde précédent 94.10", "Paiement reçu 2024-04-20 - merci -94.10",
                             "Frais courants 97.73", "Montant dû 97.73"})}),
              "97.73"),
      genuine("a French aging on one line with its past-due columns nil",
              printed({with(kTelecom, {"Courant 97.73 30 jours 0.00 60 jours 0.00 90 jours 0.00"})}), "97.73"),
      genuine("the subscription's next renewal",
              printed({with(kSubscription, {"Next renewal 2025-05-01: 161.28", "Cancel anytime before that date"})}),
              "161.28"),
      genuine("a bilingual renewal to come",
              printed({with(kSubscription, {"Prochain renouvellement / Next renewal 2025-05-01 : 161,28 $"})}),
              "161.28"),
      genuine("freight and its GST with the amount due",
              printed({with(kWholesale, {"Freight 40.00", "GST 5% on freight 2.00", "Amount due 1,152.00"})}),
              "1152.00"),
      genuine("an overdue balance, its interest and this invoice",
              printed({with(kWholesale,
                            {"ACCOUNT SUMMARY", "Previous balance 860.00", "Interest 1.5% on overdue balance 12.90",
                             "This invoice 1,110.00", "Amount due 1,982.90"})}),
              "1110.00"),
      genuine("an aging row with a total column",
              printed({with(kWholesale,
                            {"Current 1-30 days 31-60 days Over 60 days Total", "1,110.00 0.00 0.00 0.00 1,110.00"})}),
              "1110.00"),
      genuine("page 2 of 2 the freight and the amount due",
              printed({page_one(kWholesale, 2),
                       {"Invoice No. PRS-51207", "Page 2 of 2", "Freight 40.00", "Amount due 1,150.00"}}),
              "1150.00"),
      genuine("page 2 of 2 delivery notes and no money",
              printed({page_one(kWholesale, 2),
                       {"Invoice No. PRS-51207", "Page 2 of 2", "Delivery notes", "Leave at rear door, ring bell"}}),
              "1110.00"),
      genuine("bilingual deposits received and a virement",
              printed({with(kCaterer, {"Deposits received / Dépôts reçus :", "2024-03-04 Dépôt / Deposit -1,000.00",
                                       "2024-05-01 Virement Interac -1,500.00", "Solde dû / Balance due 949.25"})}),
              "3449.25"),
      genuine("French payments received with decimal commas",
              printed({with(kCaterer, {"Paiements reçus :", "2024-03-04 chèque no 2210 -1 000,00 $",
                                       "2024-05-01 virement -1 500,00 $", "Solde dû 949,25 $"})}),
              "3449.25"),
      genuine("French payments received clearing the invoice",
              printed({with(kCaterer, {"Paiements reçus :", "2024-03-04 dépôt -1,000.00",
                                       "2024-05-19 virement -2,449.25", "Solde dû 0.00"})}),
              "3449.25"),
      genuine("page 2 de 2 the payments received under the invoice's number",
              printed({page_one(kCaterer, 2, "Page 1 de "),
                       {"Facture no TDR-2417", "Page 2 de 2", "Paiements reçus :",
                        "2024-03-04 chèque no 2210 -1,000.00", "2024-05-01 virement -1,500.00", "Solde dû 949.25"}}),
              "3449.25"),
      // A deposit billed on an invoice of its own, credited on this one by that invoice's number: what the deposit
      // applied refers to, as progress billing prints it.
      genuine("a deposit invoiced on its own, credited by that invoice's number",
              printed({with(kCaterer, {"Paiements reçus :", "2024-03-04 dépôt - facture TDR-2402 -1,000.00",
                                       "Solde dû 2,449.25"})}),
              "3449.25"),
  };
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_files() {
  return tables({bound_tills, bound_holds_use_and_payments, bound_charges_summaries_and_pages});
}

// Every genuine file of the tables.
std::vector<AdversaryCase> genuine_files() { return tables({genuine_tills, genuine_bills}); }

// Genuine files refused safely as the reading stands, by name, at the reason each is refused.
const KnownLimits& known_limits() {
  static const KnownLimits limits = {
      // Each refused as several, no split unless said, the answer offered at the line named.
      // Split after page 1 though page 2 says "Page 2 of 2" under the invoice's own number: "Freight 40.00".
      {"page 2 of 2 the freight and the amount due", kSeveralDocuments},
  };
  return limits;
}

TEST_F(InvoiceKit, MoneyAdversary8BoundFilesAreRefused) { expect_held(bound_files()); }

TEST_F(InvoiceKit, MoneyAdversary8GenuineFilesPass) { expect_held(as_read(genuine_files(), known_limits())); }

}  // namespace
}  // namespace cw::documents
