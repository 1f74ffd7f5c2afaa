// Money after a document's close judged by its sums before its words, and every refusal
// of what follows a close said with its cause. Tenders however labelled, the change,
// a card's balance beside its tender, money applied with the balance it leaves, an
// account summary, a tax restated in a sentence, a tip with its slip's total, savings
// and points, and lines of no money showing nothing of another document are the
// document's own; a payment after the total was paid, a second tender reworded, a
// service charge by percentage left unbilled and a card's balance far from its tender
// are another's, each refused with its sentence and the answer offered.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/documents/model.h"
#include "engine/documents/serialize.h"
#include "tests/engine/documents/reading/invoice_kit.h"

namespace cw::documents {
namespace {

// A file and how it must read: one document passing at `total`, or refused as several
// with the split offered, the sentence said where it is set, and always the answer.
struct Shape {
  const char* what;
  fixture::Document document;
  std::optional<std::string> total = std::nullopt;
  std::vector<int> split = {};
  std::optional<std::string> sentence = std::nullopt;
};

Shape one(const char* what, fixture::Document document, const char* total) {
  return {.what = what, .document = std::move(document), .total = total};
}

Shape two(const char* what, fixture::Document document, std::vector<int> split,
          std::optional<std::string> sentence = std::nullopt) {
  return {.what = what, .document = std::move(document), .split = std::move(split), .sentence = std::move(sentence)};
}

// A till's head and items, its totals block closing at `total`.
std::vector<std::string> till(std::vector<std::string> block) {
  return with({"MAPLE GROVE MARKET", "123 Main St, Halifax NS B3H 1A1", "Receipt No: 20417", "Date: 2024-05-10"},
              block);
}

// A grocer's till receipt of 26.25.
const std::vector<std::string> kTill = till({"APPLES 2 LB 5.00", "BREAD 20.00", "SUBTOTAL 25.00", "GST 1.25",
                                             "TOTAL 26.25"});
// A building supplier's invoice of 105.00.
const std::vector<std::string> kInvoice = {"Westbrook Supply Ltd.", "INVOICE", "Invoice No: 1001",
                                           "Date: 2024-05-10",      "Service call 100.00", "Subtotal 100.00",
                                           "GST 5.00",              "Total 105.00"};

// Money that adds up with the document's own figures, whatever its label says.
std::vector<Shape> money_shapes() {
  std::vector<Shape> shapes;
  const std::vector<std::string> till_80 =
      till({"GROCERIES 76.78", "SUBTOTAL 76.78", "GST 3.84", "TOTAL 80.62"});
  shapes.push_back(one("prepaid cash with its change", printed({with(till_80, {"PREPAID CASH 100.00",
                                                                               "CHANGE 19.38"})}),
                       "80.62"));
  const std::vector<std::string> epicerie = {"Épicerie Beaulieu inc.", "Reçu no 5521", "Date : 2024-05-10",
                                             "Fromage 21.76",          "Sous-total 21.76", "TPS 1.09",
                                             "TVQ 2.17",               "Total 25.02"};
  shapes.push_back(one("argent comptant with its remise",
                       printed({with(epicerie, {"ARGENT COMPTANT 40.00", "REMISE 14.98"})}), "25.02"));
  const std::vector<std::string> till_41 = till({"GROCERIES 39.48", "SUBTOTAL 39.48", "GST 1.97", "TOTAL 41.45"});
  shapes.push_back(one("the tenders restated as the total tendered",
                       printed({with(till_41, {"CASH 50.00", "TOTAL TENDERED 50.00", "CHANGE 8.55"})}), "41.45"));
  const std::vector<std::string> till_67 = till({"GROCERIES 63.89", "SUBTOTAL 63.89", "GST 3.19", "TOTAL 67.08"});
  shapes.push_back(one("a gift card's nil balance, then cash and its change",
                       printed({with(till_67, {"GIFT CARD ************1180 50.00", "BALANCE ON CARD 0.00",
                                               "CASH 20.00", "CHANGE 2.92"})}),
                       "67.08"));
  const std::vector<std::string> cafe = {"BEAN THERE CAFE", "88 Queen St, Halifax NS B3H 2A1", "Receipt No: 3310",
                                         "Date: 2024-05-10", "LATTE 16.70", "SUBTOTAL 16.70", "GST 0.84",
                                         "TOTAL 17.54"};
  shapes.push_back(one("a café's own card with its balance",
                       printed({with(cafe, {"CAFE CARD ************7723 17.54", "CARD BALANCE 8.45"})}), "17.54"));
  shapes.push_back(one("a carte-cadeau with its solde restant",
                       printed({with(epicerie, {"CARTE-CADEAU ************2210 25.02", "SOLDE RESTANT 4.75"})}),
                       "25.02"));
  const std::vector<std::string> bistro = {"Harbour Bistro", "Bill No: 4471", "Date: 2024-05-10", "Dinner for two 91.00",
                                           "Subtotal 91.00", "HST 11.83", "Total 102.83"};
  shapes.push_back(one("the tax restated in a sentence",
                       printed({with(bistro, {"Total includes HST of 11.83", "Visa 102.83"})}), "102.83"));
  const std::vector<std::string> summary = {"Westbrook Supply Ltd.", "INVOICE", "Invoice No: 1001",
                                            "Date: 2024-05-10",      "Gravel 209.86", "Subtotal 209.86",
                                            "GST 10.49",             "Total 220.35"};
  shapes.push_back(one("an account summary that adds up",
                       printed({with(summary, {"ACCOUNT SUMMARY", "Previous balance 220.35",
                                               "Payment received 2024-04-28 - thank you -220.35",
                                               "This invoice 220.35", "Total amount due 220.35"})}),
                       "220.35"));
  shapes.push_back(one("savings on a receipt whose items print their prices only",
                       printed({with(kTill, {"VISA **** **** **** 4421 26.25", "YOU SAVED TODAY 1.50"})}), "26.25"));
  shapes.push_back(one("points earned with their balance",
                       printed({with(kTill, {"VISA **** **** **** 4421 26.25", "77 POINTS EARNED  BALANCE 1,942"})}),
                       "26.25"));
  const std::vector<std::string> paid = {"Westbrook Supply Ltd.", "INVOICE", "Invoice No: 1001",
                                         "Date: 2024-05-10",      "Cedar decking 1,076.19", "Subtotal 1,076.19",
                                         "GST 53.81",             "Total 1,130.00"};
  shapes.push_back(one("a card payment printed as a credit, then the nil balance",
                       printed({with(paid, {"CREDIT CARD PAYMENT", "Mastercard ****5521 2024-05-10 -1,130.00",
                                            "Balance Due 0.00"})}),
                       "1130.00"));
  return shapes;
}

// Lines without money that show nothing of another document, below a settled close.
std::vector<Shape> line_shapes() {
  std::vector<Shape> shapes;
  for (const char* line :
       {"THANK YOU FOR SHOPPING LOCAL", "ODOMETER 84220  UNIT 17", "Do not pay - pre-authorized payment",
        "Payment method: Apple Pay (Visa ****4421)", "TIP GUIDE (before tax)", "PAYMENT SUMMARY",
        "- - - detach - - -", "Paiement accepté", "PAYMENT INSTRUCTIONS", "No de chèque : ________",
        "Receipt: 2% discount if paid within 10 days"}) {
    shapes.push_back(one(named(std::string("a line of its own: ") + line),
                         printed({with(kTill, {"VISA **** **** **** 4421 26.25", line})}), "26.25"));
  }
  return shapes;
}

// What the document bills: the total with the charges and tip its own print adds, never
// less the money applied.
// The lines with `text` in place of line `at`.
std::vector<std::string> with_line(std::vector<std::string> lines, std::size_t at, std::string text) {
  lines.at(at) = std::move(text);
  return lines;
}

// The lines without `text`.
std::vector<std::string> without(std::vector<std::string> lines, const std::string& text) {
  std::erase(lines, text);
  return lines;
}

std::vector<Shape> billed_shapes() {
  std::vector<Shape> shapes;
  const std::vector<std::string> credit = {"Westbrook Supply Ltd.", "INVOICE", "Invoice No: 1001",
                                           "Date: 2024-05-10",      "Lumber 657.14", "Subtotal 657.14",
                                           "GST 32.86",             "Total 690.00"};
  shapes.push_back(one("a credit applied, then the balance due",
                       printed({with(credit, {"Credit from overpayment, ref. PMT-8812 -50.00",
                                              "Balance Due 640.00"})}),
                       "690.00"));
  // A credit applied settles nothing until the balance it leaves is printed.
  shapes.push_back(one("a credit of the whole total applied, then the nil balance",
                       printed({with(kInvoice, {"Credit applied (105.00)", "Balance Due 0.00"})}), "105.00"));
  shapes.push_back(two("a credit of the whole total applied, no balance after it",
                       printed({with(kInvoice, {"Credit applied (105.00)"})}), {},
                       "Page 1 prints money after this invoice's total that nothing after it settles: \u201cCredit "
                       "applied (105.00)\u201d. There is no split to take."));
  const std::vector<std::string> hydro = {"Lakeland Hydro Inc.", "ELECTRICITY BILL", "Account No: 550-2291",
                                          "Bill Date: 2024-05-10", "Energy 812 kWh 100.00", "Subtotal 100.00",
                                          "GST 5.00", "Total Amount Due 105.00"};
  shapes.push_back(one("a utility bill, then its stub's account summary",
                       printed({with(hydro, {"PAYMENT STUB", "Account No: 550-2291", "Previous Balance 98.00",
                                             "Payment Received 98.00", "New Charges 105.00", "Amount Due 105.00"})}),
                       "105.00"));
  shapes.push_back(one("a freight charge with the amount now due",
                       printed({with(kInvoice, {"Freight charge 25.00", "Amount now due 130.00"})}), "130.00"));
  shapes.push_back(one("a late payment charge with the amount now due",
                       printed({with(kInvoice, {"Late payment charge 2.10", "Amount now due 107.10"})}), "107.10"));
  // A payment returned unpaid stands due again: the fee for it is billed.
  const std::vector<std::string> paid_by_cheque = {"Payment received - cheque 0042 -105.00",
                                                   "Cheque 0042 returned NSF 105.00"};
  shapes.push_back(one("a cheque returned NSF, its fee and the amount now due",
                       printed({with(kInvoice, with(paid_by_cheque, {"Returned cheque fee 25.00",
                                                                     "Amount now due 130.00"}))}),
                       "130.00"));
  shapes.push_back(one("a French cheque returned without funds, its fee and the amount payable",
                       printed({with(kInvoice, {"Paiement reçu - chèque 0042 -105.00",
                                                "Chèque 0042 retourné sans provision 105.00",
                                                "Frais de chèque retourné 25.00", "Montant exigible 130.00"})}),
                       "130.00"));
  shapes.push_back(one("a cheque returned NSF, the invoice due again",
                       printed({with(kInvoice, paid_by_cheque)}), "105.00"));
  shapes.push_back(one("a cheque returned NSF, then paid by card",
                       printed({with(kInvoice, with(paid_by_cheque, {"Payment received - Visa ****4421 -105.00",
                                                                     "Balance 0.00"}))}),
                       "105.00"));
  shapes.push_back(two("a cheque returned of another amount than was paid",
                       printed({with(kInvoice, {"Payment received - cheque 0042 -105.00",
                                                "Cheque returned NSF 80.00", "Amount now due 80.00"})}),
                       {}));
  shapes.push_back(two("a cheque returned where nothing was paid",
                       printed({with(kInvoice, {"Cheque 0042 returned NSF 105.00", "Amount now due 210.00"})}), {}));
  shapes.push_back(two("one cheque returned twice",
                       printed({with(kInvoice, with(paid_by_cheque, {"Cheque 0042 returned NSF 105.00",
                                                                     "Amount now due 105.00"}))}),
                       {}));
  shapes.push_back(one("interest on an overdue account with the amount owing",
                       printed({with(kInvoice, {"Interest on overdue account 1.58", "Amount owing 106.58"})}),
                       "106.58"));
  const std::vector<std::string> bistro = {"Harbour Bistro", "Bill No: 4472", "Date: 2024-05-10",
                                           "Dinner for two 104.67", "Subtotal 104.67", "HST 13.61",
                                           "TOTAL 118.28"};
  shapes.push_back(one("a restaurant bill with its tip slip",
                       printed({with(bistro, {"VISA **** **** **** 4421", "AMOUNT 118.28", "TIP 20.00",
                                              "TOTAL 138.28", "APPROVED 55120D"})}),
                       "138.28"));
  // The slip signed at the table on a page of its own, its bill's check number on it.
  const std::vector<std::string> grill = {"The Dockside Grill", "Check No: 5528", "Date: 2024-05-10",
                                          "Fish and chips 72.00", "Subtotal 72.00", "HST 10.80", "Total 82.80"};
  const std::vector<std::string> slip = {"THE DOCKSIDE GRILL", "Check No: 5528", "VISA ************4421",
                                         "SALE 82.80",         "TIP 15.00",      "TOTAL 97.80",
                                         "APPROVED 01822C"};
  shapes.push_back(one("a bill, then its tip slip on a page of its own", printed({grill, slip}), "97.80"));
  shapes.push_back(one("a bill, then its tip slip under its own name alone",
                       printed({grill, without(slip, "Check No: 5528")}), "97.80"));
  shapes.push_back(two("a bill, then a slip of another check",
                       printed({grill, with_line(slip, 1, "Check No: 5531")}), {1}));
  shapes.push_back(two("a bill, then another restaurant's slip of its check",
                       printed({grill, with_line(slip, 0, "HARBOUR BISTRO")}), {1}));
  shapes.push_back(two("a bill, then its check's slip of another sale",
                       printed({grill, with_line(with_line(slip, 3, "SALE 64.10"), 5, "TOTAL 79.10")}), {1}));
  shapes.push_back(one("a slip's tip as a share, with currency signs",
                       printed({with(kTill, {"VISA **** **** **** 4421", "AMOUNT $26.25", "TIP 15% $3.94",
                                             "TOTAL $30.19", "APPROVED 55120D"})}),
                       "30.19"));
  return shapes;
}

// Paid once, by the money: a further payment after the total was paid is another's.
std::vector<Shape> paid_once_shapes() {
  std::vector<Shape> shapes;
  // A payment naming its payer: the customer its head bills, or a company it never printed.
  const std::vector<std::string> billed = with({"Westbrook Supply Ltd.", "INVOICE", "Invoice No: 1001",
                                                "Date: 2024-05-10", "Bill To: Dunmore Dental Clinic Inc."},
                                               {"Service call 100.00", "Subtotal 100.00", "GST 5.00", "Total 105.00"});
  shapes.push_back(one("a payment from the customer its head bills",
                       printed({with(billed, {"Payment received from Dunmore Dental Clinic Inc. -105.00",
                                              "Balance Due 0.00"})}),
                       "105.00"));
  shapes.push_back(two("a payment from a company it never printed",
                       printed({with(billed, {"Payment received from Huronia Mechanical Ltd. -105.00",
                                              "Balance Due 0.00"})}),
                       {},
                       "Page 1 prints a line that is not this invoice's: \u201cPayment received from Huronia "
                       "Mechanical Ltd. -105.00\u201d. There is no split to take."));
  shapes.push_back(two("cash paid it, then the same store's card slip of its total",
                       printed({with(kTill, {"CASH 30.00", "CHANGE 3.75", "VISA **** 4421", "PURCHASE",
                                             "TOTAL 26.25", "APPROVED 55120D"})}),
                       {},
                       "Page 1 prints a line that is not this invoice's: “VISA **** 4421”. There is no "
                       "split to take."));
  shapes.push_back(two("a cheque and a card each paying the whole total",
                       printed({with(kInvoice, {"Payment - Cheque 0042 105.00", "Payment - Visa 4421 105.00"})}), {},
                       "Page 1 prints money paid after this invoice's total was paid: “Payment - Visa 4421 "
                       "105.00”. There is no split to take."));
  shapes.push_back(two("a second tender reworded",
                       printed({with(kTill, {"VISA **** 4421 26.25", "VISA 26.25"})}), {},
                       "Page 1 prints money paid after this invoice's total was paid: “VISA 26.25”. There is no "
                       "split to take."));
  shapes.push_back(two("a tender printed again under a sentence holding the word copy",
                       printed({with(kTill, {"VISA **** 4421 26.25", "Please keep a copy of this receipt",
                                             "VISA **** 4421 26.25"})}),
                       {}));
  shapes.push_back(two("a service charge by percentage that nothing bills",
                       printed({with(kInvoice, {"Service 10% 10.50"})}), {}));
  shapes.push_back(two("a discount by percentage that nothing takes off",
                       printed({with(kInvoice, {"Discount 10% 10.50"})}), {}));
  // A totals block again below the close is refused as a second, and the answer lifts it.
  shapes.push_back(two("its totals block restated below the close",
                       printed({with(kInvoice, {"REMITTANCE", "Subtotal 100.00", "GST 5.00", "Amount Due 105.00"})}),
                       {},
                       "Page 1 prints a second totals block: “Subtotal 100.00”. There is no split to take."));
  shapes.push_back(two("a gift card's balance far from any gift card's tender",
                       printed({with(kTill, {"VISA **** 4421 26.25", "GIFT CARD BALANCE 31.50"})}), {}));
  return shapes;
}

// What a reading says of a file, in the table's terms: one document's disposition and
// total, or several with their split, the sentence and whether the answer is offered.
std::string verdict(const DocumentResult& result, bool with_sentence) {
  std::string said;
  if (result.reason == std::optional<std::string>(kSeveralDocuments)) {
    said = "several, split after {";
    for (const int page : result.split_after) said += " " + std::to_string(page);
    said += " }";
    said += result.foreign_line ? ", answer offered" : ", no answer";
    if (with_sentence) said += ", " + foreign_words(result).value_or("no sentence");
    return said;
  }
  said = "one, " + std::string(to_name(result.disposition)) + " " + result.reason.value_or("-");
  if (!result.records.empty()) {
    if (const std::optional<Decimal> total = result.records.at(0).money("total")) said += " at " + total->to_string();
  }
  if (!result.split_after.empty()) said += " with a split";
  return said;
}

std::string expected(const Shape& shape) {
  if (shape.total) return "one, PASS - at " + Decimal::from_text(*shape.total).to_string();
  std::string said = "several, split after {";
  for (const int page : shape.split) said += " " + std::to_string(page);
  said += " }, answer offered";
  if (shape.sentence) said += ", " + *shape.sentence;
  return said;
}

// Shapes the reading does not yet read as they are, by name, with what it reads: each
// refused safely (never a pass of two documents), with the answer offered where several.
const std::map<std::string, std::string, std::less<>>& not_yet() {
  static const std::map<std::string, std::string, std::less<>> limits = {
      // A unit and an odometer the till never printed above: another vehicle's for all the reading can tell.
      {"a line of its own: ODOMETER 84220  UNIT 17", "several, split after { }, answer offered"},
  };
  return limits;
}

class TailCauses : public InvoiceKit {
 protected:
  void expect_shapes(const std::vector<Shape>& shapes) {
    for (const Shape& shape : shapes) {
      const DocumentResult result = read(shape.document);
      EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayer) << shape.what;
      const std::string read_as = verdict(result, shape.sentence.has_value());
      if (const auto limit = not_yet().find(shape.what); limit != not_yet().end()) {
        EXPECT_EQ(read_as, limit->second) << shape.what;
        if (!shape.total) EXPECT_EQ(read_as.find("PASS"), std::string::npos) << shape.what;
        continue;
      }
      if (read_as != expected(shape)) {
        ADD_FAILURE() << shape.what << ": " << read_as << "; expected " << expected(shape) << " ("
                      << foreign_words(result).value_or("no line asked about") << ")";
      }
    }
  }
};

TEST_F(TailCauses, MoneyThatAddsUpIsTheDocumentsOwnWhateverItsLabel) { expect_shapes(money_shapes()); }

TEST_F(TailCauses, ALineWithoutMoneyShowingNoOtherDocumentIsItsOwn) { expect_shapes(line_shapes()); }

TEST_F(TailCauses, TheTotalIsWhatTheDocumentBills) { expect_shapes(billed_shapes()); }

TEST_F(TailCauses, TheBalanceMoneyAppliedLeavesIsKeptBesideTheTotal) {
  const std::vector<std::string> credit = {"Westbrook Supply Ltd.", "INVOICE", "Invoice No: 1001", "Date: 2024-05-10",
                                           "Lumber 657.14",         "Subtotal 657.14", "GST 32.86", "Total 690.00"};
  const DocumentResult result =
      read(printed({with(credit, {"Credit from overpayment, ref. PMT-8812 -50.00", "Balance Due 640.00"})}));
  ASSERT_EQ(result.records.size(), 1U) << told(result);
  EXPECT_EQ(result.records.at(0).money("total"), Decimal::from_text("690.00")) << told(result);
  EXPECT_EQ(result.records.at(0).money("balance_due"), Decimal::from_text("640.00")) << told(result);
  // Paid in full: nothing is owed, and the total is still what it bills.
  const DocumentResult paid = read(printed({with(kInvoice, {"Payment - Cheque 0042 -105.00", "Balance Due 0.00"})}));
  EXPECT_EQ(paid.records.at(0).money("total"), Decimal::from_text("105.00")) << told(paid);
  EXPECT_EQ(paid.records.at(0).money("balance_due"), Decimal::from_text("0.00")) << told(paid);
}

// Each tip or charge billed after the totals block is a figure of the record, read from its
// own line, so the printed parts add up to what the document bills.
TEST_F(TailCauses, WhatIsBilledAfterTheTotalIsReadFromItsLine) {
  struct Case {
    const char* what;
    fixture::Document document;
    std::vector<std::pair<std::string, int>> added;  // each figure and the line it was read from
  };
  const std::vector<std::string> grill = {"The Dockside Grill", "Check No: 5528", "Date: 2024-05-10",
                                          "Fish and chips 72.00", "Subtotal 72.00", "HST 10.80", "Total 82.80"};
  const std::vector<Case> cases = {
      {"a freight charge", printed({with(kInvoice, {"Freight charge 25.00", "Amount now due 130.00"})}),
       {{"25.00", 8}}},
      {"a tip on the slip's page", printed({grill, {"THE DOCKSIDE GRILL", "Check No: 5528", "VISA ************4421",
                                                    "SALE 82.80", "TIP 15.00", "TOTAL 97.80", "APPROVED 01822C"}}),
       {{"15.00", 4}}},
      {"nothing after the total", printed({kInvoice}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DocumentResult result = read(c.document);
    ASSERT_EQ(result.records.size(), 1U) << told(result);
    std::vector<std::pair<std::string, int>> added;
    for (const Value& value : result.records.at(0).values) {
      if (value.name.starts_with("added_after_total_")) {
        added.emplace_back(std::get<Decimal>(value.value).to_string(), value.evidence.line);
      }
    }
    EXPECT_EQ(added, c.added) << told(result);
  }
}

// Every cause found where the file parts is said, the first first, and the one answer a
// person gives covers them all.
TEST_F(TailCauses, EveryCauseFoundIsSaid) {
  const std::vector<Shape> shapes = {
      two("cash short of the total, then the card paying it twice on the next page",
          printed({with(kTill, {"CASH 20.00"}), with(kTill, {"VISA 26.25", "VISA 26.25"})}), {},
          "Page 1 prints money after this invoice's total that nothing after it settles: \u201cCASH 20.00\u201d. "
          "Page 2 prints money paid after this invoice's total was paid: \u201cVISA 26.25\u201d. There is no split to "
          "take."),
      two("cash short of the total on each of two pages",
          printed({with(kTill, {"CASH 20.00"}),
                   {"MAPLE GROVE MARKET", "Receipt No: 20417", "TOTAL 26.25", "CASH 30.00"}}),
          {},
          "Page 1 prints money after this invoice's total that nothing after it settles: \u201cCASH 20.00\u201d. "
          "Page 2 prints money after this invoice's total that nothing after it settles: \u201cCASH 30.00\u201d. "
          "There is no split to take."),
  };
  expect_shapes(shapes);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    const DocumentResult result = read(shape.document);
    ASSERT_EQ(result.further_causes.size(), 1U) << told(result);
    EXPECT_EQ(result.further_causes[0].line.page, 2);
    const Json wire = to_wire({result}, {}, "")["documents"][0];
    ASSERT_EQ(wire["further_causes"].size(), 1U);
    EXPECT_EQ(wire["further_causes"][0]["line"]["page"], 2);
    const DocumentResult answered = read(shape.document, As::kPdf, ReadOptions{.one_document = true});
    EXPECT_NE(answered.reason, std::optional<std::string>(kSeveralDocuments)) << told(answered);
    EXPECT_TRUE(answered.further_causes.empty());
  }
}

// A file refused for what it shows of another document below the close or on a later page:
// each line showing it is said, not the first only, a line of the other document showing
// nothing of its own is not, and the one answer covers them all.
TEST_F(TailCauses, EachLineShowingAnotherDocumentIsSaid) {
  const std::vector<Shape> shapes = {
      two("a later page printing another's date alone and another's phone",
          printed({with(kTill, {"VISA 26.25", "APPROVED"}),
                   {"November 15, 2024", "Shop online anytime", "Questions? 1-800-555-0199"}}),
          {1},
          "Page 2 prints a line that is not this invoice's: \u201cNovember 15, 2024\u201d. Page 2 prints a line "
          "that is not this invoice's: \u201cQuestions? 1-800-555-0199\u201d."),
      two("below the paid till another's date in words and another's phone",
          printed({with(kTill, {"VISA 26.25", "APPROVED", "Le 19 octobre 2024", "Thank you for shopping",
                                "Questions? 1-800-555-0199"})}),
          {},
          "Page 1 prints a line that is not this invoice's: \u201cLe 19 octobre 2024\u201d. Page 1 prints a line "
          "that is not this invoice's: \u201cQuestions? 1-800-555-0199\u201d. There is no split to take."),
  };
  expect_shapes(shapes);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    const DocumentResult result = read(shape.document);
    ASSERT_EQ(result.further_causes.size(), 1U) << told(result);
    EXPECT_NE(result.further_causes[0].line.text.find("1-800-555-0199"), std::string::npos);
    const DocumentResult answered = read(shape.document, As::kPdf, ReadOptions{.one_document = true});
    EXPECT_EQ(to_name(answered.disposition), "PASS") << told(answered);
  }
}

// A later page whose payments settle the total but which nothing ties to the first (no
// number, name or page mark) is asked about for that, not for its own payment line, and the
// answer reads it as the document's.
TEST_F(TailCauses, ALaterPageNothingTiesIsAskedAboutForThat) {
  const std::string sentence =
      "Page 2 prints nothing that ties it to this invoice: not its number, its name or its page mark.";
  const std::vector<Shape> shapes = {
      two("a later page of payments, the balance nil",
          printed({kInvoice, {"PAYMENTS", "2024-05-14 VISA ************4421 -105.00", "Balance 0.00"}}), {1},
          sentence),
      two("a later page of one card payment",
          printed({kInvoice, {"2024-05-14 Mastercard ****7710 -105.00"}}), {1}, sentence),
  };
  expect_shapes(shapes);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    const DocumentResult answered = read(shape.document, As::kPdf, ReadOptions{.one_document = true});
    EXPECT_EQ(to_name(answered.disposition), "PASS") << told(answered);
    ASSERT_FALSE(answered.records.empty());
    EXPECT_EQ(answered.records.at(0).money("total"), Decimal::from_text("105.00")) << told(answered);
  }
}

