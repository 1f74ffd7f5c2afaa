#include "engine/documents/after_close.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/documents/invoice_text.h"
#include "engine/documents/internal/closing_reading.h"
#include "engine/documents/invoice_totals.h"
#include "engine/documents/registration.h"
#include "engine/documents/suppliers.h"
#include "engine/documents/text.h"

namespace cw::documents {
namespace {

using internal::account_numbers;
using internal::address_key;
using internal::address_pattern;
using internal::code_key;
using internal::Context;
using internal::core_of;
using internal::due_label;
using internal::phone_pattern;
using internal::times_in;
using internal::digits_of;
using internal::has_digit;
using internal::due_label_window;
using internal::number_word;
using internal::replaced;
using internal::Seen;

// The labels under which a first page names another party than the document's own
// business: whom it bills, ships to or ships by, where the work was done, whom it is for.
const Regex& party_label() {
  static const Regex pattern(
      R"((?i)^\W*(?:bill(?:ed)?[\s-]+to|sold\s+to|ship(?:ped)?\s+(?:to|via)|via|carrier|courier|deliver(?:ed|y)?\s+to)"
      R"(|invoice\s+to|customer|client|attention|attn|c/o|care\s+of|factur[ée]r?\s+[àa]|vendu\s+[àa])"
      R"(|livr[ée]r?\s+[àa]|exp[ée]di[ée]r?\s+(?:[àa]|par)|to)"
      R"(|(?:billing|shipping|service|delivery|mailing|job|site|project|work)\s+(?:address|location|site|name))"
      R"(|job\s*site|site|project|lieu\s+des\s+travaux|adresse\s+de\s+(?:facturation|livraison|service))"
      R"(|chantier)\b\W*)");
  return pattern;
}

// A label a document prints of its own: its number, dates, terms, page, registration,
// contact, account, order and who served; what it prints under one is its own.
const Regex& own_label() {
  static const Regex pattern(
      R"((?i)^\W*(?:(?:invoice|inv|receipt|facture|re[çc]u|bill|folio|statement|order|p\.?\s?o|purchase\s+order|work\s+order))"
      R"((?:\s*(?:#|no\.?|n[°º]|number|num[ée]ro|date|total))?|date|due(?:\s+date)?|terms|payment\s+terms|page)"
      R"(|(?:gst|hst|pst|qst|tps|tvq|tvh)(?:\s*/\s*(?:hst|gst|tvq|tps))?(?:\s*(?:reg|registration|no|#|number))*\.?)"
      R"(|tel|t[ée]l|phone|fax|cell|e-?mail|courriel|web(?:site)?|account(?:\s*(?:#|no\.?|number))?)"
      R"(|acct(?:\s*(?:#|no\.?))?|customer\s*(?:#|no\.?|number|id)|client\s*(?:#|no\.?)|from|de|remit\s+to)"
      R"(|store|till|lane|register|cashier|server|table|salesperson|rep|sales\s+rep|ship\s+date|ref(?:erence)?)"
      R"(|no|#|date\s+d['’][ée]ch[ée]ance|[ée]ch[ée]ance|modalit[ée]s|caisse|serveur|serveuse|caissi[èe]re?)\b)"
      // A restaurant's check, its bill, under its sign.
      R"(|^\W*(?:guest\s+)?(?:check|chk)\s*(?:#|no\.?|n[°º]|number))");
  return pattern;
}

// A label ending at a colon at the line's start, a few words long.
const Regex& any_label() {
  static const Regex pattern(R"(^\W*[\p{L}][\p{L}.'’ /&-]{0,40}?\s*:(?:\s|$))");
  return pattern;
}

// Of those, the labels under which it names whom it bills: a stub may name that party again.
const Regex& billed_label() {
  static const Regex pattern(
      R"((?i)^\W*(?:bill(?:ed)?[\s-]+to|sold\s+to|invoice\s+to|customer|client|factur[ée]r?\s+[àa]|vendu\s+[àa])\b)");
  return pattern;
}

// How many lines under a party's label alone may be that party's name and address.
constexpr int kPartyLines = 4;

// A remittance label: the name and address after it (or under it, where the label stands
// alone) are the payee's, the document's own or its parent company's; or the card
// processor's a sentence names ("Payments processed by Square Inc.").
const Regex& remit_label() {
  static const Regex pattern(
      R"re((?i)^\W*(?:please\s+)?(?:(?P<remit>remit(?:\s+payments?)?\s+to|send\s+payments?\s+to|mail\s+(?:payments?\s+)?to))re"
      R"re(|remettre\s+[àa]|(?:faire\s+(?:les\s+|vos\s+)?ch[èe]ques\s+)?(?:payables?\s+)?[àa]\s+l['’]ordre\s+de)re"
      R"re(|(?:make\s+(?:all\s+)?)?(?:cheques?|checks?)\s+payable\s+to|payable\s+to)re"
      R"re(|(?:payments?\s+)?(?:by\s+|via\s+)?(?:direct\s+deposit|e-?transfer|wire\s+transfer|eft)\s+to)re"
      R"re(|(?P<by>payments?\s+processed\s+by|powered\s+by))\s*:?)re");
  return pattern;
}

// How many lines under a remittance label alone may be the payee's name and address; one
// fewer after a label with the name beside it.
constexpr int kRemitLines = 3;

// A line under a remittance label that is a payee's address: a street, a box, a suite, a
// city with its province, a postal code.
bool address_line(std::string_view text) {
  static const Regex pattern(
      R"((?i)\b[A-Z]\d[A-Z]\s?\d[A-Z]\d\b|\b(?:p\.?\s?o\.?\s+box|box|c\.?\s?p\.?|case\s+postale|bo[iî]te\s+postale)\s+\d+)"
      R"(|\b(?:suite|unit|bureau|apt|local)\s+\d+|^\s*\d+[A-Za-z]?,?\s+(?:[\p{L}'’.-]+\s+){0,4}?)"
      R"((?:st|street|rd|road|ave|avenue|blvd|boul|boulevard|dr|drive|way|cres|crescent|crt|court|ct|lane|ln)"
      R"(|hwy|highway|pkwy|parkway|pl|place|sq|square|terr|terrace|trail|row|rue|chemin|ch|av|route|rang|cote|montee)\b)"
      R"(|\b(?-i:AB|BC|MB|NB|NL|NS|NT|NU|ON|PE|QC|SK|YT|Alberta|Ontario|Qu[ée]bec|Manitoba|Saskatchewan|Nova\s+Scotia)\b)");
  return pattern.search(text).has_value();
}

// Whether a line prints a document's number label: no payee's name nor its address.
bool number_label_in(const std::string& text) {
  static const Regex pattern(R"((?i)\b(?:invoice|inv|receipt|facture|account|acct|customer|client)\b)");
  return pattern.search(text).has_value();
}

// Whether a name is the document's own: a line of its first page, or its own name's words.
bool names_own(std::string_view name, const OwnPrint& own) {
  const std::string key = name_key(name);
  if (own.lines.contains(key)) return true;
  static const std::set<std::string, std::less<>> designations = {
      "LTD", "LIMITED", "INC", "INCORPORATED", "CORP", "CORPORATION", "CO", "COMPANY", "LLC", "LLP", "LP",
      "LTEE", "LIMITEE", "ENR", "SENC", "CIE", "ULC", "AND", "THE", "OF"};
  const std::vector<std::string> pieces = split_whitespace(key);
  return !pieces.empty() && std::all_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
    return own.words.contains(piece) || designations.contains(piece);
  });
}

