#pragma once
// Who is asking. The desktop serves 127.0.0.1 alone, so every request is the one
// local user's; a provider with sign-in could stand behind the same interface.
#include <optional>
#include <string>

namespace httplib {
struct Request;
}

namespace cw {

struct Principal {
  std::string id;
  std::optional<std::string> org = std::nullopt;

  // A firm's data is keyed by the organisation when there is one.
  std::string tenant() const { return org && !org->empty() ? *org : id; }
  bool operator==(const Principal&) const = default;
};

class AuthProvider {
 public:
  virtual ~AuthProvider() = default;
  virtual Principal principal(const httplib::Request& request) const = 0;
};

class LocalNoAuth final : public AuthProvider {
 public:
  static inline const Principal LOCAL{.id = "local"};
  Principal principal(const httplib::Request&) const override { return LOCAL; }
};

}  // namespace cw
