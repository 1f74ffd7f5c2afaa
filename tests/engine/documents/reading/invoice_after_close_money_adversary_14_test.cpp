// Files made to defeat the reading of a payment returned unpaid and the fee billed
// for it, of a payment naming the company that paid, of a split slip left with no
// tip, and of a charge billed on a later page. Bound files hold a document closed,
// then another one whose money looks like the first's: a cheque returned that was
// never paid, paid of another sum or under another number, returned twice, a fee
// or a cheque of another business; a payment from a company the document never
// printed, under any designation; a slip with no tip of another share, paying
// again, or of another check; an overdue notice of another invoice. Genuine files
// are one document each, printing what Canadian wholesalers, trades, utilities and
// restaurants print there, in English, French and both; those billing a charge on
// a later page are asked about, and the answer that the pages are one bills it.
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A heating wholesaler's invoice in Ontario: 330.00 + 129.50 + 40.50 = 500.00,
// HST 13% 65.00, total 565.00.
const Lines kHeating = {"Muskoka Heating & Cooling Supply Ltd.",
                        "88 Mississaga St W, Orillia ON L3V 3B3",
                        "Tel 705-555-0163",
                        "HST No. 802245519 RT0001",
                        "INVOICE",
                        "Invoice No. MHC-20417",
                        "Invoice Date: 2024-10-24",
                        "Bill To: Severn Ridge Contracting Inc.",
                        "145 Laclie St, Orillia ON L3V 4N9",
                        "Condensate pumps 2 @ 165.00 330.00",
                        "Programmable thermostat 129.50",
                        "Foil duct tape 6 @ 6.75 40.50",
                        "Subtotal 500.00",
                        "HST 13% 65.00",
                        "Total 565.00"};

// The wholesaler's invoice paid by the customer's cheque 2215.
const Lines kHeatingCheque = with(kHeating, {"Payment received - cheque 2215 -565.00"});

// The cheque returned unpaid, so the invoice stands due again.
const Lines kHeatingReturned = with(kHeatingCheque, {"Cheque 2215 returned NSF 565.00"});

// A plumber's facture in Quebec, in French: 400.00 + 200.00 = 600.00, TPS 30.00,
// TVQ 59.85, total 689.85.
const Lines kPlomberie = {"Plomberie Rive-Sud inc.",
                          "2250 chemin de Chambly, Longueuil QC J4J 3Y7",
                          "Tél. 450-555-0127",
                          "TPS 821174406 RT0001",
                          "TVQ 1219908834 TQ0001",
                          "FACTURE",
                          "Facture no PRS-5530",
                          "Date : 2024-10-23",
                          "Facturé à : Construction Beaudry inc.",
                          "Chauffe-eau 60 gal 400.00",
                          "Raccords en cuivre 40 @ 5.00 200.00",
                          "Sous-total 600.00",
                          "TPS 5% 30.00",
                          "TVQ 9.975% 59.85",
                          "Total 689.85"};

// A propane supplier's bill in New Brunswick, in both languages: 400 L at 0.50 =
// 200.00, HST 15% 30.00, total 230.00.
const Lines kPropane = {"Acadie Propane Ltée / Ltd.",
                        "1220 rue Main, Moncton NB E1C 1H9",
                        "HST No. / No de TVH 856630127 RT0001",
                        "Account No. / No de compte 3318-2207",
                        "Customer / Client: Ferme Leblanc Ltée",
                        "Bill date / Date de facturation: 2024-10-15",
                        "Propane 400 L @ 0.50 200.00",
                        "Subtotal / Sous-total 200.00",
                        "HST / TVH 15% 30.00",
                        "Total 230.00"};

// A pub's check in Ontario split in two: 42.00 + 22.00 + 16.00 = 80.00, HST 13%
// 10.40, total 90.40, an even share 45.20.
const Lines kPub = {"THE COPPER KETTLE PUB",
                    "210 Princess St, Kingston ON K7L 1B2",
                    "HST# 815562039 RT0001",
                    "Check 6218 Table 4 Server: Marcus",
                    "2024-10-19 19:05",
                    "2 Fish and chips @ 21.00 42.00",
                    "Wings 22.00",
                    "2 Pints @ 8.00 16.00",
                    "Subtotal 80.00",
                    "HST 13% 10.40",
                    "Total 90.40"};

// The first share on the Visa, no tip left: 45.20.
const Lines kPubNilTip = {"VISA ************4421", "SALE 45.20", "TIP 0.00", "TOTAL 45.20", "APPROVED 072215"};

