/*
 * Judges a request by its method, path and headers alone and returns a Refusal, or none when it
 * may pass. The guard_refusal pair checks Host and then Origin, while length_refusal holds the
 * stated length against what body_limit allows the path. Only the compiled patterns outlive a
 * call.
 */
#include "app/service/guards.h"

#include <algorithm>

#include "app/service/http_error.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

constexpr std::array<std::string_view, 5> UPLOAD_PATHS = {"/api/runs", "/api/documents", "/api/intake",
                                                          "/api/intake/email", "/api/intake/capture"};
constexpr std::string_view LINK_UPLOAD = "/api/intake/link/[A-Za-z0-9_-]{20,64}/files";
constexpr std::string_view CLIENT_UPLOADS = "/api/clients/(?:import|cl_[0-9a-f]{16}/(?:seed|chart/file))";
// Matched whole: /api/clients/cl_0123456789abcdef/chart takes LARGE_JSON_LIMIT, but with /file
// added it takes CLIENT_UPLOAD_LIMIT.
constexpr std::string_view LARGE_JSON = "/api/runs/[0-9]{14}-[0-9a-f]{8}/codes|/api/clients/cl_[0-9a-f]{16}(?:/chart|/rules)?";

bool is_safe(std::string_view method) { return method == "GET" || method == "HEAD" || method == "OPTIONS"; }

}  // namespace

// DELETE passes without a length, yet the Origin guard still treats it as unsafe.
bool is_measured(std::string_view method) { return !is_safe(method) && method != "DELETE"; }

bool is_upload_path(std::string_view path) {
  static const Regex link_upload(LINK_UPLOAD);
  // The classes are ASCII: a path that is not UTF-8 is in none of them.
  if (!is_valid_utf8(path)) return false;
  return std::find(UPLOAD_PATHS.begin(), UPLOAD_PATHS.end(), path) != UPLOAD_PATHS.end() || link_upload.fullmatch(path);
}

std::int64_t body_limit(std::string_view path, std::int64_t upload_limit) {
  static const Regex client_uploads(CLIENT_UPLOADS);
  static const Regex large_json(LARGE_JSON);
  // is_upload_path answers false for invalid UTF-8 and for ordinary paths alike, so the check is
  // repeated before the other patterns run.
  if (!is_valid_utf8(path)) return SMALL_BODY;
  if (is_upload_path(path)) return upload_limit;
  if (client_uploads.fullmatch(path)) return CLIENT_UPLOAD_LIMIT;
  if (large_json.fullmatch(path)) return LARGE_JSON_LIMIT;
  return SMALL_BODY;
}

std::optional<Refusal> guard_refusal(const GuardPolicy& policy, std::string_view method, std::string_view path,
                                     std::string_view host, const std::optional<std::string>& origin) {
  if (!policy.hosts.contains(std::string(host))) return Refusal{403, NOT_AVAILABLE};
  bool unsafe = !is_safe(method);
  if (unsafe && !origin) {
    // An exemption excuses only a missing Origin. It is a plain text prefix: "/api/x" covers
    // "/api/xy" too.
    for (const std::string& prefix : policy.origin_exempt) {
      if (path.starts_with(prefix)) unsafe = false;
    }
  }
  // An Origin that is present must be listed, even on a GET.
  if ((origin || unsafe) && !(origin && policy.origins.contains(*origin))) return Refusal{403, NOT_AVAILABLE};
  return std::nullopt;
}

std::optional<Refusal> guard_refusal(const GuardPolicy& policy, std::string_view method, std::string_view path,
                                     const std::vector<std::string>& hosts, const std::vector<std::string>& origins) {
  if (hosts.size() > 1 || origins.size() > 1) return Refusal{400, NOT_COMPLETED};
  // A missing Host is judged as an empty one, while a missing Origin stays distinct from an empty
  // one.
  return guard_refusal(policy, method, path, hosts.empty() ? std::string_view() : std::string_view(hosts.front()),
                       origins.empty() ? std::nullopt : std::optional<std::string>(origins.front()));
}

std::optional<Refusal> length_refusal(std::string_view method, std::string_view path, std::int64_t upload_limit,
                                      const std::optional<std::string>& content_length, bool has_transfer_encoding) {
  if (!is_measured(method)) return std::nullopt;
  const std::int64_t limit = body_limit(path, upload_limit);
  const std::string stated = content_length.value_or("");
  // all_of holds for an empty string, hence the separate test. A sign or a space also gives 411.
  if (stated.empty() || has_transfer_encoding ||
      !std::all_of(stated.begin(), stated.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return Refusal{411, LENGTH_REQUIRED};
  // "00065537" becomes "65537", and "000" becomes empty and counts as zero. Up to eighteen digits
  // fit 64 bits, so stoll cannot overflow.
  const std::string digits = stated.substr(std::min(stated.find_first_not_of('0'), stated.size()));
  // Nineteen digits or more exceed every limit.
  if (digits.size() > 18 || (!digits.empty() && std::stoll(digits) > limit)) return Refusal{413, TOO_LARGE};
  return std::nullopt;
}

}  // namespace cw
