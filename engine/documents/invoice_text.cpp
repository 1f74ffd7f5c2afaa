#include "engine/documents/invoice_text.h"

#include <algorithm>
#include <set>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/documents/closing_lines.h"
#include "engine/documents/invoice_totals.h"
#include "engine/documents/invoices.h"
#include "engine/documents/suppliers.h"
#include "engine/documents/text.h"

namespace cw::documents {
namespace {

constexpr std::size_t kNumberLength = 20;
constexpr std::size_t kLookBack = 30;
constexpr std::size_t kClassedPrefix = 4000;

const std::array<Regex, 2>& invoice_no_patterns() {
  static const std::array<Regex, 2> patterns = {
      Regex(R"((?i)\binvoice\s*(?:#|no\.?|number)\s*:?\s*([A-Z0-9][A-Z0-9\-/]{2,20}))"),
      Regex(R"((?i)\binv\s*(?:#|no\.?)\s*:?\s*([A-Z0-9][A-Z0-9\-/]{2,20}))"),
  };
  return patterns;
}

// Best-ranked first; the last, the bare word, is the only one a table heading
// voids.
const std::array<Regex, 6>& date_labels() {
  static const std::array<Regex, 6> labels = {
      Regex(R"((?i)\b(?:invoice|inv\.?)\s*date\b)"),
      Regex(R"((?i)\bdate\s+of\s+invoice\b)"),
      Regex(R"((?i)\bbill(?:ing)?\s*date\b)"),
      Regex(R"((?i)\bstatement\s*date\b)"),
      Regex(R"((?i)\border\s*date\b)"),
      Regex(R"((?i)\bdate\b\s*:?)"),
  };
  return labels;
}

const Regex& not_invoice_lead() {
  static const Regex pattern(
      R"((?i)\b(due|paid|payment|ship(?:ping|ped)?|deliver\w*|print\w*|expir\w*|start|end|entry|posted|received)\s*$)");
  return pattern;
}

const Regex& table_heading() {
  static const Regex pattern(R"((?i)\b(transactions?|debits?|credits?|particulars)\b)");
  return pattern;
}

const Regex& not_invoice_date() {
  static const Regex pattern(
      R"((?i)\b(due|paid|payment\s+date|printed|page|expir\w*|valid\s+(?:until|to)|period\s+(?:ending|end)|as\s+of)\b)");
  return pattern;
}

const std::array<std::pair<DocumentClass, Regex>, 3>& classes() {
  static const std::array<std::pair<DocumentClass, Regex>, 3> table = {{
      {DocumentClass::kStatementOfAdjustments, Regex(R"((?i)statement\s*of\s*adjustments|cash\s+to\s+close)")},
      {DocumentClass::kPaymentProof,
       Regex(
           R"((?i)e-?transfer|interac|payment\s+received|transaction\s+receipt|money\s+transfer|payment\s+confirmation|thank\s+you\s+for\s+your\s+payment|remittance\s+advice|pay\s+to\s+the\s+order\s+of|payez\s+[àa]\s+l['’]ordre\s+de)")},
      {DocumentClass::kInsurance,
       Regex(R"((?i)certificate\s+of\s+insurance|insurance\s+(?:invoice|policy|binder)|\bpolicy\s+(?:no|number)\b)")},
  }};
  return table;
}

const Regex& payment_words() { return classes()[1].second; }

// The titles a payment's own document heads itself with: its receipt, its confirmation,
// an e-transfer's notice, a remittance advice. Whole lines (each half of a bilingual one),
// never a word of a line: a cost's head that says how it may be paid ("Interac
// e-Transfer Instructions", "Pay by e-Transfer to billing@…") names no such title.
bool payment_title(std::string_view text) {
  static const std::set<std::string, std::less<>> titles = {
      "PAYMENT RECEIVED",         "PAYMENT RECEIPT",
      "RECEIPT OF PAYMENT",       "PAYMENT CONFIRMATION",
      "CONFIRMATION OF PAYMENT",  "PAYMENT CONFIRMED",
      "PAYMENT NOTICE",           "PAYMENT ADVICE",
      "THANK YOU FOR YOUR PAYMENT", "REMITTANCE ADVICE",
      "TRANSACTION RECEIPT",      "MONEY TRANSFER",
      "MONEY SENT",               "MONEY RECEIVED",
      "INTERAC E TRANSFER",       "E TRANSFER",
      "INTERAC E TRANSFER SENT",  "E TRANSFER SENT",
      "INTERAC E TRANSFER RECEIVED", "E TRANSFER RECEIVED",
      "INTERAC E TRANSFER CONFIRMATION", "E TRANSFER CONFIRMATION",
      "VIREMENT INTERAC",         "VIREMENT INTERAC ENVOYE",
      "VIREMENT INTERAC RECU",    "CONFIRMATION DE VIREMENT",
      "PAIEMENT RECU",            "RECU DE PAIEMENT",
      "CONFIRMATION DE PAIEMENT", "AVIS DE PAIEMENT",
      "MERCI DE VOTRE PAIEMENT",  "AVIS DE VERSEMENT",
  };
  bool any = false;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t slash = std::min(text.find('/', from), text.size());
    const std::string key = name_key(text.substr(from, slash - from));
    from = slash + 1;
    if (key.empty()) continue;
    if (!titles.contains(key)) return false;
    any = true;
  }
  return any;
}

// The money a payment's own lines print: its amount, what it paid, a fee, a balance, a
// deposit, a tip, the card's purchase.
const Regex& payment_money_label() {
  static const Regex pattern(
      R"((?i)\b(?:amount|montant|total|paid|pay[ée]e?|payments?|paiements?|balance|solde|fees?|frais|received|re[çc]u|deposits?|d[ée]p[ôo]t|transfer|virement|due|purchase|achat|tip|pourboire)\b)");
  return pattern;
}

// Whether a line of the first page above its first figure is a payment's title: what the
// document is ("INTERAC e-Transfer Confirmation", "Payment received").
bool payment_heads(const std::vector<Line>& lines) {
  if (lines.empty()) return false;
  const int first_page = lines.front().page;
  for (const Line& line : lines) {
    if (line.page != first_page || ends_in_money(line.text)) return false;
    if (payment_title(line.text)) return true;
  }
  return false;
}

// Whether the lines print a sale: an item's figure, a tax's or a subtotal's, where a
// payment's confirmation prints only the payment's own amounts.
bool prints_a_sale(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (!ends_in_money(line.text) || gst_regno().search(line.text)) continue;
    if (subtotal_label().search(line.text) || invoices::tax_word().search(line.text)) return true;
    if (!payment_money_label().search(line.text) && !payment_words().search(line.text)) return true;
  }
  return false;
}

