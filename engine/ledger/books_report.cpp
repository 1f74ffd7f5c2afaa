/*
 * Writes the result of a check as JSON. report sets each key whether or not there is a value, so a
 * reader finds the same top-level keys for a check that ran and one that did not. Absent values
 * become null, and empty lists stay arrays.
 */
#include "engine/ledger/books_check.h"

namespace cw::books_check {
namespace {

// Null and zero differ: a balance difference of 0.00 means the two sides agree, null that they
// were not compared. Money goes out as text, so it is not rounded to a binary number here.
Json money(const std::optional<Decimal>& value) { return value ? Json(value->plain()) : Json(nullptr); }

Json texts(const std::vector<std::string>& values) {
  Json array = Json::array();
  for (const std::string& value : values) array.push_back(value);
  return array;
}

Json reason_json(const std::optional<Reason>& reason) { return reason ? Json(reason_code(*reason)) : Json(nullptr); }
Json sentence_json(const std::optional<Reason>& reason) { return reason ? Json(sentence(*reason)) : Json(nullptr); }

}  // namespace

Json report(const BooksCheck& result, std::string_view statement_ref) {
  Json object = Json::object();
  object["statement_ref"] = statement_ref;
  object["status"] = status_name(result.status);
  object["reason"] = reason_json(result.reason);
  object["sentence"] = sentence_json(result.reason);
  object["window_days"] = result.window_days;
  Json balances = Json::array();
  for (const Balance& entry : result.balances) {
    Json balance_object = Json::object();
    balance_object["name"] = entry.name;
    balance_object["printed"] = money(entry.printed);
    balance_object["ledger"] = money(entry.ledger);
    balance_object["status"] = balance_status_name(entry.status);
    balance_object["difference"] = money(entry.difference);
    balances.push_back(std::move(balance_object));
  }
  object["balances"] = std::move(balances);
  // Tallied from the same items that are listed below, so the two cannot disagree.
  object["counts"] = result.counts();
  object["outside_period"] = result.outside_period;
  Json items = Json::array();
  for (const Item& item : result.items) {
    Json item_object = Json::object();
    item_object["side"] = side_name(item.side);
    item_object["ref"] = item.ref;
    // A row whose date was not read still has its item, with a null date.
    item_object["date"] = item.when ? Json(iso(*item.when)) : Json(nullptr);
    item_object["amount"] = item.amount.plain();
    item_object["bucket"] = bucket_name(item.bucket);
    item_object["reason"] = reason_json(item.reason);
    item_object["reason_sentence"] = sentence_json(item.reason);
    item_object["partners"] = texts(item.partners);
    item_object["evidence"] = texts(item.evidence);
    // For a statement row this is an empty text, not null.
    item_object["kind"] = item.kind;
    items.push_back(std::move(item_object));
  }
  object["items"] = std::move(items);
  return object;
}

}  // namespace cw::books_check
