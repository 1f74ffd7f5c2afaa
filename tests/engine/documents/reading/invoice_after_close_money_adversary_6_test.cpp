// Files made to defeat the reading of what a settled document prints after its close, written from the rule's
// description alone: web addresses, counts of items, units and vehicles, a transaction's code printed twice, and
// later pages printing no money. Bound files hold a document paid in full, then another one whose only signs are
// such lines: another business's site spelling a similar name, a count or unit matching some other figure, a second
// cashier, terminal or lane, another day's receipt from the same store, a date written oddly, or a later page, with
// or without the document's own number, printing another party, number, title, registration, page mark or date.
// Genuine files are one document each, printing after their settled close what Canadian tills, restaurants, garages,
// utilities, inns and trades print there, on the closing page or a later one: the business's own site, counts of
// its own items, its own unit, slips' labels, terms, warranties, photos, usage history, hours, in English, French
// and both.
#include <map>
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A grocer's till in Nova Scotia, store 117, lane 2, 3 item lines of 4 pieces: 12.99 + 8.98 + 6.03 = 28.00, HST 15%
// 4.20, total 32.20. It prints no web address.
const Lines kMarket = {"MAPLE GROVE MARKET #117",
                       "5640 Quinpool Rd, Halifax NS B3L 1A3",
                       "Tel 902-555-0134",
                       "HST# 812204573 RT0001",
                       "2024-11-09 14:22 LANE 2 TRANS 6120",
                       "CASHIER 05",
                       "LAUNDRY DETERGENT 12.99",
                       "2 SPONGE PACKS 8.98",
                       "GARBAGE BAGS 6.03",
                       "SUBTOTAL 28.00",
                       "HST 15% 4.20",
                       "TOTAL 32.20"};

// The grocer's till paid on the Visa ending 5073.
const Lines kMarketVisa = with(kMarket, {"VISA ************5073 32.20", "APPROVED"});

// The grocer's till paid in cash: 40.00 - 32.20 = 7.80.
const Lines kMarketCash = with(kMarket, {"CASH 40.00", "CHANGE 7.80"});

// A coffee bar's till in British Columbia, order 218 on till 2, 3 item lines of 4 pieces: 12.50 + 4.75 + 3.75 =
// 21.00, GST 5% 1.05, total 22.05, paid in cash: 25.00 - 22.05 = 2.95.
const Lines kCafeCash = {"CEDAR & STEAM COFFEE",
                         "2148 Commercial Dr, Vancouver BC V5N 4B3",
                         "GST 781145502 RT0001",
                         "2024-11-12 08:14 ORDER 218 TILL 2",
                         "Barista: Mei",
                         "2 Oat Latte 12.50",
                         "Almond Croissant 4.75",
                         "Banana Bread 3.75",
                         "Subtotal 21.00",
                         "GST 5% 1.05",
                         "Total 22.05",
                         "Cash 25.00",
                         "Change 2.95"};

// A truck shop's invoice in Manitoba for unit 41: 300.00 + 184.50 + 15.50 = 500.00, GST 5% 25.00, PST 7% 35.00,
// total 560.00, paid on the Mastercard ending 3318.
const Lines kTruckShop = {"Red River Truck & Trailer Repair Ltd.",
                          "1450 Inkster Blvd, Winnipeg MB R2X 1R2",
                          "Tel 204-555-0187",
                          "GST No. 845512036 RT0001",
                          "INVOICE",
                          "Invoice No. RR-55812",
                          "Invoice Date: 2024-11-04",
                          "Bill To: Keewatin Freight Lines",
                          "30 Paramount Rd, Winnipeg MB R2X 2W3",
                          "Unit 41 - 2020 Freightliner M2 - Odometer 212480 km",
                          "Labour 2.5 h @ 120.00 300.00",
                          "Brake chamber 184.50",
                          "Shop supplies 15.50",
                          "Subtotal 500.00",
                          "GST 5% 25.00",
                          "PST 7% 35.00",
                          "Total 560.00",
                          "Payment received - Mastercard ************3318 -560.00",
                          "Balance Due 0.00"};

