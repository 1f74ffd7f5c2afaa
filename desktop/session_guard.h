#pragma once
// The per-launch secret in front of the local service: the window's one launch
// request trades the secret in its query for a session cookie, and every other
// request must carry the secret as that cookie or as a bearer token, and must
// not be marked by the browser as coming from another site.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/service/outer_layer.h"
#include "app/service/service.h"

namespace cw {

inline constexpr std::string_view SESSION_COOKIE = "kvq_session";
inline constexpr std::string_view LAUNCH_PATH = "/__desktop/launch";
inline constexpr std::string_view DENIED = R"({"detail":"Not available."})";

class SessionGuard {
 public:
  // `secret` is ASCII text; it is held in memory only.
  explicit SessionGuard(std::string secret);
  SessionGuard(const SessionGuard&) = delete;
  SessionGuard& operator=(const SessionGuard&) = delete;

  // The outer layer's entry: none admits the request.
  std::optional<OuterReply> operator()(const OuterRequest& request);

  // The first non-empty value of `key` in a raw query, read as every layer
  // reads a query (form_query); as Latin-1 bytes, "?" for what Latin-1
  // cannot hold.
  static std::optional<std::string> query_value(std::string_view query, std::string_view key);
  // The candidates a request carries.
  static std::optional<std::string> cookie(const HeaderFields& headers);
  static std::optional<std::string> bearer(const HeaderFields& headers);
  static bool same_origin(const HeaderFields& headers);
  static OuterReply deny();

 private:
  bool matches(const std::optional<std::string>& candidate) const;
  OuterReply launch() const;

  const std::string secret_;
  std::mutex lock_;
  bool launched_ = false;
};

// The desktop's service options: the guard as the outermost layer and, only
// behind it, the routes that post into the open company file.
void guard_service(ServiceOptions& options, std::shared_ptr<SessionGuard> guard);

}  // namespace cw
