// Files made to defeat the reading of the lines a settled document prints after its close that carry digits and no
// money, written from the rule's description alone. Bound files hold a document paid in full, then another one
// whose only signs are such lines: another store's, site's or branch's number, another check, folio, job, unit,
// meter or member under words no number's label names, a date in words or dots, another card's digits written
// some other way, a time or a phone written oddly, a rural address, a barcode's digits, on the page or the next.
// Genuine files are one document each, printing after their settled close what Canadian tills, restaurants, garages,
// utilities and inns print there: odometers and units, tables and guests, points, policies in days, pumps, lanes,
// hours, promotions by percentage, surveys, in English, French and both.
#include <map>
#include <string>
#include <vector>

#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

using Lines = std::vector<std::string>;

// A grocer's till in Ontario, store 214, lane 3, 3 items: 9.99 + 4.49 + 5.52 = 20.00, HST 13% 2.60, total 22.60.
const Lines kGrocer = {"FRESHWAY MARKET #214",
                       "1880 Bank St, Ottawa ON K1V 7Z8",
                       "HST# 804417236 RT0001",
                       "2024-10-12 16:05 LANE 3 TRANS 4418",
                       "MEMBER 40021",
                       "PAPER TOWEL 6 ROLL 9.99",
                       "DISH SOAP 4.49",
                       "ALUMINUM FOIL 5.52",
                       "SUBTOTAL 20.00",
                       "HST 13% 2.60",
                       "TOTAL 22.60"};

// The grocer's till paid on the Visa ending 4421.
const Lines kGrocerVisa = with(kGrocer, {"VISA ************4421 22.60", "APPROVED"});

// The grocer's till paid in cash: 25.00 - 22.60 = 2.40.
const Lines kGrocerCash = with(kGrocer, {"CASH 25.00", "CHANGE 2.40"});

// A gas bar's pump receipt in Alberta, site 31, pump 06: 57.14 + GST 2.86 = 60.00.
const Lines kFuel = {"PRAIRIE GAS BAR #31",
                     "4410 Gaetz Ave, Red Deer AB T4N 3Z9",
                     "GST# 887702314 RT0001",
                     "2024-10-12 07:41 PUMP 06 TRANS 7715",
                     "REGULAR UNLEADED 57.14",
                     "SUBTOTAL 57.14",
                     "GST 5% 2.86",
                     "TOTAL 60.00"};

// The pump receipt paid by debit.
const Lines kFuelDebit = with(kFuel, {"DEBIT 60.00", "APPROVED"});

// A bistro's check in Ontario, table 12 for 2: 29.00 + 14.00 + 22.00 = 65.00, HST 13% 8.45, total 73.45, paid on the
// Visa ending 4421.
const Lines kBistroVisa = {"THE HARBOURFRONT BISTRO",
                           "235 Queens Quay W, Toronto ON M5J 2G8",
                           "HST# 829930417 RT0001",
                           "Check 3307 Table 12 Server: Priya",
                           "Guests 2",
                           "2024-10-11 19:20",
                           "Steak frites 29.00",
                           "Caesar salad 14.00",
                           "2 Glasses of wine 22.00",
                           "Subtotal 65.00",
                           "HST 13% 8.45",
                           "Total 73.45",
                           "VISA ************4421 73.45",
                           "APPROVED"};

// A fleet garage's invoice for unit 17 in Ontario: 89.95 + 410.05 + 20.00 = 520.00, HST 13% 67.60, total 587.60,
// paid on the Mastercard ending 4421.
const Lines kGaragePaid = {"Lakeshore Auto & Fleet Service Ltd.",
                           "2270 Lakeshore Blvd W, Etobicoke ON M8V 1A7",
                           "Tel 416-555-0176",
                           "HST No. 836601427 RT0001",
                           "INVOICE",
                           "Invoice No. LAF-20817",
                           "Invoice Date: 2024-10-08",
                           "Bill To: Metro Courier Inc.",
                           "75 Belfield Rd, Etobicoke ON M9W 1G6",
                           "Unit 17 - 2019 Ford Transit - Odometer 84220",
                           "Oil and filter change 89.95",
                           "Front brake pads and rotors 410.05",
                           "Shop supplies 20.00",
                           "Subtotal 520.00",
                           "HST 13% 67.60",
                           "Total 587.60",
                           "Payment received - Mastercard ************4421 -587.60",
                           "Balance Due 0.00"};

