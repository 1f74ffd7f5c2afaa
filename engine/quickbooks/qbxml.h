#pragma once
// qbXML 13.0 request texts for the transactions posted into QuickBooks Desktop, and
// the check of every request against the schema's element order read from
// qbxml_element_order.json. Requests are plain concatenations in one fixed form: the
// confirmation token digests these exact texts.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/errors.h"
#include "engine/quickbooks/envelope.h"

namespace cw::quickbooks {

inline constexpr std::string_view CHECK = "CheckAdd";
inline constexpr std::string_view DEPOSIT = "DepositAdd";
inline constexpr std::string_view CARD_CHARGE = "CreditCardChargeAdd";
inline constexpr std::string_view CARD_CREDIT = "CreditCardCreditAdd";
inline constexpr std::string_view JOURNAL = "JournalEntryAdd";
inline constexpr std::string_view VERBS[] = {CHECK, DEPOSIT, CARD_CHARGE, CARD_CREDIT, JOURNAL};

// Characters QuickBooks keeps of a reference's FullName, a RefNumber and a Memo.
inline constexpr std::size_t NAME_LIMIT = 159;
inline constexpr std::size_t REF_LIMIT = 11;
inline constexpr std::size_t MEMO_LIMIT = 4095;

// A request that must not be sent: out of schema order, unavailable in Canada,
// unbalanced. The message is a short phrase; plans record it as "qbxml:<message>".
class QbxmlError : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "QbxmlError"; }
};

// Text that is not well-formed XML, from QuickBooks or from a builder's caller.
class XmlParseError : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "XmlParseError"; }
};

struct Line {
  std::string account;
  Decimal amount;
  std::string memo;
  std::optional<std::string> tax_code = std::nullopt;
  bool operator==(const Line&) const = default;
};

struct Txn {
  std::string verb;
  Date when;
  std::string account;
  std::vector<Line> lines;
  std::string memo;
  std::optional<std::string> ref_number = std::nullopt;
  std::optional<std::string> payee = std::nullopt;
  // Where the transaction came from (a statement row); never written.
  std::string source = {};
  bool operator==(const Txn&) const = default;
  // The lines' total, from 0.00.
  Decimal amount() const;
};

struct JournalLine {
  std::string account;
  // Positive for a debit, negative for a credit.
  Decimal signed_amount;
  std::string memo;
  bool operator==(const JournalLine&) const = default;
};

struct Journal {
  Date when;
  std::optional<std::string> ref_number;
  std::vector<JournalLine> lines;
  std::string source = {};
  bool operator==(const Journal&) const = default;
};

// Two decimals, no sign; refuses a negative amount, then one finer than a cent.
std::string money(const Decimal& value);
// Printable ASCII (ascii_text), cut to `limit` characters, escaped for element content.
std::string text(std::string_view value, std::size_t limit = MEMO_LIMIT);
// One complete request element for a cheque, deposit or card transaction.
std::string build_txn(const Txn& txn);
// One complete JournalEntryAddRq: debit lines before credit lines, zero lines left out.
std::string build_journal(const Journal& entry);

// The element-order file: "orders" (element -> children in schema order) and
// "not_in_QBCA" (element -> children QuickBooks Desktop Canada ignores).
using ElementOrders = std::map<std::string, std::vector<std::string>, std::less<>>;
struct OrderTables {
  ElementOrders orders;
  ElementOrders not_in_canada;
};

// Loads its file on first use and keeps it for its whole life; a failed load keeps
// nothing, so the next use reads the file again. Safe to share between threads.
class OrderFile {
 public:
  explicit OrderFile(std::filesystem::path path);
  // Throws IoError (unreadable), InvalidValue (not JSON) or NotFound (no such key).
  const ElementOrders& orders();
  const ElementOrders& not_in_canada();
  const OrderTables& tables();

 private:
  std::filesystem::path path_;
  std::mutex mutex_;
  std::shared_ptr<const OrderTables> loaded_;
};

// The file shipped beside this module, loaded once per process.
OrderFile& shipped_order_file();
const ElementOrders& element_orders();
const ElementOrders& not_in_canada();

// Checks one or more request elements (no declaration, no envelope) against the
// tables; throws QbxmlError at the first fault, XmlParseError for text that is not XML.
void check_order(std::string_view request_xml, const OrderTables& tables);
// The same against the shipped file.
void check_order(std::string_view request_xml);

}  // namespace cw::quickbooks
