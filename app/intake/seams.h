#pragma once
// What differs between editions reaches the inbox through one record, `Intake`, and three
// interfaces: where runs and batches are made (`Sink`), whether files are scanned
// (`Scanner`), and what the hosted edition adds around the routes (`Hooks`).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/intake/records.h"
#include "app/service/auth.h"
#include "app/store/run_store.h"
#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/core/json.h"
#include "engine/intake/photos.h"

namespace cw::intake {

class LocalIntakeStore;

// Makes the run or batch that routed files go into, and starts it. A store's refusal
// comes out as StorageError with the store's own sentence.
class Sink {
 public:
  virtual ~Sink() = default;
  // `item` is the first of the items sent together; its tenant, owner and client stand
  // for all of them.
  virtual RunMeta statements(const IntakeItem& item, std::span<const Upload> uploads) = 0;
  virtual RunMeta documents(const IntakeItem& item, std::span<const Upload> uploads, std::string_view kind) = 0;
};

// The scanner gave no answer. Its message is never shown or stored.
class ScanUnavailable : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "ScanUnavailable"; }
};

// A virus scanner: true clean, false something found; every failure to answer is
// ScanUnavailable, so a file is read only after a clean answer.
class Scanner {
 public:
  virtual ~Scanner() = default;
  virtual bool clean(const std::filesystem::path& path) = 0;
};

// What the hosted edition adds around the inbox routes. An error a hook raises ends
// the request it was raised in.
class Hooks {
 public:
  virtual ~Hooks() = default;
  // Before an upload stores anything; an ApiError refuses the request.
  virtual void before_upload(const Principal& who, int files, const std::optional<std::string>& client_id) = 0;
  virtual void arrived(const Principal& who, std::string_view arrival_id, std::string_view channel) = 0;
  // False makes the item answer as not there.
  virtual bool visible(const Principal& who, const IntakeItem& item) = 0;
  // The items the caller's inbox lists, in place of the tenant's.
  virtual std::vector<IntakeItem> listed(const Principal& who) = 0;
  // May add members to each item view before it is answered.
  virtual void enrich(const Principal& who, std::vector<Json>& views) = 0;
  virtual void deleted(const IntakeItem& item) = 0;
};

// Queues one arrival of one tenant off the request thread and returns at once.
using SubmitArrival = std::function<void(std::string_view tenant, std::string_view arrival_id)>;
// A firm's duplicate key.
using DuplicateKey = std::function<Bytes(std::string_view tenant)>;
// Whether a statement or a document ("statement" or "document") counts as exported.
using ExportedTest = std::function<bool(std::string_view tenant, std::string_view kind, std::string_view key)>;

// The locked months a file's statements or documents ("statement" or "document")
// are kept apart from, given the finished run or batch and the file's reference; a
// reference also stands for its split parts ("<ref>.s1").
using HeldApart = std::function<std::vector<std::string>(std::string_view tenant, std::string_view kind,
                                                         const RunMeta& meta, std::string_view ref)>;

// What the intake needs from its edition: built once, then only read, from many threads.
struct Intake {
  std::shared_ptr<LocalIntakeStore> store;
  std::shared_ptr<RunStore> runs;
  std::shared_ptr<RunStore> documents;
  std::shared_ptr<Sink> sink;
  SubmitArrival submit;
  std::set<FileKind> accepted = BASE_KINDS;
  CaptureLimits limits = {};
  std::shared_ptr<Scanner> scanner = nullptr;  // none: no file is scanned
  DuplicateKey duplicate_key = {};             // none: no same-bytes key, no pairing
  ExportedTest exported = {};                  // none: nothing shows as exported
  HeldApart held_apart = {};                   // none: nothing shows as kept apart
  std::int64_t max_file = DEFAULT_MAX_FILE;
};

// The desktop's duplicate key: the firm key of the tenant under the installation's
// secret, computed afresh on every call and never kept.
DuplicateKey local_duplicate_key(Bytes installation);

// The body of a person's route choice.
struct RouteBody {
  std::string route;  // "statement" or "document"
  std::optional<std::string> kind = std::nullopt;
  std::optional<std::string> currency = std::nullopt;
  bool operator==(const RouteBody&) const = default;
};
// Throws InvalidRequest for anything but an object with exactly these members: "route"
// one of the two paths; "kind" null or text of at most 20 code points; "currency" null
// or three capital letters.
RouteBody read_route_body(const Json& body);

}  // namespace cw::intake
