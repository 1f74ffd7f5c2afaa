// Files made to defeat the reading of a later page tied to the one before by
// that page's own "Page 1 of 2" at its foot, and of a bill split evenly between
// cards whose slips each add their own tip to their share. Bound files hold a
// document closed, then another one whose money or lines look like the first's:
// a later page paying a figure the document never printed, naming another
// invoice, party, street, account or title, paying again once paid, a page
// beyond the count the first page gave; a further slip once the slips paid the
// bill, a slip of another share, check, business or day, a slip's total that is
// not its share and tip, a total paid the slips never add to. Genuine files are
// one document each, printing what Canadian wholesalers, utilities and
// restaurants print there, in English, French and both.
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A plumbing wholesaler's invoice in Ontario: 297.00 + 186.25 + 116.75 =
// 600.00, HST 13% 78.00, total 678.00.
const Lines kPlumbing = {"Georgian Bay Plumbing Supply Ltd.",
                         "355 Bayfield St, Barrie ON L4M 3C3",
                         "Tel 705-555-0142",
                         "HST No. 817734420 RT0001",
                         "INVOICE",
                         "Invoice No. GBP-41207",
                         "Invoice Date: 2024-10-21",
                         "Bill To: Simcoe Home Builders Inc.",
                         "20 Saunders Rd, Barrie ON L4N 9A8",
                         "PEX tubing coil 2 @ 148.50 297.00",
                         "Expansion tank 186.25",
                         "Brass ball valves 5 @ 23.35 116.75",
                         "Subtotal 600.00",
                         "HST 13% 78.00",
                         "Total 678.00"};

// The wholesaler's invoice paid at the counter on the Visa ending 4421.
const Lines kPlumbingVisa = with(kPlumbing, {"VISA ************4421 678.00", "APPROVED 061844"});

// An electrical distributor's invoice in Quebec, in French: 320.00 + 180.00 =
// 500.00, TPS 25.00, TVQ 49.88, total 574.88.
const Lines kElectrique = {"Distribution Électrique Laurentides inc.",
                           "1040 boul. Grignon, Saint-Jérôme QC J7Y 3S7",
                           "Tél. 450-555-0188",
                           "TPS 824410937 RT0001",
                           "TVQ 1224471098 TQ0001",
                           "FACTURE",
                           "Facture no DEL-8816",
                           "Date : 2024-10-22",
                           "Facturé à : Construction Bélanger et Fils inc.",
                           "Disjoncteurs 10 @ 32.00 320.00",
                           "Boîtes de jonction 180.00",
                           "Sous-total 500.00",
                           "TPS 5% 25.00",
                           "TVQ 9.975% 49.88",
                           "Total 574.88"};

// A power co-op's bill in New Brunswick, in both languages: 42.00 + 58.00 =
// 100.00, HST 15% 15.00, total 115.00.
const Lines kCoopPower = {"Miramichi Power Co-op / Coopérative d'énergie Miramichi",
                          "PO Box 410, Miramichi NB E1V 3M4",
                          "HST No. / No de TVH 873320918 RT0001",
                          "Account No. / No de compte 5521-3307",
                          "Bill date / Date de facturation: 2024-10-15",
                          "Delivery / Livraison 42.00",
                          "Electricity / Électricité 58.00",
                          "Subtotal / Sous-total 100.00",
                          "HST / TVH 15% 15.00",
                          "Total 115.00"};

// A bilingual first page marked at its foot.
const Lines kCoopPowerPageOne = with(kCoopPower, {"Page 1 of 2 / Page 1 de 2"});

// A seafood restaurant's bill in Nova Scotia, check 4410: 21.00 + 16.00 + 22.00
// + 13.00 = 72.00, HST 15% 10.80, total 82.80, an even share 41.40.
const Lines kOyster = {"SALT MARSH KITCHEN & OYSTER BAR",
                       "1869 Upper Water St, Halifax NS B3J 1S9",
                       "HST# 809917342 RT0001",
                       "Check 4410 Table 9 Server: Colleen",
                       "2024-10-18 20:12",
                       "Half dozen oysters 21.00",
                       "Seafood chowder 16.00",
                       "Fish and chips 22.00",
                       "2 Pints @ 6.50 13.00",
                       "Subtotal 72.00",
                       "HST 15% 10.80",
                       "Total 82.80"};