// A cheque's copy: its order to pay begins a line of the first page, and nothing printed
// is a tax or a subtotal, as a cheque prints its amount alone.
bool cheque_copy(const std::vector<Line>& lines) {
  static const Regex order(R"((?i)^\W*(?:pay\s+to\s+the\s+order\s+of|payez\s+[àa]\s+l['’]ordre\s+de)\b)");
  if (lines.empty()) return false;
  const int first_page = lines.front().page;
  bool ordered = false;
  for (const Line& line : lines) {
    if (line.page == first_page && order.search(line.text)) ordered = true;
    if (!ends_in_money(line.text) || gst_regno().search(line.text)) continue;
    if (subtotal_label().search(line.text) || invoices::tax_word().search(line.text)) return false;
  }
  return ordered;
}

// The first `count` code points of the text.
std::string_view head(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t taken = 0; taken < count && pos < text.size(); ++taken) pos += decode_utf8(text, pos).second;
  return text.substr(0, pos);
}

// The byte where the code point ending at `end` starts.
std::size_t previous_code_point(std::string_view text, std::size_t end) {
  std::size_t pos = end - 1;
  while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
  return pos;
}

// The last `count` code points of the text.
std::string_view last_code_points(std::string_view text, std::size_t count) {
  std::size_t pos = text.size();
  for (std::size_t taken = 0; taken < count && pos > 0; ++taken) pos = previous_code_point(text, pos);
  return text.substr(pos);
}

// The capture with " .:-" stripped from both ends.
std::string_view trim_number(std::string_view capture) {
  constexpr std::string_view kTrimmed = " .:-";
  const std::size_t first = capture.find_first_not_of(kTrimmed);
  if (first == std::string_view::npos) return {};
  return capture.substr(first, capture.find_last_not_of(kTrimmed) - first + 1);
}

bool all_letters(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [c, length] = decode_utf8(text, pos);
    if (!is_alpha(c)) return false;
    pos += length;
  }
  return true;
}

bool is_word_character(char32_t c) {
  const std::string_view category = general_category(c);
  return c == U'_' || category.front() == 'L' || category.front() == 'N';
}

// Whether the text before a label (which starts at byte `start` with a word
// character) ends with a word naming another date. Such a word and the white space
// after it are all the lead can match, so the search starts at that last word
// rather than reading the whole line again for every label on it.
bool led_by_another_date(std::string_view text, std::size_t start) {
  std::size_t pos = start;
  while (pos > 0) {
    const std::size_t before = previous_code_point(text, pos);
    if (!is_space(decode_utf8(text, before).first)) break;
    pos = before;
  }
  const std::size_t word_end = pos;
  while (pos > 0) {
    const std::size_t before = previous_code_point(text, pos);
    if (!is_word_character(decode_utf8(text, before).first)) break;
    pos = before;
  }
  if (pos == word_end) return false;
  return not_invoice_lead().search(text.substr(0, start), pos).has_value();
}

// The date-shaped texts of one line by where they start. A match is fixed by where
// it starts, and every window runs from a label's end to the line's end, so scanning
// these gives exactly what scanning the window as its own text would (a date pattern
// opens with a word boundary before a word character, which a window's start decides
// alike), without searching the line again for each of its labels.
class LineDates {
 public:
  explicit LineDates(const std::string& text) {
    for (std::size_t form = 0; form < date_patterns().size(); ++form) {
      by_form_[form] = date_patterns()[form].second->at_every_start(text);
    }
    const std::vector<Match> headings = table_heading().at_every_start(text);
    if (!headings.empty()) last_heading_ = headings.back().start();
  }

  // Whether a table heading word is printed from byte `from` on (a heading word is
  // a whole word, so the window's start decides its boundary as the line does).
  bool heading_from(std::size_t from) const { return last_heading_ && *last_heading_ >= from; }

  bool any_from(std::size_t from) const {
    return std::any_of(by_form_.begin(), by_form_.end(),
                       [from](const std::vector<Match>& matches) { return first_from(matches, from) != nullptr; });
  }

  // The readings of the text from byte `from` on, in the order dates_in gives them,
  // until `take` returns true.
  template <typename Take>
  void scan(std::size_t from, Take take) const {
    std::vector<std::pair<std::size_t, std::size_t>> taken;
    for (std::size_t form = 0; form < by_form_.size(); ++form) {
      std::size_t at = from;
      while (const Match* match = first_from(by_form_[form], at)) {
        const std::size_t start = match->start();
        const std::size_t end = match->end();
        at = end > start ? end : end + 1;
        const bool overlaps = std::any_of(taken.begin(), taken.end(),
                                          [&](const auto& span) { return start < span.second && span.first < end; });
        if (overlaps) continue;
        taken.emplace_back(start, end);
        if (take(read_date(date_patterns()[form].first, *match))) return;
      }
    }
  }

 private:
  static const Match* first_from(const std::vector<Match>& matches, std::size_t from) {
    const auto found = std::lower_bound(matches.begin(), matches.end(), from,
                                        [](const Match& match, std::size_t at) { return match.start() < at; });
    return found == matches.end() ? nullptr : &*found;
  }

  std::array<std::vector<Match>, 7> by_form_;
  std::optional<std::size_t> last_heading_;
};

InvoiceDate found(const Date& date, const std::vector<Line>& lines, std::size_t position, DateBasis basis) {
  return InvoiceDate{
      .date = date, .line = lines[position], .position = position, .basis = basis, .missing = std::nullopt};
}

}  // namespace

namespace {

// A label's capture as a number: none where, stripped, it is empty or letters alone
// (the tail of a word, as "INVOICE" then "Northgate" gives "rthgate").
std::optional<std::string> number_of(const Match& match) {
  const std::string capture = match.str(1);
  const std::string_view number = trim_number(capture);
  if (number.empty() || all_letters(number)) return std::nullopt;
  return std::string(head(number, kNumberLength));
}

}  // namespace

std::optional<std::string> find_invoice_no(std::string_view text) {
  for (const Regex& pattern : invoice_no_patterns()) {
    const std::optional<Match> match = pattern.search(text);
    if (!match) continue;
    if (std::optional<std::string> number = number_of(*match)) return number;
  }
  return std::nullopt;
}

