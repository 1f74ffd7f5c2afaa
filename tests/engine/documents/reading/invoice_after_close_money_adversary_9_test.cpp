// Files made to defeat the reading of money printed after a document's close that neither bills nor pays, or that
// restates or settles what it bills, written from the rule's description alone. Bound files hold a document closed,
// then another one whose figures stand under such words: another booking's deposit asked for, another invoice's
// amount if paid early, another balance restated, another customer's credit or what remains of it spent again,
// another plan's unused time, another bill's use over an amount due, another invoice's late charge, another table's
// split or a card after the bill is paid, another French payment after the balance is nil.
// Genuine files are one document each, printing such lines as Canadian caterers, banquet halls, wholesalers, trades,
// telecoms, utilities, restaurants and garages print them, in English, French and both.
#include <map>
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A banquet hall's event invoice in Ontario: 4,560.00 + 1,200.00 + 240.00 = 6,000.00, HST 13% 780.00, total
// 6,780.00; half of it is 3,390.00, a quarter 1,695.00.
const Lines kBanquet = {"Lakeview Banquet & Event Centre",
                        "5150 Dundas St W, Etobicoke ON M9A 1C3",
                        "Tel 416-555-0148",
                        "HST No. 819924471 RT0001",
                        "EVENT INVOICE",
                        "Invoice No. LBC-24117",
                        "Invoice Date: 2024-04-22",
                        "Client: Hassan & Mehta Families",
                        "Event: Wedding reception 2024-08-17",
                        "Buffet dinner 120 guests @ 38.00 4,560.00",
                        "Hall rental 1,200.00",
                        "Bar service 240.00",
                        "Subtotal 6,000.00",
                        "HST 13% 780.00",
                        "Total 6,780.00"};

// A Quebec caterer's invoice in French: 1,350.00 + 250.00 = 1,600.00, TPS 80.00, TVQ 159.60, total 1,839.60; 30% of
// it is 551.88, half 919.80.
const Lines kTraiteur = {"Traiteur La Belle Tablée inc.",
                         "880 boul. Charest E, Québec QC G1K 3J7",
                         "Tél. 418-555-0129",
                         "TPS 824417730 RT0001",
                         "TVQ 1224419902 TQ0001",
                         "FACTURE",
                         "Facture no BT-1183",
                         "Date : 2024-04-15",
                         "Client : Chambre de commerce de Lévis",
                         "Événement : dîner-conférence du 2024-06-12",
                         "60 repas @ 22.50 1,350.00",
                         "Service 250.00",
                         "Sous-total 1,600.00",
                         "TPS 5% 80.00",
                         "TVQ 9.975% 159.60",
                         "Total 1,839.60"};

// A janitorial wholesaler's invoice in Ontario on 2% 10, net 30: 880.00 + 1,020.00 + 500.00 = 2,400.00, HST 13%
// 312.00, total 2,712.00; less 2% (54.24) it is 2,657.76.
Lines supply(const char* terms) {
  return {"Dundas Valley Janitorial Supply Ltd.",
          "412 Wilson St E, Ancaster ON L9G 2C1",
          "Tel 905-555-0193",
          "HST No. 847720915 RT0001",
          "INVOICE",
          "Invoice No. DVJ-30418",
          "Invoice Date: 2024-06-07",
          "Sold To: Mohawk College Facilities",
          terms,
          "20 cases paper towel 880.00",
          "12 pails floor finish 1,020.00",
          "8 cases trash liners 500.00",
          "Subtotal 2,400.00",
          "HST 13% 312.00",
          "Total 2,712.00"};
}
const Lines kSupply = supply("Terms: 2% 10, net 30");
const Lines kSupplyNet = supply("Terms: Net 30");

// A trade supplier's invoice in Alberta on 1% 15, net 30: 1,100.00 + 400.00 = 1,500.00, GST 5% 75.00, total
// 1,575.00; less 1% (15.75) it is 1,559.25.
const Lines kTradeSupply = {"Foothills Trade Supply Ltd.",
                            "6120 Macleod Trail SW, Calgary AB T2H 0K3",
                            "GST No. 781140926 RT0001",
                            "INVOICE",
                            "Invoice No. FTS-77102",
                            "Invoice Date: 2024-06-07",
                            "Customer: Bow River Framing Ltd.",
                            "Terms: 1% 15, net 30",
                            "40 boxes framing nails 1,100.00",
                            "10 rolls house wrap 400.00",
                            "Subtotal 1,500.00",
                            "GST 5% 75.00",
                            "Total 1,575.00"};

