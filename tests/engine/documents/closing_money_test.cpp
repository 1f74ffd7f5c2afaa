// What the money printed after a document's close settles: each case a receipt's or an
// invoice's total and the figures printed after it, with the sum each figure is read as
// (none where no sum explains it) and whether money is left unsettled at the end.
#include "engine/documents/internal/closing_money.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cw::documents::internal {
namespace {

using S = Settling;

// Whether a figure stands under a total's label.
constexpr bool kLine = false;
// Passed to settle as total_label, for lines such as TOTAL 30.25 or Balance Due 55.00; naming both
// values keeps the table rows readable.
constexpr bool kTotal = true;

// A figure as its line prints it; a line of no money where `value` is empty.
struct Printed {
  const char* text;
  // Signed decimal text given beside the print, because the sign may be printed in another way:
  // (50.00) is -50.00, and a bracketed 105,00 is -105.00. It can also come from the wording, as in
  // Credit 105.00, which the table gives as -105.00.
  const char* value;
  bool total = kLine;
  // An empty optional means settle must find no sum. Lines without money leave it empty too, but
  // those never reach the comparison.
  std::optional<Settling> read_as;
  // Passed as block_label: the figure stands in a repeat of the document's own block of totals,
  // like the second GST 1.25.
  bool block = false;
};

struct Case {
  const char* what;
  // Also selects the figures in closed, so it must be one of the two totals known there.
  const char* total;
  std::vector<Printed> figures;
  // Separate from whether a figure went unread. AMOUNT 31.50 after a paid purchase is unexplained,
  // yet nothing is left open; VISA 20.00 against 26.25 is explained as a part payment, yet leaves
  // money open.
  bool left_open = false;
};

// A receipt of 26.25 (subtotal 25.00, GST 1.25) or an invoice of 105.00 (100.00, 5.00).
ClosedFigures closed(const char* total) {
  const Decimal value = Decimal::from_text(total);
  if (value == Decimal::from_text("26.25")) {
    // 25.00 + 1.25 = 26.25, so the subtotal already has the discount taken off. The 1.25 and the
    // 3.00 are what the later lines GST 1.25 and YOU SAVED 3.00 repeat.
    return {.total = value, .subtotal = Decimal::from_text("25.00"), .taxes = {Decimal::from_text("1.25")},
            .discounts = Decimal::from_text("3.00")};
  }
  // Every other total falls through to here and gets 100.00 + 5.00, so a case with a third total
  // needs its own branch above.
  return {.total = value, .subtotal = Decimal::from_text("100.00"), .taxes = {Decimal::from_text("5.00")}};
}

const std::vector<Case>& cases() {
  // A repeated amount needs a reason to be read. PURCHASE 26.25 after VISA 26.25 and a masked card
  // line is the same tender on its slip, but the same amount again in cash, or the same card line
  // printed twice, is read as nothing. The static table is built on first use and handed out by
  // reference.
  static const std::vector<Case> table = {
      // The tenders that pay it, and what its slip prints of them again.
      {"a card paying the total, its slip printing it again",
       "26.25",
       {{"VISA 26.25", "26.25", kLine, S::kTender}, {"VISA **** **** **** 4421", ""},
        {"PURCHASE 26.25", "26.25", kLine, S::kTenderAgain}, {"TOTAL: $ 26.25 CAD", "26.25", kTotal, S::kTotalAgain}}},
      {"split over a gift card and cash, its balance beside it",
       "26.25",
       {{"GIFT CARD ************3310 20.00", "20.00", kLine, S::kPartTender},
        {"GIFT CARD BALANCE 13.24", "13.24", kLine, S::kCardBalance}, {"CASH 6.25", "6.25", kLine, S::kTender}}},
      {"a café's own card with its balance and its stars",
       "26.25",
       {{"CAFE CARD ************7723 26.25", "26.25", kLine, S::kTender},
        {"CARD BALANCE 8.45", "8.45", kLine, S::kCardBalance}, {"STARS EARNED 52", "52.00", kLine, S::kSavings}}},
      {"the tenders restated together, then the change",
       "26.25",
       {{"CASH 30.00", "30.00", kLine, S::kCashOver}, {"TOTAL TENDERED 30.00", "30.00", kTotal, S::kTenderAgain},
        {"REMISE 3.75", "3.75", kLine, S::kChange}}},
      {"cash above the total, the change the difference",
       "26.25",
       {{"CASH 30.00", "30.00", kLine, S::kCashOver}, {"CHANGE 3.75", "3.75", kLine, S::kChange}}},
      {"a cash rounding, the rounded cash total, the cash and the change",
       "26.25",
       {{"Cash rounding -0.02", "-0.02", kLine, S::kCashRounding},
        {"CASH TOTAL 26.23", "26.23", kTotal, S::kCashRounding},
        {"CASH 30.00", "30.00", kLine, S::kCashOver},
        {"CHANGE 3.77", "3.77", kLine, S::kChange}}},
      {"a slip's tip and its total with it",
       "26.25",
       {{"AMOUNT 26.25", "26.25", kLine, S::kTender}, {"TIP 4.00", "4.00", kLine, S::kTipOrCashBack},
        {"TOTAL 30.25", "30.25", kTotal, S::kWithTipOrCashBack}}},
      {"cash back and the slip's total with it",
       "26.25",
       {{"CASH BACK 40.00", "40.00", kLine, S::kTipOrCashBack}, {"TOTAL 66.25", "66.25", kTotal, S::kWithTipOrCashBack},
        {"INTERAC 66.25", "66.25", kLine, S::kTender}}},
      {"its own block again, its savings and a tip guide",
       "26.25",
       {{"GST 1.25", "1.25", kLine, S::kOwnFigure, true}, {"YOU SAVED 3.00", "3.00", kLine, S::kSavings},
        {"Total includes GST of 1.25", "1.25", kTotal, S::kOwnFigure}, {"TIP GUIDE", ""},
        {"15% 3.94", "3.94", kLine, S::kTipSuggested}}},
      {"a tip suggested as a share, then the slip's total with it",
       "26.25",
       {{"AMOUNT 26.25", "26.25", kLine, S::kTender}, {"TIP 15% 3.94", "3.94", kLine, S::kTipSuggested},
        {"TOTAL 30.19", "30.19", kTotal, S::kWithTipOrCashBack}}},
      // Money applied, and the balance it leaves.
      {"a deposit applied and the balance it leaves",
       "105.00",
       {{"Less deposit received (50.00)", "-50.00", kLine, S::kApplied},
        {"Balance Due 55.00", "55.00", kTotal, S::kBalanceLeft}}},
      {"a cheque paying it, then nil to pay",
       "105.00",
       {{"Payment received 2024-05-23, cheque #1442 -105.00", "-105.00", kLine, S::kApplied},
        {"Balance Due 0.00", "0.00", kTotal, S::kBalanceLeft}}},
      {"a late charge and the amount then due",
       "105.00",
       {{"Late charge 25.00", "25.00", kLine, S::kCharge}, {"Amount Due 130.00", "130.00", kTotal, S::kNowDue}}},
      {"an account summary on a stub",
       "105.00",
       {{"Previous balance 50.00", "50.00", kLine, S::kPreviousBalance},
        {"Payment - thank you -50.00", "-50.00", kLine, S::kApplied},
        {"New charges 105.00", "105.00", kLine, S::kNewCharges},
        {"Amount Due 105.00", "105.00", kTotal, S::kBalanceLeft}}},
      // Paid once: a further amount after its tenders settled it is another's.
      {"a second slip of another amount after its own",
       "26.25",
       {{"PURCHASE 26.25", "26.25", kLine, S::kTender}, {"AMOUNT 31.50", "31.50", kLine, std::nullopt}}},
      {"a second tender after cash and its change",
       "26.25",
       {{"CASH 30.00", "30.00", kLine, S::kCashOver}, {"CHANGE 3.75", "3.75", kLine, S::kChange},
        {"VISA 12.40", "12.40", kLine, std::nullopt}}},
      {"a card paying more than the total",
       "105.00",
       {{"AMOUNT 140.00", "140.00", kLine, std::nullopt}}},
      {"cash with change that is not the difference",
       "105.00",
       {{"CASH 200.00", "200.00", kLine, S::kCashOver}, {"CHANGE 3.75", "3.75", kLine, std::nullopt}},
       true},
      {"the amount again as a credit",
       "105.00",
       {{"Montant (105,00)", "-105.00", kLine, std::nullopt}, {"Total (105,00 $)", "-105.00", kTotal, std::nullopt}}},
      {"an item after the close",
       "105.00",
       {{"Drain cleaning 45.00", "45.00", kLine, std::nullopt}}},
      {"the wrong balance after a payment",
       "105.00",
       {{"Payment received -50.00", "-50.00", kLine, S::kApplied}, {"Balance Due 50.00", "50.00", kTotal, std::nullopt}},
       true},
      {"a card declined, then another paying it",
       "26.25",
       {{"VISA 26.25", "26.25", kLine, S::kTender}, {"DECLINED 05", ""}, {"DEBIT 26.25", "26.25", kLine, S::kTender}}},
      {"a card's slip after cash paid it, its amount again",
       "26.25",
       {{"CASH 30.00", "30.00", kLine, S::kCashOver}, {"CHANGE 3.75", "3.75", kLine, S::kChange},
        {"VISA **** 4421", ""}, {"TOTAL 26.25", "26.25", kTotal, std::nullopt}}},
      {"a cheque and a card each paying the whole total",
       "105.00",
       {{"Payment - Cheque 0042 105.00", "105.00", kLine, S::kApplied}, {"Payment - Visa 4421 105.00", "105.00",
                                                                          kLine, std::nullopt}}},
      {"a tender reworded, no slip between",
       "26.25",
       {{"VISA **** 4421 26.25", "26.25", kLine, S::kTender}, {"VISA 26.25", "26.25", kLine, std::nullopt}}},
      {"a tender again under a sentence naming a copy",
       "26.25",
       {{"VISA **** 4421 26.25", "26.25", kLine, S::kTender}, {"Please keep a copy of this receipt", ""},
        {"VISA **** 4421 26.25", "26.25", kLine, std::nullopt}}},
      {"a service charge by percentage, no tip's words",
       "105.00",
       {{"Service 10% 10.50", "10.50", kLine, std::nullopt}}},
      {"a gift card's balance beside no gift card",
       "26.25",
       {{"VISA 26.25", "26.25", kLine, S::kTender}, {"GIFT CARD BALANCE 31.50", "31.50", kLine, std::nullopt}}},
      {"a card paying it, then the same amount in cash",
       "26.25",
       {{"INTERAC 26.25", "26.25", kLine, S::kTender}, {"CASH 26.25", "26.25", kLine, std::nullopt}}},
      {"the same tender line twice, no copy between",
       "26.25",
       {{"VISA ************1234 26.25", "26.25", kLine, S::kTender},
        {"VISA ************1234 26.25", "26.25", kLine, std::nullopt}}},
      {"cash back after the purchase was paid, then only the cash back",
       "26.25",
       {{"PURCHASE 26.25", "26.25", kLine, S::kTender}, {"CASH BACK 40.00", "40.00", kLine, S::kTipOrCashBack},
        {"AMOUNT 40.00", "40.00", kLine, std::nullopt}},
       true},
      {"a payment in full, nil left, then a second payment",
       "105.00",
       {{"Payment received -105.00", "-105.00", kLine, S::kApplied},
        {"Balance Due 0.00", "0.00", kTotal, S::kBalanceLeft},
        {"Payment received - Cheque No. 2240 -105.00", "-105.00", kLine, std::nullopt}}},
      {"nil brought forward after it was paid",
       "105.00",
       {{"Payment - Mastercard ending 7710 -105.00", "-105.00", kLine, S::kApplied},
        {"Balance Forward 0.00", "0.00", kLine, S::kPreviousBalance}}},
      {"a credit of the whole amount, no balance after it",
       "105.00",
       {{"Credit 105.00", "-105.00", kLine, S::kApplied}},
       true},
      // Money left unsettled, though no total follows.
      {"a tender paying part, nothing after it", "26.25", {{"VISA 20.00", "20.00", kLine, S::kPartTender}}, true},
      {"a deposit with no balance after it",
       "105.00",
       {{"Deposit received 2024-04-30 50.00", "50.00", kLine, S::kApplied}},
       true},
  };
  return table;
}

TEST(ClosingMoney, EachFigureIsReadAsTheSumItIs) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    // Fresh state for each case, so rows cannot affect one another. Within a case the lines go
    // through it in printed order.
    ClosingMoney money = closing_money(closed(c.total));
    std::size_t at = 0;
    for (const Printed& printed : c.figures) {
      SCOPED_TRACE(printed.text);
      // A line without money still goes in, because it can change how the next figure reads: after
      // DECLINED 05 a second card's 26.25 is a tender, while a second VISA 26.25 with no line
      // between is read as nothing.
      if (std::string_view(printed.value).empty()) {
        note_line(money, printed.text);
        continue;
      }
      // The at field numbers the figures alone: in the first case VISA 26.25 is 0 and PURCHASE
      // 26.25 is 1, though a masked card line lies between them.
      const std::optional<Settling> read = settle(money, ClosingFigure{.text = printed.text,
                                                                       .value = Decimal::from_text(printed.value),
                                                                       .total_label = printed.total,
                                                                       .block_label = printed.block,
                                                                       .at = at++});
      // A mismatch does not stop the case, so later figures still run on the state the earlier
      // ones left. The message names the sum that was found.
      EXPECT_EQ(read, printed.read_as) << (read ? to_name(*read) : "none");
    }
    // Asked after the last line, since a later figure can close what an earlier one opened: a
    // 50.00 deposit on 105.00 stays open until Balance Due 55.00 follows, and a balance of 50.00
    // does not close it.
    EXPECT_EQ(unsettled(money).has_value(), c.left_open);
  }
}

// Each name must lead back to the entry it came from. Two entries sharing a name would fail here,
// because from_name can return just one of them.
TEST(ClosingMoney, EverySumHasItsName) {
  for (const auto& [settling, name] : NameTable<Settling>::entries) {
    EXPECT_EQ(from_name<Settling>(name), settling) << name;
  }
}

}  // namespace
}  // namespace cw::documents::internal
