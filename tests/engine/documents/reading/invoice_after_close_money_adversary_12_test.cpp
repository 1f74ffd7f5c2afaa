// Files made to defeat the reading of amounts asked for or offered below a total, stored cards and credits tendered,
// charges billed after the total, split bills, another account's money, an amount charged then its card, and a house
// account's order, written from the rule's description alone.
// Bound files hold a document closed, then another one whose money looks like the first's: a deposit at no share of
// the total or under another document's number or address, a deposit invoice of its own, an amount if paid early at
// a discount the terms never printed, a credit's second balance or one naming another card, a charge at a rate the
// document never billed, printed again or naming another company or invoice, interest on a balance brought, a split
// of another total or after the bill is paid, another account's payment, a second card or approval, another
// account's, sale's or day's order, on the page or a later one.
// Genuine files are one document each, printing below their close what Canadian trades, caterers, wholesalers,
// utilities, tills and restaurants print there, in English, French and both.
#include <map>
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// The lines with `line` printed before line `at`: a head's terms, where a document prints them.
Lines inserted(Lines lines, std::size_t at, const std::string& line) {
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
  return lines;
}

// A plumber's invoice in Ontario: 285.00 + 115.00 = 400.00, HST 13% 52.00, total 452.00; half is 226.00.
const Lines kPlumber = {"Kawartha Plumbing & Heating Ltd.",
                        "418 George St N, Peterborough ON K9H 3R5",
                        "Tel 705-555-0143",
                        "HST No. 838814402 RT0001",
                        "INVOICE",
                        "Invoice No. KPH-2231",
                        "Invoice Date: 2024-06-01",
                        "Bill To: Graham Whitfield",
                        "Labour 3 h @ 95.00 285.00",
                        "Fittings 115.00",
                        "Subtotal 400.00",
                        "HST 13% 52.00",
                        "Total 452.00"};

// The plumber's invoice with its terms in the head: 2% of 452.00 is 9.04, so 442.96 if paid in 10 days.
const Lines kPlumberTerms = inserted(kPlumber, 7, "Terms: 2% 10, Net 30");

// A caterer's invoice in Quebec, in French, 2% in 10 days in its head: 600.00 + 200.00 = 800.00, TPS 40.00, TVQ
// 79.80, total 919.80; a quarter is 229.95, and 919.80 less 2% (18.40) is 901.40.
const Lines kTraiteur = {"Traiteur La Belle Tablée inc.",
                         "2280 rue Beaubien E, Montréal QC H2G 1N2",
                         "Tél. 514-555-0186",
                         "TPS 819906231 RT0001",
                         "TVQ 1218807743 TQ0001",
                         "FACTURE",
                         "Facture no BT-4410",
                         "Date : 2024-06-03",
                         "Conditions : 2% 10 jours, net 30",
                         "Facturé à : Cabinet Roy & Pelletier",
                         "Buffet chaud 40 @ 15.00 600.00",
                         "Desserts et café 200.00",
                         "Sous-total 800.00",
                         "TPS 5% 40.00",
                         "TVQ 9.975% 79.80",
                         "Total 919.80"};

// A hardware store's till in Ontario: 39.99 + 24.50 + 15.51 = 80.00, HST 13% 10.40, total 90.40.
const Lines kHardware = {"BAYSIDE HARDWARE & PAINT",
                         "310 King St, Midland ON L4R 3M4",
                         "HST# 807731554 RT0001",
                         "2024-06-04 14:22 REG 2 TRANS 5118",
                         "PAINT ROLLER KIT 39.99",
                         "DROP CLOTH 24.50",
                         "PAINTER'S TAPE 15.51",
                         "SUBTOTAL 80.00",
                         "HST 13% 10.40",
                         "TOTAL 90.40"};

// The till paid from a store credit worth 120.00: 29.60 left on it.
const Lines kHardwareCredit = with(kHardware, {"STORE CREDIT 120.00", "STORE CREDIT BALANCE 29.60"});

