/*
 * Lets a request through only when it presents the session's secret, and hands that secret to the
 * browser once. A GET of the launch path with the right key is answered with a cookie and a
 * redirect; other requests need the cookie or a bearer token, and must not be marked as coming
 * from another site. The secret is fixed at construction, and the one changing field, launched_,
 * is used under a lock. guard_service installs the guard as the service's outer check.
 */
#include "desktop/session_guard.h"

#include <openssl/crypto.h>

#include "engine/core/form_query.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

// UTF-8 text as Latin-1 bytes, "?" for a character beyond Latin-1: the form
// the secret is compared in.
std::string latin1_bytes(std::string_view text) {
  // "é" is two bytes in UTF-8 and becomes the single byte E9; "€" lies beyond Latin-1 and becomes
  // "?".
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto [code_point, length] = decode_utf8(text, at);
    out.push_back(code_point <= 0xFF ? static_cast<char>(code_point) : '?');
    at += length;
  }
  return out;
}

std::string_view strip_spaces(std::string_view text) {
  const auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

SessionGuard::SessionGuard(std::string secret) : secret_(std::move(secret)) {}

std::optional<std::string> SessionGuard::query_value(std::string_view query, std::string_view key) {
  const auto values = form_query(query);
  const auto found = values.find(std::string(key));
  if (found == values.end()) return std::nullopt;
  // When the key is repeated, the first value held for it counts.
  return latin1_bytes(found->second.front());
}

std::optional<std::string> SessionGuard::cookie(const HeaderFields& headers) {
  for (const auto& [name, value] : headers) {
    // Names are compared exactly, so header names must arrive in lower case.
    if (name != "cookie") continue;
    std::string_view rest = value;
    while (true) {
      const std::size_t semicolon = rest.find(';');
      const std::string_view piece = strip_spaces(rest.substr(0, semicolon));
      // Cut at the first "=", so the value may contain more of them. A cookie with no "=" yields
      // an empty value, which matches refuses.
      const std::size_t equals = piece.find('=');
      const std::string_view cookie_name = piece.substr(0, equals);
      if (cookie_name == SESSION_COOKIE)
        return std::string(equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1));
      if (semicolon == std::string_view::npos) break;
      rest.remove_prefix(semicolon + 1);
    }
  }
  return std::nullopt;
}

std::optional<std::string> SessionGuard::bearer(const HeaderFields& headers) {
  for (const auto& [name, value] : headers) {
    // 7 is the length of "Bearer " with its space; the rest is taken untrimmed.
    if (name == "authorization" && value.starts_with("Bearer ")) return value.substr(7);
  }
  return std::nullopt;
}

bool SessionGuard::same_origin(const HeaderFields& headers) {
  for (const auto& [name, value] : headers) {
    // The first such header decides. Browsers send "none" when the user opened the address
    // directly. A request without the header passes here and still needs the secret.
    if (name == "sec-fetch-site") return value == "same-origin" || value == "none";
  }
  return true;
}

bool SessionGuard::matches(const std::optional<std::string>& candidate) const {
  // Lengths must agree first, because the comparison reads the same number of bytes from both
  // sides.
  if (!candidate || candidate->empty() || candidate->size() != secret_.size()) return false;
  // Takes the same time wherever the first difference lies, so timing does not show how much of a
  // guess was right.
  return CRYPTO_memcmp(candidate->data(), secret_.data(), secret_.size()) == 0;
}

std::optional<OuterReply> SessionGuard::operator()(const OuterRequest& request) {
  // Any other method on the launch path falls through to the ordinary check below.
  if (request.path == LAUNCH_PATH && request.method == "GET") {
    const std::optional<std::string> candidate = query_value(request.query, "k");
    bool honoured = false;
    {
      // Test and set happen under one lock, so two launch requests at the same moment cannot both
      // be honoured.
      std::lock_guard hold(lock_);
      // A wrong key leaves launched_ false, so the right one still works afterwards.
      honoured = !launched_ && matches(candidate);
      launched_ = launched_ || honoured;
    }
    return honoured ? launch() : deny();
  }
  if (same_origin(request.headers) && (matches(cookie(request.headers)) || matches(bearer(request.headers))))
    return std::nullopt;
  return deny();
}

OuterReply SessionGuard::launch() const {
  // A 303 makes the browser fetch "/" with GET, which moves it off the address that carries the
  // key.
  return OuterReply{.status = 303,
                    .headers = {{"Location", "/"},
                                {"Set-Cookie", std::string(SESSION_COOKIE) + "=" + secret_ +
                                                   "; HttpOnly; Path=/; SameSite=Strict"},
                                {"Cache-Control", "no-store"}}};
}

// The same reply for each refusal, so it does not tell which check failed.
OuterReply SessionGuard::deny() {
  return OuterReply{.status = 403,
                    .headers = {{"content-type", "application/json"}, {"cache-control", "no-store"}},
                    .body = std::string(DENIED)};
}

void guard_service(ServiceOptions& options, std::shared_ptr<SessionGuard> guard) {
  // The callback holds a share of the guard and so keeps it alive as long as the callback itself
  // exists.
  options.outer = [guard = std::move(guard)](const OuterRequest& request) { return (*guard)(request); };
  options.quickbooks_routes = true;
}

}  // namespace cw