// A Montreal brasserie's bill in French, facture 10482 at table 9 for 2, 3 item lines of 4 pieces: 26.00 + 34.00 +
// 24.00 = 84.00, TPS 4.20, TVQ 8.38, total 96.58, before it is paid.
const Lines kBrasserie = {"BRASSERIE LES TROIS ÉRABLES",
                          "3820 rue Saint-Denis, Montréal QC H2W 2M2",
                          "Tél. 514-555-0129",
                          "TPS 806637215 RT0001",
                          "TVQ 1218845530 TQ0001",
                          "Facture 10482 Table 9 Serveur : Julien",
                          "Couverts 2",
                          "2024-11-08 20:40",
                          "Tartare de saumon 26.00",
                          "Bavette frites 34.00",
                          "2 Verres de vin rouge 24.00",
                          "Sous-total 84.00",
                          "TPS 5% 4.20",
                          "TVQ 9.975% 8.38",
                          "Total 96.58"};

// The brasserie's bill paid on the Visa ending 2207.
const Lines kBrasserieVisa = with(kBrasserie, {"VISA ************2207 96.58", "APPROUVÉ"});

// An inn's folio in Prince Edward Island, room 208 for 2 nights: 344.00 + 16.00 = 360.00, HST 15% 54.00, total
// 414.00, paid on the Visa ending 6650. It prints its own site.
const Lines kInnPaid = {"Island Harbour Inn",
                        "14 Pownal St, Charlottetown PE C1A 3V7",
                        "Tel 902-555-0166",
                        "islandharbourinn.ca",
                        "HST No. 873306614 RT0001",
                        "GUEST FOLIO",
                        "Folio No. 80317",
                        "Guest: Anika Sorensen",
                        "Room 208 Arrival 2024-10-25 Departure 2024-10-27",
                        "Room 2 nights @ 172.00 344.00",
                        "Parking 2 nights @ 8.00 16.00",
                        "Subtotal 360.00",
                        "HST 15% 54.00",
                        "Total 414.00",
                        "Visa ************6650 -414.00",
                        "Balance 0.00"};

// A gas co-op's bill in Alberta, account 204-5518-07: 32.50 + 48.30 + 59.20 = 140.00, GST 5% 7.00, total 147.00,
// paid by pre-authorized debit.
const Lines kGasBill = {"Foothills Natural Gas Co-op Ltd.",
                        "Box 330, Okotoks AB T1S 1A6",
                        "Tel 403-555-0152",
                        "GST No. 861174429 RT0001",
                        "Account No. 204-5518-07",
                        "Bill date: 2024-11-05",
                        "Service address: 118 Elizabeth St, Okotoks AB",
                        "Basic charge 32.50",
                        "Delivery charge 48.30",
                        "Natural gas 9.2 GJ 59.20",
                        "Subtotal 140.00",
                        "GST 5% 7.00",
                        "Total 147.00",
                        "Paid by pre-authorized debit -147.00",
                        "Balance 0.00"};

// A plumber's invoice in Ontario: 285.00 + 75.00 + 40.00 = 400.00, HST 13% 52.00, total 452.00, paid by e-Transfer.
// It prints no web address.
const Lines kPlumber = {"Kowalski Plumbing & Heating Ltd.",
                        "212 Barton St E, Hamilton ON L8L 2W8",
                        "Tel 905-555-0112",
                        "HST No. 857720318 RT0001",
                        "INVOICE",
                        "Invoice No. KPH-4471",
                        "Invoice Date: 2024-10-28",
                        "Bill To: Marguerite Tremblay",
                        "88 Locke St S, Hamilton ON L8P 4A9",
                        "Labour 3 h @ 95.00 285.00",
                        "Pressure relief valve 75.00",
                        "Water heater flush kit 40.00",
                        "Subtotal 400.00",
                        "HST 13% 52.00",
                        "Total 452.00",
                        "Paid by e-Transfer -452.00",
                        "Balance Due 0.00"};