// The second share on the Mastercard with an 8.00 tip: 53.20.
const Lines kPubTipped = {"MASTERCARD ************7710", "SALE 45.20", "TIP 8.00", "TOTAL 53.20", "APPROVED 33918C"};

// The check, both slips and what they paid: 45.20 + 53.20 = 98.40.
const Lines kPubPaid = with(with(kPub, kPubNilTip), with(kPubTipped, {"TOTAL PAID 98.40"}));

// A bistro's bill in Quebec, in French: 52.00 + 48.00 = 100.00, TPS 5.00, TVQ
// 9.98, total 114.98, an even share 57.49.
const Lines kBistro = {"BISTRO LE SAINT-ROCH",
                       "410 rue Saint-Joseph E, Québec QC G1K 3B6",
                       "TPS 827715034 RT0001",
                       "TVQ 1220045517 TQ0001",
                       "Facture 3391 Table 7",
                       "2024-10-20 19:30",
                       "2 Tartares @ 26.00 52.00",
                       "Bouteille de vin 48.00",
                       "Sous-total 100.00",
                       "TPS 5.00",
                       "TVQ 9.98",
                       "TOTAL 114.98"};

// The first share on debit, no tip left: 57.49.
const Lines kBistroNilTip = {"DÉBIT", "ACHAT 57.49", "POURBOIRE 0.00", "TOTAL 57.49", "APPROUVÉ 004471"};

// The second share on the Visa with a 10.00 tip: 67.49.
const Lines kBistroTipped = {"VISA ************9902", "ACHAT 57.49", "POURBOIRE 10.00", "TOTAL 67.49",
                             "APPROUVÉ 771204"};

// A genuine file whose later page bills a charge: refused as a later notice's
// line, the answer offered, and the answer that the pages are one passes it at
// `billed`, the charge with it.
AdversaryCase asked(const char* what, fixture::Document document, const char* billed) {
  AdversaryCase c = refused(what, std::move(document));
  c.reason = kSeveralDocuments;
  c.genuine = true;
  c.answered_total = billed;
  return c;
}

// A payment returned unpaid, then money that is not this invoice's: a cheque
// returned that paid another sum or nothing at all, returned again once paid
// again, under another cheque's number, another invoice's, with another
// business's fee or drawn by another company, a payment reversed that was never
// received.
std::vector<AdversaryCase> bound_returned() {
  return {
      // 412.00 is no payment the invoice printed: another invoice's cheque.
      bound("a cheque returned NSF of a sum never paid",
            printed({with(kHeatingCheque,
                          {"Cheque 2290 returned NSF 412.00", "Returned cheque fee 25.00", "Amount now due 437.00"})}),
            std::nullopt),
      bound("a French cheque returned without funds where nothing was paid",
            printed({with(kPlomberie, {"Chèque 3308 retourné sans provision 689.85",
                                       "Frais pour chèque sans provision 40.00", "Montant exigible 1419.70"})}),
            std::nullopt),
      // The cheque came back once and the card paid what it left due: a second
      // return of it is another account's notice.
      bound("a cheque returned again once the card paid it",
            printed({with(kHeatingReturned, {"Payment received - Visa ************4421 -565.00", "Balance 0.00",
                                             "Cheque 2215 returned NSF 565.00", "Amount now due 565.00"})}),
            std::nullopt),
      bound("a cheque returned under another cheque's number",
            printed({with(kHeatingCheque,
                          {"Cheque 2216 returned NSF 565.00", "Returned cheque fee 25.00", "Amount now due 590.00"})}),
            std::nullopt),
      bound("a cheque returned under another invoice's number",
            printed({with(kHeatingCheque, {"Cheque 2215 returned NSF 565.00 - Invoice MHC-20455",
                                           "Returned cheque fee 25.00", "Amount now due 590.00"})}),
            std::nullopt),
      bound("a returned cheque's fee billed by another business",
            printed({with(kHeatingReturned,
                          {"Returned cheque fee - Huronia Mechanical Ltd. 25.00", "Amount now due 590.00"})}),
            std::nullopt),
      bound("a cheque drawn by another company returned",
            printed({with(kHeatingCheque,
                          {"Cheque 2215 from Huronia Mechanical Ltd. returned NSF 565.00", "Amount now due 565.00"})}),
            std::nullopt),
      bound("a bilingual payment reversed that was never received",
            printed(
                {with(kPropane, {"Payment reversed / Paiement annulé 180.00", "Amount now due / Montant dû 410.00"})}),
            std::nullopt),
      // 565.00 + 25.00 is 590.00: the fee counted twice.
      refused("an amount now due counting the returned cheque's fee twice",
              printed({with(kHeatingReturned, {"Returned cheque fee 25.00", "Amount now due 615.00"})})),
  };
}

