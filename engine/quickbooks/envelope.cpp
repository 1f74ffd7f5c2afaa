/*
 * Joins the header, the requests in the order given and the closing tags. Nothing is escaped, so
 * each request must already be XML; an empty list gives a QBXMLMsgsRq with no content.
 */
#include "engine/quickbooks/envelope.h"

namespace cw::quickbooks {

std::string envelope(const std::vector<std::string>& requests, std::string_view on_error) {
  std::string message = "<?xml version=\"1.0\" encoding=\"utf-8\"?><?qbxml version=\"" + std::string(QBXML_VERSION) +
                        "\"?><QBXML><QBXMLMsgsRq onError=\"" + std::string(on_error) + "\">";
  for (const std::string& request : requests) message += request;
  return message + "</QBXMLMsgsRq></QBXML>";
}

std::string single_envelope(std::string_view request) {
  return envelope(std::vector<std::string>{std::string(request)}, "stopOnError");
}

}  // namespace cw::quickbooks
