#pragma once
// Request layers around the routing, outermost first: each sees a request on
// its way in, may answer it itself, and sees the reply the inner ones made. They
// run inside the service's error handling, so a refusal thrown by any of them
// or by a route is answered in the one error shape.
#include <functional>

#include "app/service/router.h"

namespace cw {

// The rest of the chain: the next layer, or the routing after the last one.
using NextLayer = std::function<void(RequestContext&)>;

class RequestLayer {
 public:
  virtual ~RequestLayer() = default;
  virtual void handle(RequestContext& context, const NextLayer& next) = 0;
};

}  // namespace cw
