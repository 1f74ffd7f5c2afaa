/*
 * Builds search entries from two wire objects, a batch's documents and a run's statements, and
 * answers queries over them. document_entries and statement_entries fill the same Entry shape and
 * leave null whatever their kind lacks, so search can treat both alike. search splits the query on
 * whitespace, keeps an entry only when matches accepts each token, then sorts and cuts the list.
 * found_form is called with an entry and the query to narrow its rows, and it shares row_names
 * with matches so both read a row the same way. Nothing here changes the entries passed in.
 */
#include "engine/documents/search/search.h"

#include <algorithm>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/documents/suppliers.h"
#include "engine/documents/wire_members.h"
#include "engine/wire/wire_reader.h"

namespace cw::documents {
namespace {

// ASCII digits only: a query's amounts and days are typed, never another script's digits.
const Regex& money_pattern() {
  // Used with fullmatch, so commas must group by three when present and at most two decimals may
  // follow: "$1,234.50" and "1234.5" are amounts, "1,23" and "12.345" are not.
  static const Regex pattern(R"(\$?([0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)(\.[0-9]{1,2})?)");
  return pattern;
}
const Regex& iso_day_pattern() {
  static const Regex pattern("[0-9]{4}-[0-9]{2}-[0-9]{2}");
  return pattern;
}
const Regex& dmy_day_pattern() {
  // Day first, then month: "05/03/2024" is 5 March.
  static const Regex pattern("([0-9]{2})/([0-9]{2})/([0-9]{4})");
  return pattern;
}
const Regex& month_pattern() {
  // The month is held to 01 to 12, so "2024-13" is no month and goes on to be matched as a word.
  static const Regex pattern("[0-9]{4}-(0[1-9]|1[0-2])");
  return pattern;
}

// The field's text, or empty when it is null or not text.
std::string text_field(const Json& field) { return field.is_string() ? field.get<std::string>() : std::string(); }

Json text_or_null(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// A value counts as confirmed unless its evidence says false or null for "confirmed".
bool confirmed(const Json& value) {
  const Json& evidence = optional_member(value, "evidence");
  // A value without an evidence object has nothing that says it is unconfirmed, so it is kept.
  if (!evidence.is_object()) return true;
  const auto found = evidence.find("confirmed");
  return found == evidence.end() || !(found->is_null() || (found->is_boolean() && !found->get<bool>()));
}

std::optional<Date> day_of_token(const std::string& token) {
  if (iso_day_pattern().fullmatch(token)) return parse_iso_date(token);
  if (const std::optional<Match> dmy = dmy_day_pattern().fullmatch(token)) {
    // The pattern has already limited the groups to two or four ASCII digits, so stoi can neither
    // fail nor overflow here.
    return make_date(std::stoi(dmy->str(3)), static_cast<unsigned>(std::stoi(dmy->str(2))),
                     static_cast<unsigned>(std::stoi(dmy->str(1))));
  }
  return std::nullopt;
}

// A stored date text read by its first ten characters.
std::optional<Date> stored_day(const Json& field) {
  const std::string text = text_field(field);
  if (text.empty()) return std::nullopt;
  // Cutting to ten characters drops a time after the day: "2024-03-05T10:00" reads as
  // "2024-03-05". The cut is made on code points so that it cannot split a multi-byte character.
  const std::u32string code_points = to_code_points(text);
  return parse_iso8601_date(from_code_points(code_points.substr(0, 10)));
}

// Counts code points, not bytes; a text shorter than the count comes back whole.
std::string first_characters(const std::string& text, std::size_t count) {
  return from_code_points(to_code_points(text).substr(0, count));
}

// Compares as decimals, not as text: the token "$1,234.50" is stripped to "1234.50" before it is
// parsed. A stored total that is not text, or that does not parse, matches no amount.
bool amount_matches(const Entry& entry, const std::string& token) {
  if (entry.total.is_null() || !money_pattern().fullmatch(token)) return false;
  std::string digits;
  for (const char c : token) {
    if (c != '$' && c != ',') digits.push_back(c);
  }
  const std::optional<Decimal> amount = Decimal::parse(digits);
  const std::optional<Decimal> total =
      entry.total.is_string() ? Decimal::parse_number(entry.total.get<std::string>()) : std::nullopt;
  return amount && total && *amount == *total;
}

// Whether a text field holds the word key `key` as a run of characters.
bool names(const Json& field, const std::string& key) {
  // The field is folded with name_key here, so the key must have been folded the same way by the
  // caller. The key must not be empty either, as an empty one would be found in any non-empty
  // text.
  const std::string text = text_field(field);
  return !text.empty() && name_key(text).find(key) != std::string::npos;
}

bool row_names(const Json& row, const std::string& key) {
  if (!row.is_object()) return false;
  const Json& description = optional_member(row, "description");
  const Json& payee = optional_member(row, "payee");
  return names(description, key) || names(payee, key);
}

// A token that is a day or a month decides by dates alone and names no row.
bool is_word(const std::string& token) { return !day_of_token(token) && !month_pattern().fullmatch(token); }

// Tries the readings of a token in order: amount, day, month, word. A failed amount falls through,
// so "1234" can still match an invoice number, but a day or month token is settled by dates and
// never reaches the word fields.
bool matches(const Entry& entry, const std::string& token) {
  if (amount_matches(entry, token)) return true;
  if (const std::optional<Date> day = day_of_token(token)) {
    // The token's day is set at this point, so an entry without a readable date compares unequal
    // and goes on to the period test, whose two ends are inclusive.
    if (stored_day(entry.date) == day) return true;
    const std::optional<Date> start = stored_day(entry.period_start);
    const std::optional<Date> end = stored_day(entry.period_end);
    return start && end && *start <= *day && *day <= *end;
  }
  if (month_pattern().fullmatch(token)) {
    const std::string date = text_field(entry.date);
    if (!date.empty() && date.starts_with(token)) return true;
    const std::string start = text_field(entry.period_start);
    const std::string end = text_field(entry.period_end);
    // Year-month texts with fixed widths sort as dates do, so plain text comparison is enough. A
    // period from 2024-01-15 to 2024-03-14 is cut to "2024-01" and "2024-03", and the token
    // "2024-02" falls between them.
    return !start.empty() && !end.empty() && first_characters(start, 7) <= token && token <= first_characters(end, 7);
  }
  const std::string key = name_key(token);
  // A token that folds to nothing matches no entry, and since search needs every token to match,
  // it empties the result.
  if (key.empty()) return false;
  for (const Json* field : {&entry.supplier, &entry.invoice_number, &entry.account, &entry.status, &entry.type}) {
    if (names(*field, key)) return true;
  }
  if (!entry.rows.is_array()) return false;
  return std::any_of(entry.rows.begin(), entry.rows.end(), [&key](const Json& row) { return row_names(row, key); });
}

// A statement has no date, so its period end stands in. An entry with neither gets an empty text,
// which is the lowest key and comes last in search's descending order.
std::pair<std::string, std::string> sort_key(const Entry& entry) {
  std::string when = text_field(entry.date);
  if (when.empty()) when = text_field(entry.period_end);
  return {std::move(when), text_field(entry.id)};
}

}  // namespace

Json Entry::to_json() const {
  Json object = Json::object();
  object["id"] = id;
  object["type"] = type;
  object["source_id"] = source_id;
  object["ref"] = ref;
  object["status"] = status;
  object["supplier"] = supplier;
  object["date"] = date;
  object["total"] = total;
  object["invoice_number"] = invoice_number;
  object["account"] = account;
  object["period_start"] = period_start;
  object["period_end"] = period_end;
  // Null and empty differ: a statement without rows still writes "rows" as an empty array, while a
  // document's entry has no such key.
  if (!rows.is_null()) object["rows"] = rows;
  return object;
}

Entry Entry::from_json(const Json& data) {
  // Testing for the key first keeps at() from throwing; data that is not an object gives an entry
  // whose fields are all null.
  const auto field = [&data](const char* key) {
    return data.is_object() && data.contains(key) ? data.at(key) : Json(nullptr);
  };
  return Entry{.id = field("id"),
               .type = field("type"),
               .source_id = field("source_id"),
               .ref = field("ref"),
               .status = field("status"),
               .supplier = field("supplier"),
               .date = field("date"),
               .total = field("total"),
               .invoice_number = field("invoice_number"),
               .account = field("account"),
               .period_start = field("period_start"),
               .period_end = field("period_end"),
               .rows = field("rows")};
}

std::vector<Entry> document_entries(const Json& wire, std::string_view batch_id, const SupplierNames& suppliers) {
  std::vector<Entry> entries;
  for (const Json& document : list_member(wire, "documents")) {
    const std::string ref = text_of(required_member(document, "document_ref"));
    const std::string status = text_of(required_member(document, "disposition"));
    std::map<std::string, std::string> printed;
    const Json& records = list_member(document, "records");
    // With several records there is no single date, total or invoice number to stand for the
    // document, so the map stays empty and those fields are null.
    if (records.size() == 1) {
      for (const Json& value : list_member(records.front(), "values")) {
        if (!confirmed(value)) continue;
        // If a name occurs twice among the confirmed values, the later one replaces the earlier.
        printed[text_of(required_member(value, "name"))] = text_of(required_member(value, "value"));
      }
    }
    const auto printed_value = [&printed](const char* name) {
      const auto found = printed.find(name);
      return found == printed.end() ? Json(nullptr) : Json(found->second);
    };
    // The supplier is null in two cases: the reference is not in the map, or it is there with no
    // name.
    const auto supplier = suppliers.find(ref);
    // The prefix keeps ids of the two kinds apart: batch "b1" and ref "d2" give "documents:b1/d2",
    // where a statement's id starts with "runs:".
    entries.push_back(Entry{.id = "documents:" + std::string(batch_id) + "/" + ref,
                            .type = std::string(to_name(EntryKind::kDocument)),
                            .source_id = std::string(batch_id),
                            .ref = ref,
                            .status = status,
                            .supplier = supplier == suppliers.end() ? Json(nullptr) : text_or_null(supplier->second),
                            .date = printed_value("date"),
                            .total = printed_value("total"),
                            .invoice_number = printed_value("invoice_number")});
  }
  return entries;
}

std::vector<Entry> statement_entries(const Json& wire, std::string_view run_id, const RowPayees& payees) {
  Run run;
  // Only these three exception types mean that the object is not a readable run, and they give an
  // empty list; anything else thrown goes on to the caller.
  try {
    run = from_wire(wire);
  } catch (const InvalidValue&) {  // not a run result, or a figure that does not read
    return {};
  } catch (const WireShapeError&) {
    return {};
  } catch (const Json::exception&) {
    return {};
  }
  std::vector<Entry> entries;
  for (const Statement& statement : run.statements) {
    std::string label;
    for (const std::optional<std::string>& part :
         {statement.institution, statement.product, statement.account_masked}) {
      // The space is added only before a part that follows another, so a missing or empty part
      // leaves no double or leading space.
      if (part && !part->empty()) label += (label.empty() ? "" : " ") + *part;
    }
    const auto confirmed_payees = payees.find(statement.ref);
    Json rows = Json::array();
    for (const Row& row : statement.rows) {
      // The payee is looked up by the row's own index, not its position in the list, and stays
      // null when none was confirmed for that row.
      Json payee = nullptr;
      if (confirmed_payees != payees.end())
        if (const auto found = confirmed_payees->second.find(row.index); found != confirmed_payees->second.end())
          payee = found->second;
      rows.push_back(Json{{"index", row.index}, {"description", row.description}, {"payee", std::move(payee)}});
    }
    entries.push_back(Entry{.id = "runs:" + std::string(run_id) + "/" + statement.ref,
                            .type = std::string(to_name(EntryKind::kStatement)),
                            .source_id = std::string(run_id),
                            .ref = statement.ref,
                            .status = statement.disposition,
                            .account = label.empty() ? Json(nullptr) : Json(label),
                            .period_start = statement.period_start ? Json(iso(*statement.period_start)) : Json(nullptr),
                            .period_end = statement.period_end ? Json(iso(*statement.period_end)) : Json(nullptr),
                            .rows = std::move(rows)});
  }
  return entries;
}

std::vector<Entry> search(const std::vector<Entry>& entries, std::string_view query, std::optional<EntryKind> kind) {
  const std::vector<std::string> tokens = split_whitespace(query);
  std::vector<Entry> kept;
  for (const Entry& entry : entries) {
    if (kind && entry.type != Json(std::string(to_name(*kind)))) continue;
    // A query with no words has nothing to fail, so all_of holds and every entry of the wanted
    // kind is kept.
    if (std::all_of(tokens.begin(), tokens.end(),
                    [&entry](const std::string& token) { return matches(entry, token); })) {
      kept.push_back(entry);
    }
  }
  // Must come before the cut, so that the entries dropped are the oldest. Entries with equal keys
  // keep their input order.
  std::stable_sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) { return sort_key(a) > sort_key(b); });
  if (kept.size() > MAX_RESULTS) kept.resize(MAX_RESULTS);
  return kept;
}

// An entry needs every word of the query to match, but a row is kept when one word names it. For
// "coffee 2024-03" the month gives no key, so the rows naming "coffee" are kept whatever their
// date.
Json found_form(const Entry& entry, std::string_view query) {
  Json form = entry.to_json();
  // An entry without a rows array is returned as it is, without gaining a "rows" key.
  if (!entry.rows.is_array()) return form;
  std::vector<std::string> keys;
  for (const std::string& token : split_whitespace(query)) {
    if (!is_word(token)) continue;
    if (std::string key = name_key(token); !key.empty()) keys.push_back(std::move(key));
  }
  Json named = Json::array();
  for (const Json& row : entry.rows) {
    // When no word gives a key, as in a query of dates alone, no row is kept and "rows" is an
    // empty array.
    if (std::any_of(keys.begin(), keys.end(), [&row](const std::string& key) { return row_names(row, key); }))
      named.push_back(row);
  }
  form["rows"] = std::move(named);
  return form;
}

}  // namespace cw::documents
