// Files made to defeat the reading of the account summaries and agings a document prints after its close, written
// from the rule's description alone. Bound files hold a document closed at its total, then another one whose figures
// happen to add up with it: another invoice's charges or another month's, a balance brought forward equal to the
// total, an amount due leaving out the balance brought or a deposit, an aging with a past-due column, a balance in
// dollars by their code or marked as a credit, a cash rounding after a card paid, or a later page, summing with the
// total, under another invoice's number, customer, account, date or first page's mark. Genuine files are one
// document each, printing after their total what Canadian wholesalers, utilities, telecoms, property managers,
// trades and tills print there, on the closing page or a later one: account summaries, agings with nil past-due
// columns, balances brought and paid, deposits and credits applied, a late charge, cash roundings, a tip, usage, in
// English, French and both.
#include <map>
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A food wholesaler's invoice in Ontario on account 40-1187, on terms: 189.00 + 346.00 + 265.00 = 800.00, HST 13%
// 104.00, total 904.00.
const Lines kWholesale = {"Lakeshore Food Distributors Inc.",
                          "2260 Argentia Rd, Mississauga ON L5N 6H7",
                          "Tel 905-555-0148",
                          "HST No. 836615207 RT0001",
                          "INVOICE",
                          "Invoice No. LFD-208814",
                          "Invoice Date: 2024-11-06",
                          "Account No. 40-1187",
                          "Sold To: Bellwoods Bistro Inc.",
                          "412 Ossington Ave, Toronto ON M6J 3A3",
                          "Terms: Net 30",
                          "6 cs Canola oil 16 L 189.00",
                          "10 cs San Marzano tomatoes 346.00",
                          "4 cs Arborio rice 10 KG 265.00",
                          "Subtotal 800.00",
                          "HST 13% 104.00",
                          "Total 904.00"};

// An electricity co-op's bill in New Brunswick, account 3318-20774: 24.50 + 118.40 + 17.10 = 160.00, HST 15% 24.00,
// total 184.00.
const Lines kHydro = {"Fundy Valley Electric Co-operative",
                      "75 Main St, Sussex NB E4E 1Y6",
                      "Tel 506-555-0171",
                      "HST No. 894420316 RT0001",
                      "Account No. 3318-20774",
                      "Bill date: 2024-11-05",
                      "Service address: 22 Maple Ave, Sussex NB",
                      "Basic charge 24.50",
                      "Energy 820 kWh 118.40",
                      "Delivery charge 17.10",
                      "Subtotal 160.00",
                      "HST 15% 24.00",
                      "Total 184.00"};

// A telecom's bilingual bill in Quebec, account 5142-20881: 75.00 + 35.00 + 10.00 = 120.00, TPS 6.00, TVQ 11.97,
// total 137.97.
const Lines kTelecom = {"Télécom Rive-Nord inc.",
                        "1550 boul. Curé-Labelle, Laval QC H7V 2W3",
                        "Tél. 450-555-0193",
                        "TPS 818842209 RT0001",
                        "TVQ 1219930475 TQ0001",
                        "FACTURE / BILL",
                        "Numéro de compte / Account No. 5142-20881",
                        "Date de facturation / Bill date : 2024-11-03",
                        "Forfait Internet illimité 75.00",
                        "Télé de base 35.00",
                        "Location du modem 10.00",
                        "Sous-total 120.00",
                        "TPS 5% 6.00",
                        "TVQ 9.975% 11.97",
                        "Total 137.97"};

// A property manager's rent invoice in British Columbia for unit 104: 2,400.00 + 480.00 + 320.00 = 3,200.00, GST 5%
// 160.00, total 3,360.00.
const Lines kRent = {"Granville Ridge Property Management Ltd.",
                     "1200 W 73rd Ave, Vancouver BC V6P 6G5",
                     "Tel 604-555-0126",
                     "GST No. 872209541 RT0001",
                     "INVOICE",
                     "Invoice No. GR-24110",
                     "Invoice Date: 2024-11-01",
                     "Tenant account: KYS-104",
                     "Tenant: Kitsilano Yoga Studio Inc.",
                     "Unit 104, 2750 W 4th Ave, Vancouver BC V6K 1R2",
                     "Base rent 2,400.00",
                     "Common area maintenance 480.00",
                     "Property tax recovery 320.00",
                     "Subtotal 3,200.00",
                     "GST 5% 160.00",
                     "Total 3,360.00"};