// The first share on the Visa with a 6.00 tip: 47.40.
const Lines kOysterSlipOne = {"VISA ************4421", "SALE 41.40", "TIP 6.00", "TOTAL 47.40", "APPROVED 061844"};

// The second share on the Mastercard with an 8.28 tip: 49.68.
const Lines kOysterSlipTwo = {"MASTERCARD ************7710", "SALE 41.40", "TIP 8.28", "TOTAL 49.68",
                              "APPROVED 51107B"};

// The bill and both slips: 82.80 + 6.00 + 8.28 = 97.08 billed.
const Lines kOysterSlips = with(with(kOyster, kOysterSlipOne), kOysterSlipTwo);

// The bill, both slips and what they paid.
const Lines kOysterPaid = with(kOysterSlips, {"TOTAL PAID 97.08"});

// A bistro's bill in Quebec, in French: 26.00 + 24.00 + 32.00 + 18.00 = 100.00,
// TPS 5.00, TVQ 9.98, total 114.98, an even share 57.49.
const Lines kBistro = {"BISTRO LE VIEUX QUAI",
                       "85 rue Saint-Paul E, Montréal QC H2Y 1G7",
                       "TPS 818830241 RT0001",
                       "TVQ 1219904472 TQ0001",
                       "Addition 2207 Table 4 Serveur : Mathieu",
                       "2024-10-19 21:05",
                       "Tartare de saumon 26.00",
                       "Moules-frites 24.00",
                       "Bavette 32.00",
                       "2 verres de vin 18.00",
                       "Sous-total 100.00",
                       "TPS 5% 5.00",
                       "TVQ 9.975% 9.98",
                       "Total 114.98"};

// Both French slips on debit, tips 8.00 and 10.00: 65.49 + 67.49 = 132.98.
const Lines kBistroSlips =
    with(kBistro, {"INTERAC", "ACHAT 57.49", "POURBOIRE 8.00", "TOTAL 65.49", "APPROUVÉ 310552",
                   "VISA ************4421", "ACHAT 57.49", "POURBOIRE 10.00", "TOTAL 67.49", "APPROUVÉ 09921C"});

// A tap house's bill in Ontario split in three: 18.00 + 57.00 + 15.00 = 90.00,
// HST 13% 11.70, total 101.70, an even share 33.90.
const Lines kTapHouse = {"THE GREY HERON TAP HOUSE",
                         "58 Wyndham St N, Guelph ON N1H 4E5",
                         "HST# 803316627 RT0001",
                         "Check 7731 Table 14 Server: Devon",
                         "2024-10-17 18:44",
                         "Nachos 18.00",
                         "3 Burgers @ 19.00 57.00",
                         "3 Pints @ 5.00 15.00",
                         "Subtotal 90.00",
                         "HST 13% 11.70",
                         "Total 101.70"};

// The tap house's three slips, tips 5.00, 6.10 and 5.00: 38.90 + 40.00 + 38.90
// = 117.80.
const Lines kTapHouseSlips =
    with(kTapHouse, {"DEBIT", "SALE 33.90", "TIP 5.00", "TOTAL 38.90", "APPROVED 004417", "VISA ************4421",
                     "SALE 33.90", "TIP 6.10", "TOTAL 40.00", "APPROVED 061844", "MASTERCARD ************7710",
                     "SALE 33.90", "TIP 5.00", "TOTAL 38.90", "APPROVED 51107B"});

