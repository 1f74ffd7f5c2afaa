#pragma once
// A small builder of documents wire objects for tests: documents, records, values,
// checks, duplicate pairs and a document's duplicate state, each a plain JSON value
// a test can still change before use.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace cw::documents::wire_test {

// A printed value; money values carry their decimal text.
inline Json value(std::string name, Json text, bool money = false, Json confirmed = true) {
  return Json{{"name", std::move(name)},
              {"value", std::move(text)},
              {"money", money},
              {"evidence", Json{{"page", 1}, {"raw_text", "printed"}, {"confirmed", std::move(confirmed)}}}};
}
inline Json money(std::string name, std::string text, Json confirmed = true) {
  return value(std::move(name), std::move(text), true, std::move(confirmed));
}

inline Json check(std::string id, std::string status) {
  return Json{{"check_id", std::move(id)}, {"status", std::move(status)}, {"printed", nullptr}, {"computed", nullptr},
              {"delta", nullptr},          {"reason", nullptr},           {"detail", nullptr}};
}

inline Json duplicate_pair(std::vector<std::string> partners, std::string grade = "GOOD",
                           std::string why = "same total") {
  return Json{{"partners", std::move(partners)}, {"grade", std::move(grade)}, {"why", std::move(why)}};
}

inline Json record(std::vector<Json> values, std::vector<Json> checks = {}, std::vector<std::string> flags = {},
                   std::vector<Json> duplicates = {}, int index = 0) {
  return Json{{"index", index},
              {"page", 1},
              {"values", std::move(values)},
              {"checks", std::move(checks)},
              {"flags", std::move(flags)},
              {"duplicates", std::move(duplicates)}};
}

inline Json document(std::string ref, std::string kind = "invoice", std::string disposition = "PASS",
                     std::vector<Json> records = {}, std::optional<std::string> name = std::nullopt) {
  return Json{{"document_ref", ref},     {"name", name ? Json(*name) : Json(ref + ".pdf")},
              {"kind", std::move(kind)}, {"disposition", std::move(disposition)},
              {"reason", nullptr},       {"acquisition_mode", "text_layer"},
              {"page_count", 1},         {"records", std::move(records)},
              {"checks", Json::array()}, {"findings", Json::array()}};
}

// A document's duplicate state as served: `state` with its blocking rule.
inline Json duplicate_state(std::string state, std::vector<Json> flags = {}) {
  const bool blocks = state == "open" || state == "duplicate";
  return Json{{"state", state},
              {"open", state == "open"},
              {"blocks_publishing", blocks},
              {"flags", std::move(flags)},
              {"open_flags", Json::array()},
              {"settled", nullptr}};
}

inline Json batch(std::vector<Json> documents) {
  return Json{{"schema", "cobblewhistle.documents.v1"}, {"documents", std::move(documents)}};
}

}  // namespace cw::documents::wire_test