// An electrician's invoice in Alberta for a panel upgrade: 1,200.00 + 650.00 + 150.00 = 2,000.00, GST 5% 100.00,
// total 2,100.00.
const Lines kElectrician = {"Bow River Electric Ltd.",
                            "4810 32 St SE, Calgary AB T2B 2X3",
                            "Tel 403-555-0139",
                            "GST No. 853317702 RT0001",
                            "INVOICE",
                            "Invoice No. BRE-3391",
                            "Invoice Date: 2024-11-07",
                            "Bill To: Dana Whitford",
                            "77 Cranston Dr SE, Calgary AB T3M 0A1",
                            "Labour 10 h @ 120.00 1,200.00",
                            "Panel upgrade materials 650.00",
                            "Permit and inspection 150.00",
                            "Subtotal 2,000.00",
                            "GST 5% 100.00",
                            "Total 2,100.00"};

// A Quebec food wholesaler's invoice in French, client 2215: 250.00 + 180.00 + 70.00 = 500.00, TPS 25.00, TVQ 49.88,
// total 574.88.
const Lines kGrossiste = {"Distribution Alimentaire Laurentide inc.",
                          "980 boul. Industriel, Saint-Jérôme QC J7Y 4B8",
                          "Tél. 450-555-0158",
                          "TPS 829901346 RT0001",
                          "TVQ 1226641093 TQ0001",
                          "FACTURE",
                          "Facture no DAL-77104",
                          "Date de facture : 2024-11-06",
                          "Client no 2215",
                          "Vendu à : Café du Vieux-Moulin",
                          "14 rue Principale, Sainte-Adèle QC J8B 1L5",
                          "5 sacs Farine tout usage 20 KG 250.00",
                          "3 caisses Huile d'olive 180.00",
                          "2 caisses Sucre 70.00",
                          "Sous-total 500.00",
                          "TPS 5% 25.00",
                          "TVQ 9.975% 49.88",
                          "Total 574.88"};

// A hardware store's till in Ontario, register 3: 7.99 + 4.49 + 2.99 = 15.47, HST 13% 2.01, total 17.48.
const Lines kHardware = {"TRILLIUM HARDWARE #08",
                         "455 Dundas St, London ON N6B 1W1",
                         "HST# 847710225 RT0001",
                         "2024-11-16 11:42 REG 3 TRANS 5527",
                         "WOOD SCREWS 7.99",
                         "DUCT TAPE 4.49",
                         "SANDPAPER PACK 2.99",
                         "SUBTOTAL 15.47",
                         "HST 13% 2.01",
                         "TOTAL 17.48"};

// The hardware till paid in cash, rounded up to the nickel at 17.50: 20.00 - 17.50 = 2.50.
const Lines kHardwareCash = with(kHardware, {"ROUNDING +0.02", "CASH 20.00", "CHANGE 2.50"});

// The hardware till paid by debit.
const Lines kHardwareDebit = with(kHardware, {"DEBIT 17.48", "APPROVED"});

// A coffee bar's till in Alberta: 4.25 + 3.95 + 6.00 = 14.20, GST 5% 0.71, total 14.91, paid in cash rounded down to
// the nickel at 14.90: 20.00 - 14.90 = 5.10.
const Lines kCafeCash = {"BOW VALLEY BEANERY",
                         "618 Main St, Canmore AB T1W 2B5",
                         "GST 790552180 RT0001",
                         "2024-11-17 09:12 ORDER 144",
                         "Americano 4.25",
                         "Chai Latte 3.95",
                         "Breakfast Wrap 6.00",
                         "Subtotal 14.20",
                         "GST 5% 0.71",
                         "Total 14.91",
                         "Rounding -0.01",
                         "Cash 20.00",
                         "Change 5.10"};

// A seafood restaurant's check in Nova Scotia, table 6: 14.00 + 22.00 + 24.00 = 60.00, HST 15% 9.00, total 69.00.
const Lines kChowder = {"THE SALT & ANCHOR",
                        "1740 Granville St, Halifax NS B3J 1X5",
                        "HST# 815502338 RT0001",
                        "Check 2281 Table 6 Server: Owen",
                        "2024-11-15 19:48",
                        "Seafood chowder 14.00",
                        "Haddock & chips 22.00",
                        "Lobster roll 24.00",
                        "Subtotal 60.00",
                        "HST 15% 9.00",
                        "Total 69.00"};