// Whether the line names a business or a person as a masthead prints a name.
bool names_business(const Line& line) { return head_of(line).masthead.has_value(); }

// A line's columns: its gapped text parted at each tab, blanks around each trimmed.
std::vector<std::string> columns_of(const Line& line) {
  const std::string gapped = gapped_text(line);
  std::vector<std::string> columns;
  std::size_t from = 0;
  while (from <= gapped.size()) {
    const std::size_t tab = std::min(gapped.find('\t', from), gapped.size());
    if (const std::string_view column = strip(std::string_view(gapped).substr(from, tab - from)); !column.empty()) {
      columns.emplace_back(column);
    }
    from = tab + 1;
  }
  return columns;
}

// The text with its money figures blanked, and whether it printed any.
std::string without_figures(const std::string& text) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const MoneyValue& figure : amounts(text)) {
    std::size_t start = figure.match.match.start();
    // A Canadian dollar's mark joined to it ("C$791.00", "CA$791.00"): the figure's own.
    for (const std::string_view mark : {std::string_view("CA"), std::string_view("C")}) {
      if (start >= mark.size() && text[start] == '$' && std::string_view(text).substr(start - mark.size(), mark.size()) == mark &&
          (start == mark.size() || text[start - mark.size() - 1] == ' ')) {
        start -= mark.size();
        break;
      }
    }
    spans.emplace_back(start, figure.match.match.end());
  }
  return replaced(text, spans, " ");
}