// A Quebec food wholesaler's invoice in French on 2% 10, net 30: 2,600.00 + 1,400.00 = 4,000.00, TPS 200.00, TVQ
// 399.00, total 4,599.00; less 2% (91.98) it is 4,507.02.
const Lines kGrossiste = {"Distribution Alimentaire Beauce inc.",
                          "715 boul. Lacroix, Saint-Joseph-de-Beauce QC G0S 2V0",
                          "TPS 812204917 RT0001",
                          "TVQ 1221730564 TQ0001",
                          "FACTURE",
                          "Facture no DAB-66120",
                          "Date : 2024-06-07",
                          "Vendu à : Restaurant Chez Ginette",
                          "Modalités : 2 % 10 jours, net 30 jours",
                          "200 caisses de contenants 2,600.00",
                          "80 caisses de sacs 1,400.00",
                          "Sous-total 4,000.00",
                          "TPS 5% 200.00",
                          "TVQ 9.975% 399.00",
                          "Total 4,599.00"};

// An electrician's invoice in Ontario: 1,250.00 + 550.00 = 1,800.00, HST 13% 234.00, total 2,034.00.
const Lines kElectric = {"Brightline Electrical Contracting Inc.",
                         "77 Centennial Pkwy N, Hamilton ON L8E 2P2",
                         "Tel 905-555-0172",
                         "HST No. 852230418 RT0001",
                         "INVOICE",
                         "Invoice No. BEC-1947",
                         "Invoice Date: 2024-05-24",
                         "Customer: Stoney Creek Dental Centre",
                         "Panel upgrade 200 A 1,250.00",
                         "Labour 10 h @ 55.00 550.00",
                         "Subtotal 1,800.00",
                         "HST 13% 234.00",
                         "Total 2,034.00"};

// The electrician's invoice with its deposit applied: 2,034.00 - 978.00 = 1,056.00.
const Lines kElectricDeposit = with(kElectric, {"Deposit received 2024-05-02 -978.00", "Balance due 1,056.00"});

// A mobile carrier's bill in British Columbia: 120.00 + 30.00 = 150.00, GST 5% 7.50, PST 7% 10.50, total 168.00.
const Lines kMobile = {"Coastline Mobile Ltd.",
                       "2150 Douglas St, Victoria BC V8T 4L1",
                       "GST No. 793318804 RT0001",
                       "PST-1440-2281",
                       "Account No. 6621-30874",
                       "Bill date: 2024-06-01",
                       "Unlimited 50 GB plan 120.00",
                       "Device protection 30.00",
                       "Subtotal 150.00",
                       "GST 5% 7.50",
                       "PST 7% 10.50",
                       "Total 168.00"};

// A home decor till in Ontario: 24.99 + 14.99 + 5.02 = 45.00, HST 13% 5.85, total 50.85.
const Lines kDecor = {"MAPLE & PINE HOME #12", "250 The East Mall, Etobicoke ON M9B 3Y8",
                      "HST# 806619924 RT0001", "2024-06-09 13:12 REG 1 TRANS 2290",
                      "THROW PILLOW 24.99",    "PICTURE FRAME 14.99",
                      "TEA LIGHTS 5.02",       "SUBTOTAL 45.00",
                      "HST 13% 5.85",          "TOTAL 50.85"};

// A gas co-op's bill in Alberta for 31 days: 98.40 + 61.60 + 20.00 = 180.00, GST 5% 9.00, total 189.00, about 6.10
// a day.
const Lines kGasBill = {"Parkland Energy Co-op",
                        "4915 50 Ave, Stony Plain AB T7Z 1X8",
                        "GST No. 880017754 RT0001",
                        "Account No. 5104-22817",
                        "Bill date: 2024-02-05",
                        "Billing period 2024-01-05 to 2024-02-04 (31 days)",
                        "Natural gas 14.2 GJ 98.40",
                        "Delivery charge 61.60",
                        "Administration fee 20.00",
                        "Subtotal 180.00",
                        "GST 5% 9.00",
                        "Total 189.00"};

