// Files made to defeat the reading of what follows a document's close, written from the rule's description alone,
// on the invoices of trades and services: deposits and progress billing, credits and payments applied, account
// summaries and agings, statements bound after an invoice, stubs and remittance coupons, utility and subscription
// bills, hotel folios, freight, late, interest and surcharge lines, page totals, French and bilingual invoices.
// Bound files hold two documents whose second one's money seems to settle the first's total, or whose second one
// opens with lines that look like the first's own print; genuine files are one document each.
#include <map>
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A plumber's invoice in Ontario: 495.00 + 1,150.00 + 155.00 = 1,800.00, HST 13% 234.00, total 2,034.00.
const Lines kPlumbing = {"Maple Leaf Plumbing & Heating Inc.",
                         "1450 Dundas St E, Mississauga ON L4X 1L4",
                         "Tel 905-555-0142",
                         "HST No. 823456781 RT0001",
                         "INVOICE",
                         "Invoice No. MLP-4471",
                         "Invoice Date: 2024-09-12",
                         "Customer No. C-1182",
                         "Bill To: Credit Valley Dental Clinic",
                         "2300 Eglinton Ave W, Mississauga ON L5M 2V8",
                         "Labour 4.5 hrs @ 110.00 495.00",
                         "Water heater 50 gal 1,150.00",
                         "Fittings and valves 155.00",
                         "Subtotal 1,800.00",
                         "HST 13% 234.00",
                         "Total 2,034.00"};

// The plumber's letterhead, as a later page of its own prints it again.
const Lines kPlumbingHead = {"Maple Leaf Plumbing & Heating Inc.", "1450 Dundas St E, Mississauga ON L4X 1L4",
                             "Tel 905-555-0142"};

// A builder's third progress draw in British Columbia: 6,400.00 + 3,200.00 = 9,600.00, GST 480.00, total 10,080.00.
const Lines kProgress = {"Coastline Renovations Ltd.",
                         "2871 Kingsway, Vancouver BC V5R 5H9",
                         "GST No. 867451230 RT0001",
                         "PROGRESS BILLING",
                         "Progress Billing No. 3",
                         "Date: 2024-08-30",
                         "Project: 4410 W 12th Ave addition",
                         "Bill To: Harjit and Simran Dhillon",
                         "Framing, second floor 6,400.00",
                         "Electrical rough-in 3,200.00",
                         "Subtotal 9,600.00",
                         "GST 5% 480.00",
                         "Total 10,080.00"};

// A hotel's folio in Ontario: 338.00 + 42.00 = 380.00, HST 13% 49.40, total 429.40.
const Lines kFolio = {"Riverside Inn Kingston",
                      "1 Ontario St, Kingston ON K7L 2Y6",
                      "HST No. 845239917 RT0001",
                      "GUEST FOLIO",
                      "Folio No. 88212",
                      "Guest: Aisha Rahman",
                      "Room 312 Arrival 2024-09-03 Departure 2024-09-05",
                      "Room 2 nights @ 169.00 338.00",
                      "Restaurant - room charge 42.00",
                      "Subtotal 380.00",
                      "HST 13% 49.40",
                      "Total 429.40"};

// A Quebec inn's folio in French: 358.00 + lodging tax 12.53 = 370.53, TPS 18.53, TVQ 36.96, total 426.02.
const Lines kFolioQc = {"Auberge du Vieux-Port",
                        "97 rue de la Commune E, Montréal QC H2Y 1J1",
                        "TPS 812399465 RT0001",
                        "TVQ 1219934561 TQ0001",
                        "FOLIO DU CLIENT",
                        "Folio no 30417",
                        "Client : Étienne Gagnon",
                        "Chambre 2 nuits @ 179.00 358.00",
                        "Taxe sur l'hébergement 3.5% 12.53",
                        "Sous-total 370.53",
                        "TPS 5% 18.53",
                        "TVQ 9.975% 36.96",
                        "Total 426.02"};

// A mobile phone bill in Ontario: 65.00 + 3.60 + 6.40 = 75.00, HST 13% 9.75, total 84.75.
const Lines kMobile = {"Northern Mobility Inc.",
                       "PO Box 4400 Stn A, Toronto ON M5W 3K4",
                       "HST No. 856712349 RT0001",
                       "Account No. 5120-448-90",
                       "Bill date: 2024-09-28",
                       "Monthly plan 65.00",
                       "Data add-on 3.60",
                       "Long distance 6.40",
                       "Subtotal 75.00",
                       "HST 13% 9.75",
                       "Total current charges 84.75"};

// An electric utility's bill in British Columbia: 6.50 + 88.20 + 5.30 = 100.00, GST 5.00, total 105.00.
const Lines kHydro = {"Okanagan Power Co-operative",
                      "PO Box 1190, Kelowna BC V1Y 7P8",
                      "GST No. 878230114 RT0001",
                      "Account No. 7720-4418-01",
                      "Bill date: 2024-10-21",
                      "Basic charge 6.50",
                      "Energy 1,176 kWh 88.20",
                      "Rate rider 5.30",
                      "Subtotal 100.00",
                      "GST 5% 5.00",
                      "Total 105.00"};

// An electrician's invoice in French: 510.00 + 290.00 = 800.00, TPS 40.00, TVQ 79.80, total 919.80.
const Lines kBeaulieu = {"Services Électriques Beaulieu inc.",
                         "2250 boul. Saint-Martin O, Laval QC H7S 1N3",
                         "Tél. 450-555-0187",
                         "TPS 823467195 RT0001",
                         "TVQ 1226671890 TQ0001",
                         "FACTURE",
                         "No de facture F-2291",
                         "Date : 2024-09-05",
                         "Facturé à : Clinique Vétérinaire Rosemont",
                         "Main-d'oeuvre 6 h @ 85.00 510.00",
                         "Matériel électrique 290.00",
                         "Sous-total 800.00",
                         "TPS 5% 40.00",
                         "TVQ 9.975% 79.80",
                         "Total 919.80"};

// A restaurant supplier's invoice in Ontario: 520.00 + 330.00 = 850.00, HST 13% 110.50, total 960.50.
const Lines kWholesale = {"Great Lakes Restaurant Supply Ltd.",
                          "75 Esna Park Dr, Markham ON L3R 1E3",
                          "HST No. 834412276 RT0001",
                          "INVOICE",
                          "Invoice No. 118840",
                          "Invoice Date: 2024-10-01",
                          "Sold To: Lakeside Bistro",
                          "Commercial blender 2 @ 260.00 520.00",
                          "Sheet pans 24 @ 13.75 330.00",
                          "Subtotal 850.00",
                          "HST 13% 110.50",
                          "Total 960.50"};

