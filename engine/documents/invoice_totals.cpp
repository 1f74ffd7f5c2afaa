#include "engine/documents/invoice_totals.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <tuple>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"
#include "engine/documents/after_close.h"
#include "engine/documents/internal/closing_money.h"
#include "engine/documents/internal/closing_reading.h"
#include "engine/documents/invoice_text.h"
#include "engine/documents/registration.h"
#include "engine/documents/suppliers.h"
#include "engine/documents/text.h"

namespace cw::documents {
namespace {

// The rank of the bare "Total" among the total labels.
constexpr std::size_t kBareTotalRank = 7;
constexpr std::size_t kAmountPaidRank = 8;  // a payment under a total's label: it settles, it restates nothing

const std::array<Regex, 9>& total_labels() {
  static const std::array<Regex, 9> labels = {
      Regex(R"((?i)\btotal\s+amount\s+due\b)"),
      Regex(R"((?i)\bbalance\s+due\b)"),
      Regex(R"((?i)\btotal\s+invoice\b|\binvoice\s+total\b)"),
      Regex(R"((?i)\bamount\s+due\b|\btotal\s+due\b)"),
      Regex(R"((?i)\bgrand\s+total\b)"),
      Regex(R"((?i)\btotal\s+current\s+charges\b)"),
      Regex(R"((?i)\btotal\s+amount\b)"),
      Regex(R"((?i)(?<![a-z-])total\b(?!\s*(?:gst|hst|pst|qst|tps|tvq|tax)))"),
      Regex(R"((?i)\bamount\s+paid\b)"),
  };
  return labels;
}

const Regex& subtotals_heading() {
  static const Regex pattern(R"((?i)sub[\s-]*totals\s*:)");
  return pattern;
}

const std::array<std::pair<TaxName, Regex>, 5>& tax_labels() {
  static const std::array<std::pair<TaxName, Regex>, 5> labels = {{
      {TaxName::kGstHst, Regex(R"((?i)\bg\.?s\.?t\.?\s*/\s*h\.?s\.?t\.?\b|\bh\.?s\.?t\.?\s*/\s*g\.?s\.?t)")},
      // TPS is the GST's French name, TVQ the QST's.
      {TaxName::kGst, Regex(R"((?i)\bg\.?s\.?t\.?\b|\bt\.?p\.?s\.?\b)")},
      {TaxName::kHst, Regex(R"((?i)\bh\.?s\.?t\.?\b)")},
      {TaxName::kPst, Regex(R"((?i)\bp\.?s\.?t\.?\b)")},
      {TaxName::kQst, Regex(R"((?i)\bq\.?s\.?t\.?\b|\bt\.?v\.?q\.?\b)")},
  }};
  return labels;
}

const Regex& rate_pattern() {
  static const Regex pattern(R"((?i)^[\s:]*(?:at\s+|@\s*)?\d{1,2}(?:\.\d{1,3})?\s*%)");
  return pattern;
}

const Regex& rate_base_pattern() {
  static const Regex pattern(
      R"((?i)^\s*(?:\(\s*(?:[A-Z]{2,3})?\$?\s?(?:\d{1,3}(?:,\d{3})+|\d+)?\.\d{2}\s*\)|(?:on|of)\s+(?:[A-Z]{2,3})?\$?\s?(?:\d{1,3}(?:,\d{3})+|\d+)?\.\d{2}(?![\d.])))");
  return pattern;
}

const Regex& note_open() {
  static const Regex pattern(R"(\(\s*\W*$)");
  return pattern;
}

Bound bound_on_line(const MoneyValue& figure, const std::vector<Line>& lines, std::size_t position) {
  return Bound{.value = figure.value,
               .line = lines[position],
               .raw = std::string(strip(figure.match.text())),
               .position = position};
}

// A figure standing alone on the next line of the same page.
std::optional<Bound> figure_below(const std::vector<Line>& lines, std::size_t position) {
  const std::size_t next = position + 1;
  if (next >= lines.size() || lines[next].page != lines[position].page) return std::nullopt;
  const std::optional<Decimal> value = money_only(lines[next].text);
  if (!value) return std::nullopt;
  return Bound{.value = *value, .line = lines[next], .raw = std::string(strip(lines[next].text)), .position = next};
}

// Whether the text before a figure ends in a group of digits and one blank: the figure
// is then the tail of a number grouped by spaces ("Total 1 840.00" is no total of 840.00).
bool grouped_before(std::string_view before) {
  static const Regex pattern(R"((?:^|[^\d.,])\d{1,3} $)");
  return pattern.search(before).has_value();
}

// The mark a figure is printed with to say which way it goes: a credit ("105.00 CR", a
// trailing minus), a debit ("105.00 DR") or parentheses; a leading minus is the
// figure's own sign.
enum class SignMark : int { kNone = 0, kCredit = 1, kDebit = 2, kParentheses = 3 };

// A dash before or after a figure saying it is a credit: an en dash or the minus sign.
bool credit_dash(std::string_view text, bool at_end) {
  for (const std::string_view dash : {std::string_view("\u2013"), std::string_view("\u2212")}) {
    if (at_end ? text.ends_with(dash) : text.starts_with(dash)) return true;
  }
  return false;
}

bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

SignMark sign_mark(std::string_view text, const MoneyValue& figure) {
  if (text[figure.match.match.start()] == '(') return SignMark::kParentheses;
  // Before it: "CR 105.00", or a dash touching it or set apart by a blank.
  std::string_view before = text.substr(0, figure.match.match.start());
  while (!before.empty() && (before.back() == ' ' || before.back() == '\t')) before.remove_suffix(1);
  if (credit_dash(before, true)) return SignMark::kCredit;
  if (before.size() >= 2 && to_upper(before.substr(before.size() - 2)) == "CR" &&
      (before.size() == 2 || !letter(before[before.size() - 3]))) {
    return SignMark::kCredit;
  }
  std::string_view after = text.substr(figure.match.match.end());
  if (!after.empty() && after.front() == '-') return SignMark::kCredit;
  if (credit_dash(after, false)) return SignMark::kCredit;
  while (!after.empty() && (after.front() == ' ' || after.front() == '\t')) after.remove_prefix(1);
  // A minus or a dash set apart from it by a blank, ending the text: "105.00 -".
  if (!after.empty() && (after.front() == '-' || credit_dash(after, false))) {
    const std::size_t mark = after.front() == '-' ? 1 : 3;
    if (strip(after.substr(mark)).empty()) return SignMark::kCredit;
  }
  // "105.00 CREDIT", "105.00 Crédit".
  const std::vector<std::string> words =
      split_whitespace(name_key(after.substr(0, std::min<std::size_t>(after.size(), 12))));
  if (!words.empty() && words.front() == "CREDIT") return SignMark::kCredit;
  if (after.size() < 2 || (after.size() > 2 && letter(after[2]))) return SignMark::kNone;
  const std::string mark = to_upper(after.substr(0, 2));
  if (mark == "CR") return SignMark::kCredit;
  if (mark == "DR") return SignMark::kDebit;
  return SignMark::kNone;
}

// The figure as the page means it: a credit printed with its mark is negative.
Decimal signed_value(std::string_view text, const MoneyValue& figure) {
  return sign_mark(text, figure) == SignMark::kCredit ? -figure.value.abs() : figure.value;
}

// The figure a label ending at byte `end` of its line prints; none where the figure
// after it is the tail of a number grouped by spaces, which the label does not say. A
// credit marked after the figure ("105.00 CR", "105.00-") is read negative.
std::optional<Bound> figure_after(const std::vector<Line>& lines, std::size_t position, std::size_t end) {
  const std::string_view rest = std::string_view(lines[position].text).substr(end);
  const std::vector<MoneyValue> figures = money_values(rest);
  if (!figures.empty()) {
    if (grouped_before(rest.substr(0, figures.front().match.match.start()))) return std::nullopt;
    Bound bound = bound_on_line(figures.front(), lines, position);
    bound.value = signed_value(rest, figures.front());
    return bound;
  }
  return figure_below(lines, position);
}

// As figure_after, with a printed rate and its base skipped, and two figures
// side by side after the label left undecided.
Binding tax_figure(const std::vector<Line>& lines, std::size_t position, std::size_t end) {
  std::string rest = lines[position].text.substr(end);
  if (const std::optional<Match> rate = rate_pattern().search(rest)) {
    rest = rest.substr(rate->end());
    if (const std::optional<Match> base = rate_base_pattern().search(rest)) rest = rest.substr(base->end());
  }
  const std::vector<MoneyValue> figures = money_values(rest);
  if (figures.size() >= 2) {
    const std::size_t from = figures[0].match.match.end();
    const std::size_t to = figures[1].match.match.start();
    const std::string_view between = std::string_view(rest).substr(from, to - from);
    if (std::all_of(between.begin(), between.end(), [](char c) { return c == ' ' || c == '$'; })) return AMBIGUOUS;
  }
  if (!figures.empty()) {
    if (grouped_before(std::string_view(rest).substr(0, figures.front().match.match.start()))) {
      return std::monostate{};
    }
    return bound_on_line(figures.front(), lines, position);
  }
  if (std::optional<Bound> below = figure_below(lines, position)) return *std::move(below);
  return std::monostate{};
}

// Lines no total label may bind on.
std::vector<bool> passed_over_for_totals(const std::vector<Line>& lines, bool account) {
  std::vector<bool> passed(lines.size(), false);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& text = lines[i].text;
    passed[i] = not_a_total().search(text) || subtotal_label().search(text) || (account && account_due().search(text));
  }
  return passed;
}

// The positive figure a label binds on the line, or none.
std::optional<Bound> positive_total(const Regex& label, const std::vector<Line>& lines, std::size_t position) {
  const std::optional<Match> found = label.search(lines[position].text);
  if (!found) return std::nullopt;
  std::optional<Bound> bound = figure_after(lines, position, found->end());
  if (!bound || bound->value <= Decimal()) return std::nullopt;
  return bound;
}

}  // namespace

const Regex& subtotal_label() {
  // "Sous-total" is the French subtotal.
  static const Regex pattern(R"((?i)\b(?:sub|sous)\s*-?\s*total\b)");
  return pattern;
}

const Regex& not_a_total() {
  static const Regex pattern(
      R"((?i)pre[\s-]*discount|pre[\s-]*tax|before\s+tax|avant\s+taxes?|hors\s+taxes?|total\s+excl(?:uding|\.)?\s*tax|page\s+total|total\s+discount|mdse\s+sub|sub[\s-]*totals?\s*:|total\s+savings|total\s+usage|total\s+units|previous\s+balance|balance\s+forward|card\s+balance|amount\s+of\s+payment|total\s+g\.?s\.?t|total\s+h\.?s\.?t|total\s+tax|last\s+bill|total\s+items?|total\s+qty|total\s+quantity|total\s+weight)"
      // What a cash tender pays after rounding settles the total; it is none itself.
      R"(|\bcash\s+total|\bround(?:ed|ing)\s+total|\btotal\s+round(?:ed|ing)|\btotal\s+arrondi|\btotal\s+comptant)");
  return pattern;
}

const Regex& gst_regno() {
  static const Regex pattern(
      R"((?i)\b[gh]\.?s\.?t\.?(?:\s*/\s*h\.?s\.?t\.?)?\s*(?:#|no\b\.?|num|number|reg|registration|acct|account|bn\b)|[gh]\.?s\.?t\.?[\s_]*R\s*\d{5,}|\b\d{9}\s*R[TP]\s*\d{4}\b)");
  return pattern;
}

const Regex& account_due() {
  static const Regex pattern(R"((?i)\bamount\s+due\b|\bbalance\s+due\b|\btotal\s+due\b)");
  return pattern;
}

namespace {

const Regex& cash_back() {
  static const Regex pattern(R"((?i)\bcash\s*back\b|\bcashback\b)");
  return pattern;
}

// Whether a total is the one before it with the cash a debit card drew printed between
// them added ("TOTAL 21.91", "CASH BACK 40.00", "TOTAL 61.91"): the tender's, not the
// sale's.
bool with_cash_back(const std::vector<Line>& lines, const Bound& earlier, const Bound& later) {
  for (std::size_t i = earlier.position + 1; i < later.position && i < lines.size(); ++i) {
    const std::optional<Match> label = cash_back().search(lines[i].text);
    if (!label) continue;
    const std::vector<MoneyValue> figures = money_values(std::string_view(lines[i].text).substr(label->end()));
    if (figures.size() == 1 && later.value == earlier.value + figures.front().value) return true;
  }
  return false;
}

}  // namespace

std::vector<Bound> total_hits(const std::vector<Line>& lines, bool account) {
  const std::vector<bool> passed = passed_over_for_totals(lines, account);
  for (const Regex& label : total_labels()) {
    std::vector<Bound> hits;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (passed[i]) continue;
      std::optional<Bound> bound = positive_total(label, lines, i);
      if (!bound) continue;
      if (!hits.empty() && with_cash_back(lines, hits.back(), *bound)) continue;
      hits.push_back(*std::move(bound));
    }
    if (!hits.empty()) return hits;
  }
  return {};
}

Binding find_total(const std::vector<Line>& lines, bool account) {
  std::vector<Bound> hits = total_hits(lines, account);
  if (hits.empty()) return std::monostate{};
  for (const Bound& hit : hits) {
    if (hit.value != hits.front().value) return AMBIGUOUS;
  }
  return std::move(hits.back());
}

std::vector<std::pair<int, Bound>> printed_totals(const std::vector<Line>& lines, bool account) {
  const std::vector<bool> passed = passed_over_for_totals(lines, account);
  std::vector<std::pair<int, Bound>> totals;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (passed[i]) continue;
    for (std::size_t rank = 0; rank < total_labels().size(); ++rank) {
      if (std::optional<Bound> bound = positive_total(total_labels()[rank], lines, i)) {
        totals.emplace_back(static_cast<int>(rank), *std::move(bound));
        break;
      }
    }
  }
  return totals;
}

std::vector<std::pair<Bound, std::size_t>> find_subtotals(const std::vector<Line>& lines,
                                                          const std::optional<Decimal>& ceiling) {
  std::vector<std::pair<Bound, std::size_t>> subtotals;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<Match> label = subtotal_label().search(lines[i].text);
    if (!label || subtotals_heading().search(lines[i].text)) continue;
    std::optional<Bound> bound = figure_after(lines, i, label->end());
    if (bound && (!ceiling || bound->value <= *ceiling)) subtotals.emplace_back(*std::move(bound), i);
  }
  return subtotals;
}

Taxes find_taxes(const std::vector<Line>& lines, const std::optional<Decimal>& ceiling, std::size_t start,
                 std::optional<std::size_t> stop) {
  Taxes taxes;
  const auto is_bound = [&taxes](TaxName name) {
    return std::any_of(taxes.bound.begin(), taxes.bound.end(),
                       [name](const auto& entry) { return entry.first == name; });
  };
  if (lines.empty()) return taxes;
  const std::size_t last = std::min(stop.value_or(lines.size() - 1), lines.size() - 1);
  for (std::size_t i = start; i <= last; ++i) {
    const std::string& text = lines[i].text;
    // A provincial registration printed alone is no tax ("PST No. PST-1234-5678"); printed
    // beside its tax's figure, the figure is read ("TVQ no 1213998804 TQ0001 2.17").
    static const Regex provincial_regno(R"((?i)\b(?:pst|qst|tvq|rst)\s*(?:#|no\b\.?|n[°º]|num|number|reg|registration))");
    if (gst_regno().search(text) ||
        ((provincial_regno.search(text) || internal::provincial_pattern().search(text)) && amounts(text).empty())) {
      continue;
    }
    std::optional<TaxName> name;
    std::optional<Match> label;
    for (const auto& [entry, pattern] : tax_labels()) {
      label = pattern.search(text);
      if (label) {
        name = entry;
        break;
      }
    }
    if (!name) continue;
    if (is_bound(*name)) continue;
    if ((name == TaxName::kGst || name == TaxName::kHst) && is_bound(TaxName::kGstHst)) continue;
    if (note_open().search(std::string_view(text).substr(0, label->start()))) continue;
    Binding figure = tax_figure(lines, i, label->end());
    if (is_ambiguous(figure)) {
      taxes.ambiguous.push_back(*name);
    } else if (const Bound* bound = bound_of(figure); bound && (!ceiling || bound->value <= *ceiling)) {
      taxes.bound.emplace_back(*name, *bound);
    } else {
      taxes.unread.push_back(*name);
    }
  }
  std::erase_if(taxes.unread, is_bound);
  return taxes;
}

