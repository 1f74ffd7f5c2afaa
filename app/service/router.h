#pragma once
// The service's own routing over the HTTP transport: routes tried in the order
// registered, the first whose method and path match answers; a path that some
// route serves under another method is refused 405, with no list of methods.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/regex.h"

namespace httplib {
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

namespace cw {

struct StoredResult;

struct RequestContext {
  const httplib::Request& request;
  httplib::Response& response;
  // The body, unread; null for a request that carries none.
  const httplib::ContentReader* body;
  // The most body bytes this request may bring.
  std::int64_t body_limit;
  // The path's captured parameters, in order.
  std::vector<std::string> params = {};
  // The run's stored result as the route read it, left for the layers around the
  // route, so that what they record of the request does not read it again.
  std::shared_ptr<const StoredResult> stored_result = nullptr;
};

using RouteHandler = std::function<void(RequestContext&)>;

class Router {
 public:
  // `pattern` must match the whole decoded path; its groups become the parameters.
  void add(std::vector<std::string> methods, std::string_view pattern, RouteHandler handler);
  // Puts the other router's routes ahead of every route present, in their order.
  void prepend(Router&& other);
  // Runs the first matching route; throws HttpError 404 or 405 when none does.
  void dispatch(RequestContext& context) const;

 private:
  struct Route {
    std::vector<std::string> methods;
    std::unique_ptr<Regex> pattern;
    RouteHandler handler;
  };
  std::vector<Route> routes_;
};

// The whole body, counted against the request's limit as it arrives: 413 once it
// passes the limit, and nothing past that is read.
std::string read_body(const RequestContext& context);
// A query parameter that must match `rule` whole when present; InvalidRequest otherwise.
std::optional<std::string> query_param(const RequestContext& context, const std::string& name, const Regex& rule);

}  // namespace cw