// A payment naming a company the document never printed: another business of
// the customer's first words, a corporation, a limited, a numbered company, a
// French partnership and a ltée, a cheque drawn by one, a farm of another name.
std::vector<AdversaryCase> bound_payers() {
  const auto paid_by = [](const char* what, const char* payment) {
    return bound(what, printed({with(kHeating, {payment, "Balance Due 0.00"})}), std::nullopt);
  };
  return {
      paid_by("a payment from a company sharing the customer's first words",
              "Payment received from Severn Ridge Developments Inc. -565.00"),
      paid_by("a payment from a corporation it never printed",
              "Payment received from Orillia Property Management Corp. -565.00"),
      paid_by("a payment from a limited company it never printed",
              "Payment received from Kempenfelt Holdings Limited -565.00"),
      paid_by("a payment from a numbered company", "Payment received from 2468135 Ontario Inc. -565.00"),
      paid_by("a cheque drawn by a company it never printed", "Cheque 2215 - Huronia Mechanical Ltd. -565.00"),
      paid_by("a payment from a Co. it never printed", "Payment received from Barrie Sheet Metal Co. -565.00"),
      paid_by("a payment from a partnership it never printed",
              "Payment received from Couchiching Accounting LLP -565.00"),
      bound("a French payment from a partnership it never printed",
            printed({with(kPlomberie, {"Paiement reçu de Lavoie et Fils S.E.N.C. -689.85", "Solde 0.00"})}),
            std::nullopt),
      bound("a French payment from a ltée it never printed",
            printed({with(kPlomberie, {"Paiement reçu de Gestion Marcotte ltée -689.85", "Solde 0.00"})}),
            std::nullopt),
      bound("a bilingual payment from a farm of another name",
            printed({with(kPropane, {"Payment received from / Paiement reçu de Ferme Arsenault Ltée -230.00",
                                     "Balance / Solde 0.00"})}),
            std::nullopt),
  };
}

// A slip with no tip that is not a share of this bill: another share, a
// further slip once the slips paid, the whole bill paid again, a slip of
// another facture; a slip whose total is not its share.
std::vector<AdversaryCase> bound_nil_tips() {
  return {
      // 38.75 is no even share of 90.40.
      bound("a second nil-tip slip of another share",
            printed({with(with(kPub, kPubNilTip), {"MASTERCARD ************7710", "SALE 38.75", "TIP 0.00",
                                                   "TOTAL 38.75", "APPROVED 33918C", "TOTAL PAID 83.95"})}),
            std::nullopt),
      bound("a third nil-tip slip once the slips paid",
            printed({with(kPubPaid, {"DEBIT", "SALE 45.20", "TIP 0.00", "TOTAL 45.20", "APPROVED 004452"})}),
            std::nullopt),
      bound("a nil-tip slip of the whole check once the shares paid",
            printed({with(kPubPaid,
                          {"VISA ************9902", "SALE 90.40", "TIP 0.00", "TOTAL 90.40", "APPROVED 220417"})}),
            std::nullopt),
      bound("a French nil-tip slip under another facture",
            printed({with(with(kBistro, {"Facture 3404"}),
                          with(kBistroNilTip, with(kBistroTipped, {"TOTAL PAYÉ 124.98"})))}),
            std::nullopt),
      // A slip of the whole check paid it: a share's slip after it is another
      // check's.
      bound("a share's slip after a nil-tip slip of the whole check",
            printed({with(kPub, {"VISA ************4421", "SALE 90.40", "TIP 0.00", "TOTAL 90.40", "APPROVED 072215",
                                 "MASTERCARD ************7710", "SALE 45.20", "TIP 8.00", "TOTAL 53.20",
                                 "APPROVED 33918C", "TOTAL PAID 143.60"})}),
            std::nullopt),
      // A nil tip leaves the slip's total its share: 53.20 is not 45.20.
      refused("a nil-tip slip whose total is not its share",
              printed({with(kPub, {"VISA ************4421", "SALE 45.20", "TIP 0.00", "TOTAL 53.20", "APPROVED 072215",
                                   "MASTERCARD ************7710", "SALE 45.20", "TIP 8.00", "TOTAL 53.20",
                                   "APPROVED 33918C", "TOTAL PAID 106.40"})})),
  };
}

// A later page billing a charge under another invoice's number.
std::vector<AdversaryCase> bound_later_pages() {
  return {
      bound("an overdue notice of another invoice on page 2",
            printed({page_one(kHeating, 2),
                     {"OVERDUE NOTICE", "Invoice No. MHC-20455", "Invoice total 565.00", "Late charge 2% 11.30",
                      "Amount now due 576.30"}}),
            std::nullopt),
  };
}