namespace {

// What a line printing money is to its document: its total (under any total label), a
// subtotal, a tax, or anything else (an item, a deposit, a tender).
enum class MoneyKind : int { kTotal = 0, kSubtotal = 1, kTax = 2, kItem = 3 };

struct MoneyLine {
  MoneyKind kind;
  // As the money lexis reads it: a total's figure after its label, any other line's last
  // figure; none where the figure is printed in a form it does not read ("80,00 $").
  std::optional<Decimal> value;
  std::size_t line;       // on its page
  bool included = false;  // a tax said to be included in a total ("HST included 2.87")
  int tax = -1;           // a tax's kind: its label's place among the tax labels, or theirs all for "Tax"
  bool tender = false;    // it names a tender or a payment ("VISA", "Cash", "Amount paid")
  // What a total's line prints before its label ("15% Tip 4.49 Total 34.39"), magnitudes.
  Decimal before_label;
  bool doubled = false;   // one label twice, each with its figure: two documents side by side
  // Its figure is printed with a mark of which way it goes ("CR", "DR", a trailing minus,
  // parentheses): never the same figure as one printed without.
  bool marked = false;
  bool credit = false;  // that mark says it is a credit ("CR", "CREDIT", a minus or a dash)
  // A fee the terms state ("1.5% per month, minimum $25.00", "Returned cheques: $45.00"):
  // no money of the document's once its total is printed.
  bool terms_fee = false;
  // Its label says it brings a figure on from an earlier page or sends it to the next:
  // always (a balance forward), or where the figure is the items above it ("Report").
  enum class Carry : int { kNo = 0, kAlways = 1, kWhereEqual = 2 } carry = Carry::kNo;
};

// What an item's label says of its figure, in one pattern: it brings a figure on always
// (a balance forward) or where the figure is the items above it ("À reporter",
// "Report", "Carried forward"); or it states a fee of the terms: a floor ("minimum
// $25.00"), a rate ("1.5% per month"), a returned payment's fee, or a fee or charge
// named as a term is (late, overdue, interest, a colon after it). A fee or charge
// billed ("Delivery fee 15.00") is none.
// Whether an item's text holds a word `item_label` may read: most do not, and the
// pattern is dear to run on every line.
bool may_say_more(std::string_view text) {
  static constexpr std::array<std::string_view, 15> kWords = {
      "balance", "solde", "forward", "report", "carried", "brought", "page", "/f", "min",
      "interest", "nsf", "%", "returned", "fee", "charge"};
  const std::string lower = to_lower(text);
  return std::any_of(kWords.begin(), kWords.end(),
                     [&](std::string_view word) { return lower.find(word) != std::string::npos; }) ||
         lower.find("frais") != std::string::npos;
}

const Regex& item_label() {
  static const Regex pattern(
      R"((?i)(?P<always>\bprevious\s+balance\b|\bbalance\s+(?:brought\s+)?forward\b|\bsolde\s+ant[ée]rieur\b))"
      R"(|(?P<equal>\b(?:carried|brought)\s+(?:forward|over)\b|(?<![A-Za-z])(?:[àÀaA]\s+)?report(?:er|[ée])?\b)"
      R"(|\bpage\s+total\b|\bfrom\s+(?:previous|last)\s+page\b|\b[bc]/f\b|\bforward(?:ed)?\b))"
      R"(|(?P<fee>\bminimum\b|\bmin\.|\bminimaux\b|\binterest\b|\bnsf\b)"
      R"(|\d\s*%\s*(?:per|a|an|each|/|par)\s*(?:month|annum|year|yr|mo|mois|an)\b)"
      R"(|\breturned\s+(?:cheques?|checks?|payments?|items?)\b)"
      R"(|\b(?:late|overdue|admin(?:istration|istrative)?|collection|penalty)\b.*\b(?:fees?|charges?)\b)"
      R"(|\b(?:fees?|charges?|frais)\s*:))");
  return pattern;
}

const Regex& tax_line() {
  static const Regex pattern(R"((?i)\btax(?:es)?\b)");
  return pattern;
}

const Regex& tender_word() {
  static const Regex pattern(
      R"((?i)\b(?:visa|master\s?card|mc|amex|american\s+express|debit|d[ée]bit|interac|cash|comptant|cheque|ch[èe]que)"
      R"(|check|card|carte|credit|cr[ée]dit|gift|tender(?:ed)?|payment|paiement|paid|pay[ée]e?|amount|montant)"
      R"(|e-?transfer|apple\s+pay|google\s+pay|purchase|sale|achat|vente|deposit|d[ée]p[ôo]t)\b)");
  return pattern;
}

// Whether a label prints twice on the line, each time with a figure after it before the
// next: two documents printed side by side share their lines.
bool twice_with_figures(const Regex& label, std::string_view text) {
  const std::vector<Match> found = label.find_all(text);
  std::size_t with_figure = 0;
  for (std::size_t i = 0; i < found.size(); ++i) {
    const std::size_t to = i + 1 < found.size() ? found[i + 1].start() : text.size();
    if (!amounts(text.substr(found[i].end(), to - found[i].end())).empty()) ++with_figure;
  }
  return with_figure >= 2;
}

const Regex& tax_included() {
  static const Regex pattern(R"((?i)\bincl(?:\.|ud(?:ed|es|ing))?\b|\bincluse?s?\b|\bcompris(?:e|es)?\b)");
  return pattern;
}

// The kind a line's own label gives the money it prints, and where a total's label ends.
// A statement of account's amount due binds no total, but it ends the statement's money
// all the same: where documents part is read alike whatever the file prints.
std::optional<std::pair<MoneyKind, std::size_t>> label_of(const std::string& text) {
  const bool passed = not_a_total().search(text) || subtotal_label().search(text);
  if (!passed) {
    for (const Regex& label : total_labels()) {
      if (const std::optional<Match> found = label.search(text)) return std::pair{MoneyKind::kTotal, found->end()};
    }
  }
  if (subtotal_label().search(text)) return std::pair{MoneyKind::kSubtotal, std::size_t{0}};
  if (gst_regno().search(text)) return std::nullopt;
  const bool tax = tax_line().search(text) ||
                   std::any_of(tax_labels().begin(), tax_labels().end(),
                               [&](const auto& entry) { return entry.second.search(text).has_value(); });
  if (tax) return std::pair{MoneyKind::kTax, std::size_t{0}};
  return std::nullopt;
}

const Regex& credit_label() {
  static const Regex pattern(R"((?i)^\W*(?:total\s+)?cr[ée]dit\b(?!\s*(?:card|note|memo)))");
  return pattern;
}

// Whether a line's last figure is a credit so marked after it, and nothing follows the
// mark ("105.00 CREDIT", "105.00 -"): a money line, though no amount column reads it.
bool ends_in_credit(const std::string& text) {
  const std::vector<MoneyValue> figures = amounts(text);
  if (figures.empty() || sign_mark(text, figures.back()) != SignMark::kCredit) return false;
  const std::vector<std::string> after =
      split_whitespace(std::string_view(text).substr(figures.back().match.match.end()));
  return after.size() <= 1;
}

// Whether a fee's figure is stated in the terms' words, not billed: a floor ("minimum
// $25.00"), a rate on its line ("1.5% per month"), or a term's label and colon before it
// ("Returned cheques: $45.00"), with no date and no other number on the line. A fee
// billed as an item, its figure in the amount column with a date or a reference
// ("Returned cheque fee (cheque 221) 45.00"), is money.
bool stated_in_terms(const std::string& text, const MoneyValue& figure) {
  static const Regex floor_before(R"((?i)\b(?:minimum|min\.|minimaux)\s*(?:of\s+|de\s+)?$)");
  static const Regex colon_before(R"(:\s*$)");
  static const Regex rate(R"(\d+(?:[.,]\d+)?\s*%)");
  const std::string_view before = std::string_view(text).substr(0, figure.match.match.start());
  const bool stated = floor_before.search(before) || colon_before.search(before) || rate.search(before);
  if (!stated || dates_in(text).next()) return false;
  std::string rest(text);
  for (std::size_t i = figure.match.match.start(); i < figure.match.match.end(); ++i) rest[i] = ' ';
  rest = rate.replace(rest, " ");
  // The number of the clause that states it ("3. Returned cheques: $45.00") is none.
  static const Regex clause(R"(^\s*\(?\d{1,2}[.)]\s)");
  rest = clause.replace(rest, " ");
  return std::none_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The page's money lines in reading order: each line ending in a money figure or whose
// label binds one after it (whatever stands after the figure, "TOTAL $115.00 CDN"), with
// the kind its label gives it, or the label of the line above where that label prints
// no figure and this line prints one alone (a column-laid totals block).
std::vector<MoneyLine> money_lines(const std::vector<Line>& page) {
  std::vector<MoneyLine> found;
  // The label of the line above where it printed no figure; an item's kind where none.
  MoneyKind above = MoneyKind::kItem;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const std::string& text = page[i].text;
    const std::optional<std::pair<MoneyKind, std::size_t>> label = label_of(text);
    const std::vector<MoneyValue> after_label =
        label ? amounts(std::string_view(text).substr(label->second)) : std::vector<MoneyValue>{};
    if (after_label.empty() && !ends_in_money(text) && !ends_in_credit(text)) {
      above = label && amounts(text).empty() ? label->first : MoneyKind::kItem;
      continue;
    }
    MoneyLine line{.kind = label ? label->first : MoneyKind::kItem,
                   .value = std::nullopt,
                   .line = i,
                   .included = tax_included().search(text).has_value(),
                   .tender = tender_word().search(text).has_value(),
                   .before_label = Decimal(),
                   .doubled = twice_with_figures(total_labels()[kBareTotalRank], text) ||
                              twice_with_figures(subtotal_label(), text) ||
                              std::any_of(tax_labels().begin(), tax_labels().end(), [&](const auto& entry) {
                                return twice_with_figures(entry.second, text);
                              })};
    if (line.kind == MoneyKind::kTax) {
      const auto named = std::find_if(tax_labels().begin(), tax_labels().end(),
                                      [&](const auto& entry) { return entry.second.search(text).has_value(); });
      line.tax = static_cast<int>(named - tax_labels().begin());
    }
    if (label && line.kind == MoneyKind::kTotal) {
      if (!after_label.empty()) {
        const std::string_view rest = std::string_view(text).substr(label->second);
        line.value = signed_value(rest, after_label.front());
        const SignMark mark = sign_mark(rest, after_label.front());
        line.marked = mark != SignMark::kNone;
        line.credit = mark == SignMark::kCredit;
      }
      for (const MoneyValue& figure : amounts(std::string_view(text).substr(0, label->second))) {
        line.before_label += figure.value.abs();
      }
    } else if (!label && above != MoneyKind::kItem && money_only(text)) {
      line.kind = above;
      line.value = money_only(text);
      line.marked = text.find('(') != std::string::npos;
    } else if (const std::vector<MoneyValue> figures = amounts(text); !figures.empty()) {
      line.value = signed_value(text, figures.back());
      const SignMark mark = sign_mark(text, figures.back());
      line.marked = mark != SignMark::kNone;
      line.credit = mark == SignMark::kCredit;
      if (line.kind == MoneyKind::kItem) {
        if (const std::optional<Match> said = may_say_more(text) ? item_label().search(text) : std::nullopt) {
          if (said->matched("always")) {
            line.carry = MoneyLine::Carry::kAlways;
          } else if (said->matched("equal")) {
            line.carry = MoneyLine::Carry::kWhereEqual;
          } else {
            line.terms_fee =
                said->start() < figures.back().match.match.start() && stated_in_terms(text, figures.back());
          }
        }
      }
    }
    // A figure under a credit's own label ("Credit 105.00", "Total Credit 105.00") is a
    // credit, unless the credit is the card's kind ("VISA CREDIT").
    if (!line.credit && line.value && credit_label().search(text) && !names_card(text)) {
      line.credit = true;
      line.marked = true;
      line.value = -line.value->abs();
    }
    found.push_back(line);
    above = MoneyKind::kItem;
  }
  return found;
}

// Whether a line prints, after a column of other words, a column opening with a bare total
// label and its figure ("2024-05-10 14:32 STORE 12 <gap> TOTAL 42.00"): no head box prints
// its amount due so, a slip beside the head does.
bool bare_total_beside(const Line& line) {
  const std::string gapped = gapped_text(line);
  const std::size_t gap = gapped.find('\t');
  if (gap == std::string::npos || strip(std::string_view(gapped).substr(0, gap)).empty()) return false;
  const std::string_view first = std::string_view(gapped).substr(0, gap);
  if (amounts(first).size() > 0) return false;
  for (const Regex& label : total_labels()) {
    if (label.search(first)) return false;
  }
  const std::string_view rest = strip(std::string_view(gapped).substr(gap + 1));
  const std::optional<Match> bare = total_labels()[kBareTotalRank].search(rest);
  if (!bare || strip(rest.substr(0, bare->start())).size() > 0) return false;
  for (std::size_t rank = 0; rank < kBareTotalRank; ++rank) {
    if (total_labels()[rank].search(rest)) return false;
  }
  return !amounts(rest.substr(bare->end())).empty();
}

// What one page prints of whose document it is, of where it stands, and its money.
struct PageRead {
  IdentityMarks identity;
  std::vector<std::string> registrations;  // as printed, check digit or not
  PageMarks marks;
  std::set<Decimal> totals;  // the figures its total labels bind
  std::vector<MoneyLine> money;
  int page = 0;
  // Each line naming a business alone, as a masthead prints it: (its line, its name key).
  std::vector<std::pair<std::size_t, std::string>> mastheads;
  // Each line whose heading names a kind of document: (its line, the kind).
  std::vector<std::pair<std::size_t, TitledKind>> titles;
};

// How many lines under a remittance label name the payee: its name, its address.
constexpr int kPayeeLines = 3;

PageRead read_page(const std::vector<Line>& page, bool account) {
  std::vector<std::string> texts;
  texts.reserve(page.size());
  for (const Line& line : page) texts.push_back(line.text);
  PageRead read{.identity = identity_marks(page, account),
                .registrations = printed_registrations(texts),
                .marks = page_marks(page),
                .totals = {},
                .money = money_lines(page),
                .page = page.empty() ? 0 : page.front().page};
  for (const auto& [rank, bound] : printed_totals(page, account)) read.totals.insert(bound.value);
  // A total printed with a mark of which way it goes is no repeat of one printed without.
  for (const MoneyLine& line : read.money) {
    if (line.kind != MoneyKind::kTotal || !line.marked || !line.value) continue;
    const bool unmarked_too = std::any_of(read.money.begin(), read.money.end(), [&](const MoneyLine& other) {
      return other.kind == MoneyKind::kTotal && !other.marked && other.value == line.value;
    });
    if (!unmarked_too) read.totals.erase(*line.value);
  }
  int under_payee = 0;  // lines under a remittance label, the payee's name and address
  for (std::size_t i = 0; i < page.size(); ++i) {
    LineHead head = head_of(page[i]);
    if (payee_below(page[i].text)) {
      under_payee = kPayeeLines;
    } else if (under_payee > 0) {
      --under_payee;
      head.masthead.reset();
    }
    if (head.masthead) read.mastheads.emplace_back(i, *std::move(head.masthead));
    if (head.title) read.titles.emplace_back(i, *head.title);
  }
  return read;
}

bool any_of_kind(const std::vector<MoneyLine>& money, std::initializer_list<MoneyKind> kinds) {
  return std::any_of(money.begin(), money.end(), [&](const MoneyLine& line) {
    return std::find(kinds.begin(), kinds.end(), line.kind) != kinds.end();
  });
}

// Whether the first money line after the items from `m` on is a tax of a kind the block
// has not printed: the items are fees printed between two of its taxes.
bool tax_next(const std::vector<MoneyLine>& money, std::size_t m, const std::set<int>& printed) {
  while (m < money.size() && money[m].kind == MoneyKind::kItem) ++m;
  return m < money.size() && money[m].kind == MoneyKind::kTax && !printed.contains(money[m].tax);
}

// Whether a subtotal of `sum` follows the money line `m` before any total.
bool subtotal_next(const std::vector<MoneyLine>& money, std::size_t m, const Decimal& sum) {
  for (++m; m < money.size() && money[m].kind != MoneyKind::kTotal; ++m) {
    if (money[m].kind == MoneyKind::kSubtotal) return money[m].value && *money[m].value == sum;
  }
  return false;
}

// Where a document's money ends: the page printing its total after its other money.
struct Close {
  std::set<Decimal> totals;      // every total that page prints, the closing one among them
  std::optional<Decimal> total;  // the one it closed at
  bool bare = false;             // that page printed no subtotal and no tax
};

// The pages of one document so far: everything they print of whose it is, the name keys
// of its first page's lines, which a later page's masthead and head must be among, and
// how far its money has gone.
struct Stretch {
  IdentityMarks identity;
  std::vector<std::string> registrations;
  std::set<Decimal> totals;
  bool figures = false;
  std::optional<TitledKind> title;
  std::string first_page;  // each line's name key between bars: " A B | C D "
  std::string own_page;    // the same, the lines naming the party it is addressed to aside
  int pages = 0;
  bool other_money = false;  // an item, a subtotal or a tax since it began
  std::optional<Close> close;
  std::set<Decimal> total_figures;  // every figure its money lines print under a total label
  bool taxed = false;               // it printed a tax (not one said to be included)
  // Totals printed before any other money, with their pages: a head box, which the
  // document's own total must print again.
  std::vector<std::pair<Decimal, int>> head_totals;
  // The page of a head total its document did not close at: another document's.
  std::optional<int> head_apart;
  // A bare total printed beside its head before its other money: another document's.
  bool side_total = false;
  // Its one totals block: a subtotal printed, then a tax (not one said to be included)
  // after it, and what the block sums to so far (a subtotal printed again with the tax
  // added is the same block's).
  bool subtotaled = false;
  bool blocked = false;
  Decimal block_sum;
  Decimal groups;             // its subtotals before the tax, added up
  bool groups_taxed = false;  // a tax charged on its groups so far, before the next group
  std::set<int> block_taxes;  // the kinds of tax it printed
  // Its items (money lines other than totals, subtotals, taxes, payments and figures
  // carried from page to page) until its subtotal, or its first total where it prints
  // none: their sum, their count, and the sum and count before each later page began.
  Decimal items;
  std::size_t item_count = 0;
  std::size_t priced_count = 0;  // those of them printing more than nil: nil items make nothing
  std::size_t item_units = 0;    // their quantities where printed, one each otherwise
  bool items_unread = false;  // an item the lexis does not read: the sum proves nothing
  bool summed = false;        // its subtotal (or first total) was printed
  std::map<Decimal, std::pair<int, std::size_t>> items_before_page;  // (page, items printing more than nil)
  // The page from which its items alone make its subtotal, the pages before printing
  // items of their own: another document starts there.
  std::optional<int> apart_before;
  bool money_tied = false;  // the items of all its pages made its subtotal (or first total)
  // The page after which a page of items alone, tied to nothing, was taken in to wait for
  // the subtotal; another document starts there unless the items make it.
  std::optional<int> pending_after;
  int first_page_number = 0;
  std::vector<std::string> first_keys;  // its first page's lines as name keys
  std::set<std::string> earlier_numbers;  // the numbers its pages before the last printed
  std::set<std::string> closed_numbers;   // the numbers it printed up to its close
  // Its lines up to its close, what they print as its own (read once a line after the
  // close is asked about), and how far the lines after it have been read.
  std::vector<Line> before_close;
  std::optional<OwnPrint> own;
  std::optional<std::string> closed_keys;  // those lines as name keys between bars, read once
  AfterClose after;
  // A line after its close that is no line of its own, with no money of its since: any
  // money it prints later is another document's.
  bool strange_since_close = false;
  // Its own figures up to its close, which the money after it must be sums of: its last
  // subtotal, its taxes, its items' discounts; and that money as read so far.
  std::optional<Decimal> subtotal_figure;
  std::set<Decimal> tax_figures;
  std::set<Decimal> tax_rates;
  Decimal discounts;
  std::optional<internal::ClosingMoney> money_after;
  // A person answered that the file's pages are all one document's: nothing after the
  // close is asked about.
  bool answered = false;
  // The first line after the close not read as the document's own, and why it was kept:
  // read as another's, or opening a later page nothing ties to the document.
  std::optional<Line> foreign;
  TailCause cause = TailCause::kShowsAnother;
  std::optional<Decimal> figure;  // the figure it printed, where money decided
  // The line of a later page whose money no sum settled, and why: what a person is asked
  // about where that page is refused.
  std::optional<std::pair<Line, TailCause>> page_fault;
  // A later page's lines, by index, below which its money stood part paid: each further
  // tender's slip there is its own, as on the page of the close.
  int part_paid_page = 0;
  std::vector<bool> part_paid_lines;
  // The fees its terms state on the later page now read, which its money may bill.
  std::vector<MoneyLine> page_terms_fees;
  // The lines of the page money_with last read whose figures pay the document.
  std::set<std::size_t> paid_lines;
  int noted_page = 0;  // the last page looked over for the document's own number
  // The registrations it printed up to its close (its first page's among them), read once.
  std::optional<std::vector<std::string>> closed_registrations;
  std::optional<std::set<std::string>> closed_provincial;
  bool shown_another = false;  // a line after the close showed another document
  // The further lines of the later page that was refused that show another document each.
  std::vector<Line> also_shown;
  bool terms_unshared = false;  // a fee its terms state by percentage is not that share

