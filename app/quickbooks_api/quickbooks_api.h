#pragma once
// The desktop's routes into QuickBooks Desktop: whether it can be reached, the
// dry run of one statement's posting with its token, the post with its posting
// log, the proof of posted statements against the register, and the books check
// with its reports kept beside the run. Every request opens its own connection
// and closes it before the answer leaves.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/service/router.h"
#include "app/service/service_core.h"
#include "engine/core/json.h"
#include "engine/quickbooks/proof.h"
#include "engine/quickbooks/transport.h"
#include "engine/wire/view.h"

namespace cw::quickbooks_api {

// Makes a new connection; throws QuickBooksUnavailable when none can be made.
using TransportFactory = std::function<std::unique_ptr<quickbooks::Transport>()>;

inline constexpr std::string_view UNAVAILABLE =
    "QuickBooks Desktop is not reachable from this computer. Open QuickBooks with the company file, on the computer "
    "where it is installed, and try again.";
inline constexpr std::string_view LOG_DIR = "qb_logs";

// The connection this build has: the request processor, reached afresh per call.
TransportFactory com_transport_factory();

// The sentence shown beside a reason (looked up by the code before its first
// colon, the plan's table first); none for a qbXML fault or an unknown code.
std::optional<std::string> sentence(std::string_view reason);

// The proof's answer: verdict, counts by first occurrence, books-only ids, lines
// and the statements proven. Run references and QuickBooks ids only.
Json proof_report(const quickbooks::Proof& proof, const std::vector<Statement>& statements);

// Registers the routes under /api/quickbooks/; an empty factory means the
// request processor of this build.
void mount(Router& router, const ServiceCore& core, TransportFactory factory = {});

}  // namespace cw::quickbooks_api