// Whether a line prints money applied to the document's total: a deposit, a payment or a
// credit referring to what it came from ("Deposit paid on Invoice No. 5480 -500.00").
bool applies_money(const std::string& text) {
  static const Regex pattern(
      R"((?i)\b(?:less|applied|appliqu[ée]e?|deposit|d[ée]p[ôo]t|paid\s+on|payment|paiement|cr[ée]dit\s+(?:memo|note))"
      R"(|note\s+de\s+cr[ée]dit|cheque|check|ch[èe]que)\b)");
  return pattern.search(text).has_value();
}

// The one date the text prints and nothing else but a full stop.
std::optional<Date> date_alone(std::string_view text) {
  DateScan scan = dates_in(text);
  const std::optional<DateFound> date = scan.next();
  if (!date || !date->read.value || scan.next()) return std::nullopt;
  const std::string_view before = strip(text.substr(0, date->read.match.match.start()));
  const std::string_view after = strip(text.substr(date->read.match.match.end()));
  if (!before.empty() || !(after.empty() || after == ".")) return std::nullopt;
  return date->read.value;
}

// The date a line prints alone under a due date's label ("Due Date: June 5, 2024").
std::optional<Date> due_date_alone(std::string_view text) {
  static const Regex label(
      R"((?i)^\W*(?:(?:payment\s+)?due\s+date|date\s+due|payment\s+due|due\s+(?:by|on)|pay\s+by)"
      R"(|date\s+d['’]?\s*[ée]ch[ée]ance|[ée]ch[ée]ance|payable\s+(?:by|le|avant\s+le))\s*:?\s*)");
  const std::optional<Match> found = label.search(text);
  if (!found) return std::nullopt;
  return date_alone(text.substr(found->end()));
}

// The date of a pre-authorized debit's sentence, where it prints nothing else but the account
// or card it will be taken from, masked ("Will be debited from account ****1188 on
// 2024-06-05. Do not pay.", "Ce montant sera prélevé le 2024-06-05.").
std::optional<Date> debit_date_alone(std::string_view text) {
  static const Regex sentence(
      R"((?i)^\W*(?:(?:this|the|ce|le)\s+)?(?:amount\s+|montant\s+)?(?:will\s+be|sera)\s+)"
      R"((?:debited|withdrawn|charged|pr[ée]lev[ée]e?|d[ée]bit[ée]e?))"
      R"((?:\s+(?:from|to|on|de|du|sur)\s+(?:your\s+|votre\s+)?(?:bank\s+)?(?:account|card|compte|carte))"
      R"((?:\s+(?:no\.?|#))?\s*[*xX•]{2,}\s*\d{3,4})?\s+(?:on|le)\s+(?P<date>.+?)\s*\.?\s*)"
      R"((?:(?:do\s+not\s+pay|ne\s+pas\s+payer)\W*)?$)");
  const std::optional<Match> found = sentence.search(text);
  if (!found) return std::nullopt;
  return date_alone(found->str("date"));
}