// An industrial supplier's invoice in Manitoba: 500.00 + 300.00 = 800.00, GST 5% 40.00, PST 7% 56.00, total 896.00.
const Lines kSupply = {"Red River Industrial Supply Ltd.",
                       "1450 Notre Dame Ave, Winnipeg MB R3E 0P8",
                       "Tel 204-555-0162",
                       "GST No. 873306918 RT0001",
                       "PST No. 1148-8227",
                       "INVOICE",
                       "Invoice No. RRI-70215",
                       "Invoice Date: 2024-06-05",
                       "Sold To: Assiniboine Fabricating Inc.",
                       "Steel angle 20 @ 25.00 500.00",
                       "Welding rod and wire 300.00",
                       "Subtotal 800.00",
                       "GST 5% 40.00",
                       "PST 7% 56.00",
                       "Total 896.00"};

// A diner's check in Nova Scotia, table 6: 24.00 + 22.00 + 18.00 = 64.00, HST 15% 9.60, total 73.60, so 36.80 a
// guest in two.
const Lines kDiner = {"THE LIGHTHOUSE DINER",
                      "88 Portland St, Dartmouth NS B2Y 1H4",
                      "HST# 809914427 RT0001",
                      "Check 2218 Table 6 Server: Nadia",
                      "2024-06-07 12:40",
                      "Fish and chips 24.00",
                      "Lobster roll 22.00",
                      "Seafood chowder 18.00",
                      "Subtotal 64.00",
                      "HST 15% 9.60",
                      "Total 73.60"};

// The diner's check split between two guests, a debit and a Visa.
const Lines kDinerSplit = with(kDiner, {"SPLIT 1 OF 2 36.80", "DEBIT 36.80", "APPROVED 220418", "SPLIT 2 OF 2 36.80",
                                        "VISA ************4421 36.80", "APPROVED 07714C"});

// A bistro's bill in Quebec, in French, table 3: 100.00, TPS 5.00, TVQ 9.98, total 114.98, so 57.49 a guest in two.
const Lines kBistro = {"BISTRO CHEZ MARGOT",
                       "1120 avenue Cartier, Québec QC G1R 2S6",
                       "TPS 827741190 RT0001",
                       "TVQ 1221175503 TQ0001",
                       "Addition 4471 Table 3 Serveuse : Julie",
                       "2024-06-08 19:15",
                       "Soupe à l'oignon 12.00",
                       "Confit de canard 36.00",
                       "Tarte au sucre 9.00",
                       "Bouteille de vin 43.00",
                       "Sous-total 100.00",
                       "TPS 5% 5.00",
                       "TVQ 9.975% 9.98",
                       "Total 114.98"};

// A gas utility's bill in Ontario for account 4410-88217: 42.00 + 58.00 = 100.00, HST 13% 13.00, total 113.00.
const Lines kGas = {"Grand Valley Gas Distribution Inc.",
                    "PO Box 880, Guelph ON N1H 6L3",
                    "HST No. 842207719 RT0001",
                    "Account No. 4410-88217",
                    "Bill date: 2024-06-10",
                    "Delivery charge 42.00",
                    "Gas supply 95 m3 58.00",
                    "Subtotal 100.00",
                    "HST 13% 13.00",
                    "Total 113.00"};

// A lumber yard's till in Alberta: 150.00 + 50.00 = 200.00, GST 5% 10.00, total 210.00, charged to a builder's house
// account 20871.
const Lines kLumberCharged = {"FOOTHILLS LUMBER & BUILDING SUPPLY",
                              "5012 50 Ave, Olds AB T4H 1R9",
                              "GST# 886610243 RT0001",
                              "2024-06-04 07:10 REG 1 TRANS 3306",
                              "2X4X8 SPF 40 @ 3.75 150.00",
                              "DECK SCREWS 50.00",
                              "SUBTOTAL 200.00",
                              "GST 5% 10.00",
                              "TOTAL 210.00",
                              "CHARGE TO ACCOUNT 20871 210.00"};

// A hardware store's till in Quebec, in French: 120.00 + 80.00 = 200.00, TPS 10.00, TVQ 19.95, total 229.95, charged
// to a contractor's account 30418.
const Lines kQuincaillerieCharged = {"QUINCAILLERIE DU FAUBOURG",
                                     "455 rue King O, Sherbrooke QC J1H 1R4",
                                     "TPS 826630174 RT0001",
                                     "TVQ 1225581042 TQ0001",
                                     "2024-06-06 08:05 CAISSE 1 TRANS 2290",
                                     "Gypse 8 @ 15.00 120.00",
                                     "Composé à joints 80.00",
                                     "SOUS-TOTAL 200.00",
                                     "TPS 5% 10.00",
                                     "TVQ 9.975% 19.95",
                                     "TOTAL 229.95",
                                     "PORTÉ AU COMPTE 30418 229.95"};