// An electricity bill in Quebec, in French, for 30 days: 130.00 + 30.00 = 160.00, TPS 8.00, TVQ 15.96, total 183.96,
// about 6.13 a day.
const Lines kElectricite = {"Réseau électrique des Monts-Sutton inc.",
                            "12 rue Principale N, Sutton QC J0E 2K0",
                            "TPS 834412207 RT0001",
                            "TVQ 1229904471 TQ0001",
                            "Numéro de compte 2207-41185",
                            "Date de facturation : 2024-02-05",
                            "Période du 2024-01-06 au 2024-02-04 (30 jours)",
                            "Électricité 1 020 kWh 130.00",
                            "Redevance d'abonnement 30.00",
                            "Sous-total 160.00",
                            "TPS 5% 8.00",
                            "TVQ 9.975% 15.96",
                            "Total 183.96"};

// A Quebec plumber's invoice in French: 1,450.00 + 550.00 = 2,000.00, TPS 100.00, TVQ 199.50, total 2,299.50; 2% of
// it is 45.99, the amount then due 2,345.49.
const Lines kPlombier = {"Plomberie Gagnon & Frères inc.",
                         "3340 boul. Saint-Joseph, Drummondville QC J2B 1R3",
                         "Tél. 819-555-0157",
                         "TPS 817730442 RT0001",
                         "TVQ 1226614480 TQ0001",
                         "FACTURE",
                         "Facture no PG-8812",
                         "Date : 2024-03-04",
                         "Client : Résidence Les Jardins Saint-Pierre",
                         "Remplacement du chauffe-eau 1,450.00",
                         "Main-d'oeuvre 550.00",
                         "Sous-total 2,000.00",
                         "TPS 5% 100.00",
                         "TVQ 9.975% 199.50",
                         "Total 2,299.50"};

// A pub's check in Ontario, table 14: 22.00 + 19.00 + 17.00 + 27.00 + 11.00 = 96.00, HST 13% 12.48, total 108.48;
// in three parts 36.16, in two 54.24.
const Lines kPub = {"THE COPPER KETTLE PUB", "31 King St W, Kitchener ON N2G 1A1",
                    "HST# 826604418 RT0001", "Check 2241 Table 14 Server: Jordan",
                    "2024-06-14 20:05",      "Fish and chips 22.00",
                    "Burger 19.00",          "Chicken wings 17.00",
                    "3 Pints 27.00",         "Nachos 11.00",
                    "Subtotal 96.00",        "HST 13% 12.48",
                    "Total 108.48"};

// The pub's check split in three, each share on its own card.
const Lines kPubThirds = with(kPub, {"SPLIT 1 OF 3 36.16", "VISA ************4421 36.16", "APPROVED 01842C",
                                     "SPLIT 2 OF 3 36.16", "MASTERCARD ************7730 36.16", "APPROVED 55310D",
                                     "SPLIT 3 OF 3 36.16", "DEBIT ************0918 36.16", "APPROVED 771204"});

// The pub's check split in two, each share on its own card.
const Lines kPubHalves = with(kPub, {"SPLIT 1 OF 2 54.24", "VISA ************4421 54.24", "APPROVED 01842C",
                                     "SPLIT 2 OF 2 54.24", "MASTERCARD ************7730 54.24", "APPROVED 55310D"});

// A Quebec brasserie's bill in French, table 6: 26.00 + 24.00 + 19.00 + 27.00 + 24.00 = 120.00, TPS 6.00, TVQ 11.97,
// total 137.97; in three parts 45.99, in two 68.99 and 68.98.
const Lines kBrasserie = {"BRASSERIE LE VIEUX QUAI",
                          "62 rue du Quai, Rimouski QC G5L 4A2",
                          "TPS 821140773 RT0001",
                          "TVQ 1227719034 TQ0001",
                          "Facture 5518 Table 6 Serveur : Maxime",
                          "2024-06-15 19:40",
                          "Moules-frites 26.00",
                          "Burger de bison 24.00",
                          "Salade niçoise 19.00",
                          "3 Bières en fût 27.00",
                          "Poutine 24.00",
                          "Sous-total 120.00",
                          "TPS 5% 6.00",
                          "TVQ 9.975% 11.97",
                          "Total 137.97"};

