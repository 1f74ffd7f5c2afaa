#pragma once
// The one point at which a hosted edition, outside this system, plugs into the
// service: its own stores, sign-in, engine worker, intake and housekeeping. The desktop
// never has one; without it the service is exactly the local one.
#include <memory>
#include <string>
#include <vector>

#include "app/service/auth.h"
#include "app/service/router.h"
#include "app/store/document_processor.h"
#include "app/store/processor.h"
#include "app/store/run_store.h"

namespace cw {

namespace intake {
struct Intake;
class Hooks;
}  // namespace intake
namespace workspace {
class Hooks;
}

inline constexpr std::string_view STRICT_TRANSPORT_SECURITY = "max-age=31536000; includeSubDomains";

class Hosted {
 public:
  virtual ~Hosted() = default;
  // Used in place of the local run and document-batch stores.
  virtual std::shared_ptr<RunStore> runs() = 0;
  virtual std::shared_ptr<RunStore> documents() = 0;
  // Used in place of the one local user.
  virtual std::shared_ptr<AuthProvider> auth() = 0;
  // Used in place of the in-process engine worker; stays the seam's.
  virtual Processor& processor() = 0;
  // Used in place of the in-process document-batch worker; stays the seam's.
  virtual DocumentProcessor& document_processor() = 0;
  // The one intake, used in place of the inbox the service makes for itself: its store
  // is scoped by firm and its arrivals are worked on by the hosted edition's worker.
  virtual std::shared_ptr<const intake::Intake> intake() = 0;
  // What the edition adds around the intake routes, read once install() has set it;
  // none: the routes call no hook.
  virtual std::shared_ptr<intake::Hooks> intake_hooks() { return nullptr; }
  // Path prefixes whose unsafe callers authenticate without a browser and may
  // send no Origin; one that sends an Origin must still send an own one.
  virtual std::vector<std::string> origin_exempt() const = 0;
  // The hosted edition's own content-security policy.
  virtual std::string content_security_policy() const = 0;
  // Adds the seam's routes, which are matched ahead of every route of the service.
  virtual void install(Router& router) = 0;
  // Applies every user's retention window.
  virtual void sweep() = 0;
  // Sends the intake e-mails that are due.
  virtual void notify() = 0;
  // The firm's members for the workspace's assignees; none: no member list.
  virtual std::shared_ptr<workspace::Hooks> workspace_hooks() { return nullptr; }
  // Ends the hosted edition's work when the service stops.
  virtual void shutdown() = 0;
};

}  // namespace cw