// Whether a line is the stamp a scanner, a scanning app or a fax machine prints on each page
// it reads: who scanned or sent it, with what, on which machine, its page, a date and a time.
bool scan_stamp(std::string_view text) {
  static const Regex pattern(
      R"re((?i)^\W*(?:(?:scanned|num[ée]ris[ée]e?|scann[ée]e?|faxed|fax\s+(?:from|received|sent)|received\s+by\s+fax)re"
      R"re(|sent\s+by\s+fax|t[ée]l[ée]copi[ée]e?|re[çc]u\s+par\s+t[ée]l[ée]copieur)\s+(?:by|with|on|from|at|using|via|par)\b)re"
      R"re(|(?:scanned|num[ée]ris[ée]e?)\s*(?:[:\-]|$)))re");
  return pattern.search(text).has_value();
}

// Whether a line names a card or a payment network, as a slip's own lines do.
bool slip_line(std::string_view text) {
  static const Regex pattern(
      R"((?i)\b(?:visa|master\s?card|mc|amex|american\s+express|discover|card|carte|interac|debit|d[ée]bit|flash)"
      R"(|contactless|sans\s+contact|chip|tap|unionpay|jcb)\b)");
  return pattern.search(text).has_value();
}

}  // namespace

std::vector<std::string> units_of(std::string_view text) {
  static const Regex unit(
      R"((?i)\b(?:unit|vehicle|v[ée]hicule|unit[ée]|room|chambre)\s*(?:no\.?|#)?\s*:?\s*#?(\d{1,6})\b)");
  std::vector<std::string> units;
  for (const Match& match : unit.find_all(text)) {
    std::string digits = match.str(1);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    units.push_back(digits);
  }
  return units;
}

std::vector<std::string> figures_of(std::string_view text) {
  std::string bare(text);
  for (const MoneyValue& money : amounts(text)) {
    const std::string figure(money.match.text());
    if (const std::size_t at = bare.find(figure); at != std::string::npos) bare.replace(at, figure.size(), " ");
  }
  static const Regex run(R"(\d+(?:[.,]\d+)*)");
  std::vector<std::string> figures;
  for (const Match& found : run.find_all(bare)) {
    std::string plain;
    for (const char c : found.str()) {
      if (c != ',' && !(plain.empty() && c == '0')) plain += c;
    }
    figures.push_back(plain.empty() ? std::string("0") : plain);
  }
  return figures;
}

bool names_card(std::string_view text) {
  static const Regex pattern(R"((?i)\b(?:visa|master\s?card|mc|amex|american\s+express|discover|card|carte)\b)");
  return pattern.search(text).has_value();
}

bool numbers_another(const Line& line, const OwnPrint& own) {
  const bool figured = !amounts(line.text).empty();
  if (own.numbers.empty()) return false;
  if (figured && applies_money(line.text)) return false;
  const IdentityMarks marks = identity_marks({line});
  if (std::any_of(marks.own.begin(), marks.own.end(),
                  [&](const std::string& number) { return !own.numbers.contains(number); })) {
    return true;
  }
  // A document's label and its number inside the line ("Late fee - Invoice 20388 15.00").
  static const Regex labelled(
      R"((?i)\b(?:invoice|inv|facture|bill|receipt|re[çc]u|statement|relev[ée])\b\.?\s*(?:#|no\.?|number|n[°º])?\s*:?\s*)"
      R"(((?:[A-Z]{1,3}-?)?\d[\dA-Z-]*))");
  const std::vector<MoneyValue> figures = amounts(line.text);
  for (const Match& match : labelled.find_all(line.text)) {
    const std::string number = match.str(1);
    const bool figure = std::any_of(figures.begin(), figures.end(), [&](const MoneyValue& value) {
      return value.match.match.start() <= match.start(1) && match.start(1) < value.match.match.end();
    });
    if (!figure && !own.numbers.contains(compared_number(number))) return true;
  }
  return false;
}

bool money_words_own(const Line& line, const OwnPrint& own) {
  if (numbers_another(line, own)) return false;
  if (!own.dollars_us && us_dollars().search(line.text)) return false;
  const std::string text = without_figures(line.text);
  if (own.lines.contains(name_key(text))) return true;
  Line bare = line;
  bare.text = text;
  bare.words.clear();
  return !names_business(bare) || names_own(text, own);
}