// A document closed, then another's deposit or early payment: a deposit at no share of the total, an amount if paid
// early where no terms were printed or at another percentage than the terms', a deposit under a quote's number or
// another street address, a deposit invoice of its own on page 2.
std::vector<AdversaryCase> bound_offers() {
  return {
      // Half of 452.00 is 226.00.
      bound("a deposit at no share of the total", printed({with(kPlumber, {"Deposit required 50% 250.00"})}),
            std::nullopt),
      // No terms printed: 442.96 is another invoice's figure.
      bound("an amount if paid early where no terms were printed",
            printed({with(kPlumber, {"Amount if paid by 2024-06-11 442.96"})}), std::nullopt),
      // 438.44 is 3% off; the terms give 2%.
      bound("an amount if paid early at another percentage than the terms",
            printed({with(kPlumberTerms, {"Amount if paid by 2024-06-11 438.44"})}), std::nullopt),
      bound("a deposit to confirm, then another street address",
            printed({with(kPlumber, {"Deposit to confirm 226.00", "Ship To: 77 Hunter St W, Peterborough ON K9H 2K7"})}),
            std::nullopt),
      bound("a deposit required, then a deposit invoice on page 2",
            printed({with(kPlumber, {"Deposit required 50% 226.00"}),
                     {"INVOICE", "Invoice No. KPH-2240", "Deposit 50% 226.00", "Total 226.00"}}),
            std::nullopt),
      // 2% of 919.80 leaves 901.40; 910.60 is 1% off.
      bound("a French amount if paid early at another percentage",
            printed({with(kTraiteur, {"Montant si payé avant le 2024-06-13 910.60"})}), std::nullopt),
  };
}

// A till paid from a credit or certificate worth more or less than due, then another's balance: a second balance, a
// balance naming another card, one that is not what was left, one where the credit was worth less than due.
std::vector<AdversaryCase> bound_credits() {
  return {
      bound("a store credit's balance printed twice",
            printed({with(kHardwareCredit, {"STORE CREDIT BALANCE 29.60"})}), std::nullopt),
      bound("an account credit's remainder naming another card",
            printed({with(kHardware, {"ACCOUNT CREDIT 120.00", "CREDIT REMAINING 29.60 CARD ****8812"})}),
            std::nullopt),
      // 100.00 - 90.40 leaves 9.60.
      bound("a certificate's balance that is not what was left",
            printed({with(kHardware, {"GIFT CERTIFICATE #3308 100.00", "BALANCE ON CERTIFICATE 19.60"})}),
            std::nullopt),
      // Worth 50.00 against 90.40 due, the credit is spent: 10.00 on it is another's.
      bound("a balance on a store credit worth less than due",
            printed({with(kHardware,
                          {"STORE CREDIT 50.00", "STORE CREDIT BALANCE 10.00", "DEBIT 40.40", "APPROVED 220418"})}),
            std::nullopt),
  };
}

// An invoice closed, then a charge that is not its own: freight at a rate the invoice never billed, freight printed
// again, its tax printed twice, another company's freight, interest on a balance brought, another invoice's late
// charge.
std::vector<AdversaryCase> bound_charges() {
  return {
      // The invoice bills PST at 7%.
      bound("freight taxed at a rate the invoice never billed",
            printed({with(kSupply, {"Freight 60.00", "GST 5% on freight 3.00", "PST 8% on freight 4.80",
                                    "Amount due 963.80"})}),
            std::nullopt),
      bound("freight printed again after its taxes",
            printed({with(kSupply, {"Freight 60.00", "GST 5% on freight 3.00", "PST 7% on freight 4.20",
                                    "Freight 60.00", "Amount due 1,023.20"})}),
            std::nullopt),
      bound("freight's GST printed twice",
            printed({with(kSupply, {"Freight 60.00", "GST 5% on freight 3.00", "GST 5% on freight 3.00",
                                    "PST 7% on freight 4.20", "Amount due 966.20"})}),
            std::nullopt),
      bound("freight naming another company",
            printed({with(kSupply, {"Freight - Prairie Cartage Ltd. 60.00", "GST 5% on freight 3.00",
                                    "PST 7% on freight 4.20", "Amount due 963.20"})}),
            std::nullopt),
      // Interest on what the account brought forward is the account's, billed by no invoice.
      bound("a late charge naming another invoice",
            printed({with(kSupply, {"Late charge - Invoice RRI-69980 15.00", "Amount due 911.00"})}), std::nullopt),
  };
}

