#pragma once
// The two checks in front of every route: the Host and Origin guard, which keeps
// out pages that reach the service under another name (DNS rebinding) or from
// another origin, and the body limit, which refuses a body before any of it is read.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

inline constexpr std::int64_t SMALL_BODY = 65536;
inline constexpr std::int64_t UPLOAD_OVERHEAD = 1048576;
inline constexpr std::int64_t CLIENT_UPLOAD_LIMIT = 20971520 + UPLOAD_OVERHEAD;
inline constexpr std::int64_t LARGE_JSON_LIMIT = 2097152;

inline constexpr std::string_view TOO_LARGE = "These files are larger than one run allows. Split them into two runs.";
inline constexpr std::string_view LENGTH_REQUIRED = "The request must state its length.";
inline constexpr std::string_view NOT_AVAILABLE = "Not available.";

struct GuardPolicy {
  std::set<std::string> hosts;
  std::set<std::string> origins;
  // Path prefixes whose unsafe callers may send no Origin (a hosted edition's).
  std::vector<std::string> origin_exempt = {};
};

struct Refusal {
  int status;
  std::string_view detail;
};

// Whether the request's body is measured at all.
bool is_measured(std::string_view method);
// The body limit of a path, in bytes.
std::int64_t body_limit(std::string_view path, std::int64_t upload_limit);
// A path whose body is files to be stored (a run, a batch or an inbox upload).
bool is_upload_path(std::string_view path);
// Host, then Origin; none when the request may pass. The values are compared
// whole and exactly as sent.
std::optional<Refusal> guard_refusal(const GuardPolicy& policy, std::string_view method, std::string_view path,
                                     std::string_view host, const std::optional<std::string>& origin);
// The same over every Host and every Origin header the request carries: more
// than one of either is refused 400, as two readers could take different ones.
std::optional<Refusal> guard_refusal(const GuardPolicy& policy, std::string_view method, std::string_view path,
                                     const std::vector<std::string>& hosts, const std::vector<std::string>& origins);
// The stated length against the path's limit; none when the request may pass.
// A body framed in chunks states no length of its own and is refused alike.
std::optional<Refusal> length_refusal(std::string_view method, std::string_view path, std::int64_t upload_limit,
                                      const std::optional<std::string>& content_length, bool has_transfer_encoding);

}  // namespace cw
