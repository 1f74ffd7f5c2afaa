/*
 * Completes, checks and trims the JSON object that holds one client's matching decisions. The
 * defaults must be added before the shape is checked, because the check reads all five members
 * with `at`, which throws when one is missing. Trimming touches only the log. All three work on
 * the caller's object and neither read nor write storage.
 */
#include "app/binderquill/matching_file.h"

#include <algorithm>

#include "app/binderquill/constants.h"

namespace cw::binderquill {
namespace {

// A JSON integer of zero or more: not true, not 2.0, not 1e2.
bool whole_count(const Json& value) {
  // The parser stores a non-negative integer as unsigned; a signed one can come from a value set
  // in code, so 5 passes either way and -1 fails.
  if (value.is_number_unsigned()) return true;
  return value.is_number_integer() && value.get<std::int64_t>() >= 0;
}

bool match_entry(const Json& entry) {
  if (!entry.is_object()) return false;
  const auto row = entry.find("row");
  if (row == entry.end() || !row->is_string()) return false;
  const auto documents = entry.find("documents");
  if (documents == entry.end() || !documents->is_array() || documents->empty()) return false;
  return std::all_of(documents->begin(), documents->end(), [](const Json& key) { return key.is_string(); });
}

}  // namespace

void add_matching_defaults(Json& data) {
  // Only absent keys are filled: a "matches" that is present but null stays null, and
  // `matching_shape` then rejects it.
  if (!data.contains("receipts_expected")) data["receipts_expected"] = nullptr;
  if (!data.contains("matches")) data["matches"] = Json::object();
  if (!data.contains("set_aside")) data["set_aside"] = Json::object();
  if (!data.contains("receipts")) data["receipts"] = Json::object();
  if (!data.contains("log")) data["log"] = Json::array();
}

bool matching_shape(const Json& data) {
  const Json& expected = data.at("receipts_expected");
  if (!expected.is_null() && !(expected.is_object() && expected.contains("on"))) return false;
  const Json& matches = data.at("matches");
  const Json& receipts = data.at("receipts");
  if (!matches.is_object() || !data.at("set_aside").is_object() || !receipts.is_object()) return false;
  if (!data.at("log").is_array()) return false;
  for (const auto& [row, entry] : matches.items())
    if (!match_entry(entry)) return false;
  // Missing or null months are accepted. {"2024-03": null, "2024-04": 2} passes; a count of 2.0 or
  // -1 fails.
  if (const auto months = receipts.find("months"); months != receipts.end() && !months->is_null()) {
    if (!months->is_object()) return false;
    for (const auto& [month, count] : months->items())
      if (!count.is_null() && !whole_count(count)) return false;
  }
  return true;
}

void bound_log(Json& data) {
  Json& log = data["log"];
  if (!log.is_array() || log.size() <= MAX_LOG) return;
  Json kept = Json::array();
  // With MAX_LOG + 2 entries the copy starts at index 2, dropping the two oldest.
  for (std::size_t at = log.size() - MAX_LOG; at < log.size(); ++at) kept.push_back(std::move(log[at]));
  log = std::move(kept);
}

}  // namespace cw::binderquill