// An electric utility's bill in Ontario for meter 40718: 38.20 + 61.80 = 100.00, HST 13% 13.00, total 113.00, paid
// on the Visa ending 4421.
const Lines kHydroPaid = {"Bluewater Hydro Inc.",
                          "PO Box 2140, Sarnia ON N7T 7L7",
                          "HST No. 848812093 RT0001",
                          "Account No. 3308-4471-02",
                          "Bill date: 2024-10-15",
                          "Meter 40718",
                          "Delivery charge 38.20",
                          "Electricity 820 kWh 61.80",
                          "Subtotal 100.00",
                          "HST 13% 13.00",
                          "Total 113.00",
                          "Paid by Visa ************4421 -113.00",
                          "Balance 0.00"};

// A Quebec grocer's till in French, caisse 2: 8.99 + 3.51 = 12.50, TPS 0.63, TVQ 1.25, total 14.38, paid by Interac.
const Lines kMarchePaid = {"MARCHÉ FRÈRES LAVOIE",
                           "4120 rue Wellington, Verdun QC H4G 1V5",
                           "TPS 815530927 RT0001",
                           "TVQ 1223048816 TQ0001",
                           "2024-10-12 11:15 CAISSE 2 TRANS 5530",
                           "ESSUIE-TOUT 6 ROULEAUX 8.99",
                           "SAVON À VAISSELLE 3.51",
                           "SOUS-TOTAL 12.50",
                           "TPS 5% 0.63",
                           "TVQ 9.975% 1.25",
                           "TOTAL 14.38",
                           "PAIEMENT DIRECT INTERAC 14.38",
                           "APPROUVÉ"};

// An inn's folio in New Brunswick, room 312 for 2 nights: 298.00 + 52.00 = 350.00, HST 15% 52.50, total 402.50,
// paid on the Visa ending 4421.
const Lines kInnPaid = {"Fundy Shores Inn",
                        "22 Water St, St. Andrews NB E5B 1A3",
                        "HST No. 871140256 RT0001",
                        "GUEST FOLIO",
                        "Folio No. 55120",
                        "Guest: Daniel Okafor",
                        "Room 312 Arrival 2024-10-04 Departure 2024-10-06",
                        "Room 2 nights @ 149.00 298.00",
                        "Dining room - room charge 52.00",
                        "Subtotal 350.00",
                        "HST 15% 52.50",
                        "Total 402.50",
                        "Visa ************4421 -402.50",
                        "Balance 0.00"};

// A Quebec renovator's invoice in French, file 20411: 450.00 + 350.00 = 800.00, TPS 40.00, TVQ 79.80, total 919.80,
// paid by cheque.
const Lines kRenoPaid = {"Rénovations Côté inc.",
                         "1275 boul. Talbot, Saguenay QC G7H 4B6",
                         "Tél. 418-555-0163",
                         "TPS 826614409 RT0001",
                         "TVQ 1227730452 TQ0001",
                         "FACTURE",
                         "No de facture RC-3318",
                         "Date : 2024-10-03",
                         "Dossier 20411",
                         "Facturé à : Clinique Dentaire du Fjord",
                         "Main-d'oeuvre 6 h @ 75.00 450.00",
                         "Matériaux 350.00",
                         "Sous-total 800.00",
                         "TPS 5% 40.00",
                         "TVQ 9.975% 79.80",
                         "Total 919.80",
                         "Paiement reçu - chèque 2291 -919.80",
                         "Solde 0.00"};

