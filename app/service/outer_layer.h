#pragma once
// A layer outside all of the service's own (inside only the crash layer): it
// sees each request before the Host and Origin guard and the body limit, and
// either lets it pass or gives the whole reply, to which nothing is added.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cw {

// Header names in lower case, values as sent, in the order sent.
using HeaderFields = std::vector<std::pair<std::string, std::string>>;

struct OuterRequest {
  std::string_view method;
  // Decoded, without the query.
  std::string_view path;
  // The raw query: the target's text after its first "?", not decoded.
  std::string_view query;
  const HeaderFields& headers;
};

struct OuterReply {
  int status;
  // Written as given; the transport adds the length and closes the connection.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body = {};
};

// None: the request goes on inward.
using OuterLayer = std::function<std::optional<OuterReply>(const OuterRequest&)>;

}  // namespace cw