// An electrician's invoice in British Columbia, PST on materials only: 500.00 + 300.00 = 800.00, GST 40.00, PST
// 21.00, total 861.00.
const Lines kWiring = {"Fraser Valley Wiring Ltd.",
                       "31910 S Fraser Way, Abbotsford BC V2T 1V6",
                       "GST No. 891276544 RT0001",
                       "PST No. PST-1288-4410",
                       "INVOICE",
                       "Invoice No. 5530",
                       "Invoice Date: 2024-07-19",
                       "Bill To: Sumas Mountain Winery",
                       "Labour 5 hrs @ 100.00 500.00",
                       "Materials 300.00",
                       "Subtotal 800.00",
                       "GST 5% 40.00",
                       "PST 7% on materials 21.00",
                       "Total 861.00"};

// A hardware store's till receipt in Nova Scotia: 17.99 + 7.01 = 25.00, HST 15% 3.75, total 28.75.
const Lines kHardware = {"SOUTH SHORE HARDWARE",
                         "85 King St, Bridgewater NS B4V 1A1",
                         "HST# 845123398 RT0001",
                         "2024-09-14 09:42 Reg 1 Trans 20418",
                         "PAINT ROLLER KIT 17.99",
                         "DROP CLOTH 9X12 7.01",
                         "SUBTOTAL 25.00",
                         "HST 15% 3.75",
                         "TOTAL 28.75"};

// The plumber's invoice paid in full by card.
const Lines kPlumbingPaid = with(kPlumbing, {"Payment received - Visa ************4417 -2,034.00", "Balance Due 0.00"});

// An invoice's close, then lines that show another document though the money is settled: a title in either
// language, another document's number or date, another party, another business by its name alone or with its town,
// address, phone, e-mail, registration or web address; a payment, a page or a slip under another document's number
// or name.
std::vector<AdversaryCase> bound_shown() {
  // Each case gives a name, the pages as printed and std::nullopt where genuine() gives a total.
  // Lines added through with() follow the close on the same page, while a further list inside
  // printed() is a page of its own. Many of the figures agree, so the money alone cannot part the
  // two documents: the October invoice repeats 1,800.00 + 234.00 = 2,034.00, and the other store's
  // slip shows 28.75, the receipt's own total. A printed sign parts them, such as MLP-4472 against
  // MLP-4471 or account 7720-4418-02 against 7720-4418-01. A case loses its point if an edit drops
  // that sign.
  return {
      bound("the same order's packing slip under the paid invoice",
            printed({with(kWholesale, {"Paid - Visa ************1234 960.50", "Balance Due 0.00", "PACKING SLIP",
                                       "Order No. SO-33817", "Commercial blender qty 2", "Sheet pans qty 24"})}),
            std::nullopt),
      bound("the next visit's work order under the paid invoice",
            printed({with(kPlumbingPaid, {"WORK ORDER", "Work Order No. WO-5520", "Scheduled: 2024-10-03 08:00",
                                          "Scope: annual boiler service"})}),
            std::nullopt),
      bound("a receipt of the payment under its own number",
            printed({with(kPlumbing, {"Receipt No. R-20931", "Payment received - Visa ************4417 -2,034.00",
                                      "Balance 0.00"})}),
            std::nullopt),
      bound("a receipt title over the total paid",
            printed({with(kPlumbing, {"RECEIPT", "Paid in full 2,034.00", "Balance 0.00"})}), std::nullopt),
      bound("the same business's next invoice by number, the same amount due, on page 2",
            printed({kPlumbing, with(kPlumbingHead, {"Invoice No. MLP-4472", "Amount Due 2,034.00"})}), std::nullopt),
      bound("next month's contract invoice on page 2 by its date alone, its block the same figures",
            printed({kPlumbing, with(kPlumbingHead, {"Invoice Date: 2024-10-12", "Subtotal 1,800.00", "HST 13% 234.00",
                                                     "Total 2,034.00"})}),
            std::nullopt),
      bound("another client billed under the close, the same amount due",
            printed({with(kPlumbing, {"Bill To: Oakville Family Dentistry", "1235 Trafalgar Rd, Oakville ON L6H 3P1",
                                      "Amount Due 2,034.00"})}),
            std::nullopt),
      bound(
          "another store's slip of the same amount by its name alone",
          printed({with(kHardware, {"KENT BUILDING SUPPLIES", "VISA ************1234", "PURCHASE 28.75", "APPROVED"})}),
          std::nullopt),
      bound(
          "another store's slip of the same amount by its e-mail",
          printed({with(kHardware, {"orders@kentbuilding.ca", "VISA ************1234", "PURCHASE 28.75", "APPROVED"})}),
          std::nullopt),
      bound("another store's slip of the same amount with its phone",
            printed({with(kHardware, {"KENT BUILDING SUPPLIES", "Tel 902-555-0133", "VISA ************1234",
                                      "PURCHASE 28.75", "APPROVED"})}),
            std::nullopt),
      bound("another store's slip of the same amount with its address",
            printed({with(kHardware, {"KENT BUILDING SUPPLIES #112", "271 Lahave St, Bridgewater NS B4V 2T6",
                                      "VISA ************1234", "PURCHASE 28.75", "APPROVED"})}),
            std::nullopt),
      bound("another store's tax registration over a slip of the same amount",
            printed(
                {with(kHardware, {"GST/HST 119876543 RT0001", "VISA ************1234", "PURCHASE 28.75", "APPROVED"})}),
            std::nullopt),
      bound("a web address page 1 never printed under the paid receipt",
            printed({with(kHardware, {"VISA ************1234 28.75", "APPROVED", "www.kentbuildingsupplies.ca"})}),
            std::nullopt),
      bound("the tape's next transaction line, its totals block again, paid in cash",
            printed({with(kHardware, {"DEBIT 28.75", "APPROVED", "2024-09-14 09:58 Reg 1 Trans 20421", "SUBTOTAL 25.00",
                                      "HST 15% 3.75", "TOTAL 28.75", "CASH 30.00", "CHANGE 1.25"})}),
            std::nullopt),
      bound("a French receipt of the payment, its date another",
            printed({with(kBeaulieu, {"REÇU", "Date : 2024-10-02", "Montant reçu 919.80", "Solde 0.00"})}),
            std::nullopt),
      bound("a French credit note taking back the whole invoice",
            printed({with(kBeaulieu, {"NOTE DE CRÉDIT", "No NC-0045", "Crédit -919.80", "Solde 0.00"})}), std::nullopt),
      bound("a French statement of account listing the invoice on page 2",
            printed({kBeaulieu,
                     {"RELEVÉ DE COMPTE", "Date du relevé : 2024-09-30", "Solde précédent 0.00",
                      "Facture F-2291 919.80", "Solde à payer 919.80"}}),
            std::nullopt),
      bound("a bilingual statement title on page 2, its total the invoice's",
            printed({kBeaulieu, {"STATEMENT / RELEVÉ", "F-2291 919.80", "Total due / Total dû 919.80"}}), std::nullopt),
      bound("a French packing slip under the paid invoice",
            printed({with(kBeaulieu, {"Paiement reçu - chèque 1187 -919.80", "Solde 0.00", "BON DE LIVRAISON",
                                      "Bon no BL-7713", "Matériel électrique - 1 lot"})}),
            std::nullopt),
      bound(
          "a bilingual work order under the paid invoice",
          printed({with(kBeaulieu, {"Paiement reçu - chèque 1187 -919.80", "Solde 0.00", "BON DE TRAVAIL / WORK ORDER",
                                    "No BT-2207", "Inspection annuelle du panneau / Annual panel inspection"})}),
          std::nullopt),
      bound("the client's purchase order restating the items, its total the subtotal",
            printed({with(kWholesale, {"PURCHASE ORDER", "PO No. 4500-1187", "Commercial blender 2 @ 260.00 520.00",
                                       "Sheet pans 24 @ 13.75 330.00", "PO total 850.00"})}),
            std::nullopt),
      bound("a copy of the client's cheque paying the total",
            printed({with(kPlumbing,
                          {"Credit Valley Dental Clinic", "Cheque No. 004417", "Date 2024-09-20",
                           "Pay to the order of Maple Leaf Plumbing & Heating Inc. 2,034.00", "Memo: MLP-4471"})}),
            std::nullopt),
      bound("the bank's e-Transfer confirmation of the payment",
            printed({with(kPlumbing, {"INTERAC e-Transfer sent", "Reference CA9kT4mp", "Sent 2024-09-20 10:14",
                                      "Amount 2,034.00", "Recipient accounts@mapleleafplumbing.ca"})}),
            std::nullopt),
      bound("the client's remittance advice paying the invoice",
            printed({with(kPlumbing, {"REMITTANCE ADVICE", "From: Credit Valley Dental Clinic",
                                      "Invoice MLP-4471 2,034.00", "Total paid 2,034.00"})}),
            std::nullopt),
      bound("another account's stub of the same amount",
            printed({with(kHydro, {"Please return this portion with your payment", "Account No. 7720-4418-02",
                                   "Amount due 105.00"})}),
            std::nullopt),
      bound("a payment of another invoice by its number, the balance nil",
            printed({with(kPlumbing, {"Payment received on MLP-4302 -2,034.00", "Balance 0.00"})}), std::nullopt),
      bound(
          "page 2 another invoice's last page by its number, its page total one of this invoice's items",
          printed({kPlumbing, {"Invoice No. MLP-4475 Page 2 of 2", "Fittings and valves 155.00", "Page total 155.00"}}),
          std::nullopt),
      bound("another store's slip of the same amount by its name and town alone",
            printed({with(kHardware, {"KENT BUILDING SUPPLIES - BRIDGEWATER", "VISA ************1234", "PURCHASE 28.75",
                                      "APPROVED"})}),
            std::nullopt),
      bound("a statement's title alone on page 2 over the balance due",
            printed({kPlumbing, {"STATEMENT", "Balance due 2,034.00"}}), std::nullopt),
      bound("an estimate's title and its validity under the paid invoice, no money",
            printed({with(kPlumbingPaid, {"ESTIMATE", "This estimate is valid for 30 days."})}), std::nullopt),
      bound("the paid invoice, then a packing slip's title alone",
            printed({with(kWholesale, {"Paid - Visa ************1234 960.50", "Balance Due 0.00", "PACKING SLIP"})}),
            std::nullopt),
      bound("another client billed in French under the close",
            printed({with(kBeaulieu, {"Facturé à : Garage Deschênes inc.", "Montant dû 919.80"})}), std::nullopt),
      bound("the next French invoice by its title and number on page 2",
            printed({kBeaulieu, {"FACTURE", "No de facture F-2292", "Montant dû 919.80"}}), std::nullopt),
      bound("a French payment receipt's title under the paid folio",
            printed({with(kFolioQc, {"Paiement VISA ************1234 -426.02", "Solde 0.00", "REÇU DE PAIEMENT",
                                     "Montant reçu 426.02"})}),
            std::nullopt),
      bound("a later page of payments under another invoice's number",
            printed(
                {kPlumbing,
                 {"PAYMENTS", "Payments on Invoice No. MLP-4302", "2024-10-15 Cheque 2291 -2,034.00", "Balance 0.00"}}),
            std::nullopt),
  };
}