namespace {

// A document's number label: the word naming the document (`word`: an invoice, a
// receipt, a bill, an order or purchase order, a statement, a credit note, a till's
// transaction; the French facture, reçu, note de crédit) with "#", "No.", "Number",
// "Numéro" or a colon after it (`named`) or with nothing (a title, "INVOICE 1002"); or
// "Numéro" and "No de facture" alone (`numero`). Blanks and a colon after it are the
// label's.
const Regex& number_label() {
  static const Regex pattern(
      R"((?i)\b(?:(?P<word>inv(?:oice)?|receipt|bill|order|p\.?\s?o|statement|trans(?:action)?|check|chk|folio)"
      R"(|credit\s*(?:note|memo)|facture|re[çc]u|note\s+de\s+cr[ée]dit)\b\.?)"
      R"((?:[ \t]*(?P<named>#|n[o°º](?![a-z])\.?|num(?:ber|[ée]ro)\b|:))?)"
      R"(|(?P<numero>num[ée]ro(?:\s+de\s+(?:la\s+)?(?:facture|re[çc]u))?\b)"
      R"(|n[o°º]\.?\s*de\s+(?:la\s+)?(?:facture|re[çc]u)\b)))"
      R"([ \t]*:?[ \t]*)");
  return pattern;
}

// Whether a label names the document's own number, not an order's, a statement's or a
// till transaction's.
bool own_label(const Match& label) {
  if (label.matched("numero")) return true;
  const std::string word = to_lower(label.str("word"));
  return !(word.starts_with("order") || word.starts_with("p") || word.starts_with("statement") ||
           word.starts_with("trans"));
}

// Whether a number label is a restaurant's check.
bool check_word(const Match& label) {
  const std::string word = to_lower(label.str("word"));
  return word == "check" || word == "chk";
}

// "by", "paid", "via" or "with" just before a check: the check pays, it bills nothing.
bool paid_by_before(std::string_view text) {
  static const Regex pattern(R"((?i)\b(?:by|paid|via|with)\s*$)");
  return pattern.search(last_code_points(text, kLookBack)).has_value();
}

// A number label's sign alone where a title's line ended: "INVOICE" above "No. 1002".
const Regex& number_sign_opening() {
  static const Regex pattern(R"((?i)^\s*(?:#|n[o°º](?![a-z])\.?)\s*:?\s*)");
  return pattern;
}

// "of" before a label makes it another thing's: "Date of invoice: 2024-03-14".
const Regex& of_before() {
  static const Regex pattern(R"((?i)\bof\s*$)");
  return pattern;
}

// A date where a field starts: a label with nothing or a colon after it dates the
// document rather than numbering it ("Invoice: 2024-03-14").
const Regex& date_first() {
  static const Regex pattern(R"(^(?:\d{4}[-/.]\d{1,2}[-/.]\d{1,2}|\d{1,2}[-/.]\d{1,2}[-/.]\d{2,4})(?!\d))");
  return pattern;
}

// Enough of a field's text to hold a date: what the date test reads, so a long line is
// not read to its end for each of its labels.
constexpr std::size_t kDateHead = 16;

// A number as short as this is no document's.
constexpr std::size_t kShortestNumber = 3;
// A gap between two words wider than this many times their height parts columns.
constexpr double kColumnGapHeights = 1.0;

}  // namespace

// The line's text with a gap wider than a blank between two words (a column's) written
// as a tab; without words, a run of two or more blanks.
std::string gapped_text(const Line& line) {
  std::string out;
  if (line.words.empty()) {
    for (std::size_t i = 0; i < line.text.size(); ++i) {
      const char c = line.text[i];
      const bool blank = c == ' ' || c == '\t';
      if (!blank) {
        out += c;
        continue;
      }
      std::size_t run = i;
      while (run < line.text.size() && (line.text[run] == ' ' || line.text[run] == '\t')) ++run;
      const bool wide = run - i > 1 || c == '\t';
      out += wide ? '\t' : ' ';
      i = run - 1;
    }
    return out;
  }
  for (std::size_t i = 0; i < line.words.size(); ++i) {
    const Word& word = line.words[i];
    if (i > 0) {
      const Word& before = line.words[i - 1];
      const double height = std::max(word.height(), before.height());
      out += word.x0 - before.x1 > kColumnGapHeights * height ? '\t' : ' ';
    }
    out += word.text;
  }
  return out;
}

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_field_character(char c) {
  return is_ascii_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/';
}

// The field printed from byte `from`: runs of letters, digits and slashes joined by a
// single blank, hyphen or full stop. After a blank only a run holding a digit goes on
// with it (a word is another label or the text after the number), or a single capital
// ending the field ("0042 A"); a full stop joins digits only ("2024.118"). A tab, any
// other character or the end of the text ends it. None where it holds no digit, is
// shorter than a number, is an amount, or (where `titled`, the label naming no number)
// opens with a word not joined to its digits ("INVOICE INV-1002" is numbered, "INVOICE
// Northgate" is not).
struct Field {
  std::string text;
  std::size_t end;  // the byte after it
};

bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }

std::optional<Field> field_at(std::string_view text, std::size_t from, bool titled) {
  std::string field;
  std::size_t pos = from;
  std::size_t end = from;
  std::size_t characters = 0;
  bool digit = false;
  char joined_by = 0;
  bool opened_by_word = false;
  while (true) {
    const std::size_t start = pos;
    bool run_digit = false;
    bool run_letter = false;
    while (pos < text.size() && is_field_character(text[pos])) {
      run_digit = is_ascii_digit(text[pos]) || run_digit;
      run_letter = !is_ascii_digit(text[pos]) || run_letter;
      ++pos;
    }
    if (pos == start) break;
    const std::string_view run = text.substr(start, pos - start);
    if (field.empty() && titled && !run_digit) opened_by_word = true;
    if (joined_by == ' ' && !run_digit) {
      // A single capital printed last: the number's own suffix, not a word.
      const bool last = pos + 1 >= text.size() || text[pos] != ' ' || !is_field_character(text[pos + 1]);
      if (!(run.size() == 1 && is_capital(run.front()) && last)) break;
    }
    if (joined_by == ' ' && opened_by_word && !digit) break;  // "INVOICE Northgate 12": a word, then a figure
    if (joined_by == '.' && run_letter) break;
    if (joined_by != 0) field += joined_by;
    field.append(run);
    characters += run.size();
    digit = digit || run_digit;
    end = pos;
    if (pos + 1 < text.size() && (text[pos] == ' ' || text[pos] == '-' || text[pos] == '.') &&
        is_field_character(text[pos + 1])) {
      const char joiner = text[pos];
      // A full stop joins digits to digits only: "Inv. No." stops at its stop.
      if (joiner == '.' && !(run_digit && !run_letter && is_ascii_digit(text[pos + 1]))) break;
      joined_by = joiner;
      ++pos;
      continue;
    }
    break;
  }
  if (!digit || characters < kShortestNumber) return std::nullopt;
  // Two decimals after its one full stop make a figure: "Receipt 105.00" prints an amount.
  if (const std::size_t stop = field.find('.'); stop != std::string::npos && stop == field.rfind('.') &&
                                                field.size() - stop - 1 == 2) {
    return std::nullopt;
  }
  // A figure's decimals right after it: "Receipt 105,00" prints an amount.
  if (end + 1 < text.size() && (text[end] == '.' || text[end] == ',') && is_ascii_digit(text[end + 1])) {
    return std::nullopt;
  }
  return Field{.text = field, .end = end};
}

}  // namespace

// The number as compared: without spaces, hyphens, an "INV" before its digits and
// leading zeros, upper case ("INV-0042", "inv 42" and "0042" are one number).
std::string compared_number(std::string_view number) {
  std::string upper;
  for (const char c : number) {
    if (c == ' ' || c == '-') continue;
    upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  std::string_view out = upper;
  if (out.size() > 3 && out.starts_with("INV") && is_ascii_digit(out[3])) out.remove_prefix(3);
  while (!out.empty() && out.front() == '0') out.remove_prefix(1);
  return out.empty() ? std::string("0") : std::string(out);
}

namespace {

// Every number the lines' number labels print, as compared, and which of them the
// document's own labels print. A label that names its number ("No.", "#", a colon) and
// ends its line numbers what opens the next line of the page, as does a title ending its
// line above a line opening with the sign ("INVOICE" over "No. 1002"). A label inside a
// number already read is part of it ("Invoice # INV 0042"). On a statement of account
// the invoices it lists beside their amounts are its lines, not its numbers.
void read_numbers(const std::vector<Line>& lines, bool account, IdentityMarks& marks) {
  std::vector<std::optional<std::string>> gapped(lines.size());
  const auto text_of = [&](std::size_t i) -> const std::string& {
    if (!gapped[i]) gapped[i] = gapped_text(lines[i]);
    return *gapped[i];
  };
  const auto listed = [&](std::size_t i) { return account && ends_in_money(lines[i].text); };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (listed(i)) continue;
    const std::string& text = text_of(i);
    std::size_t read_to = 0;
    for (const Match& label : number_label().find_all(text)) {
      if (label.start() < read_to) continue;
      const bool colon = label.matched("named") && label.str("named") == ":";
      const bool named = label.matched("named") || label.matched("numero");
      // A restaurant's check is its bill, numbered only under its sign ("Check No: 5512"); a
      // check paying a document ("paid by check #1442") numbers a payment.
      if (check_word(label) && (!named || paid_by_before(std::string_view(text).substr(0, label.start())))) continue;
      bool titled = !named;
      if ((titled || colon) &&
          of_before().search(last_code_points(std::string_view(text).substr(0, label.start()), kLookBack))) {
        continue;
      }
      std::string_view rest = std::string_view(text).substr(label.end());
      bool next_line = false;
      if (rest.empty() && i + 1 < lines.size() && lines[i + 1].page == lines[i].page && !listed(i + 1)) {
        const std::string& next = text_of(i + 1);
        if (named) {
          rest = next;
          next_line = true;
        } else if (const std::optional<Match> sign = number_sign_opening().search(next)) {
          rest = std::string_view(next).substr(sign->end());
          next_line = true;
          titled = false;
        }
      }
      if ((titled || colon) && date_first().search(head(rest, kDateHead))) continue;
      if (std::optional<Field> number = field_at(rest, 0, titled)) {
        std::string compared = compared_number(number->text);
        if (own_label(label)) marks.own.insert(compared);
        marks.numbers.insert(std::move(compared));
        if (!next_line) read_to = label.end() + number->end;
      }
    }
  }
}

// The labels naming a document's own date, one group per label in the order of
// `OwnDateLabel`: the invoice's, the receipt's (a till's transaction), the bill's, and
// the word date alone.
const Regex& own_date_label() {
  static const Regex pattern(
      R"((?i)\b(?:((?:invoice|inv\.?)\s*date|date\s+of\s+invoice)|((?:receipt|transaction)\s*date))"
      R"(|(bill(?:ing)?\s*date)|(date))\b)");
  return pattern;
}
// Enough for any printed date; a window this short keeps a line of labels linear.
constexpr std::size_t kDateWindow = 40;

// Whether the text ends, spaces aside, with a word character: the word date is then
// part of another label ("Statement Date", "Due Date", "Order Date").
bool word_before(std::string_view text) {
  std::size_t pos = text.size();
  while (pos > 0) {
    const std::size_t before = previous_code_point(text, pos);
    const char32_t c = decode_utf8(text, before).first;
    if (c == U'\t') return false;  // a column's first word
    if (!is_space(c)) return is_word_character(c);
    pos = before;
  }
  return false;
}

// The date printed first thing in the text, or none: a date further on, or one whose
// reading is refused, is no date of the label before it.
std::optional<Date> date_at_start(std::string_view text) {
  DateScan scan = dates_in(head(text, kDateWindow));
  while (const std::optional<DateFound> reading = scan.next()) {
    if (reading->read.match.start() == 0) return reading->read.value;
  }
  return std::nullopt;
}

}  // namespace