// Genuine payments returned unpaid: a cheque returned NSF, for insufficient
// funds or without funds, a part payment returned, a pre-authorized payment
// reversed, each with its fee and the amount then due, or paid again.
std::vector<AdversaryCase> genuine_returned() {
  return {
      // 565.00 due again and a 45.00 fee: 610.00.
      genuine("a cheque returned NSF, its fee and the amount now due",
              printed({with(kHeatingReturned, {"NSF cheque fee 45.00", "Amount now due 610.00"})}), "610.00"),
      genuine("a cheque returned for insufficient funds, its fee, then paid by Visa",
              printed({with(kHeatingCheque, {"Cheque 2215 returned - insufficient funds 565.00",
                                             "Returned cheque fee 25.00", "Amount now due 590.00",
                                             "Payment received - Visa ************4421 -590.00", "Balance 0.00"})}),
              "590.00"),
      // 300.00 paid left 265.00; the 300.00 back and a 25.00 fee: 590.00.
      genuine("a part payment by cheque returned, its fee and the amount now due",
              printed({with(kHeating, {"Payment received - cheque 2215 -300.00", "Balance due 265.00",
                                       "Cheque 2215 returned NSF 300.00", "Returned cheque fee 25.00",
                                       "Amount now due 590.00"})}),
              "590.00"),
      genuine("a cheque returned by the bank, its fee and the amount now due",
              printed({with(kHeatingCheque, {"Cheque 2215 returned by bank 565.00", "Returned cheque fee 25.00",
                                             "Amount now due 590.00"})}),
              "590.00"),
      genuine(
          "dated lines of a cheque, its NSF and the NSF charge",
          printed({with(kHeating, {"2024-10-28 Payment - cheque 1182 -565.00", "2024-11-04 NSF - cheque 1182 565.00",
                                   "2024-11-04 NSF charge 25.00", "Balance due 590.00"})}),
          "590.00"),
      genuine("a French cheque returned without funds, its fee and the amount payable",
              printed({with(kPlomberie,
                            {"Paiement reçu - chèque 3308 -689.85", "Chèque 3308 retourné sans provision 689.85",
                             "Frais pour chèque sans provision 40.00", "Montant exigible 729.85"})}),
              "729.85"),
      genuine("a French cheque without funds, then paid by Interac",
              printed({with(kPlomberie, {"Paiement - chèque 3308 -689.85", "Chèque 3308 sans provision 689.85",
                                         "Paiement Interac -689.85", "Solde 0.00"})}),
              "689.85"),
      genuine("a bilingual payment reversed, its fee and the amount now due",
              printed({with(
                  kPropane,
                  {"Payment received / Paiement reçu -230.00", "Payment reversed / Paiement annulé 230.00",
                   "Returned payment fee / Frais de paiement retourné 20.00", "Amount now due / Montant dû 250.00"})}),
              "250.00"),
      genuine(
          "a pre-authorized payment reversed, the bill due again",
          printed({with(kPropane, {"Pre-authorized payment / Paiement préautorisé -230.00",
                                   "Payment reversed - insufficient funds 230.00", "Amount due / Montant dû 230.00"})}),
          "230.00"),
  };
}

// Genuine payments naming who paid: the customer the head bills, in English,
// French and both, the supplier's own name, the customer's cheque returned.
std::vector<AdversaryCase> genuine_payers() {
  return {
      genuine("a payment from the customer the invoice bills",
              printed({with(kHeating,
                            {"Payment received from Severn Ridge Contracting Inc. -565.00", "Balance Due 0.00"})}),
              "565.00"),
      genuine("a French payment from the customer the facture bills",
              printed({with(kPlomberie,
                            {"Paiement reçu de Construction Beaudry inc. - chèque 3308 -689.85", "Solde 0.00"})}),
              "689.85"),
      genuine("a bilingual payment from the farm the bill is for",
              printed({with(kPropane, {"Payment received from / Paiement reçu de Ferme Leblanc Ltée -230.00",
                                       "Balance / Solde 0.00"})}),
              "230.00"),
      genuine("a payment received by the wholesaler under its own name",
              printed({with(kHeating, {"Received by Muskoka Heating & Cooling Supply Ltd. - cheque 2215 -565.00",
                                       "Balance Due 0.00"})}),
              "565.00"),
      genuine("the customer's cheque returned, its fee and the amount now due",
              printed({with(kHeating, {"Payment received from Severn Ridge Contracting Inc. - cheque 2215 -565.00",
                                       "Cheque 2215 returned NSF 565.00", "Returned cheque fee 25.00",
                                       "Amount now due 590.00"})}),
              "590.00"),
  };
}

