#include "app/service/http_error.h"

#include <httplib.h>

#include "engine/core/json.h"

namespace cw {

std::string_view status_sentence(int status) {
  if (status == 404) return NOT_FOUND;
  if (status == 405) return NOT_ALLOWED;
  return NOT_COMPLETED;
}

std::string json_text(const Json& value) {
  return dumps(value, {.indent = std::nullopt, .ensure_ascii = false, .item_separator = ",", .key_separator = ":"});
}

void error_reply(httplib::Response& response, int status, std::string_view detail) {
  response = httplib::Response{};
  response.version = "HTTP/1.1";
  response.status = status;
  for (const auto& [name, value] : SECURITY_HEADERS) response.set_header(std::string(name), std::string(value));
  response.set_content(json_text(Json{{"detail", std::string(detail)}}), "application/json");
}

void http_error_reply(httplib::Response& response, const HttpError& error) {
  error_reply(response, error.status(), error.detail() ? *error.detail() : status_sentence(error.status()));
  for (const auto& [name, value] : error.headers()) {
    response.headers.erase(name);
    response.set_header(name, value);
  }
}

void add_security_headers(httplib::Response& response) {
  for (const auto& [name, value] : SECURITY_HEADERS) {
    // httplib's header map compares names without regard to case.
    if (!response.has_header(std::string(name))) response.set_header(std::string(name), std::string(value));
  }
}

}  // namespace cw
