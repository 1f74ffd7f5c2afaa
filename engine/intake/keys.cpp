/*
 * Turns files and JSON results into HMAC-SHA256 texts, so that equal content under one key gives
 * equal hex strings, and groups the items that share one. same_bytes_key covers a file's raw
 * bytes; document_keys and statement_keys pick identifying fields out of a result and pass them
 * through keyed. An entry whose fields are missing or of the wrong JSON type gets no key, but one
 * that has its fields and lacks a document_ref raises InvalidValue. pairs works on finished keys
 * alone.
 */
#include "engine/intake/keys.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/decimal.h"
#include "engine/core/errors.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

constexpr char kUnitSeparator = '\x1f';
// Beyond this many places either way a total is no amount the exact type holds.
constexpr int kMaxExponent = 40;

// Without the separator, "ab", "c" and "a", "bc" would give the same message. The order of the
// parts counts as well, and changing it changes the keys.
std::string keyed(const Bytes& key, const std::vector<std::string_view>& parts) {
  std::string message;
  for (std::size_t index = 0; index < parts.size(); ++index) {
    if (index > 0) message += kUnitSeparator;
    message += parts[index];
  }
  return to_hex(hmac_sha256(key, message));
}

// A repeated name keeps its first position and takes the last value.
void set_entry(KeyTexts& texts, const std::string& name, std::string value) {
  for (auto& entry : texts) {
    if (entry.first == name) {
      entry.second = std::move(value);
      return;
    }
  }
  texts.emplace_back(name, std::move(value));
}

// Points into object, so the result holds only while that JSON value lives unchanged.
const nlohmann::ordered_json* member(const nlohmann::ordered_json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

const nlohmann::ordered_json& list_or_empty(const nlohmann::ordered_json& object, const char* name) {
  // Static, because a reference to it is returned; a missing or mistyped list then gives a loop
  // with no rounds.
  static const nlohmann::ordered_json kEmpty = nlohmann::ordered_json::array();
  const auto* found = member(object, name);
  return found != nullptr && found->is_array() ? *found : kEmpty;
}

std::optional<std::string> text_member(const nlohmann::ordered_json& object, const char* name) {
  const auto* found = member(object, name);
  if (found == nullptr || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::string required_ref(const nlohmann::ordered_json& entry) {
  const auto ref = text_member(entry, "document_ref");
  if (!ref) throw InvalidValue("a keyed entry has no document_ref");
  return *ref;
}

}  // namespace

// The same master and org give the same key again; a change to ORG_KEY_LABEL changes every key
// derived here.
Bytes org_key(const Bytes& master, std::string_view org) {
  return hmac_sha256(master, std::string(ORG_KEY_LABEL) + std::string(org));
}

std::string same_bytes_key(const Bytes& key, const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw IoError("the file could not be opened");
  HmacSha256 mac(key);
  std::string piece(CHUNK, '\0');
  while (true) {
    const std::size_t got = std::fread(piece.data(), 1, piece.size(), file.get());
    if (got > 0) mac.update(std::string_view(piece.data(), got));
    // A short read means the end or an error, and ferror tells which. A file whose size is a
    // multiple of CHUNK takes one more read, which returns 0. An empty file still gets a key.
    if (got < piece.size()) {
      if (std::ferror(file.get()) != 0) throw IoError("the file could not be read");
      break;
    }
  }
  return to_hex(mac.finish());
}

// Case, spaces and punctuation drop out: "inv-0012/a" becomes "INV0012A", with its zeros kept. The
// result is empty if the text isn't UTF-8 or holds no letter or number.
std::string compact_invoice_number(std::string_view text) {
  if (!is_valid_utf8(text)) return {};
  std::string kept;
  for (const char32_t c : to_code_points(to_upper(text))) {
    const std::string_view category = general_category(c);
    if (!category.empty() && (category[0] == 'L' || category[0] == 'N')) kept += encode_utf8(c);
  }
  return kept;
}

// Gives one spelling per amount: "+1_200.50" and "12005e-1" both become "1200.5". Anything left
// over after the number, such as a thousands comma and what follows, gives no total.
std::optional<std::string> normal_total(std::string_view raw) {
  if (!is_valid_utf8(raw)) return std::nullopt;
  const std::u32string text = to_code_points(strip(raw));
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == U'+' || text[at] == U'-')) negative = text[at++] == U'-';
  // Digits with single underscores between them, as a number literal allows.
  const auto digits = [&](std::string& out) {
    const std::size_t begin = at;
    while (at < text.size()) {
      if (is_decimal(text[at])) {
        // A decimal digit of another script is written as its ASCII digit.
        out += static_cast<char>('0' + decimal_digit_value(text[at]));
        ++at;
      } else if (text[at] == U'_' && at > begin && at + 1 < text.size() && is_decimal(text[at - 1]) &&
                 is_decimal(text[at + 1])) {
        ++at;
      } else {
        break;
      }
    }
    return at > begin;
  };
  std::string whole, fraction;
  const bool has_whole = digits(whole);
  bool has_fraction = false;
  if (at < text.size() && text[at] == U'.') {
    ++at;
    has_fraction = digits(fraction);
  }
  // Digits on one side of the point are enough: "5." and ".5" pass, "." alone doesn't.
  if (!has_whole && !has_fraction) return std::nullopt;  // NaN, infinities, words
  long exponent = 0;
  if (at < text.size() && (text[at] == U'e' || text[at] == U'E')) {
    ++at;
    bool exponent_negative = false;
    if (at < text.size() && (text[at] == U'+' || text[at] == U'-')) exponent_negative = text[at++] == U'-';
    std::string exponent_digits;
    if (!digits(exponent_digits)) return std::nullopt;
    // Keeps stol within range; leading zeros count towards the six.
    if (exponent_digits.size() > 6) return std::nullopt;
    exponent = std::stol(exponent_digits) * (exponent_negative ? -1 : 1);
  }
  if (at != text.size()) return std::nullopt;

  std::string coefficient = whole + fraction;
  // The amount is now coefficient * 10^exponent: "1.2e3" is 12 with exponent 3 - 1 = 2, and comes
  // out as "1200".
  exponent -= static_cast<long>(fraction.size());
  const std::size_t first = coefficient.find_first_not_of('0');
  // A zero loses its places but keeps a minus: "-0.00" gives "-0".
  if (first == std::string::npos) return std::string(negative ? "-0" : "0");
  coefficient.erase(0, first);
  // Just zeros after the point go. A nonzero digit remains, so back() never meets an empty string.
  while (exponent < 0 && coefficient.back() == '0') {
    coefficient.pop_back();
    ++exponent;
  }
  // Tested before the padding below, so a huge exponent never builds a huge string.
  if (exponent > kMaxExponent || exponent < -kMaxExponent) return std::nullopt;
  std::string plain;
  if (exponent >= 0) {
    plain = coefficient + std::string(static_cast<std::size_t>(exponent), '0');
  } else {
    const auto places = static_cast<std::size_t>(-exponent);
    if (coefficient.size() > places) {
      plain = coefficient.substr(0, coefficient.size() - places) + "." + coefficient.substr(coefficient.size() - places);
    } else {
      // "0.050" arrives as "5" with exponent -2: two places less one digit leave one zero, hence
      // "0.05".
      plain = "0." + std::string(places - coefficient.size(), '0') + coefficient;
    }
  }
  try {
    // The parsed value is dropped; the call just shows whether the type can hold it.
    if (!Decimal::parse(plain)) return std::nullopt;
  } catch (const Error&) {
    return std::nullopt;  // more digits than the exact type holds
  }
  return (negative ? "-" : "") + plain;
}

