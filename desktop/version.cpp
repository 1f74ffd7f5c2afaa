/*
 * Derives the build's identity from a generated header when the compiler finds one, and from no
 * stamp otherwise.
 */
#include "desktop/version.h"

#if __has_include("desktop/build_info.h")
#include "desktop/build_info.h"
#define CW_HAS_BUILD_INFO 1
#endif

namespace cw {

BuildIdentity build_identity(const std::optional<BuildStamp>& stamp) {
  // The store flag does not depend on this: a stamp without a commit but with store_build set
  // reads "dev" and still has the channel "store".
  const bool stamped = stamp && stamp->commit != nullptr && stamp->time != nullptr;
  const bool store = stamp && stamp->store_build;
  return BuildIdentity{.build_commit = stamped ? std::string(stamp->commit) : std::string(DEV),
                       .build_time = stamped ? std::string(stamp->time) : std::string(DEV),
                       .store_build = store,
                       .channel = store ? "store" : "direct"};
}

const BuildIdentity& this_build() {
  // A function-local static is initialised once, even with several threads calling, and the
  // returned reference stays valid until the process exits.
  static const BuildIdentity identity = [] {
#ifdef CW_HAS_BUILD_INFO
    return build_identity(BuildStamp{.commit = build_info::BUILD_COMMIT,
                                     .time = build_info::BUILD_TIME,
                                     .store_build = store_flag(build_info::STORE_BUILD)});
#else
    return build_identity(std::nullopt);
#endif
  }();
  return identity;
}

}  // namespace cw
