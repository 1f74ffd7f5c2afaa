#include "app/service/router.h"

#include <algorithm>

#include <httplib.h>

#include "app/service/guards.h"
#include "app/service/http_error.h"
#include "engine/core/heap.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

// The transport decodes escapes to raw bytes; bytes that are not UTF-8 read as
// replacement characters, so the patterns always meet text.
std::string as_text(const std::string& bytes) {
  return is_valid_utf8(bytes) ? bytes : from_code_points(to_code_points(bytes));
}

// A reply past this size took a parse or a build of its own.
constexpr std::size_t LARGE_REPLY = std::size_t{1} << 20;

}  // namespace

void Router::add(std::vector<std::string> methods, std::string_view pattern, RouteHandler handler) {
  routes_.push_back(Route{.methods = std::move(methods),
                          .pattern = std::make_unique<Regex>(pattern),
                          .handler = std::move(handler)});
}

void Router::prepend(Router&& other) {
  routes_.insert(routes_.begin(), std::make_move_iterator(other.routes_.begin()),
                 std::make_move_iterator(other.routes_.end()));
  other.routes_.clear();
}

void Router::dispatch(RequestContext& context) const {
  // A HEAD request is answered as its GET, without the body.
  const std::string method = context.request.method == "HEAD" ? "GET" : context.request.method;
  const std::string path = as_text(context.request.path);
  bool path_served = false;
  for (const Route& route : routes_) {
    const auto match = route.pattern->fullmatch(path);
    if (!match) continue;
    path_served = true;
    if (std::find(route.methods.begin(), route.methods.end(), method) == route.methods.end()) continue;
    context.params.clear();
    for (std::size_t group = 1; group <= match->group_count(); ++group) context.params.push_back(match->str(group));
    // A request that may carry a large body (an upload, a chart, a run's codes) or
    // answers a large one (a run's result, an export) can leave its peak in a request
    // thread's arena; give it back, refused or not.
    struct HeapReturn {
      const RequestContext& context;
      ~HeapReturn() {
        if (context.body_limit > SMALL_BODY || context.response.body.size() > LARGE_REPLY) return_free_heap();
      }
    } heap_return{.context = context};
    route.handler(context);
    return;
  }
  throw HttpError(path_served ? 405 : 404);
}

std::string read_body(const RequestContext& context) {
  std::string body;
  if (context.body == nullptr) return body;
  bool too_large = false;
  const bool complete = (*context.body)([&](const char* data, std::size_t length) {
    if (static_cast<std::int64_t>(body.size() + length) > context.body_limit) {
      too_large = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  if (too_large) throw ApiError(413, TOO_LARGE);
  if (!complete) throw InvalidRequest();
  return body;
}

std::optional<std::string> query_param(const RequestContext& context, const std::string& name, const Regex& rule) {
  if (!context.request.has_param(name)) return std::nullopt;
  std::string value = as_text(context.request.get_param_value(name));
  if (!rule.fullmatch(value)) throw InvalidRequest();
  return value;
}

}  // namespace cw
