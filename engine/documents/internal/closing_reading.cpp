#include "engine/documents/internal/closing_reading.h"

#include <algorithm>
#include <map>

#include "engine/core/unicode.h"
#include "engine/documents/closing_lines.h"
#include "engine/documents/invoice_text.h"
#include "engine/documents/invoice_totals.h"
#include "engine/documents/registration.h"
#include "engine/documents/suppliers.h"
#include "engine/documents/text.h"

namespace cw::documents::internal {

// A due date's label, ending just before its date.
const Regex& due_label() {
  static const Regex pattern(
      R"((?i)(?:\bdue(?:\s+date)?|\bdate\s+due|\bpayment\s+due|\bpayable\s+by|\b[ée]ch[ée]ance|\bdate\s+limite))"
      R"(\s*(?:on|le|by)?\s*:?\s*$)");
  return pattern;
}

namespace {

// How far apart, in minutes, a slip's time and its receipt's or its bill's may stand: a
// restaurant prints its bill, then its card slip once the meal is paid.
constexpr int kSameTransactionMinutes = 120;

}  // namespace

// The times of day the text prints ("14:32", "2:32 pm", "10:15:42"), in minutes.
std::vector<int> times_in(std::string_view text) {
  static const Regex pattern(R"((?i)(?<![\d:])(\d{1,2})[:h](\d{2})(?::\d{2})?(?:\s?([ap])\.?m\b\.?)?(?![\d:]))");
  std::vector<int> times;
  for (const Match& match : pattern.find_all(text)) {
    int hours = digits_value(match.str(1));
    const int minutes = digits_value(match.str(2));
    if (hours > 23 || minutes > 59) continue;
    const std::string half = to_lower(match.str(3));
    if (half == "p" && hours < 12) hours += 12;
    if (half == "a" && hours == 12) hours = 0;
    times.push_back(hours * 60 + minutes);
  }
  return times;
}

namespace {

// What the readers of a column put in place of what they have already judged the
// document's own: its dates, its contact, its registration.
constexpr std::string_view kOwnDate = " zzdatezz ";
constexpr std::string_view kOwnContact = " zzcontactzz ";
constexpr std::string_view kOwnRegistration = " zzregzz ";
bool placeholder(const std::string& key) { return key == "ZZDATEZZ" || key == "ZZCONTACTZZ" || key == "ZZREGZZ"; }

}  // namespace

// A phone number as a page prints one, its groups parted.
const Regex& phone_pattern() {
  static const Regex pattern(
      R"((?<![\d-])(?:\+?1[\s.-])?(?:\(\d{3}\)\s?|\d{3}[\s.-])\d{3}[\s.-]\d{4}(?!\d))");
  return pattern;
}
// An e-mail or a web address.
const Regex& address_pattern() {
  static const Regex pattern(
      R"((?i)(?<![\w@.-])(?:[\w.+-]+@[\w-]+(?:\.[\w-]+)+|(?:https?://)?www\.[\w-]+(?:\.[\w-]+)+(?:/[\w./-]*)?|https?://[\w-]+(?:\.[\w-]+)+(?:/[\w./-]*)?|[\w-]+\.(?:ca|com|net|org|qc\.ca|biz|info)(?![\w-])))");
  return pattern;
}
std::string digits_of(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits.size() > 10 ? digits.substr(digits.size() - 10) : digits;
}
// An address as compared: lower case, without its scheme, "www." and a closing slash.
std::string address_key(std::string_view text) {
  std::string key = to_lower(strip(text));
  for (const std::string_view head : {"https://", "http://", "www."}) {
    if (key.starts_with(head)) key = key.substr(head.size());
  }
  while (!key.empty() && (key.back() == '/' || key.back() == '.')) key.pop_back();
  return key;
}

namespace {

// A registration as a page prints it: nine digits, spaced or not, its program after them.
const Regex& registration_pattern() {
  static const Regex pattern(R"((?<![\dA-Za-z])\d(?:[ -]?\d){8}(?:\s*R[TP]\s*\d{4})?(?!\d))");
  return pattern;
}

}  // namespace

const Regex& provincial_pattern() {
  static const Regex pattern(R"((?i)(?<![\dA-Za-z])\d(?:[ -]?\d){9}[ -]?TQ[ -]?\d{4}(?!\d)|\bPST[ -]?\d{4}[ -]?\d{4}\b)");
  return pattern;
}

std::string digits_of_all(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

// The words that only say a number follows: part of the label before them.
bool number_word(const std::string& word) {
  return word == "NO" || word == "NUMBER" || word == "NUMERO" || word == "NUM" || word == "N" || word == "NBR";
}

// The token without the punctuation around it.
std::string_view core_of(std::string_view token) {
  constexpr std::string_view kAround = ".,;:!?()[]{}\"'*_-/\\|#<>";
  while (!token.empty() && kAround.find(token.front()) != std::string_view::npos) token.remove_prefix(1);
  while (!token.empty() && kAround.find(token.back()) != std::string_view::npos) token.remove_suffix(1);
  return token;
}

bool has_digit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text with the spans [start, end) written as `with`.
std::string replaced(const std::string& text, std::vector<std::pair<std::size_t, std::size_t>> spans,
                     std::string_view with) {
  std::sort(spans.begin(), spans.end());
  std::string out;
  std::size_t from = 0;
  for (const auto& [start, end] : spans) {
    if (start < from) continue;
    out.append(text, from, start - from);
    out += with;
    from = end;
  }
  out.append(text, std::min(from, text.size()), std::string::npos);
  return out;
}

namespace {

bool account_word(const std::string& piece) {
  return piece == "ACCOUNT" || piece == "ACCT" || piece == "CUSTOMER" || piece == "CLIENT" || piece == "COMPTE";
}

}  // namespace

// The numbers the text prints after an account's or a customer's label, as compared; a
// card printed masked there is no account's number.
std::set<std::string> account_numbers(std::string_view text) {
  std::set<std::string> numbers;
  bool after_label = false;
  std::string spaced;  // an account's number printed in groups ("5512 0087 331"), so far
  const auto group = [](const std::string& core) {
    return !core.empty() &&
           std::all_of(core.begin(), core.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  for (const std::string& token : split_whitespace(text)) {
    const std::string core(core_of(token));
    if (!spaced.empty() && group(core) && core == token) {
      spaced += core;
      continue;
    }
    if (!spaced.empty()) {
      numbers.insert(compared_number(spaced));
      spaced.clear();
    }
    if (has_digit(core)) {
      const bool masked = core.find_first_of("*xX") != std::string::npos && !std::isdigit(static_cast<unsigned char>(core.front()));
      // An amount or a date after the word is none ("Payment on account 2024-05-10 -500.00").
      static const Regex amount_or_date(R"(^[-(]?\$?\d[\d,]*[.,]\d{2}\)?\$?$|^\d{4}[-/.]\d{1,2}[-/.]\d{1,2}$)");
      if (after_label && !masked && !amount_or_date.search(token)) {
        numbers.insert(compared_number(core));
        if (group(core) && core == token) spaced = core;
      }
      after_label = false;
      continue;
    }
    const std::vector<std::string> pieces = split_whitespace(name_key(core));
    if (std::any_of(pieces.begin(), pieces.end(), account_word)) {
      after_label = true;
    } else if (!pieces.empty() && !std::all_of(pieces.begin(), pieces.end(), number_word)) {
      after_label = false;  // the label's number follows it, "No." or "#" at most between
    }
  }
  if (!spaced.empty()) numbers.insert(compared_number(spaced));
  return numbers;
}

// What a transaction's code is, as the codes are compared: its kind's name, or the label
// it is printed under ("AID", "ITEMS", "POINTS EARNED").
std::string code_key(CodeKind kind, std::string_view label) {
  return kind != CodeKind::kOther ? std::string(to_name(kind)) : std::string(label);
}
std::string code_key(CodeKind kind) { return std::string(to_name(kind)); }

namespace {

// A blank to fill ("______", "X______", "$______").
bool blank_token(std::string_view token) {
  const std::size_t underscores = static_cast<std::size_t>(std::count(token.begin(), token.end(), '_'));
  return underscores >= 3 && underscores + 3 >= token.size();
}
// A card number printed masked, its last digits shown or not ("************4421",
// "XXXX4421", "****", "…4421").
const Regex& masked_pattern() {
  static const Regex pattern(R"(^\(?(?:[*xX•#]|…|\.\.\.){2,}[-\s]?\d{0,4}\)?$)");
  return pattern;
}
const Regex& time_pattern() {
  static const Regex pattern(R"((?i)^\d{1,2}[:h]\d{2}(?::\d{2})?(?:\s?[ap]\.?m\.?)?$)");
  return pattern;
}
const Regex& percent_pattern() {
  static const Regex pattern(R"(^[-+]?\d{1,3}(?:[.,]\d{1,3})?\s?%$)");
  return pattern;
}
const Regex& terms_pattern() {
  static const Regex pattern(
      R"((?i)^\W*(?:(?:payment|paiement|terms)\s*:?\s*)?(?:net\s*\d{1,3}(?:\s*(?:days|jours))?|(?:due\s+)?(?:on|upon)\s+receipt|c\.?o\.?d\.?|cash)"
      R"(|\d+(?:[.,]\d+)?\s*%\s*\d+(?:\s*days)?\s*,?\s*net\s*\d+(?:\s*days)?|payable\s+(?:sur|[àa])\s+r[ée]ception)"
      R"(|net\s+\d+\s+jours|comptant|sur\s+r[ée]ception|\d{1,3}\s+(?:days|jours))\W*$)");
  return pattern;
}


// One blank-parted piece of a column, with its name key's words.
struct Token {
  std::string text;
  std::vector<std::string> keys;
};

std::vector<Token> tokens_of(std::string_view text) {
  std::vector<Token> tokens;
  for (std::string& piece : split_whitespace(text)) {
    Token token{.text = std::move(piece), .keys = {}};
    token.keys = split_whitespace(name_key(token.text));
    tokens.push_back(std::move(token));
  }
  return tokens;
}

// Whether a token says nothing: punctuation, a currency's sign or code.
bool joiner(const Token& token) {
  if (blank_token(token.text)) return false;
  if (token.keys.empty()) return true;
  static const std::set<std::string, std::less<>> currency = {"CAD", "CDN", "USD", "CA", "US", "C"};
  return token.keys.size() == 1 && currency.contains(token.keys.front()) &&
         token.text.find_first_of("$") != std::string::npos;
}
bool currency_word(const Token& token) {
  static const std::set<std::string, std::less<>> currency = {"CAD", "CDN", "USD", "CAN"};
  return token.keys.size() == 1 && currency.contains(token.keys.front());
}

// The labels of the closed list by their first word, longest first.
const std::map<std::string, std::vector<std::vector<std::string>>, std::less<>>& label_index() {
  static const auto index = [] {
    std::map<std::string, std::vector<std::vector<std::string>>, std::less<>> by_first;
    std::set<std::string> seen;
    for (const ClosingLabel& entry : closing_labels()) {
      if (!seen.emplace(entry.words).second) continue;
      std::vector<std::string> words = split_whitespace(entry.words);
      by_first[words.front()].push_back(std::move(words));
    }
    for (auto& [first, entries] : by_first) {
      std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    }
    return by_first;
  }();
  return index;
}

// A label read on a column, with the pieces printed after it up to the next label.
struct Field {
  std::vector<const ClosingLabel*> entries;
  std::vector<Token> values;
  bool blank = false;  // a blank to fill stands after it
};

bool own_number(const std::string& text, const OwnPrint& own) {
  const std::string compared = compared_number(text);
  return !compared.empty() && own.numbers.contains(compared);
}

// The values after a label, punctuation and currency aside.
std::vector<const Token*> said(const Field& field) {
  std::vector<const Token*> values;
  for (const Token& token : field.values) {
    if (!joiner(token) && !currency_word(token) && !blank_token(token.text)) values.push_back(&token);
  }
  return values;
}

std::string joined(const std::vector<const Token*>& values) {
  std::string text;
  for (const Token* token : values) text += (text.empty() ? "" : " ") + token->text;
  return text;
}

// The words from `from` to `to` (exclusive), parted by blanks.
std::string words_between(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t w = from; w < to && w < words.size(); ++w) text += (text.empty() ? "" : " ") + words[w];
  return text;
}

// Whether a token is of a label's closed set of words: a rate's may print its percentage.
bool in_set(WordSet set, const Token& token) {
  // A rate's percentage and the days or months it runs ("1.5% per month", "past due 30 days").
  if (set == WordSet::kRate) {
    const std::string core(core_of(token.text));
    if (percent_pattern().fullmatch(core)) return true;
    if (!core.empty() && core.size() <= 3 && std::all_of(core.begin(), core.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return true;
    }
  }
  return !token.keys.empty() && std::all_of(token.keys.begin(), token.keys.end(),
                                            [&](const std::string& key) { return in_word_set(set, key); });
}

// A card as printed after its kind's label: masked, its last four digits, its kind's and
// its reading's words ("VISA CREDIT XXXXXXXXXXXX4421", "Visa 4421 (Contactless)").
// A chip card's application id: the network's registered id and its application's.
const Regex& application_id() {
  static const Regex pattern(R"((?i)A0{4,5}\d{5,11})");
  return pattern;
}

bool card_value(std::string_view label, const std::vector<const Token*>& values, Seen& seen) {
  std::string last_four;
  std::string network = card_network(std::string(label));
  for (const Token* token : values) {
    const std::string core(core_of(token->text));
    if (masked_pattern().fullmatch(token->text) || masked_pattern().fullmatch(core)) {
      if (const std::string digits = digits_of(core); !digits.empty()) last_four = digits;
      continue;
    }
    if (std::all_of(core.begin(), core.end(), [](char c) { return c >= '0' && c <= '9'; }) && core.size() == 4) {
      last_four = core;
      continue;
    }
    // A chip's application id beside the card's kind ("VISA CREDIT A0000000031010").
    if (application_id().fullmatch(core)) continue;
    if (has_digit(core)) return false;
    for (const std::string& key : token->keys) {
      if (!in_word_set(WordSet::kCardKind, key) && key != "ENDING" && key != "IN") return false;
    }
    if (network.empty()) network = card_network(name_key(token->text));
  }
  if (!last_four.empty()) seen.codes.emplace_back(code_key(CodeKind::kCard), last_four);
  if (!network.empty()) seen.codes.emplace_back(code_key(CodeKind::kCardBrand), network);
  return true;
}

// A person's name as signed or printed after a cashier's or a driver's label: a word or
// three, each capitalised or an initial; or a number.
bool person_value(const std::vector<const Token*>& values) {
  if (values.size() > 3) return false;
  for (const Token* token : values) {
    const std::string core(core_of(token->text));
    if (core.empty()) continue;
    if (std::all_of(core.begin(), core.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    if (has_digit(core) || !is_upper(decode_utf8(core, 0).first)) return false;
  }
  return true;
}

// Whether a code is one a card's transaction prints on its slip: its approval, reference,
// sequence, trace, terminal, batch, application id or response.
bool slip_code(CodeKind kind) {
  switch (kind) {
    case CodeKind::kApproval:
    case CodeKind::kReference:
    case CodeKind::kSequence:
    case CodeKind::kTrace:
    case CodeKind::kTerminal:
    case CodeKind::kBatch:
    case CodeKind::kOther:
      return true;
    default:
      return false;
  }
}

// Whether a field's values are what its entry says may follow it.
bool value_fits(const ClosingLabel& entry, const Field& field, const std::vector<const ClosingLabel*>& before,
                const Context& context, Seen& seen) {
  const std::vector<const Token*> values = said(field);
  if (values.empty()) return true;
  const OwnPrint& own = context.own;
  const std::string text = joined(values);
  switch (entry.value) {
    case ValueKind::kNone:
      return entry.response && values.size() == 1 && values.front()->text.size() <= 3 &&
             digits_of(values.front()->text).size() == values.front()->text.size();
    case ValueKind::kMoney:
      // A payment's date of the document's own ("Payment on account 2024-05-10 -500.00").
      return std::all_of(values.begin(), values.end(), [](const Token* token) {
        return token->keys.size() == 1 && token->keys.front() == "ZZDATEZZ";
      });
    case ValueKind::kOwnNumber: {
      if (own_number(text, own)) return true;
      // A cheque paying it, or what money applied refers to, on the line of that money.
      const bool applied = std::any_of(before.begin(), before.end(), [](const ClosingLabel* label) {
        return label->value == ValueKind::kApplied || label->value == ValueKind::kMoney;
      });
      const bool cheque = entry.words.find("CHEQUE") != std::string_view::npos ||
                          entry.words.find("CHECK") != std::string_view::npos;
      return context.figured && (applied || cheque) && values.size() <= 2 && has_digit(text);
    }
    case ValueKind::kAccount: {
      if (own.accounts.contains(compared_number(text))) return true;
      if (own.accounts.empty() && context.numbered && values.size() == 1 && has_digit(text)) return true;
      Seen card;
      if (card_value("", values, card) && !card.codes.empty()) {
        seen.codes.insert(seen.codes.end(), card.codes.begin(), card.codes.end());
        return true;
      }
      return std::all_of(values.begin(), values.end(), [](const Token* token) {
        return std::all_of(token->keys.begin(), token->keys.end(),
                           [](const std::string& key) { return in_word_set(WordSet::kAccountType, key); });
      });
    }
    case ValueKind::kDate:
      return std::all_of(values.begin(), values.end(), [](const Token* token) {
        return (token->keys.size() == 1 && token->keys.front() == "ZZDATEZZ") ||
               time_pattern().fullmatch(core_of(token->text));
      });
    case ValueKind::kRegistration:
      return std::all_of(values.begin(), values.end(),
                         [](const Token* token) { return token->keys.size() == 1 && token->keys.front() == "ZZREGZZ"; });
    case ValueKind::kCode: {
      if (values.size() > 3) return false;
      if (!has_digit(text) && !(values.size() == 1 && text.size() >= 4 && text.size() <= 12)) return false;
      for (const Token* token : values) {
        const std::string core(core_of(token->text));
        if (!has_digit(core) && core.size() > 2 && values.size() > 1) return false;
      }
      std::string code;
      for (const Token* token : values) code += std::string(core_of(token->text));
      // Off a card slip, a reference (or an approval, a trace, a terminal's code) is a
      // document's number: the document's own, or another's.
      if (!context.on_slip && slip_code(entry.code)) return own_number(code, own) || own_number(text, own);
      seen.codes.emplace_back(code_key(entry.code, entry.words), compared_number(code));
      return true;
    }
    case ValueKind::kCount: {
      const bool counted = values.size() <= 2 && std::all_of(values.begin(), values.end(), [](const Token* token) {
        const std::string core(core_of(token->text));
        return has_digit(core) && core.size() <= 8;
      });
      if (counted) seen.codes.emplace_back(code_key(entry.code, entry.words), compared_number(text));
      return counted;
    }
    case ValueKind::kWords: {
      if (!std::all_of(values.begin(), values.end(), [&](const Token* token) { return in_set(entry.set, *token); })) {
        return false;
      }
      // How its card was read, from which account and for what: one each a transaction.
      if (entry.set == WordSet::kEntry || entry.set == WordSet::kAccountType ||
          entry.set == WordSet::kTransactionType) {
        seen.codes.emplace_back(entry.set == WordSet::kEntry         ? "entry"
                                : entry.set == WordSet::kAccountType ? "account_type"
                                                                     : "transaction_type",
                                name_key(text));
      }
      return true;
    }
    case ValueKind::kPerson:
      if (!person_value(values)) return false;
      seen.codes.emplace_back(code_key(entry.code, entry.words), name_key(text));
      return true;
    case ValueKind::kParty: {
      const std::string key = name_key(text);
      return own.parties.contains(key) || own.names.contains(key) || own.lines.contains(key) ||
             own.accounts.contains(compared_number(text));
    }
    case ValueKind::kTerms:
      return terms_pattern().fullmatch(text).has_value();
    case ValueKind::kContact:
      return std::all_of(values.begin(), values.end(), [](const Token* token) {
        return token->keys.size() == 1 && token->keys.front() == "ZZCONTACTZZ";
      });
    case ValueKind::kApplied:
      return context.figured && values.size() <= 2 && has_digit(text);
    case ValueKind::kCard:
      return card_value(entry.words, values, seen);
  }
  return false;
}

// The column parted into labels of the closed list and what follows each; none where a
// word of it stands before any label.
struct Parsed {
  std::vector<Token> lead;  // what stands before the first label
  std::vector<Field> fields;
};

Parsed parse(const std::vector<Token>& tokens);

Parsed parse(const std::vector<Token>& tokens) {
  Parsed parsed;
  const auto& index = label_index();
  std::size_t t = 0;
  while (t < tokens.size()) {
    const Token& token = tokens[t];
    std::optional<std::pair<std::string, std::size_t>> match;  // the label's words, the tokens it takes
    if (!token.keys.empty()) {
      if (const auto found = index.find(token.keys.front()); found != index.end()) {
        for (const std::vector<std::string>& words : found->second) {
          // The label's words must be whole tokens' words, in order.
          std::size_t taken = 0;
          std::size_t k = 0;
          std::size_t u = t;
          bool ok = true;
          while (k < words.size() && ok) {
            if (u >= tokens.size()) {
              ok = false;
              break;
            }
            const std::vector<std::string>& keys = tokens[u].keys;
            if (keys.empty()) {
              // Punctuation inside a label ("DATE / TIME", "N° :") is part of it.
              if (taken == 0) ok = false;
              ++u;
              continue;
            }
            for (const std::string& key : keys) {
              if (k >= words.size() || key != words[k]) {
                ok = false;
                break;
              }
              ++k;
            }
            ++u;
            taken = u - t;
          }
          if (ok && k == words.size()) {
            std::string joined_words;
            for (const std::string& word : words) joined_words += (joined_words.empty() ? "" : " ") + word;
            match = std::pair{joined_words, taken};
            break;
          }
        }
      }
    }
    if (match) {
      Field field{.entries = closing_entries(match->first), .values = {}};
      t += match->second;
      // "No.", "#" or "Number" after a label is the label's.
      const ClosingLabel& first = *field.entries.front();
      if (first.value != ValueKind::kNone && first.value != ValueKind::kMoney) {
        while (t < tokens.size() &&
               (tokens[t].keys.empty() ? !blank_token(tokens[t].text)
                                       : std::all_of(tokens[t].keys.begin(), tokens[t].keys.end(), number_word))) {
          if (!tokens[t].keys.empty() && tokens[t].keys.size() != 1) break;
          ++t;
        }
      }
      // Words of the label's own set after it are its value, whatever else they may be
      // ("ENTRY: CHIP", "VISA CREDIT ****4421 CONTACTLESS").
      for (const ClosingLabel* entry : field.entries) {
        if (entry->value != ValueKind::kWords && entry->value != ValueKind::kCard &&
            entry->value != ValueKind::kAccount) {
          continue;
        }
        const WordSet set = entry->value == ValueKind::kCard      ? WordSet::kCardKind
                            : entry->value == ValueKind::kAccount ? WordSet::kAccountType
                                                                  : entry->set;
        while (t < tokens.size() && !tokens[t].keys.empty() &&
               (in_set(set, tokens[t]) ||
                (entry->value == ValueKind::kCard && masked_pattern().fullmatch(core_of(tokens[t].text))))) {
          field.values.push_back(tokens[t]);
          ++t;
        }
        break;
      }
      parsed.fields.push_back(std::move(field));
      continue;
    }
    if (parsed.fields.empty()) {
      parsed.lead.push_back(token);
    } else {
      Field& field = parsed.fields.back();
      if (blank_token(token.text)) field.blank = true;
      field.values.push_back(token);
    }
    ++t;
  }
  return parsed;
}

bool clause_number(const Token& token) {
  static const Regex pattern(R"(^\(?(?:\d{1,2}|[a-z]|[ivx]{1,4})[.)]$|^[-•*–]$)");
  return pattern.fullmatch(token.text).has_value();
}

// Whether the column is labels of the closed list, each with what may follow it.
bool labelled(const std::vector<Token>& tokens, const Context& context, Seen& seen) {
  const Parsed parsed = parse(tokens);
  if (parsed.fields.empty()) return false;
  // Before the first label only a clause's number, a terminal's response code before its
  // status ("00 APPROVED"), or a gratuity guide's rate before its money ("15% Tip").
  const bool money_first = std::any_of(parsed.fields.front().entries.begin(), parsed.fields.front().entries.end(),
                                       [](const ClosingLabel* entry) { return entry->value == ValueKind::kMoney; });
  std::vector<const Token*> lead;
  for (const Token& token : parsed.lead) {
    if (joiner(token) || clause_number(token)) continue;
    if (money_first && context.figured && percent_pattern().fullmatch(core_of(token.text))) continue;
    lead.push_back(&token);
  }
  if (!lead.empty()) {
    static const Regex response_code(R"(^\d{1,3}(?:[-/]\d{1,3})?$)");
    const bool response = std::any_of(parsed.fields.front().entries.begin(), parsed.fields.front().entries.end(),
                                      [](const ClosingLabel* entry) { return entry->response; });
    if (!(response && lead.size() == 1 && response_code.fullmatch(lead.front()->text))) return false;
  }
  const bool all_columns = std::all_of(parsed.fields.begin(), parsed.fields.end(), [](const Field& field) {
    return said(field).empty() && !field.blank &&
           std::any_of(field.entries.begin(), field.entries.end(), [](const ClosingLabel* entry) { return entry->column; });
  });
  if (parsed.fields.size() > 1 && all_columns) return true;  // a remittance table's heading
  std::vector<const ClosingLabel*> before;
  Seen found;
  for (std::size_t f = 0; f < parsed.fields.size(); ++f) {
    const Field& field = parsed.fields[f];
    const bool alone = said(field).empty() && !field.blank;
    bool fits = false;
    for (const ClosingLabel* entry : field.entries) {
      Seen tried;
      if (!value_fits(*entry, field, before, context, tried)) continue;
      bool network_line = false;  // the slip's card line: its network alone ("INTERAC FLASH")
      if (alone && entry->value == ValueKind::kCard) {
        if (const std::string network = card_network(std::string(entry->words)); !network.empty()) {
          tried.codes.emplace_back(code_key(CodeKind::kCardBrand), network);
          network_line = parsed.fields.size() == 1;
        }
      }
      tried.processor = entry->processor;
      tried.declined = entry->declined;
      // Money's labels and what applied money refers to stand beside others on the line of
      // that money ("Deposit paid on Invoice No. 5480 -500.00").
      const bool money = (entry->value == ValueKind::kMoney || entry->value == ValueKind::kApplied) && context.figured;
      if (alone && parsed.fields.size() > 1 && !entry->standing && !money) {
        // A label with nothing after it stands beside others only as one of two names of
        // one label ("Facture no / Invoice No.") or a contact's words ("Questions? Call").
        const bool twin = f + 1 < parsed.fields.size() &&
                          std::any_of(parsed.fields[f + 1].entries.begin(), parsed.fields[f + 1].entries.end(),
                                      [&](const ClosingLabel* next) { return next->value == entry->value; });
        if (!twin) continue;
      }
      fits = true;
      found.codes.insert(found.codes.end(), tried.codes.begin(), tried.codes.end());
      found.party = found.party || (entry->value == ValueKind::kParty && !alone);
      found.processor = found.processor || tried.processor;
      found.declined = found.declined || tried.declined;
      found.tie = found.tie || entry->standing || network_line ||
                  (entry->value == ValueKind::kWords && entry->set == WordSet::kRate) ||
                  (!alone && entry->value != ValueKind::kMoney && entry->value != ValueKind::kParty &&
                   entry->value != ValueKind::kTerms && entry->value != ValueKind::kApplied &&
                   entry->value != ValueKind::kNone);
      before.push_back(entry);
      break;
    }
    if (!fits) return false;
  }
  seen.codes.insert(seen.codes.end(), found.codes.begin(), found.codes.end());
  seen.party = seen.party || found.party;
  seen.processor = seen.processor || found.processor;
  seen.declined = seen.declined || found.declined;
  seen.tie = seen.tie || found.tie;
  return true;
}

// Whether the column prints only the document's own values: its number, dates,
// registration, account, blanks, as a remittance table's row or a stub's lines print them.
bool own_values(const std::vector<Token>& tokens, const Context& context, Seen& seen) {
  bool any = false;
  for (const Token& token : tokens) {
    if (joiner(token) || currency_word(token) || blank_token(token.text)) continue;
    const std::string core(core_of(token.text));
    // A card printed masked on a line of its own, under its kind's.
    if (masked_pattern().fullmatch(core) || masked_pattern().fullmatch(token.text)) {
      if (const std::string digits = digits_of(core); !digits.empty()) {
        seen.codes.emplace_back(code_key(CodeKind::kCard), digits);
      }
      any = true;
      continue;
    }
    if (token.keys.size() == 1 && placeholder(token.keys.front())) {
      any = true;
      continue;
    }
    // A slip's time beside its date ("2024-05-10 14:33"), judged with the column's times.
    if (time_pattern().fullmatch(core)) continue;
    if (has_digit(core) && (own_number(core, context.own) || context.own.accounts.contains(compared_number(core)))) {
      any = true;
      continue;
    }
    return false;
  }
  return any;
}

// Whether a word (a name key piece) joins a sentence's words: an article, a preposition, a
// pronoun or an auxiliary, English or French. Prose holds them; a name or a heading
// seldom does.
bool joining_word(const std::string& key) {
  static const std::set<std::string, std::less<>> words = {
      "THE", "A", "AN", "OF", "TO", "IN", "ON", "FOR", "WITH", "BY", "AT", "FROM", "IS", "ARE", "WAS", "WERE", "BE",
      "BEEN", "WILL", "MAY", "MUST", "CAN", "SHOULD", "AND", "OR", "NOT", "NO", "YOUR", "OUR", "WE", "YOU", "THIS",
      "THAT", "THESE", "THOSE", "IT", "ITS", "ALL", "ANY", "IF", "AS", "PER", "WITHIN", "AFTER", "BEFORE", "UNTIL",
      "UPON", "PLEASE", "US", "MY", "HAS", "HAVE", "DO", "DOES", "LE", "LA", "LES", "L", "DE", "DES", "DU", "D",
      "ET", "OU", "AU", "AUX", "EN", "POUR", "PAR", "SUR", "AVEC", "DANS", "EST", "SONT", "SERA", "VOTRE", "VOS",
      "NOTRE", "NOS", "NOUS", "VOUS", "CE", "CETTE", "CES", "UN", "UNE", "NE", "PAS", "QUI", "QUE", "SI", "SE",
      "SA", "SON", "SES", "LEUR"};
  return words.contains(key);
}

// The month a word names, English or French, in full or cut short; 0 for none.
int month_named(const std::string& key) {
  static const std::map<std::string, int, std::less<>> months = {
      {"JANUARY", 1},  {"JAN", 1},      {"JANVIER", 1},  {"FEBRUARY", 2},  {"FEB", 2},      {"FEVRIER", 2},
      {"MARCH", 3},    {"MAR", 3},      {"MARS", 3},     {"APRIL", 4},     {"APR", 4},      {"AVRIL", 4},
      {"AVR", 4},      {"MAY", 5},      {"MAI", 5},      {"JUNE", 6},      {"JUN", 6},      {"JUIN", 6},
      {"JULY", 7},     {"JUL", 7},      {"JUILLET", 7},  {"AUGUST", 8},    {"AUG", 8},      {"AOUT", 8},
      {"SEPTEMBER", 9}, {"SEP", 9},     {"SEPT", 9},     {"SEPTEMBRE", 9}, {"OCTOBER", 10}, {"OCT", 10},
      {"OCTOBRE", 10}, {"NOVEMBER", 11}, {"NOV", 11},    {"NOVEMBRE", 11}, {"DECEMBER", 12}, {"DEC", 12},
      {"DECEMBRE", 12}};
  const auto found = months.find(key);
  return found == months.end() ? 0 : found->second;
}

// How many words a sentence without its closing stop needs.
constexpr std::size_t kUnstoppedSentenceWords = 10;

// Whether the column is a sentence naming nothing of another: prose (most of its words in
// lower case, joined as a sentence and closed by its stop), numbered or not, whose names
// (capitalised words but each sentence's first) are the document's own as its first page
// prints them or always safe, and whose numbers are its own, a percentage, a time or a
// quantity.
bool sentence(const std::vector<Token>& tokens, const Context& context) {
  std::size_t lower = 0;
  std::size_t words = 0;
  bool joined_words = false;
  bool starts = true;  // the next word opens a sentence
  std::vector<std::string> run;  // the name being read: capitalised words in a row
  std::string opening;           // a sentence's first word, capitalised, that may open a name
  // A month a sentence names is one of the document's own dates' ("the May invoice"):
  // another month's bill names its own.
  const auto own_month = [&](const std::string& key) {
    const int month = month_named(key);
    return month == 0 || std::any_of(context.own.dates.begin(), context.own.dates.end(), [&](const Date& date) {
             return static_cast<unsigned>(date.month()) == static_cast<unsigned>(month);
           });
  };
  bool opened = false;  // its first word is read: a sentence opens with a capital
  const auto name_ends = [&] {
    if (run.empty()) return true;
    if (!std::all_of(run.begin(), run.end(), own_month)) return false;
    const bool safe = std::all_of(run.begin(), run.end(), always_safe_word);
    std::string key;
    for (const std::string& word : run) key += (key.empty() ? "" : " ") + word;
    run.clear();
    if (safe) return true;
    const std::string padded = " " + key + " ";
    return std::any_of(context.own.name_lines.begin(), context.own.name_lines.end(),
                       [&](const std::string& line) { return (" " + line + " ").find(padded) != std::string::npos; });
  };
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const Token& token = tokens[t];
    const std::string core(core_of(token.text));
    if (t == 0 && clause_number(token)) continue;
    if (core.empty() || token.keys.empty()) {
      if (!name_ends()) return false;
      opening.clear();
      if (!token.text.empty() && std::string_view(".!?:;/").find(token.text.back()) != std::string_view::npos) {
        starts = true;
      }
      continue;
    }
    const bool ends = std::string_view(".!?:;,").find(token.text.back()) != std::string_view::npos;
    if (token.keys.size() == 1 && placeholder(token.keys.front())) {
      if (!name_ends()) return false;
      opening.clear();
      starts = ends && token.text.back() != ',';
      continue;
    }
    if (has_digit(core)) {
      if (!name_ends()) return false;
      opening.clear();
      // A number grouped by blanks ("20 000 km") is read whole.
      std::size_t u = t;
      while (u + 1 < tokens.size() && tokens[u + 1].text.size() == 3 &&
             std::all_of(tokens[u + 1].text.begin(), tokens[u + 1].text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        ++u;
      }
      const std::string after = u + 1 < tokens.size() && !tokens[u + 1].keys.empty() ? tokens[u + 1].keys.front() : "";
      const bool quantity = unit_word(after);
      const bool unit_stuck = std::all_of(token.keys.begin(), token.keys.end(), [](const std::string& key) {
        std::size_t digits = 0;
        while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') ++digits;
        return digits == key.size() || unit_word(key.substr(digits));
      });
      if (!(percent_pattern().fullmatch(core) || time_pattern().fullmatch(core) || own_number(core, context.own) ||
            quantity || unit_stuck)) {
        return false;
      }
      // The unit after the quantity is the quantity's, capitalised or not ("250 L").
      t = unit_word(after) ? u + 1 : u;
      const std::string& closing = tokens[t].text;
      starts = std::string_view(".!?:;").find(closing.back()) != std::string_view::npos;
      continue;
    }
    const char32_t first = decode_utf8(core, 0).first;
    if (!is_alpha(first)) {
      if (!name_ends()) return false;
      opening.clear();
      starts = ends;
      continue;
    }
    ++words;
    joined_words = joined_words || std::any_of(token.keys.begin(), token.keys.end(), joining_word);
    if (!opened && is_lower(first)) return false;
    opened = true;
    // French prints its months in lower case ("le mois de juin").
    static const std::set<std::string, std::less<>> french_months = {
        "JANVIER", "FEVRIER", "AVRIL", "JUIN", "JUILLET", "AOUT", "SEPTEMBRE", "OCTOBRE", "NOVEMBRE", "DECEMBRE"};
    if (is_lower(first) && token.keys.size() == 1 && french_months.contains(token.keys.front()) &&
        !own_month(token.keys.front())) {
      return false;
    }
    if (is_lower(first)) {
      ++lower;
      if (!name_ends()) return false;
      opening.clear();
    } else if (is_upper(first) && !starts) {
      // A capitalised word inside a sentence is a name's, with the word that opened the
      // sentence where it is capitalised before it ("Discover Island Tours").
      if (run.empty() && !opening.empty()) run.push_back(opening);
      opening.clear();
      run.insert(run.end(), token.keys.begin(), token.keys.end());
    } else {
      if (!name_ends()) return false;
      if (!std::all_of(token.keys.begin(), token.keys.end(), own_month)) return false;
      opening = token.keys.size() == 1 && !joining_word(token.keys.front()) ? token.keys.front() : "";
    }
    if (ends && !name_ends()) return false;
    if (ends) opening.clear();
    starts = ends && token.text.back() != ',';
  }
  if (!name_ends()) return false;
  // Its stop, before an address or a phone it may close with ("Questions? accounts@...").
  std::string_view last;
  for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
    if (token->keys.size() == 1 && placeholder(token->keys.front())) continue;
    last = token->text;
    break;
  }
  const bool stopped = !last.empty() && std::string_view(".!?").find(last.back()) != std::string_view::npos;
  return words >= 3 && lower >= 3 && lower * 5 >= words * 2 && joined_words &&
         (stopped || words >= kUnstoppedSentenceWords);
}

// The words a line printing the document's own number may print beside it: what it is
// (its number's label, a portion's heading), joining words and "dated".
bool number_line_word(const std::string& key, const OwnPrint& own) {
  static const std::set<std::string, std::less<>> words = [] {
    std::set<std::string, std::less<>> all = {"INVOICE", "INV", "FACTURE", "RECEIPT", "RECU", "BILL", "DOCUMENT",
                                              "REF", "REFERENCE", "DATED", "DATE", "RE", "REGARDING", "CONCERNANT",
                                              "OBJET", "PAGE", "SEE", "ATTACHED", "VOIR", "CI", "JOINT"};
    for (const ClosingLabel& label : closing_labels()) {
      if (!label.standing || label.processor || label.declined) continue;
      for (const std::string& word : split_whitespace(label.words)) all.insert(word);
    }
    return all;
  }();
  return words.contains(key) || number_word(key) || joining_word(key) || own.words.contains(key);
}

// Whether the column prints the document's own number, in any case and form, among words
// saying only what the line is ("Remittance advice for invoice no. inv-0042", "Invoice No.
// 1001 dated 2024-05-10"): its own dates are already set aside.
bool own_number_words(const std::vector<Token>& tokens, const OwnPrint& own) {
  bool numbered = false;
  for (const Token& token : tokens) {
    if (joiner(token)) continue;
    const std::string core(core_of(token.text));
    if (has_digit(core)) {
      if (!own_number(core, own)) return false;
      numbered = true;
      continue;
    }
    for (const std::string& key : token.keys) {
      if (!placeholder(key) && !number_line_word(key, own)) return false;
    }
  }
  return numbered;
}

// The column with the document's own dates, contact and registration written as their
// placeholders; none where it prints one that is not the document's.
std::optional<std::string> with_own_marks(std::string text, const Context& context, Seen& seen) {
  const OwnPrint& own = context.own;
  // Its dates: the document's own, the date a reprint was printed, or any below its own
  // number on the page (a stub's, a slip's).
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  DateScan scan = dates_in(text);
  while (const std::optional<DateFound> found = scan.next()) {
    const std::size_t start = found->read.match.match.start();
    const bool own_date = found->read.value && own.dates.contains(*found->read.value);
    seen.own_date = seen.own_date || own_date;
    if (!own_date && !context.numbered) return std::nullopt;
    // One document is due on one day: a due date other than the one it printed is another
    // bill's, on a page printing its number too.
    if (!own.due_dates.empty() && found->read.value && !own.due_dates.contains(*found->read.value) &&
        due_label().search(due_label_window(text, start))) {
      return std::nullopt;
    }
    spans.emplace_back(start, found->read.match.match.end());
  }
  text = replaced(text, spans, kOwnDate);
  // Its money in another currency than it printed: another's bill.
  if (!own.dollars_us && us_dollars().search(text)) return std::nullopt;
  // Its times: a slip prints the minute its card was read, near the time the receipt
  // printed; another hour is another transaction's.
  if (!own.times.empty()) {
    for (const int time : times_in(text)) {
      if (std::none_of(own.times.begin(), own.times.end(),
                       [&](int mine) { return std::abs(mine - time) <= kSameTransactionMinutes; })) {
        return std::nullopt;
      }
    }
  }
  // Its registration, however spaced; another's never.
  if (gst_regno().search(text) || registration_pattern().search(text)) {
    for (const std::string& number : printed_registrations({text})) {
      if (std::none_of(own.registrations.begin(), own.registrations.end(),
                       [&](const std::string& mine) { return same_registration(number, mine); })) {
        return std::nullopt;
      }
    }
    std::vector<std::pair<std::size_t, std::size_t>> numbers;
    for (const Match& match : registration_pattern().find_all(text)) {
      const std::string printed = match.str();
      std::string compact;
      for (const char c : printed) {
        if (c != ' ') compact += c;
      }
      if (std::any_of(own.registrations.begin(), own.registrations.end(),
                      [&](const std::string& mine) { return same_registration(compact, mine); })) {
        numbers.emplace_back(match.start(), match.end());
      }
    }
    text = replaced(text, numbers, kOwnRegistration);
  }
  // Its provincial registrations: those its first page printed, or one printed beside its
  // own GST/HST number, as a Quebec foot prints both.
  const bool beside_own = text.find(kOwnRegistration) != std::string::npos;
  if (beside_own || !own.provincial.empty()) {
    std::vector<std::pair<std::size_t, std::size_t>> provincial;
    for (const Match& match : provincial_pattern().find_all(text)) {
      if (beside_own || own.provincial.contains(digits_of_all(match.str()))) {
        provincial.emplace_back(match.start(), match.end());
      }
    }
    text = replaced(text, provincial, kOwnRegistration);
  }
  // An account or a customer number other than the one the document printed is another
  // account's bill.
  if (!own.accounts.empty()) {
    for (const std::string& number : account_numbers(text)) {
      if (!own.accounts.contains(number)) return std::nullopt;
    }
  }
  // Its phone, e-mail and web address; another's never.
  std::vector<std::pair<std::size_t, std::size_t>> contacts;
  for (const Match& match : address_pattern().find_all(text)) {
    // Its own site, a page of it among them ("www.fraserit.ca/pay").
    const std::string key = address_key(match.str());
    const std::string host = key.substr(0, key.find('/'));
    if (!own.addresses.contains(key) && !own.addresses.contains(host)) return std::nullopt;
    contacts.emplace_back(match.start(), match.end());
  }
  text = replaced(text, contacts, kOwnContact);
  contacts.clear();
  for (const Match& match : phone_pattern().find_all(text)) {
    if (!own.phones.contains(digits_of(match.str()))) return std::nullopt;
    contacts.emplace_back(match.start(), match.end());
  }
  return replaced(text, contacts, kOwnContact);
}

}  // namespace

// Whether a column of a line after the close is one of the kinds a document prints there.
bool read_column(const std::string& column, const Context& context, Seen& seen) {
  seen.processor = seen.processor || processor_line(column);
  seen.declined = seen.declined || declined_line(column);
  if (standing_line(column)) {
    seen.tie = true;
    return true;
  }
  // Its thanks naming it ("THANK YOU FOR SHOPPING AT MAPLE GROVE MARKET"): a standing line
  // and its own name after it.
  const std::vector<std::string> words = split_whitespace(name_key(column));
  for (std::size_t cut = 1; cut < words.size(); ++cut) {
    const std::string head = words_between(words, 0, cut);
    const std::string name = words_between(words, cut, words.size());
    if (!standing_line(head)) continue;
    if (std::any_of(context.own.name_lines.begin(), context.own.name_lines.end(), [&](const std::string& line) {
          return (" " + line + " ").find(" " + name + " ") != std::string::npos;
        })) {
      seen.tie = true;
      return true;
    }
  }
  const std::optional<std::string> own_marks = with_own_marks(column, context, seen);
  if (!own_marks) return false;
  const std::optional<std::string> marked = without_page_marks(*own_marks);
  if (strip(*marked).empty() || standing_line(*marked)) return true;
  const std::vector<Token> tokens = tokens_of(*marked);
  if (std::all_of(tokens.begin(), tokens.end(), [](const Token& token) { return joiner(token); })) return true;
  const auto one = [&](const std::vector<Token>& part) {
    std::string words;
    for (const Token& token : part) words += (words.empty() ? "" : " ") + token.text;
    if (context.own.lines.contains(name_key(words)) || standing_line(words) || own_values(part, context, seen)) {
      seen.tie = true;
      return true;
    }
    // Its own contact, beside what a sentence or a label says of it.
    seen.tie = seen.tie || std::any_of(part.begin(), part.end(), [](const Token& token) {
                 return token.keys.size() == 1 && token.keys.front() == "ZZCONTACTZZ";
               });
    return terms_pattern().fullmatch(words).has_value() || labelled(part, context, seen) || sentence(part, context);
  };
  if (one(tokens)) return true;
  // A chip's application id on a line of its own, on a card slip.
  if (context.on_slip && tokens.size() == 1 && application_id().fullmatch(core_of(tokens.front().text))) return true;
  if (!context.figured && own_number_words(tokens, context.own)) {
    seen.tie = true;
    return true;
  }
  // Halves of a bilingual line, or a heading and what a dash or a colon joins to it
  // ("FRIENDLY REMINDER - payment is due within 15 days.").
  std::vector<std::vector<Token>> parts(1);
  for (const Token& token : tokens) {
    const bool parting = token.text == "/" || token.text == "-" || token.text == "–" || token.text == "|";
    if (parting) {
      if (!parts.back().empty()) parts.emplace_back();
      continue;
    }
    parts.back().push_back(token);
    if (token.text.size() > 1 && token.text.back() == ':' && parts.back().size() <= 3) parts.emplace_back();
  }
  if (!parts.empty() && parts.back().empty()) parts.pop_back();
  if (parts.size() < 2) return false;
  return std::all_of(parts.begin(), parts.end(), [&](const std::vector<Token>& part) {
    if (part.size() == 1 && part.front().text.back() == ':') {
      // A heading with its colon ("Notes:").
      std::string bare = part.front().text;
      bare.pop_back();
      return standing_line(bare);
    }
    return one(part);
  });
}


std::vector<std::pair<std::string, std::string>> printed_codes(std::string_view text, const OwnPrint& own) {
  Seen seen;
  const Context context{.own = own, .numbered = true, .figured = false};
  for (const Field& field : parse(tokens_of(text)).fields) {
    for (const ClosingLabel* entry : field.entries) {
      if (entry->value != ValueKind::kCode && entry->value != ValueKind::kCount && entry->value != ValueKind::kPerson &&
          entry->value != ValueKind::kCard && entry->value != ValueKind::kWords) {
        continue;
      }
      Seen one;
      if (value_fits(*entry, field, {}, context, one)) seen.codes.insert(seen.codes.end(), one.codes.begin(), one.codes.end());
      break;
    }
  }
  return seen.codes;
}

}  // namespace cw::documents::internal