IdentityMarks identity_marks(const std::vector<Line>& lines, bool account) {
  IdentityMarks marks;
  read_numbers(lines, account, marks);
  constexpr std::string_view kAfterLabel = " \t:.-";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string gapped = gapped_text(lines[i]);
    const std::string_view line = gapped;
    for (const Match& label : own_date_label().find_all(line)) {
      std::size_t group = 1;
      while (group < label.group_count() && !label.matched(group)) ++group;
      const auto kind = static_cast<OwnDateLabel>(group - 1);
      if (kind == OwnDateLabel::kDate && word_before(line.substr(0, label.start()))) continue;
      // The word date on a line of money heads a dated line ("Date: 2024-05-08 Site visit 40.00").
      if (kind == OwnDateLabel::kDate && ends_in_money(lines[i].text)) continue;
      const std::size_t from = line.find_first_not_of(kAfterLabel, label.end());
      std::optional<Date> date;
      if (from != std::string_view::npos) {
        date = date_at_start(line.substr(from));
      } else if (i + 1 < lines.size() && lines[i + 1].page == lines[i].page) {
        // A label alone on its line names the date printed alone on the next.
        const std::string_view next = strip(lines[i + 1].text);
        if (next.size() > kDateWindow) continue;
        DateScan scan = dates_in(next);
        while (const std::optional<DateFound> reading = scan.next()) {
          if (reading->read.match.start() != 0) continue;
          if (reading->read.match.end() == next.size()) date = reading->read.value;
          break;
        }
      }
      if (date) marks.dates.emplace(kind, *date);
    }
  }
  return marks;
}

bool prints_number(std::string_view text, const std::set<std::string>& numbers) {
  if (numbers.empty()) return false;
  std::vector<std::string> words;
  for (const std::string& word : split_whitespace(text)) {
    constexpr std::string_view kAround = ".,:;()[]#";
    const std::size_t first = word.find_first_not_of(kAround);
    if (first != std::string::npos) words.push_back(word.substr(first, word.find_last_not_of(kAround) - first + 1));
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (numbers.contains(compared_number(words[i]))) return true;
    // A number printed with a blank inside it ("2024 0118").
    if (i + 1 < words.size() && numbers.contains(compared_number(words[i] + words[i + 1]))) return true;
  }
  return false;
}

