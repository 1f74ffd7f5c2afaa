/*
 * Translates between institution keys and the names people see by walking one small table in
 * order. The two directions treat an unknown value differently: display_name gives nothing, while
 * institution_key hands the text back.
 */
#include "engine/model/institutions.h"

namespace cw {

const std::array<std::pair<std::string_view, std::string_view>, kDisplayNameCount> DISPLAY_NAMES = {{
    {"rbc", "RBC"},
    {"td", "TD"},
    {"scotiabank", "Scotiabank"},
    {"bmo", "BMO"},
    {"cibc", "CIBC"},
    {"national", "National Bank"},
    {"atb", "ATB"},
    {"servus", "Servus"},
    {"connectfirst", "Connect First"},
    {"cwb", "CWB"},
    {"hsbc", "HSBC"},
    {"eqbank", "EQ Bank"},
    {"pcfinancial", "PC Financial"},
    {"amex", "American Express"},
}};

std::optional<std::string> display_name(const std::optional<std::string>& key) {
  if (!key || key->empty()) return std::nullopt;
  for (const auto& [entry_key, name] : DISPLAY_NAMES) {
    if (entry_key == *key) return std::string(name);
  }
  return std::nullopt;
}

namespace {

// Folds only A-Z, independent of locale; any other byte must match exactly.
bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> institution_key(const std::optional<std::string>& printed_or_key) {
  if (!printed_or_key || printed_or_key->empty()) return std::nullopt;
  for (const auto& [key, name] : DISPLAY_NAMES) {
    // The key must match exactly and only the shown name ignores case: "national bank" gives
    // "national", but "National" matches neither and comes back unchanged.
    if (*printed_or_key == key || same_letters(*printed_or_key, name)) return std::string(key);
  }
  return printed_or_key;
}

}  // namespace cw