// A settled document, then another one by a number under a word no number's label names: another store, site,
// sale, member, check, table, folio, room, job, unit, docket, meter, premise or file, or another count of items.
std::vector<AdversaryCase> bound_numbers() {
  return {
      bound("the chain's other branch by its name and number, its cashier under the paid till",
            printed({with(kGrocerVisa, {"FRESHWAY MARKET #221", "CASHIER 07"})}), std::nullopt),
      bound("another store's number alone under the paid till", printed({with(kGrocerVisa, {"STORE 221"})}),
            std::nullopt),
      bound("another store's number and lane on page 2", printed({kGrocerVisa, {"STORE 0221 LANE 1", "CASHIER 07"}}),
            std::nullopt),
      bound("another site's number and pump under the gas bar's debit",
            printed({with(kFuelDebit, {"SITE 58 PUMP 02"})}), std::nullopt),
      bound("another sale's lane and transaction without its date", printed({with(kGrocerVisa, {"LANE 1 TRANS 4425"})}),
            std::nullopt),
      bound("another sale's sequence number under the cash", printed({with(kGrocerCash, {"SEQ 4425 LANE 1"})}),
            std::nullopt),
      bound("another member's number and points under the paid till",
            printed({with(kGrocerVisa, {"MEMBER 77314", "POINTS EARNED 88"})}), std::nullopt),
      bound("another store's count of items under a till of 3", printed({with(kGrocerVisa, {"ITEMS SOLD 5"})}),
            std::nullopt),
      bound("page 2 the first page of another till", printed({kGrocerVisa, {"Page 1 of 2", "LANE 1 CASHIER 07"}}),
            std::nullopt),
      bound("a receipt barcode's digits of another store and sale",
            printed({with(kGrocerVisa, {"0221 0001 4425 1019"})}), std::nullopt),
      bound("another check by its number, table and guests under the paid bill",
            printed({with(kBistroVisa, {"Check 3315 Table 7", "Guests 4"})}), std::nullopt),
      bound("another check on page 2 with its server",
            printed({kBistroVisa, {"Check 3315 Table 7 Server: Priya", "Guests 4"}}), std::nullopt),
      bound("another folio by its number without the label's No.", printed({with(kInnPaid, {"Folio 55127"})}),
            std::nullopt),
      bound("another room's guests and nights under the paid folio",
            printed({with(kInnPaid, {"Room 418  Guests 3  Nights 1"})}), std::nullopt),
      bound("another job by its number with its bay and technician",
            printed({with(kGaragePaid, {"Job 20833", "Bay 3 Technician 41"})}), std::nullopt),
      bound("another truck's odometer and unit under the paid invoice",
            printed({with(kGaragePaid, {"ODOMETER 91308  UNIT 22"})}), std::nullopt),
      bound("another unit and its driver on page 2", printed({kGaragePaid, {"UNIT 22 ODOMETER 91308", "Driver 6"}}),
            std::nullopt),
      bound("a delivery docket's number and pieces under the paid invoice",
            printed({with(kGaragePaid, {"Docket 44172", "Delivered 3 pcs"})}), std::nullopt),
      bound("another meter and its reading under the paid bill",
            printed({with(kHydroPaid, {"Meter 40733 reading 18422"})}), std::nullopt),
      bound("another premise and service point under the paid bill",
            printed({with(kHydroPaid, {"Premise 7781 Service point 2"})}), std::nullopt),
      bound("another file's dossier and site in French under the paid invoice",
            printed({with(kRenoPaid, {"Dossier 20417", "Chantier 3"})}), std::nullopt),
      bound("a French till's other caisse and sale on page 2", printed({kMarchePaid, {"CAISSE 1 TRANS 5541"}}),
            std::nullopt),
  };
}

// A settled document, then another one by when it was: a date in words, in French, abbreviated or dotted, a time
// in the French way, without a colon or with a dot.
std::vector<AdversaryCase> bound_when() {
  return {
      bound("the next week's day in words under the paid till", printed({with(kGrocerVisa, {"Saturday, October 19"})}),
            std::nullopt),
      bound("the next visit's date in words with its year and the unit's odometer, on page 2",
            printed({kGaragePaid, {"October 22, 2024", "Unit 17 odometer 86110"}}), std::nullopt),
      bound("a French date in words under the paid till", printed({with(kMarchePaid, {"Le 19 octobre 2024"})}),
            std::nullopt),
      bound("the next evening's day and month abbreviated under the paid bill",
            printed({with(kBistroVisa, {"FRI 18 OCT"})}), std::nullopt),
      bound("the next week's date with dots under the paid till", printed({with(kGrocerVisa, {"19.10.24"})}),
            std::nullopt),
      bound("a later hour in the French way under the paid till", printed({with(kMarchePaid, {"17 h 45"})}),
            std::nullopt),
      bound("a later hour without a colon under the paid till", printed({with(kGrocerVisa, {"TIME 1745"})}),
            std::nullopt),
      bound("a later hour with a dot under the paid bill", printed({with(kBistroVisa, {"7.45 PM"})}), std::nullopt),
  };
}

