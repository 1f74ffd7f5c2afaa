#include "desktop/test_sender.h"

#include <charconv>
#include <cstdlib>

#include <httplib.h>

namespace cw {

DiagnosticsSender loopback_sender(int port, std::string path) {
  return [port, path = std::move(path)](const Json& report) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const httplib::Result answer = client.Post(path, dumps(report), "application/json");
    if (!answer) throw ServerUnreachable("the test receiver did not answer");
    if (answer->status < 200 || answer->status > 299) throw ServerRefused("the test receiver refused the report");
  };
}

DiagnosticsSender test_sender_from_environment() {
#ifdef CW_DEVELOPER_BUILD
  const char* value = std::getenv(std::string(TEST_SENDER_VARIABLE).c_str());
  if (value == nullptr) return {};
  const std::string_view address(value);
  constexpr std::string_view origin = "http://127.0.0.1:";
  if (!address.starts_with(origin)) return {};
  const std::string_view rest = address.substr(origin.size());
  // Without a slash, find returns npos and min makes it the full length. For "9000/in" the digits
  // are "9000" and the path is "/in".
  const std::size_t digits_end = std::min(rest.find('/'), rest.size());
  const std::string_view digits = rest.substr(0, digits_end);
  int port = 0;
  const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  // from_chars stops quietly at the first character that is no digit, so "90x0" would pass as 90
  // without the comparison of `end`.
  if (digits.empty() || failed != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535) {
    return {};
  }
  const std::string path = digits_end == rest.size() ? "/" : std::string(rest.substr(digits_end));
  for (const char c : path) {
    // A space or control character would break the HTTP request line. The cast keeps bytes above
    // 0x7F from comparing as negative.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return {};
  }
  return loopback_sender(port, path);
#else
  return {};
#endif
}

}  // namespace cw