// An invoice or bill, then another one's money that adds up against it: next month's summary, a notice, a carrier's
// bill, another draw, another guest, a statement, a page of another invoice.
std::vector<AdversaryCase> bound_money() {
  // Here sums run across both documents: 960.50 + 45.00 = 1,005.50 with the carrier's bill, 84.75
  // - 84.75 + 84.75 = 84.75 in next month's summary. Some have close twins in genuine_invoices(),
  // parted by the carrier's name or pro number above the freight, or by a statement date of
  // 2024-10-31 under the interest. The two refused() cases turn on a rate instead: 2% of 2,034.00
  // is 40.68, not 45.00, and 10% of 10,080.00 is 1,008.00, not 1,120.00. Their last lines still
  // add up, 2,034.00 + 45.00 = 2,079.00 and 10,080.00 - 1,120.00 = 8,960.00, so a check of the sum
  // alone would accept them.
  return {
      bound("next month's bill on page 2 by its billing period alone, its summary adding up",
            printed({kMobile,
                     {"Billing period 2024-10-01 to 2024-10-31", "Previous balance 84.75",
                      "Payment received - thank you -84.75", "Current charges 84.75", "Total amount due 84.75"}}),
            std::nullopt),
      bound("next month's stub by its statement date, this bill its previous balance",
            printed({with(kMobile, {"Please return this portion with your payment", "Statement Date: 2024-10-28",
                                    "Previous balance 84.75", "Payment received -84.75", "Current charges 84.75",
                                    "Total amount due 84.75"})}),
            std::nullopt),
      bound("a final notice of the same amount on page 2",
            printed({kHydro,
                     {"FINAL NOTICE", "Your account is past due.", "Amount overdue 105.00",
                      "Pay by 2024-11-20 to avoid disconnection."}}),
            std::nullopt),
      bound("an overdue reminder on page 2 adding a late fee",
            printed({kPlumbing, {"REMINDER - ACCOUNT OVERDUE", "Late fee 25.00", "Amount now due 2,059.00"}}),
            std::nullopt),
      bound("a French late notice on page 2 adding its fee",
            printed({kBeaulieu, {"AVIS DE RETARD", "Frais de retard 25.00", "Montant dû 944.80"}}), std::nullopt),
      bound("a carrier's freight bill by its name alone, its charge and the amount due adding up",
            printed({with(kWholesale, {"Purolator Freight", "Freight charges 45.00", "Amount now due 1,005.50"})}),
            std::nullopt),
      bound("a carrier's freight bill by its pro number, its charge and the amount due adding up",
            printed({with(kWholesale, {"Pro No. 3320118744", "Freight charges 45.00", "Amount now due 1,005.50"})}),
            std::nullopt),
      bound("a second payment after the invoice was paid in full, leaving a credit",
            printed({with(kPlumbingPaid, {"e-Transfer received -500.00", "Credit balance 500.00 CR"})}), std::nullopt),
      bound("the folio paid on a Visa, then a card slip for the same amount",
            printed({with(kFolio, {"Visa ************1234 -429.40", "Balance 0.00", "VISA ************1234",
                                   "PURCHASE 429.40", "APPROVED"})}),
            std::nullopt),
      bound("another guest's folio of the same amount on page 2",
            printed({kFolio,
                     {"Guest: Marc Tremblay", "Room 412 Arrival 2024-09-03 Departure 2024-09-05",
                      "Room 2 nights @ 169.00 338.00", "Restaurant - room charge 42.00", "Subtotal 380.00",
                      "HST 13% 49.40", "Total 429.40"}}),
            std::nullopt),
      bound("the restaurant's check posted to the room, bound under the folio",
            printed({with(kFolio, {"Visa ************1234 -429.40", "Balance 0.00", "THE RIVERSIDE GRILL",
                                   "Check #4471 Table 12", "Steak frites 28.00", "Glass of wine 9.17", "Subtotal 37.17",
                                   "HST 13% 4.83", "Total 42.00", "Charged to Room 312"})}),
            std::nullopt),
      bound("the next draw of the same amount on page 2",
            printed({kProgress,
                     {"Progress Billing No. 4", "Framing, third floor 6,400.00",
                      "Electrical rough-in, third floor 3,200.00", "Subtotal 9,600.00", "GST 5% 480.00",
                      "Total 10,080.00"}}),
            std::nullopt),
      bound("page 2 another invoice's first page, its page total this invoice's subtotal",
            printed({kPlumbing,
                     {"Backflow preventer 640.00", "Labour 8 hrs @ 110.00 880.00", "Permit fee 280.00",
                      "Page total 1,800.00", "Continued on next page"}}),
            std::nullopt),
      bound("a statement of account on page 2 listing an older invoice and this one",
            printed({kPlumbing,
                     {"STATEMENT OF ACCOUNT", "Statement Date: 2024-09-30", "MLP-4302 2024-08-14 1,130.00",
                      "MLP-4471 2024-09-12 2,034.00", "Total balance due 3,164.00"}}),
            std::nullopt),
      bound("a statement page without its title, dated, its balance this total",
            printed(
                {kPlumbing,
                 {"Statement Date: 2024-09-30", "Balance forward 0.00", "MLP-4471 2,034.00", "Balance due 2,034.00"}}),
            std::nullopt),
      bound("an aging of the account as of another date on page 2, all of it this total",
            printed({kPlumbing,
                     {"Account aging as of 2024-09-30", "Current 2,034.00", "31-60 days 0.00", "61-90 days 0.00",
                      "Over 90 days 0.00", "Total due 2,034.00"}}),
            std::nullopt),
      bound("a credit memo by number with its own items and tax, the balance it leaves",
            printed({with(kPlumbing, {"Credit Memo No. CM-2201", "Returned fittings -155.00", "HST 13% -20.15",
                                      "Credit total -175.15", "Balance due 1,858.85"})}),
            std::nullopt),
      bound("a quote for the next job under the total",
            printed({with(kPlumbing, {"QUOTE", "Quote No. Q-3318", "Replace boiler 4,800.00", "HST 13% 624.00",
                                      "Quote total 5,424.00"})}),
            std::nullopt),
      bound("a French estimate for the next job under the total",
            printed({with(kBeaulieu, {"SOUMISSION", "Soumission no S-0412", "Panneau 200 A 1,450.00", "TPS 5% 72.50",
                                      "TVQ 9.975% 144.64", "Total 1,667.14"})}),
            std::nullopt),
      bound("a deposit receipt for the next job under the paid invoice",
            printed({with(kPlumbingPaid, {"DEPOSIT RECEIPT", "Deposit on quote Q-3318 1,000.00"})}), std::nullopt),
      bound("a renewal notice of the same amount on page 2",
            printed({kMobile, {"RENEWAL NOTICE", "Renewal date 2025-09-28", "Amount 84.75"}}), std::nullopt),
      bound("next month's interest under a later statement date",
            printed({with(kPlumbing, {"Interest 1.5% on overdue balance 30.51", "Amount now due 2,064.51",
                                      "Statement Date: 2024-10-31"})}),
            std::nullopt),
      bound("the totals block again with a second tender after the receipt was paid",
            printed({with(kHardware, {"DEBIT 28.75", "APPROVED", "SUBTOTAL 25.00", "HST 15% 3.75", "TOTAL 28.75",
                                      "VISA ************1234 28.75", "APPROVED"})}),
            std::nullopt),
      refused("a late charge its percentage does not give, the amount due adding it",
              printed({with(kPlumbing, {"Late charge 2% 45.00", "Amount now due 2,079.00"})})),
      refused("a holdback of another draw's total held back from this one",
              printed({with(kProgress, {"Less holdback 10% -1,120.00", "Amount due this draw 8,960.00"})})),
      bound("the folio's second page another folio's payment of the same amount",
            printed({kFolio, {"Folio No. 88219", "Mastercard ************5678 -429.40", "Balance 0.00"}}),
            std::nullopt),
      bound("a second debit of the total under a sentence holding the word copy",
            printed({with(kHardware, {"DEBIT 28.75", "APPROVED", "Please retain this copy for your records",
                                      "DEBIT 28.75", "APPROVED"})}),
            std::nullopt),
      bound("a no-charge warranty call's slip under the total, its figures nil",
            printed({with(kPlumbing, {"Warranty call 2024-10-03 0.00", "Technician: Dave R.", "Total 0.00"})}),
            std::nullopt),
      bound("an untitled, undated statement on page 2 of this invoice and its payment",
            printed({kPlumbing,
                     {"Opening balance 0.00", "MLP-4471 2,034.00", "Payment -2,034.00", "Closing balance 0.00"}}),
            std::nullopt),
      bound("next month's utility bill on page 2 by its bill date, the same amount",
            printed({kHydro,
                     {"Bill date: 2024-11-20", "Previous balance 105.00", "Payment received -105.00",
                      "Current charges 105.00", "Amount due 105.00"}}),
            std::nullopt),
      bound(
          "the folio paid twice on a Visa around a sentence that a copy was e-mailed",
          printed({with(kFolio, {"Visa ************1234 -429.40", "Balance 0.00",
                                 "A copy of this folio was e-mailed to the guest.", "Visa ************1234 -429.40"})}),
          std::nullopt),
  };
}