  Stretch(const PageRead& read, const std::vector<Line>& page, bool answered_one) : answered(answered_one) {
    first_page = " |";
    own_page = " |";
    for (const Line& line : page) {
      first_keys.push_back(name_key(line.text));
      first_page += " " + first_keys.back() + " |";
      if (!addressed_party(first_keys.back())) own_page += " " + first_keys.back() + " |";
    }
    first_page_number = read.page;
  }

  // Whether a line (as a name key) names the party the document is addressed to, under a
  // label ("Bill to: Dunmore Dental Clinic"): that business heading a later page is not
  // the document's own (the client's purchase order bound after the invoice).
  static bool addressed_party(const std::string& key) {
    static const std::vector<std::string> labels = {
        "BILL TO ",   "BILLED TO ", "SOLD TO ",  "SHIP TO ",  "SHIPPED TO ", "DELIVER TO ", "INVOICE TO ",
        "CUSTOMER ",  "CLIENT ",    "ATTENTION ", "ATTN ",    "FACTURER A ", "VENDU A ",    "LIVRER A "};
    return std::any_of(labels.begin(), labels.end(), [&](const std::string& label) { return key.starts_with(label); });
  }

  // Whether a business's name is named on the first page other than as the party the
  // document is addressed to.
  bool names_own(const std::string& key) const { return own_page.find(" " + key + " ") != std::string::npos; }

  // Whether a business's name the page prints at its line is named on the document's
  // first page: above that line where it is the first page itself.
  bool names_above(const std::string& key, int page, std::size_t line) const {
    if (page != first_page_number) return names_own(key);
    const std::size_t end = std::min(line, first_keys.size());
    const std::string word = " " + key + " ";
    return std::any_of(first_keys.begin(), first_keys.begin() + static_cast<std::ptrdiff_t>(end),
                       [&](const std::string& other) {
                         return !addressed_party(other) && (" " + other + " ").find(word) != std::string::npos;
                       });
  }

  // The first line of the page from `after` (exclusive) to `before` (exclusive) naming a
  // business alone that the document's first page does not name.
  std::optional<std::size_t> another_business_at(const PageRead& read, std::optional<std::size_t> after,
                                                 std::size_t before) const {
    for (const auto& [at, key] : read.mastheads) {
      if ((!after || at > *after) && at < before && !names_above(key, read.page, at)) return at;
    }
    return std::nullopt;
  }
  // Whether a business the document's first page does not name heads a line of the page
  // from `after` (exclusive) to `before` (exclusive).
  bool another_business(const PageRead& read, std::optional<std::size_t> after, std::size_t before) const {
    return another_business_at(read, after, before).has_value();
  }

  // The first line of the closing page after its close, from `after` to `before` (both
  // exclusive), printing a mark of another document: a business the first page does not
  // name, a heading of another kind of document, or a document's own number it did not
  // print up to its close.
  std::optional<std::size_t> another_below_at(const PageRead& read, const std::vector<Line>& page,
                                              std::size_t after, std::size_t before) const {
    std::optional<std::size_t> first = another_business_at(read, after, before);
    const TitledKind kind = title.value_or(TitledKind::kSale);
    for (const auto& [at, titled] : read.titles) {
      if (at > after && at < before && titled != kind && (!first || at < *first)) first = at;
    }
    // A document's own number (an invoice's, a receipt's, a credit note's), not a till's
    // transaction a receipt prints below its total.
    for (std::size_t i = after + 1; i < before && (!first || i < *first); ++i) {
      const IdentityMarks marks = identity_marks({page[i]});
      if (std::any_of(marks.own.begin(), marks.own.end(),
                      [&](const std::string& number) { return !closed_numbers.contains(number); })) {
        return i;
      }
    }
    return first;
  }
  // Whether those lines print such a mark; the first of them is what a person is asked
  // about. Not asked where a person answered that the pages are all the document's.
  bool another_below(const PageRead& read, const std::vector<Line>& page, std::size_t after, std::size_t before) {
    if (answered) return false;
    const std::optional<std::size_t> at = another_below_at(read, page, after, before);
    if (at && !foreign) foreign = page[*at];
    return at.has_value();
  }

  // Whether a line after the close is the document's own or one a document prints after
  // its total. Lines are asked about once each, in reading order; the first that is not
  // is kept for a person to be asked about.
  // What the document printed up to its close, read once it is asked for.
  const OwnPrint& own_print_of() {
    if (!own) {
      own = own_print(before_close, closed_numbers, registrations);
      if (item_count > 0 && !items_unread) {
        own->item_counts = {std::to_string(item_count), std::to_string(priced_count), std::to_string(item_units)};
      }
      // Every provincial registration its first page printed, at its foot below the close
      // among them: printed again anywhere, it is its own.
      for (const std::string& key : first_keys) {
        for (const Match& match : internal::provincial_pattern().find_all(key)) {
          own->provincial.insert(internal::digits_of_all(match.str()));
        }
      }
    }
    return *own;
  }
  // Whether a line after the close shows another document, whatever else reads it as the
  // document's own: a title of the closed list the document never printed, a registration,
  // a date of issue or a number of its own number's form that it never printed.
  bool shows_another(const Line& line) {
    const OwnPrint& print = own_print_of();
    if (print.lines.contains(name_key(line.text))) return false;
    static const Regex title(
        R"((?i)^\W*(?:(?:sales|tax|payment|cash|official|original|paid|return|refund)\s+)?)"
        R"((?:receipt|invoice|statement(?:\s+of\s+account)?|credit\s+(?:note|memo)|purchase\s+order|packing\s+slip)"
        R"(|estimate|quot(?:e|ation)|work\s+order|re[çc]u|facture|relev[ée](?:\s+de\s+compte)?)"
        R"(|note\s+de\s+cr[ée]dit|bon\s+de\s+commande|bordereau(?:\s+de\s+livraison)?|soumission|devis)"
        R"(|estimation|bon\s+de\s+travail|bon\s+de\s+livraison|bon\s+d['’]exp[ée]dition|delivery\s+(?:slip|note)))"
        R"((?:\s+(?:de|du|of)\s+(?:paiement|payment|vente|sale|caisse))?\W*$)");
    // Each half of a bilingual title ("BON DE TRAVAIL / WORK ORDER").
    for (const std::string& half : split_on(line.text, '/')) {
      if (title.search(half)) return true;
    }
    if (!closed_registrations) {
      std::vector<std::string> texts;
      for (const Line& own_line : before_close) texts.push_back(own_line.text);
      closed_registrations = printed_registrations(texts);
      closed_provincial.emplace();
      for (const std::string& text : texts) {
        for (const Match& match : internal::provincial_pattern().find_all(text)) {
          closed_provincial->insert(internal::digits_of_all(match.str()));
        }
      }
    }
    // A provincial registration (QST, PST) other than the ones it printed above its close.
    for (const Match& match : internal::provincial_pattern().find_all(line.text)) {
      if (!closed_provincial->empty() && !closed_provincial->contains(internal::digits_of_all(match.str()))) {
        return true;
      }
    }
    // A registration other than the one it printed above its close; one printed only at its
    // foot is its own.
    for (const std::string& number : printed_registrations({line.text})) {
      if (!closed_registrations->empty() && std::none_of(closed_registrations->begin(), closed_registrations->end(),
                       [&](const std::string& own_number) { return same_registration(number, own_number); })) {
        return true;
      }
    }
    // A date under a label of issue ("Statement Date: 2024-10-31") the document never
    // printed, where nothing since the close printed its number: a later notice's.
    static const Regex issued(
        R"((?i)\b(?:(?:invoice|statement|bill|receipt|issue|document)\s+date|date\s+of\s+issue)"
        R"(|date\s+d['’]?(?:[ée]mission|facturation)|date\s+du\s+relev[ée])\b)");
    if (issued.search(line.text) && !after.numbered && after.numbered_page != line.page) {
      DateScan scan = dates_in(line.text);
      while (const std::optional<DateFound> found = scan.next()) {
        if (found->read.value && !print.dates.contains(*found->read.value)) return true;
      }
    }
    // A number of its own number's form, its letters and more digits, that is not its own
    // ("Payment received on MLP-4302" under invoice MLP-4471); a deposit names the
    // invoice that billed it.
    static const Regex formed(R"(\b([A-Z]{2,4})-?(\d{3,})\b)");
    static const Regex deposit(R"((?i)\b(?:deposits?|d[ée]p[ôo]ts?|acomptes?|progress|holdback)\b)");
    for (const Match& match : deposit.search(line.text) ? std::vector<Match>{} : formed.find_all(line.text)) {
      const std::string letters = match.str(1);
      const std::string number = compared_number(match.str());
      if (print.numbers.contains(number)) continue;
      if (std::any_of(print.numbers.begin(), print.numbers.end(), [&](const std::string& own_number) {
            return own_number.size() > letters.size() && own_number.starts_with(letters) &&
                   std::isdigit(static_cast<unsigned char>(own_number[letters.size()]));
          })) {
        return true;
      }
    }
    return false;
  }