// An invoice closed at its total, then another one's summary or aging on the closing page whose figures happen to
// meet the first's: another invoice's or month's charges, the subtotal or the total printed as a balance brought, an
// amount due leaving out the balance brought, a payment or a deposit, a past-due column, a balance by its currency's
// code or marked as a credit, a cash rounding after a card paid.
std::vector<AdversaryCase> bound_summaries_on_the_closing_page() {
  // Each row expects std::nullopt, so no total may be offered. Many rows hold figures that agree
  // among themselves, and only the link to the invoice above is broken: 904.00 + 612.50 = 1,516.50
  // adds up, yet 612.50 is not this invoice's 904.00. Others break the sum: 1,250.00 - 1,000.00 +
  // 904.00 gives 1,154.00 where 904.00 is printed. In the last row the cash is right, 17.48 + 0.02
  // = 17.50 and 20.00 - 17.50 = 2.50, and only the debit already paid above it makes the file
  // bound. Change a figure and the row may be refused for another reason than its name gives.
  return {
      bound("another invoice's charges under a balance brought equal to the total",
            printed({with(kWholesale, {"ACCOUNT SUMMARY", "Previous balance 904.00", "This invoice 612.50",
                                       "Amount due 1,516.50"})}),
            std::nullopt),
      bound("this invoice's line at the subtotal",
            printed({with(kWholesale,
                          {"ACCOUNT SUMMARY", "Previous balance 0.00", "This invoice 800.00", "Amount due 800.00"})}),
            std::nullopt),
      bound("an amount due leaving out the balance brought",
            printed({with(kWholesale,
                          {"ACCOUNT SUMMARY", "Previous balance 412.00", "This invoice 904.00", "Amount due 904.00"})}),
            std::nullopt),
      bound("a balance brought equal to the total as the whole amount due",
            printed({with(kWholesale, {"ACCOUNT SUMMARY", "Previous balance 904.00", "Amount due 904.00"})}),
            std::nullopt),
      bound("a balance brought equal to the total paid off to nothing",
            printed({with(kWholesale, {"ACCOUNT SUMMARY", "Previous balance 904.00", "Payment received -904.00",
                                       "Amount due 0.00"})}),
            std::nullopt),
      bound("a part payment the amount due does not carry",
            printed({with(kWholesale, {"ACCOUNT SUMMARY", "Previous balance 1,250.00", "Payment received -1,000.00",
                                       "This invoice 904.00", "Amount due 904.00"})}),
            std::nullopt),
      bound("a statement's date under a summary that adds up",
            printed({with(kWholesale, {"ACCOUNT SUMMARY", "Previous balance 0.00", "This invoice 904.00",
                                       "Amount due 904.00", "Statement date: 2024-12-06"})}),
            std::nullopt),
      bound("another customer named by the summary's heading",
            printed({with(kWholesale, {"ACCOUNT SUMMARY - Parkdale Deli Ltd.", "Previous balance 0.00",
                                       "This invoice 904.00", "Amount due 904.00"})}),
            std::nullopt),
      bound("an aging's 31-60 column at the total",
            printed({with(kWholesale,
                          {"Current 904.00", "31-60 days 904.00", "61-90 days 0.00", "Over 90 days 0.00"})}),
            std::nullopt),
      bound("an aging's 1-30 column after a nil current one",
            printed({with(kWholesale, {"Current 0.00", "1-30 days 904.00", "31-60 days 0.00", "Over 60 days 0.00"})}),
            std::nullopt),
      bound("an aging's current column at another figure",
            printed({with(kWholesale,
                          {"Current 1,216.00", "31-60 days 0.00", "61-90 days 0.00", "Over 90 days 0.00"})}),
            std::nullopt),
      bound("an aging row with the total in its over-90 column",
            printed({with(kWholesale, {"Current 31-60 days 61-90 days Over 90 days", "0.00 0.00 0.00 904.00"})}),
            std::nullopt),
      bound("an aging row whose columns run oldest first",
            printed({with(kWholesale, {"Over 90 days 61-90 days 31-60 days Current", "904.00 0.00 0.00 0.00"})}),
            std::nullopt),
      bound("an aging two columns a line with the total past due",
            printed({with(kWholesale, {"Current 904.00 31-60 days 0.00", "61-90 days 904.00 Over 90 days 0.00"})}),
            std::nullopt),
      bound("an aging's current and past-due columns on one line",
            printed({with(kWholesale, {"Current 904.00 Over 90 days 904.00"})}), std::nullopt),
      bound("a balance owing by its currency's code",
            printed({with(kWholesale, {"Balance owing on account 1,316.00 CAD"})}), std::nullopt),
      bound("a credit balance equal to the total marked CR",
            printed({with(kWholesale, {"Account balance 904.00 CR"})}), std::nullopt),
      bound("a past-due notice of the same amount as the whole amount due",
            printed({with(kHydro, {"PAST DUE NOTICE", "Past due amount 184.00", "Amount due 184.00"})}), std::nullopt),
      bound("a late charge the amount due does not carry",
            printed({with(kHydro, {"Late payment charge 2.76", "Amount due 184.00"})}), std::nullopt),
      bound("French new charges of another month",
            printed({with(kTelecom, {"SOMMAIRE DU COMPTE", "Solde précédent 137.97", "Paiement reçu -137.97",
                                     "Nouveaux frais 142.55", "Montant dû 142.55"})}),
            std::nullopt),
      bound("a French overdue amount left out of the amount due",
            printed({with(kTelecom, {"SOMMAIRE DU COMPTE", "Montant en retard 137.97", "Montant dû 137.97"})}),
            std::nullopt),
      bound("a French overdue amount with a decimal comma and its dollar sign",
            printed({with(kTelecom, {"Montant en retard : 142,55 $"})}), std::nullopt),
      bound("a French aging's 90+ column at the total",
            printed({with(kTelecom, {"Courant 137.97", "31-60 jours 0.00", "61-90 jours 0.00", "90+ jours 137.97"})}),
            std::nullopt),
      bound("a French aging's current and 90+ columns on one line",
            printed({with(kTelecom, {"Courant 137.97 90+ jours 137.97"})}), std::nullopt),
      bound("a tenant's aging with last month's rent past due",
            printed({with(kRent, {"AGING", "Current 3,360.00", "31-60 days 3,360.00", "61-90 days 0.00",
                                  "Over 90 days 0.00", "Total due 6,720.00"})}),
            std::nullopt),
      bound("a cheque after the debit paid the rent",
            printed({with(kRent, {"PAYMENT SUMMARY", "Pre-authorized debit -3,360.00", "Balance 0.00",
                                  "Cheque received -3,360.00"})}),
            std::nullopt),
      bound("a deposit the balance due does not carry",
            printed({with(kElectrician, {"DEPOSITS RECEIVED", "Deposit received -500.00", "Balance due 2,100.00"})}),
            std::nullopt),
      bound("a contract summary's charges at another draw",
            printed({with(kElectrician, {"CONTRACT SUMMARY", "This invoice 1,850.00", "Deposit applied -500.00",
                                         "Balance due 1,350.00"})}),
            std::nullopt),
      bound("a French balance brought equal to the total left out of the amount due",
            printed({with(kGrossiste, {"SOMMAIRE DU COMPTE", "Solde antérieur 574.88", "Nouveaux frais 574.88",
                                       "Solde à payer 574.88"})}),
            std::nullopt),
      bound("a French aging two columns a line with the total past due",
            printed({with(kGrossiste, {"Courant 574.88 31-60 jours 0.00", "61-90 jours 0.00 90+ jours 574.88"})}),
            std::nullopt),
      bound("a cash rounding with its plus sign after the debit paid",
            printed({with(kHardwareDebit, {"ROUNDING +0.02", "CASH 20.00", "CHANGE 2.50"})}), std::nullopt),
  };
}