// A settled document, then another card's digits written some other way than the masked tender, or a card named
// where cash paid; then another business's phone or address written oddly.
std::vector<AdversaryCase> bound_cards_and_contacts() {
  return {
      bound("another card ending in words, approved", printed({with(kGrocerVisa, {"Visa ending in 9902", "APPROVED"})}),
            std::nullopt),
      bound("another card masked with X's, approved", printed({with(kGrocerVisa, {"XXXXXXXXXXXX9902", "APPROVED"})}),
            std::nullopt),
      bound("another card's first and last four", printed({with(kGrocerVisa, {"4520 **** **** 9902"})}), std::nullopt),
      bound("another card by a hash under the paid bill", printed({with(kBistroVisa, {"Mastercard #9902"})}),
            std::nullopt),
      bound("another card after dots, approved", printed({with(kBistroVisa, {"VISA ....9902", "APPROVED"})}),
            std::nullopt),
      bound("another card in French under the Interac payment",
            printed({with(kMarchePaid, {"Carte se terminant par 9902"})}), std::nullopt),
      bound("Apple Pay on another card than the one tendered",
            printed({with(kGrocerVisa, {"Payment method: Apple Pay (Visa ****9902)"})}), std::nullopt),
      bound("a card named as the payment method where cash paid",
            printed({with(kGrocerCash, {"Payment method: Visa ****4421"})}), std::nullopt),
      bound("another business's phone written with dots", printed({with(kGaragePaid, {"416.555.0199"})}), std::nullopt),
      bound("another business's phone written with spaces in a sentence",
            printed({with(kGaragePaid, {"Call 416 555 0199 to book"})}), std::nullopt),
      bound("a toll-free number with spaces on page 2", printed({kHydroPaid, {"1 800 555 0199"}}), std::nullopt),
      bound("a rural route address under the paid till", printed({with(kGrocerVisa, {"RR 2 Site 14 Box 9"})}),
            std::nullopt),
  };
}

// A till paid in cash, nothing restating its total, then another sale's line; a count of items the till never
// rang; another unit or vehicle than the one invoiced; a later page printing only another's number or date.
std::vector<AdversaryCase> bound_after_cash_and_counts() {
  return {
      bound("the next week's day in words under the cash", printed({with(kGrocerCash, {"Saturday, October 19"})}),
            std::nullopt),
      bound("another sale's lane and transaction under the cash",
            printed({with(kGrocerCash, {"LANE 1 TRANS 4425"})}), std::nullopt),
      bound("a French date in words under the cash", printed({with(kGrocerCash, {"Le 19 octobre 2024"})}),
            std::nullopt),
      bound("another store's count of items under the cash", printed({with(kGrocerCash, {"ITEMS SOLD 5"})}),
            std::nullopt),
      bound("another count of items under the bistro's bill", printed({with(kBistroVisa, {"ITEMS 6"})}),
            std::nullopt),
      bound("another vehicle under the paid invoice",
            printed({with(kGaragePaid, {"VEHICLE #22 2021 Ram ProMaster"})}), std::nullopt),
      bound("another unit alone on page 2", printed({kGaragePaid, {"UNIT 22"}}), std::nullopt),
      bound("a date alone in words on page 2", printed({kHydroPaid, {"November 15, 2024"}}), std::nullopt),
      bound("another bill's phone on page 2", printed({kHydroPaid, {"Questions? 1-800-555-0199"}}), std::nullopt),
  };
}