namespace {

// "Page 2 of 3", "Page: 2/3", "p. 2 of 3", the French "Page 2 de 3" and "Page 2 sur 3",
// anywhere in a line.
const Regex& page_of() {
  static const Regex pattern(
      R"((?i)(?:\bpage|\bpg\.?|\bp\.)\s*:?\s*(\d{1,4})\s*(?:of|de|sur|/)\s*(\d{1,4})(?!\d))");
  return pattern;
}
// Marks printed as a whole line or at either end of one, as a header or a footer prints
// them: "Page 2", "p. 2", "- 2 -" (the count of pages unknown, held as 0), "2/3", "2 of 3".
const Regex& page_alone() {
  static const Regex pattern(R"((?i)^[\s(\[-]*(?:page|pg\.?|p\.?)\s*:?\s*(\d{1,4})[\s)\]-]*$)");
  return pattern;
}
const Regex& page_dashed() {
  static const Regex pattern(R"(^\s*(?:-|–|—)\s*(\d{1,4})\s*(?:-|–|—)\s*$)");
  return pattern;
}
const Regex& page_fraction() {
  static const Regex pattern(R"((?i)^[\s(\[-]*(\d{1,4})\s*(?:/|\bof\b|\bde\b|\bsur\b)\s*(\d{1,4})[\s)\]-]*$)");
  return pattern;
}

// Words saying which way a page goes on: from the page before, onto the next, or
// (where nothing says which) by where they stand.
const Regex& goes_on_from() {
  static const Regex pattern(R"((?i)\bcontinued\s+from\b|\bsuite\s+de\s+la\s+(?:page|facture)\b)");
  return pattern;
}
const Regex& goes_on_to() {
  static const Regex pattern(
      R"((?i)\bcontinued\s+(?:on|overleaf)\b|\bcarried\s+forward\b|(?<![A-Za-z])[àÀaA]\s+reporter\b)"
      R"(|\bsuite\s+(?:au\s+verso|[àÀaA]\s+la\s+page)\b)");
  return pattern;
}
// "(continued)", "(cont'd)", "(suite)" anywhere; "Continued" or "Suite" as the whole line
// (a street's "Suite 400" is neither).
const Regex& goes_on() {
  static const Regex pattern(
      R"((?i)\(\s*(?:continued|cont['’.]?d|suite)\s*\)|^[^A-Za-z0-9]*(?:continued|suite)[^A-Za-z0-9]*$)");
  return pattern;
}

// A date the page was printed on, which tells nothing of whose document it is.
const Regex& printing_date() {
  static const Regex pattern(R"((?i)\b(?:printed|print\s+date|date\s+printed|imprim[ée]e?\s+le)\b)");
  return pattern;
}

const Regex& remittance_portion() {
  static const Regex pattern(
      R"((?i)\bremittance\b|\breturn\s+this\s+(?:portion|stub|slip|coupon)\b|\bdetach\s+and\s+return\b)"
      R"(|\bpayment\s+(?:stub|slip|coupon|portion|advice)\b|\btalon\s+de\s+(?:remise|paiement|versement)\b)"
      R"(|\bamount\s+enclosed\b|\bd[ée]tach(?:er|ez)\s+et\s+retourn(?:er|ez)\b)");
  return pattern;
}

// A heading naming the kind of document; a label of one of its dates ("Statement
// Date") names none, nor an invoice's number label ("Invoice No: 1001").
const std::array<std::pair<TitledKind, Regex>, 3>& titles() {
  static const std::array<std::pair<TitledKind, Regex>, 3> table = {{
      {TitledKind::kCreditNote, Regex(R"((?i)^[^A-Za-z0-9]*(?:credit\s*(?:note|memo)|note\s+de\s+cr[ée]dit)\b)")},
      {TitledKind::kStatement,
       Regex(R"((?i)^[^A-Za-z0-9]*(?:statement|relev[ée])(?![A-Za-z])(?!\s*(?:date|dated|period)\b))")},
      {TitledKind::kSale,
       Regex(
           R"((?i)^[^A-Za-z0-9]*(?:(?:tax\s+|sales\s+)?(?:invoice|receipt)|facture|re[çc]u)(?![A-Za-z])(?!\s*(?:(?:date|dated|total|amount|no|number)(?![A-Za-z])|#|:)))")},
  }};
  return table;
}

// How many lines above a page's first figure are its heading.
constexpr std::size_t kHeadingLines = 8;

// The words a business's name is never made of: a heading's, a table's, a label's.
bool heading_word(const std::string& word) {
  static const std::set<std::string> words = {
      "account",   "advice",     "amount",   "balance", "bill",     "charge",      "charges",  "conditions",
      "continued", "credit",     "customer", "date",    "delivery", "description", "detail",   "details",
      "due",       "facture",    "from",     "hours",   "invoice",  "item",        "items",    "labour",
      "labor",     "materials",  "memo",     "note",    "notes",    "order",       "packing",  "page",
      "parts",     "payment",    "please",   "portion", "price",    "qty",         "quantity", "receipt",
      "reference", "remittance", "return",   "service", "services", "ship",        "slip",     "sold",
      "statement", "subtotal",   "suite",    "summary", "tax",      "taxes",       "terms",    "thank",
      "to",        "total",      "unit",     "work",    "you",      "your",        "reçu",     "relevé",
      "copy",      "original",   "duplicate", "estimate", "quote",  "quotation",   "paid",     "remit",
      "important", "information", "notice",   "annexe",   "appendix", "schedule",  "attachment", "warranty",
      // A French table's and heading's words.
      "article",   "articles",   "montant",  "quantité", "quantite", "qté",       "qte",        "prix",
      "unitaire",  "désignation", "designation", "produit", "produits", "crédit"};
  return words.contains(word);
}

bool connector_word(const std::string& word) {
  static const std::set<std::string> words = {"and", "&", "of", "the", "de", "du", "des", "la", "le", "les", "et"};
  return words.contains(word);
}

bool designation_word(const std::string& word) {
  static const std::set<std::string> words = {
      "ltd",  "limited", "inc",     "incorporated", "corp", "corporation", "co",   "company", "llc", "llp",  "lp",
      "ltée", "ltee",    "limitée", "limitee",      "enr",  "enrg",        "gmbh", "plc",     "ulc", "senc", "cie"};
  return words.contains(word);
}

// A word in lower case without the punctuation around and inside it ("Ltd." is "ltd",
// "S.E.N.C." is "senc").
std::string bare_word(std::string_view word) {
  std::string out;
  for (const char c : to_lower(word)) {
    if (c != '.' && c != ',' && c != '\'' && c != '(' && c != ')') out += c;
  }
  return out;
}

// Whether every letter of the word is a capital, with three letters at least.
bool in_capitals(std::string_view word) {
  std::size_t letters = 0;
  for (std::size_t pos = 0; pos < word.size();) {
    const auto [c, length] = decode_utf8(word, pos);
    pos += length;
    if (!is_alpha(c)) continue;
    if (!is_upper(c)) return false;
    ++letters;
  }
  return letters >= 3;
}

// The words that make a phrase a sentence or an instruction, never a business's name:
// "Payments processed by Square Inc.", "Please Pay This Amount".
bool sentence_word(const std::string& word) {
  static const std::set<std::string> words = {
      "by",   "for",  "with", "from", "via",  "at",   "on",   "in",   "is",   "are",       "be",    "will",
      "we",   "our",  "us",   "this", "that", "these", "pay", "all",  "per",  "upon",      "when",  "if",
      "have", "nice", "day",  "come", "again", "visit", "see", "back", "soon", "processed", "powered",
      "provided", "thanks", "business", "questions", "call", "contact", "email", "online", "here",
      "par",  "pour", "avec", "merci",
      // A card slip's and a till's words: "Visa Debit", "Interac Purchase", "Customer Copy".
      "visa", "mastercard", "amex", "interac", "debit", "cash", "card", "tip", "gratuity", "change", "approved",
      "declined", "purchase", "sale", "auth", "authorization", "transaction", "terminal", "merchant",
      "cardholder", "signature", "chip", "tap", "contactless", "cheques", "cheque", "payable", "vente", "achat",
      "refund", "remboursement", "approuvé", "approuvée", "refusé", "refusée", "declined", "void", "annulé"};
  return words.contains(word);
}

// A heading's word that ends a trade's name: "Eastside Cleaning Services", "Bayside
// Building Materials".
bool trade_word(const std::string& word) {
  static const std::set<std::string> words = {"service", "services", "parts",  "materials", "supply",
                                              "supplies", "delivery", "works", "labour",   "labor"};
  return words.contains(word);
}

// Whether the text is a business's name: no figure, number or label in it, and either a
// company's designation at its end ("Ltd.", "Inc.", "Ltée"; a numbered company's
// figures allowed, "1234567 Ontario Inc."; not a sentence ending in one, "Payments
// processed by Square Inc."), two to six words each beginning with a capital, none a
// heading's ("Harbour Plumbing", "BRIDGEWAY HARDWARE"; not "Detail of charges" or "Terms
// and Conditions") but a trade's at its end after two words of its own ("Eastside
// Cleaning Services"), or one word in capitals printed as a logo is ("BRIDGEWAY"; not
// "INVOICE" or "COPY").
bool names_business(std::string_view text) {
  if (std::any_of(text.begin(), text.end(), [](char c) { return c == ':' || c == '#'; })) return false;
  // A heading or a slip's standing line of the list a document prints after its total
  // ("REMINDER", "CUSTOMER COPY", its processor "MONERIS"), or a card's name alone
  // ("AMERICAN EXPRESS"), names no business of its own.
  if (names_no_business(text)) return false;
  const std::vector<std::string> words = split_whitespace(text);
  if (words.empty()) return false;
  std::string last = bare_word(words.back());
  if (const std::size_t slash = last.find('/'); slash != std::string::npos) last = last.substr(0, slash);
  if (words.size() > 1 && designation_word(last)) {
    // A name in capitals or in lower case throughout, or each word capitalised; a
    // capitalised word followed by lower-case ones is a sentence's.
    const bool opens_capital = is_upper(decode_utf8(words.front(), 0).first);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
      const std::string bare = bare_word(words[i]);
      if (bare == "by" || bare == "via" || bare == "through" || bare == "par") return false;
      if (i > 0 && opens_capital && !bare.empty() && !connector_word(bare) &&
          !is_upper(decode_utf8(words[i], 0).first) && is_alpha(decode_utf8(words[i], 0).first)) {
        return false;
      }
    }
    return true;
  }
  if (std::any_of(text.begin(), text.end(), [](char c) { return is_ascii_digit(c); })) return false;
  // A card slip's or a till's word alone ("PURCHASE", "VENTE", "APPROVED") is no logo.
  if (words.size() == 1) {
    const std::string bare = bare_word(words.front());
    return in_capitals(words.front()) && !heading_word(bare) && !sentence_word(bare);
  }
  if (words.size() > 6) return false;
  std::size_t named = 0;
  bool trade = false;  // a heading's word met: only such words may follow
  for (const std::string& word : words) {
    const std::string bare = bare_word(word);
    if (bare.empty() || connector_word(bare)) continue;
    if (!is_upper(decode_utf8(word, 0).first)) return false;
    if (heading_word(bare)) {
      if (named < 2 || !trade_word(bare)) return false;
      trade = true;
      continue;
    }
    if (trade) return false;
    if (sentence_word(bare)) return false;
    ++named;
  }
  return named >= 2;
}