// A document closed at its total, then a later page whose summary or aging adds up with it, printing one sign of
// another document: another invoice's number, customer, account, unit or quote, a statement's title, a date of issue,
// a date alone, a first page's mark.
std::vector<AdversaryCase> bound_summaries_on_a_later_page() {
  // In these rows the second list given to printed is a page of its own, where the closing-page
  // table adds its lines to the first page through with. The sums on page 2 are kept right on
  // purpose, as in 574.88 - 574.88 + 574.88 = 574.88, so that the refusal has to come from the
  // sign of another document and not from arithmetic. A sign that agrees does not outweigh one
  // that differs: one row repeats the invoice's own number LFD-208814 over another customer, and
  // another carries a proper "Page 2 of 2" over account 40-1192 instead of 40-1187.
  return {
      bound("page 2 another invoice's number over a summary that adds up",
            printed({kWholesale,
                     {"Invoice No. LFD-208902", "ACCOUNT SUMMARY", "Previous balance 904.00", "This invoice 904.00",
                      "Amount due 1,808.00"}}),
            std::nullopt),
      bound("page 2 another customer's summary at the total",
            printed({kWholesale,
                     {"Sold To: Parkdale Deli Ltd.", "ACCOUNT SUMMARY", "Previous balance 0.00", "This invoice 904.00",
                      "Amount due 904.00"}}),
            std::nullopt),
      bound("page 2 the invoice's own number over another customer's summary",
            printed({kWholesale,
                     {"Invoice No. LFD-208814", "Sold To: Parkdale Deli Ltd.", "ACCOUNT SUMMARY",
                      "This invoice 904.00", "Amount due 904.00"}}),
            std::nullopt),
      bound("page 2 of 2 another account's number over a summary",
            printed({page_one(kWholesale, 2),
                     {"Page 2 of 2", "Account No. 40-1192", "ACCOUNT SUMMARY", "Previous balance 0.00",
                      "This invoice 904.00", "Amount due 904.00"}}),
            std::nullopt),
      bound("page 2 a statement's title and date over an aging at the total",
            printed({kWholesale,
                     {"STATEMENT OF ACCOUNT", "Statement date: 2024-11-30", "Current 904.00", "31-60 days 0.00",
                      "61-90 days 0.00", "Over 90 days 0.00"}}),
            std::nullopt),
      bound("page 2 a first page's mark over a summary",
            printed({kHydro,
                     {"Page 1 of 2", "ACCOUNT SUMMARY", "Previous balance 184.00", "Payment received -184.00",
                      "Current charges 184.00", "Amount due 184.00"}}),
            std::nullopt),
      bound("page 2 another bill date over the current charges",
            printed({kHydro, {"Bill date: 2024-12-05", "Current charges 184.00", "Amount due 184.00"}}), std::nullopt),
      bound("page 2 another account's number over its use in units",
            printed({kHydro, {"Account No. 3318-20790", "Energy used 184.00 kWh", "Average daily use 5.9 kWh"}}),
            std::nullopt),
      bound("page 2 a fraction's first page mark over a French summary",
            printed({kTelecom, {"1/2", "SOMMAIRE DU COMPTE", "Solde précédent 0.00", "Nouveaux frais 137.97",
                                "Montant dû 137.97"}}),
            std::nullopt),
      bound("page 2 another tenant account's aging at the total",
            printed({kRent,
                     {"Tenant account: KYS-106", "AGING", "Current 3,360.00", "31-60 days 0.00", "61-90 days 0.00",
                      "Over 90 days 0.00"}}),
            std::nullopt),
      bound("page 2 another unit's payment summary",
            printed({kRent, {"Unit 106", "PAYMENT SUMMARY", "Payment received -3,360.00", "Balance 0.00"}}),
            std::nullopt),
      bound("page 2 a date alone over the payment summary",
            printed({kRent, {"2024-12-01", "PAYMENT SUMMARY", "Pre-authorized debit -3,360.00", "Balance 0.00"}}),
            std::nullopt),
      bound("page 2 a quote's number over the contract summary",
            printed({kElectrician,
                     {"Quote No. BRE-Q-2290", "CONTRACT SUMMARY", "This invoice 2,100.00", "Deposit applied -500.00",
                      "Balance due 1,600.00"}}),
            std::nullopt),
      bound("page 2 another customer's deposit",
            printed({kElectrician,
                     {"Customer: Ridgeview Homes Ltd.", "DEPOSITS RECEIVED", "Deposit received -500.00",
                      "Balance due 1,600.00"}}),
            std::nullopt),
      bound("page 2 another French invoice's number over a summary that adds up",
            printed({kGrossiste,
                     {"Facture no DAL-77120", "SOMMAIRE DU COMPTE", "Solde antérieur 574.88", "Paiement reçu -574.88",
                      "Nouveaux frais 574.88", "Solde à payer 574.88"}}),
            std::nullopt),
  };
}