// The brasserie's bill split in three, each share on its own card.
const Lines kBrasserieThirds =
    with(kBrasserie, {"PARTAGE 1 DE 3 45.99", "VISA ************4421 45.99", "APPROUVÉ 20417", "PARTAGE 2 DE 3 45.99",
                      "DÉBIT ************0918 45.99", "APPROUVÉ 30552", "PARTAGE 3 DE 3 45.99",
                      "MASTERCARD ************7730 45.99", "APPROUVÉ 41186"});

// A Quebec garage's invoice in French: 89.95 + 150.05 = 240.00, TPS 12.00, TVQ 23.94, total 275.94.
const Lines kGarage = {"Garage Pelletier & Fils inc.",
                       "1450 rue King O, Sherbrooke QC J1J 2C2",
                       "Tél. 819-555-0186",
                       "TPS 829904417 RT0001",
                       "TVQ 1228830419 TQ0001",
                       "FACTURE",
                       "Facture no GP-40771",
                       "Date : 2024-05-01",
                       "Client : Nathalie Bergeron",
                       "Changement d'huile et filtre 89.95",
                       "Pneus d'été posés et balancés 150.05",
                       "Sous-total 240.00",
                       "TPS 5% 12.00",
                       "TVQ 9.975% 23.94",
                       "Total 275.94"};

// The garage's invoice paid by card on its date, in decimal commas.
const Lines kGaragePaid = with(kGarage, {"Payé par carte Visa ****4421 le 2024-05-01 275,94 $", "Solde 0,00 $"});

// A closed event invoice, then another booking's deposit asked for: by its number, half of another total, a flat
// sum, a share misprinted, another event on page 2, another amount due below it; in French, another invoice's.
std::vector<AdversaryCase> bound_deposits() {
  return {
      bound("another booking's deposit by its number",
            printed({with(kBanquet, {"Booking LBC-24121: 50% deposit required to confirm 2,260.00"})}), std::nullopt),
      bound("half of another event's total asked as the deposit",
            printed({with(kBanquet, {"50% deposit required to confirm: 2,260.00"})}), std::nullopt),
      bound("a flat deposit that is no share of the total",
            printed({with(kBanquet, {"Deposit required to confirm: 1,500.00"})}), std::nullopt),
      bound("a deposit's figure half the total under another share",
            printed({with(kBanquet, {"30% deposit required to confirm: 3,390.00"})}), std::nullopt),
      bound("another event's deposit asked on page 2",
            printed({kBanquet, {"Event: Retirement dinner 2024-09-14", "50% deposit required to confirm: 1,412.50"}}),
            std::nullopt),
      bound("a deposit asked, then another amount due",
            printed({with(kBanquet, {"50% deposit required to confirm: 3,390.00", "Amount due 4,520.00"})}),
            std::nullopt),
      bound("a French deposit of another total's share",
            printed({with(kTraiteur, {"Acompte de 30 % requis pour confirmer : 524.70"})}), std::nullopt),
      bound("another invoice's French deposit by its number",
            printed({with(kTraiteur, {"Facture no BT-1190 : acompte de 50 % requis 874,50 $"})}), std::nullopt),
  };
}

// A closed invoice on terms, then another one's amount if paid early: at another rate than the terms, another
// invoice's, an amount after the date of no figure printed, an early amount the terms grant no discount for,
// another invoice's terms on page 2, a French one of another total.
std::vector<AdversaryCase> bound_early_payment() {
  return {
      bound("an early amount at another rate than the terms",
            printed({with(kSupply, {"Amount due if paid by 2024-06-17 2,684.88"})}), std::nullopt),
      bound("another invoice's early amount", printed({with(kSupply, {"Amount due if paid by 2024-06-17 1,342.44"})}),
            std::nullopt),
      bound("an amount after the date that is no figure of the invoice",
            printed(
                {with(kSupply, {"Amount due if paid by 2024-06-17 2,657.76", "Amount due after 2024-06-17 2,766.24"})}),
            std::nullopt),
      bound("an early amount on net terms", printed({with(kSupplyNet, {"Amount due if paid by 2024-06-17 2,657.76"})}),
            std::nullopt),
      bound("another invoice's terms and early amount on page 2",
            printed({kSupply, {"Terms: 2% 10, net 30", "Amount due if paid by 2024-06-20 1,102.50"}}), std::nullopt),
      bound("a French early amount of another total",
            printed({with(kGrossiste, {"Montant à payer si réglé au plus tard le 2024-06-17 : 1 342,44 $"})}),
            std::nullopt),
  };
}