// The business's name a masthead's column prints, alone or leading the line before its
// address ("Maritime Credit Recovery Inc., 1801 Hollis St"): the name up to the comma
// where a street number follows; none where the column names no business.
std::optional<std::string> business_named(std::string_view text) {
  if (names_business(text)) return std::string(text);
  for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', comma + 1)) {
    const std::string_view rest = strip(text.substr(comma + 1));
    if (rest.empty() || !is_ascii_digit(rest.front())) continue;
    const std::string_view name = strip(text.substr(0, comma));
    if (names_business(name)) return std::string(name);
    break;
  }
  return std::nullopt;
}

// A number printed after a heading: "INVOICE 1002", "Credit Memo #123".
const Regex& number_after_heading() {
  static const Regex pattern(R"(^\s*(?:#|no\.?)?\s*[A-Za-z0-9/-]*\d[A-Za-z0-9/-]*)");
  return pattern;
}

// A heading printed in capitals at the end of the line a supplier's name is on
// ("Harbourline Electrical Supply Ltd. INVOICE"), with its number after it.
const Regex& heading_last() {
  static const Regex pattern(
      R"(\s((?:TAX\s+)?INVOICE|(?:SALES\s+)?RECEIPT|STATEMENT(?:\s+OF\s+ACCOUNT)?|CREDIT\s+(?:NOTE|MEMO)|FACTURE)"
      R"(|REÇU|RELEVÉ(?:\s+DE\s+COMPTE)?|NOTE\s+DE\s+CRÉDIT)(?:\s+#?\s*[A-Z0-9/-]*\d[A-Z0-9/-]*)?$)");
  return pattern;
}

// The kind a heading opening the text names, and where the heading (with a number
// printed after it) ends.
std::optional<std::pair<TitledKind, std::size_t>> heading_of(std::string_view text) {
  for (const auto& [kind, pattern] : titles()) {
    if (const std::optional<Match> heading = pattern.search(text)) {
      std::size_t end = heading->end();
      if (const std::optional<Match> number = number_after_heading().search(text.substr(end))) end += number->end();
      return std::pair{kind, end};
    }
  }
  return std::nullopt;
}

// What a line's first column prints beside a heading at either end of it: the column
// ends at a wide gap, or where a number label, a date label or a page mark printed
// beside it begins.
struct Column {
  std::string text;
  std::optional<TitledKind> heading;
};

Column first_column(std::string_view line) {
  std::optional<TitledKind> opening;
  if (const std::optional<std::pair<TitledKind, std::size_t>> heading = heading_of(line)) {
    opening = heading->first;
    line = line.substr(heading->second);
  }
  std::size_t end = std::min(line.find('\t'), line.size());
  for (const Match& label : number_label().find_all(line.substr(0, end))) {
    // A label naming its number; a title alone may be the heading beside the name.
    if (!label.matched("named") && !label.matched("numero")) continue;
    end = label.start();
    break;
  }
  if (const std::optional<Match> label = own_date_label().search(line.substr(0, end))) end = label->start();
  if (const std::optional<Match> mark = page_of().search(line.substr(0, end))) end = mark->start();
  Column column{.text = std::string(strip(line.substr(0, end))), .heading = opening};
  if (const std::optional<Match> heading = heading_last().search(column.text)) {
    if (!column.heading) {
      if (const auto named = heading_of(heading->str(1))) column.heading = named->first;
    }
    column.text = std::string(strip(std::string_view(column.text).substr(0, heading->start())));
  }
  return column;
}

// A line's columns: its text split where a gap wider than a blank parts it.
std::vector<std::string_view> columns_of(std::string_view gapped) {
  std::vector<std::string_view> columns;
  std::size_t from = 0;
  while (from <= gapped.size()) {
    const std::size_t tab = std::min(gapped.find('\t', from), gapped.size());
    if (tab > from) columns.push_back(gapped.substr(from, tab - from));
    from = tab + 1;
  }
  return columns;
}

// A page mark printed alone where a header or a footer prints it: as the line, or as its
// first or last column.
std::optional<std::pair<int, int>> mark_alone(std::string_view text) {
  if (const std::optional<Match> match = page_alone().search(text)) return std::pair{digits_value(match->str(1)), 0};
  if (const std::optional<Match> match = page_dashed().search(text)) return std::pair{digits_value(match->str(1)), 0};
  if (const std::optional<Match> match = page_fraction().search(text)) {
    return std::pair{digits_value(match->str(1)), digits_value(match->str(2))};
  }
  return std::nullopt;
}

// What a head column says of whose document the page is, page marks, "continued" and a
// printing date aside, as a name key; empty where it says nothing.
std::string head_key(std::string_view column) {
  if (mark_alone(column) || printing_date().search(column)) return {};
  std::string text(column);
  for (const Regex* mark : {&page_of(), &goes_on_from(), &goes_on_to(), &goes_on()}) text = mark->replace(text, " ");
  return name_key(text);
}

}  // namespace

std::string without_page_marks(std::string_view text) {
  std::string out(text);
  for (const Regex* mark :
       {&page_of(), &goes_on_from(), &goes_on_to(), &goes_on(), &page_alone(), &page_dashed(), &page_fraction()}) {
    out = mark->replace(out, " ");
  }
  return out;
}

std::string without_marks(std::string_view text) {
  std::string out(text);
  for (const Regex* mark : {&page_of(), &goes_on_from(), &goes_on_to(), &goes_on(), &page_alone(), &page_dashed(),
                            &page_fraction(), &remittance_portion(), &printing_date()}) {
    out = mark->replace(out, " ");
  }
  return out;
}

namespace {

// Whether a line may head a document: it is short and ends in no money. Most lines are
// passed over here, before any pattern runs.
bool may_head(const Line& line) {
  constexpr std::size_t kLongestHeading = 80;
  const std::string_view trimmed = strip(line.text);
  const std::size_t size = trimmed.size();
  const bool ends_in_cents = size >= 3 && (trimmed[size - 3] == '.' || trimmed[size - 3] == ',') &&
                             is_ascii_digit(trimmed[size - 2]) && is_ascii_digit(trimmed[size - 1]);
  return size > 0 && size <= kLongestHeading && !ends_in_cents;
}

}  // namespace