// Genuine invoices and bills on terms: summaries bringing a balance forward, paid, part paid, equal to the total or
// overdue, credits and deposits applied, agings with nil past-due columns, a late charge, on the closing page or a
// second one.
std::vector<AdversaryCase> genuine_summaries() {
  // The expected string is the total the document closed at, never the amount due when the two
  // differ: 1,250.00 - 1,000.00 + 904.00 leaves 1,154.00 due, and the row still expects 904.00. It
  // is written without a thousands comma, so a printed 3,360.00 is expected as 3360.00. Many rows
  // are near twins of bound ones, a figure or a line apart: a late charge of 2.76 with 186.76 due
  // is genuine, since 184.00 + 2.76 = 186.76, while the same charge with 184.00 due is bound. Keep
  // both twins in step when editing one, or the pair stops marking where the line lies.
  return {
      genuine("a summary whose payment clears the balance brought",
              printed({with(kWholesale, {"ACCOUNT SUMMARY", "Previous balance 1,250.00",
                                         "Payment received - thank you -1,250.00", "This invoice 904.00",
                                         "Amount due 904.00"})}),
              "904.00"),
      genuine("a summary with a part payment of the balance brought",
              printed({with(kWholesale, {"ACCOUNT SUMMARY", "Previous balance 1,250.00", "Payment received -1,000.00",
                                         "This invoice 904.00", "Amount due 1,154.00"})}),
              "904.00"),
      genuine("a balance brought equal to the total and still owing",
              printed({with(kWholesale, {"ACCOUNT SUMMARY", "Previous balance 904.00", "This invoice 904.00",
                                         "Amount due 1,808.00"})}),
              "904.00"),
      genuine("an overdue amount brought with this invoice",
              printed({with(kWholesale, {"ACCOUNT SUMMARY", "Overdue amount 412.00", "This invoice 904.00",
                                         "Amount due 1,316.00"})}),
              "904.00"),
      genuine("a nil balance forward and the current charges",
              printed({with(kWholesale, {"ACCOUNT SUMMARY", "Balance forward 0.00", "Current charges 904.00",
                                         "Total amount due 904.00"})}),
              "904.00"),
      genuine("a credit on account applied",
              printed({with(kWholesale, {"Less credit on account -50.00", "Amount due 854.00"})}), "904.00"),
      genuine("a credit balance brought and applied",
              printed({with(kWholesale, {"ACCOUNT SUMMARY", "Previous balance 50.00 CR", "This invoice 904.00",
                                         "Amount due 854.00"})}),
              "904.00"),
      genuine("an aging by lines with its past-due columns nil",
              printed({with(kWholesale,
                            {"Current 904.00", "31-60 days 0.00", "61-90 days 0.00", "Over 90 days 0.00"})}),
              "904.00"),
      genuine("an aging row under its columns' heading",
              printed({with(kWholesale, {"Current 31-60 days 61-90 days Over 90 days", "904.00 0.00 0.00 0.00"})}),
              "904.00"),
      genuine("an aging two columns a line with its past-due columns nil",
              printed({with(kWholesale, {"Current 904.00 31-60 days 0.00", "61-90 days 0.00 Over 90 days 0.00"})}),
              "904.00"),
      genuine("the shipment's weight and cases",
              printed({with(kWholesale, {"Total weight 312.5 KG", "Cases shipped 20"})}), "904.00"),
      genuine("page 2 of 2 the invoice's number over its summary",
              printed({page_one(kWholesale, 2),
                       {"Invoice No. LFD-208814", "Page 2 of 2", "ACCOUNT SUMMARY", "Previous balance 1,250.00",
                        "Payment received -1,250.00", "This invoice 904.00", "Amount due 904.00"}}),
              "904.00"),
      genuine("page 2 of 2 an aging alone",
              printed({page_one(kWholesale, 2),
                       {"Page 2 of 2", "AGING", "Current 904.00", "31-60 days 0.00", "61-90 days 0.00",
                        "Over 90 days 0.00"}}),
              "904.00"),
      genuine("the bill's summary with last month paid",
              printed({with(kHydro, {"ACCOUNT SUMMARY", "Previous balance 176.30",
                                     "Payment received Oct 18 - thank you -176.30", "Current charges 184.00",
                                     "Total amount due 184.00"})}),
              "184.00"),
      genuine("a past-due amount brought with the current charges",
              printed({with(kHydro, {"ACCOUNT SUMMARY", "Past due amount 176.30", "Current charges 184.00",
                                     "Total amount due 360.30"})}),
              "184.00"),
      genuine("a bilingual summary",
              printed({with(kHydro, {"ACCOUNT SUMMARY / SOMMAIRE DU COMPTE",
                                     "Previous balance / Solde précédent 176.30", "Payment / Paiement -176.30",
                                     "New charges / Nouveaux frais 184.00", "Amount due / Montant dû 184.00"})}),
              "184.00"),
      genuine("a bilingual aging with its past-due columns nil",
              printed({with(kHydro, {"Current / Courant 184.00", "31-60 days / jours 0.00", "61-90 days / jours 0.00",
                                     "Over 90 days / Plus de 90 jours 0.00"})}),
              "184.00"),
      genuine("page 2 of 2 the account's number over its summary",
              printed({page_one(kHydro, 2),
                       {"Account No. 3318-20774", "Page 2 of 2", "ACCOUNT SUMMARY", "Previous balance 176.30",
                        "Payment received -176.30", "Current charges 184.00", "Amount due 184.00"}}),
              "184.00"),
      genuine("a late charge with the amount then due",
              printed({with(kHydro, {"Late payment charge on previous balance 2.76", "Amount due 186.76"})}), "184.00"),
      genuine("the use in units matching the total's dollars",
              printed({with(kHydro, {"Energy used this period 184 kWh", "Average daily use 5.9 kWh"})}), "184.00"),
      genuine("page 2 of 2 the account's use under its number",
              printed({page_one(kHydro, 2),
                       {"Account No. 3318-20774", "Page 2 of 2", "Your electricity use", "Average daily use 26.5 kWh",
                        "Compared with last year: 6% less"}}),
              "184.00"),
      genuine("a French balance brought equal to the total and paid",
              printed({with(kTelecom, {"SOMMAIRE DU COMPTE", "Solde précédent 137.97", "Paiement reçu - merci -137.97",
                                       "Nouveaux frais 137.97", "Montant dû 137.97"})}),
              "137.97"),
      genuine("a French overdue amount brought with the new charges",
              printed({with(kTelecom, {"SOMMAIRE DU COMPTE", "Montant en retard 64.20", "Nouveaux frais 137.97",
                                       "Montant total dû 202.17"})}),
              "137.97"),
      genuine("page 2 de 2 the account's data use",
              printed({page_one(kTelecom, 2, "Page 1 de "),
                       {"Numéro de compte / Account No. 5142-20881", "Page 2 de 2",
                        "Données utilisées / Data used 212 Go", "Merci de faire affaire avec nous"}}),
              "137.97"),
      genuine("the tenant's aging with nil past-due columns",
              printed({with(kRent, {"AGING", "Current 3,360.00", "31-60 days 0.00", "61-90 days 0.00",
                                    "Over 90 days 0.00"})}),
              "3360.00"),
      genuine("a month's rent past due equal to this one's",
              printed({with(kRent, {"ACCOUNT SUMMARY", "Past due amount 3,360.00", "Current charges 3,360.00",
                                    "Amount due 6,720.00"})}),
              "3360.00"),
      genuine("the rent paid by pre-authorized debit",
              printed({with(kRent, {"PAYMENT SUMMARY", "Pre-authorized debit -3,360.00", "Balance 0.00"})}),
              "3360.00"),
      genuine("page 2 of 2 the invoice's number over the rent's payment",
              printed({page_one(kRent, 2),
                       {"Invoice No. GR-24110", "Page 2 of 2", "PAYMENT SUMMARY", "Pre-authorized debit -3,360.00",
                        "Balance 0.00"}}),
              "3360.00"),
      genuine("page 2 of 2 the invoice's number over a building notice",
              printed({page_one(kRent, 2),
                       {"Invoice No. GR-24110", "Page 2 of 2", "Building notice",
                        "Fire alarm testing Wednesday morning; expect brief alarms."}}),
              "3360.00"),
      genuine("the deposits received and the balance they leave",
              printed({with(kElectrician, {"DEPOSITS RECEIVED", "Deposit received -500.00", "Balance due 1,600.00"})}),
              "2100.00"),
      genuine("a contract summary applying the deposit",
              printed({with(kElectrician, {"CONTRACT SUMMARY", "This invoice 2,100.00", "Deposit applied -500.00",
                                           "Balance due 1,600.00"})}),
              "2100.00"),
      genuine("a payment summary of a deposit and a progress payment",
              printed({with(kElectrician, {"PAYMENT SUMMARY", "Deposit -500.00", "Progress payment -1,000.00",
                                           "Balance due 600.00"})}),
              "2100.00"),
      genuine("page 2 of 2 the invoice's number over the customer's complaint",
              printed({page_one(kElectrician, 2),
                       {"Invoice No. BRE-3391", "Page 2 of 2", "Work notes",
                        "Customer states breaker trips when dryer runs", "Replaced 30 A dryer breaker"}}),
              "2100.00"),
      genuine("page 2 of 2 the deposits received",
              printed({page_one(kElectrician, 2),
                       {"Page 2 of 2", "DEPOSITS RECEIVED", "Deposit received -500.00", "Balance due 1,600.00"}}),
              "2100.00"),
      genuine("a French summary whose payment clears the balance brought",
              printed({with(kGrossiste, {"SOMMAIRE DU COMPTE", "Solde antérieur 612.40", "Paiement reçu -612.40",
                                         "Nouveaux frais 574.88", "Solde à payer 574.88"})}),
              "574.88"),
      genuine("a French aging with its past-due columns nil",
              printed({with(kGrossiste, {"Courant 574.88", "31-60 jours 0.00", "61-90 jours 0.00", "90+ jours 0.00"})}),
              "574.88"),
      genuine("the French shipment's weight",
              printed({with(kGrossiste, {"Poids total 112.5 KG"})}), "574.88"),
      genuine("page 2 de 2 the French invoice's number over its summary",
              printed({page_one(kGrossiste, 2, "Page 1 de "),
                       {"Facture no DAL-77104", "Page 2 de 2", "SOMMAIRE DU COMPTE", "Solde antérieur 612.40",
                        "Paiement reçu -612.40", "Nouveaux frais 574.88", "Solde à payer 574.88"}}),
              "574.88"),
  };
}