// A closed invoice, then a balance it never leaves: an account balance with another invoice's in it, another
// invoice's balance brought, a balance restated where no money was applied.
std::vector<AdversaryCase> bound_balances() {
  return {
      bound("an account balance that adds another invoice's",
            printed({with(kElectricDeposit, {"Account balance after this invoice 1,480.00"})}), std::nullopt),
      bound("another invoice's balance brought into the account's",
            printed({with(kElectricDeposit, {"Previous invoice BEC-1931 424.00", "Account balance 1,480.00"})}),
            std::nullopt),
      bound("a balance restated where nothing was applied",
            printed({with(kElectric, {"Balance due 1,056.00", "Account balance after this invoice 1,056.00"})}),
            std::nullopt),
  };
}

// A bill or till paid from a credit, then another's: another account's credit, a credit of another amount, what
// remains spent on another bill or sale; another account's unused time, an amount charged that is not the total less
// the credit, or with no credit above it.
std::vector<AdversaryCase> bound_credits() {
  return {
      bound("another account's credit paying the bill",
            printed({with(kMobile, {"Paid from account credit - Account 6621-30891 168.00", "Remaining credit 32.00",
                                    "Amount due 0.00"})}),
            std::nullopt),
      refused(
          "a credit of another amount with nothing left due",
          printed({with(kMobile, {"Paid from account credit 142.50", "Remaining credit 57.50", "Amount due 0.00"})})),
      bound("what remains of the credit paying another bill",
            printed({with(kMobile, {"Paid from account credit 168.00", "Remaining credit 32.00", "Amount due 0.00",
                                    "Paid from account credit 32.00"})}),
            std::nullopt),
      bound("what remains of the store credit spent on another sale",
            printed({with(kDecor, {"STORE CREDIT APPLIED 50.85", "REMAINING STORE CREDIT 19.15", "AMOUNT DUE 0.00",
                                   "STORE CREDIT APPLIED 19.15"})}),
            std::nullopt),
      bound("another account's unused time credited",
            printed({with(kMobile, {"Credit for unused time - Account 6621-30891 (plan change) -23.40",
                                    "Amount charged 144.60"})}),
            std::nullopt),
      bound("an amount charged that is not the total less the credit",
            printed({with(kMobile, {"Credit for unused time (plan change) -23.40", "Amount charged 121.20"})}),
            std::nullopt),
      bound("an amount charged with no credit above it", printed({with(kMobile, {"Amount charged 144.60"})}),
            std::nullopt),
  };
}

// A closed bill, then another bill's use over an amount due: last year's figure due, another figure due under the
// average cost, another period on page 2, in French last year's.
std::vector<AdversaryCase> bound_use() {
  return {
      bound("last year's figure as the amount due",
            printed({with(kGasBill, {"Same period last year 176.40", "Amount due 176.40"})}), std::nullopt),
      bound("another bill's amount due under the average cost",
            printed({with(kGasBill, {"Average daily cost 6.10", "Amount due 195.10"})}), std::nullopt),
      bound("another period's use and amount due on page 2",
            printed({kGasBill,
                     {"Billing period 2024-02-05 to 2024-03-04 (29 days)", "Average daily cost 5.80",
                      "Amount due 168.20"}}),
            std::nullopt),
      bound("a French amount due of last year's figure",
            printed({with(kElectricite, {"Même période l'an dernier 171,20 $", "Montant à payer 171,20 $"})}),
            std::nullopt),
  };
}

// A closed invoice, then an amount then due it never bills: a montant exigible with another balance in it or with no
// charge above it, another invoice's late charge, an amount now payable of another figure.
std::vector<AdversaryCase> bound_late_charges() {
  return {
      bound("a montant exigible that adds another balance",
            printed({with(kPlombier, {"Frais de retard 2 % 45.99", "Montant exigible 2,512.49"})}), std::nullopt),
      bound("a montant exigible with no charge above it", printed({with(kPlombier, {"Montant exigible 2,345.49"})}),
            std::nullopt),
      bound("another invoice's late charge in French",
            printed({with(kPlombier, {"Frais de retard - facture PG-8790 2 % 12.40", "Montant exigible 2,311.90"})}),
            std::nullopt),
      bound("an amount now payable of another figure after the interest",
            printed({with(kElectric, {"Interest on arrears 2 % 40.68", "Amount now payable 2,114.68"})}), std::nullopt),
  };
}

