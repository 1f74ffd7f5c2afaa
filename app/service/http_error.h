#pragma once
// The one shape of every failure the service reports: a status and
// {"detail": "<one sentence>"}, with the security headers from the start.
#include <array>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json.h"

namespace httplib {
struct Response;
}

namespace cw {

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 7> SECURITY_HEADERS = {{
    {"Cache-Control", "no-store"},
    {"X-Content-Type-Options", "nosniff"},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
    {"Cross-Origin-Opener-Policy", "same-origin"},
    {"Cross-Origin-Resource-Policy", "same-origin"},
    {"Content-Security-Policy",
     "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
     "font-src 'self' data:; worker-src 'self' blob:; connect-src 'self'; object-src 'none'; "
     "frame-ancestors 'none'; base-uri 'none'; form-action 'self'"},
}};

inline constexpr std::string_view NOT_FOUND = "Not found.";
inline constexpr std::string_view NOT_ALLOWED = "Not allowed.";
inline constexpr std::string_view NOT_COMPLETED = "The request could not be completed.";
inline constexpr std::string_view NOT_READ = "The request could not be read. Check it and try again.";
inline constexpr std::string_view CRASHED = "Something went wrong. Try again.";

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// An HTTP refusal. An API error's detail is a sentence meant for the person and
// is answered unchanged; the transport's own errors carry none and are answered
// with the fixed sentence of their status.
class HttpError : public std::exception {
 public:
  explicit HttpError(int status, std::optional<std::string> detail = std::nullopt, HeaderList headers = {})
      : status_(status), detail_(std::move(detail)), headers_(std::move(headers)) {}
  const char* what() const noexcept override { return "HttpError"; }
  int status() const { return status_; }
  const std::optional<std::string>& detail() const { return detail_; }
  const HeaderList& headers() const { return headers_; }

 private:
  int status_;
  std::optional<std::string> detail_;
  HeaderList headers_;
};

// A route's refusal: one user-safe sentence, never a path or a class name.
class ApiError : public HttpError {
 public:
  ApiError(int status, std::string_view detail, HeaderList headers = {})
      : HttpError(status, std::string(detail), std::move(headers)) {}
};

// The request does not have the shape the route declares.
class InvalidRequest : public std::exception {
 public:
  const char* what() const noexcept override { return "InvalidRequest"; }
};

// A JSON reply body: compact, non-ASCII kept.
std::string json_text(const Json& value);
// The sentence of a transport error by its status.
std::string_view status_sentence(int status);
// Replaces the reply with the error shape and the security headers.
void error_reply(httplib::Response& response, int status, std::string_view detail);
// The reply for any HttpError.
void http_error_reply(httplib::Response& response, const HttpError& error);
// The sentence for a request whose saved files do not read (damaged JSON, a member
// missing or of the wrong type): it names what the route's path names, never a file.
std::string_view damaged_sentence(std::string_view path);
// Whether an exception that escaped a route comes from saved files that do not
// read, rather than from a fault of the service or the machine.
bool is_damaged_store(const std::exception& error);
// The sentence of a write the disk refused (full, read-only) or did not confirm, for
// when the data folder shows no reason of its own: it says what was not kept (an
// upload's files, or a client's or a month's records) and that nothing changed, or,
// where the old file could not be put back (WriteNotUndone), that it may hold the
// change, or where a new file could not be removed (NewFileNotRemoved), that it may
// hold the change. None for any other failure.
std::optional<std::string_view> not_kept_sentence(std::string_view path, const std::exception& error);
// The sentence for a request whose saved files the disk failed to read (DiskUnreadable):
// it names what the route's path names, and never says that anything is gone.
std::string_view unread_sentence(std::string_view path);
// The same for a list of clients that would leave out those the disk failed to read,
// named by their ids.
std::string clients_unread_sentence(const std::vector<std::string>& ids);
// Sets each security header the reply does not carry yet.
void add_security_headers(httplib::Response& response);

}  // namespace cw
