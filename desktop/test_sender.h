#pragma once
// A stand-in for the support service in a developer's build: the report is
// posted as JSON to a loopback address named by an environment variable, so
// the whole send can be tried against a local listener. A packaged build never
// has one.
#include <string>
#include <string_view>

#include "desktop/desktop_routes.h"

namespace cw {

inline constexpr std::string_view TEST_SENDER_VARIABLE = "SHEAFWRIGHT_TEST_SENDER";

// Posts the report (dumps' bytes, application/json) to 127.0.0.1:port at
// path; throws ServerUnreachable when nothing answers and ServerRefused for an
// answer other than 2xx.
DiagnosticsSender loopback_sender(int port, std::string path);

// In a developer's build, the loopback sender of the variable's address,
// "http://127.0.0.1:<port>" followed by nothing or a path; none otherwise.
DiagnosticsSender test_sender_from_environment();

}  // namespace cw