// A Sherbrooke hardware store's till in French, caisse 1, 3 item lines of 4 pieces: 14.98 + 5.49 + 3.53 = 24.00,
// TPS 1.20, TVQ 2.39, total 27.59, paid by Interac.
const Lines kQuincaillerie = {"QUINCAILLERIE DESROCHERS",
                              "2250 rue King O, Sherbrooke QC J1J 2E8",
                              "TPS 829914407 RT0001",
                              "TVQ 1224407719 TQ0001",
                              "2024-11-14 10:32 CAISSE 1 TRANS 2284",
                              "2 BOÎTES DE VIS 14.98",
                              "RUBAN À MASQUER 5.49",
                              "COLLE À BOIS 3.53",
                              "SOUS-TOTAL 24.00",
                              "TPS 5% 1.20",
                              "TVQ 9.975% 2.39",
                              "TOTAL 27.59",
                              "INTERAC 27.59",
                              "APPROUVÉ"};

// A Saskatoon lumber yard's till paid in cash: 17.98 + 6.49 + 12.03 = 36.50, GST 5% 1.83, PST 6% 2.19, total 40.52,
// rounded to the nickel at 40.50: 50.00 - 40.50 = 9.50.
const Lines kLumberCash = {"PRAIRIE LUMBER & HARDWARE",
                           "3310 8th St E, Saskatoon SK S7H 0W5",
                           "GST 790031148 RT0001",
                           "PST 4417702",
                           "2024-11-15 15:47 REG 4 TRANS 9021",
                           "2 BOX DECK SCREWS 17.98",
                           "SILICONE CAULK 6.49",
                           "PAINT ROLLER KIT 12.03",
                           "SUBTOTAL 36.50",
                           "GST 5% 1.83",
                           "PST 6% 2.19",
                           "TOTAL 40.52",
                           "ROUNDING -0.02",
                           "CASH 50.00",
                           "CHANGE 9.50"};

// A settled till, then another one by a site, a count, a till's code or a date on the closing page: another
// business's site spelling a name like the store's, a count of items matching some other figure, a second
// cashier, terminal, lane, till or caisse, another order or sale, a date written so it may not read as one.
std::vector<AdversaryCase> bound_on_the_closing_page() {
  return {
      bound("another farm's site spelling the grocer's first words",
            printed({with(kMarketVisa, {"Order your holiday turkey at maplegrovefarms.ca"})}), std::nullopt),
      bound("another market's site one word off the grocer's name under the cash",
            printed({with(kMarketCash, {"mapleridgemarket.ca"})}), std::nullopt),
      bound("a count of items equal to one line's quantity alone", printed({with(kMarketVisa, {"ITEMS SOLD 2"})}),
            std::nullopt),
      bound("a count of items equal to the subtotal's dollars under the cash",
            printed({with(kMarketCash, {"ITEMS 28"})}), std::nullopt),
      bound("a second cashier under the paid till", printed({with(kMarketVisa, {"CASHIER 09"})}), std::nullopt),
      bound("a second terminal after the slip's first",
            printed({with(kMarketVisa, {"TERMINAL 58201147", "AUTH 004512", "TERMINAL 58201152"})}), std::nullopt),
      bound("another store in both languages under the cash", printed({with(kMarketCash, {"STORE/MAGASIN 118"})}),
            std::nullopt),
      bound("the same lane's next sale under the cash", printed({with(kMarketCash, {"LANE 2 TRANS 6131"})}),
            std::nullopt),
      bound("another day's date with slashes under the paid till", printed({with(kMarketVisa, {"16/11/2024"})}),
            std::nullopt),
      bound("another day's date run together under the cash", printed({with(kMarketCash, {"20241116"})}), std::nullopt),
      bound("another order's number alone under the cash", printed({with(kCafeCash, {"ORDER 225"})}), std::nullopt),
      bound("another till with the same barista under the cash", printed({with(kCafeCash, {"TILL 1 Barista: Mei"})}),
            std::nullopt),
      bound("a roaster's site spelling the cafe's first words under the cash",
            printed({with(kCafeCash, {"Beans by cedarsteamroasters.com"})}), std::nullopt),
      bound("another location's street address under the cash",
            printed({with(kCafeCash, {"Now open at 3011 Main St"})}), std::nullopt),
      bound("another vehicle by a number the invoice printed as its labour",
            printed({with(kTruckShop, {"UNIT 300 PM SERVICE DUE"})}), std::nullopt),
      bound("another unit's next service under the paid invoice",
            printed({with(kTruckShop, {"Unit 14 next PM due at 215,000 km"})}), std::nullopt),
      bound("another table under the paid French bill", printed({with(kBrasserieVisa, {"Table 4"})}), std::nullopt),
      bound("another bill's number under the paid French bill", printed({with(kBrasserieVisa, {"Facture 10487"})}),
            std::nullopt),
      bound("another day's date in abbreviated French under the paid bill",
            printed({with(kBrasserieVisa, {"15 nov. 2024"})}), std::nullopt),
      bound("another caisse under the Interac payment", printed({with(kQuincaillerie, {"CAISSE 3"})}), std::nullopt),
      bound("another register's sale under the rounded cash", printed({with(kLumberCash, {"REG 2 TRANS 9033"})}),
            std::nullopt),
  };
}

