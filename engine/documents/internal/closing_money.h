#pragma once
// What the money printed after a document's close settles. Every figure there must be
// one of the sums below, worked with the document's own figures: its total again, the
// tenders paying it (with the change and a cash rounding), a tip or cash back its slip
// adds, payments, deposits and credits applied with the balance they leave, a charge
// billed after it with the amount then due, a card's own balance, its own subtotal or tax
// again, its savings, a tip suggested as a share of it, an account summary adding up to
// the amount due. The total is paid once: a further amount paid after its tenders settled
// it is another transaction's. A figure no sum explains, and money left unsettled, are
// another document's. Read apart from what the lines' words are to the document.
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/model/vocabulary.h"

namespace cw::documents::internal {

// Each sum a figure after the close may be.
enum class Settling : int {
  kTotalAgain = 0,        // its total (or the amount then due) printed again
  kTenderAgain = 1,       // a tender that paid it printed again, as its slip records it
  kTender = 2,            // a tender paying what is due, alone or with those before it
  kPartTender = 3,        // a tender paying part of it: the rest must follow
  kCashOver = 4,          // cash above what is due: its change must follow
  kChange = 5,            // the change: the cash less what is due
  kCashRounding = 6,      // the cash total rounded, and that total printed
  kTipOrCashBack = 7,     // a tip or cash back its slip adds: the total with it must follow
  kWithTipOrCashBack = 8, // the slip's total with its tip or cash back
  kApplied = 9,           // a payment, deposit or credit applied: the balance it leaves must follow
  kBalanceLeft = 10,      // the balance the money applied leaves, nil included
  kCharge = 11,           // a charge billed after the total: the amount then due must follow
  kNowDue = 12,           // the amount due with the charges since
  kPreviousBalance = 13,  // an account summary's previous balance: the amount due must follow
  kCardBalance = 14,      // a gift or loyalty card's own balance beside its tender
  kOwnFigure = 15,        // a figure of its own totals block again: its subtotal, a tax
  kSavings = 16,          // the discounts its items printed, added up
  kTipSuggested = 17,     // a tip suggested as a share of its total or subtotal
  kNewCharges = 18,       // an account summary's charges since: its own total
  kNil = 19,              // a figure of nil, which bills nothing
  kOffered = 20,          // an amount asked for or offered by its terms, neither billed nor paid
  kShare = 21,            // a guest's share of a bill split evenly, which a tender pays
  kReturned = 22,         // a payment returned unpaid: what it paid stands due again
};

}  // namespace cw::documents::internal

namespace cw {
template <>
struct NameTable<documents::internal::Settling> {
  using S = documents::internal::Settling;
  static constexpr std::array<std::pair<S, std::string_view>, 22> entries = {{
      {S::kTotalAgain, "total_again"},
      {S::kTenderAgain, "tender_again"},
      {S::kTender, "tender"},
      {S::kPartTender, "part_tender"},
      {S::kCashOver, "cash_over"},
      {S::kChange, "change"},
      {S::kCashRounding, "cash_rounding"},
      {S::kTipOrCashBack, "tip_or_cash_back"},
      {S::kWithTipOrCashBack, "with_tip_or_cash_back"},
      {S::kApplied, "applied"},
      {S::kBalanceLeft, "balance_left"},
      {S::kCharge, "charge"},
      {S::kNowDue, "now_due"},
      {S::kPreviousBalance, "previous_balance"},
      {S::kCardBalance, "card_balance"},
      {S::kOwnFigure, "own_figure"},
      {S::kSavings, "savings"},
      {S::kTipSuggested, "tip_suggested"},
      {S::kNewCharges, "new_charges"},
      {S::kNil, "nil"},
      {S::kOffered, "offered"},
      {S::kShare, "share"},
  }};
};
}  // namespace cw