// An invoice closed, "Page 1 of 2" (or "Page 1 de 2") at its foot, then a later
// page printing no mark of its own whose money or lines are another document's:
// a payment of a figure never printed, another invoice's number, another payer,
// another street, another account, a title and a date of issue, another sale's
// items, a second payment once paid, a page mark of its own of another count, a
// third page past the count.
std::vector<AdversaryCase> bound_later_pages() {
  return {
      // 452.00 is no sum of the invoice's figures.
      bound("page 2 paying a figure the invoice never printed",
            printed({page_one(kPlumbing, 2), {"Payment received -452.00", "Balance 0.00"}}), std::nullopt),
      bound("page 2 paying what is due under another invoice's number",
            printed({page_one(kPlumbing, 2),
                     {"Invoice No. GBP-41288", "Payment received - Visa ************4421 -678.00", "Balance 0.00"}}),
            std::nullopt),
      bound("page 2 paid by another party",
            printed({page_one(kPlumbing, 2),
                     {"Payment received from Huronia Mechanical Ltd. -678.00", "Balance Due 0.00"}}),
            std::nullopt),
      bound("page 2 sold to another street address",
            printed({page_one(kPlumbing, 2),
                     {"Sold To: 410 Dunlop St W, Barrie ON L4N 1C2", "Payment received -678.00", "Balance 0.00"}}),
            std::nullopt),
      bound("page 2 a title and a date of issue the invoice never printed",
            printed({page_one(kPlumbing, 2),
                     {"STATEMENT", "Statement Date: 2024-11-01", "Payment received -678.00", "Balance 0.00"}}),
            std::nullopt),
      bound("page 2 another sale's items and total",
            printed({page_one(kPlumbing, 2),
                     {"Copper elbows 25 @ 2.40 60.00", "Subtotal 60.00", "HST 13% 7.80", "Total 67.80"}}),
            std::nullopt),
      // The counter's Visa paid the invoice on page 1: a card paying it again
      // is another sale's.
      bound("page 2 another card paying again once paid",
            printed({page_one(kPlumbingVisa, 2), {"MASTERCARD ************7710 678.00", "APPROVED 51107B"}}),
            std::nullopt),
      bound("page 2 marked as the only page of its own",
            printed({page_one(kPlumbing, 2), {"Payment received -678.00", "Balance 0.00", "Page 1 of 1"}}),
            std::nullopt),
      // Page 1 said there were 2: a third page is none of its own.
      bound("a third page past the count the first page gave",
            printed({page_one(kPlumbing, 2),
                     {"Payment received - Visa ************4421 -678.00", "Balance 0.00"},
                     {"Payment received - Visa ************4421 -243.95", "Balance 0.00"}}),
            std::nullopt),
      // 612.50 is no sum of the facture's figures.
      bound("a French page 2 paying a figure the facture never printed",
            printed({page_one(kElectrique, 2, "Page 1 de "), {"Paiement reçu -612.50", "Solde 0.00"}}), std::nullopt),
      bound("a French page 2 under another facture's number",
            printed({page_one(kElectrique, 2, "Page 1 de "),
                     {"Facture no DEL-8830", "Paiement reçu - chèque 4471 -574.88", "Solde 0.00"}}),
            std::nullopt),
      bound("a French page 2 paid by another party",
            printed(
                {page_one(kElectrique, 2, "Page 1 de "), {"Paiement reçu de Électro-Nord inc. -574.88", "Solde 0.00"}}),
            std::nullopt),
      bound("page 2 a payment referring to another invoice",
            printed({page_one(kPlumbing, 2), {"Payment received - ref. GBP-41288 -678.00", "Balance 0.00"}}),
            std::nullopt),
      bound("a bilingual page 2 of another account",
            printed({kCoopPowerPageOne,
                     {"Account No. / No de compte 5521-4418", "Payment received / Paiement reçu -115.00",
                      "Balance / Solde 0.00"}}),
            std::nullopt),
      bound("a bilingual page 2 of another service address",
            printed({kCoopPowerPageOne,
                     {"Service address / Adresse de service: 14 Pleasant St, "
                      "Newcastle NB E1V 2X9",
                      "Payment received / Paiement reçu -115.00", "Balance / Solde 0.00"}}),
            std::nullopt),
  };
}

