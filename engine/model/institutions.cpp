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

}  // namespace cw