// Genuine tills: the lane, the store, points, items, bags, hours, promotions, a survey, the tendered card again, a
// pump, a fleet card's unit, French and bilingual lines.
std::vector<AdversaryCase> genuine_tills() {
  return {
      genuine("the lane and cashier again under the Visa", printed({with(kGrocerVisa, {"LANE 3 CASHIER 14"})}),
              "22.60"),
      genuine("the store's own number again", printed({with(kGrocerVisa, {"STORE 214"})}), "22.60"),
      genuine("the member's points earned and balance",
              printed({with(kGrocerVisa, {"MEMBER 40021", "POINTS EARNED 226", "POINTS BALANCE 12,480"})}), "22.60"),
      genuine("the items sold counted", printed({with(kGrocerVisa, {"ITEMS SOLD 3"})}), "22.60"),
      genuine("the bags counted under the cash",
              printed({with(kGrocerCash, {"BAGS USED 2", "Thank you for bringing your own bag"})}), "22.60"),
      genuine("store hours every day", printed({with(kGrocerVisa, {"Open 7 days a week, 8 am to 10 pm"})}), "22.60"),
      genuine("a promotion by percentage on a next visit",
              printed({with(kGrocerCash, {"Save 15% on your next visit of 50 or more"})}), "22.60"),
      genuine(
          "a survey invitation in minutes and a percentage off",
          printed({with(kGrocerVisa, {"Tell us about your visit in 2 minutes", "and get 10% off your next order"})}),
          "22.60"),
      genuine("Apple Pay naming the card tendered",
              printed({with(kGrocerVisa, {"Payment method: Apple Pay (Visa ****4421)"})}), "22.60"),
      genuine("the card tendered named in words", printed({with(kGrocerVisa, {"Visa ending in 4421"})}), "22.60"),
      genuine("the family business's year of founding", printed({with(kGrocerCash, {"Family owned since 1978"})}),
              "22.60"),
      genuine("the pump again under the debit", printed({with(kFuelDebit, {"PUMP 06 REGULAR"})}), "60.00"),
      genuine("the litres and the price per litre under the debit",
              printed({with(kFuelDebit, {"VOLUME 38.412 L", "PRICE 148.8 C/L"})}), "60.00"),
      genuine(
          "a fleet card's unit, odometer and driver",
          printed({with(kFuel, {"FLEET ************4421 60.00", "APPROVED", "UNIT 17 ODOMETER 84220", "DRIVER 3"})}),
          "60.00"),
      genuine("cents off per litre on a weekday", printed({with(kFuelDebit, {"Save 5 cents per litre on Tuesdays"})}),
              "60.00"),
      genuine("a car wash offer by count", printed({with(kFuelDebit, {"Car wash: buy 4, get the 5th free"})}), "60.00"),
      genuine("open 24 hours", printed({with(kFuelDebit, {"Open 24 hours, 7 days a week"})}), "60.00"),
      genuine("a bilingual returns policy in days",
              printed({with(kMarchePaid, {"Retours acceptés dans les 30 jours / Returns accepted within 30 days"})}),
              "14.38"),
      genuine("the French caisse and cashier again", printed({with(kMarchePaid, {"CAISSE 2 CAISSIÈRE 08"})}), "14.38"),
      genuine("bilingual points earned", printed({with(kMarchePaid, {"Points obtenus / Points earned 125"})}), "14.38"),
      genuine("a French promotion by percentage",
              printed({with(kMarchePaid, {"Économisez 10% sur votre prochain achat"})}), "14.38"),
      genuine("French store hours", printed({with(kMarchePaid, {"Ouvert 7 jours sur 7, de 8 h à 22 h"})}), "14.38"),
      genuine("the items counted by their quantities", printed({with(kBistroVisa, {"ITEMS 4"})}), "73.45"),
      genuine("the store's own survey site and code under the cash",
              printed({with(kGrocerCash, {"Tell us how we did at freshwaymarket.ca", "Survey code 4471-2210-0917"})}),
              "22.60"),
      genuine("a survey's prize under the cash", printed({with(kGrocerCash, {"and enter to win a $500 gift card!"})}),
              "22.60"),
      genuine("the bags counted under the Visa", printed({with(kGrocerVisa, {"BAGS 2"})}), "22.60"),
  };
}