  static std::vector<std::string> split_on(const std::string& text, char mark) {
    std::vector<std::string> halves;
    std::size_t from = 0;
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, from)) {
      halves.push_back(text.substr(from, at - from));
      from = at + 1;
    }
    halves.push_back(text.substr(from));
    return halves;
  }

  // A street address's words: a number, then a street's name and its kind.
  static std::string street_words() {
    return R"(\d+[A-Za-z]?,?\s+(?:[\p{L}'’.-]+\s+){0,4}?)"
           R"((?:st|street|rd|road|ave|avenue|blvd|boulevard|dr|drive|way|cres|crescent|crt|court|lane|hwy|highway)"
           R"(|rue|chemin)\b)";
  }
  // Whether a line prints a document's own number that is not this document's.
  bool numbers_other(const Line& line) {
    const IdentityMarks marks = identity_marks({line});
    const OwnPrint& print = own_print_of();
    return std::any_of(marks.own.begin(), marks.own.end(),
                       [&](const std::string& number) { return !print.numbers.contains(number); });
  }

  // Whether a line of no money shows another business or party: a phone, an e-mail or web
  // address or a street address the document never printed, another party's label, or a
  // name with a company's designation that is not its own.
  bool shows_business(const Line& line) {
    const OwnPrint& print = own_print_of();
    for (const Match& match : internal::phone_pattern().find_all(line.text)) {
      if (!print.phones.contains(internal::digits_of(match.str()))) return true;
    }
    for (const Match& match : internal::address_pattern().find_all(line.text)) {
      const std::string key = internal::address_key(match.str());
      if (!print.addresses.contains(key) && !own_domain(key, print)) return true;
    }
    static const Regex street(R"((?i)\b[A-Z]\d[A-Z]\s?\d[A-Z]\d\b|^\s*)" + street_words());
    // A party's label: "Customer" or "Client" only as one ("Customer: ...", "Customer Name"),
    // not the word in a note ("Customer states brakes pulling left").
    static const Regex party(
        R"((?i)^\W*(?:bill(?:ed)?\s+to|sold\s+to|ship(?:ped)?\s+to|factur[ée]\s+[àa]|vendu\s+[àa])\b)"
        R"(|^\W*(?:customer|client)(?:\s*:|\s+(?:name|no\b|number|#|nom)|\s*$))");
    if (street.search(line.text) || party.search(line.text)) return true;
    return head_of(line).masthead && names_company(line);
  }
  // Whether money paid names a company as its payer that the document never printed above
  // its close ("Payment received from Huronia Mechanical Ltd."): another party's payment.
  // Its customer's name, printed in its head, names none.
  bool paid_by_unprinted_company(const Line& line) {
    if (!names_company(line)) return false;
    static const std::set<std::string, std::less<>> stops = {"FROM", "BY", "DE", "PAR", "OF", "DU", "DES"};
    std::vector<std::string> words = split_whitespace(line.text);
    std::erase_if(words, [](const std::string& word) { return name_key(word).empty(); });
    for (std::size_t d = 1; d < words.size(); ++d) {
      if (!designates_company(words[d])) continue;
      // The company's name: up to three words before its designation, after "from" or "de".
      std::string name = words[d];
      for (std::size_t k = d; k > 0 && d - k < 3 && !stops.contains(name_key(words[k - 1])); --k) {
        name = words[k - 1] + " " + name;
      }
      if (closed_text().find(" " + name_key(name) + " ") == std::string::npos) return true;
    }
    return false;
  }
  // Whether a line names a company, by its designation, other than the document's own
  // (whose name it may print among other words: "Delivery - Prairie Supply Ltd.").
  bool names_company(const Line& line) {
    static const Regex designation(
        R"((?i)\b(?:ltd|limited|inc|incorporated|corp|corporation|llc|llp|lt[ée]e|limit[ée]e|enr|s\.?e\.?n\.?c)\b\.?)"
        R"(|\bco\.(?!\w)|\bco$)");
    if (!designation.search(line.text)) return false;
    const OwnPrint& print = own_print_of();
    const std::string key = " " + name_key(line.text) + " ";
    if (print.lines.contains(name_key(line.text))) return false;
    return std::none_of(print.names.begin(), print.names.end(),
                        [&](const std::string& name) { return !name.empty() && key.find(" " + name + " ") != std::string::npos; });
  }

  // Whether a web address's domain is the business's own name run together ("maplegrove.ca"
  // under "MAPLE GROVE MARKET"): its first words, two at least, or the whole of it, as its
  // masthead, the lines naming it or its first line print it.
  bool own_domain(const std::string& address, const OwnPrint& print) const {
    const std::size_t at = address.find('@');
    std::string host = address.substr(at == std::string::npos ? 0 : at + 1);
    host = host.substr(0, host.find_first_of("./"));
    std::erase(host, '-');
    if (host.size() < 4) return false;
    const auto spells = [&](const std::string& name) {
      const std::vector<std::string> words = split_whitespace(name);
      std::string joined;
      for (std::size_t w = 0; w < words.size(); ++w) {
        joined += to_lower(words[w]);
        if ((w >= 1 || w + 1 == words.size()) && joined == host) return true;
      }
      return false;
    };
    return std::any_of(print.names.begin(), print.names.end(), spells) ||
           std::any_of(print.name_lines.begin(), print.name_lines.end(), spells) ||
           (!first_keys.empty() && spells(first_keys.front()));
  }

  // Whether a line names a payment card by its digits after cash paid the total ("Payment
  // method: Visa ****4421" below the change): the card paid another transaction.
  bool paying_card_after_cash(const Line& line) const {
    if (!money_after || !money_after->settled_in_cash) return false;
    static const Regex card(
        R"((?i)\b(?:visa|master\s?card|mc|amex|american\s+express|discover|debit|d[ée]bit|interac|unionpay|jcb)\b)"
        R"(.*[*xX\x{2022}]{2,}[\s*xX\x{2022}-]*\d{4}\b)");
    return card.search(line.text).has_value();
  }
  // Whether the digits a line of no money prints, if any, say nothing of another document or
  // transaction: each is a quantity with its unit (a share, days, hours, kilometres, litres:
  // "Warranty: parts 12 months or 20,000 km"), a figure the document printed itself up to its
  // close ("ODOMETER 84220  UNIT 17" under the invoice for unit 17), or the card that was
  // tendered ("Payment method: Apple Pay (Visa ****4421)"). Any other digits (another unit, a
  // store, a room, a count, a date or an hour in words) may be another document's.
  bool bare_digits(const Line& line) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (std::none_of(line.text.begin(), line.text.end(), digit)) return true;
    if (!amounts(line.text).empty()) return false;
    static const Regex card(R"([*xX\x{2022}]{2,}[\s*xX\x{2022}-]*(\d{4})\b)");
    const auto tendered = after.codes.find(internal::code_key(CodeKind::kCard));
    for (const Match& mask : card.find_all(line.text)) {
      if (tendered == after.codes.end() || tendered->second != mask.str(1)) return false;
    }
    static const Regex quantity(
        R"((?i)(?<![\d.,:])\d{1,3}(?:,\d{3})*(?:\.\d+)?\s?(?:%|\x{00A2}|(?:days?|jours?|months?|mois|weeks?|semaines?|)"
        R"(years?|ans|hours?|heures?|hrs?|h|minutes?|mins?|km|kilomet(?:er|re)s?|l|litres?|liters?|kwh|psi|cents?|)"
        R"(am|pm|ml|kg|lbs?|mm|cm|or\s+more)\b(?!\s*\d)))");
    // The year the business was founded ("Family owned since 1978", "Depuis 1952").
    static const Regex founded(
        R"((?i)\b(?:since|depuis|est\.?|established|founded|fond[ée]e?\s+en)\s+(?:18|19|20)\d\d\b)");
    std::string rest = founded.replace(
        quantity.replace(card.replace(line.text, std::string_view(" ")), std::string_view(" ")), std::string_view(" "));
    const std::set<std::string>& own = own_print_of().figures;
    const std::vector<std::string> figures = figures_of(rest);
    return std::all_of(figures.begin(), figures.end(), [&](const std::string& figure) { return own.contains(figure); });
  }

  bool explains(const Line& line) {
    if (answered) return true;
    own_print_of();
    // Charged to the customer's account, the customer's purchase order is the sale's own:
    // one order a sale.
    static const Regex purchase_order(
        R"((?i)(?:^|\s)(?:(?:no\.?\s+de\s+|num[ée]ro\s+de\s+)?bon\s+de\s+commande|purchase\s+order|p\.?\s?o\.?)"
        R"(|b\.?c\.?(?:\s*/\s*p\.?o\.?)?)\s*(?:#|no\.?|n[°o]|number|num[ée]ro)?\s*[:#]?\s*([A-Z0-9-]*\d[A-Z0-9-]*)\b)");
    if (money_after && money_after->settled && money_after->paid_by == "account") {
      if (const std::optional<Match> order = purchase_order.search(line.text)) {
        const std::string number = compared_number(order->str(1));
        if (!charged_order) charged_order = number;
        if (*charged_order != number) {
          if (!foreign) foreign = line;
          return false;
        }
        // The rest of the line must be the document's own print ("ACCOUNT 40117 PO# 8830").
        Line rest = line;
        rest.text = line.text.substr(0, order->start()) + " " + line.text.substr(order->end());
        rest.words.clear();
        if (strip(rest.text).empty()) return true;
        // Beside it, the account it was charged to.
        static const Regex account(R"((?i)^\W*(?:account|acct|compte)\W*(?:#|no\.?|n[°o])?\s*(\d{3,})\W*$)");
        if (const std::optional<Match> charged = account.search(rest.text);
            charged && money_after->charged_accounts.contains(charged->str(1))) {
          return true;
        }
        if (shows_another(rest) || !after.explained(rest, *own)) {
          if (!foreign) foreign = line;
          return false;
        }
        return true;
      }
    }
    if (shows_another(line) || paying_card_after_cash(line)) {
      if (!foreign) foreign = line;
      shown_another = true;
      return false;
    }
    if (money_after && amounts(line.text).empty()) internal::note_line(*money_after, line.text);
    after.next_tender = line.page == part_paid_page && line.index >= 0 &&
                                static_cast<std::size_t>(line.index) < part_paid_lines.size()
                            ? part_paid_lines[static_cast<std::size_t>(line.index)]
                            : money_after && internal::part_paid(*money_after);
    after.transfer_paid = money_after && money_after->settled && money_after->paid_by == "transfer";
    // An aging's row of column headings ("Current 31-60 days 61-90 days Over 90 days").
    if (money_after && amounts(line.text).empty() && internal::aging_headings(line.text)) return true;
    // Savings, points and rewards bill nothing, whatever figure they print.
    // A second value of a code of its transaction (its points balance) is another's still.
    const bool read_own = after.explained(line, *own);
    // Where the money after the close is settled, or stands due as its terms asked, words
    // printing no figure, number or date are its own unless they show another business or
    // party: its titles are asked above.
    const bool stands = money_after && (money_after->settled || (money_after->offered && money_after->paid.is_zero() &&
                                                                  money_after->added.is_zero()));
    const bool settled_words = !read_own && stands && !money_after->open &&
                               !after.another_transaction && !after.processor_unproven &&
                               bare_digits(line) && !shows_business(line);
    const bool own_line = read_own ||
                          (money_after && internal::bills_nothing(line.text) && !after.another_transaction &&
                           bills_nothing_of_its_own(line)) ||
                          settled_words;
    if (!own_line && !foreign) foreign = line;
    return own_line;
  }
  // Whether a later page is the document's own card slip, though it prints nothing else
  // tying it: every line of it read as what follows the close, a card or its approval
  // among them, and its money the document's total as the slip's amount.
  bool own_slip(const PageRead& read, const std::vector<Line>& page) {
    if (answered || strange_since_close || read.money.empty() || !money_with(read, page)) return false;
    AfterClose reading = after;
    for (const Line& line : page) {
      if (!reading.explained(line, own_print_of())) return false;
    }
    const auto has = [&](CodeKind kind) { return reading.codes.contains(internal::code_key(kind)); };
    return !reading.another_transaction && (has(CodeKind::kCard) || has(CodeKind::kCardBrand)) &&
           has(CodeKind::kApproval);
  }
  // Whether a money line that must be explained is: read as every line after the close is,
  // or, where its figure settles the document's total as money paid, applied, billed or a
  // card's balance, by words naming nothing of another document.
  // `fees` are those its terms stated since the last total, which the line may bill;
  // `again` says the line prints the figure of the money line just above it, a balance
  // restated ("Balance due 1,056.00 / Account balance after this invoice 1,056.00").
  bool explains_money(const MoneyLine& line, const std::vector<Line>& page, std::size_t m, const Decimal& fees,
                      bool again) {
    const std::optional<Line> kept = foreign;
    if (explains(page[line.line])) return true;
    if (!money_after || !line.value || shows_another(page[line.line]) || another_account(page[line.line]) ||
        (internal::names_payer(figure_of(line, page, m)) && paid_by_unprinted_company(page[line.line]))) {
      return false;
    }
    internal::ClosingMoney money = *money_after;
    const bool paid = money.settled && internal::pays(figure_of(line, page, m));
    std::optional<internal::Settling> settled = settle(money, figure_of(line, page, m));
    if (!settled && fees > Decimal() && !terms_unshared) {
      money = *money_after;
      if (settle(money, internal::ClosingFigure{.text = "charge", .value = fees, .at = m})) {
        settled = settle(money, figure_of(line, page, m));
      }
    }
    // No sum explains it: the money decides, whatever its words show.
    if (!settled && !kept) {
      foreign.reset();
      refuse(page[line.line], paid ? TailCause::kPaidAgain : TailCause::kUnexplained, line.value);
    }
    if (!settled || *settled == internal::Settling::kTenderAgain) return false;
    // The total again needs a tie to the document; a balance left, restated at once, does not.
    if (*settled == internal::Settling::kTotalAgain && !tied_by_money &&
        !(again && money_after->balance_left && *money_after->balance_left == line.value->abs())) {
      return false;
    }
    if (!money_words_of_own(page[line.line])) return false;
    foreign = kept;
    return true;
  }
  // Keeps the line a refusal was decided on, with its cause, where none is kept yet.
  void refuse(const Line& line, TailCause why, const std::optional<Decimal>& value = std::nullopt) {
    if (foreign) return;
    foreign = line;
    cause = why;
    figure = value;
  }
  // Keeps a money line no sum of the document's own explains: paid again where its total
  // was paid before it.
  void refuse_money(const MoneyLine& line, const std::vector<Line>& page, bool paid_before) {
    const bool paying = paid_before && internal::pays(figure_of(line, page, 0));
    refuse(page[line.line], paying ? TailCause::kPaidAgain : TailCause::kUnexplained, line.value);
  }

  // Whether the lines of the page from `from` to `to` (exclusive) are all explained; each
  // is read, so the next asked about is the one at `to`.
  // `settled` holds the lines of the page whose money was read as paying the document.
  bool explains(const std::vector<Line>& page, std::size_t from, std::size_t to,
                const std::set<std::size_t>& settled = {}) {
    // Each page after the close is looked over once for the document's own number first.
    if (!answered && from < page.size() && !page.empty() && page.front().page != noted_page) {
      noted_page = page.front().page;
      const std::vector<Line> after_close(page.begin() + static_cast<std::ptrdiff_t>(from), page.end());
      after.read_page(after_close, own_print_of());
    }
    bool all = true;
    for (std::size_t i = from; i < to && i < page.size(); ++i) {
      const bool transaction_before = after.another_transaction;
      const bool shown_before = shown_another;
      const bool after_first = foreign && foreign->page == page[i].page;
      const bool own = settled.contains(i) ? explains_settled(page[i]) : explains(page[i]);
      // A line after the first one kept on its page that shows another document of its own
      // is a cause too, said beside the first should the file be refused.
      if (!own && after_first && !answered &&
          (after.another_transaction != transaction_before || shown_another != shown_before ||
           shows_another_document(page[i]))) {
        also_shown.push_back(page[i]);
      }
      all = own && all;
    }
    return all;
  }
  // Whether a line whose words bill nothing (savings, points, a hold released, use) shows
  // nothing of another document: no mark of one, no code of another transaction, and no
  // amount but its own figures beside the one it bills nothing of ("YOU SAVED 5.00 ON YOUR
  // PURCHASE OF 48.16" under a sale of 25.99 is another purchase's).
  bool bills_nothing_of_its_own(const Line& line) {
    const OwnPrint& print = own_print_of();
    if (numbers_other(line) || another_kinds_number(line) || another_account(line)) return false;
    for (const std::string& unit : units_of(line.text)) {
      if (!print.units.empty() && !print.units.contains(unit)) return false;
    }
    // A code of a transaction, wherever it stands on the line ("AIR MILES COLLECTED 4 TRANS
    // 6044"), other than the one the document printed.
    for (const auto& [kind, value] : internal::printed_codes(line.text, print)) {
      const auto printed = print.codes.find(kind);
      if (printed != print.codes.end() && printed->second != value) return false;
    }
    // The amount a saving or points were counted on ("ON 25.99", "PURCHASE OF 48.16") is its
    // own total, subtotal or tax.
    if (!money_after) return true;
    const internal::ClosedFigures& own_figures = money_after->own;
    static const Regex base(R"((?i)\b(?:on|sur|(?:purchase|spend|total|achat)\s+(?:of|de))\s*\$?\s*$)");
    for (const MoneyValue& figure : amounts(line.text)) {
      const std::string before = line.text.substr(0, figure.match.start());
      if (!base.search(before)) continue;
      const Decimal value = figure.value.abs();
      if (value != own_figures.total.abs() && !own_figures.taxes.contains(value) &&
          !(own_figures.subtotal && value == own_figures.subtotal->abs())) {
        return false;
      }
    }
    return true;
  }
  // Whether a line shows another document by what it prints of one: another business or
  // party, another document's number or its kind's, another account or street, a date alone.
  bool shows_another_document(const Line& line) {
    return numbers_other(line) || shows_business(line) || another_kinds_number(line) || another_account(line) ||
           another_street(line) || dated_alone(line);
  }
  // The first line of a later page printing no money that shows another document: another
  // business or party, a number of another document, another transaction's code; where the
  // page does not print the document's own number, a title, a registration or a date of
  // issue too, a first page's mark ("Page 1 of 2") or a date alone the document never
  // printed. Each line is read as every line after the close is; `all_own` is left false
  // where one of them was not read as the document's own.
  std::optional<std::size_t> later_page_shows_another(const std::vector<Line>& page, bool& all_own) {
    if (answered || page.empty()) return std::nullopt;
    if (page.front().page != noted_page) {
      noted_page = page.front().page;
      after.read_page(page, own_print_of());
    }
    static const Regex first_page(R"((?i)^\W*(?:page\s+)?1\s*(?:of|de|/)\s*\d+\W*$)");
    std::vector<std::size_t> business;  // lines of another business, document or transaction
    std::vector<std::size_t> marked;    // lines of another document's title, date or first page
    for (std::size_t i = 0; i < page.size(); ++i) {
      const Line& line = page[i];
      const bool transaction_before = after.another_transaction;
      const bool shown_before = shown_another;
      // Under a remittance label, or beside one, the address is the payee's (a lockbox).
      const bool remitted = after.under_remit_label > 0 || remits(line.text);
      const bool own = explains(line);
      all_own = all_own && own;
      // Read as its own or not, a line printing another document's number, another account
      // or another street address shows another document.
      if (another_kinds_number(line) || another_account(line) || (!remitted && another_street(line))) {
        business.push_back(i);
        continue;
      }
      if (first_page.search(line.text) || dated_alone(line)) {
        marked.push_back(i);
        continue;
      }
      if (own) continue;
      if (after.another_transaction != transaction_before || numbers_other(line) ||
          (!remitted && shows_business(line))) {
        business.push_back(i);
      } else if (shown_another != shown_before) {
        marked.push_back(i);
      }
    }
    std::vector<std::size_t> shown = business;
    if (after.numbered_page != page.front().page) shown.insert(shown.end(), marked.begin(), marked.end());
    if (shown.empty()) return std::nullopt;
    std::sort(shown.begin(), shown.end());
    // Each line after the first that shows another document is said beside it.
    for (std::size_t k = 1; k < shown.size(); ++k) also_shown.push_back(page[shown[k]]);
    return shown.front();
  }
  // Whether a line prints a number under another kind of document's label ("Quote No.
  // KPH-Q-0912", "Estimate #2291", "Work Order WO-5512") that the document never printed.
  bool another_kinds_number(const Line& line) {
    static const Regex labelled(
        R"((?i)\b(?:quote|quotation|estimate|estimation|soumission|devis|work\s+order|bon\s+de\s+travail)"
        R"(|purchase\s+order|p\.?o\.?|order|commande|packing\s+slip|credit\s+(?:note|memo)|note\s+de\s+cr[ée]dit)"
        R"(|statement|relev[ée]|receipt|re[çc]u|invoice|facture)\s*(?:no\.?|number|num[ée]ro|n[°o]|#)?\s*[:#]?\s*)"
        R"(([A-Z0-9][A-Z0-9-]*\d[A-Z0-9-]*)\b)");
    const OwnPrint& print = own_print_of();
    for (const Match& match : labelled.find_all(line.text)) {
      // A date after the label ("Prochaine facture 2024-06-01") is no number.
      if (DateScan dated = dates_in(match.str(1)); dated.next()) continue;
      const std::string number = compared_number(match.str(1));
      if (print.numbers.contains(number) || print.accounts.contains(number)) continue;
      if (print.figures.contains(number) || prints_number(match.str(1), print.numbers)) continue;
      // Printed up to its close, under any label: the document's own reference.
      if (closed_text().find(" " + name_key(match.str(1)) + " ") != std::string::npos) continue;
      return true;
    }
    return false;
  }
  // The document's lines up to its close as name keys between bars, read once.
  const std::string& closed_text() {
    if (!closed_keys) {
      closed_keys = " |";
      for (const Line& own_line : before_close) *closed_keys += " " + name_key(own_line.text) + " |";
    }
    return *closed_keys;
  }

  // Whether a line prints an account number other than the one the document printed.
  bool another_account(const Line& line) {
    const OwnPrint& print = own_print_of();
    if (print.accounts.empty()) return false;
    const std::set<std::string> accounts = internal::account_numbers(line.text);
    return std::any_of(accounts.begin(), accounts.end(),
                       [&](const std::string& account) { return !print.accounts.contains(account); });
  }
  // Whether a line prints a street address (a number, then a street's name and kind) that the
  // document's first page never printed, above its close where the line is on that page.
  bool another_street(const Line& line) {
    static const Regex street("(?i)\\b" + street_words());
    for (const Match& match : street.find_all(line.text)) {
      const std::string key = " " + name_key(match.str());
      if (first_page.find(key) == std::string::npos ||
          (line.page == first_page_number && closed_text().find(key) == std::string::npos)) {
        return true;
      }
    }
    return false;
  }
  // Whether a line prints a date alone ("October 22, 2024", "Le 19 octobre 2024", "Date:
  // 2024-11-22") that the document never printed.
  bool dated_alone(const Line& line) {
    DateScan scan = dates_in(line.text);
    const std::optional<DateFound> found = scan.next();
    if (!found || !found->read.value || own_print_of().dates.contains(*found->read.value) || scan.next()) return false;
    std::string rest = line.text;
    rest.erase(found->read.match.start(), found->read.match.end() - found->read.match.start());
    static const Regex words(
        R"((?i)^[\W_]*(?:(?:date|dated|le|on|the|du|mon(?:day)?|tue(?:s(?:day)?)?|wed(?:nesday)?|thu(?:r(?:s(?:day)?)?)?)"
        R"(|fri(?:day)?|sat(?:urday)?|sun(?:day)?|lundi|mardi|mercredi|jeudi|vendredi|samedi|dimanche)[\W_]*)*$)");
    return words.search(rest).has_value();
  }

  // A money line of a later page whose figure was read as paying the document, what is due or
  // a part: its words need only name nothing of another document, as below the close on its
  // own page ("2024-05-12 MASTERCARD ************7710 -483.64" under a folio's PAYMENTS).
  bool explains_settled(const Line& line) {
    const std::optional<Line> kept = foreign;
    if (explains(line)) return true;
    if (shows_another(line) || paid_by_unprinted_company(line) || !money_words_of_own(line)) return false;
    foreign = kept;
    return true;
  }
  // Whether a settling money line's words are the document's own: a tender naming its way
  // needs no other words, though another document's number or currency still shows another.
  bool money_words_of_own(const Line& line) {
    const bool way_alone = internal::names_way(line.text) && !numbers_another(line, own_print_of()) &&
                           (own_print_of().dollars_us || !us_dollars().search(line.text));
    return way_alone || money_words_own(line, own_print_of());
  }
  // Whether a money line after the close must be explained as well as its money: a total,
  // a tender, or the total printed again beside other words ("PURCHASE 39.55"). A fee or
  // an item is judged by its money alone.
  static bool echoes(const MoneyLine& line, const std::optional<Decimal>& last_total) {
    if (line.kind == MoneyKind::kTotal || line.tender) return true;
    return line.value && last_total && line.value->abs() == last_total->abs();
  }

  // What the document's money makes: its block's sum, or its items where it printed no
  // subtotal.
  Decimal made() const { return subtotaled ? block_sum : items; }

  // Whether an item is a figure carried from page to page, no item: a balance brought
  // forward, or the items above it printed again under a carrying label ("À reporter",
  // "Report") or as the last money of its page.
  bool carried(const MoneyLine& line, const Decimal& sum, std::size_t count, bool last_on_page) const {
    if (line.carry == MoneyLine::Carry::kAlways) return true;
    if (count == 0 || !line.value || *line.value != sum) return false;
    return line.carry == MoneyLine::Carry::kWhereEqual || last_on_page;
  }

  // Whether a line counts among the items a subtotal sums.
  static bool item_like(const MoneyLine& line) {
    if (line.kind != MoneyKind::kItem || line.included) return false;
    // A payment printed as a credit settles a balance; it makes no subtotal.
    return !(line.tender && line.value && *line.value < Decimal());
  }

  // Whether the page's items, with the document's so far, make the subtotal (or the first
  // total, where none is printed before it) the page prints: its pages are tied by their
  // money.
  bool ties_by_items(const PageRead& read) const {
    if (summed || items_unread || close) return false;
    Decimal sum = items;
    std::size_t count = item_count;
    bool money_before = other_money;
    for (std::size_t m = 0; m < read.money.size(); ++m) {
      const MoneyLine& line = read.money[m];
      if (item_like(line)) {
        if (!line.value) return false;
        money_before = true;
        if (carried(line, sum, count, m + 1 == read.money.size())) continue;
        sum += *line.value;
        ++count;
        continue;
      }
      if (line.kind == MoneyKind::kSubtotal || (line.kind == MoneyKind::kTotal && money_before)) {
        return count > 0 && line.value && !line.marked && *line.value == sum;
      }
      if (line.kind != MoneyKind::kTotal) money_before = true;
    }
    return false;
  }

  // Takes in an item, or its subtotal (or first total) where its items must make it.
  void add_item(const PageRead& read, std::size_t m, const std::string& text) {
    const MoneyLine& line = read.money[m];
    if (!line.value) {
      items_unread = true;
      return;
    }
    if (carried(line, items, item_count, m + 1 == read.money.size())) return;
    items += *line.value;
    ++item_count;
    if (!line.value->is_zero()) ++priced_count;
    item_units += quantity_of(text);
  }
  // The quantity an item's line prints before its name or beside a sign ("2 Glasses of
  // wine", "3 x COFFEE", "2 @ 4.49", "QTY 2"); one where it prints none.
  static std::size_t quantity_of(const std::string& text) {
    static const Regex quantity(
        R"((?i)^\W*(\d{1,2})\s*(?:x\s+|@|\s+(?=\p{L}))|\b(\d{1,2})\s*@|\b(?:qty|qt[ée])\s*:?\s*(\d{1,2})\b)");
    const std::optional<Match> found = quantity.search(text);
    if (!found) return 1;
    for (const int group : {1, 2, 3}) {
      if (found->matched(group)) return static_cast<std::size_t>(std::stoi(found->str(group)));
    }
    return 1;
  }
  void sum_items(const PageRead& read, const MoneyLine& line) {
    if (summed) return;
    summed = true;
    money_tied = !items_unread && line.value && item_count > 0 && !line.marked && items == *line.value;
    if (items_unread || !line.value || read.page == first_page_number) return;
    // The pages from some later one on make it alone; the earlier ones printed items of
    // their own that no figure carried on.
    const auto before = items_before_page.find(items - *line.value);
    // A figure carried onto those pages and left out of the subtotal does not join them
    // either: the subtotal is not the earlier pages' items'. Earlier pages whose items are
    // all nil (warranty work at 0.00) printed nothing the subtotal leaves out.
    if (before == items_before_page.end() || before->second.second == 0) return;
    apart_before = before->second.first;
  }

  // Takes in what a page prints of whose document it is.
  void add_marks(const PageRead& read, const std::vector<Line>& page) {
    if (!close) {
      // Of a later page only its text is asked about (its dates), not where its words stand.
      for (const Line& line : page) {
        before_close.push_back(read.page == first_page_number
                                   ? line
                                   : Line{.page = line.page, .index = line.index, .text = line.text, .words = {},
                                          .source = line.source});
      }
    }
    earlier_numbers = identity.numbers;
    identity.numbers.insert(read.identity.numbers.begin(), read.identity.numbers.end());
    identity.own.insert(read.identity.own.begin(), read.identity.own.end());
    identity.dates.insert(read.identity.dates.begin(), read.identity.dates.end());
    for (const std::string& number : read.registrations) {
      if (std::find(registrations.begin(), registrations.end(), number) == registrations.end()) {
        registrations.push_back(number);
      }
    }
    totals.insert(read.totals.begin(), read.totals.end());
    figures = figures || !read.money.empty();
    if (!title) title = read.marks.title;
    ++pages;
    for (const MoneyLine& line : read.money) {
      if (line.kind == MoneyKind::kTotal && line.value && !line.marked) total_figures.insert(*line.value);
    }
  }

  // Reads a page's money from its `from`-th money line on, where the document is not
  // closed on an earlier page; answers the money line another document starts at on the
  // same page, if any. A total closes the document once other money came before it; a
  // total printed first (an amount due boxed at the head) closes nothing, but the total
  // it closes at must print it again. The rest of the closing page is the document's as
  // far as it only settles that total: its tender restating it, a tip, a deposit or
  // payments, and a total that is the closing or the last one with the money since
  // added or taken off (a balance due, the total with a tip). A second totals block (a
  // subtotal, or a tax not said to be included with a total after it) or any other total
  // starts another document, as receipts scanned one below the other print them.
  std::optional<std::size_t> add_money(const PageRead& read, const std::vector<Line>& page, std::size_t from = 0) {
    const std::vector<MoneyLine>& money = read.money;
    const auto total_after = [&](std::size_t m) {
      return std::any_of(money.begin() + static_cast<std::ptrdiff_t>(m) + 1, money.end(),
                         [](const MoneyLine& later) { return later.kind == MoneyKind::kTotal; });
    };
    std::optional<std::size_t> closed_at;
    std::optional<Decimal> last_total;  // the last total the document printed since its close
    Decimal since_all;                  // the money printed since, magnitudes
    Decimal since_new;                  // the same, a tender restating that total aside
    bool since_unread = false;          // money since that the lexis does not read
    std::size_t after_total = 0;        // the first money line after it
    std::optional<std::size_t> other;
    bool proven_block = false;  // a second totals block its own items prove, which no answer lifts
    // A document starting below another's money on the page: its own lines begin after it.
    if (from > 0 && before_close.size() == page.size()) {
      before_close.erase(before_close.begin(),
                         before_close.begin() + static_cast<std::ptrdiff_t>(money[from - 1].line) + 1);
    }
    if (from == 0 && read.page != first_page_number && !summed) {
      items_before_page.emplace(items, std::pair{read.page, priced_count});
    }
    bool restated_by_item = false;  // an item since the last total printed it again
    bool item_since_tax = false;    // an item printed since the block's last tax, on this page
    Decimal items_since_tax;        // what those items sum to
    std::optional<std::size_t> first_item_since_tax;
    std::optional<std::size_t> restated;  // the first money line since the close printing its total again
    Decimal terms_fees;                   // fees its terms stated since the last total
    for (std::size_t m = from; m < money.size() && !other; ++m) {
      const MoneyLine& line = money[m];
      if (closed_at && !restated && line.value && money[*closed_at].value &&
          line.value->abs() == money[*closed_at].value->abs()) {
        restated = m;
      }
      if (!closed_at) {
        note_own_figure(line, page[line.line].text);
        // One totals block a document: past its subtotal and its tax, a subtotal that is
        // not the block's own running on starts another document, and so does a later
        // page opening with items (fees printed between two taxes are the block's).
        if (line.kind == MoneyKind::kSubtotal && blocked && !(line.value && *line.value == block_sum)) {
          // A group's subtotal after a tax charged on the groups before it ("PST 7% on
          // parts"), its items since that tax, and a subtotal of the groups still to come
          // before any total: the same block's.
          if (line.value && item_since_tax && *line.value == items_since_tax &&
              subtotal_next(money, m, groups + *line.value)) {
            groups += *line.value;
            other_money = true;
            continue;
          }
          if (line.value && *line.value == groups && groups_taxed) {
            other_money = true;
            continue;
          }
          other = m;
          break;
        }
        if (line.kind == MoneyKind::kItem && blocked && m == 0 && !tax_next(money, m, block_taxes)) {
          other = m;
          break;
        }
        // Items after the block, then a tax it printed already: another document's items
        // and tax.
        if (line.kind == MoneyKind::kTax && !line.included && blocked && item_since_tax &&
            block_taxes.contains(line.tax)) {
          other = first_item_since_tax.value_or(m);
          break;
        }
        if (line.kind == MoneyKind::kTax && !line.included) {
          taxed = true;
          if (subtotaled) {
            blocked = true;
            block_taxes.insert(line.tax);
          }
          item_since_tax = false;
          first_item_since_tax.reset();
          items_since_tax = Decimal();
          groups_taxed = blocked;
        }
        if (blocked && line.kind == MoneyKind::kItem && !item_since_tax) {
          item_since_tax = true;
          first_item_since_tax = m;
        }
        if (blocked && line.kind == MoneyKind::kItem && line.value) items_since_tax += *line.value;
        if (subtotaled && line.value && !line.included &&
            (line.kind == MoneyKind::kTax || line.kind == MoneyKind::kItem)) {
          block_sum += *line.value;
        }
        if (line.kind == MoneyKind::kSubtotal) {
          sum_items(read, line);
          subtotaled = true;
          // Group subtotals before the tax add up; a subtotal of them all restates them.
          if (line.value && !blocked) {
            block_sum = *line.value == groups ? *line.value : groups + *line.value;
            groups = block_sum;
          } else if (line.value) {
            block_sum = *line.value;
          }
        }
        if (!summed && item_like(line)) add_item(read, m, page[line.line].text);
        if (line.kind != MoneyKind::kTotal) {
          other_money = true;
          continue;
        }
        if (!other_money) {
          if (line.value) head_totals.emplace_back(*line.value, read.page);
          // A bare total beside the head's lines, in a column of its own, is a slip or a
          // receipt printed beside this one's head (scanned side by side), no box of its
          // amount due.
          side_total = side_total || bare_total_beside(page[line.line]);
          continue;
        }
        sum_items(read, line);
        closed_at = m;
        if (line.value) {
          money_after = internal::closing_money({.total = line.value->abs(),
                                                 .subtotal = subtotal_figure,
                                                 .taxes = tax_figures,
                                                 .discounts = discounts,
                                                 .tax_rates = tax_rates});
        }
        // What the page prints below its close is no line of the document's own.
        const std::size_t below = page.size() - line.line - 1;
        before_close.erase(before_close.end() - static_cast<std::ptrdiff_t>(std::min(below, before_close.size())),
                           before_close.end());
        // Its terms, printed in its head as wholesalers print them ("Terms: 2% 10, net 30"),
        // each line read once however many pages close on a total.
        terms_read = std::min(terms_read, before_close.size());
        for (; terms_read < before_close.size(); ++terms_read) {
          for (const Decimal& share : internal::terms_shares(before_close[terms_read].text)) head_terms.insert(share);
        }
        if (money_after) money_after->terms_shares.insert(head_terms.begin(), head_terms.end());
        closed_numbers = earlier_numbers;
        const std::vector<Line> above(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(line.line) + 1);
        const IdentityMarks marks = identity_marks(above);
        closed_numbers.insert(marks.numbers.begin(), marks.numbers.end());
      } else if (another_below(read, page, money[m - 1].line, line.line) ||
                 !explains(page, money[m - 1].line + 1, line.line) ||
                 (echoes(line, last_total) &&
                  !explains_money(line, page, m, terms_fees,
                                  money[m - 1].line + 1 == line.line && money[m - 1].value == line.value))) {
        // Another document's mark or a line that is none of the document's, money below it.
        other = m;
        break;
      } else if (line.kind == MoneyKind::kTotal && !answered && line.value && money[*closed_at].value &&
                 !total_labels()[kAmountPaidRank].search(page[line.line].text) &&
                 line.value->abs() == money[*closed_at].value->abs() && !after.tied &&
                 !(money[m - 1].kind == MoneyKind::kTotal && money[m - 1].line + 1 == line.line)) {
        // Its total printed again below it where nothing since ties it to the document (its
        // number, its own line, a heading, a slip's code): a sentence or a party's name
        // above another's amount due. Two totals in a row are one printed twice ("Total /
        // Montant dû / Amount due").
        if (!foreign) foreign = page[line.line];
        other = m;
        break;
      } else if ((line.credit || (line.kind == MoneyKind::kTotal && line.value && *line.value < Decimal())) &&
                 !line.tender && line.value && last_total && line.value->abs() == last_total->abs() && !answered) {
        // The whole total again, as a credit (so marked, or a total printed below nil):
        // never a repeat of it, nor settling it.
        refuse(page[line.line], TailCause::kUnexplained, line.value);
        other = m;
        break;
      } else if (line.terms_fee &&
                 !(line.value && money_after &&
                   internal::share_of_brought(*money_after, page[line.line].text, line.value->abs()))) {
        // A fee the terms state, no money of the document's unless a total after it bills it;
        // billed by percentage, it must be that share.
        if (line.value) terms_fees += line.value->abs();
        if (line.value && money_after && !internal::share_holds(*money_after, page[line.line].text, line.value->abs())) {
          terms_unshared = true;
        }
        continue;
      } else if ((line.kind == MoneyKind::kSubtotal ||
                  (line.kind == MoneyKind::kTax && !line.included && total_after(m) &&
                   !(money_after && line.value &&
                     internal::tax_of_charge(*money_after, page[line.line].text, line.value->abs())))) &&
                 (!answered || (line.kind == MoneyKind::kSubtotal && line.value && !since_all.is_zero() &&
                                *line.value == since_all))) {
        // A second totals block; a person's answer lifts it, but for one its own items prove.
        refuse(page[line.line], TailCause::kSecondBlock, line.value);
        proven_block = answered;
        other = m;
        break;
      } else if (line.kind != MoneyKind::kTotal) {
        if (line.included) continue;  // a note of the tax within the total, no money of its own
        if (!line.value) {
          since_unread = true;
          continue;
        }
        const Decimal amount = line.value->abs();
        since_all += amount;
        // Money printed with another document's number is that document's, and so is money
        // that no sum of the document's own figures explains.
        // Money billing nothing or a charge billed must show nothing of another document
        // either: another purchase's amount, another transaction, room, account or order.
        const bool words_another = (internal::bills_nothing(page[line.line].text) &&
                                    !bills_nothing_of_its_own(page[line.line])) ||
                                   (internal::bills_charge(page[line.line].text) &&
                                    (shows_another_document(page[line.line]) || names_company(page[line.line])));
        // So is money naming another account than the document's ("Paid from account credit -
        // Account 6621-30891 168.00").
        // An amount asked for names no other document either ("Deposit requested 226.00 - Quote
        // Q-5512").
        const bool asked_another =
            internal::asks_or_offers(page[line.line].text) && shows_another_document(page[line.line]);
        if (!answered && (numbers_another(page[line.line], own_print_of()) || shows_another(page[line.line]) ||
                          another_account(page[line.line]) || words_another || asked_another)) {
          if (!foreign) foreign = page[line.line];
          other = m;
          break;
        }
        const bool paid_before = money_after && money_after->settled;
        if (!settled_by(line, page, m) && !(terms_fees > Decimal() && billed_terms(line, page, m, terms_fees))) {
          refuse_money(line, page, paid_before);
          other = m;
          break;
        }
        // An item equal to the total restates it, whatever its label ("PURCHASE 39.55"); an
        // account summary's lines name what they are (a balance brought, a payment, this
        // invoice's charges), whatever their figure.
        if (last_total && amount == last_total->abs() && !line.marked && !summary_line) {
          restated_by_item = restated_by_item || !line.tender;
        } else {
          since_new += amount;
        }
        continue;
      } else {
        since_all += line.before_label;
        since_new += line.before_label;
        // Totals with nothing between them are one document's, the ranks choosing among
        // them ("Invoice Total 2,733.03" over "Balance Due 2,733.02").
        // The later one must be nil or what the document's money makes: a total its money
        // does not make, below one it does, proves nothing of the document.
        const bool adjacent = m > from && money[m - 1].kind == MoneyKind::kTotal && !money[m - 1].marked &&
                              money[m - 1].line + 1 == line.line && since_all.is_zero() && line.value &&
                              (line.value->is_zero() || *line.value == made());
        // A credit or a debit marked as such is never the total printed without its mark;
        // an item restating the total, then that total again, is a second document's.
        const bool repeated_only = restated_by_item && since_new.is_zero();
        // A payment under a total label ("Amount paid 500.00", "Amount Paid (500.00)")
        // settles nothing itself; the balance after it must.
        const bool payment = line.value && line.tender;
        if (!line.value || since_unread || (line.marked && !payment) || (!adjacent && repeated_only)) {
          refuse(page[line.line], TailCause::kUnexplained, line.value);
          other = after_total;
          break;
        }
        if (adjacent) {
          if (money_after) {
            money_after->due = line.value->abs();
            money_after->settled = money_after->settled || line.value->is_zero();
          }
        } else if (const bool paid_before = money_after && money_after->settled;
                   !settled_by(line, page, m) && !(terms_fees > Decimal() && billed_terms(line, page, m, terms_fees))) {
          refuse_money(line, page, paid_before);
          other = after_total;
          break;
        }
        terms_fees = Decimal();
        terms_unshared = false;
        if (payment) {
          since_all += line.value->abs();
          since_new += line.value->abs();
          continue;
        }
      }
      last_total = line.value;
      since_all = Decimal();
      since_new = Decimal();
      since_unread = false;
      restated_by_item = false;
      after_total = m + 1;
    }
    // Money since the close left unsettled (a tender paying part, a payment or a charge with
    // no balance after it): it settles nothing of the document's, whatever follows.
    if (closed_at && !other && !answered && money_after && money_after->open) {
      other = *money_after->open;
      refuse(page[money[*other].line], TailCause::kUnsettled, money[*other].value);
    }
    // The rest of the closing page, read for the money a later page may print.
    if (closed_at && !other && !explains(page, money.back().line + 1, page.size())) {
      strange_since_close = true;
      // The slip of another transaction below its money: that money was another's. The
      // total printed again with a line below it that is none of the document's (another's
      // name, number or date at its foot): that total was another's.
      if (after.another_transaction) other = money.size() - 1;
      if (restated && !answered) other = restated;
      // A line below the money showing another document (its title, registration or date
      // of issue): the money after the close was that document's.
      if (shown_another && !answered && !other && money.size() > *closed_at + 1) other = money.size() - 1;
      // Paid in cash, nothing restating the total: a line below the tender and its change
      // that is none of the document's is another's all the same.
      if (!answered && !other && money.size() > *closed_at + 1) other = money.size() - 1;
    }
    // Money after the close that starts another document with no line yet kept as the
    // cause: the reader found no sum of the document's own explaining it, and says so.
    if (closed_at && other && *other > *closed_at && !answered) {
      refuse(page[money[*other].line], TailCause::kUnexplained, money[*other].value);
    }
    // A person answered that the pages are all this document's: what follows its close is
    // its own, but for a second totals block its own items prove.
    if (closed_at && other && *other > *closed_at && answered && !proven_block) other.reset();
    if (closed_at) {
      const std::size_t end = other.value_or(money.size());
      close = Close{.totals = {}, .total = money[*closed_at].value, .bare = true};
      std::set<Decimal> from_close;
      for (std::size_t m = from; m < end; ++m) {
        const MoneyKind kind = money[m].kind;
        if (kind == MoneyKind::kTotal && money[m].value) {
          close->totals.insert(*money[m].value);
          if (m >= *closed_at) from_close.insert(*money[m].value);
        }
        if (kind == MoneyKind::kSubtotal || kind == MoneyKind::kTax) close->bare = false;
      }
      for (const auto& [value, page] : head_totals) {
        if (!from_close.contains(value) && !head_apart) head_apart = page;
      }
      head_totals.clear();
    }
    return other;
  }

  // The money line settled_by last read was an account summary's: a balance brought, money
  // applied, this invoice's charges.
  bool summary_line = false;
  // Money since the close tied its total printed again to it, as a sum of that total: an
  // account summary's charges, an amount its terms offer, a bill's figure of use.
  bool tied_by_money = false;
  // The discounts its terms offered for paying early, from the lines up to its close read so
  // far.
  std::set<Decimal> head_terms;
  std::size_t terms_read = 0;
  // The purchase order a sale charged to the customer's account printed below its total.
  std::optional<std::string> charged_order;
  // Read by a person's answer as one document, money after its close no sum explains would
  // bill more than it does.
  bool billed_unread = false;

  // Takes in a figure of its own before its close that money after it may print again.
  void note_own_figure(const MoneyLine& line, std::string_view text) {
    if (!line.value) return;
    if (line.kind == MoneyKind::kSubtotal) subtotal_figure = line.value->abs();
    if (line.kind == MoneyKind::kTax) {
      tax_figures.insert(line.value->abs());
      for (const Decimal& rate : internal::rates_in(text)) tax_rates.insert(rate);
    }
    if (line.kind == MoneyKind::kItem && !line.tender && *line.value < Decimal()) discounts += line.value->abs();
  }

  // Whether a money line after the close is a sum of the document's own figures, taken into
  // the money after its close.
  bool settled_by(const MoneyLine& line, const std::vector<Line>& page, std::size_t m) {
    summary_line = false;
    if (!money_after || !line.value) return true;
    // A person said the pages are all the document's: its money is still read for what it
    // bills, and money no sum explains that would bill more leaves that unread.
    if (answered) {
      const internal::ClosingFigure figure = figure_of(line, page, m);
      if (!settle(*money_after, figure) && internal::would_bill(*money_after, figure)) billed_unread = true;
      return true;
    }
    const bool part = internal::part_paid(*money_after);
    const std::optional<internal::Settling> settled = settle(*money_after, figure_of(line, page, m));
    // Each tender of a bill split prints its own slip: the next approval is its.
    if (part && (settled == internal::Settling::kTender || settled == internal::Settling::kPartTender)) {
      after.next_slip();
    }
    // An account summary's charges since, its own total under its words ("Current charges
    // 966.00"), tie the amount due below them to it.
    // So do an amount its terms offer of its own total and a bill's figure of use ("Same
    // period last year 171.00") above its amount due, and its payment returned unpaid.
    if (settled == internal::Settling::kNewCharges || settled == internal::Settling::kOffered ||
        settled == internal::Settling::kReturned ||
        (settled == internal::Settling::kSavings && internal::figures_of_use(page[line.line].text))) {
      after.tied = true;
      tied_by_money = true;
    }
    summary_line = settled == internal::Settling::kNewCharges || settled == internal::Settling::kPreviousBalance ||
                   settled == internal::Settling::kApplied;
    return settled.has_value();
  }
  // Whether a total after fees its terms stated is what is due with them billed ("Interest
  // 2% per month 22.60", "Amount now due 1,152.60").
  bool billed_terms(const MoneyLine& line, const std::vector<Line>& page, std::size_t m, const Decimal& fees) {
    if (!money_after || !line.value || terms_unshared) return false;
    internal::ClosingMoney money = *money_after;
    if (!settle(money, internal::ClosingFigure{.text = "charge", .value = fees, .at = m}) ||
        !settle(money, figure_of(line, page, m))) {
      return false;
    }
    money_after = std::move(money);
    return true;
  }
  static internal::ClosingFigure figure_of(const MoneyLine& line, const std::vector<Line>& page, std::size_t m) {
    const std::string& text = page[line.line].text;
    return internal::ClosingFigure{
        .text = text,
        .value = *line.value,
        .total_label = line.kind == MoneyKind::kTotal,
        .paid_label = line.kind == MoneyKind::kTotal && total_labels()[kAmountPaidRank].search(text).has_value(),
        .block_label = line.kind == MoneyKind::kSubtotal || line.kind == MoneyKind::kTax,
        .beside = line.before_label,
        .at = m,
        .page = page[line.line].page,
        .index = page[line.line].index};
  }

  // The money after the close with a later page's taken in, where every figure of it is a
  // sum of the document's own and leaves nothing unsettled; none otherwise. A subtotal or a
  // tax there is no stub's, and a charge there a later notice's.
  std::optional<internal::ClosingMoney> money_with(const PageRead& read, const std::vector<Line>& page) {
    if (!money_after) return std::nullopt;
    internal::ClosingMoney money = *money_after;
    const auto fault = [&](const MoneyLine& line, TailCause why) -> std::optional<internal::ClosingMoney> {
      page_fault = std::pair(page[line.line], why);
      return std::nullopt;
    };
    page_fault.reset();
    paid_lines.clear();
    part_paid_page = page.empty() ? 0 : page.front().page;
    part_paid_lines.assign(page.size(), internal::part_paid(money));
    std::size_t next_line = 0;  // the first line not yet read for a slip's card
    std::size_t next_fee = 0;   // the first of the page's terms fees not yet taken in
    Decimal fees;               // those taken in and not yet billed
    for (std::size_t m = 0; m < read.money.size(); ++m) {
      const MoneyLine& line = read.money[m];
      for (; next_line < line.line && next_line < page.size(); ++next_line) {
        if (amounts(page[next_line].text).empty()) internal::note_slip_line(money, page[next_line].text);
      }
      next_line = std::max(next_line, line.line + 1);
      // The lines below this one stand as the money leaves them.
      const auto part_paid_below = [&] {
        std::fill(part_paid_lines.begin() + static_cast<std::ptrdiff_t>(std::min(line.line + 1, page.size())),
                  part_paid_lines.end(), internal::part_paid(money));
      };
      if (line.included) continue;
      if (!line.value) return fault(line, TailCause::kUnexplained);
      // A charge's own tax, at one of the document's rates, is billed with it.
      if (line.kind == MoneyKind::kSubtotal ||
          (line.kind == MoneyKind::kTax &&
           !internal::tax_of_charge(money, page[line.line].text, line.value->abs()))) {
        return fault(line, TailCause::kSecondBlock);
      }
      // A credit marked as one on a later page is a document of its own: a receipt of the
      // payment, a credit note.
      if (line.marked && *line.value < Decimal()) return fault(line, TailCause::kUnexplained);
      const bool paid = money.settled && internal::pays(figure_of(line, page, m));
      std::optional<internal::Settling> settled = settle(money, figure_of(line, page, m));
      // A fee its terms state above it ("Late charge 2% 11.30"), billed where this figure is
      // the amount then due with it.
      for (; next_fee < page_terms_fees.size() && page_terms_fees[next_fee].line < line.line; ++next_fee) {
        if (page_terms_fees[next_fee].value) fees += page_terms_fees[next_fee].value->abs();
      }
      if (!settled && fees > Decimal()) {
        internal::ClosingMoney tried = money;
        if (settle(tried, internal::ClosingFigure{.text = "charge", .value = fees, .at = m}) &&
            (settled = settle(tried, figure_of(line, page, m)))) {
          money = std::move(tried);
          fees = Decimal();
          if (!answered) return fault(page_terms_fees[next_fee - 1], TailCause::kShowsAnother);
        }
      }
      if (!settled) return fault(line, paid ? TailCause::kPaidAgain : TailCause::kUnexplained);
      part_paid_below();
      // A charge billed on a later page is a notice's, sent after the document, unless a
      // person said the pages are all the document's: then it bills the charge.
      if (!answered && (*settled == internal::Settling::kCharge || *settled == internal::Settling::kNowDue)) {
        return fault(line, TailCause::kShowsAnother);
      }
      // Money paying it, or an account summary's lines adding up to what is due: their words
      // need only name nothing of another document.
      if (*settled == internal::Settling::kApplied || *settled == internal::Settling::kTender ||
          *settled == internal::Settling::kPartTender || *settled == internal::Settling::kPreviousBalance ||
          *settled == internal::Settling::kNewCharges) {
        paid_lines.insert(line.line);
      }
    }
    if (money.open) return fault(read.money[*money.open], TailCause::kUnsettled);
    return money;
  }

  // A later page a person said is the document's, whose money no sum settles as a whole: each
  // figure is taken in as far as a sum explains it, and one that would bill more leaves what
  // the document bills unread.
  void read_answered(const PageRead& read, const std::vector<Line>& page) {
    for (std::size_t m = 0; m < read.money.size(); ++m) {
      const MoneyLine& line = read.money[m];
      if (line.included || !line.value) continue;
      const internal::ClosingFigure figure = figure_of(line, page, m);
      if (!settle(*money_after, figure) && internal::would_bill(*money_after, figure)) billed_unread = true;
    }
  }

  bool names(const std::string& key) const { return first_page.find(" " + key + " ") != std::string::npos; }

  // Whether everything a page's head says its first page says too.
  bool heads(const PageMarks& marks) const {
    return std::all_of(marks.head.begin(), marks.head.end(), [this](const std::string& key) { return names(key); });
  }

  // Whether a page that shows nothing but its head in common with the document goes on
  // with it: its head says nothing the first page does not, and it prints no total the
  // document has not printed already, if the document printed one (a total the document
  // boxed at its head, then another figure under a total label, are two documents).
  bool continued_by(const PageRead& read) const {
    // Past its close a document's pages must be tied to it: its head alone says nothing
    // of a page that prints only the same amount again (a recurring bill's next month).
    if (close || !heads(read.marks)) return false;
    // Two pages each printing only a total are one document only where tied.
    if (!other_money && !any_of_kind(read.money, {MoneyKind::kItem, MoneyKind::kSubtotal, MoneyKind::kTax})) {
      return false;
    }
    // Items come before the taxes: a page opening with items after the document's tax is
    // another's, unless tied.
    if (taxed && !read.money.empty() && read.money.front().kind == MoneyKind::kItem) return false;
    if (total_figures.empty()) return true;
    return std::all_of(read.money.begin(), read.money.end(), [this](const MoneyLine& line) {
      return line.kind != MoneyKind::kTotal || (line.value && !line.marked && total_figures.contains(*line.value));
    });
  }
};