bool remits(std::string_view text) { return remit_label().search(text).has_value(); }

bool payee_below(std::string_view text) {
  const std::optional<Match> label = remit_label().search(text);
  return label && strip(text.substr(label->end())).empty();
}

OwnPrint own_print(const std::vector<Line>& lines, std::set<std::string> numbers,
                   std::vector<std::string> registrations) {
  OwnPrint own{.lines = {},
               .names = {},
               .words = {},
               .numbers = std::move(numbers),
               .accounts = {},
               .dates = {},
               .registrations = std::move(registrations),
               .provincial = {},
               .parties = {},
               .phones = {},
               .addresses = {},
               .codes = {},
               .times = {},
               .figures = {},
               .store = std::nullopt,
               .due_dates = {},
               .dollars_us = false,
               .name_lines = {}};
  int under_party = 0;     // lines under a party's label alone
  int party_address = 0;   // address lines under a party named beside its label
  bool billed = false;     // that party is whom the document bills
  bool masthead_read = false;
  const int first_page = lines.empty() ? 0 : lines.front().page;
  for (const Line& line : lines) {
    DateScan scan = dates_in(line.text);
    while (const std::optional<DateFound> found = scan.next()) {
      if (found->read.value) own.dates.insert(*found->read.value);
    }
    for (const int time : times_in(line.text)) own.times.insert(time);
    // A registration's program account ("RT0001") is no figure a line may print as its own.
    static const Regex program_account(R"((?i)\b(?:RT|TQ|RC|RP|RR|RM)\s?\d{4}\b)");
    for (const std::string& figure : figures_of(program_account.replace(line.text, std::string_view(" ")))) {
      own.figures.insert(figure);
    }
    // The unit it was for, printed under the party it bills too.
    for (const std::string& unit : units_of(line.text)) own.units.insert(unit);
    if (&line == &lines.front()) {
      static const Regex numbered(R"(#\s*(\d{1,5})\s*$)");
      if (const std::optional<Match> store = numbered.search(line.text)) own.store = figures_of(store->str(1)).front();
    }
    {
      DateScan due_scan = dates_in(line.text);
      while (const std::optional<DateFound> found = due_scan.next()) {
        const std::size_t start = found->read.match.match.start();
        if (found->read.value && due_label().search(due_label_window(line.text, start))) {
          own.due_dates.insert(*found->read.value);
        }
      }
    }
    own.dollars_us = own.dollars_us || us_dollars().search(line.text).has_value();
    for (const Match& match : internal::provincial_pattern().find_all(line.text)) {
      own.provincial.insert(internal::digits_of_all(match.str()));
    }
    if (line.page != first_page) continue;
    const std::set<std::string> accounts = account_numbers(line.text);
    own.accounts.insert(accounts.begin(), accounts.end());
    const std::vector<std::string> columns = columns_of(line);
    // Another party's label, or any label the document prints of nothing of its own: what
    // stands beside it, and under it where it stands alone, is that party's.
    const auto party_column = [](const std::string& column) {
      if (party_label().search(column)) return true;
      const std::optional<Match> label = any_label().search(column);
      return label.has_value() && !own_label().search(column);
    };
    const auto keep_party = [&](const std::string& text) {
      if (billed) own.parties.insert(name_key(text));
    };
    // Its first line is its masthead, a colon in its name or not ("Spark: Electrical
    // Services Inc."): a party's label only where it says so.
    const bool heads_page = &line == &lines.front();
    const bool party = heads_page ? std::any_of(columns.begin(), columns.end(),
                                                [](const std::string& column) {
                                                  return party_label().search(column).has_value();
                                                })
                                  : std::any_of(columns.begin(), columns.end(), party_column);
    if (party) {
      for (const std::string& column : columns) {
        if (!party_column(column)) continue;
        std::optional<Match> label = party_label().search(column);
        if (!label) label = any_label().search(column);
        billed = billed_label().search(column).has_value();
        const std::string rest(strip(std::string_view(column).substr(label->end())));
        if (rest.empty()) {
          under_party = kPartyLines;
        } else {
          keep_party(rest);
          party_address = kPartyLines;
        }
      }
      continue;
    }
    // The address under a party's name printed beside its label is the party's too.
    if (party_address > 0 && address_line(line.text) && !ends_in_money(line.text)) {
      --party_address;
      keep_party(line.text);
      continue;
    }
    party_address = 0;
    if (under_party > 0) {
      // A party's block ends at a label of the document's own.
      if (own_label().search(line.text) || ends_in_money(line.text)) {
        under_party = 0;
      } else {
        --under_party;
        keep_party(line.text);
        continue;
      }
    }
    if (ends_in_money(line.text)) continue;
    own.lines.insert(name_key(line.text));
    for (const std::string& column : columns) own.lines.insert(name_key(column));
    for (const Match& match : phone_pattern().find_all(line.text)) own.phones.insert(digits_of(match.str()));
    for (const Match& match : address_pattern().find_all(line.text)) own.addresses.insert(address_key(match.str()));
    // The codes of its own transaction: its till, table and server, its card.
    for (const auto& [kind, value] : internal::printed_codes(line.text, own)) own.codes.emplace(kind, value);
    // The words of its business's name, its title and the label of its number may stand
    // in its sentences and its slips again ("Thank you for choosing Harbour Plumbing").
    const LineHead head = head_of(line);
    if (head.masthead) own.names.insert(name_key(line.text));
    // Its name is its masthead's, the first business its first page names: a second one
    // there (a division, a sister company) is no name its sentences may print as its own.
    const bool masthead = head.masthead && !masthead_read;
    masthead_read = masthead_read || head.masthead.has_value();
    const bool names_it = masthead || head.title || !identity_marks({line}).own.empty();
    if (!names_it) continue;
    own.name_lines.insert(name_key(line.text));
    for (const std::string& piece : split_whitespace(name_key(line.text))) {
      if (!has_digit(piece)) own.words.insert(piece);
    }
  }
  return own;
}

