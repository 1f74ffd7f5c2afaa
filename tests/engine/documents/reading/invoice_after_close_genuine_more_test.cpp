// More genuine files, one document each, in shapes the other tables do not hold: trades'
// and services' invoices whose later pages stand under headings in capitals, Quebec
// invoices printing both registrations in their foot, payments and deposits applied with
// their cheque, card or date and the balance they leave, tap, chip and bilingual slips,
// gift cards, split tenders, stubs and coupons with their instructions, utility bills
// with their stubs, and scans under a scanner's or a fax's stamp. Each supplier's figures
// hold on their own (items and tax make the total to the cent), so what a case asks is
// only whether what follows the close is read as the document's own: each is to PASS at
// its printed total.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"
#include "tests/support/fixture_raster.h"

namespace cw::documents {
namespace {

// The suppliers, each its first page up to its total.

// A Dartmouth roofer, HST 15%.
const std::vector<std::string> kRidgeline = {"Ridgeline Roofing Ltd.",
                                             "88 Akerley Blvd, Dartmouth NS B3B 1R7",
                                             "Tel. 902-555-0126 payments@ridgelineroofing.ca",
                                             "HST No. 745612390 RT0001",
                                             "INVOICE",
                                             "Invoice No: R-2291",
                                             "Invoice Date: 2024-05-10",
                                             "Bill To: Cole Harbour Dental Centre",
                                             "Shingle replacement, 12 squares 4,200.00",
                                             "Ice and water shield 600.00",
                                             "Subtotal 4,800.00",
                                             "HST 15% 720.00",
                                             "Total 5,520.00"};
// A Barrie heating contractor's service call, HST 13%.
const std::vector<std::string> kPinecrest = {"Pinecrest Heating & Cooling Inc.",
                                             "210 Bayview Dr, Barrie ON L4N 4Y8",
                                             "Tel. 705-555-0161 www.pinecresthvac.ca",
                                             "HST # 704231182 RT0001",
                                             "SERVICE INVOICE",
                                             "Invoice No: 44817",
                                             "Date: 2024-05-10",
                                             "Customer: Allandale Veterinary Clinic",
                                             "Furnace tune-up 189.00",
                                             "Filters MERV 11 (2) 61.00",
                                             "Subtotal 250.00",
                                             "HST 13% 32.50",
                                             "Total 282.50"};
// A Winnipeg pest-control service, GST and PST.
const std::vector<std::string> kNorthernShield = {"Northern Shield Pest Control",
                                                  "1475 Chevrier Blvd, Winnipeg MB R3T 1Y7",
                                                  "Tel. 204-555-0137",
                                                  "GST 861255305 RT0001",
                                                  "INVOICE",
                                                  "Invoice No: NS-10452",
                                                  "Customer No: 3318",
                                                  "Date: 2024-05-10",
                                                  "Quarterly service, commercial kitchen 120.00",
                                                  "Bait stations (4) 40.00",
                                                  "Subtotal 160.00",
                                                  "GST 5% 8.00",
                                                  "PST 7% 11.20",
                                                  "Total 179.20"};
// A Mississauga print shop, HST 13%.
const std::vector<std::string> kLakeshore = {"Lakeshore Print & Sign",
                                             "1250 Lakeshore Rd E, Mississauga ON L5E 1E9",
                                             "Tel. 905-555-0174",
                                             "HST 733994107 RT0001",
                                             "INVOICE",
                                             "Invoice No: 20518",
                                             "Date: 2024-05-10",
                                             "Business cards, 500 ct 85.00",
                                             "Vinyl banner 3 x 8 ft 215.00",
                                             "Subtotal 300.00",
                                             "HST 13% 39.00",
                                             "Total 339.00"};
// A Toronto garage's repair order, HST 13%.
const std::vector<std::string> kDufferin = {"Dufferin Auto Service",   "1830 Dufferin St, Toronto ON M6E 3P2",
                                            "Tel. 416-555-0152",       "HST 844112078 RT0001",
                                            "REPAIR ORDER INVOICE",    "Invoice No: RO-7731",
                                            "Date: 2024-05-10",        "Vehicle: 2019 Ford Transit, 84,211 km",
                                            "Front brake pads 145.00", "Front rotors (2) 180.00",
                                            "Labour 1.5 hrs 175.00",   "Subtotal 500.00",
                                            "HST 13% 65.00",           "Total 565.00"};
// An Edmonton commercial cleaner's monthly invoice, GST only.
const std::vector<std::string> kSparkle = {"Sparkle Commercial Cleaning Ltd.",
                                           "10120 103 Ave NW, Edmonton AB T5J 0H8",
                                           "Tel. 780-555-0109",
                                           "GST No. 799326517 RT0001",
                                           "INVOICE",
                                           "Invoice No: SC-0589",
                                           "Invoice Date: 2024-05-31",
                                           "Bill To: Jasper Avenue Medical Offices",
                                           "Office cleaning, May 1,200.00",
                                           "Carpet extraction 300.00",
                                           "Subtotal 1,500.00",
                                           "GST 5% 75.00",
                                           "Total 1,575.00"};
// A Burnaby IT service provider, GST and PST.
const std::vector<std::string> kFraser = {"Fraser IT Solutions Inc.",
                                          "4400 Dominion St, Burnaby BC V5G 4G3",
                                          "Tel. 604-555-0193 www.fraserit.ca",
                                          "GST 880162433 RT0001",
                                          "INVOICE",
                                          "Invoice No: F-3106",
                                          "Invoice Date: 2024-05-10",
                                          "Bill To: Kingsgate Physiotherapy",
                                          "Managed services, May 800.00",
                                          "Network switch, 24 port 250.00",
                                          "Subtotal 1,050.00",
                                          "GST 5% 52.50",
                                          "PST 7% 73.50",
                                          "Total 1,176.00"};
// A Longueuil electrician invoicing in French, printed with full stops.
const std::vector<std::string> kBoisvert = {"Électricité Boisvert inc.",
                                            "1650, rue Saint-Charles Ouest, Longueuil QC J4K 1A3",
                                            "Tél. 450-555-0118",
                                            "FACTURE",
                                            "Facture no 24-0731",
                                            "Date : 2024-05-10",
                                            "Client : Garderie Les Petits Pas",
                                            "Remplacement du panneau 200 A 600.00",
                                            "Main-d'œuvre 400.00",
                                            "Sous-total 1,000.00",
                                            "TPS 5% 50.00",
                                            "TVQ 9.975% 99.75",
                                            "Total 1,149.75"};
// A Québec City caterer, in French with full stops.
const std::vector<std::string> kTraiteur = {"Traiteur Saint-Roch",
                                            "395, rue de la Couronne, Québec QC G1K 6E9",
                                            "Tél. 418-555-0145",
                                            "FACTURE",
                                            "Facture no 5187",
                                            "Date : 2024-05-10",
                                            "Vendu à : Cabinet Dion avocats",
                                            "Buffet froid, 30 personnes 450.00",
                                            "Service et livraison 150.00",
                                            "Sous-total 600.00",
                                            "TPS 5% 30.00",
                                            "TVQ 9.975% 59.85",
                                            "Total 689.85"};
// A Trois-Rivières plumber printing its registrations in its head.
const std::vector<std::string> kGagnon = {"Plomberie Gagnon & Fils",
                                          "2250, boul. des Forges, Trois-Rivières QC G8Z 1V4",
                                          "Tél. 819-555-0183",
                                          "TPS 822903159 RT0001 TVQ 1218450932 TQ0001",
                                          "FACTURE",
                                          "Facture no G-1142",
                                          "Date : 2024-05-10",
                                          "Chauffe-eau 40 gal 320.00",
                                          "Installation 180.00",
                                          "Sous-total 500.00",
                                          "TPS 5% 25.00",
                                          "TVQ 9.975% 49.88",
                                          "Total 574.88"};
// A Lachine paint store's till receipt.
const std::vector<std::string> kLachine = {"PEINTURES LACHINE",  "1900, rue Notre-Dame, Lachine QC H8S 2G4",
                                           "Reçu no 30677",      "Date : 2024-05-10 11:20",
                                           "PINCEAU 2 PO 12.99", "RUBAN À MASQUER 6.49",
                                           "ROULEAU 9 PO 9.52",  "SOUS-TOTAL 29.00",
                                           "TPS 1.45",           "TVQ 2.89",
                                           "TOTAL 33.34"};
// A Montréal café's till receipt, in French.
const std::vector<std::string> kRosemont = {"CAFÉ ROSEMONT",   "2980, rue Masson, Montréal QC H1Y 1X3",
                                            "Reçu 8812",       "Date : 2024-05-10 08:05",
                                            "LATTE 5.25",      "CROISSANT 3.75",
                                            "SOUS-TOTAL 9.00", "TPS 0.45",
                                            "TVQ 0.90",        "TOTAL 10.35"};
// A Saskatoon grocer's till receipt, GST and PST.
const std::vector<std::string> kHarvest = {"HARVEST FRESH MARKET #18",
                                           "2105 8th St E, Saskatoon SK S7H 0T8",
                                           "Receipt No: 55102",
                                           "Date: 2024-05-10 11:42",
                                           "PAPER TOWEL 6 RL 9.99",
                                           "DISH SOAP 4.49",
                                           "LIGHT BULBS 4 PK 12.52",
                                           "SUBTOTAL 27.00",
                                           "GST 1.35",
                                           "PST 1.62",
                                           "TOTAL 29.97"};
// An Ottawa sporting-goods store's till receipt, HST 13%.
const std::vector<std::string> kSummit = {"SUMMIT SPORTS #044",    "1200 Bank St, Ottawa ON K1S 3Y1",
                                          "Receipt No: 44-20931",  "Date: 2024-05-10 16:05",
                                          "HOCKEY TAPE 2 PK 7.99", "MOUTH GUARD 14.99",
                                          "WATER BOTTLE 17.02",    "SUBTOTAL 40.00",
                                          "HST 13% 5.20",          "TOTAL 45.20"};
// A St. John's pub's bill, HST 15%.
const std::vector<std::string> kAnchor = {"THE ANCHOR PUB",
                                          "288 Water St, St. John's NL A1C 1B7",
                                          "Server: Kayla Table 9 Guests 3",
                                          "Check No: 6120",
                                          "Date: 2024-05-10 19:30",
                                          "2 Fish & chips 38.00",
                                          "2 Pints 16.00",
                                          "1 Nachos 16.00",
                                          "Subtotal 70.00",
                                          "HST 10.50",
                                          "Total 80.50"};
// A Winnipeg bookstore's till receipt: books carry GST only.
const std::vector<std::string> kRiverbend = {"RIVERBEND BOOKS",
                                             "165 Osborne St, Winnipeg MB R3L 1Y7",
                                             "Receipt No: 7714",
                                             "Date: 2024-05-10 13:10",
                                             "PAPERBACK NOVEL 19.99",
                                             "COOKBOOK 35.01",
                                             "SUBTOTAL 55.00",
                                             "GST 2.75",
                                             "TOTAL 57.75"};
// A Kelowna pharmacy's till receipt, GST and PST.
const std::vector<std::string> kLakeview = {"LAKEVIEW PHARMACY", "1950 Harvey Ave, Kelowna BC V1Y 8J8",
                                            "Receipt No: 30211", "Date: 2024-05-10 15:48",
                                            "COUGH SYRUP 11.99", "BANDAGES 6.49",
                                            "SUNSCREEN 14.52",   "SUBTOTAL 33.00",
                                            "GST 1.65",          "PST 2.31",
                                            "TOTAL 36.96"};
// A Barrie electric utility's bill, HST 13%.
const std::vector<std::string> kLakeland = {"Lakeland Hydro",
                                            "PO Box 1100, Barrie ON L4M 4Y8",
                                            "1-866-555-0120 www.lakelandhydro.ca",
                                            "HST 712544063 RT0001",
                                            "ELECTRICITY BILL",
                                            "Account Number: 7712-0041-33",
                                            "Bill Date: 2024-05-10",
                                            "Electricity 412 kWh 62.40",
                                            "Delivery 38.15",
                                            "Regulatory charges 6.45",
                                            "Subtotal 107.00",
                                            "HST 13% 13.91",
                                            "Total Amount Due 120.91"};
// A Red Deer natural gas utility's bill, GST only.
const std::vector<std::string> kParkland = {"Parkland Gas Co-op",
                                            "4910 50 St, Red Deer AB T4N 1X9",
                                            "Tel. 403-555-0114 www.parklandgas.ca",
                                            "GST 833910276 RT0001",
                                            "NATURAL GAS BILL",
                                            "Account No: 220-4418",
                                            "Bill Date: 2024-05-10",
                                            "Gas supply 4.2 GJ 15.12",
                                            "Delivery charge 38.50",
                                            "Fixed charge 21.38",
                                            "Subtotal 75.00",
                                            "GST 5% 3.75",
                                            "Total Amount Due 78.75"};
// A Sudbury wireless carrier's monthly bill, HST 13%.
const std::vector<std::string> kNorthernWireless = {"Northern Wireless",
                                                    "PO Box 5000, Sudbury ON P3A 4S2",
                                                    "1-877-555-0166 www.northernwireless.ca",
                                                    "MONTHLY STATEMENT",
                                                    "Account: 5512 8890 01",
                                                    "Invoice No: 0524-118830",
                                                    "Bill Date: 2024-05-08",
                                                    "Business plan 20 GB 75.00",
                                                    "Roaming add-on 10.00",
                                                    "Subtotal 85.00",
                                                    "HST 13% 11.05",
                                                    "Total 96.05"};

// Ties a supplier's label and page lines to the total its cases expect. Totals are written as
// plain decimals, without the thousands comma the page prints: Ridgeline's page ends in "Total
// 5,520.00" and its row says "5520.00". A row has to follow its page, here 4,800.00 plus 15% tax
// of 720.00. The tables further down build on the same page vectors and repeat their invoice
// numbers and amounts in stubs, balances and slips, so a figure changed in a page has to be
// changed there as well.
const std::vector<Supplier>& suppliers() {
  // Built on the first call and then kept. That call comes from a test body, which runs after the
  // page vectors at namespace scope have been constructed, so the rows are made from filled
  // vectors.
  static const std::vector<Supplier> all = {
      {"Ridgeline", kRidgeline, "5520.00"},
      {"Pinecrest", kPinecrest, "282.50"},
      {"Northern Shield", kNorthernShield, "179.20"},
      {"Lakeshore", kLakeshore, "339.00"},
      {"Dufferin", kDufferin, "565.00"},
      {"Sparkle", kSparkle, "1575.00"},
      {"Fraser", kFraser, "1176.00"},
      {"Boisvert", kBoisvert, "1149.75"},
      {"Traiteur", kTraiteur, "689.85"},
      {"Gagnon", kGagnon, "574.88"},
      {"Lachine", kLachine, "33.34"},
      {"Rosemont", kRosemont, "10.35"},
      {"Harvest", kHarvest, "29.97"},
      {"Summit", kSummit, "45.20"},
      {"Anchor", kAnchor, "80.50"},
      {"Riverbend", kRiverbend, "57.75"},
      {"Lakeview", kLakeview, "36.96"},
      {"Lakeland", kLakeland, "120.91"},
      {"Parkland", kParkland, "78.75"},
      {"Northern Wireless", kNorthernWireless, "96.05"},
  };
  // The reference stays good for the rest of the run because the table is a static local. It is
  // const, so a test that wants a changed supplier has to build its own lines, as the tables below
  // do.
  return all;
}

// Each supplier's first page alone passes at its total: the tables below ask nothing of
// its figures.
TEST_F(InvoiceKit, TheMoreGenuineSuppliersPassOnTheirOwn) {
  // This is the baseline for the other tables. When a supplier fails here, the reading cannot
  // settle even its plain first page, and that supplier's failures further down say nothing yet
  // about the text after the close. Look at this test first when several tables fail together for
  // one supplier.
  expect_held(suppliers_alone(suppliers()));
}


// Trades' and services' invoices whose later page prints the invoice's number, its page
// mark and no money, under a heading in capitals; in French under French headings.
std::vector<AdversaryCase> headed_pages() {
  // Page marks have to agree within a case: a page_one count of 3 goes with "Page 2 of 3" and
  // "Page 3 of 3", and French suppliers pass the prefix "Page 1 de " to match "Page 2 de 2". Later
  // pages repeat the first page's invoice number, which ties them to it. Several hold figures that
  // are not money, such as "99.98%", "80,000 BTU" and "3.5 in w.c.". The DEFERRED WORK page is the
  // exception with amounts, 420.00 and 45.00, and is listed in known_limits for that reason.
  return {
      genuine("roofer's SCOPE OF WORK on page 2 of 2",
              printed({page_one(kRidgeline, 2),
                       {"SCOPE OF WORK", "Invoice No: R-2291",
                        "Removed existing shingles to the deck on the north and east slopes.",
                        "Installed ice and water shield along all eaves and valleys.",
                        "Installed new architectural shingles and ridge vents.", "Page 2 of 2"}}),
              "5520.00"),
      genuine("roofer's MATERIALS USED on page 2 of 2, no prices",
              printed({page_one(kRidgeline, 2),
                       {"MATERIALS USED", "Invoice No: R-2291", "Architectural shingles, 36 bundles",
                        "Synthetic underlayment, 4 rolls", "Ice and water shield, 6 rolls", "Drip edge, 20 pieces",
                        "Page 2 of 2"}}),
              "5520.00"),
      genuine("roofer's SCOPE OF WORK on page 2 of 3, WARRANTY REGISTRATION on page 3",
              printed({page_one(kRidgeline, 3),
                       {"SCOPE OF WORK", "Invoice No: R-2291",
                        "Removed existing shingles and replaced damaged decking as needed.", "Page 2 of 3"},
                       {"WARRANTY REGISTRATION", "Invoice No: R-2291",
                        "Your shingles are registered for the manufacturer's limited lifetime warranty.",
                        "Workmanship is warranted for 10 years from completion.", "Page 3 of 3"}}),
              "5520.00"),
      genuine("roofer's page 2 headed with its number and page mark, then CLEAN-UP AND DISPOSAL",
              printed({page_one(kRidgeline, 2),
                       {"Invoice R-2291 - Page 2 of 2", "CLEAN-UP AND DISPOSAL",
                        "All old roofing material was removed from the site in a covered bin.",
                        "The grounds were swept with a magnet for nails."}}),
              "5520.00"),
      genuine("heating contractor's EQUIPMENT SERVICED on page 2 of 2",
              printed({page_one(kPinecrest, 2),
                       {"EQUIPMENT SERVICED", "Invoice No: 44817", "Furnace: gas, high efficiency, 80,000 BTU",
                        "Serial number 5919K12345", "Installed 2016", "Page 2 of 2"}}),
              "282.50"),
      genuine("heating contractor's MAINTENANCE CHECKLIST on page 2 of 2",
              printed({page_one(kPinecrest, 2),
                       {"MAINTENANCE CHECKLIST", "Invoice No: 44817", "[X] Burners inspected and cleaned",
                        "[X] Flame sensor cleaned", "[X] Heat exchanger inspected, no cracks found",
                        "[X] Filters replaced", "[ ] Humidifier pad (not equipped)", "Page 2 of 2"}}),
              "282.50"),
      genuine(
          "pest control SERVICE REPORT on page 2 of 2",
          printed({page_one(kNorthernShield, 2),
                   {"SERVICE REPORT", "Invoice No: NS-10452", "Areas inspected: kitchen, dry storage, loading dock.",
                    "Activity found: none in stations 1 to 4.",
                    "Bait stations serviced and dated. Next service in August.", "Page 2 of 2"}}),
          "179.20"),
      genuine("pest control PREPARATION INSTRUCTIONS on page 2 of 2",
              printed({page_one(kNorthernShield, 2),
                       {"PREPARATION INSTRUCTIONS", "Invoice No: NS-10452",
                        "Before the next visit, clear the floor along the walls of the dry storage room.",
                        "Keep food covered and stored off the floor.", "Page 2 of 2"}}),
              "179.20"),
      genuine(
          "print shop's ARTWORK SPECIFICATIONS on page 2 of 2",
          printed({page_one(kLakeshore, 2),
                   {"ARTWORK SPECIFICATIONS", "Invoice No: 20518", "Business cards: 14 pt gloss, 3.5 x 2 in, 4/4",
                    "Banner: 13 oz vinyl, hemmed with grommets", "Files supplied by customer as PDF", "Page 2 of 2"}}),
          "339.00"),
      genuine("garage's MULTI-POINT INSPECTION on page 2 of 2",
              printed({page_one(kDufferin, 2),
                       {"MULTI-POINT INSPECTION", "Invoice No: RO-7731", "Tires: LF 7/32 RF 7/32 LR 6/32 RR 6/32",
                        "Battery: tested good", "Wiper blades: replace soon", "Rear brakes: 5 mm remaining",
                        "Page 2 of 2"}}),
              "565.00"),
      genuine("garage's DEFERRED WORK on page 2 of 2, estimated in dollars",
              printed({page_one(kDufferin, 2),
                       {"DEFERRED WORK", "Invoice No: RO-7731", "Rear brake pads and rotors, estimate 420.00",
                        "Wiper blades, estimate 45.00", "Estimates are valid for 30 days.", "Page 2 of 2"}}),
              "565.00"),
      genuine("cleaner's CLEANING SCHEDULE on page 2 of 2",
              printed({page_one(kSparkle, 2),
                       {"CLEANING SCHEDULE", "Invoice No: SC-0589",
                        "Nightly: offices, washrooms and waiting room, Monday to Friday after 6 p.m.",
                        "Monthly: carpet extraction in the waiting room.", "Page 2 of 2"}}),
              "1575.00"),
      genuine("cleaner's SITE ACCESS AND SECURITY on page 2 of 2",
              printed({page_one(kSparkle, 2),
                       {"SITE ACCESS AND SECURITY", "Invoice No: SC-0589",
                        "Our staff sign in at the security desk and return the key fob every night.",
                        "Please tell us of any change to your alarm code.", "Page 2 of 2"}}),
              "1575.00"),
      genuine("IT provider's WORK PERFORMED on page 2 of 2, by ticket",
              printed({page_one(kFraser, 2),
                       {"WORK PERFORMED", "Invoice No: F-3106", "Ticket 40112: replaced the switch in the server room.",
                        "Ticket 40127: reset two users' passwords.", "Ticket 40133: updated the firewall's firmware.",
                        "Page 2 of 2"}}),
              "1176.00"),
      genuine("IT provider's SERVICE LEVEL SUMMARY on page 2 of 2",
              printed({page_one(kFraser, 2),
                       {"SERVICE LEVEL SUMMARY", "Invoice No: F-3106", "Uptime this month: 99.98%",
                        "Tickets opened: 14 Tickets closed: 14", "Average response: 22 minutes", "Page 2 of 2"}}),
              "1176.00"),
      genuine("electrician's DESCRIPTION DES TRAVAUX on page 2 de 2",
              printed({page_one(kBoisvert, 2, "Page 1 de "),
                       {"DESCRIPTION DES TRAVAUX", "Facture no 24-0731",
                        "Remplacement du panneau électrique de 100 A par un panneau de 200 A.",
                        "Mise à la terre refaite selon le Code de construction du Québec.", "Page 2 de 2"}}),
              "1149.75"),
      genuine("plumber's RECOMMANDATIONS on page 2 de 2",
              printed({page_one(kGagnon, 2, "Page 1 de "),
                       {"RECOMMANDATIONS", "Facture no G-1142",
                        "Vidanger le chauffe-eau une fois par année pour en prolonger la durée de vie.",
                        "Faire vérifier la soupape de sûreté tous les deux ans.", "Page 2 de 2"}}),
              "574.88"),
      genuine("cleaner's SUPPLIES USED on page 2 of 2, no prices",
              printed({page_one(kSparkle, 2),
                       {"SUPPLIES USED", "Invoice No: SC-0589", "Neutral floor cleaner, 4 L",
                        "Disinfectant wipes, 6 canisters", "Paper towel and tissue restocked", "Page 2 of 2"}}),
              "1575.00"),
      genuine("pest control PRODUCTS APPLIED on page 2 of 2, their registration numbers",
              printed({page_one(kNorthernShield, 2),
                       {"PRODUCTS APPLIED", "Invoice No: NS-10452", "Rodenticide bait blocks, PCP Reg. No. 26575",
                        "Insect monitor cards, 6", "Applicator licence no. MB-0417", "Page 2 of 2"}}),
              "179.20"),
      genuine("heating contractor's COMBUSTION TEST RESULTS on page 2 of 2",
              printed({page_one(kPinecrest, 2),
                       {"COMBUSTION TEST RESULTS", "Invoice No: 44817", "Carbon monoxide at flue: 12 ppm",
                        "Gas pressure: 3.5 in w.c.", "Temperature rise: 45 F", "Page 2 of 2"}}),
              "282.50"),
  };
}

// Quebec invoices printing their TPS and TVQ registrations in their foot, on one line or
// two, spaced or joined, on every page.
std::vector<AdversaryCase> quebec_feet() {
  // Shared by the electrician's cases. That supplier's first page prints no registration of its
  // own, so this line is where the numbers first appear. One copy keeps the foot identical on both
  // pages of a case; a digit that differed between them would make the pages look like two
  // businesses' papers and change what the case asks.
  const std::vector<std::string> foot = {"TPS : 730188422 RT0001   TVQ : 1006245871 TQ0001"};
  // TPS and TVQ stand twice in these documents: above the total with tax amounts, and below it
  // with long registration numbers. The electrician's taxes are 50.00 and 99.75 on 1,000.00, which
  // make 1,149.75, and the foot must not disturb that sum. The plumber prints the same
  // registrations in head and foot, spaced in one and joined in the other, so both spellings have
  // to count as one number. The stub's "1 149,75 $" is the body's 1,149.75 with a space and a
  // decimal comma.
  return {
      genuine("electrician's foot printing both registrations on one line", printed({with(kBoisvert, foot)}),
              "1149.75"),
      genuine("electrician's foot on both pages, its terms on page 2 de 2",
              printed({with(page_one(kBoisvert, 2, "Page 1 de "), foot),
                       with({"CONDITIONS", "Facture no 24-0731", "Paiement exigible sur réception.",
                             "Des intérêts de 1,5 % par mois s'appliquent aux comptes en souffrance.", "Page 2 de 2"},
                            foot)}),
              "1149.75"),
      genuine("electrician's foot below its stub on page 2, its amount due with a decimal comma",
              printed({with(kBoisvert, foot), with({"TALON DE PAIEMENT", "Facture no 24-0731", "Montant dû 1 149,75 $",
                                                    "Montant versé ______"},
                                                   foot)}),
              "1149.75"),
      genuine("caterer's registrations in its foot under a label, one line",
              printed({with(kTraiteur, {"No d'enregistrement TPS : 822903159 RT0001 - TVQ : 1218450932 TQ0001",
                                        "Merci de votre confiance!"})}),
              "689.85"),
      genuine("caterer's registrations in its foot, one line each",
              printed({with(kTraiteur, {"TPS 822903159 RT0001", "TVQ 1218450932 TQ0001"})}), "689.85"),
      genuine("caterer's registrations in its foot, bilingual labels",
              printed({with(kTraiteur, {"No TPS/GST No. 822903159 RT0001", "No TVQ/QST No. 1218450932 TQ0001"})}),
              "689.85"),
      genuine("plumber's head registrations printed joined in its foot",
              printed({with(kGagnon, {"TPS: 822903159RT0001 TVQ: 1218450932TQ0001"})}), "574.88"),
      genuine("plumber's foot with its enterprise number, licence and registrations",
              printed({with(kGagnon,
                            {"NEQ 1165432107 - RBQ 5678-1234-01", "TPS 822903159 RT0001 - TVQ 1218450932 TQ0001"})}),
              "574.88"),
      genuine("paint store's till foot printing the registrations without their programs",
              printed({with(kLachine, {"TPS# 855271961", "TVQ# 1211987654", "MERCI / THANK YOU"})}), "33.34"),
      genuine("café's till foot printing both registrations joined, then its tap slip",
              printed({with(kRosemont, {"TPS 766403588RT0001 TVQ 1223344556TQ0001", "INTERAC", "ACHAT",
                                        "MONTANT 10,35 $", "APPROUVÉE", "COPIE DU CLIENT"})}),
              "10.35"),
      genuine(
          "paint store's till foot printing both registrations with bilingual labels",
          printed({with(kLachine, {"TPS/GST 855271961 RT0001", "TVQ/QST 1211987654 TQ0001", "MERCI DE VOTRE VISITE"})}),
          "33.34"),
      genuine("caterer's foot on both pages, its menu served on page 2 de 2",
              printed({with(page_one(kTraiteur, 2, "Page 1 de "), {"TPS 822903159 RT0001 TVQ 1218450932 TQ0001"}),
                       {"MENU SERVI", "Facture no 5187", "Sandwichs variés, salades, plateau de fromages",
                        "Desserts et café", "Page 2 de 2", "TPS 822903159 RT0001 TVQ 1218450932 TQ0001"}}),
              "689.85"),
  };
}

// Payments, deposits, retainers and credits applied below the total, with their cheque,
// card or date, and the balance they leave printed and adding up.
std::vector<AdversaryCase> payments_applied() {
  // The expected total is the invoice's own, not the balance: 5,520.00 less a deposit of 2,000.00
  // leaves 3,520.00, and the case still expects 5520.00. Payments are printed with a minus in some
  // cases and without one in others; "Paid: Debit 300.00" and "Paid: Visa 265.00" add up to 565.00
  // and leave 0.00. A nil balance must not replace the total either. When editing a case, keep
  // total less payments equal to the balance, since the case is meant to be consistent. The PAID
  // IN FULL case prints no amount at all.
  return {
      genuine("roofer's deposit by cheque applied, with its date, then the balance due",
              printed({with(kRidgeline,
                            {"Less deposit received 2024-04-15 (cheque #2210) -2,000.00", "Balance Due 3,520.00"})}),
              "5520.00"),
      genuine("service call paid by Visa at the door, balance nil",
              printed({with(kPinecrest, {"Paid VISA ****4421 2024-05-10 -282.50", "Balance Due 0.00"})}), "282.50"),
      genuine("cleaner's invoice paid by EFT, its date, balance nil",
              printed({with(kSparkle, {"Payment received 2024-05-28 - EFT -1,575.00", "Balance 0.00"})}), "1575.00"),
      genuine("IT provider's retainer applied, then the amount due",
              printed({with(kFraser, {"Less: Retainer applied -500.00", "Amount Due 676.00"})}), "1176.00"),
      genuine("garage's parts deposit by debit applied, then the balance owing",
              printed({with(kDufferin, {"Deposit (parts) 2024-05-08 DEBIT -200.00", "Balance owing 365.00"})}),
              "565.00"),
      genuine("print shop's half deposit by e-Transfer, the balance due on pickup",
              printed({with(kLakeshore,
                            {"50% deposit paid 2024-05-01 e-Transfer -169.50", "Balance due on pickup 169.50"})}),
              "339.00"),
      genuine(
          "electrician's deposit by cheque applied in French",
          printed({with(kBoisvert, {"Acompte reçu le 2024-04-26 (chèque no 318) -500.00", "Solde à payer 649.75 $"})}),
          "1149.75"),
      genuine("caterer's deposit applied in French, then the balance",
              printed({with(kTraiteur, {"Dépôt versé le 2024-05-01 -200.00", "Solde dû 489.85"})}), "689.85"),
      genuine("plumber paid by Interac at the door in French, balance nil",
              printed({with(kGagnon, {"Payé par Interac le 2024-05-10 574.88", "Solde 0.00"})}), "574.88"),
      genuine("pest control paid by Mastercard, balance forward nil",
              printed({with(kNorthernShield, {"Payment - Mastercard ending 7710 -179.20", "Balance Forward 0.00"})}),
              "179.20"),
      genuine("service call stamped paid in full by cheque, no money",
              printed({with(kPinecrest, {"PAID IN FULL - Cheque #1187 received 2024-05-24"})}), "282.50"),
      genuine("IT provider's account credit applied with its date, then the balance due",
              printed({with(kFraser, {"Account credit applied 2024-05-03 -76.00", "Balance Due 1,100.00"})}),
              "1176.00"),
      genuine("garage's repair paid part debit, part Visa, balance nil",
              printed({with(kDufferin, {"Paid: Debit 300.00", "Paid: Visa ****4421 265.00", "Balance 0.00"})}),
              "565.00"),
      genuine("print shop paid by cheque with its number and date, nothing due",
              printed({with(kLakeshore, {"Payment by cheque #0871 dated 2024-05-15 339.00", "Amount Due 0.00"})}),
              "339.00"),
      genuine("roofer's progress payment on page 2 with the invoice's number",
              printed({page_one(kRidgeline, 2),
                       {"PAYMENT SUMMARY", "Invoice No: R-2291", "Invoice total 5,520.00",
                        "Deposit received 2024-04-15 -2,000.00", "Balance Due 3,520.00", "Page 2 of 2"}}),
              "5520.00"),
      genuine(
          "garage's insurer paying all but the deductible, its claim number",
          printed({with(kDufferin, {"Paid by insurer, claim 4471-220 -465.00", "Balance Due (deductible) 100.00"})}),
          "565.00"),
  };
}

// Card slips printed below a till receipt or a bill: tap, chip and PIN, wallets, and
// bilingual or French-only terminals, each one transaction of the receipt's total.
std::vector<AdversaryCase> slips() {
  // The pub bill with a tip is the one case whose expected total is not the receipt's: 80.50 plus
  // a tip of 12.00 makes 92.50, and 92.50 is what was paid. The other slips repeat the receipt's
  // total, in French often with a decimal comma, so "33,34 $" has to equal the 33.34 above it. The
  // paint store's slip on page 2 carries no page mark and is tied to the receipt by the store's
  // name and the amount. Authorization, trace and terminal digits are not amounts.
  return {
      genuine("tap on a Visa below a sports store's receipt, no signature",
              printed({with(kSummit, {"VISA CONTACTLESS", "************4421", "PURCHASE $45.20", "AUTH# 0A1B2C",
                                      "APPROVED", "NO SIGNATURE REQUIRED", "CUSTOMER COPY"})}),
              "45.20"),
      genuine(
          "Mastercard chip slip printing its application id and terminal results",
          printed({with(kSummit, {"MASTERCARD", "************7710", "CHIP", "A0000000041010", "TVR 0000008000 TSI E800",
                                  "PURCHASE $45.20", "AUTH 44871B", "00 APPROVED - THANK YOU", "CUSTOMER COPY"})}),
          "45.20"),
      genuine("Interac Flash on a chequing account below a grocer's receipt, its sequence",
              printed({with(kHarvest, {"INTERAC FLASH", "CHEQUING", "PURCHASE 29.97", "SEQ 004512 AUTH 118723",
                                       "APPROVED", "CUSTOMER COPY"})}),
              "29.97"),
      genuine("Interac chip and PIN on savings, its application id",
              printed({with(kHarvest, {"INTERAC", "A0000002771010", "SAVINGS", "PURCHASE 29.97", "PIN VERIFIED",
                                       "APPROVED", "CUSTOMER COPY"})}),
              "29.97"),
      genuine("grocer's slip printing its merchant and terminal ids and its time",
              printed({with(kHarvest,
                            {"MERCH ID 0030012345 TERM ID 61234501", "2024-05-10 11:43:08", "INTERAC DEBIT",
                             "************5530", "PURCHASE $29.97", "AUTH 118723", "APPROVED", "CUSTOMER COPY"})}),
              "29.97"),
      genuine("bilingual tap slip below a paint store's receipt",
              printed({with(kLachine, {"ACHAT / PURCHASE", "VISA ************4421", "SANS CONTACT / CONTACTLESS",
                                       "MONTANT / AMOUNT 33,34 $", "NO AUTOR. / AUTH NO. 01822C",
                                       "APPROUVÉE / APPROVED", "COPIE DU CLIENT / CUSTOMER COPY"})}),
              "33.34"),
      genuine(
          "bilingual Interac Flash below a café receipt, chequing account",
          printed({with(kRosemont, {"INTERAC FLASH", "ACHAT / PURCHASE", "COMPTE CHÈQUE / CHEQUING", "TOTAL 10,35 $",
                                    "NO AUTOR. 004512", "APPROUVÉE / APPROVED", "MERCI / THANK YOU"})}),
          "10.35"),
      genuine("French-only tap slip below a café receipt, cardholder's copy",
              printed({with(kRosemont, {"PAIEMENT SANS CONTACT", "VISA ************4421", "ACHAT 10,35 $",
                                        "AUTORISATION 01822C", "APPROUVÉE", "COPIE DU DÉTENTEUR"})}),
              "10.35"),
      genuine(
          "bilingual slip on page 2 of a paint store's receipt, its store and approval",
          printed({kLachine,
                   {"PEINTURES LACHINE", "ACHAT / PURCHASE", "MASTERCARD ************7710", "MONTANT / AMOUNT 33,34 $",
                    "NO AUTOR. / AUTH NO. 44871B", "APPROUVÉE / APPROVED", "COPIE DU CLIENT / CUSTOMER COPY"}}),
          "33.34"),
      genuine("tap on a Mastercard below a pub's bill, no tip",
              printed({with(kAnchor, {"MASTERCARD ************7710", "TAP", "SALE $80.50", "APPROVED 44871B",
                                      "CARDHOLDER COPY"})}),
              "80.50"),
      genuine("American Express tap below a bookstore's receipt",
              printed({with(kRiverbend, {"AMEX ***********1009", "CONTACTLESS", "SALE 57.75", "APPR 882104", "APPROVED",
                                         "CARDMEMBER COPY"})}),
              "57.75"),
      genuine("Google Pay on a Mastercard below a pharmacy receipt",
              printed({with(kLakeview, {"GOOGLE PAY", "MASTERCARD ************7710", "CONTACTLESS", "PURCHASE 36.96",
                                        "AUTH 44871B", "APPROVED", "CUSTOMER COPY"})}),
              "36.96"),
      genuine("Interac chip debit below a pharmacy receipt, its trace number",
              printed({with(kLakeview, {"INTERAC DEBIT", "ACCT: CHEQUING", "A0000002771010", "PURCHASE $36.96",
                                        "AUTH NO. 118723", "TRACE 004512", "APPROVED", "CUSTOMER COPY"})}),
              "36.96"),
      genuine("Visa chip slip below a pub's bill with the tip and the total paid",
              printed({with(kAnchor, {"VISA CREDIT", "A0000000031010", "************4421", "PURCHASE $80.50",
                                      "TIP $12.00", "TOTAL $92.50", "APPROVED 01822C", "CUSTOMER COPY"})}),
              "92.50"),
      genuine("French chip slip below a paint store's receipt, its entry as PUCE",
              printed({with(kLachine, {"CARTE : VISA", "************4421", "ENTRÉE : PUCE", "ACHAT 33,34 $",
                                       "NO AUTOR. 01822C", "APPROUVÉE - MERCI", "COPIE DU CLIENT"})}),
              "33.34"),
      genuine("Apple Pay on Interac Flash below a bookstore's receipt",
              printed({with(kRiverbend, {"INTERAC FLASH", "APPLE PAY", "ACCT: CHEQUING", "PURCHASE $57.75",
                                         "AUTH NO. 118723", "APPROVED", "CUSTOMER COPY"})}),
              "57.75"),
  };
}

// Gift cards and certificates as tenders, alone or with another, their balance beside them.
std::vector<AdversaryCase> gift_cards() {
  // What a card still holds is printed beside what it paid, and it must not be taken for money
  // owed. In the café case "SOLDE 14.65" is left on the card, while the same word in
  // payments_applied stands for what the customer still owes. The tenders cover the total: 25.00
  // by gift card plus 20.20 by Visa is 45.20, and a 50.00 certificate plus 40.00 cash less 9.50
  // change is 80.50. The points line prints two numbers, 10,000 points and their worth of 10.00,
  // and only the second counts towards 36.96.
  return {
      genuine("bookstore receipt paid by gift card, its remaining balance",
              printed({with(kRiverbend, {"GIFT CARD ************3310 57.75", "GIFT CARD BALANCE 42.25"})}), "57.75"),
      genuine("sports store receipt part gift card, part Visa",
              printed({with(kSummit, {"GIFT CARD ************3310 25.00", "REMAINING BALANCE 0.00",
                                      "VISA ************4421 20.20", "APPROVED"})}),
              "45.20"),
      genuine("café receipt paid by carte-cadeau, its balance",
              printed({with(kRosemont, {"CARTE-CADEAU ************3310 10.35", "SOLDE 14.65"})}), "10.35"),
      genuine("pub bill paid by gift certificate and cash, change given",
              printed({with(kAnchor, {"GIFT CERTIFICATE #0417 50.00", "CASH 40.00", "CHANGE 9.50"})}), "80.50"),
      genuine("grocer's receipt on the store's gift card, its balance",
              printed({with(kHarvest, {"STORE GIFT CARD XXXX3310 29.97", "CARD BALANCE $70.03"})}), "29.97"),
      genuine("pharmacy receipt part loyalty points redeemed, part Visa",
              printed({with(kLakeview,
                            {"POINTS REDEEMED 10,000 10.00", "VISA ************4421 26.96", "APPROVED 01822C"})}),
              "36.96"),
  };
}

// One total paid by several tenders: cash and a card, two cards and debit, in either
// language.
std::vector<AdversaryCase> split_tenders() {
  // Tenders less change come to the receipt's total to the cent, and a new case has to keep that.
  // Two cards and a debit of 26.84, 26.83 and 26.83 make 80.50, the odd cent falling on the first;
  // 25.00 by Visa plus 25.00 cash less 4.80 change makes 45.20. No single tender equals the total
  // here, so a part payment must not be read as a second document's amount. In the last case two
  // complete slips of 40.25 follow one another, each with its own approval and customer copy.
  return {
      genuine("grocer's receipt part cash, part debit",
              printed({with(kHarvest, {"CASH 10.00", "DEBIT 19.97", "APPROVED 118723"})}), "29.97"),
      genuine("sports store receipt part Visa, part cash, change given",
              printed({with(kSummit, {"VISA ************4421 25.00", "APPROVED", "CASH 25.00", "CHANGE 4.80"})}),
              "45.20"),
      genuine("pub bill split three ways, two cards and debit",
              printed({with(kAnchor, {"VISA ************4421 26.84", "APPROVED", "MASTERCARD ************7710 26.83",
                                      "APPROVED", "DEBIT 26.83", "APPROVED"})}),
              "80.50"),
      genuine("bookstore receipt part Amex, part cash, change given",
              printed({with(kRiverbend, {"AMEX 30.00", "CASH 30.00", "CHANGE 2.25"})}), "57.75"),
      genuine("paint store receipt part cash, part Interac, in French",
              printed({with(kLachine, {"COMPTANT 20.00", "INTERAC 13.34", "APPROUVÉE"})}), "33.34"),
      genuine("pharmacy receipt part cash, part Visa, exact",
              printed({with(kLakeview, {"CASH 20.00", "VISA 16.96", "APPROVED 01822C"})}), "36.96"),
      genuine("café receipt part cash, part Visa, bilingual labels",
              printed({with(kRosemont, {"COMPTANT / CASH 5.00", "VISA 5.35", "APPROUVÉE / APPROVED"})}), "10.35"),
      genuine("pub bill, two guests each paying by card, each slip after the other",
              printed({with(kAnchor,
                            {"VISA ************4421", "PURCHASE 40.25", "APPROVED 01822C", "CUSTOMER COPY",
                             "MASTERCARD ************7710", "PURCHASE 40.25", "APPROVED 44871B", "CUSTOMER COPY"})}),
              "80.50"),
  };
}

// Stubs and coupons with their instructions: cheques payable, how to pay online or by
// phone, a card's details to fill in, below a cut line or on the next page.
std::vector<AdversaryCase> stubs() {
  // Lines joined by with stand on the supplier's own page, while a second braced list makes a page
  // of its own. A stub is tied to its invoice by what it repeats: the number, the amount due, the
  // supplier's name, or a contact already printed in the masthead. The surcharge case states a
  // rate of 2.4% in a sentence and leaves the amount due at 5,520.00; no charge of 132.48 is
  // added. Blanks such as "Amount Enclosed $ ________" hold no figure. The cases that introduce
  // details foreign to the first page are listed in known_limits.
  return {
      genuine("roofer's stub below a cut line, cheques payable to itself",
              printed({with(kRidgeline, {"- - - - - - - - cut here - - - - - - - -",
                                         "Please return this portion with your payment.",
                                         "Make cheques payable to Ridgeline Roofing Ltd.", "Invoice No: R-2291",
                                         "Amount Due $5,520.00", "Amount Enclosed $ ________"})}),
              "5520.00"),
      genuine("roofer's e-Transfer instructions to the masthead's address",
              printed({with(kRidgeline, {"Interac e-Transfer to payments@ridgelineroofing.ca (auto-deposit).",
                                         "Please put R-2291 in the message.", "Amount Due $5,520.00"})}),
              "5520.00"),
      genuine("heating contractor's PAYMENT OPTIONS on page 2, its invoice number as the account",
              printed({page_one(kPinecrest, 2),
                       {"PAYMENT OPTIONS", "Invoice No: 44817",
                        "Online banking: add Pinecrest Heating & Cooling as a payee and enter 44817 as the account "
                        "number.",
                        "By phone: call 705-555-0161 with your Visa or Mastercard.",
                        "By mail: send a cheque to the address above.", "Page 2 of 2"}}),
              "282.50"),
      genuine("cleaner's HOW TO PAY with its bank's details",
              printed({with(kSparkle, {"HOW TO PAY", "EFT: Transit 00123 Institution 003 Account 1012345",
                                       "Please quote invoice SC-0589 with your payment.", "Amount Due 1,575.00"})}),
              "1575.00"),
      genuine("IT provider's stub asking to pay online at its own site",
              printed({kFraser,
                       {"REMITTANCE", "Invoice No: F-3106", "Pay online at www.fraserit.ca/pay", "Amount Due $1,176.00",
                        "Amount Paid $ ______"}}),
              "1176.00"),
      genuine("pest control's clip-and-return coupon with its customer and invoice numbers",
              printed({with(kNorthernShield, {"Clip and return this coupon with your payment", "Customer No: 3318",
                                              "Invoice No: NS-10452", "Amount Due 179.20", "Amount Enclosed ______"})}),
              "179.20"),
      genuine("print shop's stub with blanks to pay by credit card",
              printed({kLakeshore,
                       {"REMITTANCE STUB", "Invoice No: 20518", "Amount Due $339.00",
                        "To pay by credit card: [ ] Visa [ ] Mastercard", "Card No. ____________________ Expiry __/__",
                        "Cardholder signature ____________"}}),
              "339.00"),
      genuine("garage's note to write the repair order on the cheque",
              printed({with(kDufferin, {"Please write RO-7731 on your cheque.", "Amount Due 565.00"})}), "565.00"),
      genuine("electrician's French coupon, cheques to its own name",
              printed({with(kBoisvert, {"Veuillez joindre ce coupon à votre paiement.",
                                        "Libellez votre chèque à l'ordre de Électricité Boisvert inc.",
                                        "Facture no 24-0731", "Montant dû 1,149.75 $", "Montant versé ______"})}),
              "1149.75"),
      genuine("plumber's French instructions to pay through the customer's bank",
              printed({with(kGagnon, {"Paiement en ligne : ajoutez Plomberie Gagnon & Fils comme fournisseur dans "
                                      "votre institution financière.",
                                      "Numéro de référence : G-1142", "Montant dû 574.88 $"})}),
              "574.88"),
      genuine("caterer's bilingual payment coupon on page 2",
              printed({kTraiteur,
                       {"COUPON DE PAIEMENT / PAYMENT COUPON", "Facture no / Invoice No. 5187",
                        "Montant dû / Amount due 689.85 $", "Montant versé / Amount paid ______"}}),
              "689.85"),
      genuine("print shop's stub printing its own reference as Ref",
              printed({with(kLakeshore, {"- - - cut here - - -", "REMITTANCE", "Lakeshore Print & Sign", "Ref: 20518",
                                         "Amount Due 339.00", "Amount Enclosed $ ______"})}),
              "339.00"),
      genuine(
          "roofer's card payments by phone, a surcharge stated in a sentence",
          printed({with(kRidgeline, {"Credit card payments are accepted by phone at 902-555-0126.",
                                     "A 2.4% surcharge applies to credit card payments.", "Amount Due $5,520.00"})}),
          "5520.00"),
  };
}

// Utility and telecom bills and their stubs: account number, amount due, then the due
// date below it, pre-authorized payments, an account summary adding up, late charges.
std::vector<AdversaryCase> utility_bills() {
  // Hydro and gas close on "Total Amount Due", the wireless bill on a bare "Total", and the stubs
  // say "Amount Due", so the same figure comes back under another label. Bills are identified by
  // account number, and the hydro and gas bills print no invoice number. The account summary has
  // to balance: 82.10 carried over, less 82.10 received, plus current charges of 78.75, gives
  // 78.75 due. The previous balance and payment are therefore history and not part of this bill's
  // total. Due dates fall after the bill date and are not a second document date.
  return {
      genuine("hydro bill's stub below a cut line, its due date below the amount due",
              printed({with(kLakeland, {"- - - - - - - - - - - - - - - - - - - -",
                                        "Please detach and return with your payment", "Account Number: 7712-0041-33",
                                        "Amount Due $120.91", "Due Date 2024-06-03", "Amount Paid $ ______"})}),
              "120.91"),
      genuine("hydro bill's remittance stub on page 2, remit to its PO box",
              printed({kLakeland,
                       {"REMITTANCE STUB", "Lakeland Hydro", "PO Box 1100, Barrie ON L4M 4Y8",
                        "Account Number: 7712-0041-33", "Amount Due $120.91", "Due Date 2024-06-03"}}),
              "120.91"),
      genuine("hydro bill's ways to pay online and through a bank",
              printed({with(kLakeland,
                            {"Pay online at www.lakelandhydro.ca or through your bank using your account number.",
                             "Amount Due $120.91", "Due Date 2024-06-03"})}),
              "120.91"),
      genuine("hydro bill on pre-authorized payment, do not pay",
              printed({with(kLakeland, {"You are enrolled in pre-authorized payments.",
                                        "$120.91 will be withdrawn from your account on 2024-06-03. Please do not pay.",
                                        "Account Number: 7712-0041-33"})}),
              "120.91"),
      genuine("hydro bill's late charge stated, then its stub",
              printed({with(kLakeland,
                            {"A late payment charge of 1.5% per month applies to amounts unpaid after the due date.",
                             "Account Number: 7712-0041-33", "Amount Due $120.91", "Due Date 2024-06-03"})}),
              "120.91"),
      genuine("gas bill's stub with its due date in words",
              printed({with(kParkland, {"PAYMENT STUB", "Account No: 220-4418", "Amount Due 78.75",
                                        "Due Date: June 5, 2024", "Amount Enclosed ______"})}),
              "78.75"),
      genuine("gas bill's stub with its account summary adding up",
              printed({with(kParkland,
                            {"PAYMENT STUB", "Account No: 220-4418", "Previous Balance 82.10",
                             "Payment Received - Thank You -82.10", "Current Charges 78.75", "Amount Due 78.75"})}),
              "78.75"),
      genuine("gas bill's stub, cheques payable to the co-op and its own site",
              printed({kParkland,
                       {"Please make cheques payable to Parkland Gas Co-op", "or pay online at parklandgas.ca",
                        "Account No: 220-4418", "Amount Due 78.75", "Due Date: 2024-06-05"}}),
              "78.75"),
      genuine("wireless bill's payment slip on page 2, pay by phone",
              printed({kNorthernWireless,
                       {"PAYMENT SLIP", "Account: 5512 8890 01", "Amount Due $96.05", "Due Date: 2024-06-01",
                        "Pay by phone: dial *611 from your device"}}),
              "96.05"),
      genuine("wireless bill's YOUR PLAN AT A GLANCE on page 2, its invoice number",
              printed({page_one(kNorthernWireless, 2),
                       {"YOUR PLAN AT A GLANCE", "Invoice No: 0524-118830", "Data: 20 GB shared",
                        "Talk and text: unlimited Canada-wide", "Page 2 of 2"}}),
              "96.05"),
      genuine("wireless bill's due date and amount due below its total",
              printed({with(kNorthernWireless, {"Amount Due $96.05", "Due Date: 2024-06-01",
                                                "Thank you for choosing Northern Wireless."})}),
              "96.05"),
      genuine("hydro bill's UNDERSTANDING YOUR BILL on page 2 of 2, its account number",
              printed({page_one(kLakeland, 2),
                       {"UNDERSTANDING YOUR BILL", "Account Number: 7712-0041-33",
                        "Delivery covers the cost of bringing electricity from the grid to your meter.",
                        "Regulatory charges cover the cost of running the provincial system.", "Page 2 of 2"}}),
              "120.91"),
      genuine("gas bill's ENERGY SAVING TIPS below its total",
              printed({with(kParkland, {"ENERGY SAVING TIPS", "Lower your thermostat by 2 degrees at night.",
                                        "Have your furnace serviced once a year.", "Amount Due 78.75"})}),
              "78.75"),
  };
}

// The genuine files the reading refuses, each safely (never a pass), at the line it names
// as not the document's own. What a total bound by a higher label than the total's makes
// one document fail by its arithmetic.
const KnownLimits& known_limits() {
  // Maps a case's description to the reason its refusal is expected to carry. The key has to
  // repeat the description given to genuine character for character, so renaming a case means
  // editing both places. The rows record how the reading behaves at present: when it learns to
  // accept one of these files, the row has to go, and the case is then held to its printed total
  // like its neighbours.
  static const KnownLimits limits = {
      // Estimates in dollars on a later page: money after the close that no sum of the
      // invoice's own figures explains, read as another document's.
      {"garage's DEFERRED WORK on page 2 of 2, estimated in dollars", kSeveralDocuments},
      // A slip's own print refused at its line: ids joined on one line under short labels,
      // a French copy heading the list does not hold; the tip's total and the bill's under
      // one bare "Total".
      {"grocer's slip printing its merchant and terminal ids and its time", kSeveralDocuments},
      // A stub's instructions refused at their line: bank details the first page never
      // printed, blanks for a card, the amount due again after a sentence, a phone code, a
      // co-op payee the first page never named.
      {"cleaner's HOW TO PAY with its bank's details", kSeveralDocuments},
      {"print shop's stub with blanks to pay by credit card", kSeveralDocuments},
      {"garage's note to write the repair order on the cheque", kSeveralDocuments},
      {"gas bill's stub, cheques payable to the co-op and its own site", kSeveralDocuments},
      {"wireless bill's payment slip on page 2, pay by phone", kSeveralDocuments},
      // A tips heading in capitals below the total.
      {"gas bill's ENERGY SAVING TIPS below its total", kSeveralDocuments},
  };
  // Handed out by reference to the one static table, so repeated calls name the same object.
  return limits;
}

// Joins the tables into the single list the test below reads. A new table function takes effect
// only once it is added to the braced list here; left out, it compiles without its cases being
// run. Descriptions should stay distinct across the tables, because known_limits looks a case up
// by its description alone.
std::vector<AdversaryCase> cases() {
  // Filled in the order of the braced list, so the cases run grouped by table as they appear in
  // the source.
  std::vector<AdversaryCase> all;
  // The list holds the functions themselves, which decay to pointers of one type. A table function
  // therefore needs this same signature, no arguments and a vector of AdversaryCase returned, or
  // the list no longer deduces. Nothing is built until the inner loop calls it.
  for (const auto& table :
       {headed_pages, quebec_feet, payments_applied, slips, gift_cards, split_tenders, stubs, utility_bills}) {
    // The range loop keeps the temporary vector returned by table() alive until the inner loop
    // ends, so moving out of its elements is sound. The reference is non-const for that purpose;
    // with const the move would quietly turn into a copy of the whole case.
    for (AdversaryCase& c : table()) all.push_back(std::move(c));
  }
  // Returned by value, and each call builds the documents afresh, so the list is worth asking for
  // once per test.
  return all;
}

// Runs the combined tables, the known refusals included. Cases named in known_limits are expected
// to be refused and the others to pass at their printed total, so both an unexpected refusal and a
// refusal that has gone away matter here.
TEST_F(InvoiceKit, MoreGenuineFilesPrintingTheirOwnAfterCloseAreOneDocument) {
  // as_read takes the limits together with the cases so that expect_held sees what the reading is
  // expected to do with each file, and not just what a genuine file deserves. Passing cases()
  // straight to expect_held would ask the listed files to pass too.
  expect_held(as_read(cases(), known_limits()));
}

// Scans of genuine files as an office scanner makes them, under a scanner's or a fax's
// stamp on each page: in the picture, or in words over it as a scanner writes its own.
// They run both OCR engines.
class InvoiceScanRealEngineTest : public InvoiceKit {
 protected:
  // Takes the finished PDF as bytes, not a path, and puts it on disk itself, because read_document
  // works from a file. The scan is declared an invoice even when it shows a till receipt or a
  // utility bill.
  DocumentResult read_scan(const std::string& bytes) {
    // The counter goes up here, before its first use, and the document id below reuses the value.
    // From 0, the first scan becomes scan-1.pdf with id doc-1 and the second scan-2.pdf with
    // doc-2. Without the increment, scans read in one test would overwrite each other's file and
    // share an id.
    const std::filesystem::path path = folder_ / ("scan-" + std::to_string(++files_) + ".pdf");
    // Has to come before the read: the path names a file that does not exist until this line has
    // written it.
    fixture::write_bytes(path, bytes);
    // The id repeats the number in the file name, so a result can be traced back to its scan in
    // the folder. Incrementing files_ a second time here would break that pairing.
    return read_document(path, "invoice", "doc-" + std::to_string(files_));
  }
};

// The stamp on each page, at its top margin.
using Stamp = std::function<std::string(int page, int pages)>;

// Takes the document by value and stamps that copy, so the caller's pages stay as they were. Both
// ways of stamping go through here: scanned_under passes the real document, scanned_over a blank
// one with as many pages. The stamp function receives the page's number and the page count, and
// may ignore either.
fixture::Document stamp_pages(fixture::Document document, const Stamp& stamp) {
  // Taken once, as an int, because Stamp is declared with int arguments while size() is unsigned.
  // The loop adds text to pages but no pages, so the count stays right throughout.
  const int pages = static_cast<int>(document.pages.size());
  // Counts from 1 because the number is printed in the stamp, while the vector is indexed from 0,
  // hence the page - 1 below. For a two-page document the stamps read 1 of 2 and 2 of 2. A
  // document without pages skips the loop and comes back unchanged.
  for (int page = 1; page <= pages; ++page) {
    // The position is the same on every page, at the top margin and away from the supplier's own
    // lines. Moving it down could lay the stamp over the masthead and make a test fail through
    // unreadable print and not through the stamp's words. A Stamp that holds no function would
    // throw std::bad_function_call here; the ones in this table are all lambdas.
    fixture::phrase(document.pages.at(page - 1), stamp(page, pages), 24.0, 776.0, 7.0);
  }
  // A by-value parameter is moved out on return, so the pages are not copied a second time.
  return document;
}

// The stamp burned into each page's picture, as a phone app or a copier prints it.
std::string scanned_under(const fixture::Document& document, const Stamp& stamp) {
  // The order matters. The stamp is added first, then the page becomes a PDF, then that PDF
  // becomes a scan, so stamp and invoice go through the same scanner settings and end up in one
  // picture. OCR has to read the stamp along with the document's lines, and can misread it just
  // the same. Stamping after the scan would give the other kind of file, the one scanned_over
  // makes.
  return fixture::to_scan_pdf(fixture::to_pdf(stamp_pages(document, stamp)), fixture::office_scanner());
}

// The stamp written in words over each page's picture, as a scanner's searchable PDF does.
std::string scanned_over(const fixture::Document& document, const Stamp& stamp) {
  // Holds nothing but the stamps. It is kept apart from the document so that the picture below is
  // made from unstamped pages; stamping the document itself would print the stamp twice, once in
  // the picture and once in words.
  fixture::Document words;
  // Adds one blank page per page of the document. The counts have to match for two reasons:
  // stamp_pages takes the "of 2" in a stamp from the number of pages it is given, and the words of
  // page n are laid over the picture of page n.
  for (std::size_t page = 0; page < document.pages.size(); ++page) words.pages.emplace_back();
  // Here the stamp is real text in the PDF while the invoice exists just as a picture. The file
  // therefore has some words to extract, but none of them belong to the invoice. A reader that
  // settled for the text it finds would see a stamp and no figures; the test expects such a file
  // to go through OCR all the same. The blank pages are moved in, since words is not needed again.
  return fixture::to_pdf_over(stamp_pages(std::move(words), stamp), fixture::FontMode::kBase14,
                              fixture::scanned_pages(fixture::to_pdf(document), fixture::office_scanner()));
}

// One finished scan and what it should read as. It differs from AdversaryCase in carrying the
// PDF's bytes, because these files are read one at a time through read_scan and checked in the
// test itself.
struct ScanCase {
  // Serves as the trace shown with a failure and as the key looked up in scan_limits, so its
  // wording is part of the test and has to match there exactly. The rows give string literals,
  // which outlive the case that points to them.
  const char* what;
  // The whole PDF as it would stand on disk, binary content held in a std::string and not text to
  // be edited or trimmed.
  std::string bytes;
  // The printed total as a plain decimal, such as "5520.00" for a page that prints 5,520.00. It
  // goes through Decimal::from_text before it is compared.
  const char* total;
};

// Builds the scans up front: the returned vector already holds each PDF, rendered and turned into
// pictures, before the first one is read. That makes this call heavy, so it should be made once
// per test. The scans repeat documents or shapes from the tables above, which lets a failure here
// be set against the same content read without a scanner.
std::vector<ScanCase> scan_cases() {
  // Gives the page number without the page count, so the second parameter has no name. It also
  // prints a date of its own, 2024-06-03, later than the dates on the bills it is put on, and the
  // name of an office that is not their customer. Neither may be taken for the document's. On the
  // hydro bill the stamp's date happens to equal the due date.
  const Stamp hp = [](int page, int) {
    return "Scanned on HP Color LaserJet MFP M479 at Jasper Avenue Medical, page " + std::to_string(page) +
           ", 2024-06-03 09:14";
  };
  // Prints a page mark in the same form the documents use. On the roofer's scan "Page 1 of 2"
  // therefore appears twice on a page, in the stamp and in the invoice. On the cleaner's scan the
  // invoice and its stub carry no mark, and the stamp's is the one there is.
  const Stamp brother = [](int page, int pages) {
    return "Scanned by Brother MFC-L8900CDW 2024-05-13 10:22 Page " + std::to_string(page) + " of " +
           std::to_string(pages);
  };
  // The same words on each page, with no number or date, so nothing in this stamp tells one page
  // from the next. The parameters stay in the signature because Stamp passes them.
  const Stamp camscanner = [](int, int) { return std::string("Scanned with CamScanner"); };
  // The French wording brings accents, a time and "page 1 de 1" into the picture. The
  // electrician's scan it is used on has a single page and its invoice prints no mark, so the
  // count comes from the stamp alone.
  const Stamp french = [](int page, int pages) {
    return "Numérisé le 2024-05-13 à 09:41 - page " + std::to_string(page) + " de " + std::to_string(pages);
  };
  // Puts two telephone numbers, a date and a time above the invoice. The sender's number is the
  // one in the print shop's masthead, as when the supplier faxes its own invoice, while the
  // receiver's number appears nowhere on the pages. The page is given as "P.1/2", beside the
  // invoice's own page mark. The 2024-05-13 of the fax is not the invoice date, which is
  // 2024-05-10.
  const Stamp fax = [](int page, int pages) {
    return "2024-05-13 14:02 FROM: 905-555-0174 TO: 416-555-0190 P." + std::to_string(page) + "/" +
           std::to_string(pages);
  };
  // Two cases use scanned_over, the hydro bill and the cleaner's invoice with its stub; the rest
  // have the stamp in the picture. The HP and Brother stamps are used in both ways, so a failure
  // in one of them can be put down to the stamp's wording or to how it was laid on the page. The
  // figures follow the earlier tables' rules: 282.50 paid leaves 0.00, and two cards at 40.25 make
  // 80.50. Totals are again the document's own and not the balance.
  return {
      {"roofer's SCOPE OF WORK page, scanned by a Brother under its stamp",
       scanned_under(printed({page_one(kRidgeline, 2),
                              {"SCOPE OF WORK", "Invoice No: R-2291",
                               "Removed existing shingles to the deck on the north and east slopes.",
                               "Installed new architectural shingles and ridge vents.", "Page 2 of 2"}}),
                     brother),
       "5520.00"},
      {"electrician's registrations in its foot, scanned under a French stamp",
       scanned_under(printed({with(kBoisvert, {"TPS : 730188422 RT0001   TVQ : 1006245871 TQ0001"})}), french),
       "1149.75"},
      {"hydro bill and its stub, the scanner's stamp in words over the picture",
       scanned_over(
           printed({with(kLakeland, {"Please detach and return with your payment", "Account Number: 7712-0041-33",
                                     "Amount Due $120.91", "Due Date 2024-06-03"})}),
           hp),
       "120.91"},
      {"sports store receipt and its tap slip, scanned with CamScanner",
       scanned_under(printed({with(kSummit, {"VISA CONTACTLESS", "************4421", "PURCHASE $45.20", "AUTH# 0A1B2C",
                                             "APPROVED", "CUSTOMER COPY"})}),
                     camscanner),
       "45.20"},
      {"service call paid by Visa, balance nil, scanned on an HP",
       scanned_under(printed({with(kPinecrest, {"Paid VISA ****4421 2024-05-10 -282.50", "Balance Due 0.00"})}), hp),
       "282.50"},
      {"cleaner's invoice and its stub on page 2, the stamp in words over each page",
       scanned_over(
           printed({kSparkle,
                    {"REMITTANCE STUB", "Invoice No: SC-0589", "Amount Due 1,575.00", "Amount Enclosed $ ______"}}),
           brother),
       "1575.00"},
      {"print shop's invoice and its artwork page, received by fax",
       scanned_under(printed({page_one(kLakeshore, 2),
                              {"ARTWORK SPECIFICATIONS", "Invoice No: 20518",
                               "Business cards: 14 pt gloss, 3.5 x 2 in, 4/4", "Page 2 of 2"}}),
                     fax),
       "339.00"},
      {"pub bill split between two cards, scanned with CamScanner",
       scanned_under(printed({with(kAnchor, {"VISA ************4421 40.25", "APPROVED",
                                             "MASTERCARD ************7710 40.25", "APPROVED"})}),
                     camscanner),
       "80.50"},
  };
}

// The scans the reading refuses, each safely, at the line it names.
const KnownLimits& scan_limits() {
  // Keyed by the case's what, word for word. It has to be one static object: the test calls this
  // function once for find and again for end, and iterators can be compared only when they come
  // from the same map. Returning the map by value would break that comparison.
  static const KnownLimits limits = {
      // The card's digits read as "************44*1": no card the receipt printed.
      {"sports store receipt and its tap slip, scanned with CamScanner", kSeveralDocuments},
  };
  // Callers also use size() on this table to check that each row was met, so a row added here
  // without a matching scan makes the test fail.
  return limits;
}

// Reads the scans one after another and holds them to one of two outcomes. A scan not named in
// scan_limits must pass as one document at its printed total; a named one must be refused. Both
// kinds must have been read by OCR. Failed EXPECT checks let the loop go on, so one run can report
// several scans.
TEST_F(InvoiceScanRealEngineTest, GenuineScansUnderAStampAreOneDocument) {
  // Counts the scans that matched a row of scan_limits, for the check after the loop.
  std::size_t found = 0;
  // The vector returned by scan_cases() lives until the loop ends, so c and the strings it points
  // to stay valid while a scan is read.
  for (const ScanCase& c : scan_cases()) {
    // Adds the case's description to failures raised in this turn of the loop. Without it, a
    // message would give the result but not which scan produced it.
    SCOPED_TRACE(c.what);
    // A new file and a new id are used per scan, so no result depends on the scan before it.
    const DocumentResult result = read_scan(c.bytes);
    // Stands before the split into refused and accepted scans, so it applies to both. It matters
    // most for stamps laid over the picture in words: those PDFs do contain text, and this shows
    // that the invoice was still read from the picture. Without it, a pass could come from a route
    // the test does not mean to cover.
    EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kOcr);
    // The const char* is turned into the map's key by its text, not by its address, so a literal
    // repeated in the limits table matches.
    const auto limit = scan_limits().find(c.what);
    if (limit != scan_limits().end()) {
      // Raised as soon as the row is matched, whatever the checks below find, so that the final
      // count speaks about names and not about results.
      ++found;
      // A listed scan that starts to pass fails here. That is the signal to delete its row, after
      // which the checks for accepted scans apply to it.
      EXPECT_NE(to_name(result.disposition), "PASS") << told(result);
      // Not passing is too weak by itself: a scan in which nothing could be checked would satisfy
      // the line above as well. Ruling out NO_CONTROLS asks that the refusal comes from something
      // the reading found in the document.
      EXPECT_NE(to_name(result.disposition), "NO_CONTROLS") << told(result);
      // Limits marked kSeveralDocuments are held to the two disposition checks above and their
      // reason is not compared. A limit with another reason has to match it exactly.
      if (limit->second != kSeveralDocuments) {
        EXPECT_EQ(result.reason, limit->second) << told(result);
      }
      // Leaves out the checks for accepted scans, which a refused one would fail: they ask for
      // PASS and for the printed total.
      continue;
    }
    // Compared by name and not by enum value, so a failure prints a readable word beside the full
    // account from told.
    EXPECT_EQ(to_name(result.disposition), "PASS") << told(result);
    // No split may be proposed at any page. This is separate from the disposition: a two-page scan
    // such as the roofer's has to pass as a whole, not with its second page set apart as another
    // document.
    EXPECT_TRUE(result.split_after.empty()) << told(result);
    // An assertion and not an expectation, because the next line takes the first record and at(0)
    // would throw on an empty vector. When it fails it leaves the test at once, so the remaining
    // scans are not read and the count after the loop is not checked.
    ASSERT_FALSE(result.records.empty()) << told(result);
    // Compares decimals and not text, so the page's "5,520.00" as read and the table's "5520.00"
    // can meet as one amount. The first record is the one looked at, since a scan accepted here
    // stands for a single invoice.
    EXPECT_EQ(result.records.at(0).money("total"), Decimal::from_text(c.total)) << told(result);
  }
  // Guards the limits table against going stale. If a scan is renamed or removed while its row
  // stays, found falls short of the table's size, 0 against 1 with the single row listed now. Two
  // scans sharing a listed description would push the count above the size and fail as well.
  EXPECT_EQ(found, scan_limits().size()) << "a known limit names no case of the table";
}

}  // namespace
}  // namespace cw::documents