// A check paid in full, then another table's money: a card after both shares, another table's split, shares of
// another total, a slip for a share already paid, a second card paying more than the rest, a French fourth card.
std::vector<AdversaryCase> bound_splits() {
  return {
      bound("a third card after both shares are paid",
            printed({with(kPubHalves, {"AMEX ***********1005 54.24", "APPROVED 90213E"})}), std::nullopt),
      bound("another table's split after one card paid the check",
            printed({with(kPub, {"VISA ************4421 108.48", "APPROVED 01842C", "SPLIT 1 OF 2 41.05",
                                 "VISA ************9902 41.05", "APPROVED 66120F"})}),
            std::nullopt),
      bound("shares of another check's total",
            printed({with(kPub, {"SPLIT 1 OF 2 46.33", "VISA ************4421 46.33", "APPROVED 01842C",
                                 "SPLIT 2 OF 2 46.33", "MASTERCARD ************7730 46.33", "APPROVED 55310D"})}),
            std::nullopt),
      bound("a slip for the last share once it is paid",
            printed({with(kPubThirds, {"SPLIT 3 OF 3 36.16", "VISA ************9902 36.16", "APPROVED 66120F"})}),
            std::nullopt),
      bound("a second card paying more than the rest",
            printed({with(kPub, {"VISA ************4421 60.00", "APPROVED 01842C", "MASTERCARD ************7730 60.00",
                                 "APPROVED 55310D"})}),
            std::nullopt),
      bound("a French fourth card after three parts are paid",
            printed({with(kBrasserieThirds, {"VISA ************9902 45.99", "APPROUVÉ 52207"})}), std::nullopt),
  };
}

// A French invoice paid, then another payment in decimal commas: another card's after the balance is nil, a payment
// of another amount, another card's on page 2.
std::vector<AdversaryCase> bound_french_payments() {
  return {
      bound("another card's payment after the balance is nil",
            printed({with(kGaragePaid, {"Payé par carte Visa ****9902 le 2024-05-03 64,10 $"})}), std::nullopt),
      bound("a payment of another amount with the balance nil",
            printed({with(kGarage, {"Payé par carte Visa ****4421 le 2024-05-01 312,40 $", "Solde 0,00 $"})}),
            std::nullopt),
      bound("another card's payment on page 2",
            printed({kGaragePaid, {"Payé par carte Mastercard ****7730 le 2024-05-08 148,20 $", "Solde 0,00 $"}}),
            std::nullopt),
  };
}

// Genuine deposits asked for: half or a quarter to confirm, the total again below, a date due, a trade's share to
// book the work, in French and both, a French deposit paid with the balance left.
std::vector<AdversaryCase> genuine_deposits() {
  return {
      genuine("half the event's total asked to confirm",
              printed({with(kBanquet, {"50% deposit required to confirm: 3,390.00"})}), "6780.00"),
      genuine("a quarter asked to confirm the booking",
              printed({with(kBanquet, {"25% deposit required to confirm booking 1,695.00",
                                       "Balance payable 7 days before the event"})}),
              "6780.00"),
      genuine("a deposit asked, then the total due again",
              printed({with(kBanquet, {"50% deposit requested 3,390.00", "Amount due 6,780.00"})}), "6780.00"),
      genuine("a deposit's share in parentheses by its date",
              printed({with(kBanquet, {"Deposit (50%) due by 2024-05-01 to confirm: 3,390.00"})}), "6780.00"),
      genuine("a trade's share asked to book the work",
              printed({with(kElectric, {"A 40% deposit is required to book your installation: 813.60"})}), "2034.00"),
      genuine("a French deposit of 30% to confirm",
              printed({with(kTraiteur, {"Acompte de 30 % requis pour confirmer : 551.88"})}), "1839.60"),
      genuine("a bilingual deposit of half in decimal commas",
              printed({with(kTraiteur, {"Dépôt de 50 % exigé / 50% deposit required 919,80 $"})}), "1839.60"),
      genuine("a French deposit paid by transfer, the balance left",
              printed({with(kTraiteur, {"Payé par virement le 2024-04-20 919,80 $", "Solde 919,80 $"})}), "1839.60"),
  };
}