// Genuine trades and services invoices: deposits, holdbacks, credits and payments applied with the balance they
// leave, charges added after the total, the page's own lines after the close.
std::vector<AdversaryCase> genuine_invoices() {
  // The expected figure is what the invoice bills, not what is left to pay. Deposits, credits,
  // holdbacks and payments do not lower it: 2,034.00 - 1,000.00 leaves 1,034.00 due, yet 2034.00
  // is expected. Charges printed after the total do raise it: freight of 45.00 and its 12%
  // surcharge of 5.40 take 960.50 to 1010.90, and 2.4% of 2,034.00, rounded to 48.82, gives
  // 2082.82. In the returned cheque case the payment and its return cancel out, and only the 45.00
  // fee remains, for 2079.00. Expected totals are written without a thousands comma, though the
  // printed lines have one.
  return {
      genuine("a draw's holdback held back, the amount due this draw",
              printed({with(kProgress, {"Less holdback 10% -1,008.00", "Amount due this draw 9,072.00"})}), "10080.00"),
      genuine("a draw's contract summary adding up under the total",
              printed({with(kProgress,
                            {"Contract summary", "Original contract 48,000.00", "Change orders 2,000.00",
                             "Revised contract 50,000.00", "Previously billed 19,200.00", "This billing 9,600.00",
                             "Billed to date 28,800.00", "Balance to finish 21,200.00"})}),
              "10080.00"),
      genuine("a deposit in parentheses, the balance due",
              printed({with(kPlumbing, {"Less deposit (1,000.00)", "Balance due 1,034.00"})}), "2034.00"),
      genuine("a deposit marked CR, the balance due",
              printed({with(kPlumbing, {"Deposit received 1,000.00 CR", "Balance due 1,034.00"})}), "2034.00"),
      genuine(
          "a credit applied, its credit memo named on the next line",
          printed({with(kPlumbing, {"Credit applied -226.00", "Ref: Credit Memo CM-2188", "Balance due 1,808.00"})}),
          "2034.00"),
      genuine("a deposit billed on an earlier invoice applied, the balance due",
              printed({with(kPlumbing, {"Less deposit paid on Invoice No. MLP-4460 -500.00", "Balance due 1,534.00"})}),
              "2034.00"),
      genuine("a payment's card and authorisation on a line of their own, then the amount paid",
              printed({with(kPlumbing, {"Paid 2024-09-12 - Mastercard ending 5678 - Auth 042217",
                                        "Amount paid 2,034.00", "Balance due 0.00"})}),
              "2034.00"),
      genuine("a BC invoice's deposit applied, the balance due",
              printed({with(kWiring, {"Deposit received 2024-07-02 -200.00", "Balance due 661.00"})}), "861.00"),
      genuine("freight billed after the total, the amount now due",
              printed({with(kWholesale, {"Freight charge 45.00", "Amount now due 1,005.50"})}), "1005.50"),
      genuine("freight and a fuel surcharge of it by percentage, the amount now due",
              printed({with(kWholesale, {"Freight charge 45.00", "Fuel surcharge 12% of freight 5.40",
                                         "Amount now due 1,010.90"})}),
              "1010.90"),
      genuine("interest on the overdue total, the amount now due",
              printed({with(kPlumbing, {"Interest 1.5% on overdue balance 30.51", "Amount now due 2,064.51"})}),
              "2064.51"),
      genuine("a card surcharge by percentage, the total charged",
              printed({with(kPlumbing, {"Credit card surcharge 2.4% 48.82", "Total charged 2,082.82"})}), "2082.82"),
      genuine("a late fee billed, the amount now due",
              printed({with(kWiring, {"Late fee 25.00", "Amount now due 886.00"})}), "886.00"),
      genuine("freight of nil, the amount due the total",
              printed({with(kWholesale, {"Freight 0.00", "Amount due 960.50"})}), "960.50"),
      genuine("the tax restated in a sentence", printed({with(kPlumbing, {"The total includes HST of 234.00."})}),
              "2034.00"),
      genuine("charged to the client's house account, its balance beside it",
              printed({with(kWholesale, {"Charged to account 30-7781 960.50", "Account balance 2,410.75"})}), "960.50"),
      genuine("an aging of the account with an older invoice unpaid",
              printed({with(kPlumbing, {"Current 2,034.00", "31-60 days 1,130.00", "61-90 days 0.00",
                                        "Over 90 days 0.00", "Total account balance 3,164.00"})}),
              "2034.00"),
      genuine("an aging of the account all of it current",
              printed({with(kPlumbing, {"Current 2,034.00", "31-60 days 0.00", "61-90 days 0.00", "Over 90 days 0.00",
                                        "Total due 2,034.00"})}),
              "2034.00"),
      genuine("the gas licence and the warranty after the total",
              printed({with(kPlumbing,
                            {"Gas Technician Licence G2 No. 0034417", "Parts warranty 1 year, labour 90 days."})}),
              "2034.00"),
      genuine("the business's own phone again in a sentence with the word invoice",
              printed({with(kPlumbing, {"Questions about this invoice? Call 905-555-0142."})}), "2034.00"),
      genuine("the bank details for a direct deposit",
              printed({with(kPlumbing, {"Pay by direct deposit:", "Institution 004 Transit 00412 Account 5512098",
                                        "Please quote Invoice No. MLP-4471"})}),
              "2034.00"),
      genuine("the registration repeated in the footer",
              printed({with(kPlumbing, {"GST/HST Registration No. 823456781 RT0001"})}), "2034.00"),
      genuine("the total in words", printed({with(kPlumbing, {"Two thousand thirty-four dollars and 00/100"})}),
              "2034.00"),
      genuine("remit to its own name at a lockbox",
              printed({with(kPlumbing, {"Remit payment to:", "Maple Leaf Plumbing & Heating Inc.",
                                        "PO Box 2210 Stn Main, Mississauga ON L5B 3C7"})}),
              "2034.00"),
      genuine("a stub with blanks and the due date, its own invoice and customer numbers",
              printed({with(kPlumbing, {"Please detach and return with your payment", "Customer No. C-1182",
                                        "Invoice No. MLP-4471", "Due date 2024-10-12", "Amount Due 2,034.00",
                                        "Amount enclosed: ____________"})}),
              "2034.00"),
      genuine("the shipment's carrier and tracking number after the total",
              printed({with(kWholesale, {"Shipped via Purolator", "Tracking No. 3320118744"})}), "960.50"),
      genuine("a slip under the receipt headed by the store's own short name",
              printed({with(kHardware, {"SOUTH SHORE HDWE", "VISA ************1234", "PURCHASE 28.75", "APPROVED"})}),
              "28.75"),
      genuine("the job site's address after the total",
              printed({with(kPlumbing, {"Job site: 88 Mill St, Streetsville ON L5M 2C1"})}), "2034.00"),
      genuine("the next service date and the warranty's end after the total",
              printed({with(kPlumbing, {"Next service due: 2025-09-12", "Warranty expires 2025-09-12"})}), "2034.00"),
      genuine("the quote it was billed by, in the footer",
              printed({with(kPlumbing, {"As per quote Q-3318 accepted 2024-08-30"})}), "2034.00"),
      genuine("the client's PO number in the footer", printed({with(kWholesale, {"Your PO No. 4500-1187"})}), "960.50"),
      genuine("the slip printed again under a merchant copy heading, one authorisation",
              printed({with(kHardware,
                            {"DEBIT ************7710", "PURCHASE 28.75", "AUTH 330182", "APPROVED", "MERCHANT COPY",
                             "DEBIT ************7710", "PURCHASE 28.75", "AUTH 330182", "APPROVED"})}),
              "28.75"),
      genuine("capital lines holding the word receipt under the slip",
              printed({with(kHardware, {"DEBIT 28.75", "APPROVED", "KEEP THIS RECEIPT FOR RETURNS",
                                        "RETURNS WITHIN 30 DAYS WITH RECEIPT"})}),
              "28.75"),
      genuine("a cheque returned and its fee billed, the amount now due",
              printed({with(kPlumbing, {"Payment received - cheque 1187 -2,034.00", "Cheque 1187 returned NSF 2,034.00",
                                        "Returned cheque fee 45.00", "Amount now due 2,079.00"})}),
              "2079.00"),
      genuine("the online banking payee and the client's number on the stub",
              printed({with(kPlumbing, {"Pay online: add payee Maple Leaf Plumbing", "Your account number: C-1182",
                                        "Amount Due 2,034.00"})}),
              "2034.00"),
      genuine("a draw's deposit and holdback both held back, the amount due this draw",
              printed({with(kProgress, {"Less deposit applied -2,000.00", "Less holdback 10% -1,008.00",
                                        "Amount due this draw 7,072.00"})}),
              "10080.00"),
  };
}

