/*
 * Builds one statement as a list of OFX lines and joins them with CR LF at the end. The period,
 * row dates, closing balance and currency are checked before the first line is built, and later
 * code relies on that when it dereferences them. One card flag picks both the opening and the
 * closing tags, which have to stay matched. Signs, memos and ids come from the signing functions,
 * and a last pass over the text refuses bytes outside ASCII.
 */
#include "engine/export/flat/qbo_file.h"

#include <vector>

#include "engine/export/flat/signing.h"
#include "engine/export/refusal.h"
#include "engine/export/text.h"

namespace cw {
namespace {

// Both cuts are made before escaping, so an escaped character is never split, though the escaped
// text may run past the limit.
constexpr std::size_t kPayeeLength = 32;
constexpr std::size_t kMemoLength = 255;

constexpr std::string_view kNoPeriod = "A statement period was not established, so it cannot be exported to QuickBooks.";
constexpr std::string_view kUndatedRow =
    "A row's date could not be read, so the statement cannot be exported to QuickBooks. Export it to Excel or CSV and "
    "date the row by hand.";
constexpr std::string_view kNoClosing = "The closing balance was not read, and a QuickBooks file must state it.";
constexpr std::string_view kNoCurrency = "The statement currency was not established.";
// Our own: a value the plain ASCII file cannot carry as it stands.
constexpr std::string_view kNotAscii =
    "A value of this statement cannot be written in the plain text of a QuickBooks file.";

std::string two_digits(int value) { return value < 10 ? "0" + std::to_string(value) : std::to_string(value); }

// Refuses the three markup characters as well as anything unprintable, because the currency tested
// with it is written without going through sgml.
bool plain_ascii(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E || c == '<' || c == '>' || c == '&') return false;
  }
  return true;
}

}  // namespace

// The posting pack relies on this check too, and like qbo_file it does not test a row's date
// again.
void require_dated(const Statement& statement) {
  if (!statement.period_start || !statement.period_end) throw ExportRefused(std::string(kNoPeriod));
  for (const Row& row : statement.rows) {
    if (!row.date) throw ExportRefused(std::string(kUndatedRow));
  }
}

std::string ofx_date(const Date& value) {
  std::string text = iso(value);
  std::erase(text, '-');
  return text;
}

