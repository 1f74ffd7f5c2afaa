/*
 * Writes the QuickBooks query for one account's transaction detail and turns the reply into seeded
 * confirmations. The reply is walked three times: for refusals, for column definitions, then for
 * rows, since a cell names its column only by an id. Transaction lines without a usable account,
 * description or amount are counted by reason in the result instead of stopping the read.
 */
#include "engine/categorise/qb_seed.h"

#include <unordered_map>

#include <pugixml.hpp>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"

namespace cw::categorise {
namespace {

// Covers element text only; quotes pass unchanged, so the result does not suit an attribute value.
// Going byte by byte cannot damage UTF-8, whose multi-byte sequences contain no ASCII bytes.
std::string escaped(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool ends_with(std::string_view text, std::string_view tail) { return text.ends_with(tail); }

// Every element below `node`, in document order.
template <typename Visit>
void each_element(const pugi::xml_node& node, Visit visit) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    visit(child);
    // The visitor is copied at each level, so it must hold its state by reference, as the callers
    // below do.
    each_element(child, visit);
  }
}

}  // namespace

std::string detail_request(std::string_view account, const Date& start, const Date& end) {
  // The limit counts characters, not bytes, so an accented letter uses up one.
  if (code_point_count(account) > MAX_NAME) throw InvalidValue("an account name longer than QuickBooks allows");
  for (const char32_t c : to_code_points(account)) {
    // Tabs and line breaks are refused too. XML 1.0 has no way to carry most control characters,
    // even escaped.
    if (c < 32 || c == 127) throw InvalidValue("an account name with a control character");
  }
  // qbXML is strict about element order, so period, account filter and columns should keep their
  // places.
  std::string request =
      "<GeneralDetailReportQueryRq><GeneralDetailReportType>TxnDetailByAccount</GeneralDetailReportType>"
      "<ReportPeriod><FromReportDate>" +
      iso(start) + "</FromReportDate><ToReportDate>" + iso(end) +
      "</ToReportDate></ReportPeriod><ReportAccountFilter><FullName>" + escaped(account) +
      "</FullName></ReportAccountFilter>";
  for (const std::string_view column : SEED_COLUMNS) request += "<IncludeColumn>" + std::string(column) + "</IncludeColumn>";
  return request + "</GeneralDetailReportQueryRq>";
}

SeedResult parse_detail(std::string_view response, bool bank) {
  pugi::xml_document document;
  // pugixml expands no external entities and fetches nothing.
  const pugi::xml_parse_result parsed = document.load_buffer(response.data(), response.size(), pugi::parse_default,
                                                              pugi::encoding_utf8);
  if (!parsed) throw InvalidValue(std::string("the report is not well-formed XML: ") + parsed.description());

  each_element(document, [](const pugi::xml_node& element) {
    const std::string_view tag = element.name();
    // The outer wrapper also ends in "Rs" but is not the answer to a query, so it is passed over.
    if (!ends_with(tag, "Rs") || tag == "QBXMLMsgsRs") return;
    const pugi::xml_attribute code = element.attribute("statusCode");
    // A missing status counts as "0". Any status other than "0" or "1" throws before a single row
    // is read, so a refusal never yields a partial result.
    const std::string status = code ? code.value() : "0";
    if (status != "0" && status != "1") throw ReportRefused("QuickBooks refused the report (status " + status + ")");
  });

  std::unordered_map<std::string, std::string> columns;
  each_element(document, [&](const pugi::xml_node& element) {
    if (std::string_view(element.name()) != "ColDesc") return;
    // Maps the column id to its type, which lets rows be read by type whatever order the columns
    // arrive in.
    columns[element.attribute("colID").value()] = element.child("ColType").text().get();
  });

  SeedResult result;
  result.sheets_read = 1;
  each_element(document, [&](const pugi::xml_node& row) {
    if (std::string_view(row.name()) != "DataRow") return;
    std::unordered_map<std::string, std::string> values;
    each_element(row, [&](const pugi::xml_node& cell) {
      if (std::string_view(cell.name()) != "ColData") return;
      const auto column = columns.find(cell.attribute("colID").value());
      if (column == columns.end()) return;
      values[column->second] = cell.attribute("value").value();
    });
    const auto value = [&](const char* type) -> std::optional<std::string> {
      const auto found = values.find(type);
      if (found == values.end()) return std::nullopt;
      return found->second;
    };
    // A row without a transaction id is passed over and not counted as skipped.
    if (value("TxnID").value_or("").empty()) return;
    const std::string head(strip(value("SplitAccount").value_or("")));
    std::string description(strip(value("Memo").value_or("")));
    // The name stands in only when the memo is blank.
    if (description.empty()) description = std::string(strip(value("Name").value_or("")));
    // The first failing check gives the reason: a row with neither head nor description counts as
    // "no_head".
    if (head.empty()) return result.skip("no_head");
    if (is_placeholder(head)) return result.skip("placeholder_head");
    if (description.empty()) return result.skip("no_description");
    const std::optional<std::string> amount_text = value("Amount");
    const std::optional<Decimal> amount = amount_text ? Decimal::parse_number(*amount_text) : std::nullopt;
    if (!amount) return result.skip("no_amount");
    std::optional<Direction> direction;
    // For a bank account -12.50 is money out and 12.50 money in. A zero amount is kept, but its
    // side stays unrecorded, as does that of each row when bank is false.
    if (bank && !amount->is_zero()) direction = amount->is_negative() ? Direction::kOut : Direction::kIn;
    result.confirmations.push_back({.description = std::move(description),
                                    .account = head,
                                    .tax_code = std::nullopt,
                                    .direction = direction,
                                    .when = parse_iso_date(value("Date").value_or("")),
                                    .source = std::string(SEEDED)});
  });
  return result;
}

}  // namespace cw::categorise