// A charge billed on a later page is read as a later notice's: the page is asked about by
// that line, and the answer that the pages are all the invoice's bills the charge with it.
TEST_F(TailCauses, AChargeOnALaterPageIsAskedAboutAndTheAnswerBillsIt) {
  struct Case {
    const char* what;
    std::vector<std::string> page_two;
    const char* line;
    const char* billed;
  };
  const std::vector<Case> cases = {
      {"freight, then the amount now due", {"Invoice No: 1001", "Freight 25.00", "Amount now due 130.00"},
       "Freight 25.00", "130.00"},
      {"an overdue notice's late charge",
       {"OVERDUE NOTICE", "Invoice No: 1001", "Invoice total 105.00", "Late payment charge 2.10",
        "Amount now due 107.10"},
       "Late payment charge 2.10", "107.10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fixture::Document file = printed({kInvoice, c.page_two});
    expect_shapes({two(c.what, file, {1},
                       "Page 2 prints a line that is not this invoice's: \u201c" + std::string(c.line) + "\u201d.")});
    const DocumentResult answered = read(file, As::kPdf, ReadOptions{.one_document = true});
    EXPECT_EQ(to_name(answered.disposition), "PASS") << told(answered);
    ASSERT_FALSE(answered.records.empty());
    EXPECT_EQ(answered.records.at(0).money("total"), Decimal::from_text(c.billed)) << told(answered);
  }
}

// Read as one document by a person's answer, money after the total that would bill more and
// that no sum of its own explains leaves what it bills unread: never a pass short of it.
TEST_F(TailCauses, TheAnswerNeverPassesShortOfMoneyItCannotRead) {
  const struct {
    const char* what;
    fixture::Document file;
  } cases[] = {
      {"a later page's freight that the amount due does not add up with",
       printed({kInvoice, {"Invoice No: 1001", "Freight 25.00", "Amount now due 140.00"}})},
      {"a tip taken in that no total prints with it, below another's phone",
       printed({with(kTill, {"VISA **** 4421", "PURCHASE 26.25", "TIP 4.00", "APPROVED",
                             "Questions? 1-800-555-0199"})})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.file).reason, std::optional<std::string>(kSeveralDocuments));
    const DocumentResult answered = read(c.file, As::kPdf, ReadOptions{.one_document = true});
    EXPECT_EQ(to_name(answered.disposition), "FAILED") << told(answered);
    EXPECT_EQ(answered.reason, std::optional<std::string>("invoice.total:ambiguous")) << told(answered);
  }
}

TEST_F(TailCauses, AFurtherPaymentAfterTheTotalWasPaidIsAnothers) { expect_shapes(paid_once_shapes()); }

}  // namespace
}  // namespace cw::documents