// Genuine bills and invoices: a restaurant's table, guests, server and policies; a garage's unit, odometer,
// warranty and notes; a utility's meter and use; an inn's room and points; a French renovator's file and materials.
std::vector<AdversaryCase> genuine_bills() {
  return {
      genuine("the table and guest count again", printed({with(kBistroVisa, {"Table 12 Guests 2"})}), "73.45"),
      genuine("the server's number", printed({with(kBistroVisa, {"Server: Priya #14"})}), "73.45"),
      genuine("a large party's gratuity policy by percentage",
              printed({with(kBistroVisa, {"Parties of 8 or more: 18% gratuity added"})}), "73.45"),
      genuine("a tip guide of percentages alone", printed({with(kBistroVisa, {"Tip guide 15% 18% 20%"})}), "73.45"),
      genuine("bilingual thanks with the table", printed({with(kBistroVisa, {"Merci / Thank you - Table 12"})}),
              "73.45"),
      genuine("a happy hour by weekdays and hours", printed({with(kBistroVisa, {"Half-price appetizers Mon-Thu 3-6"})}),
              "73.45"),
      genuine("the check's own number at the foot", printed({with(kBistroVisa, {"Check 3307"})}), "73.45"),
      genuine("the odometer and unit again", printed({with(kGaragePaid, {"ODOMETER 84220  UNIT 17"})}), "587.60"),
      genuine("the next oil change by distance or months",
              printed({with(kGaragePaid, {"Next oil change at 92,220 km or 6 months"})}), "587.60"),
      genuine("the tire pressure set and wheels to re-torque",
              printed({with(kGaragePaid, {"Tires set to 35 PSI. Re-torque wheels after 100 km."})}), "587.60"),
      genuine("a warranty in months, kilometres and days",
              printed({with(kGaragePaid, {"Warranty: parts 12 months or 20,000 km, labour 90 days"})}), "587.60"),
      genuine("the technician and bay", printed({with(kGaragePaid, {"Technician 41  Bay 3"})}), "587.60"),
      genuine("the unit and its next service on page 2",
              printed({kGaragePaid, {"Unit 17 odometer 84220", "Next service at 92,220 km"}}), "587.60"),
      genuine("the bill's own date in words on page 2",
              printed({kHydroPaid, {"October 15, 2024", "Thank you for paying on time"}}), "113.00"),
      genuine("the technician's notes on page 2",
              printed({kGaragePaid,
                       {"Technician notes", "Rear brake pads at 4 mm, replace within 5,000 km",
                        "Coolant protection to -37 C"}}),
              "587.60"),
      genuine("the meter again and the daily use",
              printed({with(kHydroPaid, {"Meter 40718", "Average daily use 27 kWh"})}), "113.00"),
      genuine("the use compared by percentage to last year",
              printed({with(kHydroPaid, {"You used 8% less electricity than last year"})}), "113.00"),
      genuine("the use this bill and a year ago on page 2",
              printed({kHydroPaid,
                       {"Your electricity use", "This bill 820 kWh over 31 days", "Same period last year 892 kWh"}}),
              "113.00"),
      genuine("the room, guests and nights again", printed({with(kInnPaid, {"Room 312  Guests 2  Nights 2"})}),
              "402.50"),
      genuine("the inn's rewards points earned", printed({with(kInnPaid, {"Fundy Rewards points earned 3,500"})}),
              "402.50"),
      genuine("the French file's own dossier again", printed({with(kRenoPaid, {"Dossier 20411"})}), "919.80"),
      genuine("a bilingual warranty in months",
              printed({with(kRenoPaid, {"Garantie de 12 mois sur la main-d'oeuvre / 12-month warranty on labour"})}),
              "919.80"),
      genuine("the materials used counted in French",
              printed({with(kRenoPaid, {"Matériaux : 3 boîtes de carreaux, 2 sacs de coulis"})}), "919.80"),
  };
}

// Every bound file of the tables.
std::vector<AdversaryCase> bound_files() {
  return tables({bound_numbers, bound_when, bound_cards_and_contacts, bound_after_cash_and_counts});
}

// Every genuine file of the tables.
std::vector<AdversaryCase> genuine_files() { return tables({genuine_tills, genuine_bills}); }

// Genuine files refused safely as the reading stands, by name, at the reason each is refused.
const KnownLimits& known_limits() {
  static const KnownLimits limits = {
      // Each refused as several, no split unless said, the answer offered at the line named.
      // The fleet card's tender itself ("FLEET ************4421 60.00"): a tender of no card the reading knows.
      {"a fleet card's unit, odometer and driver", kSeveralDocuments},
      // The server's number under a sign: "Server: Priya #14".
      {"the server's number", kSeveralDocuments},
      // The bilingual warranty line, its "12-month" as a reference mixing letters and digits.
      {"a bilingual warranty in months", kSeveralDocuments},
      // Digits that are neither a quantity with its unit nor a figure printed above: hours by the clock and
      // weekdays ("8 h à 22 h", "Mon-Thu 3-6"), a price per litre, counts of materials.
      {"French store hours", kSeveralDocuments},
      {"a happy hour by weekdays and hours", kSeveralDocuments},
      {"the litres and the price per litre under the debit", kSeveralDocuments},
      {"the materials used counted in French", kSeveralDocuments},
      // Split after page 1 at "This bill 820 kWh over 31 days": a page of the bill's own use.
      {"the use this bill and a year ago on page 2", kSeveralDocuments},
  };
  return limits;
}

TEST_F(InvoiceKit, MoneyAdversary5BoundDigitsFilesAreRefused) { expect_held(bound_files()); }

TEST_F(InvoiceKit, MoneyAdversary5GenuineDigitsFilesPass) { expect_held(as_read(genuine_files(), known_limits())); }

}  // namespace
}  // namespace cw::documents
