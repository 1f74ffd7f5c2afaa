/*
 * The constructor records the variable's current value before applying the new one, and the
 * destructor writes that record back, so guards on the same variable must end in the reverse order
 * of their creation.
 */
#pragma once
// Sets or clears one environment variable for a test's scope.
#include <cstdlib>
#include <optional>
#include <string>

namespace cw::testing {

class EnvGuard {
 public:
  EnvGuard(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) previous_ = old;
    set(value);
  }
  ~EnvGuard() { set(previous_); }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

  void set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace cw::testing
