#pragma once
// The simulator's own table of qbXML 13.0 child orders, kept apart from the file the
// engine ships, so a fault in either is caught by the other.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cw::qbsim {

using Orders = std::map<std::string, std::vector<std::string>, std::less<>>;

// Every request element the simulator answers, its bodies, lines and references.
const Orders& schema_orders();
// The request kinds it answers, e.g. "CheckAddRq".
bool is_known_request(std::string_view kind);
// An empty text when the element and everything below it keeps the order; else
// what stands out of it.
std::string order_fault(std::string_view element_xml_name, const std::vector<std::string>& children);

}  // namespace cw::qbsim
