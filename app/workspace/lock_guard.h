#pragma once
// The period lock: the request layer that refuses, before the route runs, a
// change to a run, a document batch or a QuickBooks posting that touches a
// locked month, and that records export and posting events and forgets deleted
// runs and batches once their routes succeeded. The check and the route are two
// steps: no lock is held across them.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/service/auth.h"
#include "app/service/layers.h"
#include "app/store/run_store.h"
#include "app/workspace/api.h"
#include "engine/core/json.h"

namespace httplib {
class ContentReader;
struct Response;
}  // namespace httplib

namespace cw::workspace {

class Workspace;

enum class Action { codes, client, delete_run, batch, batch_delete, post, export_run };
std::string_view action_name(Action action);

struct Guarded {
  Action action;
  // The run or batch id as the path spells it; empty for a posting.
  std::string target;
  bool operator==(const Guarded&) const = default;
};

// Which guarded action a request is, from its method as sent and its path.
std::optional<Guarded> classify(std::string_view method, std::string_view path);

// A body read ahead of the route: none when it passed MAX_GUARDED_BODY (what
// was not sent yet stays unread). `complete` is false when the connection ended
// before the last chunk.
struct BufferedBody {
  std::optional<std::string> body;
  bool complete = true;
};
BufferedBody buffer_body(const httplib::ContentReader* connection, std::size_t limit = MAX_GUARDED_BODY);
// The rows (by index) whose confirmed code a codes request would change against the
// statement's stored set: a whole new set ("codes") and a row-by-row change ("set",
// "clear") are both read, so a body that names both is judged by all it names.
// A row key that is not digits alone names no row.
std::set<std::int64_t> changed_rows(const Json& stored, const Json& body);

// A reader that gives the route the buffered bytes first, then, when the body
// was not complete, reads on from the connection; every later read goes to the
// connection.
httplib::ContentReader replaying(const httplib::ContentReader* connection, std::string body, bool complete);

// The member of the body's top-level object; none for anything that is not a
// UTF-8 JSON object (a byte-order mark included), an absent member or null.
std::optional<Json> json_field(std::string_view body, std::string_view name);
// Answers {"detail": sentence}, written as Python's json.dumps writes it.
void json_detail_reply(httplib::Response& response, int status, std::string_view sentence);

class LockGuard final : public RequestLayer {
 public:
  LockGuard(const AuthProvider& auth, Workspace& workspace) : auth_(auth), workspace_(workspace) {}
  void handle(RequestContext& context, const NextLayer& next) override;

  // The sentence refusing the request, or none. Throws what the stores throw
  // (a ClientError excepted: no refusal).
  std::optional<std::string> refusal(const Principal& who, const Guarded& guarded, const std::string& body);
  // As refusal; a posting that is not refused is marked under way in its months
  // (Workspace::start_posting) until `under_way` goes.
  std::optional<std::string> refusal(const Principal& who, const Guarded& guarded, const std::string& body,
                                     std::shared_ptr<void>& under_way);
  // Records what a route that succeeded did; `read` is the run's result as the route
  // read it, if it did.
  void after(const Principal& who, const Guarded& guarded,
             const std::map<std::string, std::vector<std::string>>& query, const std::string& body,
             const std::string& captured, const StoredResult* read = nullptr);

 private:
  std::optional<std::string> check(const Principal& who, const Guarded& guarded, const std::string& body,
                                   std::shared_ptr<void>* under_way);

  const AuthProvider& auth_;
  Workspace& workspace_;
};

}  // namespace cw::workspace
