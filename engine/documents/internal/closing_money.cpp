#include "engine/documents/internal/closing_money.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/regex.h"
#include "engine/documents/text.h"

namespace cw::documents::internal {
namespace {

// What a figure's line says the money is, read from its words alone.
enum class Role : int {
  kTender = 0,      // a card, an amount paid, a purchase
  kCash = 1,        // cash tendered
  kChange = 2,      // the change given back
  kRounding = 3,    // a cash rounding
  kExtra = 4,       // a tip or cash back
  kApplied = 5,     // a payment or a deposit applied
  kCharge = 6,      // a fee or charge billed
  kPrevious = 7,    // a previous balance brought
  kBalance = 8,     // what is left to pay, under a balance's own word
  kCardBalance = 9, // a gift or loyalty card's own balance
  kSavings = 10,    // what its discounts saved
  kNewCharges = 11, // an account summary's charges since: the document's own total
  kOther = 12,      // none of these: only its total again
  kCredit = 13,     // a credit, which pays nothing until the balance it leaves is printed
  kReturned = 14,   // a payment returned unpaid: a cheque NSF, a payment reversed
};

// A tip or charge taken in, billed once a total says the amount with it.
void bill_later(ClosingMoney& money, const BilledFigure& figure) {
  money.pending_billed += figure.value;
  money.pending_figures.push_back(figure);
}

BilledFigure billed_at(const ClosingFigure& figure, const Decimal& value) {
  return BilledFigure{.value = value, .page = figure.page, .index = figure.index};
}

// A total said the amount with what was taken in: the document bills it.
void bill_pending(ClosingMoney& money) {
  money.billed_extra += money.pending_billed;
  money.pending_billed = Decimal();
  money.billed_figures.insert(money.billed_figures.end(), money.pending_figures.begin(), money.pending_figures.end());
  money.pending_figures.clear();
}

// The largest cash rounding a till prints: to the nickel.
const Decimal kLargestRounding = Decimal::from_parts(2, 2);
// How far a suggested tip may stand from its share of the total, as tills round it.
const Decimal kTipTolerance = Decimal::from_parts(1, 2);

// The words of each role, in the order they are asked: the first that matches decides.
struct RoleWords {
  Role role;
  Regex words;
};

// A bill's figures of use: its average cost, the same period a year before.
constexpr std::string_view kFiguresOfUse =
    R"(\baverage\s+daily\b|\bdaily\s+average\b|\bsame\s+period\s+last\s+year\b|\bco[ûu]t\s+moyen\b)"
    R"(|\bmoyenne\s+quotidienne\b|\bm[êe]me\s+p[ée]riode\b)";

// What is left to pay, or what is due.
constexpr std::string_view kBalanceWords =
    R"(\b(?:balance|solde|owing|restant|remaining|due|d[ûu]|payable|exigibles?)\b|[àa]\s+payer\b)";

bool balance_words(std::string_view text) {
  static const Regex pattern("(?i)" + std::string(kBalanceWords));
  return pattern.search(text).has_value();
}

const std::vector<RoleWords>& role_words() {
  static const std::vector<RoleWords> table = [] {
    std::vector<RoleWords> roles;
    // Points or a reward redeemed pay, as a tender.
    roles.push_back({Role::kTender, Regex(R"((?i)\b(?:redeemed|redemption|redeem|[ée]chang[ée]s?)\b)")});
    roles.push_back({Role::kChange, Regex(R"((?i)\b(?<!plan\s)(?:change(?:\s+due)?|monnaie|rendu)\b|\bremise\b(?!\s+en\s+argent))")});
    roles.push_back({Role::kRounding, Regex(R"((?i)\b(?:rounding|rounded|arrondi(?:ssement)?)\b)")});
    roles.push_back({Role::kExtra, Regex(R"((?i)\b(?:tips?|gratuity|pourboire|cash\s*-?\s*back|remise\s+en\s+argent)\b)")});
    roles.push_back({Role::kSavings,
                     Regex(R"((?i)\b(?:you\s+saved|saved|savings|[ée]conomies?|[ée]conomis[ée]e?s?|points|stars|[ée]toiles)"
                           R"(|earned|gagn[ée]s?|accumul[ée]s?|rewards?\s+balance|(?:enter|chance)\s+to\s+win)"
                           R"(|a\s+chance\s+de\s+gagner|courez\s+la\s+chance|prizes?|concours)"
                           R"(|(?:enter|entrez)\s+(?:our|the|notre|au)\s+(?:draw|contest|tirage))\b)")});
    // A hold released, a loyalty programme's miles, figures of use or of a renewal to come:
    // no money billed.
    roles.push_back({Role::kSavings,
                     Regex(R"((?i)\b(?:pre-?auth(?:ori[sz]ation)?|hold|pr[ée]-?autorisation)"
                           R"(|d[ée]p[ôo]t\s+de\s+garantie)\b.*\b(?:released|lib[ée]r[ée]e?)\b|\bair\s+miles\b)"
                           R"(|)" + std::string(kFiguresOfUse) +
                           R"(|\bnext\s+(?:billing|payment|renewal)\b|\brenews\s+on\b)"
                           R"(|\bprochain\s+(?:renouvellement|paiement|pr[ée]l[èe]vement)\b|\bprochaine\s+facture\b)"
                           R"(|\bnext\s+(?:bill|invoice)\b|\bstamps?\s+\d+\s+(?:of|de|sur)\s+\d+\b|\btirage\b)")});
    roles.push_back(
        {Role::kCardBalance,
         Regex(R"((?i)\b(?:gift|loyalty|rewards?|cadeau|fid[ée]lit[ée]|points)\b.*\b(?:balance|remaining|solde|restant)\b)"
               R"(|\b(?:card\s+balance|remaining\s+balance|solde\s+(?:de\s+la\s+)?carte))"
               R"(|\b(?:available\s+credit|credit\s+available|cr[ée]dit\s+disponible)\b)"
               R"(|\b(?:remaining\s+(?:store\s+|account\s+)?credit|credit\s+remaining|cr[ée]dit\s+restant)\b)"
               R"(|\b(?:amount\s+)?(?:left|remaining)\s+on\s+(?:the\s+)?(?:card|certificate|certificat|carte)\b)")});
    roles.push_back({Role::kPrevious,
                     Regex(R"((?i)\b(?:previous|prior|last)\s+(?:balance|statement)\b|\bbalance\s+(?:brought\s+)?forward\b)"
                           R"(|\bsolde\s+(?:ant[ée]rieur|pr[ée]c[ée]dent|report[ée])\b)"
                           R"(|\b(?:overdue|past\s+due)\s+(?:amount|balance)\b|\bamount\s+(?:overdue|past\s+due)\b)"
                           R"(|\bmontant\s+(?:en\s+retard|[ée]chu)\b)")});
    // The amount an account's summary bills since: its total again.
    roles.push_back({Role::kNewCharges,
                     Regex(R"((?i)\b(?:new|current)\s+(?:charges|activity|purchases)\b|\bnouveaux\s+frais\b)"
                           R"(|\bfrais\s+(?:courants|du\s+mois|de\s+la\s+p[ée]riode)\b)"
                           // An aging's current column, its own total.
                           R"(|^\W*(?:current|courant)(?:\W+(?:current|courant))?\W*(?=[\d$(-]))"
                           R"(|\bthis\s+(?:invoice|bill)\b|\bcurrent\s+(?:invoice|bill)\b|\bcette\s+facture\b)")});
    // The total charged to the customer's own account at the store: a tender.
    roles.push_back({Role::kTender,
                     Regex(R"((?i)\bcharged?\s+(?:to\s+)?(?:my\s+|the\s+)?(?:account|acct)\b|\bhouse\s+account\b)"
                           R"(|\bport[ée]\s+au\s+compte\b)")});
    // A charge before a payment's words: "Late payment charge 25.00" bills.
    roles.push_back({Role::kCharge,
                     Regex(R"((?i)\b(?:fees?|charges?|frais|interest|int[ée]r[êe]ts?|surcharge|penalty|p[ée]nalit[ée])\b)"
                           R"(|\b(?:freight|shipping)\b)"
                           // Delivery charged, not a balance due on it ("Solde à la livraison").
                           R"(|^(?!.*\b(?:solde|balance|due|owing|payable|restant|[àa]\s+payer)\b))"
                           R"(.*\b(?:delivery|livraison|transport|handling|manutention)\b)")});
    // A payment returned unpaid, after the charges: "Returned cheque fee 45.00" bills.
    roles.push_back({Role::kReturned,
                     Regex(R"((?i)\bnsf\b|\binsufficient\s+funds\b|\bsans\s+provision\b)"
                           R"(|\b(?:cheque|check|ch[èe]que|payment|paiement)\b.*\b(?:returned|reversed|dishonou?red)"
                           R"(|retourn[ée]e?|annul[ée]e?)\b)"
                           R"(|\b(?:returned|reversed|dishonou?red)\s+(?:cheque|check|payment)\b)")});
    roles.push_back({Role::kApplied,
                     Regex(R"((?i)\b(?:payments?|paiements?|paid|pay[ée]e?|deposits?|d[ée]p[ôo]ts?|less|moins|applied)"
                           R"(|appliqu[ée]e?|received|re[çc]ue?|cheque|check|ch[èe]que|versements?|acompte|prepaid)"
                           R"(|pr[ée]pay[ée]e?|virement|transferred\s+to|direct\s+bill|city\s+ledger)\b)")});
    // What is left to pay, or what is due, under any words: a balance's, not a tender's.
    roles.push_back({Role::kBalance, Regex("(?i)" + std::string(kBalanceWords))});
    // A credit of the card's kind ("VISA CREDIT") is a card, no credit applied.
    roles.push_back({Role::kCredit, Regex(R"((?i)\bcr[ée]dit\b(?!\s*card)(?<!visa\scredit)(?<!mastercard\scredit))")});
    roles.push_back({Role::kCash, Regex(R"((?i)\b(?:cash|comptant|esp[èe]ces)\b)")});
    roles.push_back({Role::kTender,
                     Regex(R"((?i)\b(?:visa|master\s?card|mc|amex|american\s+express|discover|debit|d[ée]bit|interac|card)"
                           R"(|carte|gift|tender(?:ed)?|amount|montant|purchase|sale|achat|vente|e-?transfer|apple\s+pay)"
                           R"(|certificat[-\s]cadeau|bon[-\s]cadeau)"
                           R"(|google\s+pay|total|redeemed|redemption|[ée]chang[ée]s?)\b)")});
    return roles;
  }();
  return table;
}

Role role_of(std::string_view text) {
  for (const RoleWords& entry : role_words()) {
    if (entry.words.search(text)) return entry.role;
  }
  return Role::kOther;
}

// Whether the line names a gift or loyalty card: its own balance may stand beside it.
bool names_stored_card(std::string_view text) {
  static const Regex pattern(R"((?i)\b(?:gift|loyalty|rewards?|cadeau|fid[ée]lit[ée]|store\s+card)\b)"
                             R"(|\b(?:account|store)\s+credit\b|\bcr[ée]dit\s+(?:au|du)\s+compte\b)"
                             R"(|\bcr[ée]dit\s+en\s+magasin\b)");
  if (pattern.search(text)) return true;
  // A store's or a café's own card: a card no bank's network names.
  static const Regex card(R"((?i)\b(?:card|carte)\b)");
  static const Regex bank(
      R"((?i)\b(?:visa|master\s?card|mc|amex|american\s+express|discover|debit|d[ée]bit|interac|credit|cr[ée]dit|jcb|unionpay)\b)");
  return card.search(text).has_value() && !bank.search(text);
}

// The way a tender's words say it paid, or empty where they name none.
std::string way_of(std::string_view text) {
  static const std::vector<std::pair<std::string, Regex>> ways = [] {
    std::vector<std::pair<std::string, Regex>> table;
    table.emplace_back("gift", Regex(R"((?i)\b(?:gift|cadeau|loyalty|fid[ée]lit[ée]|store\s+card)\b)"));
    table.emplace_back("cash", Regex(R"((?i)\b(?:cash|comptant|esp[èe]ces|argent)\b)"));
    table.emplace_back("cheque", Regex(R"((?i)\b(?:cheque|check|ch[èe]que)\b)"));
    table.emplace_back("visa", Regex(R"((?i)\bvisa\b)"));
    table.emplace_back("mastercard", Regex(R"((?i)\b(?:master\s?card|mc)\b)"));
    table.emplace_back("amex", Regex(R"((?i)\b(?:amex|american\s+express)\b)"));
    // An Interac e-Transfer ("VIREMENT INTERAC") is a transfer, no debit card's.
    table.emplace_back("transfer", Regex(R"((?i)\b(?:e-?transfer|virement|eft|wire)\b)"));
    table.emplace_back("debit", Regex(R"((?i)\b(?:debit|d[ée]bit|interac)\b)"));
    // Charged to the customer's own account at the store.
    table.emplace_back("account", Regex(R"((?i)\bcharged?\s+(?:to\s+)?(?:my\s+|the\s+)?(?:account|acct)\b)"
                                        R"(|\bhouse\s+account\b|\bport[ée]\s+au\s+compte\b)"));
    return table;
  }();
  for (const auto& [way, words] : ways) {
    if (words.search(text)) return way;
  }
  return {};
}

// Whether the words name cash back, which is no cost.
bool cash_back_words(std::string_view text) {
  static const Regex pattern(R"((?i)\bcash\s*-?\s*back\b|\bremise\s+en\s+argent\b|\bretrait\b)");
  return pattern.search(text).has_value();
}

// Whether the words name cash, however worded ("PREPAID CASH", "ARGENT COMPTANT").
bool cash_words(std::string_view text) { return way_of(text) == "cash"; }

// Whether the words name a tax or the subtotal ("Total includes HST of 11.83").
bool block_words(std::string_view text) {
  static const Regex pattern(
      R"((?i)\b(?:gst|hst|pst|qst|tps|tvq|tvh|tax|taxes|taxe|sub-?total|sous-?total)\b)");
  return pattern.search(text).has_value();
}

// The percentages a line prints ("15%", "18 %", "12.5%").
std::vector<Decimal> percentages(std::string_view text) {
  static const Regex pattern(R"((?<![\d.,])(\d{1,2}(?:[.,]\d{1,3})?)\s*%)");
  std::vector<Decimal> found;
  for (const Match& match : pattern.find_all(text)) {
    std::string digits = match.str(1);
    for (char& c : digits) {
      if (c == ',') c = '.';
    }
    if (const std::optional<Decimal> value = Decimal::parse(digits)) found.push_back(*value);
  }
  return found;
}

// Whether the figure is that percentage of the base, as tills round it.
bool is_share(const Decimal& base, const Decimal& percent, const Decimal& figure) {
  const Decimal hundredth = Decimal::from_parts(1, 2);
  return ((base.abs() * percent * hundredth).rounded_half_up(2) - figure).abs() <= kTipTolerance;
}

// Whether the figure is a share the line prints of one of the bases.
bool share_of_any(std::string_view text, const std::set<Decimal>& bases, const Decimal& figure) {
  for (const Decimal& percent : percentages(text)) {
    for (const Decimal& base : bases) {
      if (is_share(base, percent, figure)) return true;
    }
  }
  return false;
}

// Whether the figure is a share the line prints of the document's total or subtotal.
bool share_of(const ClosedFigures& own, std::string_view text, const Decimal& figure) {
  for (const Decimal& percent : percentages(text)) {
    for (const std::optional<Decimal>& base : {std::optional<Decimal>(own.total), own.subtotal}) {
      if (base && is_share(*base, percent, figure)) return true;
    }
  }
  return false;
}

std::string_view strip_view(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Whether the words ask for an amount or offer one on terms, rather than bill or pay it.
bool offered_words(std::string_view text) {
  static const Regex pattern(
      R"((?i)\b(?:required|requested|to\s+confirm|requis|pour\s+confirmer)\b)"
      R"(|\bif\s+paid\s+(?:by|before|within|on\s+or\s+before)\b)"
      R"(|\bsi\s+(?:pay[ée]e?|r[ée]gl[ée]e?)\s+(?:avant|d'ici|au\s+plus\s+tard)\b)");
  return pattern.search(text).has_value();
}

// Which share of how many a guest's share line says it is ("SPLIT 1 OF 2").
std::optional<std::pair<int, int>> split_share(std::string_view text) {
  static const std::string share =
      R"((?:split|partage|guest|invit[ée]|convive|share|part)\s*#?\s*(\d{1,2})\s*(?:of|de|sur|/)\s*(\d{1,2})\b)";
  static const Regex pattern("(?i)^\\W*" + share);
  const std::optional<Match> found = pattern.search(text);
  if (!found) return std::nullopt;
  // The share and its figure alone, in one language or both: another check's split names
  // its check.
  static const Regex again("(?i)" + share);
  static const Regex figure(R"(\$?\s?\d[\d,]*[.,]\d{2}\s?\$?)");
  static const Regex word(R"([\p{L}\d])");
  const std::string rest = again.replace(text.substr(found->end()), std::string_view(" "));
  if (word.search(figure.replace(rest, std::string_view(" ")))) return std::nullopt;
  const int part = std::stoi(found->str(1));
  const int parts = std::stoi(found->str(2));
  if (parts < 2 || part < 1 || part > parts) return std::nullopt;
  return std::pair(part, parts);
}

// Whether the figure is the total less a share its terms printed.
bool early_payment(const ClosingMoney& money, const Decimal& figure) {
  const Decimal hundredth = Decimal::from_parts(1, 2);
  const Decimal total = money.own.total.abs();
  return std::any_of(money.terms_shares.begin(), money.terms_shares.end(), [&](const Decimal& percent) {
    return (total - (total * percent * hundredth).rounded_half_up(2) - figure).abs() <= Decimal::from_parts(1, 2);
  });
}

// The runs of three digits or more a line prints beside its money: a card's masked digits, a
// certificate's number.
std::set<std::string> numbers_beside_money(std::string_view text) {
  static const Regex money(R"(\d[\d,]*[.,]\d{2}\b)");
  static const Regex run(R"(\d{3,})");
  std::set<std::string> found;
  const std::string rest = money.replace(text, std::string_view(" "));
  for (const Match& match : run.find_all(rest)) found.insert(match.str());
  return found;
}

// Notes a stored card's tender: its balance may stand beside it.
void tendered_card(ClosingMoney& money, const ClosingFigure& figure) {
  money.card_at = figure.at;
  money.card_numbers = numbers_beside_money(figure.text);
  money.card_balance_read = false;
}

// Whether the figure is the balance beside the stored card tendered: once, naming no other
// card ("GIFT CARD ****7740 BALANCE 31.00" under card 6612's is another card's). Points are
// no balance of its money.
bool beside_card(ClosingMoney& money, const ClosingFigure& figure) {
  if (!money.card_at || figure.at != *money.card_at + 1) return false;
  const std::set<std::string> named = numbers_beside_money(figure.text);
  if (!std::includes(money.card_numbers.begin(), money.card_numbers.end(), named.begin(), named.end())) return false;
  static const Regex points(R"((?i)\b(?:points|stars|[ée]toiles|miles)\b)");
  if (points.search(figure.text)) return true;
  if (money.card_balance_read) return false;
  money.card_balance_read = true;
  return true;
}

// What stays on a card tendered for more than was due, read beside it: the card paid what
// was due.
Settling paid_leaving_on_card(ClosingMoney& money) {
  money.left_on_card.reset();
  if (money.share_due) {
    // It paid its share: the next share's tender follows, unless that paid it all.
    money.paid += *money.share_due;
    money.share_due.reset();
    if (money.paid < money.due + money.added) return Settling::kCardBalance;
  }
  money.paid = money.due + money.added;
  money.due = money.paid;
  money.added = Decimal();
  money.tenders.insert(money.paid);
  money.settled = true;
  money.open.reset();
  return Settling::kCardBalance;
}

// Where the money since the close stands open from, if not yet.
void opened(ClosingMoney& money, std::size_t at) {
  if (!money.open) money.open = at;
}

// The amount owed with what was added since.
Decimal owed(const ClosingMoney& money) { return money.due + money.added; }

// Whether `whole` is `part` taken two to eight times: a bill split evenly among its guests.
bool even_share(const Decimal& part, const Decimal& whole) {
  if (part <= Decimal()) return false;
  Decimal sum = part;
  for (int n = 2; n <= 8; ++n) {
    sum += part;
    if (sum == whole) return true;
  }
  return false;
}

// A figure under a balance's or a total's label: the total again, the cash total a rounding
// left, the total with what was added since, or the balance the money since leaves.
std::optional<Settling> settle_total(ClosingMoney& money, const ClosingFigure& figure, const Decimal& value) {
  // A credit is never the total printed again, nor what is left to pay.
  if (figure.value < Decimal()) return std::nullopt;
  if (money.cash_due && value == *money.cash_due) return Settling::kCashRounding;
  // The slip's total with a tip it suggested as a share: the tip was taken.
  for (const Decimal& share : money.tip_shares) {
    if (value == owed(money) + share && value != money.due) {
      money.added += share;
      bill_later(money, BilledFigure{.value = share});
      money.charged = false;
      money.tip_shares.clear();
      break;
    }
  }
  if (!money.added.is_zero() && value == owed(money)) {
    const bool paid_before = money.settled || (!money.paid.is_zero() && money.paid == money.due);
    bill_pending(money);
    money.due = value;
    money.added = Decimal();
    if (paid_before) {
      // The slip's total with its tip: the card paid it all.
      money.paid = value;
      money.settled = true;
      money.reopened = false;
      money.tenders.insert(value);
      money.open.reset();
    } else if (money.paid.is_zero()) {
      money.open.reset();
    }
    return money.charged ? Settling::kNowDue : Settling::kWithTipOrCashBack;
  }
  // A split bill's slip adding its own tip to the share it paid: its total is the two. The
  // tip is billed and paid with the share.
  if (money.slip_share && (!money.added.is_zero() || money.nil_tip) && value == *money.slip_share + money.added) {
    bill_pending(money);
    money.due += money.added;
    money.paid += money.added;
    money.added = Decimal();
    money.slip_share.reset();
    money.nil_tip = false;
    if (money.paid == money.due) {
      money.settled = true;
      money.reopened = false;
      money.tenders.insert(value);
      money.open.reset();
    }
    return Settling::kWithTipOrCashBack;
  }
  if (!money.paid.is_zero() && value == owed(money) - money.paid) {
    money.due = value;
    money.paid = Decimal();
    money.added = Decimal();
    money.cash = false;
    money.open.reset();
    // What is left is a new amount due: the tenders before it paid part, and paid nothing
    // of what is left.
    money.tenders.clear();
    money.settled = value.is_zero();
    money.reopened = false;
    money.balance_left = value;
    return Settling::kBalanceLeft;
  }
  if (value == money.due && money.added.is_zero() && (money.paid.is_zero() || money.settled)) {
    return Settling::kTotalAgain;
  }
  return std::nullopt;
}

// The number of the cheque a line names ("cheque 2215", "Chq #0042"), if any.
std::optional<std::string> cheque_number(std::string_view text) {
  static const Regex number(R"((?i)\b(?:cheque|check|ch[èe]que|chq)\s*(?:#|no\.?|n[°o])?\s*(\d{2,})\b(?![.,]\d{2}\b))");
  const std::optional<Match> found = number.search(text);
  if (!found) return std::nullopt;
  return found->str(1);
}

// A tender or money applied: it pays what is owed, or part of it, or (as cash) more.
std::optional<Settling> settle_tender(ClosingMoney& money, const ClosingFigure& figure, const Decimal& value,
                                      Role role) {
  // A figure marked as a credit pays nothing unless it says it is a payment applied: a
  // refund, or the amount again as a credit, is another transaction.
  if (figure.value < Decimal() && role != Role::kApplied && role != Role::kCredit) return std::nullopt;
  const bool cash = role == Role::kCash || cash_words(figure.text);
  const std::string way = way_of(figure.text);
  const Decimal target = cash && money.cash_due ? *money.cash_due : owed(money);
  // A credit of the amount, or part of it, settles nothing until a balance says what it left,
  // whatever other words it prints ("Credit applied (105.00)").
  static const Regex credit_words(R"((?i)\bcr[ée]dit\b(?!\s*card)(?<!visa\scredit)(?<!mastercard\scredit))");
  if (role == Role::kCredit || (role == Role::kApplied && credit_words.search(figure.text))) {
    if (money.settled) return std::nullopt;
    // An account's or a store's credit: what remains of it may stand beside it, and where it
    // was worth more than was due, that is what stays on it.
    if (names_stored_card(figure.text)) {
      tendered_card(money, figure);
      if (money.paid.is_zero() && value > target) money.left_on_card = value - target;
    }
    money.paid += value;
    opened(money, figure.at);
    return Settling::kApplied;
  }
  const std::string line(strip_view(figure.text));
  if (money.tender_lines.contains(line)) return std::nullopt;
  money.tender_lines.insert(line);
  if (money.settled) {
    // Paid once: only a tender that paid it, printed again as its slip records it (under
    // its card's line or a copy heading), in the same way it was paid. Any other is a
    // second payment, however it is worded.
    // The amount a tender naming no way paid, then the card it went on, of that amount
    // ("Amount charged 144.60 / Charged to Visa ****4421 on 2024-06-01 144.60"): one payment.
    if (!cash && !money.settled_in_cash && !money.card_tendered && money.paid_by.empty() && !way.empty() &&
        way != "cash" &&
        money.tenders.size() == 1 && money.tenders.contains(value)) {
      money.paid_by = way;
      return Settling::kTender;
    }
    if (cash != money.settled_in_cash || !money.slip_since) return std::nullopt;
    if (!way.empty() && !money.paid_by.empty() && way != money.paid_by) return std::nullopt;
    if (money.tenders.contains(value) || value == money.due) return Settling::kTenderAgain;
    return std::nullopt;
  }
  if (money.reopened) {
    // A tip or cash back after it was paid: the slip's whole amount with it.
    if (value != target || cash) return std::nullopt;
    bill_pending(money);
    money.paid = value;
    money.due = value;
    money.added = Decimal();
    money.settled = true;
    money.reopened = false;
    money.tenders.insert(value);
    money.open.reset();
    return Settling::kWithTipOrCashBack;
  }
  if (names_stored_card(figure.text)) {
    money.card_tendered = true;
    tendered_card(money, figure);
  }
  if (!cash) money.last_tender = value;
  money.slip_share.reset();
  money.nil_tip = false;
  // A card's slip paying an even share, or the rest after a part paid: its total may add its
  // own tip to what it paid.
  if (!cash && role == Role::kTender &&
      (even_share(value, money.own.total.abs()) || (money.paid > Decimal() && money.paid + value == target))) {
    money.slip_share = value;
  }
  if (way == "account") {
    for (const std::string& number : numbers_beside_money(figure.text)) money.charged_accounts.insert(number);
  }
  // A share of a split bill paid by a stored card or cash worth more than the share: what
  // stays on the card, or the change, is of the share.
  if (money.share_due && money.paid == money.paid_before_share && value > *money.share_due &&
      money.paid + *money.share_due <= target && (cash || names_stored_card(figure.text))) {
    if (cash) {
      money.paid += value;
      money.cash = true;
    } else {
      money.left_on_card = value - *money.share_due;
      money.paid_by = way;
    }
    opened(money, figure.at);
    return cash ? Settling::kCashOver : Settling::kPartTender;
  }
  money.share_due.reset();
  if (money.paid + value <= target) money.payments.emplace(value, std::string(strip_view(figure.text)));
  if (money.paid + value == target) {
    money.paid += value;
    money.tenders.insert(value);
    money.due = target;
    money.added = Decimal();
    money.settled = true;
    money.settled_in_cash = cash;
    money.paid_by = way;
    money.slip_since = false;
    money.open.reset();
    return role == Role::kApplied ? Settling::kApplied : Settling::kTender;
  }
  if (money.paid + value < target) {
    money.paid += value;
    money.tenders.insert(value);
    opened(money, figure.at);
    return role == Role::kApplied ? Settling::kApplied : Settling::kPartTender;
  }
  if (cash) {
    money.paid += value;
    money.cash = true;
    opened(money, figure.at);
    return Settling::kCashOver;
  }
  // A gift card or certificate worth more than was due: the rest stays on it.
  if (names_stored_card(figure.text) && money.paid.is_zero()) {
    money.left_on_card = value - target;
    money.paid_by = way;
    opened(money, figure.at);
    return Settling::kPartTender;
  }
  return std::nullopt;
}

// A slip's own lines: its card or network, its account, its approval.
const Regex& slip_words() {
  static const Regex card(
      R"((?i)\b(?:visa|master\s?card|mc|amex|american\s+express|discover|debit|d[ée]bit|interac|flash|card|carte)"
      R"(|contactless|sans\s+contact|chip|unionpay|jcb|acct|account|compte|chequing|savings|[ée]pargne|approved)"
      R"(|approuv[ée]e?|appr|auth(?:orization)?|autor(?:isation)?)\b)");
  return card;
}

}  // namespace

void note_slip_line(ClosingMoney& money, std::string_view text) {
  // Part paid, a card's line starts the next tender's slip, which may print its lines as
  // the first did ("SALE 41.40" under each card of a bill split in two).
  if (part_paid(money) && slip_words().search(text)) money.tender_lines.clear();
  // Paid, a slip's line: its tender may be printed again below it, as the slip records it.
  if (slip_words().search(text) && money.settled) {
    money.slip_since = true;
    if (money.settled_in_cash) money.card_since_cash = true;
  }
}

void note_line(ClosingMoney& money, std::string_view text) {
  for (const Decimal& percent : percentages(text)) money.terms_shares.insert(percent);
  // One copy heading, or two in both languages ("CUSTOMER COPY / COPIE DU CLIENT").
  static const std::string one =
      R"((?:(?:merchant|customer|cardholder|client|store)\s+copy|copy|duplicate|duplicata|reprint|r[ée]impression)"
      R"(|copie(?:\s+(?:du|de\s+la|pour\s+le)\s+(?:client|marchand|commer[çc]ant|d[ée]tenteur))?))";
  static const Regex copy("(?i)^\\W*" + one + "(?:\\s*/\\s*" + one + ")?\\W*$");
  static const Regex declined(
      R"((?i)\b(?:declined|refus[ée]e?|not\s+approved|non\s+approuv[ée]e?|try\s+another\s+card)\b)");
  // A card declined: its tender paid nothing, and the next may pay.
  if (declined.search(text)) {
    if (money.last_tender && !money.settled_in_cash && money.paid >= *money.last_tender) {
      money.paid -= *money.last_tender;
      money.tenders.erase(*money.last_tender);
      money.settled = false;
      money.paid_by.clear();
      money.slip_since = false;
      money.tender_lines.clear();
      money.last_tender.reset();
    }
    return;
  }
  static const Regex tip(R"((?i)\b(?:tips?|gratuit(?:y|ies)|pourboires?|suggested|sugg[ée]r[ée]s?)\b)");
  if (copy.search(text)) {
    money.tender_lines.clear();
    if (money.settled) {
      money.slip_since = true;
      money.copy_since = true;
    }
    return;
  }
  if (tip.search(text)) money.tip_words = true;
  note_slip_line(money, text);
  // An aging's row of column headings: its columns, the current one and those past due.
  static const Regex aging_column(
      R"((?i)\b(?:(current|courant|total)|\d{1,3}\s*[-–]\s*\d{1,3}\s*(?:days|jours)|over\s+\d{2,3}\s*days)"
      R"(|\d{2,3}\s*\+\s*(?:days|jours)|plus\s+de\s+\d{2,3}\s*jours|\d{1,3}\s*(?:days|jours)))");
  if (const std::vector<Match> columns = aging_column.find_all(text);
      columns.size() >= 2 && money_values(text).empty() && aging_headings(text)) {
    money.aging_columns.clear();
    for (const Match& column : columns) money.aging_columns.push_back(!column.matched(1));
    return;
  }
  static const Regex received(
      R"((?i)^\W*(?:deposits?|payments?|paiements?|acomptes?|d[ée]p[ôo]ts?))"
      R"((?:\s+(?:received|re[çc]us?|vers[ée]s?))?\W*$)");
  if (received.search(text)) money.under_payments = true;
}

ClosingMoney closing_money(ClosedFigures own) {
  const Decimal total = own.total.abs();
  return ClosingMoney{.own = std::move(own), .due = total};
}

bool names_way(std::string_view text) { return !way_of(text).empty(); }

bool share_holds(const ClosingMoney& money, std::string_view text, const Decimal& value) {
  return percentages(text).empty() || share_of(money.own, text, value) || share_of_any(text, money.charges, value);
}

bool bills_nothing(std::string_view text) { return role_of(text) == Role::kSavings; }

bool share_of_brought(const ClosingMoney& money, std::string_view text, const Decimal& value) {
  return share_of_any(text, money.brought, value);
}

namespace {

// The charge and rate a tax line's figure is of, among those not yet taxed.
std::optional<std::pair<Decimal, Decimal>> charge_taxed(const ClosingMoney& money, std::string_view text,
                                                        const Decimal& value) {
  if (share_of(money.own, text, value)) return std::nullopt;
  for (const Decimal& percent : percentages(text)) {
    // At one of the rates its own taxes printed, where they printed any.
    if (!money.own.tax_rates.empty() && !money.own.tax_rates.contains(percent)) continue;
    for (const Decimal& base : money.charges) {
      if (is_share(base, percent, value) && !money.taxed_charges.contains({base, percent})) {
        return std::pair(base, percent);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

bool tax_of_charge(const ClosingMoney& money, std::string_view text, const Decimal& value) {
  return charge_taxed(money, text, value).has_value();
}

void tax_charge(ClosingMoney& money, std::string_view text, const Decimal& value) {
  if (const auto taxed = charge_taxed(money, text, value)) money.taxed_charges.insert(*taxed);
}

std::vector<Decimal> rates_in(std::string_view text) { return percentages(text); }

std::vector<Decimal> terms_shares(std::string_view text) {
  static const Regex terms(
      R"((?i)\b(?:terms|net\s*\d{1,3}|conditions|modalit[ée]s|escompte|discount\s+if\s+paid|2/10)\b)");
  if (!terms.search(text)) return {};
  return percentages(text);
}

bool asks_or_offers(std::string_view text) { return offered_words(text); }

bool part_paid(const ClosingMoney& money) {
  return !money.settled && !money.paid.is_zero() && money.paid < owed(money) && !money.cash;
}

bool figures_of_use(std::string_view text) {
  static const Regex pattern("(?i)" + std::string(kFiguresOfUse));
  return pattern.search(text).has_value();
}

bool bills_charge(std::string_view text) { return role_of(text) == Role::kCharge; }

bool aging_headings(std::string_view text) {
  static const Regex headings(
      R"((?i)^\W*(?:(?:current|courant|total|\d{1,3}\s*[-–]\s*\d{1,3}\s*(?:days|jours)|over\s+\d{2,3}\s*days)"
      R"(|\d{2,3}\s*\+\s*(?:days|jours)|plus\s+de\s+\d{2,3}\s*jours|\d{1,3}\s*(?:days|jours))[\s/|]*){2,}$)");
  return headings.search(text).has_value();
}

bool would_bill(const ClosingMoney& money, const ClosingFigure& figure) {
  if (figure.value <= Decimal()) return false;
  const Role role = role_of(figure.text);
  if (role == Role::kCharge || (role == Role::kExtra && !cash_back_words(figure.text))) return true;
  return (figure.total_label || role == Role::kBalance) && figure.value > owed(money);
}

bool names_payer(const ClosingFigure& figure) { return pays(figure) || role_of(figure.text) == Role::kReturned; }

bool pays(const ClosingFigure& figure) {
  if (figure.paid_label) return true;
  const Role role = role_of(figure.text);
  return role == Role::kTender || role == Role::kCash || role == Role::kApplied;
}

namespace {

std::optional<Settling> settle_figure(ClosingMoney& money, const ClosingFigure& figure);

// The change printed: the cash paid what was due (its rounded cash total where one was
// printed), and the total is settled in cash.
Settling settle_in_cash(ClosingMoney& money) {
  money.due = money.cash_due.value_or(owed(money));
  money.paid = money.due;
  money.added = Decimal();
  money.settled = true;
  money.settled_in_cash = true;
  money.paid_by = "cash";
  money.slip_since = false;
  money.open.reset();
  return Settling::kChange;
}

}  // namespace

namespace {

// Whether the text prints an aging's past-due column ("61-90 days 904.00", "90+ jours
// 137.97") at more than nil, wherever it stands on the line: an older invoice's money.
bool past_due_owed(std::string_view text) {
  // A column named by its days alone ("30 jours 94.10") on a line of an aging's columns.
  static const Regex columns(R"((?i)\b(?:current|courant|\d{1,3}\s*(?:days|jours))\b)");
  if (columns.find_all(text).size() >= 2) {
    static const Regex single(R"((?i)\b\d{1,3}\s*(?:days|jours)\b\s*:?\s*\$?\s*\(?-?\s*(\d[\d,\s]*[.,]\d{2}))");
    for (const Match& match : single.find_all(text)) {
      std::string digits;
      for (const char c : match.str(1)) {
        if (c >= '0' && c <= '9') digits += c;
      }
      if (digits.find_first_not_of('0') != std::string::npos) return true;
    }
  }
  static const Regex column(
      R"((?i)(?:\b\d{1,3}\s*[-–]\s*\d{1,3}|\bover\s+\d{2,3}|\b\d{2,3}\s*\+|\bplus\s+de\s+\d{2,3})\s*(?:days|jours)\b)"
      R"(\s*:?\s*\$?\s*\(?-?\s*([\d,\s]*\d[.,]\d{2}))");
  for (const Match& match : column.find_all(text)) {
    std::string digits;
    for (const char c : match.str(1)) {
      if (c >= '0' && c <= '9') digits += c;
    }
    if (digits.find_first_not_of('0') != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::optional<Settling> settle(ClosingMoney& money, const ClosingFigure& figure) {
  const Decimal value = figure.value.abs();
  if (past_due_owed(figure.text)) return std::nullopt;
  // The row of figures under an aging's headings: nil in every column past due, and the
  // current column its own total.
  if (!money.aging_columns.empty()) {
    const std::vector<bool> columns = std::exchange(money.aging_columns, {});
    const std::vector<MoneyValue> figures = money_values(figure.text);
    if (figures.size() != columns.size()) return std::nullopt;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (columns[c] && !figures[c].value.is_zero()) return std::nullopt;
      if (!columns[c] && figures[c].value.abs() != money.own.total.abs() && !figures[c].value.is_zero()) {
        return std::nullopt;
      }
    }
    return Settling::kNewCharges;
  }
  static const Regex tip(R"((?i)\b(?:tips?|gratuit(?:y|ies)|pourboires?|suggested|sugg[ée]r[ée]s?)\b)");
  if (tip.search(figure.text)) money.tip_words = true;
  // After cash paid it, a card's slip then its amount again is a second payment, under any
  // label ("VISA **** 4421 / PURCHASE / TOTAL 26.25").
  if (money.settled && money.settled_in_cash && money.card_since_cash && figure.value > Decimal() &&
      (value == money.due || money.tenders.contains(value))) {
    return std::nullopt;
  }
  // A tax or the subtotal again, in a sentence too ("Total includes HST of 11.83").
  if (!figure.block_label && figure.value > Decimal() && block_words(figure.text) &&
      (money.own.taxes.contains(value) || (money.own.subtotal && value == money.own.subtotal->abs()))) {
    return Settling::kOwnFigure;
  }
  // The tenders restated together ("TOTAL TENDERED 50.00"), before their change.
  if (!money.paid.is_zero() && money.paid > owed(money) && value == money.paid && figure.value > Decimal()) {
    return Settling::kTenderAgain;
  }
  // The change, whatever its label: the cash less what is due ("REMISE 14.98").
  if (money.cash && !money.settled && figure.value > Decimal() && role_of(figure.text) != Role::kExtra &&
      value == money.paid - money.cash_due.value_or(owed(money))) {
    return settle_in_cash(money);
  }
  const std::optional<std::size_t> card = money.card_at;
  const std::optional<Settling> settled = settle_figure(money, figure);
  if (settled) ++money.read;
  // Beside a stored card's tender, its balance and points go on, billing nothing.
  if (card && money.card_at == card && settled == Settling::kCardBalance) money.card_at = figure.at;
  if (settled) return settled;
  // A stored card has one balance: a second, even of nil, is another card's.
  const Role role = role_of(figure.text);
  if (role == Role::kCardBalance && money.card_balance_read) return std::nullopt;
  // A figure of nil its words name bills nothing, an aging's column of days past due
  // ("31-60 days 0.00") among them; an item at nil may be another's.
  static const Regex aging(
      R"((?i)^\W*(?:\d{1,3}\s*[-–]\s*\d{1,3}|over\s+\d{2,3}|\d{2,3}\s*\+|plus\s+de\s+\d{2,3})\s*(?:days|jours)\b)");
  if (figure.value.is_zero() && (role != Role::kOther || aging.search(figure.text)) && !figure.total_label) {
    return Settling::kNil;
  }
  return std::nullopt;
}

namespace {

std::optional<Settling> settle_figure(ClosingMoney& money, const ClosingFigure& figure) {
  const Decimal value = figure.value.abs();
  // Its own subtotal or a tax again, under their labels: a tax as printed, or the one its
  // total holds over its subtotal ("TAX SUMMARY / HST 13% ON 16.48 2.14").
  if (figure.block_label) {
    const bool subtotal = money.own.subtotal && value == money.own.subtotal->abs();
    const bool held = money.own.subtotal && value == money.own.total.abs() - money.own.subtotal->abs();
    if (subtotal || held || money.own.taxes.contains(value)) return Settling::kOwnFigure;
    // A charge's own tax, billed with it; the amount then due must follow.
    if (figure.value > Decimal() && tax_of_charge(money, figure.text, value)) {
      tax_charge(money, figure.text, value);
      bill_later(money, billed_at(figure, value));
      money.added += value;
      money.charged = true;
      money.settled = false;
      opened(money, figure.at);
      return Settling::kCharge;
    }
    return std::nullopt;
  }
  // A tip guide's line: the share and the total with it, neither billed.
  if (!figure.beside.is_zero() && share_of(money.own, figure.text, figure.beside) &&
      value == money.due + figure.beside) {
    return Settling::kTipSuggested;
  }
  // An amount asked for or offered, neither billed nor paid: a share of the total asked
  // before the work ("50% deposit required to confirm: 3,780.00"), or the total less the
  // discount its terms offer for paying early ("Amount due if paid by 2024-05-20 1,342.44").
  if (figure.value > Decimal() && !money.settled && money.paid.is_zero() && money.added.is_zero() &&
      offered_words(figure.text) && (share_of(money.own, figure.text, value) || early_payment(money, value))) {
    money.offered = true;
    money.offered_amounts.insert(value);
    return Settling::kOffered;
  }
  // The rest of the total after a share asked for, due later ("Balance due on completion
  // 226.00" under a deposit of 226.00 required): asked for too.
  if (money.offered && figure.value > Decimal() && money.paid.is_zero() && money.added.is_zero() &&
      balance_words(figure.text) && money.offered_amounts.contains(money.own.total.abs() - value)) {
    return Settling::kOffered;
  }
  // A guest's share of a bill split evenly ("SPLIT 1 OF 2 37.29", "PARTAGE 2 DE 2 45.99"): the
  // total in as many parts, to the cent; its tender follows.
  // Split by guest, the shares differ: each is less than is still owed, and the last is what
  // is left.
  if (const std::optional<std::pair<int, int>> share = split_share(figure.text);
      share && figure.value > Decimal() && !money.settled && money.added.is_zero() && !money.cash &&
      !money.left_on_card) {
    const auto [part, parts] = *share;
    const Decimal whole = value * Decimal::from_int(parts);
    const Decimal left = owed(money) - money.paid;
    if ((whole - money.due).abs() < Decimal::from_int(parts) * Decimal::from_parts(1, 2) ||
        (part < parts ? value < left : value == left)) {
      money.share_due = value;
      money.paid_before_share = money.paid;
      return Settling::kShare;
    }
  }
  Role role = figure.paid_label ? Role::kApplied : role_of(figure.text);
  // A dated credit under a heading of payments or deposits received is money applied.
  if (role == Role::kOther && money.under_payments && figure.value < Decimal()) role = Role::kApplied;
  // A tender printed as a credit, its way named ("Mastercard ****5521 -1,130.00"): a
  // payment applied, whose balance must follow.
  if (figure.value < Decimal() && (role == Role::kTender || role == Role::kCash) && !way_of(figure.text).empty()) {
    role = Role::kApplied;
  }
  // The cash total a rounding left ("CASH TOTAL 45.55", "TOTAL ARRONDI 13.50"); cash
  // tendered of that amount pays it.
  static const Regex total_word(R"((?i)\btotal\b)");
  const bool totalled = figure.total_label || total_word.search(figure.text).has_value();
  if (money.cash_due && value == *money.cash_due && figure.value > Decimal() && (totalled || role == Role::kRounding)) {
    return Settling::kCashRounding;
  }
  // The cash total rounded to the nickel ("Total comptant 46.00"), its rounding not read.
  if (totalled && (role == Role::kCash || role == Role::kRounding) && figure.value > Decimal() &&
      !money.settled && money.paid.is_zero() && (value - owed(money)).abs() <= kLargestRounding) {
    if (value == owed(money)) return Settling::kTotalAgain;
    money.cash_due = value;
    return Settling::kCashRounding;
  }
  // A credit under a total's label is never the total again, nor money paid.
  if (figure.total_label && !figure.paid_label && figure.value < Decimal()) return std::nullopt;
  // A stored card's balance under a balance's label ("REMAINING BALANCE: $6.38").
  if (figure.total_label && role == Role::kBalance && money.settled && money.card_at &&
      figure.at == *money.card_at + 1 && beside_card(money, figure)) {
    return Settling::kCardBalance;
  }
  if (figure.total_label && role != Role::kApplied && role != Role::kCredit && role != Role::kCash &&
      role != Role::kRounding) {
    if (!figure.beside.is_zero()) {
      // A tip printed before the total's label: the total with it.
      money.added += figure.beside;
      money.charged = false;
    }
    return settle_total(money, figure, value);
  }
  switch (role) {
    case Role::kChange:
      // The change of cash paying a share: the share is paid, the next one's tender follows.
      if (money.share_due && money.cash && value == money.paid - money.paid_before_share - *money.share_due) {
        money.paid = money.paid_before_share + *money.share_due;
        money.cash = false;
        money.share_due.reset();
        if (money.paid < owed(money)) return Settling::kChange;
        return settle_in_cash(money);
      }
      if (money.paid >= owed(money) && value == money.paid - (money.cash_due.value_or(owed(money)))) {
        return settle_in_cash(money);
      }
      return std::nullopt;
    case Role::kRounding:
      // The cash total rounded ("TOTAL ARRONDI 13.50"), its rounding printed or not.
      if (value > kLargestRounding && figure.value > Decimal() && (value - owed(money)).abs() <= kLargestRounding) {
        money.cash_due = value;
        return Settling::kCashRounding;
      }
      if (value > kLargestRounding || value.is_zero()) return std::nullopt;
      money.cash_due = owed(money) + figure.value;
      return Settling::kCashRounding;
    case Role::kExtra:
      if (value.is_zero()) {
        // A slip's nil tip: its total is its share alone.
        money.nil_tip = money.slip_share.has_value();
        return Settling::kNil;
      }
      // A share under a tip's words is suggested: the slip's total may add it.
      if (share_of(money.own, figure.text, value)) {
        money.tip_shares.insert(value);
        return Settling::kTipSuggested;
      }
      if (figure.value < Decimal()) return std::nullopt;
      // A tip or gratuity by percentage must be that share.
      if (!share_holds(money, figure.text, value)) return std::nullopt;
      // A copy adds no money the slip it copies never had.
      if (money.copy_since && !money.extras.contains(value)) return std::nullopt;
      money.extras.insert(value);
      money.added += value;
      // A tip is billed; cash back is no cost.
      if (!cash_back_words(figure.text)) bill_later(money, billed_at(figure, value));
      money.charged = false;
      money.reopened = money.reopened || money.settled;
      money.settled = false;
      opened(money, figure.at);
      return Settling::kTipOrCashBack;
    case Role::kCharge:
    case Role::kPrevious:
      if (figure.value < Decimal()) return std::nullopt;
      if (role == Role::kPrevious) money.brought.insert(value);
      // A charge by percentage must be that share of what it is charged on: of a balance
      // brought, the account's charge, not this document's.
      if (role == Role::kCharge && !share_holds(money, figure.text, value)) {
        if (!share_of_brought(money, figure.text, value)) return std::nullopt;
        money.added += value;
        money.charged = true;
        money.settled = false;
        opened(money, figure.at);
        return Settling::kPreviousBalance;
      }
      if (role == Role::kCharge) {
        // The same charge printed again, after the amount due with it, is another's.
        const std::string line(strip_view(figure.text));
        if (money.charge_lines.contains(line)) return std::nullopt;
        money.charge_lines.insert(line);
        money.charges.insert(value);
        bill_later(money, billed_at(figure, value));
      }
      // Nil brought or billed changes nothing ("Balance Forward 0.00").
      if (value.is_zero()) return role == Role::kCharge ? Settling::kCharge : Settling::kPreviousBalance;
      money.added += value;
      money.charged = true;
      money.settled = false;
      opened(money, figure.at);
      return role == Role::kCharge ? Settling::kCharge : Settling::kPreviousBalance;
    case Role::kBalance:
      // A card's balance beside its tender ("SOLDE RESTANT 4.75", "BALANCE ON CARD 0.00").
      if (figure.value >= Decimal() && money.settled && beside_card(money, figure)) return Settling::kCardBalance;
      // What stays on a card tendered for more than was due: it paid what was due.
      if (money.left_on_card && figure.value > Decimal() && value == *money.left_on_card && beside_card(money, figure)) {
        return paid_leaving_on_card(money);
      }
      return settle_total(money, figure, value);
    case Role::kCardBalance:
      // Read only beside that card's tender.
      // A credit's remainder may print as a credit ("CREDIT REMAINING 29.60").
      if (money.left_on_card && !figure.value.is_zero() && value == *money.left_on_card && beside_card(money, figure)) {
        return paid_leaving_on_card(money);
      }
      if (beside_card(money, figure)) {
        // Beside a credit applied at what was due, what remains of it: the credit paid it.
        if (!money.settled && !money.paid.is_zero() && money.paid == owed(money)) return paid_leaving_on_card(money);
        return Settling::kCardBalance;
      }
      return std::nullopt;
    case Role::kSavings:
      // Savings, points and rewards bill nothing.
      return Settling::kSavings;
    case Role::kReturned: {
      // The payment of that amount printed before it paid nothing: what it paid stands due
      // again, as before it was paid. A cheque's number on both is one cheque.
      const auto payment = money.payments.find(value);
      if (figure.value < Decimal() || payment == money.payments.end()) return std::nullopt;
      const std::optional<std::string> returned = cheque_number(figure.text);
      const std::optional<std::string> paid_by = cheque_number(payment->second);
      if (returned && paid_by && *returned != *paid_by) return std::nullopt;
      // Part paid, then the balance it left: that balance grows by it again.
      if (!money.tenders.contains(value) && money.paid.is_zero() && money.balance_left && !money.settled) {
        money.payments.erase(payment);
        money.due += value;
        money.balance_left = money.due;
        return Settling::kReturned;
      }
      if (!money.tenders.contains(value) || money.paid < value) return std::nullopt;
      money.payments.erase(payment);
      money.paid -= value;
      money.tenders.erase(value);
      money.settled = false;
      money.settled_in_cash = false;
      money.reopened = false;
      money.paid_by.clear();
      if (money.paid.is_zero()) money.open.reset();
      return Settling::kReturned;
    }
    case Role::kApplied:
    case Role::kCredit:
      // Money applied by percentage (a holdback, a discount) must be that share.
      if (!block_words(figure.text) && !share_holds(money, figure.text, value)) return std::nullopt;
      return settle_tender(money, figure, value, role);
    case Role::kCash:
    case Role::kTender:
      return settle_tender(money, figure, value, role);
    case Role::kNewCharges:
      if (figure.value >= Decimal() && value == money.own.total.abs()) return Settling::kNewCharges;
      // The account's balance with this invoice ("Account balance after this invoice").
      if (balance_words(figure.text)) return settle_total(money, figure, value);
      return std::nullopt;
    case Role::kOther:
      break;
  }
  // A share is a suggested tip only under a tip's words: a service charge or a discount by
  // percentage is money that must add up as such.
  if (money.tip_words && share_of(money.own, figure.text, value)) {
    money.tip_shares.insert(value);
    return Settling::kTipSuggested;
  }
  if (figure.value < Decimal()) return std::nullopt;
  if (money.settled && money.tenders.contains(value)) return Settling::kTenderAgain;
  if (value == money.due && money.added.is_zero() && (money.paid.is_zero() || money.settled)) {
    return Settling::kTotalAgain;
  }
  return std::nullopt;
}

}  // namespace

}  // namespace cw::documents::internal