// Genuine tills and checks: a cash rounding up and down to the nickel, savings and points after one, a tip slip, a
// sale charged to an account.
std::vector<AdversaryCase> genuine_tills() {
  // A cash rounding changes what is handed over and not the total expected: 17.48 + 0.02 = 17.50
  // is paid and 20.00 - 17.50 = 2.50 comes back, yet the answer stays 17.48. In the same way 14.91
  // - 0.01 = 14.90 leaves 5.10 in change and the answer stays 14.91. The tip slip is the one row
  // here whose answer moves off the total first printed, because the slip prints a later total
  // with the tip in it: 69.00 + 12.00 = 81.00. The sale charged to the account keeps 17.48 as its
  // right answer even though known_limits lists it as refused.
  return {
      genuine("the cash rounded up with its plus sign", printed({kHardwareCash}), "17.48"),
      genuine("the cash rounded down", printed({kCafeCash}), "14.91"),
      genuine("savings and points after the rounded cash",
              printed({with(kHardwareCash, {"YOU SAVED 3.00 TODAY", "POINTS EARNED 17"})}), "17.48"),
      genuine("a tip slip, its tip and the total charged",
              printed({with(kChowder, {"VISA ************8814", "Amount 69.00", "Tip 12.00", "Total 81.00",
                                       "APPROVED"})}),
              "81.00"),
      genuine("a sale charged to the account with the amount then due",
              printed({with(kHardware, {"CHARGE TO ACCOUNT 17.48", "AMOUNT DUE 17.48"})}), "17.48"),
  };
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_files() {
  // The table functions are handed over by name, not called here. A new table of bound files has
  // to be added to this list, since the test of bound files takes its rows from here alone.
  return tables({bound_summaries_on_the_closing_page, bound_summaries_on_a_later_page});
}

// Every genuine file of the tables.
std::vector<AdversaryCase> genuine_files() { return tables({genuine_summaries, genuine_tills}); }

// Genuine files refused safely as the reading stands, by name, at the reason each is refused.
const KnownLimits& known_limits() {
  // Each key has to repeat a genuine row's name letter for letter, because the name is all that
  // ties an entry to its file; rename a row in genuine_summaries or genuine_tills and its entry
  // here must follow. The value is the reason expected for the refusal, so a file listed here is
  // not simply skipped by name. The entries are narrow: the aging alone on page 2 is listed, while
  // the deposits received on page 2, which also carry a page mark and no invoice number, are not
  // and are still expected to read as 2100.00. The static is built once, on the first call.
  static const KnownLimits limits = {
      // Each refused as several, the answer offered at the line named, on the closing page: a credit brought
      // forward marked "CR" ("Previous balance 50.00 CR"), and a till's "AMOUNT DUE 17.48" below a sale charged to
      // the account.
      {"a credit balance brought and applied", kSeveralDocuments},
      {"a sale charged to the account with the amount then due", kSeveralDocuments},
      // Split after page 1 though page 2 says "Page 2 of 2": an aging alone under its "AGING" heading.
      {"page 2 of 2 an aging alone", kSeveralDocuments},
  };
  // The reference stays good after the call because the table is static; were it an ordinary
  // local, the caller would be left with a dangling reference. It is const, so a test can't change
  // the limits another one sees.
  return limits;
}

// The bound files go in as they stand, without passing through as_read or known_limits. An entry
// in the limits therefore can't excuse a bound file for which a total is offered: its expected
// answer remains std::nullopt.
TEST_F(InvoiceKit, MoneyAdversary7BoundFilesAreRefused) { expect_held(bound_files()); }

// The limits are applied to the genuine files before the check, so the expectations written in the
// tables stay the right answers, and the present refusals are kept apart in known_limits. A
// genuine file that is not named there is held to its total, for example 904.00 for the
// wholesaler's summaries. A change in the reading that starts to refuse another genuine file
// should show up here, and one that loosens it too far should show up in the test of bound files,
// so the two tests are best run together.
TEST_F(InvoiceKit, MoneyAdversary7GenuineFilesPass) { expect_held(as_read(genuine_files(), known_limits())); }

}  // namespace
}  // namespace cw::documents