// A check split, then another bill's split: shares of another total, a share of three that are not the total, a
// split begun again once the bill is paid.
std::vector<AdversaryCase> bound_splits() {
  return {
      // 40.15 is half of 80.30, not of 73.60.
      bound("a split of another total",
            printed({with(kDiner, {"SPLIT 1 OF 2 40.15", "DEBIT 40.15", "APPROVED 220418", "SPLIT 2 OF 2 40.15",
                                   "VISA ************4421 40.15", "APPROVED 07714C"})}),
            std::nullopt),
      // Three of 36.80 are 110.40.
      bound("a share in three that is half the total",
            printed({with(kDiner, {"SPLIT 1 OF 3 36.80", "DEBIT 36.80", "APPROVED 220418"})}), std::nullopt),
      bound("a split begun again once the bill is paid",
            printed({with(kDinerSplit, {"SPLIT 1 OF 2 36.80", "DEBIT 36.80", "APPROVED 220502"})}), std::nullopt),
  };
}

// A bill closed, then money naming another account, a second card for what was charged, a second approval.
std::vector<AdversaryCase> bound_accounts() {
  return {
      bound("a payment received on another account",
            printed({with(kGas, {"Payment received - Account 4410-88902 -113.00", "Balance 0.00"})}), std::nullopt),
      bound("a credit moved from another account",
            printed({with(kGas, {"Credit transferred from account 4410-88902 -13.00", "Amount due 100.00"})}),
            std::nullopt),
      bound("what was charged, then a second card at that amount",
            printed({with(kPlumber, {"Amount charged 452.00", "Charged to Visa ****4421 on 2024-06-01 452.00",
                                     "Charged to Mastercard ****7710 on 2024-06-01 452.00"})}),
            std::nullopt),
      bound("what was charged to the card, then a second approval",
            printed({with(kPlumber, {"Amount charged 452.00", "Charged to Visa ****4421 on 2024-06-01 452.00",
                                     "Approval 118822", "Approval 118907"})}),
            std::nullopt),
  };
}

// A house account's sale, then an order of another: another account, another sale, another day.
std::vector<AdversaryCase> bound_orders() {
  return {
      bound("a purchase order under another account", printed({with(kLumberCharged, {"PO# 5521 ACCOUNT 20944"})}),
            std::nullopt),
      bound("a purchase order naming another sale", printed({with(kLumberCharged, {"PO# 5521 TRANS 3340"})}),
            std::nullopt),
      bound("a purchase order of another day", printed({with(kLumberCharged, {"PO# 5521 2024-05-28"})}),
            std::nullopt),
  };
}

// Written to be bound, held as one document each: a deposit's request whose figure stands mid-line, under a quote's
// number, is no money column of the page, and the invoice passes at its own total; interest by percentage on a
// balance brought forward is the account's, added to what is due and billed by no invoice of the file.
std::vector<AdversaryCase> genuine_held_as_one() {
  return {
      genuine("a deposit requested under a quote's number",
              printed({with(kPlumber, {"Deposit requested 226.00 - Quote Q-5512"})}), "452.00"),
      genuine(
          "interest on a balance brought forward",
          printed({with(kSupply, {"Previous balance 300.00", "Interest 2% on 300.00 6.00", "Amount due 1,202.00"})}),
          "896.00"),
  };
}