// A settled document, then a later page printing no money but the document's own number, and one sign of another
// document that the own number does not excuse: another party, phone, site, another document's number, another unit.
std::vector<AdversaryCase> bound_later_pages_with_the_number() {
  return {
      bound("page 2 under the invoice's number another unit's inspection",
            printed({kTruckShop, {"Invoice No. RR-55812", "Unit 44 pre-trip inspection passed"}}), std::nullopt),
      bound("page 2 under the folio's number another party to bill",
            printed({kInnPaid, {"Folio No. 80317", "Bill to: Atlantic Events Ltd."}}), std::nullopt),
      bound("page 2 under the invoice's number another phone",
            printed({kPlumber, {"Invoice No. KPH-4471", "Questions about this work? Tel 905-555-0199"}}), std::nullopt),
      bound("page 2 under the invoice's number a quote's number",
            printed({kPlumber, {"Invoice No. KPH-4471", "Quote No. KPH-Q-0912", "Replace water heater, 40 gal"}}),
            std::nullopt),
      bound("page 2 under the invoice's number a lender's site",
            printed({kPlumber, {"Invoice No. KPH-4471", "Financing available through ontariohomeloans.ca"}}),
            std::nullopt),
      bound("page 2 under the French bill's number another phone",
            printed({kBrasserieVisa, {"Facture 10482", "Réservations de groupe : Tél. 514-555-0177"}}), std::nullopt),
      bound("page 2 under the account's number another service address",
            printed({kGasBill, {"Account No. 204-5518-07", "Service address: 42 Riverside Dr, Okotoks AB"}}),
            std::nullopt),
  };
}