void AfterClose::read_page(const std::vector<Line>& lines, const OwnPrint& own) {
  for (const Line& line : lines) {
    const IdentityMarks marks = identity_marks({line});
    if (std::any_of(marks.own.begin(), marks.own.end(),
                    [&](const std::string& number) { return own.numbers.contains(number); })) {
      numbered_page = line.page;
      return;
    }
  }
}

void AfterClose::next_slip() {
  const auto approval = codes.find(code_key(CodeKind::kApproval));
  if (approval == codes.end()) return;
  earlier_approvals.insert(approval->second);
  codes.erase(approval);
}

bool AfterClose::explained(const Line& line, const OwnPrint& own) {
  const std::string text = without_figures(line.text);
  const bool figured = !amounts(line.text).empty();
  // A scanner's or a fax machine's stamp on the page, its date and time its own.
  if (!figured && scan_stamp(line.text)) return true;
  // A bill's due date printed below its amount due, where its head printed none ("Due Date
  // 2024-06-03"): its own, and the one date its stub may print as due.
  if (!figured && own.due_dates.empty()) {
    if (const std::optional<Date> due = due_date_alone(line.text)) {
      if (due_below && *due_below != *due) return false;
      due_below = due;
      return true;
    }
  }
  // A pre-authorized debit's date is the day it is paid, its due date or the one it printed.
  if (!figured) {
    if (const std::optional<Date> debit = debit_date_alone(line.text)) {
      if (due_below && *due_below != *debit) return false;
      if (!own.due_dates.empty() && !own.due_dates.contains(*debit)) return false;
      due_below = debit;
      return true;
    }
  }
  // Under a remittance label alone, the payee's name (and its bank's) and its address (a
  // street, a box, a postal code); a label, a number's label or money ends them.
  if (under_remit_label > 0 && !ends_in_money(line.text) && text.find(':') == std::string::npos &&
      !number_label_in(line.text)) {
    const bool named = names_business(line);
    if (named || address_line(text)) {
      if (named && !names_own(text, own)) paid_elsewhere = true;
      --under_remit_label;
      return true;
    }
  }
  under_remit_label = 0;
  // Under the party a stub names as its first page does, that party's address.
  if (party_lines > 0 && own.parties.contains(name_key(text))) {
    --party_lines;
    return true;
  }
  party_lines = 0;
  {
    DateScan scan = dates_in(text);
    while (const std::optional<DateFound> found = scan.next()) {
      if (found->read.value && own.dates.contains(*found->read.value)) own_dated = true;
    }
  }
  // Another unit or vehicle than the ones it was for: another job's.
  for (const std::string& unit : units_of(line.text)) {
    if (!own.units.empty() && !own.units.contains(unit)) {
      another_transaction = true;
      return false;
    }
  }
  const IdentityMarks marks = identity_marks({line});
  const bool own_numbered = std::any_of(marks.own.begin(), marks.own.end(),
                                        [&](const std::string& number) { return own.numbers.contains(number); });
  // A document's own number other than its: another document's, but for what money
  // applied to it refers to ("Deposit paid on Invoice No. 5480 -500.00").
  if (!(figured && applies_money(line.text)) &&
      std::any_of(marks.own.begin(), marks.own.end(),
                  [&](const std::string& number) { return !own.numbers.contains(number); })) {
    return false;
  }
  if (own_numbered) {
    numbered_page = line.page;
    numbered = true;
    tied = true;
  }
  // Money remitted to a payee the document does not name is its own only below its number
  // and its date or its name.
  if (paid_elsewhere && !(numbered && (own_dated || own_named)) && figured) return false;
  // A remittance table's row: the document's own number beside its date and amount.
  const bool row = figured && prints_number(gapped_text(line), own.numbers);
  if (own.names.contains(name_key(text))) own_named = true;
  if (own.lines.contains(name_key(text))) {
    tied = tied || !figured;
    return true;
  }
  // Its own business named again, its company's designation printed or not ("Bridgeway
  // Hardware Ltd." on the slip of the receipt "BRIDGEWAY HARDWARE" heads).
  if (!figured && names_business(line) && names_own(text, own)) {
    own_named = true;
    tied = true;
    return true;
  }
  Seen seen;
  // A slip's codes stand below a card's or a network's line, or beside one.
  const auto carded = [](const std::map<std::string, std::string>& printed) {
    return printed.contains(code_key(CodeKind::kCard)) || printed.contains(code_key(CodeKind::kCardBrand));
  };
  const Context context{.own = own,
                        .numbered = row || numbered_page == line.page,
                        .figured = figured,
                        .on_slip = carded(codes) || carded(own.codes) || processor_named || transfer_paid ||
                                   slip_line(line.text) ||
                                   processor_line(line.text)};
  for (const std::string& column : columns_of(line)) {
    std::string bare = without_figures(column);
    if (strip(bare).empty() || own.lines.contains(name_key(bare))) continue;
    if (const std::optional<Match> label = remit_label().search(bare)) {
      std::string rest(strip(std::string_view(bare).substr(label->end())));
      tied = true;
      if (rest.empty()) {
        under_remit_label = kRemitLines;
        continue;
      }
      // The payee named beside the label, its address under it.
      Line named = line;
      named.text = rest;
      named.words.clear();
      if (names_business(named) || names_own(rest, own)) {
        if (label->matched("remit")) under_remit_label = kRemitLines - 1;
        // A card processor named beside its payments is no payee.
        if (!label->matched("by") && !names_own(rest, own)) paid_elsewhere = true;
        continue;
      }
      // Its own name, whatever punctuation it holds, then what the line goes on to say
      // ("Cheques payable to Spark: Electrical Services Inc. Thank you!").
      const std::vector<std::string> words = split_whitespace(rest);
      std::size_t named_words = 0;
      for (std::size_t count = words.size(); count > 0 && named_words == 0; --count) {
        std::string prefix;
        for (std::size_t w = 0; w < count; ++w) prefix += (w == 0 ? "" : " ") + words[w];
        if (own.lines.contains(name_key(prefix)) || own.names.contains(name_key(prefix))) named_words = count;
      }
      if (named_words > 0) {
        std::string after;
        for (std::size_t w = named_words; w < words.size(); ++w) after += (after.empty() ? "" : " ") + words[w];
        if (strip(after).empty()) continue;
        rest = after;
      }
      bare = rest;
    }
    if (!read_column(bare, context, seen)) return false;
  }
  own_dated = own_dated || seen.own_date;
  if (seen.party) party_lines = kPartyLines;
  tied = tied || seen.tie;
  // A card declined before any approval was no transaction: its card is none of the
  // document's, and the next card may pay.
  const std::string card = code_key(CodeKind::kCard);
  const std::string network = code_key(CodeKind::kCardBrand);
  const std::string approval = code_key(CodeKind::kApproval);
  if (seen.declined) {
    if (codes.contains(approval)) {
      another_transaction = true;
      return false;
    }
    codes.erase(card);
    codes.erase(network);
  }
  // A recap of a slip printed above it, no money beside: its card and its approval together,
  // as that slip printed them ("VISA ************4421 APPROVED 061844").
  if (!figured && !slips.empty()) {
    std::map<std::string, std::string> recap(seen.codes.begin(), seen.codes.end());
    const auto slip = recap.contains(approval) ? slips.find(recap.at(approval)) : slips.end();
    if (slip != slips.end() && recap.size() == seen.codes.size() && recap.size() >= 2 &&
        std::all_of(recap.begin(), recap.end(), [&](const auto& code) {
          return code.first == approval ||
                 (slip->second.contains(code.first) && slip->second.at(code.first) == code.second);
        })) {
      return true;
    }
  }
  // One transaction prints one card, approval, reference, terminal, batch, store, till,
  // table and server, as the document printed them up to its close: a second value of any
  // is another transaction's.
  for (const auto& [kind, value] : seen.codes) {
    const auto printed = own.codes.find(kind);
    if (printed != own.codes.end() && printed->second != value) {
      another_transaction = true;
      return false;
    }
    // A store the masthead numbered ("FRESHWAY MARKET #214") is the only store its till
    // prints: "STORE 221" below it is another store's.
    if (printed == own.codes.end() && own.store && kind == internal::code_key(CodeKind::kStore) &&
        figures_of(value) != std::vector<std::string>{*own.store}) {
      another_transaction = true;
      return false;
    }
    // A count of items is of its own items ("ITEMS SOLD 3" under three): another count is
    // another sale's.
    static const std::set<std::string, std::less<>> item_counts = {"ITEMS", "ITEMS SOLD", "NUMBER OF ITEMS",
                                                                   "ARTICLES", "NB D ARTICLES", "NOMBRE D ARTICLES"};
    if (item_counts.contains(kind) && !own.item_counts.empty() && !own.item_counts.contains(value)) {
      another_transaction = true;
      return false;
    }
    // Part paid, the next tender's card: its slip's, its approval to come.
    if (next_tender && (kind == card || kind == network) && codes.contains(kind) && codes.at(kind) != value) {
      if (codes.contains(approval)) earlier_approvals.insert(codes.at(approval));
      codes.erase(card);
      codes.erase(network);
      codes.erase(approval);
      next_tender = false;
    }
    if (kind == approval && earlier_approvals.contains(value)) {
      another_transaction = true;
      return false;
    }
    const auto [at, inserted] = codes.emplace(kind, value);
    if (!inserted && at->second != value) {
      another_transaction = true;
      return false;
    }
    if (kind == card || kind == network || kind == approval) processor_unproven = false;
  }
  // Each slip's card and network under its approval, for a recap below.
  if (codes.contains(approval)) {
    std::map<std::string, std::string>& slip = slips[codes.at(approval)];
    for (const std::string& kind : {card, network}) {
      if (codes.contains(kind)) slip[kind] = codes.at(kind);
    }
  }
  // A processor's name is a card slip's only where the slip prints a card or its
  // approval before its money; alone it names a business that bills.
  processor_named = processor_named || seen.processor;
  if (seen.processor && !codes.contains(card) && !codes.contains(network) && !codes.contains(approval)) {
    processor_unproven = true;
  }
  if (figured && processor_unproven) return false;
  return true;
}

}  // namespace cw::documents
