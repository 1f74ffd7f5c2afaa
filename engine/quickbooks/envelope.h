#pragma once
// The qbXML message that carries requests to QuickBooks Desktop.
#include <string>
#include <string_view>
#include <vector>

namespace cw::quickbooks {

inline constexpr std::string_view QBXML_VERSION = "13.0";

// The XML declaration, the qbxml processing instruction and QBXML/QBXMLMsgsRq
// holding the requests, with nothing between the parts. Checks nothing.
std::string envelope(const std::vector<std::string>& requests, std::string_view on_error = "stopOnError");
// One request alone, stopping on error.
std::string envelope(const std::string& request);

}  // namespace cw::quickbooks