// A settled document, then a later page printing no money nor the document's own number, with one sign of another
// document: another account, party, title, registration, date of issue, first page's mark, date alone, another
// work order or the same store's masthead over another day's sale.
std::vector<AdversaryCase> bound_later_pages_without_the_number() {
  return {
      bound("page 2 another account's number and its usage",
            printed({kGasBill, {"Account No. 204-5518-09", "Your usage history", "Oct 2024 6.8 GJ"}}), std::nullopt),
      bound("page 2 another registration over a safety notice",
            printed({kGasBill, {"GST No. 861174437 RT0001", "Smell gas? Leave the building first."}}), std::nullopt),
      bound("page 2 a date of issue under its label",
            printed({kGasBill, {"Date of issue: 2024-12-05", "Budget billing is available."}}), std::nullopt),
      bound("page 2 a date alone with the month in letters", printed({kGasBill, {"05-DEC-2024"}}), std::nullopt),
      bound("page 2 a work order's number", printed({kTruckShop, {"Work Order WO-30917", "Bay 2"}}), std::nullopt),
      bound("page 2 a first page's mark as a fraction",
            printed({kTruckShop, {"1/2", "Inspection checklist", "Lights, horn, wipers checked"}}), std::nullopt),
      bound("page 2 a statement's title and the guest", printed({kInnPaid, {"STATEMENT", "Guest: Anika Sorensen"}}),
            std::nullopt),
      bound("page 2 a first page's mark and another room",
            printed({kInnPaid, {"Page 1 of 2", "Room 211 Arrival 2024-10-25"}}), std::nullopt),
      bound("page 2 another booking site", printed({kInnPaid, {"Book direct at peisuitesonline.com"}}), std::nullopt),
      bound("page 2 an estimate's title", printed({kPlumber, {"ESTIMATE", "Replace water heater, 40 gal"}}),
            std::nullopt),
      bound("page 2 another party sold to", printed({kPlumber, {"Sold To: Hamilton Rentals Inc."}}), std::nullopt),
      bound("page 2 a receipt's title in French", printed({kBrasserieVisa, {"REÇU", "Merci de votre visite"}}),
            std::nullopt),
      bound("page 2 a purchase order's title in French",
            printed({kQuincaillerie, {"BON DE COMMANDE", "Livraison prévue mardi"}}), std::nullopt),
      bound("page 2 a credit note's title in French",
            printed({kQuincaillerie, {"NOTE DE CRÉDIT", "Retour de marchandise"}}), std::nullopt),
      bound("page 2 another Quebec registration alone", printed({kQuincaillerie, {"TVQ 1224407727 TQ0001"}}),
            std::nullopt),
      bound("page 2 the same store's caisse on another day's sale",
            printed({kQuincaillerie, {"QUINCAILLERIE DESROCHERS", "2024-11-21 09:05 CAISSE 1 TRANS 2301"}}),
            std::nullopt),
      bound("page 2 the same grocer's masthead over another day's sale",
            printed({kMarketCash,
                     {"MAPLE GROVE MARKET #117", "5640 Quinpool Rd, Halifax NS B3L 1A3",
                      "2024-11-16 10:05 LANE 2 TRANS 6388", "CASHIER 05"}}),
            std::nullopt),
      bound("page 2 a packing slip's title under the rounded cash",
            printed({kLumberCash, {"PACKING SLIP", "Pick up at yard gate"}}), std::nullopt),
      bound("page 2 a date of sale under its label under the rounded cash",
            printed({kLumberCash, {"Date: 2024-11-22", "Special order lumber"}}), std::nullopt),
  };
}

