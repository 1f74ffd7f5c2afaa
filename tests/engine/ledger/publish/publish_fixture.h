#pragma once
// Documents objects for the publish tests, written as JSON, and the ledger lists they
// are planned against.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/ledger/publish/records.h"

namespace cw::publish::testing {

// A PASS invoice or receipt whose first record prints `money` (name, decimal text) and,
// unless `date` is empty, the date.
inline Json receipt(const std::string& ref, const std::vector<std::pair<std::string, std::string>>& money,
                    const std::string& date = "2024-03-15") {
  Json values = Json::array();
  for (const auto& [name, text] : money) values.push_back({{"name", name}, {"value", text}, {"money", true}});
  if (!date.empty()) values.push_back({{"name", "date"}, {"value", date}, {"money", false}});
  return {{"document_ref", ref},
          {"kind", "invoice"},
          {"disposition", "PASS"},
          {"records", Json::array({{{"values", values}, {"flags", Json::array()}, {"duplicates", Json::array()}}})}};
}

inline Json with(Json document, const std::string& key, Json value) {
  document[key] = std::move(value);
  return document;
}
inline Json flagged(Json document, const std::string& flag) {
  document["records"][0]["flags"].push_back(flag);
  return document;
}
// A duplicate pair in the batch, which only a person lifts.
inline Json paired(Json document) {
  document["records"][0]["duplicates"].push_back({{"partners", {"document_9"}}, {"grade", "likely"}, {"why", "same total"}});
  return document;
}
inline Json numbered(Json document, const std::string& number) {
  document["records"][0]["values"].push_back({{"name", "invoice_number"}, {"value", number}, {"money", false}});
  return document;
}

inline Json wire(const std::vector<Json>& documents) { return {{"documents", documents}}; }

// Whether a document is held back as a possible duplicate: the duplicate state the
// caller wrote onto it where it says, else any duplicate pair of its records.
inline bool duplicate_flagged(const Json& document) {
  if (document.contains("duplicate") && document["duplicate"].is_object() &&
      document["duplicate"].contains("blocks_publishing")) {
    const Json& blocks = document["duplicate"]["blocks_publishing"];
    return blocks.is_boolean() ? blocks.get<bool>() : !blocks.is_null();
  }
  for (const Json& record : document["records"]) {
    if (record.contains("duplicates") && !record["duplicates"].empty()) return true;
  }
  return false;
}

inline Lists ledger_lists() {
  return Lists{
      {Account{"A1", "Office Supplies", "Office Supplies", "expense"},
       Account{"A2", "Meals", "Travel:Meals", "expense", true, "6410"},
       Account{"B1", "Chequing", "Chequing", std::string(BANK)}, Account{"C1", "Visa", "Visa", std::string(CREDIT_CARD)}},
      {Vendor{"V1", "Caf\u00e9 Nord"}, Vendor{"V2", "Paper Mill"}},
      {TaxCode{"T0", "Exempt", false}, TaxCode{"R5", "GST on Expenses", true}, TaxCode{"R0", "No GST", false}},
  };
}

}  // namespace cw::publish::testing
