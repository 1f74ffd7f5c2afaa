#pragma once
// The time zone this process reads its clock in, set for one test and put back after
// it: the service stores local times without a zone, and what they name depends on it.
// POSIX rules ("EST5EDT,M3.2.0,M11.1.0") need no zone database.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace cw::fixture {

class ClockZone {
 public:
  explicit ClockZone(const char* zone) {
    if (const char* was = std::getenv("TZ")) before_ = was;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ClockZone() {
    if (before_) {
      ::setenv("TZ", before_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  ClockZone(const ClockZone&) = delete;
  ClockZone& operator=(const ClockZone&) = delete;

 private:
  std::optional<std::string> before_;
};

// Toronto's clock: five hours behind Greenwich in winter, four in summer.
inline constexpr const char* TORONTO = "EST5EDT,M3.2.0,M11.1.0";

}  // namespace cw::fixture