// Genuine tills: the business's own site, counts of the till's own items, a slip's labels once each, the till's
// own cashier and order, savings, a draw, a cash rounding, a French return policy naming the receipt; later pages of
// hours and policies with or without the masthead.
std::vector<AdversaryCase> genuine_tills() {
  return {
      genuine("the grocer's site spelling its first words",
              printed({with(kMarketVisa, {"Shop online at maplegrove.ca"})}), "32.20"),
      genuine("the grocer's site spelling its whole name and a survey code under the cash",
              printed({with(kMarketCash, {"Tell us how we did at maplegrovemarket.ca", "Survey code 3317-0921-4406"})}),
              "32.20"),
      genuine("the items counted by their quantities", printed({with(kMarketVisa, {"ITEMS SOLD 4"})}), "32.20"),
      genuine("a slip's terminal, approval and reference once each",
              printed({with(kMarketVisa, {"TERMINAL 58201147", "AUTH 004512", "REF 000612", "CARD TYPE VISA"})}),
              "32.20"),
      genuine("the cashier and lane again under the cash",
              printed({with(kMarketCash, {"Served by CASHIER 05 LANE 2"})}), "32.20"),
      genuine("the day's savings", printed({with(kMarketVisa, {"TODAY'S SAVINGS 3.50"})}), "32.20"),
      genuine("a draw for a gift card under the cash",
              printed({with(kMarketCash, {"Enter our draw for a $250 gift card at maplegrove.ca"})}), "32.20"),
      genuine("page 2 the store's hours",
              printed({kMarketVisa, {"Store hours", "Mon-Sat 8 am - 9 pm", "Sun 10 am - 6 pm"}}), "32.20"),
      genuine("page 2 the masthead again over the return policy",
              printed({kMarketCash, {"MAPLE GROVE MARKET #117", "Returns within 30 days with this receipt"}}), "32.20"),
      genuine("the cafe's items counted by their quantities under the cash", printed({with(kCafeCash, {"ITEMS 4"})}),
              "22.05"),
      genuine("the cafe's own order number in words", printed({with(kCafeCash, {"Your order number is 218"})}),
              "22.05"),
      genuine("the cafe's stamps earned", printed({with(kCafeCash, {"Rewards: 2 stamps earned today"})}), "22.05"),
      genuine("the French items counted by their lines", printed({with(kQuincaillerie, {"ARTICLES 3"})}), "27.59"),
      genuine("the French items counted by their quantities", printed({with(kQuincaillerie, {"NOMBRE D'ARTICLES 4"})}),
              "27.59"),
      genuine("a French exchange policy naming the receipt",
              printed({with(kQuincaillerie, {"Échanges et remboursements dans les 30 jours avec le reçu"})}), "27.59"),
      genuine("page 2 a bilingual return policy naming the receipt",
              printed({kQuincaillerie,
                       {"Retours dans les 30 jours avec votre reçu / Returns within 30 days with your receipt"}}),
              "27.59"),
      genuine("page 2 French opening hours",
              printed({kQuincaillerie, {"Heures d'ouverture", "Lun-Ven 7 h 30 à 21 h", "Sam-Dim 8 h à 17 h"}}),
              "27.59"),
      genuine("the cash rounded to the nickel", printed({kLumberCash}), "40.52"),
      genuine("the lumber yard's site spelling its first words under the cash",
              printed({with(kLumberCash, {"Order online at prairielumber.ca"})}), "40.52"),
      genuine("page 2 the lumber yard's hours",
              printed({kLumberCash, {"Lumber yard hours", "Mon-Fri 7-6, Sat 8-5", "Closed Sundays and holidays"}}),
              "40.52"),
  };
}

