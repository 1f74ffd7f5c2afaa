#pragma once
// The routes of the document books: a batch's client, supplier choices, duplicate
// settlements, split and merge under /api/documents/{batch_id}/, and a client's
// suppliers and supplier rules under /api/clients/{client_id}/suppliers.
#include <string>

#include "app/binderquill/binderquill.h"
#include "app/service/auth.h"
#include "app/service/router.h"
#include "app/service/settings.h"

namespace cw::binderquill {

// The two lookups every route of the document books runs first. Neither takes a lock.
class Lookups {
 public:
  explicit Lookups(const Binderquill& books) : books_(books) {}
  // The caller's batch; 404 alike for a malformed id, a missing batch and another
  // owner's batch.
  RunMeta batch(const Principal& who, const std::string& batch_id) const;
  // The client id once the client is known in the caller's firm; 404 otherwise.
  std::string client(const Principal& who, const std::string& client_id) const;

 private:
  const Binderquill& books_;
};

// Gives the batch its client once, under the service lock; the client id answered.
// Refused 409 when the batch already has another, or when a month it prints is
// locked for the client.
std::string give_client(Binderquill& books, const Principal& who, const RunMeta& batch,
                        const std::string& client_id);

// Registers the routes in their table's order, once, while the service is assembled.
void mount(Router& app, const Settings& config, Binderquill& books, const AuthProvider& auth);

}  // namespace cw::binderquill