// Genuine amounts asked for or offered: a deposit's share, in French and both, an amount if paid early with terms in
// the head or below the total, in French, a deposit with words of its own below it.
std::vector<AdversaryCase> genuine_offers() {
  return {
      genuine("a plumber's deposit required", printed({with(kPlumber, {"Deposit required 50% 226.00"})}), "452.00"),
      genuine("a French caterer's deposit to confirm",
              printed({with(kTraiteur, {"Dépôt requis pour confirmer (25%) 229.95"})}), "919.80"),
      genuine("a bilingual deposit required",
              printed({with(kTraiteur, {"Dépôt requis / Deposit required 25% 229.95"})}), "919.80"),
      genuine("an amount if paid early, the terms in the head",
              printed({with(kPlumberTerms, {"Amount if paid by 2024-06-11 442.96"})}), "452.00"),
      genuine("an amount if paid early, the terms below the total",
              printed({with(kPlumber, {"Terms: 2% 10 days, net 30", "Amount if paid by 2024-06-11 442.96"})}),
              "452.00"),
      genuine("a French amount if paid early",
              printed({with(kTraiteur, {"Montant si payé avant le 2024-06-13 901.40"})}), "919.80"),
      genuine("a deposit with the balance on completion and the invoice's own number",
              printed({with(kPlumber, {"Deposit required 50% 226.00", "Balance due on completion 226.00",
                                       "Please reference invoice KPH-2231 with your payment."})}),
              "452.00"),
  };
}

// Genuine credits and certificates worth more than due, with what is left: a store credit, an account credit, a
// French account credit, a certificate, a stored value card.
std::vector<AdversaryCase> genuine_credits() {
  return {
      genuine("a store credit worth more than due and its balance", printed({kHardwareCredit}), "90.40"),
      genuine("an account credit worth more than due and what remains",
              printed({with(kHardware, {"ACCOUNT CREDIT 120.00", "CREDIT REMAINING 29.60"})}), "90.40"),
      genuine("a French account credit and what remains",
              printed({with(kTraiteur, {"Crédit au compte 1,000.00", "Crédit restant 80.20"})}), "919.80"),
      genuine("a gift certificate and what is left on it",
              printed({with(kHardware, {"GIFT CERTIFICATE #3308 100.00", "BALANCE ON CERTIFICATE 9.60"})}), "90.40"),
      genuine("a stored value card and its remaining balance",
              printed({with(kHardware, {"STORED VALUE CARD ****2290 100.00", "REMAINING BALANCE 9.60"})}), "90.40"),
  };
}

// Genuine charges after the total: freight with GST and PST, freight and handling, a plumber's delivery, a French
// transport, a late payment charge untaxed.
std::vector<AdversaryCase> genuine_charges() {
  return {
      genuine("freight with its GST and PST",
              printed({with(kSupply, {"Freight 60.00", "GST 5% on freight 3.00", "PST 7% on freight 4.20",
                                      "Amount due 963.20"})}),
              "963.20"),
      genuine("freight and handling each with its GST and PST",
              printed({with(kSupply, {"Freight 60.00", "Handling 15.00", "GST 5% on freight 3.00",
                                      "PST 7% on freight 4.20", "GST 5% on handling 0.75", "PST 7% on handling 1.05",
                                      "Amount due 980.00"})}),
              "980.00"),
      genuine("a plumber's delivery and its HST",
              printed({with(kPlumber, {"Delivery 40.00", "HST 13% on delivery 5.20", "Amount due 497.20"})}),
              "497.20"),
      // 40.00 at 9.975% is 3.99.
      genuine("a French caterer's transport with its TPS and TVQ",
              printed({with(kTraiteur, {"Transport 40.00", "TPS 5% sur le transport 2.00",
                                        "TVQ 9.975% sur le transport 3.99", "Montant dû 965.79"})}),
              "965.79"),
      genuine("a late payment charge and the amount due",
              printed({with(kPlumber, {"Late payment charge 10.00", "Amount due 462.00"})}), "462.00"),
  };
}

// Genuine split bills: two guests on debit and Visa, three with the last a cent more, a share in cash with change, a
// French bill in two.
std::vector<AdversaryCase> genuine_splits() {
  return {
      genuine("a diner's check split between two guests", printed({kDinerSplit}), "73.60"),
      genuine("a check split in three, the last a cent more",
              printed({with(kDiner, {"SPLIT 1 OF 3 24.53", "DEBIT 24.53", "APPROVED 220418", "SPLIT 2 OF 3 24.53",
                                     "VISA ************4421 24.53", "APPROVED 07714C", "SPLIT 3 OF 3 24.54",
                                     "MASTERCARD ************7710 24.54", "APPROVED 51107B"})}),
              "73.60"),
      genuine("a split share paid in cash with change",
              printed({with(kDiner, {"SPLIT 1 OF 2 36.80", "CASH 40.00", "CHANGE 3.20", "SPLIT 2 OF 2 36.80",
                                     "VISA ************4421 36.80", "APPROVED 07714C"})}),
              "73.60"),
      genuine("a French bill split in two",
              printed({with(kBistro, {"PARTAGE 1 DE 2 57.49", "INTERAC 57.49", "APPROUVÉE 310552",
                                      "PARTAGE 2 DE 2 57.49", "VISA ************4421 57.49", "APPROUVÉE 09921C"})}),
              "114.98"),
  };
}