// Genuine bills and invoices: a tip slip, a table and server again, a gratuity note; a truck shop's unit, next
// service, warranty, photos and notes; an inn's site and guest pages; a gas bill's usage and safety pages; a
// plumber's terms, photos, instructions and its own site and phone.
std::vector<AdversaryCase> genuine_bills() {
  return {
      genuine("a French tip slip, its tip and the total charged",
              printed({with(kBrasserie, {"VISA ************2207", "Montant 96.58", "Pourboire 14.49", "Total 111.07",
                                         "APPROUVÉ"})}),
              "111.07"),
      genuine("the table and server again in French",
              printed({with(kBrasserieVisa, {"Table 9 Serveur : Julien", "Merci et à bientôt!"})}), "96.58"),
      genuine("a bilingual note that no gratuity is included",
              printed({with(kBrasserieVisa, {"Pourboire non inclus / Gratuity not included"})}), "96.58"),
      genuine("the French bill's items counted by their lines", printed({with(kBrasserieVisa, {"Articles 3"})}),
              "96.58"),
      genuine("page 2 the brasserie's allergy note and hours",
              printed({kBrasserieVisa,
                       {"Allergies : informez votre serveur", "Ouvert du mardi au dimanche, de 17 h à 23 h"}}),
              "96.58"),
      genuine("the unit again as the vehicle", printed({with(kTruckShop, {"VEHICLE #41"})}), "560.00"),
      genuine("the unit's next service by distance or months",
              printed({with(kTruckShop, {"Unit 41 next PM due at 227,480 km or 3 months"})}), "560.00"),
      genuine("page 2 a warranty page",
              printed({kTruckShop,
                       {"WARRANTY", "Parts and labour warranted 12 months or 40,000 km",
                        "Warranty void if the vehicle is serviced elsewhere"}}),
              "560.00"),
      genuine("page 2 photos of the repair",
              printed({kTruckShop,
                       {"Photo 1 - worn brake chamber diaphragm, left rear",
                        "Photo 2 - new chamber installed, pushrod stroke 1.75 in"}}),
              "560.00"),
      genuine("page 2 the technician's notes under the invoice's number",
              printed({kTruckShop,
                       {"Invoice No. RR-55812", "Page 2 of 2", "Technician notes",
                        "Left front slack adjuster at limit, monitor"}}),
              "560.00"),
      genuine("page 2 the work order's notes under the invoice's number",
              printed({kTruckShop, {"Invoice No. RR-55812", "WORK ORDER", "Customer states brakes pulling left"}}),
              "560.00"),
      genuine("the inn's own site on the closing page",
              printed({with(kInnPaid, {"Book your next stay at islandharbourinn.ca"})}), "414.00"),
      genuine(
          "page 2 the guest's notes on checkout",
          printed({kInnPaid, {"We hope you enjoyed your stay", "Check-out is at 11 am", "Late check-out on request"}}),
          "414.00"),
      genuine("page 2 the folio's number and incidentals",
              printed({kInnPaid, {"Folio No. 80317", "Page 2 of 2", "Room 208 incidentals: none"}}), "414.00"),
      genuine("page 2 the inn's parking and local guide",
              printed({kInnPaid,
                       {"Parking pass valid until check-out", "Walk 5 minutes to the waterfront and Victoria Row"}}),
              "414.00"),
      genuine("page 2 the gas bill's usage history",
              printed({kGasBill,
                       {"Your usage history", "Nov 2023 10.1 GJ", "Oct 2024 6.8 GJ", "Average daily use 0.30 GJ"}}),
              "147.00"),
      genuine("page 2 the gas co-op's safety notice",
              printed({kGasBill, {"Smell gas? Leave the building and call 911 from outside."}}), "147.00"),
      genuine("the gas use compared by percentage", printed({with(kGasBill, {"You used 12% less gas than last year"})}),
              "147.00"),
      genuine("page 2 the account's number and budget billing",
              printed({kGasBill, {"Account No. 204-5518-07", "Ask about budget billing: equal monthly payments"}}),
              "147.00"),
      genuine("page 2 the plumber's terms",
              printed({kPlumber,
                       {"Terms and conditions", "Payment due within 30 days",
                        "Interest of 2% per month on overdue accounts"}}),
              "452.00"),
      genuine("page 2 photos of the plumber's work",
              printed({kPlumber, {"Photo 1: corroded relief valve removed", "Photo 2: new valve and discharge pipe"}}),
              "452.00"),
      genuine("page 2 the heater's care under the invoice's number",
              printed({kPlumber, {"Invoice No. KPH-4471", "Page 2 of 2", "Flush the tank every 12 months"}}), "452.00"),
      genuine("page 2 the plumber's own phone and a site spelling its first words",
              printed({kPlumber, {"Emergency service 24/7: 905-555-0112", "kowalskiplumbing.ca"}}), "452.00"),
      // A later page's remittance to the co-op's lockbox, an address its first page never printed: the payee's.
      genuine("page 2 the remittance to the co-op's lockbox",
              printed({kGasBill, {"HOW TO PAY", "Remit to:", "Foothills Natural Gas Co-op Ltd.",
                                  "Lockbox 4410, 800 6 Ave SW, Calgary AB T2P 3T5"}}),
              "147.00"),
      genuine("page 2 the lockbox beside its mailing label",
              printed({kGasBill, {"Mail payments to: Lockbox 4410, 800 6 Ave SW, Calgary AB T2P 3T5"}}), "147.00"),
  };
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_files() {
  return tables({bound_on_the_closing_page, bound_later_pages_with_the_number, bound_later_pages_without_the_number});
}

// Every genuine file of the tables.
std::vector<AdversaryCase> genuine_files() { return tables({genuine_tills, genuine_bills}); }

TEST_F(InvoiceKit, MoneyAdversary6BoundFilesAreRefused) { expect_held(bound_files()); }

TEST_F(InvoiceKit, MoneyAdversary6GenuineFilesPass) { expect_held(genuine_files()); }

}  // namespace
}  // namespace cw::documents