// Whether a page shows it belongs with the pages before it: the same number, a page
// mark continuing the page before (or the first page's, which printed none), or a
// remittance portion printing the document's total (under a total label, or beside the
// document's number as its table lists it).
bool tied(const Stretch& stretch, const PageMarks& before, const PageRead& page, const std::vector<Line>& lines) {
  if (std::any_of(page.identity.numbers.begin(), page.identity.numbers.end(),
                  [&](const std::string& number) { return stretch.identity.numbers.contains(number); })) {
    return true;
  }
  // Past its close, its own number printed in any form as a field of its own ("Inv No.
  // 5521-A", "5521A" alone). An account's number is no tie: another month's bill prints it.
  if (stretch.close) {
    std::set<std::string> own;
    for (const std::string& number : stretch.identity.own) {
      if (number.size() >= 3) own.insert(number);
    }
    for (const Line& line : lines) {
      if (prints_number(line.text, own)) return true;
    }
  }
  const auto continues = [&](const std::pair<int, int>& mark) {
    const auto [number, count] = mark;
    if (number <= 1) return false;
    if (before.numbered.empty()) return stretch.pages == number - 1;
    return std::any_of(before.numbered.begin(), before.numbered.end(), [&](const std::pair<int, int>& earlier) {
      return earlier.first == number - 1 && (earlier.second == count || earlier.second == 0 || count == 0);
    });
  };
  if (std::any_of(page.marks.numbered.begin(), page.marks.numbered.end(), continues)) return true;
  if (page.marks.goes_on_from_before || before.goes_on_after) return true;
  // The page before said this one follows ("Page 1 of 2" at its foot), and this page marks
  // no other place of its own.
  if (page.marks.numbered.empty() &&
      std::any_of(before.numbered.begin(), before.numbered.end(), [&](const std::pair<int, int>& mark) {
        return mark.first == stretch.pages && mark.second > mark.first;
      })) {
    return true;
  }
  if (!page.marks.remittance) return false;
  if (std::any_of(page.totals.begin(), page.totals.end(),
                  [&](const Decimal& total) { return stretch.totals.contains(total); })) {
    return true;
  }
  return std::any_of(page.money.begin(), page.money.end(), [&](const MoneyLine& line) {
    return line.value && !line.marked && stretch.totals.contains(*line.value) &&
           prints_number(lines[line.line].text, stretch.identity.numbers);
  });
}

