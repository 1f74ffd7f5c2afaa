/*
 * Turns a run's stored "codes" JSON into the in-memory map of statement reference to row index to
 * code. stored_codes walks the two levels, taking each row key through row_index and each row
 * value through code_of. Nothing is skipped or repaired on the way: one bad key or code throws,
 * and the caller gets no partial map.
 */
#include "app/quickbooks_api/stored_codes.h"

#include <charconv>

#include "engine/core/errors.h"

namespace cw::quickbooks_api {
namespace {

std::int64_t row_index(const std::string& key) {
  std::int64_t index = 0;
  const char* end = key.data() + key.size();
  const auto [stop, error] = std::from_chars(key.data(), end, index);
  // Parsing must use up the whole key: "12" gives 12, while "12a" stops early and throws, as does
  // a number too large for 64 bits.
  if (key.empty() || error != std::errc() || stop != end) throw InvalidValue("a stored row key is not a whole number");
  return index;
}

std::optional<std::string> optional_text(const Json& code, const char* key) {
  // An absent member and an explicit null both read as no value.
  if (!code.contains(key) || code[key].is_null()) return std::nullopt;
  if (!code[key].is_string()) throw InvalidValue("a stored code member is not text");
  return code[key].get<std::string>();
}

RowCode code_of(const Json& code) {
  if (!code.is_object() || !code.contains("account") || !code["account"].is_string())
    throw InvalidValue("a stored code has no account");
  // Refusing unknown members means a misspelt "tax_code" throws instead of being dropped silently.
  for (const auto& [key, value] : code.items())
    if (key != "account" && key != "tax_code" && key != "payee") throw InvalidValue("a stored code has another member");
  return RowCode{.account = code["account"].get<std::string>(),
                 .tax_code = optional_text(code, "tax_code"),
                 .payee = optional_text(code, "payee")};
}

}  // namespace

Codes stored_codes(RunStore& runs, const RunMeta& meta) {
  Codes codes;
  const std::optional<Json> stored = runs.extra(meta, "codes");
  if (!stored || !stored->is_object() || !stored->contains("statements")) return codes;
  const Json& statements = (*stored)["statements"];
  if (!statements.is_object()) throw InvalidValue("stored codes hold no statement object");
  for (const auto& [ref, rows] : statements.items()) {
    if (!rows.is_object()) throw InvalidValue("a statement's stored codes are not an object");
    // The entry is made before any row is read, so a statement with an empty object still appears
    // in the result.
    auto& into = codes[ref];
    for (const auto& [key, code] : rows.items()) into[row_index(key)] = code_of(code);
  }
  return codes;
}

}  // namespace cw::quickbooks_api