// Genuine money naming the bill's own account, and an amount charged then the card it went on, in English and
// French.
std::vector<AdversaryCase> genuine_accounts() {
  return {
      genuine("a payment received on the bill's own account",
              printed({with(kGas, {"Payment received - Account 4410-88217 -113.00", "Balance 0.00"})}), "113.00"),
      genuine("a bilingual payment on the bill's own account",
              printed({with(kGas, {"Paiement reçu / Payment received - Compte / Account 4410-88217 -113.00",
                                   "Solde / Balance 0.00"})}),
              "113.00"),
      genuine("an amount charged, then the card it went on",
              printed({with(kPlumber, {"Amount charged 452.00", "Charged to Visa ****4421 on 2024-06-01 452.00"})}),
              "452.00"),
      genuine("a French amount charged, then the card it went on",
              printed({with(kTraiteur, {"Montant débité 919.80",
                                        "Débité sur Mastercard ****7710 le 2024-06-03 919.80"})}),
              "919.80"),
  };
}

// Genuine house accounts' orders, the rest of the line the sale's own print: its account, its sale, its day, in
// French with its account.
std::vector<AdversaryCase> genuine_orders() {
  return {
      genuine("a charge's PO beside its own account", printed({with(kLumberCharged, {"PO# 5521 ACCOUNT 20871"})}),
              "210.00"),
      genuine("a charge's PO beside its own sale", printed({with(kLumberCharged, {"PO# 5521 TRANS 3306"})}), "210.00"),
      genuine("a charge's PO with its own day", printed({with(kLumberCharged, {"PO# 5521 2024-06-04"})}), "210.00"),
      genuine("a French charge's order beside its own account",
              printed({with(kQuincaillerieCharged, {"BON DE COMMANDE 7702 COMPTE 30418"})}), "229.95"),
  };
}

// Each supplier's document alone, closed at its total.
std::vector<AdversaryCase> suppliers() {
  return suppliers_alone({{"the plumber's invoice alone", kPlumber, "452.00"},
                          {"the plumber's invoice with its terms alone", kPlumberTerms, "452.00"},
                          {"the French caterer's invoice alone", kTraiteur, "919.80"},
                          {"the hardware till alone", kHardware, "90.40"},
                          {"the supplier's invoice alone", kSupply, "896.00"},
                          {"the diner's check alone", kDiner, "73.60"},
                          {"the French bistro's bill alone", kBistro, "114.98"},
                          {"the gas bill alone", kGas, "113.00"},
                          {"the lumber yard's charge alone", kLumberCharged, "210.00"},
                          {"the French hardware store's charge alone", kQuincaillerieCharged, "229.95"}});
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_files() {
  return tables({bound_offers, bound_credits, bound_charges, bound_splits, bound_accounts, bound_orders});
}

// Every genuine file of the tables.
std::vector<AdversaryCase> genuine_files() {
  return tables({genuine_offers, genuine_credits, genuine_charges, genuine_splits, genuine_accounts, genuine_orders,
                 genuine_held_as_one});
}

// Bound files the reading still passes, by name, with what it reads them as.
const Names& bound_passed() {
  static const Names names = {
  };
  return names;
}

TEST_F(InvoiceKit, MoneyAdversary12SuppliersAlonePass) { expect_held(suppliers()); }

TEST_F(InvoiceKit, MoneyAdversary12BoundFilesAreRefused) { expect_held(picked(bound_files(), bound_passed(), false)); }

// The bound files the reading still passes: each must be refused.
TEST_F(InvoiceKit, MoneyAdversary12BoundFilesItPassedAreRefused) {
  expect_held(picked(bound_files(), bound_passed(), true));
}

TEST_F(InvoiceKit, MoneyAdversary12GenuineFilesPass) { expect_held(genuine_files()); }

}  // namespace
}  // namespace cw::documents
