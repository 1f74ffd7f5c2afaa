#pragma once
// The product's identity and the stamp of the build that made the executable.
// A release build generates "desktop/build_info.h" (revision, build time, store
// flag); a developer's build has none and reads "dev".
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/service/settings.h"

namespace cw {

inline constexpr std::string_view PRODUCT = "Sheafwright";
inline constexpr std::string_view APP_VERSION = "0.1.2";
inline constexpr std::string_view COMPANY = "Sheafwright";
// One name with the service's own data folder.
inline constexpr std::string_view DATA_FOLDER = DATA_FOLDER_NAME;
inline constexpr std::string_view DEV = "dev";

// What a stamp holds; a field it lacks is null.
struct BuildStamp {
  const char* commit = nullptr;
  const char* time = nullptr;
  bool store_build = false;
};

// Only the boolean true marks a store build; a number or a text does not.
template <typename Flag>
constexpr bool store_flag(const Flag& flag) {
  if constexpr (std::is_same_v<std::remove_cvref_t<Flag>, bool>) {
    return flag;
  } else {
    return false;
  }
}

struct BuildIdentity {
  std::string build_commit;
  std::string build_time;
  bool store_build;
  // "store" or "direct".
  std::string channel;
};

// Revision and time come from the stamp together or both read "dev".
BuildIdentity build_identity(const std::optional<BuildStamp>& stamp);

// This executable's identity, derived once.
const BuildIdentity& this_build();

}  // namespace cw