namespace cw::documents::internal {

// What the document printed up to its close, which the figures after it are sums of.
struct ClosedFigures {
  Decimal total;                    // its total, as a magnitude
  std::optional<Decimal> subtotal;  // its subtotal, where it printed one
  std::set<Decimal> taxes;          // each tax it printed, included ones too, as magnitudes
  Decimal discounts;                // the discounts its items printed, added up, as a magnitude
  std::set<Decimal> tax_rates;      // the rates its taxes printed ("HST 13%"): a charge is taxed at one
};

// One money figure after the close, as its line prints it.
struct ClosingFigure {
  std::string_view text;     // its line
  Decimal value;             // as the page means it: a credit so marked is negative
  bool total_label = false;  // printed under a total's label (a balance, an amount due)
  bool paid_label = false;   // printed under "Amount paid": a payment, not a balance
  bool block_label = false;  // printed under a subtotal's or a tax's label
  // The figures a total's line prints before its label, added up ("15% Tip 4.49 Total
  // 34.39"): a tip the total adds.
  Decimal beside;
  std::size_t at = 0;  // where the caller keeps it
  // Its line's page and place on it, where the caller knows them: a tip or a charge billed
  // after the total is then named by the words it was read from.
  int page = 0;
  int index = -1;
};

// A tip or a charge the document's print bills after its total, and its line's place where
// it is known (a fee its terms state has none).
struct BilledFigure {
  Decimal value;
  int page = 0;
  int index = -1;
};

// The money after one close, read figure by figure.
struct ClosingMoney {
  ClosedFigures own;
  Decimal due;                      // what the document says is owed now
  Decimal paid;                     // tendered or applied since it last said so
  Decimal added;                    // tips, cash back, charges and balances brought since
  std::optional<Decimal> cash_due;  // the cash total a rounding left
  bool cash = false;                // cash was tendered toward what is due
  bool charged = false;             // what was added since is charges, not a tip
  bool settled = false;             // its tenders paid it: a further amount paid is another's
  bool settled_in_cash = false;     // cash paid it: a card paying it again is another's, and so back
  // A tip or cash back added after its tenders paid it: only the whole amount with it may
  // be paid, as the slip's total.
  bool reopened = false;
  bool card_tendered = false;       // a gift or loyalty card was tendered
  std::set<Decimal> tenders;        // the tenders that paid it
  // The tender lines printed since the slip's last copy heading: one printed again with no
  // copy between is a second transaction's.
  std::set<std::string, std::less<>> tender_lines;
  std::optional<std::size_t> open;  // the first figure of money still unsettled
  // The way the tender that paid it paid ("cash", "visa", "cheque"), empty where its words
  // name none: a further tender naming another way is another payment.
  std::string paid_by;
  // A slip's line since it was paid: its card or network alone, or a copy heading. Only
  // under one may the tender be printed again, as the slip records it.
  bool slip_since = false;
  bool card_since_cash = false;  // a card's line since cash paid it: its amount again is another payment
  bool copy_since = false;       // a copy heading since it was paid: a copy adds no money its slip never had
  std::set<Decimal> extras;      // the tips and cash back taken in
  // Where a stored card (a gift card, a store's or café's own) was tendered, and where the
  // lines beside it (its balance, its points) end: its balance is read only there.
  std::optional<std::size_t> card_at;
  bool tip_words = false;        // a tip's words were printed: a share below is a suggested tip
  // A heading of payments or deposits received ("Deposits received:", "Paiements reçus :")
  // was printed: a dated credit below it is money applied.
  bool under_payments = false;
  // An aging's heading row was printed: which of its columns, in order, are past due. The
  // row of figures under it must print nil in each of those.
  std::vector<bool> aging_columns;
  std::optional<Decimal> last_tender;  // the last card tender taken: a decline below voids it
  // The last card tender taken was an even share of the total, on its own slip: that
  // slip's total may add its own tip to the share.
  std::optional<Decimal> slip_share;
  bool nil_tip = false;  // that slip printed a nil tip
  // A guest's share of a split bill, printed above its tender, and what was paid before it: a
  // stored card's balance or the change below that tender is of the share.
  std::optional<Decimal> share_due;
  Decimal paid_before_share;
  // The payments taken since the close, by amount, with their words: one returned unpaid
  // below names its amount, and the cheque's number where both print one.
  std::multimap<Decimal, std::string> payments;
  std::set<Decimal> tip_shares;  // suggested tips: the slip's total may add one
  std::set<Decimal> charges;     // the charges billed since: a surcharge may be a share of one
  // The percentages lines without money printed since ("Terms: 1% 10, net 30"): an amount
  // offered for paying early is the total less one of them.
  std::set<Decimal> terms_shares;
  // An amount was asked for or offered, and nothing paid: the total stands due, as its terms
  // say, and words below it are its own as below a total paid.
  bool offered = false;
  std::set<Decimal> offered_amounts;  // those amounts: the rest of the total after one is offered too
  // The numbers the customer's house account was charged under ("CHARGE TO ACCOUNT 20871").
  std::set<std::string> charged_accounts;
  // The numbers a stored card's tender printed (its masked digits, a certificate's number),
  // and whether its balance was read: it has one balance, and names no other card.
  std::set<std::string> card_numbers;
  bool card_balance_read = false;
  // The charges' own taxes billed, each charge's at each rate once.
  std::set<std::pair<Decimal, Decimal>> taxed_charges;
  // The charges' lines billed since: one printed again is another's.
  std::set<std::string, std::less<>> charge_lines;
  // A stored card or certificate tendered for more than was due: what must stay on it, as
  // its balance beside it says.
  std::optional<Decimal> left_on_card;
  // The balances brought from earlier bills: interest by percentage on one is the account's,
  // added to what is due but billed by no document of these.
  std::set<Decimal> brought;

