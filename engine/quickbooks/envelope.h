#pragma once
// The qbXML message that carries requests to QuickBooks Desktop.
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace cw::quickbooks {

inline constexpr std::string_view QBXML_VERSION = "13.0";

// The XML declaration, the qbxml processing instruction and QBXML/QBXMLMsgsRq
// holding the requests, with nothing between the parts. Checks nothing.
std::string envelope(const std::vector<std::string>& requests, std::string_view on_error = "stopOnError");
std::string single_envelope(std::string_view request);
// One request alone, stopping on error. A template, so a braced list of requests
// still means the sequence above.
template <typename Request>
  requires std::convertible_to<const Request&, std::string_view>
std::string envelope(const Request& request) {
  return single_envelope(request);
}

}  // namespace cw::quickbooks
