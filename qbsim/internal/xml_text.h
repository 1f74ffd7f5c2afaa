/*
 * Builds XML text by plain concatenation.
 */
#pragma once
// Small pieces of the simulator's answers.
#include <string>
#include <string_view>

namespace cw::qbsim {

// Escaped for element content and double-quoted attributes.
inline std::string esc(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Escapes the text itself, so callers pass raw text; escaping beforehand would turn "&" into
// "&amp;amp;". Nested markup has to be joined around the call, as full_name_ref does.
inline std::string element(std::string_view tag, std::string_view text) {
  return "<" + std::string(tag) + ">" + esc(text) + "</" + std::string(tag) + ">";
}

inline std::string full_name_ref(std::string_view tag, std::string_view name) {
  return "<" + std::string(tag) + ">" + element("FullName", name) + "</" + std::string(tag) + ">";
}

}  // namespace cw::qbsim