// Whether a page prints a mark of another document than the pages before it: a number
// they do not print, a date under a label whose date they print otherwise, a
// registration other than theirs, a business's name heading it that their first page
// does not print, or a title of another kind of document. A due or statement date, a
// dated line and one number printed two ways tell nothing.
bool another_document(const Stretch& stretch, const PageRead& page) {
  constexpr Date kEarliest{std::chrono::year::min(), std::chrono::January, std::chrono::day{1}};
  if (std::any_of(page.identity.numbers.begin(), page.identity.numbers.end(),
                  [&](const std::string& number) { return !stretch.identity.numbers.contains(number); })) {
    return true;
  }
  for (const auto& [kind, date] : page.identity.dates) {
    const auto of_kind = stretch.identity.dates.lower_bound({kind, kEarliest});
    const bool kind_printed = of_kind != stretch.identity.dates.end() && of_kind->first == kind;
    if (kind_printed && !stretch.identity.dates.contains({kind, date})) return true;
  }
  if (!stretch.registrations.empty() &&
      std::any_of(page.registrations.begin(), page.registrations.end(), [&](const std::string& number) {
        return std::none_of(stretch.registrations.begin(), stretch.registrations.end(),
                            [&](const std::string& earlier) { return same_registration(number, earlier); });
      })) {
    return true;
  }
  if (page.marks.masthead && !stretch.names_own(*page.marks.masthead)) return true;
  return page.marks.title && *page.marks.title != stretch.title.value_or(TitledKind::kSale);
}