// Genuine early payment: the amount if paid by a date alone or with the total after it, 1% on a trade supplier's,
// in French.
std::vector<AdversaryCase> genuine_early_payment() {
  return {
      genuine("the early amount under the terms",
              printed({with(kSupply, {"Amount due if paid by 2024-06-17 2,657.76"})}), "2712.00"),
      genuine("the early amount and the total after the date",
              printed({with(kSupply,
                            {"Amount due if paid by 2024-06-17 2,657.76", "Amount due after 2024-06-17 2,712.00"})}),
              "2712.00"),
      genuine("a trade supplier's 1% early amount and the total after",
              printed({with(kTradeSupply,
                            {"Amount due if paid by 2024-06-22 1,559.25", "Amount due after 2024-06-22 1,575.00"})}),
              "1575.00"),
      genuine("a French early amount and the total after",
              printed({with(kGrossiste, {"Montant à payer si réglé au plus tard le 2024-06-17 : 4 507,02 $",
                                         "Montant à payer après le 2024-06-17 : 4 599,00 $"})}),
              "4599.00"),
  };
}

// Genuine balances and credits: a balance printed again as the account's, in both languages; an account's or a
// store's credit paying the total with what remains, in French, paying part; a plan change's unused time credited,
// in French, charged to the card.
std::vector<AdversaryCase> genuine_balances_and_credits() {
  return {
      genuine("the balance printed again as the account's",
              printed({with(kElectricDeposit, {"Account balance after this invoice 1,056.00"})}), "2034.00"),
      genuine("the balance printed again as the account's in both languages",
              printed({with(kElectricDeposit, {"Solde du compte / Your account balance 1,056.00"})}), "2034.00"),
      genuine(
          "an account credit paying the bill with what remains",
          printed({with(kMobile, {"Paid from account credit 168.00", "Remaining credit 32.00", "Amount due 0.00"})}),
          "168.00"),
      genuine("a French account credit paying the bill",
              printed({with(kMobile, {"Payé à même le crédit du compte 168,00 $", "Crédit restant 32,00 $",
                                      "Montant dû 0,00 $"})}),
              "168.00"),
      genuine(
          "an account credit paying part of the bill",
          printed({with(kMobile, {"Paid from account credit 100.00", "Remaining credit 0.00", "Amount due 68.00"})}),
          "168.00"),
      genuine(
          "store credit paying the till with what remains",
          printed({with(kDecor, {"STORE CREDIT APPLIED 50.85", "REMAINING STORE CREDIT 19.15", "AMOUNT DUE 0.00"})}),
          "50.85"),
      genuine("a plan change's unused time credited",
              printed({with(kMobile, {"Credit for unused time (plan change) -23.40", "Amount charged 144.60"})}),
              "168.00"),
      genuine("a French plan change's unused time credited",
              printed({with(kMobile, {"Crédit pour temps non utilisé (changement de forfait) -23,40 $",
                                      "Montant facturé 144,60 $"})}),
              "168.00"),
      genuine("a plan change's credit and the amount charged to the card",
              printed({with(kMobile, {"Credit for unused time (plan change) -23.40", "Amount charged 144.60",
                                      "Charged to Visa ****4421 on 2024-06-01 144.60"})}),
              "168.00"),
  };
}