  // What the document bills past its total: the charges and tips its own print added, once
  // a total says the amount with them (never cash back, a balance brought or money
  // applied); and those still waiting for that total.
  Decimal billed_extra;
  Decimal pending_billed;
  std::vector<BilledFigure> billed_figures;   // what billed_extra adds up, figure by figure
  std::vector<BilledFigure> pending_figures;  // what pending_billed does
  std::optional<Decimal> balance_left;  // the balance money applied left, where one did
  std::size_t read = 0;                 // how many figures were read as sums
};

ClosingMoney closing_money(ClosedFigures own);

// The sum the figure is, taken into the money; none where no sum explains it, which
// leaves the money as it was.
std::optional<Settling> settle(ClosingMoney& money, const ClosingFigure& figure);

// Whether a figure its line prints with a percentage is that share of the total, the
// subtotal or a charge billed since; true for a line printing none.
bool share_holds(const ClosingMoney& money, std::string_view text, const Decimal& value);

// Whether the figure's words say it pays: a tender, cash, a payment applied, or a total
// printed under a payment's words. A figure after the total was paid that does is a
// second payment.
bool pays(const ClosingFigure& figure);
// Whether a figure no sum explains would bill more than the money says is owed: a charge, a
// tip, or a total or balance above what is owed.
bool would_bill(const ClosingMoney& money, const ClosingFigure& figure);
// Whether the figure's words name who paid: it pays, or it returns a payment unpaid.
bool names_payer(const ClosingFigure& figure);

// Whether the words name a way of paying (a card, its network, cash, a cheque, a gift card).
bool names_way(std::string_view text);

// Whether the words are of savings, points or rewards, which bill nothing ("YOU SAVED
// TODAY 1.50", "77 POINTS EARNED  BALANCE 1,942").
bool bills_nothing(std::string_view text);
// Whether the figure is a share the line prints of a balance brought ("Interest 1.5% on
// overdue balance 12.90" under "Previous balance 860.00"): the account's charge.
bool share_of_brought(const ClosingMoney& money, std::string_view text, const Decimal& value);
// Whether a tax line's figure is the rate it prints of a charge billed since the close ("GST
// 5% on freight 2.00" under "Freight 40.00"): that charge's own tax, billed with it.
bool tax_of_charge(const ClosingMoney& money, std::string_view text, const Decimal& value);
// Takes such a tax in: that charge at that rate is taxed.
void tax_charge(ClosingMoney& money, std::string_view text, const Decimal& value);
// The percentages a line prints ("HST 13%", "TVQ 9.975%").
std::vector<Decimal> rates_in(std::string_view text);
// The discounts a line of its terms offers for paying early ("Terms: 2% 10, net 30").
std::vector<Decimal> terms_shares(std::string_view text);
// Whether the words ask for an amount or offer one on terms ("Deposit requested", "if paid
// by"), rather than bill or pay it.
bool asks_or_offers(std::string_view text);
// Whether the money since the close stands part paid, by tenders paying less than is owed.
bool part_paid(const ClosingMoney& money);
// Whether the words are a bill's figures of use ("Average daily cost", "Same period last
// year"), which bill nothing.
bool figures_of_use(std::string_view text);
// Whether the text's words bill a charge ("Freight", "NSF fee", "Late charge").
bool bills_charge(std::string_view text);
// Whether the text is an aging's row of column headings alone ("Current 31-60 days 61-90 days
// Over 90 days").
bool aging_headings(std::string_view text);

// Takes in a line after the close printing no money: a slip's copy heading (a whole line,
// "MERCHANT COPY"), under which its tenders may be printed again; a card's or network's
// line, which opens a slip; a tip's words, under which a share is a suggested tip.
void note_line(ClosingMoney& money, std::string_view text);
// Takes in a slip's line printing no money: part paid, the next tender's slip opens, and may
// print its lines as the first did; paid, the tender may be printed again below it.
void note_slip_line(ClosingMoney& money, std::string_view text);

// Where money since the close settles nothing yet: a tender paying part, a payment with no
// balance after it, a tip or a charge with no total. None where all is settled.
inline std::optional<std::size_t> unsettled(const ClosingMoney& money) { return money.open; }

}  // namespace cw::documents::internal
