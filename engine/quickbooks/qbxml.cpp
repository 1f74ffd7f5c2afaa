/*
 * Writes transactions and journal entries as qbXML text and checks the child order of such text
 * against tables read from a JSON file. Names and memos go through text(), which escapes them, and
 * amounts through money(), which throws where it will not write one. The builders do not check
 * order themselves, so a caller follows them with check_order. The tables are loaded on first use
 * and shared after that.
 */
#include "engine/quickbooks/qbxml.h"

#include <pugixml.hpp>

#include "engine/core/atomic_file.h"
#include "engine/core/json.h"
#include "engine/export/flat/signing.h"

namespace cw::quickbooks {
namespace {

std::string ref(std::string_view tag, std::string_view full_name) {
  return "<" + std::string(tag) + "><FullName>" + text(full_name, NAME_LIMIT) + "</FullName></" + std::string(tag) +
         ">";
}

// An empty string counts as absent, so optional elements are left out and not sent empty.
bool present(const std::optional<std::string>& value) { return value && !value->empty(); }

std::string memo_element(std::string_view memo) { return "<Memo>" + text(memo) + "</Memo>"; }

std::string expense_line(const Line& line) {
  std::string out = "<ExpenseLineAdd>" + ref("AccountRef", line.account) + "<Amount>" + money(line.amount) +
                    "</Amount>" + memo_element(line.memo);
  if (present(line.tax_code)) out += ref("SalesTaxCodeRef", *line.tax_code);
  return out + "</ExpenseLineAdd>";
}

std::string deposit_line(const Line& line, const std::optional<std::string>& payee) {
  std::string out = "<DepositLineAdd>";
  if (present(payee)) out += ref("EntityRef", *payee);
  // Memo comes before amount here, the reverse of an expense line, so the two cannot share one
  // body. The line's tax code is not written.
  return out + ref("AccountRef", line.account) + memo_element(line.memo) + "<Amount>" + money(line.amount) +
         "</Amount></DepositLineAdd>";
}

std::string journal_line(std::string_view tag, const JournalLine& line) {
  // The sign is dropped because the tag already says debit or credit.
  return "<" + std::string(tag) + ">" + ref("AccountRef", line.account) + "<Amount>" + money(line.signed_amount.abs()) +
         "</Amount>" + memo_element(line.memo) + "</" + std::string(tag) + ">";
}

Decimal zero_cents() { return Decimal::from_int(0, 2); }

ElementOrders read_table(const Json& file, const char* key) {
  if (!file.is_object()) throw InvalidValue("the element order file is not a JSON object");
  const auto found = file.find(key);
  if (found == file.end()) throw NotFound(std::string("the element order file has no \"") + key + "\"");
  if (!found->is_object()) throw InvalidValue(std::string("\"") + key + "\" is not an object");
  ElementOrders table;
  for (const auto& [element, children] : found->items()) {
    if (!children.is_array()) throw InvalidValue("an element order is not an array");
    std::vector<std::string> names;
    for (const Json& child : children) {
      if (!child.is_string()) throw InvalidValue("an element order holds a name that is not text");
      names.push_back(child.get<std::string>());
    }
    table[element] = std::move(names);
  }
  return table;
}

// nullptr means the table says nothing about the element, which callers must keep apart from an
// empty list: an element with an empty order may have no children.
const std::vector<std::string>* entry(const ElementOrders& table, std::string_view name) {
  const auto found = table.find(name);
  return found == table.end() ? nullptr : &found->second;
}

// Checks an element's direct children, then goes down into them. An element without an entry in
// orders is not checked itself, but its children still are. Text nodes are skipped throughout.
void check_element(const pugi::xml_node& element, const OrderTables& tables) {
  if (const std::vector<std::string>* order = entry(tables.orders, element.name())) {
    const std::vector<std::string>* ignored = entry(tables.not_in_canada, element.name());
    std::vector<std::size_t> positions;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      const std::string_view name = child.name();
      std::size_t position = 0;
      while (position < order->size() && (*order)[position] != name) ++position;
      // The search ran off the end of the order, so the table does not list this child at all.
      if (position == order->size()) {
        throw QbxmlError(std::string(name) + " is not a child of " + element.name() + " in qbXML");
      }
      if (ignored != nullptr) {
        for (const std::string& gone : *ignored) {
          if (gone == name) {
            throw QbxmlError(std::string(name) + " in " + element.name() + " is ignored by QuickBooks Canada");
          }
        }
      }
      positions.push_back(position);
    }
    for (std::size_t i = 1; i < positions.size(); ++i) {
      // Equal positions pass, which lets an element repeat: positions 0, 2, 2, 5 are in order,
      // while 0, 3, 2 throws at the last.
      if (positions[i] < positions[i - 1]) {
        throw QbxmlError(std::string("children of ") + element.name() + " are out of schema order");
      }
    }
  }
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) check_element(child, tables);
  }
}

}  // namespace

Decimal Txn::amount() const {
  Decimal total = zero_cents();
  for (const Line& line : lines) total += line.amount;
  return total;
}

std::string money(const Decimal& value) {
  if (value.is_negative()) throw QbxmlError("qbXML amounts are positive; the element carries the side");
  // Padding is allowed and losing digits is not: 12.5 is written as 12.50, while 12.345 gives no
  // value and throws.
  const std::optional<Decimal> cents = value.rescaled(2);
  if (!cents) throw QbxmlError("an amount finer than a cent is never rounded into a posting");
  return cents->plain();
}

