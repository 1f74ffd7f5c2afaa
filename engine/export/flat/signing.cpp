/*
 * Gives the posting formats one shared answer for a row's sign, its ASCII text and its ids. Signs
 * rest on require_kind, which refuses instead of falling back to a default. Descriptions go
 * through ascii_text, which memo builds on. fitid hashes statement and row facts together, while
 * account_id joins a readable part to the stored account key, so a change to what either is built
 * from gives new ids to statements already exported.
 */
#include "engine/export/flat/signing.h"

#include <array>
#include <optional>
#include <utility>

#include "engine/core/hashing.h"
#include "engine/core/unicode.h"
#include "engine/export/marked.h"
#include "engine/export/refusal.h"
#include "engine/export/text.h"

namespace cw {
namespace {

// A SHA-256 digest has 64 hex digits, of which fitid keeps the first 24.
constexpr std::size_t kFitidLength = 24;
constexpr std::size_t kReadableLength = 12;
constexpr std::size_t kKeyCharacters = 10;

constexpr std::array<std::pair<char32_t, char>, 18> kTranslit = {{
    {U'\u00D7', 'x'}, {U'\u2013', '-'}, {U'\u2014', '-'}, {U'\u2019', '\''}, {U'\u2018', '\''}, {U'\u201C', '"'},
    {U'\u201D', '"'}, {U'\u00E9', 'e'}, {U'\u00E8', 'e'}, {U'\u00EA', 'e'}, {U'\u00E0', 'a'}, {U'\u00E2', 'a'},
    {U'\u00E7', 'c'}, {U'\u00F4', 'o'}, {U'\u00EE', 'i'}, {U'\u00FB', 'u'}, {U'\u00B7', '.'}, {U'\u00A0', ' '},
}};

bool is_ascii_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }
bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
char ascii_upper(char32_t c) { return static_cast<char>(c >= U'a' && c <= U'z' ? c - 32 : c); }

std::optional<char> translit_of(char32_t c) {
  for (const auto& [from, to] : kTranslit) {
    if (from == c) return to;
  }
  return std::nullopt;
}

// The look-alike of a character; an upper-case letter takes the upper-case form of
// its lower-case letter's ("É" -> "E"), since statements print names in capitals.
std::optional<char> look_alike(char32_t c) {
  if (auto direct = translit_of(c)) return direct;
  if (!is_upper(c)) return std::nullopt;
  const std::u32string lower = to_code_points(to_lower(encode_utf8(c)));
  // Lower-casing may give more than one code point, and such a letter has no single look-alike.
  if (lower.size() != 1) return std::nullopt;
  if (auto found = translit_of(lower.front())) return ascii_upper(static_cast<unsigned char>(*found));
  return std::nullopt;
}

}  // namespace

std::string require_kind(const Statement& statement) {
  if (statement.document_kind == BANK_STATEMENT || statement.document_kind == CARD_STATEMENT) {
    return *statement.document_kind;
  }
  throw ExportRefused(std::string(kKindNotEstablished));
}

Decimal signed_amount(const Statement& statement, const Row& row) {
  // On a card a CREDIT row is a charge, so 40.00 becomes -40.00; on a bank statement the same
  // happens to a DEBIT row. Any other direction leaves the amount as it is.
  const std::string_view outflow = require_kind(statement) == CARD_STATEMENT ? CREDIT : DEBIT;
  // Decimal holds no negative zero, so a zero amount stays zero.
  return row.direction == outflow ? -row.amount : row.amount;
}

// A run of tabs and line breaks becomes one space, a character with no look-alike becomes "?", and
// spaces at both ends are dropped. "CAFÉ" and "PARIS" with CR LF between them give "CAFE PARIS".
std::string ascii_text(std::string_view text) {
  std::string result;
  bool in_break = false;
  for (const char32_t c : to_code_points(text)) {
    if (c == U'\t' || c == U'\r' || c == U'\n') {
      if (!in_break) result += ' ';
      in_break = true;
      continue;
    }
    in_break = false;
    if (c >= 0x20 && c <= 0x7E) {
      result += static_cast<char>(c);
      continue;
    }
    result += look_alike(c).value_or('?');
  }
  const std::size_t first = result.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return result.substr(first, result.find_last_not_of(' ') - first + 1);
}

std::string memo(const Statement& statement, const Row& row, bool marked) {
  const std::string text = ascii_text(row.description);
  return marked ? std::string(MEMO_MARKER) + text : text;
}

std::string fitid(const Statement& statement, const Row& row) {
  // The row index keeps two rows of equal amount and direction apart, and the bars stop
  // neighbouring fields from running together. The description is not part of the key, so a
  // different reading of it leaves the id alone.
  const std::string key = statement.institution.value_or("") + "|" + statement.product.value_or("") + "|" +
                          statement.account_masked.value_or("") + "|" + statement.currency.value_or("") + "|" +
                          (statement.period_start ? iso(*statement.period_start) : "") + "|" +
                          (statement.period_end ? iso(*statement.period_end) : "") + "|" + std::to_string(row.index) +
                          "|" + row.direction + "|" + plain_money(row.amount);
  std::string digest = sha256_hex(key).substr(0, kFitidLength);
  for (char& c : digest) c = ascii_upper(static_cast<unsigned char>(c));
  return digest;
}

std::string require_key(const Statement& statement) {
  if (!statement.account_key_id || statement.account_key_id->empty()) throw ExportRefused(std::string(kNoAccountKey));
  return *statement.account_key_id;
}

// For an institution shown as "TD", the product "Business Travel Visa" and the mask "****1234",
// the readable part is TD, BTV, XX and 1234, eleven characters in all.
std::string account_id(const Statement& statement) {
  std::string readable;
  for (const char32_t c : to_code_points(to_upper(institution_name(statement.institution).value_or("")))) {
    if (is_ascii_digit(c) || (c >= U'A' && c <= U'Z')) readable += static_cast<char>(c);
  }
  bool in_run = false;
  for (const char32_t c : to_code_points(statement.product.value_or(""))) {
    // Takes the first letter of each run of letters; a space, digit or other sign ends the run.
    if (is_ascii_letter(c) && !in_run) readable += ascii_upper(c);
    in_run = is_ascii_letter(c);
  }
  readable += "XX";
  for (const char32_t c : to_code_points(statement.account_masked.value_or(""))) {
    if (is_ascii_letter(c) || is_ascii_digit(c)) readable += static_cast<char>(c);
  }
  // A long institution name can push the account digits out here, so the key characters added next
  // are what keeps two accounts apart.
  if (readable.size() > kReadableLength) readable.resize(kReadableLength);
  return readable + require_key(statement).substr(0, kKeyCharacters);
}

}  // namespace cw