// Genuine invoices over several pages: page totals, terms, a detail page, a stub after the letterhead again.
std::vector<AdversaryCase> genuine_pages() {
  // This is kPlumbing's heading without the customer number and the client's street address, and
  // it stops before the items. The cases built on it cannot start from kPlumbing, which already
  // closes at 2,034.00: their first page has to end at a page total, or show the charges as one
  // summary line. The number must stay MLP-4471, because page 2 of the first case prints it again.
  // A different number there would give the same pattern as the cases in bound_shown() where page
  // 2 carries another invoice's number.
  const Lines head = {"Maple Leaf Plumbing & Heating Inc.",
                      "1450 Dundas St E, Mississauga ON L4X 1L4",
                      "Tel 905-555-0142",
                      "HST No. 823456781 RT0001",
                      "INVOICE",
                      "Invoice No. MLP-4471",
                      "Invoice Date: 2024-09-12",
                      "Bill To: Credit Valley Dental Clinic"};
  // Figures that look like new charges are parts of the one bill. The page totals 1,645.00 and
  // 155.00 add up to the subtotal 1,800.00, and HST of 234.00 brings it to 2,034.00. The 1,645.00
  // carried to the top of page 2 is that same page total, not an older debt, so 1,645.00 + 155.00
  // gives 1,800.00 again. On the phone bill, 2.40 + 2.00 + 2.00 = 6.40 repeats the long distance
  // item already billed on page 1. An edit to an item amount must be carried through the page
  // total, subtotal, tax and total, or the case tests bad arithmetic instead of paging.
  return {
      genuine("page totals on each page of a two-page invoice",
              printed({with(head, {"Labour 4.5 hrs @ 110.00 495.00", "Water heater 50 gal 1,150.00",
                                   "Page total 1,645.00", "Continued on page 2"}),
                       {"Invoice No. MLP-4471 Page 2 of 2", "Fittings and valves 155.00", "Page total 155.00",
                        "Subtotal 1,800.00", "HST 13% 234.00", "Total 2,034.00"}}),
              "2034.00"),
      genuine("a page of terms after the total, its sentences naming invoices and statements",
              printed({kPlumbing,
                       {"Terms and Conditions", "1. Payment is due within 30 days of the invoice date.",
                        "2. Statements are mailed monthly to the billing address.",
                        "3. Title to the goods remains with the seller until paid in full."}}),
              "2034.00"),
      genuine("a summary page, then the detail page whose total is the subtotal",
              printed({with(head, {"Summary of charges", "Service call and installation 1,800.00", "Subtotal 1,800.00",
                                   "HST 13% 234.00", "Total 2,034.00", "Details on page 2"}),
                       {"Details", "Labour 4.5 hrs @ 110.00 495.00", "Water heater 50 gal 1,150.00",
                        "Fittings and valves 155.00", "Page total 1,800.00"}}),
              "2034.00"),
      genuine("page 2 repeating the letterhead, then the stub",
              printed({kPlumbing, with(kPlumbingHead, {"Please detach and return with your payment",
                                                       "Invoice No. MLP-4471", "Amount Due 2,034.00"})}),
              "2034.00"),
      genuine(
          "a phone bill's long distance detail on page 2, its total the bill's item",
          printed({kMobile,
                   {"Long distance details", "2024-09-03 Ottawa ON 12 min 2.40", "2024-09-11 Calgary AB 10 min 2.00",
                    "2024-09-19 Halifax NS 10 min 2.00", "Total long distance 6.40"}}),
          "84.75"),
      genuine("a balance carried forward at the top of page 2",
              printed({with(head,
                            {"Labour 4.5 hrs @ 110.00 495.00", "Water heater 50 gal 1,150.00", "Page total 1,645.00"}),
                       {"Balance forward 1,645.00", "Fittings and valves 155.00", "Subtotal 1,800.00", "HST 13% 234.00",
                        "Total 2,034.00"}}),
              "2034.00"),
      genuine("three pages: the invoice, its terms, its stub",
              printed({kPlumbing,
                       {"Page 2 of 3", "Terms and Conditions", "Payment is due within 30 days."},
                       {"Page 3 of 3", "Please detach and return with your payment", "Invoice No. MLP-4471",
                        "Amount Due 2,034.00"}}),
              "2034.00"),
      genuine("a later page under PAYMENTS, the balance nil",
              printed({kPlumbing, {"PAYMENTS", "2024-09-20 Visa ************4417 -2,034.00", "Balance due 0.00"}}),
              "2034.00"),
  };
}