// The cut comes before the escaping, so an entity is not split and the limit counts characters of
// the value. "A&B" with a limit of 2 keeps "A&", whose escaped form is longer than 2.
std::string text(std::string_view value, std::size_t limit) {
  // ascii_text leaves one byte per character, so the cut counts characters.
  const std::string ascii = ascii_text(value).substr(0, limit);
  std::string out;
  out.reserve(ascii.size());
  for (const char c : ascii) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string build_txn(const Txn& txn) {
  if (txn.lines.empty()) throw QbxmlError("a transaction needs at least one line");
  const std::string date = "<TxnDate>" + iso(txn.when) + "</TxnDate>";
  // Built up front because its place depends on the verb. Deposits leave the reference number out.
  const std::string ref_number = present(txn.ref_number) ? "<RefNumber>" + text(*txn.ref_number, REF_LIMIT) + "</RefNumber>" : "";
  // Checks and card transactions name the payee once at the top; a deposit passes it to
  // deposit_line, which repeats it on the lines.
  const std::string payee = present(txn.payee) ? ref("PayeeEntityRef", *txn.payee) : "";
  std::string body;
  if (txn.verb == CHECK || txn.verb == CARD_CHARGE || txn.verb == CARD_CREDIT) {
    body = ref("AccountRef", txn.account) + payee;
    // A check has its number before the date and a card transaction has it after.
    body += txn.verb == CHECK ? ref_number + date : date + ref_number;
    body += memo_element(txn.memo);
    for (const Line& line : txn.lines) body += expense_line(line);
  } else if (txn.verb == DEPOSIT) {
    body = date + ref("DepositToAccountRef", txn.account) + memo_element(txn.memo);
    for (const Line& line : txn.lines) body += deposit_line(line, txn.payee);
  } else {
    throw QbxmlError("unknown transaction verb");
  }
  return "<" + txn.verb + "Rq><" + txn.verb + ">" + body + "</" + txn.verb + "></" + txn.verb + "Rq>";
}

// Debits are positive and credits negative in signed_amount. Lines of 30.00, 20.00 and -50.00 sum
// to zero and give two debit lines and one credit line of 50.00.
std::string build_journal(const Journal& entry) {
  Decimal total = zero_cents();
  bool debit = false;
  for (const JournalLine& line : entry.lines) {
    total += line.signed_amount;
    debit = debit || line.signed_amount > Decimal();
  }
  if (!total.is_zero()) throw QbxmlError("a journal entry must sum to zero");
  // An entry without lines, or with nothing but zeros, also sums to zero, and this is what stops
  // it. Once a debit exists, the zero sum means a credit does too.
  if (!debit) throw QbxmlError("a journal entry needs a debit line");
  const std::string verb(JOURNAL);
  std::string out = "<" + verb + "Rq><" + verb + "><TxnDate>" + iso(entry.when) + "</TxnDate>";
  if (present(entry.ref_number)) out += "<RefNumber>" + text(*entry.ref_number, REF_LIMIT) + "</RefNumber>";
  // Two passes put the debits ahead of the credits, each side in its given order. A zero line fits
  // neither pass and is not written.
  for (const JournalLine& line : entry.lines) {
    if (line.signed_amount > Decimal()) out += journal_line("JournalDebitLine", line);
  }
  for (const JournalLine& line : entry.lines) {
    if (line.signed_amount < Decimal()) out += journal_line("JournalCreditLine", line);
  }
  return out + "</" + verb + "></" + verb + "Rq>";
}

OrderFile::OrderFile(std::filesystem::path path) : path_(std::move(path)) {}

const OrderTables& OrderFile::tables() {
  // Held through the load, so callers arriving together read the file once. The reference returned
  // stays usable after the lock is released, because loaded_ is not replaced once set.
  const std::lock_guard lock(mutex_);
  if (!loaded_) {
    const Json file = parse_json(read_file(path_));
    // Filled completely before it is stored. If the file or a table cannot be read, loaded_ stays
    // empty and the next call tries again.
    auto tables = std::make_shared<OrderTables>();
    tables->orders = read_table(file, "orders");
    tables->not_in_canada = read_table(file, "not_in_QBCA");
    loaded_ = std::move(tables);
  }
  return *loaded_;
}

const ElementOrders& OrderFile::orders() { return tables().orders; }
const ElementOrders& OrderFile::not_in_canada() { return tables().not_in_canada; }

OrderFile& shipped_order_file() {
  // Constructed once, on first use, even with several threads. It holds just the path until the
  // tables are asked for.
  static OrderFile file(CW_QBXML_ORDER_PATH);
  return file;
}

const ElementOrders& element_orders() { return shipped_order_file().orders(); }
const ElementOrders& not_in_canada() { return shipped_order_file().not_in_canada(); }

void check_order(std::string_view request_xml, const OrderTables& tables) {
  // The added root gives the check one element to start from, even when the text holds several
  // requests side by side.
  const std::string wrapped = "<root>" + std::string(request_xml) + "</root>";
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(wrapped.data(), wrapped.size(), pugi::parse_default, pugi::encoding_utf8);
  // Broken XML throws XmlParseError, and a wrong child or order throws QbxmlError from
  // check_element.
  if (!parsed) throw XmlParseError(std::string("a request is not well-formed XML: ") + parsed.description());
  check_element(document.document_element(), tables);
}

void check_order(std::string_view request_xml) { check_order(request_xml, shipped_order_file().tables()); }

}  // namespace cw::quickbooks