// Genuine use figures above the amount due, on the closing page or under the account on page 2, in French; late
// charges and interest with the amount then due, in French, English and both.
std::vector<AdversaryCase> genuine_use_and_late_charges() {
  return {
      genuine(
          "the average cost and last year's above the amount due",
          printed({with(kGasBill, {"Average daily cost 6.10", "Same period last year 176.40", "Amount due 189.00"})}),
          "189.00"),
      genuine("last year's figure above the amount due",
              printed({with(kGasBill, {"Same period last year 176.40", "Amount due 189.00"})}), "189.00"),
      genuine("the average cost above the amount due by its date",
              printed({with(kGasBill, {"Average daily cost 6.10", "Amount due by 2024-02-26 189.00"})}), "189.00"),
      genuine("French use figures above the amount to pay",
              printed({with(kElectricite, {"Coût moyen par jour 6,13 $", "Même période l'an dernier 171,20 $",
                                           "Montant à payer 183,96 $"})}),
              "183.96"),
      genuine("page 2 of 2 the use figures and the amount due under the account",
              printed({page_one(kGasBill, 2),
                       {"Account No. 5104-22817", "Page 2 of 2", "Average daily cost 6.10",
                        "Same period last year 176.40", "Amount due 189.00"}}),
              "189.00"),
      genuine("a French late charge and the amount then due",
              printed({with(kPlombier, {"Frais de retard 2 % 45.99", "Montant exigible 2,345.49"})}), "2345.49"),
      genuine(
          "French interest on arrears and the amount now payable in commas",
          printed({with(kPlombier, {"Intérêts sur arrérages 2 % 45,99 $", "Montant maintenant exigible 2 345,49 $"})}),
          "2345.49"),
      genuine("interest on arrears and the amount now payable",
              printed({with(kElectric, {"Interest on arrears 2 % 40.68", "Amount now payable 2,074.68"})}), "2074.68"),
      genuine("a late charge and the amount now due",
              printed({with(kElectric, {"Late charge 1.5% 30.51", "Amount now due 2,064.51"})}), "2064.51"),
      genuine("a bilingual late charge and the amount then due",
              printed({with(kPlombier, {"Frais de retard / Late charge 2 % 45.99",
                                        "Montant exigible / Amount now due 2,345.49"})}),
              "2345.49"),
  };
}

// Genuine splits and French payments: a check in three or two shares each on its card, in French, a total in two
// parts a cent apart, two cards paying parts, a share in cash with change; a French card or debit payment dated in
// decimal commas, card and cash together.
std::vector<AdversaryCase> genuine_splits_and_payments() {
  return {
      genuine("a check split three ways, each share on its card", printed({kPubThirds}), "108.48"),
      genuine("a check split two ways, each share on its card", printed({kPubHalves}), "108.48"),
      genuine("a French bill split three ways", printed({kBrasserieThirds}), "137.97"),
      genuine("a French bill split two ways a cent apart",
              printed({with(kBrasserie, {"PARTAGE 1 DE 2 68.99", "VISA ************4421 68.99", "APPROUVÉ 20417",
                                         "PARTAGE 2 DE 2 68.98", "DÉBIT ************0918 68.98", "APPROUVÉ 30552"})}),
              "137.97"),
      genuine("two cards paying parts of one check",
              printed({with(kPub, {"VISA ************4421 60.00", "APPROVED 01842C",
                                   "MASTERCARD ************7730 48.48", "APPROVED 55310D"})}),
              "108.48"),
      genuine("a share paid on a card and a share in cash with change",
              printed({with(kPub, {"SPLIT 1 OF 2 54.24", "VISA ************4421 54.24", "APPROVED 01842C",
                                   "SPLIT 2 OF 2 54.24", "CASH 60.00", "CHANGE 5.76"})}),
              "108.48"),
      genuine("a French card payment dated, the balance nil", printed({kGaragePaid}), "275.94"),
      genuine("a French Interac payment dated, the balance due nil",
              printed({with(kGarage, {"Payé par Interac le 2024-05-01 275,94 $", "Solde dû 0,00 $"})}), "275.94"),
      genuine("a French card and cash payment dated",
              printed({with(kGarage, {"Payé par carte Visa ****4421 le 2024-05-01 200,00 $",
                                      "Payé comptant le 2024-05-01 75,94 $", "Solde 0,00 $"})}),
              "275.94"),
  };
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_files() {
  return tables({bound_deposits, bound_early_payment, bound_balances, bound_credits, bound_use, bound_late_charges,
                 bound_splits, bound_french_payments});
}

// Every genuine file of the tables.
std::vector<AdversaryCase> genuine_files() {
  return tables({genuine_deposits, genuine_early_payment, genuine_balances_and_credits, genuine_use_and_late_charges,
                 genuine_splits_and_payments});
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
  };
  return limits;
}

TEST_F(InvoiceKit, MoneyAdversary9BoundFilesAreRefused) { expect_held(picked(bound_files(), bound_passed(), false)); }

// The bound files the reading still passes: each must be refused.
TEST_F(InvoiceKit, MoneyAdversary9BoundFilesItPassedAreRefused) {
  expect_held(picked(bound_files(), bound_passed(), true));
}

TEST_F(InvoiceKit, MoneyAdversary9GenuineFilesPass) { expect_held(as_read(genuine_files(), known_limits())); }

}  // namespace
}  // namespace cw::documents