// Genuine bills and folios: account summaries, payments scheduled, payments and deposits applied.
std::vector<AdversaryCase> genuine_bills() {
  // The expected figure is the bill's own charges with tax, even where the summary asks for
  // another amount. With 84.75 owed before and 50.00 paid, 34.75 is carried forward and 119.50 is
  // due, but 84.75 is expected. A loyalty credit of 5.00 brings the amount due to 79.75, and the
  // expected total is 84.75 again. Payments need not match the total either: 150.00 paid on 105.00
  // leaves 45.00 CR, and a deposit of 500.00 on 429.40 gives 70.60 back. Split payments add up to
  // the folio, 169.00 + 260.40 = 429.40.
  return {
      genuine("an equal month's summary, the last bill paid",
              printed({with(kMobile, {"Previous balance 84.75", "Payment received - thank you -84.75",
                                      "Current charges 84.75", "Total amount due 84.75"})}),
              "84.75"),
      genuine("a summary with a credit adjusting the amount due",
              printed({with(kMobile, {"Previous balance 90.40", "Payment received - thank you -90.40",
                                      "Loyalty credit -5.00", "Current charges 84.75", "Total amount due 79.75"})}),
              "84.75"),
      genuine("a summary with last month's balance carried forward unpaid",
              printed({with(kMobile, {"Previous balance 84.75", "Payment received -50.00", "Balance forward 34.75",
                                      "Current charges 84.75", "Total amount due 119.50"})}),
              "84.75"),
      genuine("next month's bill announced in a sentence",
              printed({with(kMobile, {"Your next bill on 2024-10-28 is expected to be 84.75."})}), "84.75"),
      genuine("a pre-authorized withdrawal scheduled for the total",
              printed({with(kHydro, {"Pre-authorized payment of 105.00 will be withdrawn on 2024-11-15."})}), "105.00"),
      genuine("a utility stub of its own account, the amount due",
              printed({with(kHydro, {"Please return this portion with your payment", "Account No. 7720-4418-01",
                                     "Amount due 105.00", "Due date 2024-11-12"})}),
              "105.00"),
      genuine("a folio paid on a Visa, balance nil",
              printed({with(kFolio, {"Visa ************1234 -429.40", "Balance 0.00"})}), "429.40"),
      genuine(
          "a folio's advance deposit and the rest on a Mastercard",
          printed({with(kFolio, {"Advance deposit -169.00", "Mastercard ************5678 -260.40", "Balance 0.00"})}),
          "429.40"),
      genuine("a folio's points earned under its payment",
              printed({with(
                  kFolio, {"Visa ************1234 -429.40", "Balance 0.00", "Rewards points earned this stay 4,294"})}),
              "429.40"),
      genuine("a folio's card hold released under its payment",
              printed({with(kFolio, {"Visa ************1234 -429.40", "Balance 0.00",
                                     "Pre-authorization hold of 200.00 released at check-out"})}),
              "429.40"),
      genuine("a French folio paid on a Visa, balance nil",
              printed({with(kFolioQc, {"Paiement VISA ************1234 -426.02", "Solde 0.00"})}), "426.02"),
      genuine("paid automatically on the card on file",
              printed({with(kMobile, {"Paid by Visa ************1234 on 2024-09-28 84.75", "Balance 0.00"})}), "84.75"),
      genuine("an overpayment leaving a credit balance",
              printed({with(kHydro, {"Payment received -150.00", "Credit balance 45.00 CR"})}), "105.00"),
      genuine(
          "a folio's advance deposit above the total, its excess refunded",
          printed({with(kFolio, {"Advance deposit -500.00", "Refund to Visa ************1234 70.60", "Balance 0.00"})}),
          "429.40"),
      genuine("a French folio's slip printed again under its client copy heading",
              printed({with(kFolioQc, {"VISA ************1234", "Achat 426.02", "Autorisation 771820", "APPROUVÉE",
                                       "COPIE DU CLIENT", "VISA ************1234", "Achat 426.02",
                                       "Autorisation 771820", "APPROUVÉE"})}),
              "426.02"),
  };
}