KeyTexts document_keys(const Bytes& key, const nlohmann::ordered_json& result) {
  KeyTexts texts;
  for (const auto& document : list_or_empty(result, "documents")) {
    if (text_member(document, "kind") != "invoice") continue;
    const auto& records = list_or_empty(document, "records");
    // With no record or several, no single number and total stand for the document.
    if (records.size() != 1) continue;
    std::map<std::string, const nlohmann::ordered_json*> values;
    for (const auto& entry : list_or_empty(records[0], "values")) {
      const auto name = text_member(entry, "name");
      const auto* value = member(entry, "value");
      // The last entry of a name wins. The pointers lead into result, which outlives the map.
      if (name && value != nullptr) values[*name] = value;
    }
    const auto number = values.find("invoice_number");
    const auto total = values.find("total");
    // A total given as a JSON number isn't converted; the document is passed over.
    if (number == values.end() || total == values.end() || !number->second->is_string() ||
        !total->second->is_string()) {
      continue;
    }
    const std::string compacted = compact_invoice_number(number->second->get<std::string>());
    if (compacted.empty()) continue;
    const auto normal = normal_total(total->second->get<std::string>());
    if (!normal) continue;
    // For "inv-12" and "99.50" the parts are "invoice", "INV12" and "99.5". The leading word keeps
    // these keys apart from statement keys.
    set_entry(texts, required_ref(document), keyed(key, {"invoice", compacted, *normal}));
  }
  return texts;
}

KeyTexts statement_keys(const Bytes& key, const nlohmann::ordered_json& result) {
  KeyTexts texts;
  for (const auto& statement : list_or_empty(result, "statements")) {
    const auto* identity = member(statement, "identity");
    if (identity == nullptr || !identity->is_object()) continue;
    const auto account = text_member(*identity, "account_key_id");
    const auto printed = [&](const char* name) -> std::optional<std::string> {
      const auto* period = member(*identity, name);
      if (period == nullptr) return std::nullopt;
      return text_member(*period, "value");
    };
    const auto start = printed("period_start");
    const auto end = printed("period_end");
    if (!account || !start || !end || account->empty() || start->empty() || end->empty()) continue;
    // Unlike an invoice's fields, these go in as they stand, so two spellings of one date give
    // different keys.
    set_entry(texts, required_ref(statement), keyed(key, {"statement", *account, *start, *end}));
  }
  return texts;
}

// Lists, for each item that shares its key, the others under that key: a and b under K and c under
// L give a: [b] and b: [a], and c is left out. Groups and items follow their first appearance in
// keys.
std::vector<std::pair<std::string, std::vector<std::string>>> pairs(
    const std::vector<std::pair<std::string, std::string>>& keys) {
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;  // key, items
  for (const auto& [item, key] : keys) {
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
    if (group == groups.end()) {
      groups.emplace_back(key, std::vector<std::string>{});
      group = std::prev(groups.end());
    }
    group->second.push_back(item);
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> result;
  for (const auto& [key, items] : groups) {
    if (items.size() < 2) continue;
    for (std::size_t index = 0; index < items.size(); ++index) {
      std::vector<std::string> others;
      for (std::size_t other = 0; other < items.size(); ++other) {
        // Compared by value, so an item listed twice under one key is never its own partner.
        if (items[other] != items[index]) others.push_back(items[other]);
      }
      auto entry = std::find_if(result.begin(), result.end(), [&](const auto& e) { return e.first == items[index]; });
      if (entry == result.end()) {
        result.emplace_back(items[index], std::move(others));
      } else {
        // An item found under several keys keeps its place but takes the list of the later group.
        entry->second = std::move(others);
      }
    }
  }
  return result;
}

}  // namespace cw