// Works in one pass over the input, so the ampersand of an escape just written is not escaped a
// second time.
std::string sgml(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string qbo_file(const Statement& statement, bool marked, const LocalDateTime& generated,
                     const ExportOptions& options) {
  const bool card = require_kind(statement) == CARD_STATEMENT;
  require_dated(statement);
  if (!statement.closing) throw ExportRefused(std::string(kNoClosing));
  if (!statement.currency) throw ExportRefused(std::string(kNoCurrency));
  if (!plain_ascii(*statement.currency)) throw ExportRefused(std::string(kNotAscii));

  const DateTimeParts now = parts_of(generated);
  std::vector<std::string> lines = {"OFXHEADER:100",   "DATA:OFXSGML",    "VERSION:102",    "SECURITY:NONE",
                                    "ENCODING:USASCII", "CHARSET:1252",    "COMPRESSION:NONE", "OLDFILEUID:NONE",
                                    "NEWFILEUID:NONE", "",                "<OFX>",          "<SIGNONMSGSRSV1>",
                                    "<SONRS>",         "<STATUS>",        "<CODE>0",        "<SEVERITY>INFO",
                                    "</STATUS>"};
  // The stamp has a fixed width, so single digits need their zero: 2025-01-31 at 9:05:07 gives
  // 20250131090507.
  lines.push_back("<DTSERVER>" + ofx_date(now.date) + two_digits(now.hour) + two_digits(now.minute) +
                  two_digits(now.second));
  lines.emplace_back("<LANGUAGE>ENG");
  // An institution without a bank id in the options gets no INTU.BID line; that is not a refusal.
  const auto bank_id = options.intu_bid().find(statement.institution.value_or(""));
  if (bank_id != options.intu_bid().end() && !bank_id->second.empty()) lines.push_back("<INTU.BID>" + bank_id->second);
  lines.insert(lines.end(), {"</SONRS>", "</SIGNONMSGSRSV1>"});
  lines.emplace_back(card ? "<CREDITCARDMSGSRSV1>" : "<BANKMSGSRSV1>");
  lines.emplace_back(card ? "<CCSTMTTRNRS>" : "<STMTTRNRS>");
  lines.insert(lines.end(), {"<TRNUID>1", "<STATUS>", "<CODE>0", "<SEVERITY>INFO", "</STATUS>"});
  lines.emplace_back(card ? "<CCSTMTRS>" : "<STMTRS>");
  lines.push_back("<CURDEF>" + *statement.currency);
  const std::string account = account_id(statement);
  if (card) {
    lines.insert(lines.end(), {"<CCACCTFROM>", "<ACCTID>" + account, "</CCACCTFROM>"});
  } else {
    // Every bank statement carries this same bank id and account type, so accounts are told apart
    // by ACCTID alone.
    lines.insert(lines.end(), {"<BANKACCTFROM>", "<BANKID>000000000", "<ACCTID>" + account, "<ACCTTYPE>CHECKING",
                               "</BANKACCTFROM>"});
  }
  lines.emplace_back("<BANKTRANLIST>");
  lines.push_back("<DTSTART>" + ofx_date(*statement.period_start));
  lines.push_back("<DTEND>" + ofx_date(*statement.period_end));
  for (const Row& row : statement.rows) {
    const Decimal amount = signed_amount(statement, row);
    std::string payee = ascii_text(row.description).substr(0, kPayeeLength);
    // ascii_text trims a description of nothing but blanks or line breaks to empty, and the name
    // should not be blank.
    if (payee.empty()) payee = "Transaction";
    lines.emplace_back("<STMTTRN>");
    // The type follows the signed amount, not the row's own direction: a card charge has direction
    // CREDIT but is written as DEBIT. A zero amount counts as CREDIT.
    lines.push_back(std::string("<TRNTYPE>") + (amount.is_negative() ? "DEBIT" : "CREDIT"));
    lines.push_back("<DTPOSTED>" + ofx_date(*row.date));
    lines.push_back("<TRNAMT>" + plain_money(amount));
    lines.push_back("<FITID>" + fitid(statement, row));
    lines.push_back("<NAME>" + sgml(payee));
    // The cut comes after the marker, so the marker always survives.
    lines.push_back("<MEMO>" + sgml(memo(statement, row, marked).substr(0, kMemoLength)));
    lines.emplace_back("</STMTTRN>");
  }
  lines.emplace_back("</BANKTRANLIST>");
  // A card's printed balance owed is a negative balance in the holder's books.
  const Decimal ledger = card ? -*statement.closing : *statement.closing;
  // A card closing of 250.00 is written as -250.00, and one of -20.00, which is in the holder's
  // favour, as 20.00.
  lines.insert(lines.end(), {"<LEDGERBAL>", "<BALAMT>" + plain_money(ledger),
                             "<DTASOF>" + ofx_date(*statement.period_end), "</LEDGERBAL>"});
  // The closing tags run in the reverse order of the opening ones.
  lines.emplace_back(card ? "</CCSTMTRS>" : "</STMTRS>");
  lines.emplace_back(card ? "</CCSTMTTRNRS>" : "</STMTTRNRS>");
  lines.emplace_back(card ? "</CREDITCARDMSGSRSV1>" : "</BANKMSGSRSV1>");
  lines.emplace_back("</OFX>");
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // The key characters in the account id are copied unfiltered, so this pass is what catches a
  // non-ASCII byte there. The cast is needed where char is signed, since bytes from 0x80 up would
  // compare as negative and slip through.
  for (const char c : text) {
    if (static_cast<unsigned char>(c) > 0x7E) throw ExportRefused(std::string(kNotAscii));
  }
  return text;
}

}  // namespace cw