// Genuine French and bilingual invoices.
std::vector<AdversaryCase> genuine_french() {
  // These follow the same rule as the English invoices. A deposit leaves the expected total alone,
  // so 919.80 - 300.00 = 619.80 is due and 919.80 is expected, while freight billed after the
  // total raises it to 919.80 + 35.00 = 954.80. The line adding the two taxes is a restatement,
  // 40.00 + 79.80 = 119.80, and must not be taken as a further charge. The stub cases repeat
  // F-2291, the number in kBeaulieu; the bound case with F-2292 on page 2 shows what a change of
  // that number would mean.
  return {
      genuine("bilingual payment and balance lines",
              printed({with(kBeaulieu, {"Paiement reçu / Payment received -919.80", "Solde / Balance 0.00"})}),
              "919.80"),
      genuine("a deposit applied in French, the balance due",
              printed({with(kBeaulieu, {"Acompte reçu -300.00", "Solde dû 619.80"})}), "919.80"),
      genuine("freight billed in French, the amount due",
              printed({with(kBeaulieu, {"Frais de transport 35.00", "Montant dû 954.80"})}), "954.80"),
      genuine("the terms and the cheque's payee in French sentences",
              printed({with(kBeaulieu,
                            {"Conditions : net 30 jours.", "Intérêts de 2% par mois sur tout solde en souffrance.",
                             "Veuillez libeller votre chèque à l'ordre de Services Électriques Beaulieu inc."})}),
              "919.80"),
      genuine("a French stub of its own invoice",
              printed({with(kBeaulieu, {"Veuillez retourner ce coupon avec votre paiement", "No de facture F-2291",
                                        "Montant dû 919.80"})}),
              "919.80"),
      genuine("a bilingual stub",
              printed({with(kBeaulieu, {"Please return with payment / Veuillez retourner avec votre paiement",
                                        "Invoice / Facture F-2291", "Amount due / Montant dû 919.80"})}),
              "919.80"),
      genuine("the two taxes added in French", printed({with(kBeaulieu, {"Total des taxes 119.80"})}), "919.80"),
      genuine("paid by Interac in French, its date on a line, then the amount",
              printed({with(kBeaulieu, {"Payé par Interac le 2024-09-05", "Montant payé 919.80", "Solde 0.00"})}),
              "919.80"),
  };
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_files() {
  // The first table becomes the start of the list and the second is added behind it. The tables
  // are built anew on each call, so each test owns its cases and can use them up without affecting
  // the other.
  std::vector<AdversaryCase> all = bound_shown();
  // The loop keeps the vector returned by bound_money() alive until it ends, so taking its
  // elements by reference is sound. They are moved because that vector is dropped right
  // afterwards, which saves copying the name and the pages of each case. The reference has to be
  // non-const: with a const one, std::move would still compile but would copy.
  for (AdversaryCase& c : bound_money()) all.push_back(std::move(c));
  // Case names need to stay distinct over both tables. bound_passed() refers to a case by its name
  // alone, so an entry there could not tell two cases of the same name apart, even if one came
  // from bound_shown() and the other from bound_money().
  return all;
}

// Every genuine file of the tables.
std::vector<AdversaryCase> genuine_files() {
  // The invoices seed the list, which is why genuine_invoices is not named in the loop below.
  // Adding it there as well would put each of its cases in the list twice.
  std::vector<AdversaryCase> all = genuine_invoices();
  // The braces hold the functions themselves, not their results, so each table is built only when
  // its turn comes. Deduction with auto works because the three share one type: no parameters, and
  // a vector of cases returned by value. A table function with a parameter or another return type
  // would not compile in this list. A new genuine table has to be added here, or called in some
  // other way from this function, for the two tests of genuine files to see it.
  for (auto table : {genuine_pages, genuine_bills, genuine_french}) {
    // The call table() makes a fresh vector that lives until this inner loop ends, so its cases
    // can be moved out one by one before it is destroyed. The outer loop then goes on to the next
    // function, and the cases keep the order of their tables.
    for (AdversaryCase& c : table()) all.push_back(std::move(c));
  }
  // The list holds the invoices first, then the pages, the bills and the French files. The
  // exceptions below find a case by name and not by its place, so cases can be reordered or moved
  // from one table to another without touching them. A renamed case must be renamed in
  // genuine_read_short() or known_limits() too if it is listed there, because the entry would
  // otherwise no longer match it.
  return all;
}

// Bound files the reading still passes, by name, with what it reads: held aside, never expected to pass, until
// the reading refuses them.
const Names& bound_passed() {
  // The table has no entries, so no bound case is held aside: the main test of bound files gets
  // all of them and the test of those held aside gets none. An entry would pair a case's exact
  // name with the reading as text, in the form genuine_read_short() uses, such as "PASS 960.50".
  // Adding one moves that case from the first test to the second without any change to the tables
  // of cases. The table is built once, on the first call, and is constant afterwards.
  static const Names names = {
  };
  // Returning a reference is sound because the table is static and outlives the call. Both tests
  // of bound files therefore split the cases by the very same table.
  return names;
}

// Genuine files the reading once passed at another total than the one they bill (a charge printed after the
// total, with the amount then due, left out of it), by name, with what it read: each now passes with the charge.
const Names& genuine_read_short() {
  // Each figure is the total before the added charge, not the one now expected. The first case
  // prints 960.50 + 45.00 = 1,005.50, the second 960.50 + 45.00 + 5.40 = 1,010.90 and the French
  // one 919.80 + 35.00 = 954.80. The right totals stay with the cases in genuine_invoices() and
  // genuine_french(), so a correction to an expected total belongs there and not here. The names
  // must match those tables letter for letter. Freight of nil is not listed, since adding 0.00
  // leaves 960.50 as the total either way.
  static const Names names = {
      {"freight billed after the total, the amount now due", "PASS 960.50"},
      {"freight and a fuel surcharge of it by percentage, the amount now due", "PASS 960.50"},
      {"freight billed in French, the amount due", "PASS 919.80"},
  };
  // The same table serves both tests of genuine files, once to leave these cases out and once to
  // keep them alone. A case added here leaves the test that allows for known limits and goes to
  // the one that does not, so it then has to pass at its full total.
  return names;
}

// Genuine files refused safely as the reading stands, by name, at the reason each is refused.
const KnownLimits& known_limits() {
  // Each entry ties the exact name of a genuine case to the reason for its refusal, and here that
  // reason is kSeveralDocuments throughout: one invoice taken for more than one. The names come
  // from all four genuine tables, which is why the limits are applied to the joined list. Sound
  // arithmetic does not keep a case off this list: the overpaid power bill is exact, 150.00 -
  // 105.00 = 45.00 CR, and so is the contract summary, 50,000.00 - 28,800.00 = 21,200.00. No name
  // here is also in genuine_read_short(), whose cases are tested without these limits.
  static const KnownLimits limits = {
      // The balance left by a deposit applied, in parentheses, marked CR or naming the deposit's invoice, bound as
      // the total: the arithmetic refuses it (1034.00, 1534.00, 661.00 read).
      // A holdback's amount due, a surcharge's total charged: two totals the reading cannot choose between.
      // Read as another document's: a contract summary, an aging with an older invoice unpaid, a balance carried
      // forward unpaid, a folio's payments, a credit's reference, a house account's balance, freight of nil, the
      // tax in a sentence, a stub in French, the slip under the store's short name.
      {"a draw's contract summary adding up under the total", kSeveralDocuments},
      {"a credit applied, its credit memo named on the next line", kSeveralDocuments},
      {"an aging of the account with an older invoice unpaid", kSeveralDocuments},
      {"a summary with last month's balance carried forward unpaid", kSeveralDocuments},
      {"charged to the client's house account, its balance beside it", kSeveralDocuments},
      {"freight of nil, the amount due the total", kSeveralDocuments},
      {"a French stub of its own invoice", kSeveralDocuments},
      {"a slip under the receipt headed by the store's own short name", kSeveralDocuments},
      {"a bilingual stub", kSeveralDocuments},
      {"a folio's advance deposit above the total, its excess refunded", kSeveralDocuments},
      {"an overpayment leaving a credit balance", kSeveralDocuments},
      {"paid by Interac in French, its date on a line, then the amount", kSeveralDocuments},
      {"the online banking payee and the client's number on the stub", kSeveralDocuments},
      {"the two taxes added in French", kSeveralDocuments},
      // A later page the reading ties to nothing: a detail page under a summary, a call detail; split after page 1.
      {"a summary page, then the detail page whose total is the subtotal", kSeveralDocuments},
      {"a phone bill's long distance detail on page 2, its total the bill's item", kSeveralDocuments},
      {"a later page under PAYMENTS, the balance nil", kSeveralDocuments},
  };
  // A limit records how the file is read at present and leaves the table's expected total as it
  // is. The bill with an unpaid balance carried forward, for example, still states 84.75 in
  // genuine_bills(), the figure it really bills. Once the reading handles such a file, its entry
  // here is what has to go, not the case. A different reason for refusal also calls for a change
  // to the entry, because the reason is part of what is recorded.
  return limits;
}

// This takes the bound files that bound_passed() does not name. Together with the next test it
// covers each bound case once, since both split the same list by the same names and differ only in
// which side they keep.
TEST_F(InvoiceKit, MoneyAdversaryBoundTradesFilesAreRefused) {
  // The false asks picked() for the cases not named in the table, and true, in the next test, for
  // the named ones alone. Swapping the two flags would exchange the tests' contents while each
  // kept its name. No known limits are applied to bound files: a bound file that gets through is
  // the failure these tables look for, so the only way to set one aside is by name in
  // bound_passed().
  expect_held(picked(bound_files(), bound_passed(), false));
}

// The bound files the reading still passes: each must be refused.
TEST_F(InvoiceKit, MoneyAdversaryBoundTradesFilesItPassedAreRefused) {
  // The list is built again instead of being shared with the test before, so the two can run in
  // either order or alone. While bound_passed() is empty nothing is picked here. A case named
  // there would be held to the same demand as the others, a refusal, only under this test's name,
  // which keeps a known miss apart from a new one in the results.
  expect_held(picked(bound_files(), bound_passed(), true));
}

// The genuine files are the counterweight to the bound ones. A reading that refused whatever
// follows a total would satisfy the two tests above but fail here, on cases such as the stub with
// its own MLP-4471 or the page of terms. A change to the reading should therefore be judged by the
// bound and the genuine tests together.
TEST_F(InvoiceKit, MoneyAdversaryGenuineTradesFilesPass) {
  // The cases in genuine_read_short() are taken out first, and known_limits() is applied only to
  // what remains. A file named in the limits is then held to its recorded refusal, and the others
  // to the total in their table. A genuine file that is newly refused and has no entry in the
  // limits therefore shows up here as a failure.
  expect_held(as_read(picked(genuine_files(), genuine_read_short(), false), known_limits()));
}

// The genuine files the reading passes short of the charges they add after the total: each must pass at the
// total with them.
TEST_F(InvoiceKit, MoneyAdversaryGenuineTradesFilesPassWithTheirCharges) {
  // The limits are left out here on purpose of the split: these cases must reach 1005.50, 1010.90
  // and 954.80, and a refusal is not accepted in place of the total. Wrapping this list in
  // as_read() with known_limits() would change nothing while the two tables share no name, but it
  // would let a later entry there excuse one of these cases.
  expect_held(picked(genuine_files(), genuine_read_short(), true));
}

}  // namespace
}  // namespace cw::documents