// The first line of a page printing a mark of another document than the pages before it,
// read alone; the page's first line where the mark is the page's as a whole.
std::size_t mark_line(const Stretch& stretch, const std::vector<Line>& page, bool account) {
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (another_document(stretch, read_page({page[i]}, account))) return i;
  }
  return 0;
}

// Whether a page prints the document's own number, and no other document's.
bool numbered_own(const Stretch& stretch, const PageRead& page) {
  const auto own = [&](const std::string& number) { return stretch.identity.own.contains(number); };
  return std::any_of(page.identity.own.begin(), page.identity.own.end(), own) &&
         std::all_of(page.identity.numbers.begin(), page.identity.numbers.end(),
                     [&](const std::string& number) { return stretch.identity.numbers.contains(number); });
}

// How many lines under a page's first line may print its business's address and contact.
constexpr std::size_t kBusinessBlockLines = 3;

// Whether a page's first line heads a business's block: its address or its contact on the
// lines under it.
bool business_block(const std::vector<Line>& page) {
  static const Regex address(
      R"((?i)\b[A-Z]\d[A-Z]\s?\d[A-Z]\d\b|^\s*\d+[A-Za-z]?,?\s+[\p{L}'’.\s-]+\b(?:st|street|rd|road)"
      R"(|ave|avenue|blvd|boul|boulevard|dr|drive|way|cres|crt|court|lane|hwy|highway|rue|chemin|route)\b)");
  for (std::size_t i = 1; i <= kBusinessBlockLines && i < page.size(); ++i) {
    const std::string& text = page[i].text;
    if (address.search(text) || internal::phone_pattern().search(text) || internal::address_pattern().search(text)) {
      return true;
    }
  }
  return false;
}

// Whether a page prints, in a column beside its lines, a business's name other than the
// one its first column names or a document's number its first column does not print,
// and in such a column a total with its figure: another document set beside this one (a
// caterer's bill beside the invoice's head).
bool business_beside(const std::vector<Line>& page) {
  std::optional<std::string> own_name;
  bool named = false;
  bool totalled = false;
  std::set<std::string> own_numbers;   // the document numbers its first columns print
  std::set<std::string> side_numbers;  // those its side columns print
  for (const Line& line : page) {
    const std::string gapped = gapped_text(line);
    std::vector<std::string> columns;
    std::size_t from = 0;
    while (from <= gapped.size()) {
      const std::size_t tab = std::min(gapped.find('\t', from), gapped.size());
      columns.emplace_back(strip(std::string_view(gapped).substr(from, tab - from)));
      from = tab + 1;
    }
    const auto masthead = [&](const std::string& text) {
      return head_of(Line{.page = line.page, .index = line.index, .text = text, .words = {}, .source = line.source})
          .masthead;
    };
    const auto numbers = [&](const std::string& text) {
      return identity_marks({Line{.page = line.page, .index = line.index, .text = text, .words = {}, .source = line.source}})
          .own;
    };
    if (!own_name && !columns.empty() && !columns.front().empty()) own_name = masthead(columns.front());
    if (!columns.empty()) {
      const std::set<std::string> first = numbers(columns.front());
      own_numbers.insert(first.begin(), first.end());
    }
    for (std::size_t c = 1; c < columns.size(); ++c) {
      if (columns[c].empty()) continue;
      if (const std::optional<std::string> name = masthead(columns[c]); name && name != own_name) named = true;
      const std::set<std::string> side = numbers(columns[c]);
      side_numbers.insert(side.begin(), side.end());
      for (const Regex& label : total_labels()) {
        if (const std::optional<Match> found = label.search(columns[c]);
            found && !amounts(std::string_view(columns[c]).substr(found->end())).empty()) {
          totalled = true;
        }
      }
    }
  }
  // Another document's own number beside: another document, as another's name is.
  named = named || std::any_of(side_numbers.begin(), side_numbers.end(),
                               [&](const std::string& number) { return !own_numbers.contains(number); });
  return named && totalled;
}

// How far apart two labels' left edges stand where they print two documents side by side.
constexpr double kSideBySideGap = 144.0;

// Whether a page prints two totals blocks side by side (two receipts scanned on one sheet):
// labels of a total and of a subtotal or a tax standing in two columns whose lines run
// beside each other, whatever lines their totals fall on.
bool side_by_side(const std::vector<Line>& page) {
  struct Label {
    double x;
    double y;
    bool total;
  };
  std::vector<Label> labels;
  for (const Line& line : page) {
    if (line.words.empty()) continue;
    // The left edge of the word a label's match begins in.
    const auto x_at = [&](std::size_t offset) {
      std::size_t at = 0;
      for (const Word& word : line.words) {
        if (offset < at + word.text.size() + 1) return word.x0;
        at += word.text.size() + 1;
      }
      return line.words.back().x0;
    };
    const double y = line.words.front().y0;
    const auto take = [&](const Regex& label, bool total) {
      for (const Match& match : label.find_all(line.text)) {
        if (!amounts(std::string_view(line.text).substr(match.end())).empty()) {
          labels.push_back(Label{.x = x_at(match.start()), .y = y, .total = total});
        }
      }
    };
    if (!not_a_total().search(line.text)) take(total_labels()[kBareTotalRank], true);
    take(subtotal_label(), false);
    for (const auto& [name, label] : tax_labels()) take(label, false);
  }
  // Two columns, each with a total and a subtotal or a tax, their lines overlapping.
  for (const Label& left : labels) {
    if (!left.total) continue;
    for (const Label& right : labels) {
      if (!right.total || right.x - left.x < kSideBySideGap) continue;
      const auto column = [&](double x) {
        double low = 0.0;
        double high = 0.0;
        bool other = false;
        bool first = true;
        for (const Label& label : labels) {
          if (std::abs(label.x - x) >= kSideBySideGap / 2) continue;
          other = other || !label.total;
          low = first ? label.y : std::min(low, label.y);
          high = first ? label.y : std::max(high, label.y);
          first = false;
        }
        return std::tuple{other, low, high};
      };
      const auto [left_other, left_low, left_high] = column(left.x);
      const auto [right_other, right_low, right_high] = column(right.x);
      if (left_other && right_other && left_low <= right_high && right_low <= left_high) return true;
    }
  }
  return false;
}

// Whether a page after a document's close prints, as money, only a total of the closing
// page again: under a total label, or beside the document's own number as a remittance
// table prints it.
bool repeats_close(const Stretch& stretch, const PageRead& read, const std::vector<Line>& page) {
  const std::set<Decimal>& totals = stretch.close->totals;
  return std::all_of(read.money.begin(), read.money.end(), [&](const MoneyLine& line) {
    if (!line.value || line.marked || !totals.contains(*line.value)) return false;
    // Under a total's label, beside the document's own number, or as an amount a slip or a
    // stub prints it ("PURCHASE $45.57", "Montant dû 114.98 $"): what stands beside the
    // figure is then read as every line after the close is.
    return line.kind == MoneyKind::kTotal || line.kind == MoneyKind::kItem ||
           prints_number(page[line.line].text, stretch.identity.numbers);
  });
}

// Whether a page after the close goes on with the document all the same, as a running
// total in each page's foot prints it: the closing page printed its total without a
// subtotal or a tax, and this page prints the document's number, that total as each of
// its totals, and nothing in its head the first page does not.
bool runs_on(const Stretch& stretch, const PageRead& read) {
  const Close& close = *stretch.close;
  if (!close.bare || !close.total) return false;
  const bool numbered = std::any_of(read.identity.own.begin(), read.identity.own.end(),
                                    [&](const std::string& number) { return stretch.identity.own.contains(number); });
  if (!numbered || !any_of_kind(read.money, {MoneyKind::kTotal})) return false;
  const bool same = std::all_of(read.money.begin(), read.money.end(), [&](const MoneyLine& line) {
    return line.kind != MoneyKind::kTotal || (!line.marked && line.value == close.total);
  });
  return same && stretch.heads(read.marks);
}

// Different figures, one on each of several pages, bound by the best-ranked total label.
bool totals_differ(const std::vector<Bound>& hits) {
  std::map<int, std::set<Decimal>> by_page;
  for (const Bound& hit : hits) by_page[hit.line.page].insert(hit.value);
  if (by_page.size() < 2) return false;
  if (!std::all_of(by_page.begin(), by_page.end(), [](const auto& page) { return page.second.size() == 1; })) {
    return false;
  }
  std::set<Decimal> values;
  for (const auto& [page, figures] : by_page) values.insert(*figures.begin());
  return values.size() > 1;
}

}  // namespace