bool designates_company(std::string_view word) { return designation_word(bare_word(word)); }

LineHead head_of(const Line& line) {
  if (!may_head(line)) return {};
  // Its first column, as a head's masthead is read: a half-sheet invoice prints its number
  // beside its supplier's name.
  const Column column = first_column(gapped_text(line));
  LineHead head{.title = column.heading};
  const std::optional<std::string> named = column.text.empty() ? std::nullopt : business_named(column.text);
  if (!named) return head;
  // The company's designation aside: "Bridgeway Hardware Ltd." on a card slip is the
  // "BRIDGEWAY HARDWARE" its receipt heads.
  std::vector<std::string> words = split_whitespace(*named);
  if (words.size() > 2 && designation_word(bare_word(words.back()))) words.pop_back();
  std::string name;
  for (const std::string& word : words) name += (name.empty() ? "" : " ") + word;
  head.masthead = name_key(name);
  return head;
}

PageMarks page_marks(const std::vector<Line>& page) {
  PageMarks marks;
  std::optional<std::size_t> first_figure;
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (ends_in_money(page[i].text)) {
      first_figure = i;
      break;
    }
  }
  marks.figures = first_figure.has_value();
  const std::size_t heading = std::min(first_figure.value_or(page.size()), kHeadingLines);
  bool masthead_sought = false;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const std::string& text = page[i].text;
    const std::string gapped = gapped_text(page[i]);
    const std::vector<std::string_view> columns = columns_of(gapped);
    bool mark = false;
    for (const Match& match : page_of().find_all(text)) {
      marks.numbered.emplace(digits_value(match.str(1)), digits_value(match.str(2)));
      mark = true;
    }
    std::optional<std::pair<int, int>> alone = mark_alone(text);
    if (!alone && columns.size() > 1) alone = mark_alone(columns.front());
    if (!alone && columns.size() > 1) alone = mark_alone(columns.back());
    if (alone) {
      marks.numbered.insert(*alone);
      mark = true;
    }
    if (goes_on_from().search(text)) {
      marks.goes_on_from_before = true;
      mark = true;
    }
    if (goes_on_to().search(text)) {
      marks.goes_on_after = true;
      mark = true;
    }
    if (goes_on().search(text)) {
      // Above the page's figures it heads a page that goes on; below, it sends to the next.
      (first_figure && i > *first_figure ? marks.goes_on_after : marks.goes_on_from_before) = true;
      mark = true;
    }
    if (remittance_portion().search(text)) {
      marks.remittance = true;
      mark = true;
    }
    if (!first_figure || i < *first_figure) {
      for (const std::string_view column : columns) {
        if (std::string key = head_key(column); !key.empty()) marks.head.push_back(std::move(key));
      }
    }
    // The kind a page's heading names may stand on its first money line ("CREDIT NOTE
    // Amount -105.00"); its business's name never does.
    const bool titled_line = i < heading || (first_figure && i == *first_figure && i < kHeadingLines);
    if (!titled_line) continue;
    const Column column = first_column(gapped);
    if (!marks.title) marks.title = column.heading;
    if (i >= heading) continue;
    // The first line printing more than a heading, a label or a mark names the page's
    // business, if any.
    if (mark || masthead_sought || column.text.empty()) continue;
    masthead_sought = true;
    if (const std::optional<std::string> named = business_named(column.text)) marks.masthead = name_key(*named);
  }
  return marks;
}

InvoiceDate find_date(const std::vector<Line>& lines) {
  bool ambiguous_seen = false;
  std::vector<std::optional<LineDates>> dates(lines.size());
  const auto dates_of = [&](std::size_t i) -> const LineDates& {
    if (!dates[i]) dates[i].emplace(lines[i].text);
    return *dates[i];
  };
  for (std::size_t rank = 0; rank < date_labels().size(); ++rank) {
    const bool bare = rank + 1 == date_labels().size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& text = lines[i].text;
      for (const Match& label : date_labels()[rank].find_all(text)) {
        if (led_by_another_date(text, label.start())) continue;
        std::size_t at = i;
        std::size_t from = label.end();
        if (!dates_of(i).any_from(from) && i + 1 < lines.size()) {
          at = i + 1;
          from = 0;
        }
        if (bare && dates_of(at).heading_from(from)) continue;
        std::optional<Date> date;
        dates_of(at).scan(from, [&](const DateRead& reading) {
          date = reading.value;
          ambiguous_seen = ambiguous_seen || reading.refusal == DateRefusal::kAmbiguous;
          return date.has_value();
        });
        if (date) return found(*date, lines, at, DateBasis::kLabelled);
      }
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& text = lines[i].text;
    DateScan scan = dates_in(text);
    while (const std::optional<DateFound> reading = scan.next()) {
      const std::string_view before =
          last_code_points(std::string_view(text).substr(0, reading->read.match.match.start()), kLookBack);
      if (not_invoice_date().search(before)) continue;
      if (reading->read.value) return found(*reading->read.value, lines, i, DateBasis::kFirstUnambiguousDatePrinted);
      ambiguous_seen = ambiguous_seen || reading->read.refusal == DateRefusal::kAmbiguous;
    }
  }
  return InvoiceDate{.date = std::nullopt,
                     .line = std::nullopt,
                     .position = std::nullopt,
                     .basis = std::nullopt,
                     .missing = ambiguous_seen ? DateMissing::kDateAmbiguous : DateMissing::kDateNotFound};
}

DocumentClass classify(const std::vector<Line>& lines) {
  const std::string text = lines_text(lines);
  const std::string_view prefix = head(text, kClassedPrefix);
  for (const auto& [name, pattern] : classes()) {
    if (!pattern.search(prefix)) continue;
    // A card slip, a tender line, how to pay or a deposit applied name a payment on a
    // cost as well: the payment is the document only where it heads it, it is a cheque's
    // copy, or no sale is printed.
    if (name == DocumentClass::kPaymentProof && !payment_heads(lines) && !cheque_copy(lines) &&
        prints_a_sale(lines)) {
      continue;
    }
    return name;
  }
  return DocumentClass::kInvoice;
}

}  // namespace cw::documents