// A bill split evenly between cards, each slip its share, tip and total, then
// another transaction's slip or one that is not a share of this bill: a further
// slip once paid, the first slip's approval on a slip of another sum, a share
// of another total, another check, another business, another day, a slip's
// total that is not its share and tip, a total paid that the slips never add
// to, a further slip on a later page.
std::vector<AdversaryCase> bound_splits() {
  return {
      // A recap is its slip's only with that slip's own card beside its approval.
      bound("a recap of the first slip's approval beside another card",
            printed({with(kOysterPaid, {"VISA ************9902 APPROVED 061844"})}), std::nullopt),
      bound("a recap of an approval no slip printed",
            printed({with(kOysterPaid, {"VISA ************4421 APPROVED 770213"})}), std::nullopt),
      bound("a third slip once both slips paid the bill",
            printed({with(kOysterPaid,
                          {"VISA ************9902", "SALE 41.40", "TIP 6.00", "TOTAL 47.40", "APPROVED 220417"})}),
            std::nullopt),
      // The first slip's approval again pays nothing more, so its sale is
      // another's.
      bound("the first slip's approval under a slip of another sum",
            printed({with(kOysterPaid,
                          {"VISA ************4421", "SALE 38.00", "TIP 5.00", "TOTAL 43.00", "APPROVED 061844"})}),
            std::nullopt),
      // 45.20 is half of 90.40, another check's total.
      bound("a second slip of another bill's share",
            printed({with(with(kOyster, kOysterSlipOne), {"MASTERCARD ************7710", "SALE 45.20", "TIP 6.00",
                                                          "TOTAL 51.20", "APPROVED 51107B", "TOTAL PAID 98.60"})}),
            std::nullopt),
      bound("a second slip naming another check",
            printed({with(with(kOyster, kOysterSlipOne),
                          with({"CHECK 4418"}, with(kOysterSlipTwo, {"TOTAL PAID 97.08"})))}),
            std::nullopt),
      bound("a second slip of another restaurant",
            printed({with(with(kOyster, kOysterSlipOne),
                          with({"THE RUSTY ANCHOR PUB"}, with(kOysterSlipTwo, {"TOTAL PAID 97.08"})))}),
            std::nullopt),
      bound("a second slip of another day",
            printed({with(with(kOyster, kOysterSlipOne),
                          with({"2024-10-25 19:40"}, with(kOysterSlipTwo, {"TOTAL PAID 97.08"})))}),
            std::nullopt),
      // 41.40 + 6.00 is 47.40, not 48.40.
      refused("a slip's total that is not its share and tip",
              printed({with(kOyster, {"VISA ************4421", "SALE 41.40", "TIP 6.00", "TOTAL 48.40",
                                      "APPROVED 061844", "MASTERCARD ************7710", "SALE 41.40", "TIP 8.28",
                                      "TOTAL 49.68", "APPROVED 51107B", "TOTAL PAID 98.08"})})),
      // The slips add to 97.08: 104.08 is paid on no slip.
      refused("a total paid the slips never add to", printed({with(kOysterSlips, {"TOTAL PAID 104.08"})})),
      bound("a till's slip for a bottle once the French slips paid",
            printed({with(kBistroSlips, {"TOTAL PAYÉ 132.98", "VISA ************9902", "ACHAT 24.00", "TOTAL 24.00",
                                         "APPROUVÉ 771204"})}),
            std::nullopt),
      bound("a fourth slip once a bill split in three was paid",
            printed({with(kTapHouseSlips,
                          {"TOTAL PAID 117.80", "DEBIT", "SALE 33.90", "TIP 5.00", "TOTAL 38.90", "APPROVED 004452"})}),
            std::nullopt),
      bound(
          "a further slip on a page of its own once the slips paid",
          printed({kOysterPaid, {"VISA ************9902", "SALE 41.40", "TIP 6.00", "TOTAL 47.40", "APPROVED 220417"}}),
          std::nullopt),
  };
}

// Genuine later pages tied by the page before's mark at its foot: a payment of
// what is due and the nil balance, in English, French and both, the invoice's
// own total restated, a deposit and a payment adding to it, a remittance stub
// of its own number.
std::vector<AdversaryCase> genuine_later_pages() {
  return {
      genuine(
          "page 2 a card payment of what is due and the balance nil",
          printed({page_one(kPlumbing, 2), {"Payment received - Visa ************4421 -678.00", "Balance Due 0.00"}}),
          "678.00"),
      genuine("a French page 2 a cheque of what is due and the balance nil",
              printed({page_one(kElectrique, 2, "Page 1 de "), {"Paiement reçu - chèque 4471 -574.88", "Solde 0.00"}}),
              "574.88"),
      genuine("a bilingual page 2 a payment of what is due and the balance nil",
              printed({kCoopPowerPageOne, {"Payment received / Paiement reçu -115.00", "Balance / Solde 0.00"}}),
              "115.00"),
      genuine("page 2 the invoice total restated, an e-Transfer and the balance "
              "nil",
              printed({page_one(kPlumbing, 2),
                       {"Invoice total 678.00", "Paid by Interac e-Transfer 678.00", "Balance due 0.00"}}),
              "678.00"),
      // 300.00 + 378.00 = 678.00.
      genuine(
          "page 2 a deposit and a payment adding to what is due",
          printed({page_one(kPlumbing, 2), {"Deposit received -300.00", "Payment received -378.00", "Balance 0.00"}}),
          "678.00"),
      genuine("page 2 a remittance stub under the invoice's own number",
              printed({page_one(kPlumbing, 2),
                       {"REMITTANCE", "Invoice No. GBP-41207", "Amount due 678.00", "Amount paid 678.00"}}),
              "678.00"),
      genuine("a French page 2 a virement under the facture's own number",
              printed({page_one(kElectrique, 2, "Page 1 de "),
                       {"Facture no DEL-8816", "Virement reçu -574.88", "Solde 0.00"}}),
              "574.88"),
  };
}