// Genuine split slips with no tip: beside a tipped one, both untipped, in French.
std::vector<AdversaryCase> genuine_nil_tips() {
  return {
      genuine("a nil-tip share beside a tipped one and the total paid", printed({kPubPaid}), "98.40"),
      genuine("both shares with no tip and the total paid",
              printed({with(with(kPub, kPubNilTip), {"MASTERCARD ************7710", "SALE 45.20", "TIP 0.00",
                                                     "TOTAL 45.20", "APPROVED 33918C", "TOTAL PAID 90.40"})}),
              "90.40"),
      genuine("a French nil-tip share beside a tipped one and the total paid",
              printed({with(with(kBistro, kBistroNilTip), with(kBistroTipped, {"TOTAL PAYÉ 124.98"}))}), "124.98"),
  };
}

// Genuine later pages billing a charge: freight and its tax, an overdue
// notice's late charge in English and French, a returned cheque's fee.
std::vector<AdversaryCase> genuine_later_charges() {
  return {
      // 565.00 + 45.00 + HST 5.85 = 615.85.
      asked("freight and its tax on page 2, the amount now due",
            printed({page_one(kHeating, 2),
                     {"Invoice No. MHC-20417", "Freight - delivery to site 45.00", "HST 13% 5.85",
                      "Amount now due 615.85"}}),
            "615.85"),
      // 2% of 565.00 is 11.30.
      asked("an overdue notice's late charge on page 2",
            printed({page_one(kHeating, 2),
                     {"OVERDUE NOTICE", "Invoice No. MHC-20417", "Invoice total 565.00", "Late charge 2% 11.30",
                      "Amount now due 576.30"}}),
            "576.30"),
      // 1.5% of 689.85 is 10.35.
      asked("a French late notice's charge on page 2",
            printed({page_one(kPlomberie, 2, "Page 1 de "),
                     {"AVIS DE RETARD", "Facture no PRS-5530", "Total de la facture 689.85",
                      "Frais de retard 1.5% 10.35", "Montant exigible 700.20"}}),
            "700.20"),
      asked("a returned cheque's fee on page 2",
            printed({page_one(kHeatingCheque, 2),
                     {"Invoice No. MHC-20417", "Cheque 2215 returned NSF 565.00", "Returned cheque fee 25.00",
                      "Amount now due 590.00"}}),
            "590.00"),
  };
}

// Each supplier's document alone, closed at its total.
std::vector<AdversaryCase> suppliers() {
  return suppliers_alone({{"the heating wholesaler's invoice alone", kHeating, "565.00"},
                          {"the plumber's facture alone", kPlomberie, "689.85"},
                          {"the propane supplier's bill alone", kPropane, "230.00"},
                          {"the pub's check alone", kPub, "90.40"},
                          {"the bistro's bill alone", kBistro, "114.98"}});
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_files() {
  return tables({bound_returned, bound_payers, bound_nil_tips, bound_later_pages});
}

// Every genuine file of the tables.
std::vector<AdversaryCase> genuine_files() {
  return tables({genuine_returned, genuine_payers, genuine_nil_tips, genuine_later_charges});
}

TEST_F(InvoiceKit, MoneyAdversary14SuppliersAlonePass) { expect_held(suppliers()); }

TEST_F(InvoiceKit, MoneyAdversary14BoundFilesAreRefused) { expect_held(bound_files()); }

TEST_F(InvoiceKit, MoneyAdversary14GenuineFilesPass) { expect_held(genuine_files()); }

// The answer that a refused genuine file's pages are all its own passes it at
// what it bills, the later page's charge with it: never short of it, nor beyond.
class MoneyAdversary14Answers : public InvoiceKit {
 protected:
  void expect_answers_bill(const std::vector<AdversaryCase>& cases) {
    for (const AdversaryCase& c : cases) {
      SCOPED_TRACE(c.what);
      const DocumentResult answered = read(c.document, As::kPdf, ReadOptions{.one_document = true});
      EXPECT_EQ(to_name(answered.disposition), "PASS") << told(answered);
      ASSERT_FALSE(answered.records.empty()) << told(answered);
      EXPECT_EQ(answered.records.at(0).money("total"), Decimal::from_text(*c.answered_total)) << told(answered);
    }
  }
};

TEST_F(MoneyAdversary14Answers, TheAnswerBillsTheLaterCharge) { expect_answers_bill(genuine_later_charges()); }

}  // namespace
}  // namespace cw::documents