DocumentStarts document_starts(const std::vector<Line>& lines, int page_count, bool account,
                               const ReadOptions& options) {
  std::set<int> split;
  std::vector<Bound> hits = total_hits(lines, account);
  bool starts = false;
  // The later pages whose money was read as sums of the document's own after its close (its
  // slip's total with the tip): their totals are what it bills, not another document's.
  std::set<int> settled_on;
  std::set<int> block_on;  // the pages printing a subtotal or a tax
  std::set<int> tied_on;  // the pages the next one joined, tied to their document
  std::optional<Stretch> stretch;
  std::optional<Line> foreign;  // the first line after a close not read as its document's
  TailCause foreign_cause = TailCause::kShowsAnother;
  std::optional<Decimal> foreign_figure;
  std::vector<TailFound> further;  // the causes found where the file parts again, in order
  // The cause a stretch found: the first is what a person is asked about, and each one found
  // where another document starts after it (`parts`) is said beside it.
  const auto take_foreign = [&](bool parts) {
    if (!stretch || !stretch->foreign || (foreign && !parts)) return;
    const Line& line = *stretch->foreign;
    const auto same = [&](const Line& other) { return other.page == line.page && other.index == line.index; };
    if ((foreign && same(*foreign)) ||
        std::any_of(further.begin(), further.end(), [&](const TailFound& found) { return same(found.line); })) {
      return;
    }
    TailCause cause = stretch->cause;
    // A line the document printed as its own up to its close is never named as another's:
    // the later page it opens printed nothing else that ties it.
    if (cause == TailCause::kShowsAnother && stretch->close && !stretch->answered &&
        line.page != stretch->first_page_number && amounts(line.text).empty() &&
        stretch->own_print_of().lines.contains(name_key(line.text))) {
      cause = TailCause::kNothingTies;
    }
    if (foreign) {
      further.push_back(TailFound{.line = line, .cause = cause, .figure = stretch->figure});
    } else {
      foreign = line;
      foreign_cause = cause;
      foreign_figure = stretch->figure;
    }
    for (const Line& shown : stretch->also_shown) {
      if (!same(shown)) further.push_back(TailFound{.line = shown, .cause = TailCause::kShowsAnother});
    }
    stretch->also_shown.clear();
  };
  PageMarks before;
  std::vector<Line> page;
  // A page that waited, then the document's items not making its subtotal: another
  // document started after the page before it.
  const auto settle_waiting = [&](bool tied_by_money) {
    if (!stretch || !stretch->pending_after) return;
    if (!tied_by_money) {
      starts = true;
      split.insert(*stretch->pending_after);
    }
    stretch->pending_after.reset();
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    page.push_back(lines[i]);
    if (i + 1 < lines.size() && lines[i + 1].page == lines[i].page) continue;
    PageRead read = read_page(page, account);
    if (any_of_kind(read.money, {MoneyKind::kSubtotal, MoneyKind::kTax})) block_on.insert(page.front().page);
    // Past a document's close, a fee its terms state is no money of a page.
    if (stretch) {
      stretch->page_terms_fees.clear();
      if (stretch->close) {
        std::copy_if(read.money.begin(), read.money.end(), std::back_inserter(stretch->page_terms_fees),
                     [](const MoneyLine& line) { return line.terms_fee; });
        std::erase_if(read.money, [](const MoneyLine& line) { return line.terms_fee; });
      }
    }
    bool joins = false;
    bool waits = false;
    bool read_whole = false;  // every line of the page was read as what follows a close
    bool apart = stretch && another_document(*stretch, read);
    bool untied = false;  // the page printed money and nothing tied it to the pages before
    // A page printing the document's own number and no money is its own page, whatever its
    // headings say ("SITE PHOTOS", "PAYMENT INSTRUCTIONS"): only a business heading it with
    // its address or contact, or another document's number, registration, title or date,
    // makes it another's.
    if (apart && read.money.empty() && read.marks.masthead && numbered_own(*stretch, read) &&
        !business_block(page)) {
      PageRead unheaded = read;
      unheaded.marks.masthead.reset();
      apart = another_document(*stretch, unheaded);
    }
    // A page heading itself with the document's number, its first money the document's
    // own (its total after a page break), goes on with it: another document printed below
    // that money is found there, among the lines after the close.
    if (apart && stretch && !stretch->close && !read.money.empty() && read.money.front().line > 0) {
      const std::vector<Line> head(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(read.money.front().line));
      PageRead headed = read;
      headed.identity = identity_marks(head, account);
      const bool own_number = !headed.identity.numbers.empty() &&
                              std::all_of(headed.identity.numbers.begin(), headed.identity.numbers.end(),
                                          [&](const std::string& n) { return stretch->identity.numbers.contains(n); });
      if (own_number) apart = another_document(*stretch, headed);
    }
    // Past the close, a page heading itself as a document (its title) without the
    // document's own number is another one, however its lines are tied.
    if (!apart && stretch && stretch->close && read.marks.title &&
        std::none_of(read.identity.own.begin(), read.identity.own.end(),
                     [&](const std::string& number) { return stretch->identity.own.contains(number); })) {
      apart = true;
    }
    // Past the close a page's mark of another document is among what follows the close: a
    // person's answer that the pages are all the document's covers it, and the line
    // printing it is what they are asked about.
    if (apart && stretch->close) {
      if (stretch->answered) {
        apart = false;
      } else if (!stretch->foreign) {
        stretch->foreign = page[mark_line(*stretch, page, account)];
      }
    }
    if (stretch && !apart) {
      // A page printing money after pages that printed some must show it belongs: tied
      // to them, or heading itself with nothing their first page does not print.
      const bool needs_tie = !read.money.empty() && stretch->figures && !options.pages_tied && !options.one_document;
      const bool tied_to = tied(*stretch, before, read, page);
      joins = !needs_tie || tied_to || stretch->continued_by(read) || stretch->ties_by_items(read) ||
              (stretch->close && !options.pages_tied && stretch->own_slip(read, page));
      untied = !joins;
      if (joins && tied_to) tied_on.insert(page.front().page - 1);
      // Past its total a document prints only that total again, whatever ties the page,
      // and under no other business's name.
      if (joins && stretch->close && !read.money.empty()) {
        // Its money must be sums of the document's own figures, settling what is left.
        const std::optional<internal::ClosingMoney> settled_money = stretch->money_with(read, page);
        // A person's answer that the pages are all the document's vouches for its money too.
        const bool repeats = stretch->money_after ? settled_money.has_value() || stretch->answered
                                                  : repeats_close(*stretch, read, page);
        if (repeats && settled_money) stretch->money_after = settled_money;
        if (stretch->answered && !settled_money && stretch->money_after) stretch->read_answered(read, page);
        const std::optional<std::size_t> named =
            stretch->answered ? std::nullopt : stretch->another_business_at(read, std::nullopt, read.money.back().line);
        if (named && !stretch->foreign) stretch->foreign = page[*named];
        joins = !named && (repeats || runs_on(*stretch, read));
        // The total printed again is the document's only where every line since its close
        // is its own or one a document prints after its total. A person who put the pages
        // together vouched for them.
        // A page printing the total again is one document's print: all of it is read, what
        // it prints below its money too ("Bayside Electric, Tel. ..." at its foot).
        if (joins && repeats && !options.pages_tied) {
          const std::set<std::size_t> paid = settled_money ? stretch->paid_lines : std::set<std::size_t>{};
          joins = !stretch->strange_since_close && stretch->explains(page, 0, page.size(), paid);
          read_whole = true;
        }
        if (joins && !repeats) {
          stretch->close.reset();
          stretch->strange_since_close = false;
        }
        if (joins && repeats && settled_money) settled_on.insert(page.front().page);
      }
      // The rest of a page after the close, read for the money a later page may print.
      if (joins && stretch->close && !options.pages_tied && !read_whole && read.money.empty()) {
        // A later page printing no money joins the document unless it shows another one.
        bool all_own = true;
        const std::optional<std::size_t> shown = stretch->later_page_shows_another(page, all_own);
        if (!all_own) stretch->strange_since_close = true;
        if (shown) {
          // The line that showed another document is the cause, not a line before it that
          // the document was let keep.
          stretch->foreign = page[*shown];
          stretch->cause = TailCause::kShowsAnother;
          stretch->figure.reset();
          joins = false;
        }
      } else if (joins && stretch->close && !options.pages_tied && !read_whole) {
        const std::size_t from = read.money.back().line + 1;
        if (!stretch->explains(page, from, page.size())) stretch->strange_since_close = true;
        // Another transaction's slip below the page's money: the page was another's.
        if (stretch->after.another_transaction && !read.money.empty()) joins = false;
      }
      // A page of items alone, before the document's tax and subtotal, waits for them:
      // where the items of all its pages make the subtotal, they are tied by their money.
      if (!joins && !stretch->close && !stretch->summed && !stretch->taxed && !read.money.empty() &&
          std::all_of(read.money.begin(), read.money.end(),
                      [](const MoneyLine& line) { return Stretch::item_like(line) && line.value; })) {
        joins = true;
        waits = true;
      }
    }
    std::optional<std::size_t> within;
    if (joins) {
      const bool closed = stretch->close.has_value();
      if (waits && !stretch->pending_after) stretch->pending_after = page.front().page - 1;
      stretch->add_marks(read, page);
      if (!closed) within = stretch->add_money(read, page);
      // The page's money is all another document's (a second totals block): it starts
      // before the page.
      if (within == 0) joins = false;
    }
    if (!joins) {
      settle_waiting(false);
      if (stretch) {
        starts = true;
        // A page after the close that is not the document's: its first line not read as
        // the document's own is what a person is asked about.
        if (stretch->close && !stretch->foreign && !page.empty()) {
          for (std::size_t i = 0; i < page.size() && stretch->explains(page[i]); ++i) {
          }
          // A money line named only because the page was not joined, where the page's money
          // settles the document's and that line shows nothing of another: what refused the
          // page is that nothing ties it, not the line.
          if (untied && stretch->foreign && stretch->foreign->page == page.front().page &&
              stretch->cause == TailCause::kShowsAnother && !amounts(stretch->foreign->text).empty() &&
              !stretch->shows_another(*stretch->foreign) && !stretch->another_account(*stretch->foreign) &&
              !stretch->another_kinds_number(*stretch->foreign) && stretch->money_with(read, page)) {
            stretch->foreign.reset();
            stretch->refuse(page.front(), TailCause::kNothingTies);
          }
          // Every line its own: the page was refused for its money no sum settled, or
          // because nothing on it ties it.
          if (!stretch->foreign && stretch->page_fault && stretch->page_fault->first.page == page.front().page) {
            stretch->refuse(stretch->page_fault->first, stretch->page_fault->second);
          }
          if (!stretch->foreign) stretch->refuse(page.front(), TailCause::kNothingTies);
        }
        take_foreign(true);
        if (page.front().page - 1 < page_count) split.insert(page.front().page - 1);
      }
      stretch.emplace(read, page, options.one_document);
      stretch->add_marks(read, page);
      within = stretch->add_money(read, page);
    }
    // Documents printed one below the other on one page (receipts scanned together): the
    // file is several, though no page boundary parts them.
    while (within) {
      starts = true;
      take_foreign(true);
      settle_waiting(stretch->summed && stretch->money_tied);
      stretch.emplace(read, page, options.one_document);
      stretch->add_marks(read, page);
      within = stretch->add_money(read, page, *within);
    }
    if (stretch->summed) settle_waiting(stretch->money_tied);
    // Items from a later page on that alone make the subtotal: the pages before it are
    // another document.
    if (stretch->apart_before) {
      starts = true;
      if (*stretch->apart_before - 1 < page_count) split.insert(*stretch->apart_before - 1);
      stretch->apart_before.reset();
    }
    if (stretch->side_total) {
      starts = true;
      stretch->side_total = false;
    }
    // A total the document printed before its money, then closed at another figure: the
    // first total is another document's, which ended on its page.
    if (stretch->head_apart) {
      starts = true;
      if (*stretch->head_apart < read.page) split.insert(*stretch->head_apart);
      stretch->head_apart.reset();
    }
    // Documents printed side by side share their lines.
    if (std::any_of(read.money.begin(), read.money.end(), [](const MoneyLine& line) { return line.doubled; }) ||
        side_by_side(page) || business_beside(page)) {
      starts = true;
    }
    before = read.marks;
    page.clear();
  }
  settle_waiting(false);
  std::erase_if(hits, [&](const Bound& hit) { return settled_on.contains(hit.line.page); });
  // A person who answered that the pages are all the document's vouched for its later
  // totals too, but for a later page's totals block, which a second document's are.
  if (options.one_document && !hits.empty()) {
    const int first = hits.front().line.page;
    std::erase_if(hits, [&](const Bound& hit) { return hit.line.page != first && !block_on.contains(hit.line.page); });
  }
  const bool by_totals = totals_differ(hits);
  // Different totals on several pages part the file after each total's page, but for a
  // page the next one is tied to (its page of terms, "Page 2 of 2").
  if (by_totals) {
    for (const Bound& hit : hits) {
      if (hit.line.page < page_count && !tied_on.contains(hit.line.page)) split.insert(hit.line.page);
    }
  }
  take_foreign(false);
  // Totals on later pages that differ from the first's, nothing else having parted the
  // file: the first total unlike the first page's is the figure asked about.
  if (by_totals && !foreign) {
    for (const Bound& hit : hits) {
      if (hit.value == hits.front().value) continue;
      foreign = hit.line;
      foreign_cause = TailCause::kUnexplained;
      foreign_figure = hit.value;
      break;
    }
  }
  const bool several = by_totals || starts;
  DocumentStarts found{.several = several,
                       .split_after = std::vector<int>(split.begin(), split.end()),
                       .foreign_line = several ? foreign : std::nullopt,
                       .foreign_cause = foreign_cause,
                       .foreign_figure = several ? foreign_figure : std::nullopt,
                       .further = several && foreign ? std::move(further) : std::vector<TailFound>{}};
  // What one document bills, where its money after the close was read as sums of its own.
  if (!several && !account && stretch && stretch->close && stretch->money_after &&
      (stretch->money_after->read > 0 || stretch->money_after->balance_left)) {
    const internal::ClosingMoney& money = *stretch->money_after;
    found.billed = money.own.total + money.billed_extra;
    found.billed_extra = money.billed_extra;
    for (const internal::BilledFigure& figure : money.billed_figures) {
      found.added.push_back(AddedFigure{.value = figure.value,
                                        .line = figure.index < 0 ? std::nullopt
                                                                 : std::optional(std::pair(figure.page, figure.index))});
    }
    if (money.balance_left && *money.balance_left != *found.billed) found.balance_left = money.balance_left;
  }
  // Under a person's answer, a tip or charge taken in that no total printed with it is billed
  // at what no figure says.
  found.billed_unread = !several && stretch &&
                        (stretch->billed_unread || (stretch->answered && stretch->money_after &&
                                                    !stretch->money_after->pending_billed.is_zero()));
  return found;
}

bool several_documents(const std::vector<Line>& lines, bool account, const ReadOptions& options) {
  const int last_page = lines.empty() ? 0 : lines.back().page;
  return document_starts(lines, last_page, account, options).several;
}

std::vector<int> split_points(const std::vector<Line>& lines, int page_count, bool account,
                              const ReadOptions& options) {
  return document_starts(lines, page_count, account, options).split_after;
}

std::optional<BlockFigures> UnlabelledBlock::operator()(const std::vector<Line>& lines) const {
  const std::size_t first = lines.size() > window ? lines.size() - window : 0;
  // Figures as (value, line position, printed text); a Bound is built only for the answer.
  struct Figure {
    Decimal value;
    std::size_t position;
    std::string raw;
  };
  std::vector<Figure> figures;
  for (std::size_t i = first; i < lines.size(); ++i) {
    for (const MoneyValue& figure : money_values(lines[i].text)) {
      if (figure.value > Decimal()) figures.push_back(Figure{figure.value, i, std::string(strip(figure.match.text()))});
    }
  }
  std::map<Decimal, std::size_t> first_with_value;
  std::map<Decimal, std::size_t> last_with_value;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    first_with_value.emplace(figures[i].value, i);
    last_with_value[figures[i].value] = i;
  }

  // A subtotal and a rate fix the tax and so the total: one pass over the subtotals
  // finds exactly the pairs a comparison of every total with every subtotal would.
  // The first total figure of a value stands for it, and subtotals come in reading
  // order, so the first candidate met for a total is the one that stays.
  struct Candidate {
    std::size_t total;
    std::size_t subtotal;
    std::size_t tax;
  };
  std::optional<Candidate> best;
  for (std::size_t s = 0; s < figures.size(); ++s) {
    const Figure& subtotal = figures[s];
    for (const Decimal& rate : rates) {
      Decimal tax;
      Decimal sum;
      try {
        tax = (subtotal.value * rate).rounded_half_up(2);
        sum = subtotal.value + tax;
      } catch (const OverflowError&) {
        continue;  // beyond what any printed figure can hold
      }
      if (tax <= Decimal()) continue;
      const auto printed_tax = last_with_value.find(tax);
      if (printed_tax == last_with_value.end()) continue;
      const auto printed_total = first_with_value.find(sum);
      if (printed_total == first_with_value.end()) continue;
      if (!best || sum > figures[best->total].value) best = Candidate{printed_total->second, s, printed_tax->second};
    }
  }
  if (!best) return std::nullopt;
  const auto bound = [&](std::size_t index) {
    const Figure& figure = figures[index];
    return Bound{.value = figure.value, .line = lines[figure.position], .raw = figure.raw, .position = figure.position};
  };
  return BlockFigures{.total = bound(best->total), .subtotal = bound(best->subtotal), .tax = bound(best->tax)};
}

const std::map<std::string, Adapter, std::less<>>& adapters() {
  static const std::map<std::string, Adapter, std::less<>> table = {
      {std::string(UNLABELLED_TOTALS_BLOCK), UnlabelledBlock{}},
  };
  return table;
}

std::vector<MoneyValue> amounts(std::string_view text) {
  std::vector<MoneyValue> found = money_values(text);
  if (!found.empty()) return found;
  // A figure ending a sentence ("minimum $25.00."): its full stop is the sentence's.
  if (const std::string_view trimmed = strip(text); trimmed.ends_with('.')) {
    found = money_values(text.substr(0, static_cast<std::size_t>(trimmed.end() - text.begin()) - 1));
    if (!found.empty()) return found;
  }
  // A credit in parentheses reads as one whatever its decimal mark ("(105,00 $)"). A date's
  // day is no group of thousands ("le 2024-05-01 137,97 $").
  static const Regex comma(
      R"((?<![\d.,/-])(?:(?P<sign>-\s?)|(?P<paren>\()\s*)?\$?\s?(?P<whole>[1-9]\d{0,2}(?:[ .\x{A0}\x{202F}]\d{3})+|\d+),)"
      R"((?P<cents>\d{2})(?![\d,])(?!\s*%)(?:\s?\$)?(?(paren)\s*\)))");
  for (Match& match : comma.find_all(text)) {
    std::string digits;
    for (const char c : match.str("whole")) {
      if (c >= '0' && c <= '9') digits += c;
    }
    Decimal value = *Decimal::parse(digits + "." + match.str("cents"));
    if (match.matched("sign") || match.matched("paren")) value = -value;
    found.push_back(MoneyValue{.value = value, .match = TextMatch{std::move(match)}});
  }
  return found;
}

}  // namespace cw::documents