// Genuine split bills: two cards with their tips and the total paid, in French
// on debit, bilingual, three ways, a share with no tip, each slip's card and
// approval recapped, the slips on a page after the bill's "Page 1 of 2"; where
// no total paid is printed, one document whose total cannot be read.
std::vector<AdversaryCase> genuine_splits() {
  return {
      genuine("a bill split on two cards, each with its tip, and the total paid", printed({kOysterPaid}), "97.08"),
      genuine("a French bill split on debit and Visa with the total paid",
              printed({with(kBistroSlips, {"TOTAL PAYÉ 132.98"})}), "132.98"),
      genuine("a bilingual total paid under a French split",
              printed({with(kBistroSlips, {"TOTAL PAYÉ / TOTAL PAID 132.98"})}), "132.98"),
      genuine("a bill split in three with its tips and the total paid",
              printed({with(kTapHouseSlips, {"TOTAL PAID 117.80"})}), "117.80"),
      // The second guest left no tip on the card: 47.40 + 41.40 = 88.80.
      genuine("a share with no tip beside one with a tip",
              printed({with(with(kOyster, kOysterSlipOne), {"MASTERCARD ************7710", "SALE 41.40", "TIP 0.00",
                                                            "TOTAL 41.40", "APPROVED 51107B", "TOTAL PAID 88.80"})}),
              "88.80"),
      genuine("each slip's card and approval recapped under the total paid",
              printed({with(kOysterPaid,
                            {"VISA ************4421 APPROVED 061844", "MASTERCARD ************7710 APPROVED 51107B"})}),
              "97.08"),
      genuine("the slips on the page after the bill's page 1 of 2",
              printed({page_one(kOyster, 2), with(with(kOysterSlipOne, kOysterSlipTwo), {"TOTAL PAID 97.08"})}),
              "97.08"),
      failing("a bill split on two cards with no total paid printed", printed({kOysterSlips}),
              "invoice.total:ambiguous"),
      failing("a French split with no total paid printed", printed({kBistroSlips}), "invoice.total:ambiguous"),
  };
}

// Each supplier's document alone, closed at its total.
std::vector<AdversaryCase> suppliers() {
  return suppliers_alone({{"the plumbing wholesaler's invoice alone", kPlumbing, "678.00"},
                          {"the electrical distributor's facture alone", kElectrique, "574.88"},
                          {"the power co-op's bill alone", kCoopPower, "115.00"},
                          {"the seafood restaurant's bill alone", kOyster, "82.80"},
                          {"the bistro's bill alone", kBistro, "114.98"},
                          {"the tap house's bill alone", kTapHouse, "101.70"}});
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_files() { return tables({bound_later_pages, bound_splits}); }

// Every genuine file of the tables.
std::vector<AdversaryCase> genuine_files() { return tables({genuine_later_pages, genuine_splits}); }

TEST_F(InvoiceKit, MoneyAdversary13SuppliersAlonePass) { expect_held(suppliers()); }

TEST_F(InvoiceKit, MoneyAdversary13BoundFilesAreRefused) { expect_held(bound_files()); }

TEST_F(InvoiceKit, MoneyAdversary13GenuineFilesPass) { expect_held(genuine_files()); }

}  // namespace
}  // namespace cw::documents
