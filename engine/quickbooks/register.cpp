/*
 * Reads an account's transactions through a Transport in two ways, and throws RegisterUnreadable
 * when a date that is present, or a report line's amount, cannot be parsed. register_txns asks for
 * the whole transaction list, keeps one account's entries and signs them by type. register_lines
 * sends the text from register_request, learns from the column headings what each column holds,
 * then turns the rows into lines with a cleared flag. Nothing is kept between calls.
 */
#include "engine/quickbooks/register.h"

#include <algorithm>
#include <map>

#include "engine/core/unicode.h"

namespace cw::quickbooks {
namespace {

// Depth first in document order, a parent before its children; the starting node itself is not
// visited.
template <typename Visit>
void each_element(const pugi::xml_node& node, Visit&& visit) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    visit(child);
    each_element(child, visit);
  }
}

// A whole ISO 8601 calendar date, as QuickBooks writes it.
std::optional<Date> whole_date(std::string_view text) {
  const std::optional<DatePrefix> prefix = read_iso8601_date_prefix(text);
  // The length check refuses a date with anything after it, such as a time, which the prefix
  // reader alone would accept.
  if (!prefix || prefix->length != text.size()) return std::nullopt;
  return prefix->date;
}

bool listed(const auto& types, std::string_view type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

std::vector<BookTxn> register_txns(Transport& transport, std::string_view account) {
  const Answer answer(transport.process(envelope("<TransactionQueryRq/>")));
  std::vector<BookTxn> out;
  for (const pugi::xml_node& ret : answer.rets("TransactionRet")) {
    // Compared exactly, case included, so the caller must pass the chart's full name.
    if (std::string_view(ret.child("AccountRef").child("FullName").text().get()) != account) continue;
    const std::optional<Decimal> amount = money_of(ret.child("Amount"));
    const pugi::xml_node date = ret.child("TxnDate");
    if (!amount || !date || std::string_view(date.text().get()).empty()) continue;
    const std::string type = child_text(ret, "TxnType");
    Decimal signed_value = *amount;
    // abs() makes the answer's own sign irrelevant: a Check of 25.00 or -25.00 becomes -25.00, a
    // Deposit of either 25.00. A type in neither list keeps the sign it came with.
    if (listed(MONEY_OUT_TYPES, type)) {
      signed_value = -amount->abs();
    } else if (listed(MONEY_IN_TYPES, type)) {
      signed_value = amount->abs();
    }
    const std::optional<Date> when = whole_date(date.text().get());
    if (!when) throw RegisterUnreadable("a register transaction has an unreadable date");
    out.push_back(BookTxn{child_text(ret, "TxnID"), *when, signed_value, child_text(ret, "Memo")});
  }
  return out;
}

std::string register_request(std::string_view account, const Date& start, const Date& end) {
  std::string request =
      "<GeneralDetailReportQueryRq><GeneralDetailReportType>TxnDetailByAccount</GeneralDetailReportType><ReportPeriod>"
      "<FromReportDate>" +
      iso(start) + "</FromReportDate><ToReportDate>" + iso(end) +
      "</ToReportDate></ReportPeriod><ReportAccountFilter><FullName>" + text(account, NAME_LIMIT) +
      "</FullName></ReportAccountFilter>";
  for (const std::string_view column : REGISTER_COLUMNS) {
    request += "<IncludeColumn>" + std::string(column) + "</IncludeColumn>";
  }
  return request + "</GeneralDetailReportQueryRq>";
}

std::vector<RegisterLine> register_lines(Transport& transport, std::string_view account, const Date& start,
                                         const Date& end) {
  const Answer answer(transport.process(envelope(register_request(account, start, end))));
  answer.rets("ReportRet");  // the status check alone
  std::map<std::string, std::string> types;
  // Cells carry only a colID, so all headings are mapped before the first row is read.
  each_element(answer.document(), [&](const pugi::xml_node& element) {
    if (std::string_view(element.name()) == "ColDesc") {
      types[element.attribute("colID").value()] = child_text(element, "ColType");
    }
  });
  std::vector<RegisterLine> out;
  each_element(answer.document(), [&](const pugi::xml_node& row) {
    if (std::string_view(row.name()) != "DataRow") return;
    std::map<std::string, std::string> values;
    each_element(row, [&](const pugi::xml_node& cell) {
      if (std::string_view(cell.name()) != "ColData") return;
      const auto type = types.find(cell.attribute("colID").value());
      if (type != types.end()) values[type->second] = cell.attribute("value").value();
    });
    const auto value = [&](const char* type) {
      const auto found = values.find(type);
      return found == values.end() ? std::string() : found->second;
    };
    const std::string id = value("TxnID");
    // A row without a TxnID is dropped before its date and amount are looked at, so it cannot
    // cause a refusal.
    if (id.empty()) return;
    const std::optional<Date> when = whole_date(value("Date"));
    const std::optional<Decimal> amount = when ? Decimal::parse_number(value("Amount")) : std::nullopt;
    if (!when || !amount) throw RegisterUnreadable("a register line has an unreadable date or amount");
    // Case and outer spaces do not matter; a missing or empty status counts as not cleared.
    const std::string cleared = to_lower(strip(value("ClearedStatus")));
    out.push_back(RegisterLine{id, *when, *amount, cleared == "cleared" || cleared == "reconciled"});
  });
  return out;
}

}  // namespace cw::quickbooks
