#include "app/service/service.h"

#include <charconv>
#include <chrono>
#include <stdexcept>

#include <httplib.h>

#include "app/binderquill/routes.h"
#include "app/coding_api/coding_api.h"
#include "app/intake/arrival.h"
#include "app/intake/local_sink.h"
#include "app/intake/recovery.h"
#include "app/intake/routes/mount.h"
#include "app/service/engine_step.h"
#include "app/service/gated_server.h"
#include "app/service/guards.h"
#include "app/service/http_error.h"
#include "app/service/reply_compression.h"
#include "app/store/document_answers.h"
#include "app/store/installation_key.h"
#include "app/store/storage_check.h"
#include "app/workspace/files.h"
#include "app/workspace/mount.h"
#include "engine/core/atomic_file.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"
#include "engine/core/threads.h"
#include "engine/matching/receipts/policy.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using HandlerResponse = httplib::Server::HandlerResponse;

// Seconds one receive or send on a connection may wait.
constexpr time_t SOCKET_TIMEOUT_S = 30;

fs::path resolved(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  const fs::path canonical = fs::weakly_canonical(absolute, error);
  return error ? absolute : canonical;
}

// Whether the batch's result was read with the answers its books hold; a result or books
// that do not read say nothing against it, and the start goes on.
bool answers_kept(RunStore& store, const RunMeta& meta) {
  try {
    return read_with_answers(store, meta);
  } catch (const std::exception& error) {
    log_event(spdlog::level::warn, APP_LOGGER, "answers_unreadable",
              {{"batch", LogId(meta.run_id)}, {"exception", LogId(exception_type_name(error))}});
    return true;
  }
}

void crashed(httplib::Response& response, const std::exception& error) {
  // The type alone: a message may name a file.
  log_event(spdlog::level::warn, APP_LOGGER, "request_failed", {{"exception", LogId(exception_type_name(error))}});
  error_reply(response, 500, CRASHED);
}

// An upload's declared size and the free space of the data folder's disk as it began.
struct UploadRoom {
  std::int64_t bytes;
  std::int64_t free;
};

std::optional<UploadRoom> upload_room(const httplib::Request& request, const std::filesystem::path& data_dir) {
  if (!is_upload_path(request.path)) return std::nullopt;
  const std::string length = request.get_header_value("Content-Length");
  std::int64_t bytes = 0;
  const auto [end, failed] = std::from_chars(length.data(), length.data() + length.size(), bytes);
  if (failed != std::errc() || end != length.data() + length.size() || bytes <= 0) return std::nullopt;
  const std::optional<std::int64_t> free = free_bytes(data_dir);
  if (!free) return std::nullopt;
  return UploadRoom{.bytes = bytes, .free = *free};
}

// A failure the disk may be behind: the data folder is then asked why.
bool write_failure(const std::exception& error) {
  return dynamic_cast<const IoError*>(&error) != nullptr ||
         dynamic_cast<const std::filesystem::filesystem_error*>(&error) != nullptr;
}

// A client the store no longer finds, once no write of it was in the way: a request
// that lost the race with the client's delete, whichever client its path names.
bool client_gone(const std::exception& error) {
  const auto* refused = dynamic_cast<const clients::ClientError*>(&error);
  return refused != nullptr && refused->what() == clients::NO_CLIENT;
}

// Saved files that do not read are the data's state, not a fault of the service:
// a refusal that says which record is damaged.
void damaged(httplib::Response& response, const std::string& path, const std::exception& error) {
  log_event(spdlog::level::warn, APP_LOGGER, "request_refused_damaged",
            {{"exception", LogId(exception_type_name(error))}});
  // A month-end file the workspace refused to replace says so itself.
  const auto* month_end = dynamic_cast<const workspace::DamagedStateFile*>(&error);
  error_reply(response, 409, month_end != nullptr ? std::string_view(month_end->what()) : damaged_sentence(path));
}

// Every value of the header, in order, whole (a NUL does not end one).
std::vector<std::string> header_values(const httplib::Request& request, const char* name) {
  std::vector<std::string> values;
  const auto [first, last] = request.headers.equal_range(name);
  for (auto entry = first; entry != last; ++entry) values.push_back(entry->second);
  return values;
}

std::optional<std::string> header(const httplib::Request& request, const char* name) {
  const auto found = request.headers.find(name);
  if (found == request.headers.end()) return std::nullopt;
  return found->second;
}

// The inbox's items as the workspace reads them, so the batches the intake makes
// find their client's month records.
class InboxLinks final : public workspace::IntakeSource {
 public:
  explicit InboxLinks(const intake::LocalIntakeStore& store) : store_(store) {}

  std::vector<workspace::IntakeEntry> items(std::string_view tenant) const override {
    std::vector<workspace::IntakeEntry> entries;
    for (const intake::IntakeItem& item : store_.items(tenant)) {
      workspace::IntakeEntry entry{.client_id = item.client_id,
                                   .duplicates = static_cast<std::int64_t>(item.duplicates.size())};
      if (const auto latest = item.latest())
        entry.latest = workspace::IntakeAttempt{.target = latest->target, .run_id = latest->run_id,
                                                .file_id = latest->file_id};
      entries.push_back(std::move(entry));
    }
    return entries;
  }

 private:
  const intake::LocalIntakeStore& store_;
};

// The seam's intake; a seam without one cannot serve an inbox.
std::shared_ptr<const intake::Intake> seam_intake(Hosted& hosted) {
  std::shared_ptr<const intake::Intake> intake = hosted.intake();
  if (!intake || !intake->store) throw std::invalid_argument("the hosted seam gives no intake");
  return intake;
}

workspace::WorkspaceOptions state_writes(const ServiceOptions& given) {
  workspace::WorkspaceOptions options;
  options.write.sync = given.state_sync;
  options.write.link = given.state_link;
  options.write.rename = given.state_rename;
  return options;
}

std::shared_ptr<RunStore> local_store(const fs::path& root, const ServiceOptions& given) {
  LocalRunStoreOptions options;
  options.disk.chmod = given.folder_chmod;
  return std::make_shared<LocalRunStore>(root, std::move(options));
}

// Whether every run store on this computer's disk keeps its folder owner-only.
bool stores_private(const std::initializer_list<const RunStore*> stores) {
  for (const RunStore* store : stores) {
    const auto* local = dynamic_cast<const LocalRunStore*>(store);
    if (local != nullptr && !local->keeps_private()) return false;
  }
  return true;
}

// The client that a path of one client's routes names.
std::optional<std::string> client_named(std::string_view path) {
  static const Regex pattern{"/api/(?:workspace/)?clients/(cl_[0-9a-f]{16})(?:/.*)?"};
  const std::optional<Match> found = pattern.fullmatch(path);
  return found ? found->group(1) : std::nullopt;
}

std::optional<matching::Policy> policy_from(const fs::path& path) {
  if (path.empty()) return std::nullopt;
  return matching::load_policy(path);
}

}  // namespace

Service::Service(Settings settings, ServiceOptions options)
    : settings_(std::move(settings)),
      hosted_(std::move(options.hosted)),
      outer_(std::move(options.outer)),
      runs_(hosted_ ? hosted_->runs() : options.store ? options.store : local_store(settings_.runs_dir(), options)),
      documents_(hosted_               ? hosted_->documents()
                 : options.documents ? options.documents
                                     : local_store(settings_.data_dir / "documents", options)),
      intake_store_(hosted_                 ? seam_intake(*hosted_)->store
                    : options.intake_store ? options.intake_store
                                           : std::make_shared<intake::LocalIntakeStore>(settings_.data_dir / "intake")),
      retention_(settings_.data_dir, settings_.default_retention),
      clients_(std::make_unique<clients::ClientStore>(settings_.data_dir, options.state_sync, options.state_link,
                                                      options.state_rename)),
      inbox_links_(std::make_unique<InboxLinks>(*intake_store_)),
      workspace_(std::make_unique<workspace::Workspace>(*runs_, *documents_, *clients_, inbox_links_.get(),
                                                        state_writes(options))),
      auth_(hosted_ ? hosted_->auth() : options.auth ? options.auth : std::make_shared<LocalNoAuth>()),
      own_processor_(hosted_ ? nullptr
                             : std::make_unique<Processor>(*runs_, installation_key(settings_.data_dir),
                                                           options.engine ? options.engine : EngineStep(run_engine))),
      processor_(hosted_ ? &hosted_->processor() : own_processor_.get()),
      own_document_processor_(hosted_ ? nullptr
                                      : std::make_unique<DocumentProcessor>(
                                            *documents_, DocumentProcessorOptions{.reader = options.document_reader})),
      document_processor_(hosted_ ? &hosted_->document_processor() : own_document_processor_.get()),
      books_(std::make_unique<binderquill::Binderquill>(
          settings_, *runs_, *documents_, *clients_,
          [processor = document_processor_](const RunMeta& meta) { processor->submit(meta); },
          intake_store_.get(), std::nullopt, policy_from(options.matching_policy))),
      upload_limit_(settings_.max_run_bytes + UPLOAD_OVERHEAD) {
  if (hosted_) {
    intake_ = seam_intake(*hosted_);
  } else {
    // The worker first, then the inbox it reads, then the worker is given it.
    intake_processor_ = std::make_unique<intake::LocalProcessor>(
        [](const intake::Intake& intake, std::string_view tenant, std::string_view arrival_id) {
          intake::process_arrival(intake, tenant, arrival_id);
        });
    auto sink = std::make_shared<intake::LocalSink>(
        runs_, documents_, [this](const RunMeta& meta) { (void)processor_->submit(meta); },
        [this](const RunMeta& meta) { document_processor_->submit(meta); }, settings_.max_file_bytes,
        settings_.max_run_bytes);
    auto own = std::make_shared<intake::Intake>(intake::Intake{
        .store = intake_store_,
        .runs = runs_,
        .documents = documents_,
        .sink = std::move(sink),
        .submit = [worker = intake_processor_.get()](std::string_view tenant,
                                                     std::string_view arrival_id) { worker->submit(tenant, arrival_id); },
        .duplicate_key = intake::local_duplicate_key(installation_key(settings_.data_dir)),
        .held_apart = [this](std::string_view tenant, std::string_view kind, const RunMeta& meta,
                             std::string_view ref) { return workspace_->held_apart(tenant, kind, meta, ref); },
        .max_file = settings_.max_file_bytes});
    intake_processor_->set_intake(own.get());
    intake_ = std::move(own);
  }
  workspace_hooks_ = hosted_ ? hosted_->workspace_hooks() : std::move(options.workspace_hooks);
  books_->workspace = binderquill::over_workspace(*workspace_);
  books_->write_options.sync = options.state_sync;
  books_->write_options.link = options.state_link;
  books_->write_options.rename = options.state_rename;
  // Every harvest for a caller recounts the firm's receipts; readiness reads the counts back.
  workspace_->after_harvest.push_back([books = books_.get()](const Principal& who) { books->refresh_receipts(who); });
  workspace_->receipts_counts = [books = books_.get()](const std::string& tenant, const std::string& client_id) {
    return books->receipts_counts(tenant, client_id);
  };
  read_pages_ = std::move(options.read_pages);
  core_ = std::make_unique<ServiceCore>(ServiceCore{.config = settings_,
                                                    .runs = *runs_,
                                                    .documents = *documents_,
                                                    .retention = retention_,
                                                    .processor = *processor_,
                                                    .auth = *auth_,
                                                    .clients = *clients_,
                                                    .dist = resolved(settings_.frontend_dist),
                                                    .document_processor = *document_processor_,
                                                    .books = books_.get(),
                                                    .workspace = workspace_.get(),
                                                    .read_pages = read_pages_,
                                                    .data_private = stores_private({runs_.get(), documents_.get()})});
  // The seam's routes come first, so one of its own answers a path the service also serves.
  if (hosted_) hosted_->install(router_);
  // Set by the seam's install, so read only after it.
  if (hosted_) intake_hooks_ = hosted_->intake_hooks();
  add_settings_routes(router_, *core_, /*with_health=*/!hosted_);
  add_run_routes(router_, *core_);
  add_run_file_routes(router_, *core_);
  add_document_routes(router_, *core_);
  binderquill::mount(router_, settings_, *books_, *auth_);
  // The inbox's routes; the desktop's inbox has no edition hooks.
  intake::mount(router_, *intake_, *clients_, intake_hooks_.get(), *auth_, settings_.data_dir);
  coding_api::mount(router_, *core_, options.qb_transport);
  add_cheque_routes(router_, *core_);
  layers_ = std::move(options.layers);
  workspace::mount(*this, settings_, *workspace_);
  if (options.quickbooks_routes && !hosted_ && settings_.mode == MODE_DESKTOP)
    quickbooks_api::mount(router_, *core_, std::move(options.qb_transport));
  add_fallback_routes(router_, *core_);
  configure_transport(options.head_deadline);
}

Service::~Service() {
  {
    std::lock_guard hold(purge_mutex_);
    stopping_ = true;
  }
  purge_wake_.notify_all();
  if (purge_thread_.joinable()) purge_thread_.join();
  if (notify_thread_.joinable()) notify_thread_.join();
  if (intake_processor_) intake_processor_->shutdown();
  if (own_processor_) own_processor_->shutdown();
  if (own_document_processor_) own_document_processor_->shutdown();
}

void Service::configure_transport(std::chrono::milliseconds head_deadline) {
  server_ = std::make_unique<GatedServer>(policy_, head_deadline);
  // Every connection closes after its reply, so a refused body that was never
  // read can never be taken for the next request.
  server_->set_keep_alive_max_count(1);
  server_->set_payload_max_length(static_cast<std::size_t>(upload_limit_));
  // Address reuse for a quick restart, but not port sharing: the transport's
  // default would let another process bind the same port and take requests.
  server_->set_socket_options([](socket_t sock) {
    const int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server_->set_read_timeout(SOCKET_TIMEOUT_S);
  server_->set_write_timeout(SOCKET_TIMEOUT_S);
  // A stated length refused below is answered before any byte of the body is awaited.
  server_->set_body_judge([this](std::string_view method, std::string_view path,
                                 const std::optional<std::string>& length, bool chunked) {
    return !length_refusal(method, path, upload_limit_, length, chunked);
  });

  // The guard and the stated length, judged before any byte of the body is read.
  const auto refuse_early = [this](const httplib::Request& request, httplib::Response& response) {
    try {
      if (outer_) {
        if (auto reply = outer_layer_reply(request)) {
          response.status = reply->status;
          for (auto& [name, value] : reply->headers) response.set_header(name, value);
          response.body = std::move(reply->body);
          return true;
        }
      }
      auto refusal = guard_refusal(policy_, request.method, request.path, header_values(request, "Host"),
                                   header_values(request, "Origin"));
      if (!refusal)
        refusal = length_refusal(request.method, request.path, upload_limit_, header(request, "Content-Length"),
                                 request.has_header("Transfer-Encoding"));
      if (!refusal) return false;
      error_reply(response, refusal->status, refusal->detail);
    } catch (const std::exception& error) {
      crashed(response, error);
    }
    response.set_header("Connection", "close");
    return true;
  };
  server_->set_pre_routing_handler([refuse_early](const httplib::Request& request, httplib::Response& response) {
    return refuse_early(request, response) ? HandlerResponse::Handled : HandlerResponse::Unhandled;
  });
  // A client waiting for "100 Continue" gets the refusal instead.
  server_->set_expect_100_continue_handler([refuse_early](const httplib::Request& request, httplib::Response& response) {
    return refuse_early(request, response) ? response.status : 100;
  });

  const auto handle = [this](const httplib::Request& request, httplib::Response& response,
                             const httplib::ContentReader* body) {
    // The room an upload finds, taken before it writes anything: a write of it that
    // fails is judged against what it needed.
    const std::optional<UploadRoom> room = body != nullptr ? upload_room(request, settings_.data_dir) : std::nullopt;
    try {
      RequestContext context{.request = request,
                             .response = response,
                             .body = body,
                             .body_limit = body_limit(request.path, upload_limit_)};
      try {
        run_layers(context, 0);
      } catch (const HttpError& error) {
        if (lost_to_delete(request, error.status())) {
          error_reply(response, 404, clients::NO_CLIENT);
        } else {
          http_error_reply(response, error);
        }
      } catch (const InvalidRequest&) {
        error_reply(response, 400, NOT_READ);
      }
      guard_headers(response);
      compress_reply(request, response);
    } catch (const std::exception& error) {
      if (lost_to_delete(request, 500) || client_gone(error)) {
        error_reply(response, 404, clients::NO_CLIENT);
      } else if (const auto* unread = dynamic_cast<const DiskUnreadable*>(&error)) {
        // The disk failed to read what is there: nothing says it is gone, nor damaged.
        log_event(spdlog::level::warn, APP_LOGGER, "request_refused_unreadable",
                  {{"exception", LogId(exception_type_name(error))}, {"errno", unread->code()}});
        const auto* listed = dynamic_cast<const clients::ClientsUnreadable*>(&error);
        error_reply(response, 507,
                    listed != nullptr ? clients_unread_sentence(listed->ids()) : std::string(unread_sentence(request.path)));
      } else if (is_damaged_store(error) || dynamic_cast<const workspace::DamagedStateFile*>(&error) != nullptr) {
        damaged(response, request.path, error);
      } else if (const auto trouble = write_failure(error) ? storage_trouble(settings_.data_dir) : std::nullopt) {
        log_event(spdlog::level::warn, APP_LOGGER, "request_refused_storage",
                  {{"exception", LogId(exception_type_name(error))}});
        error_reply(response, 507, *trouble);
      } else if (const auto short_of = write_failure(error) && room ? upload_space_trouble(settings_.data_dir, room->bytes,
                                                                                          room->free)
                                                                    : std::nullopt) {
        // The disk takes writes again once the upload's copies are gone; what it
        // could not take was the upload.
        log_event(spdlog::level::warn, APP_LOGGER, "request_refused_storage",
                  {{"exception", LogId(exception_type_name(error))}});
        error_reply(response, 507, *short_of);
      } else if (const auto not_kept = not_kept_sentence(request.path, error)) {
        // The folder takes writes again, or never refused them: the disk refused or
        // did not confirm this write, and what it held before is kept.
        log_event(spdlog::level::warn, APP_LOGGER, "request_refused_storage",
                  {{"exception", LogId(exception_type_name(error))}});
        error_reply(response, 507, *not_kept);
      } else {
        crashed(response, error);
      }
    }
  };
  const auto without_body = [handle](const httplib::Request& request, httplib::Response& response) {
    handle(request, response, nullptr);
  };
  const auto with_body = [handle](const httplib::Request& request, httplib::Response& response,
                                  const httplib::ContentReader& reader) { handle(request, response, &reader); };
  // The transport only carries requests; every path is routed by the router.
  server_->Get(".*", without_body);
  server_->Options(".*", without_body);
  server_->Delete(".*", without_body);
  server_->Post(".*", with_body);
  server_->Put(".*", with_body);
  server_->Patch(".*", with_body);
  server_->Delete(".*", with_body);
  // The transport's own refusals (a request line it cannot parse) in the one shape.
  server_->set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& response) {
    // A reply handed over compressed is a body of known length, not an empty one.
    if (!response.body.empty() || response.content_length_ > 0) return HandlerResponse::Unhandled;
    error_reply(response, response.status, status_sentence(response.status));
    return HandlerResponse::Handled;
  }));
  server_->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    error_reply(response, 500, CRASHED);
  });
}

int Service::bind(const std::string& host, int port, std::optional<int> backlog) {
  const int bound = port == 0 ? server_->bind_to_any_port(host) : server_->bind_to_port(host, port) ? port : -1;
  // A free port chosen here is the service's own from now on: its origins and
  // Host names carry it.
  if (bound > 0) settings_.port = bound;
  if (bound > 0) server_->widen_backlog(backlog.value_or(SOMAXCONN));
  policy_ = GuardPolicy{.hosts = settings_.hosts(),
                        .origins = settings_.origins(),
                        .origin_exempt = hosted_ ? hosted_->origin_exempt() : std::vector<std::string>{}};
  return bound;
}

bool Service::lost_to_delete(const httplib::Request& request, int status) const {
  // A refusal of the request itself (its body, its rights) stands; so does what the
  // client's own delete says of itself.
  if (status != 409 && status < 500) return false;
  const std::optional<std::string> client_id = client_named(request.path);
  if (!client_id || (request.method == "DELETE" && request.path == "/api/clients/" + *client_id)) return false;
  try {
    (void)clients_->client_path(auth_->principal(request).tenant(), *client_id);
    return false;
  } catch (const clients::ClientError& error) {
    return error.what() == clients::NO_CLIENT;
  } catch (const std::exception&) {
    // No caller or no firm to look in: the failure is answered as it is.
    return false;
  }
}

void Service::add_layer(std::shared_ptr<RequestLayer> layer) {
  if (layers_fixed_) throw std::logic_error("the request layers are fixed once the service serves");
  layers_.push_back(std::move(layer));
}

void Service::run_layers(RequestContext& context, std::size_t at) const {
  if (at == layers_.size()) {
    router_.dispatch(context);
    return;
  }
  layers_[at]->handle(context, [this, at](RequestContext& inner) { run_layers(inner, at + 1); });
}

bool Service::serve() {
  layers_fixed_ = true;
  {
    std::lock_guard hold(purge_mutex_);
    if (stopping_) return true;
  }
  start_steps();
  listening_ = true;
  const bool served = server_->listen_after_bind();
  listening_ = false;
  server_->close_gate();
  stop_steps();
  return served;
}

void Service::stop() {
  {
    std::lock_guard hold(purge_mutex_);
    stopping_ = true;
  }
  purge_wake_.notify_all();
  // Until serve() has begun to listen, stopping the transport would be lost.
  while (listening_ && !server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_->stop();
}

bool Service::is_serving() const { return server_->is_running(); }

bool Service::workers_busy() const {
  return (intake_processor_ && intake_processor_->busy()) || (own_processor_ && own_processor_->busy()) ||
         (own_document_processor_ && own_document_processor_->busy());
}

bool Service::workers_idle() const {
  return (!intake_processor_ || intake_processor_->idle()) && (!own_processor_ || own_processor_->idle()) &&
         (!own_document_processor_ || own_document_processor_->idle());
}

std::optional<OuterReply> Service::outer_layer_reply(const httplib::Request& request) const {
  HeaderFields fields;
  for (const auto& [name, value] : request.headers) {
    // The transport's notes on the connection are no headers of the request.
    if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    fields.emplace_back(std::move(lower), value);
  }
  const std::size_t mark = request.target.find('?');
  const std::string_view query =
      mark == std::string::npos ? std::string_view() : std::string_view(request.target).substr(mark + 1);
  return outer_(OuterRequest{.method = request.method, .path = request.path, .query = query, .headers = fields});
}

void Service::guard_headers(httplib::Response& response) const {
  if (hosted_ && !response.has_header("Content-Security-Policy"))
    response.set_header("Content-Security-Policy", hosted_->content_security_policy());
  add_security_headers(response);
  if (hosted_ && !response.has_header("Strict-Transport-Security"))
    response.set_header("Strict-Transport-Security", std::string(STRICT_TRANSPORT_SECURITY));
}

void Service::start_steps() {
  if (hosted_) {
    // The hosted edition keeps its own house, its records included: it is only called.
    hosted_->sweep();
    purge_thread_ = spawn_thread([this] { purge_loop(); });
    notify_thread_ = spawn_thread([this] { notify_loop(); });
    return;
  }
  // Once a start: the disk keeps no permissions, so nothing keeps other users out.
  if (!core_->data_private) log_event(spdlog::level::warn, APP_LOGGER, "data_folder_not_private", {});
  // A process killed mid-write leaves temporary files of writes it never finished.
  // A run whose record does not read stays on disk as it is, out of every listing;
  // each start names it once, so a person can look at it.
  // Each run's record is read once for the whole start.
  workspace::StoredRuns listed;
  for (const auto& [store, kind] : {std::pair{runs_.get(), "runs"}, std::pair{documents_.get(), "documents"}}) {
    TidiedStore tidied = store->tidy_at_start();
    for (const std::string& folder : tidied.unreadable)
      log_event(spdlog::level::warn, APP_LOGGER, "run_record_unreadable",
                {{"store", LogId(kind)}, {"folder", LogId(folder)}});
    (store == runs_.get() ? listed.runs : listed.batches) = std::move(tidied.runs);
  }
  (void)remove_stale_temporaries(settings_.data_dir);
  (void)clients_->remove_unfinished();
  (void)intake_store_->tidy_at_start();
  // A reopen the disk took half: what arrived while the month was locked counts now.
  workspace_->release_unlocked_holds();
  const std::string setting = retention_.get();
  // A month-end record outlives its run: what the sweep removes is recorded first.
  workspace_->harvest_all(listed);
  for (const auto& [store, runs] : {std::pair{runs_.get(), &listed.runs}, std::pair{documents_.get(), &listed.batches}}) {
    (void)sweep(*store, setting, {.closing = setting == RETENTION_ON_CLOSE, .runs = runs});
  }
  // A run still waiting or in progress lost its job with the previous process.
  record_interrupted(listed);
  // Inbox items whose claim died with its process are offered again at once, not after
  // the hourly recovery has found them old enough.
  (void)intake::recover_abandoned(*intake_store_);
  // Uploads staged by a process that ended mid-request.
  std::error_code ignored;
  fs::remove_all(settings_.data_dir / "staging", ignored);
  purge_thread_ = spawn_thread([this] { purge_loop(); });
}

void Service::record_interrupted() {
  if (hosted_) return;
  record_interrupted(workspace::StoredRuns{.runs = runs_->all_runs(), .batches = documents_->all_runs()});
}

void Service::record_interrupted(const workspace::StoredRuns& listed) {
  if (hosted_) return;
  std::vector<RunMeta> read_again;
  for (const auto& [store, kind] : {std::pair{runs_.get(), "runs"}, std::pair{documents_.get(), "documents"}}) {
    const bool batches = store == documents_.get();
    for (const RunMeta& seen : batches ? listed.batches : listed.runs) {
      if (seen.status != STATUS_QUEUED && seen.status != STATUS_PROCESSING) continue;
      // Read again: the sweep since the listing may have removed it.
      std::optional<RunMeta> again = store->meta(seen.owner, seen.run_id);
      if (!again) continue;
      RunMeta meta = std::move(*again);
      if (meta.status != STATUS_QUEUED && meta.status != STATUS_PROCESSING) continue;
      // A batch read before and queued again for a person's answer keeps its result: it is
      // done where that result was read with the answers its books hold, else read again.
      const bool whole = store->result_whole(meta);
      if (batches && whole && !answers_kept(*store, meta)) {
        meta.status = std::string(STATUS_QUEUED);
        meta.error = std::nullopt;
        meta.files_done = 0;
        meta.pages_read = 0;
        store->update(meta);
        read_again.push_back(std::move(meta));
        continue;
      }
      if ((meta.status == STATUS_PROCESSING || batches) && whole) {
        // Read whole, its result written and marked, only its last record was lost (or a
        // batch queued again whose result was read with its answers): the result and its
        // mark are the record's evidence.
        meta.status = std::string(STATUS_DONE);
        meta.error = std::nullopt;
        log_event(spdlog::level::info, APP_LOGGER, "run_done_from_disk",
                  {{"store", LogId(kind)}, {"folder", LogId(meta.run_id)}});
      } else {
        meta.status = std::string(STATUS_FAILED);
        meta.error = std::string(INTERRUPTED);
      }
      store->update(meta);
    }
  }
  for (const RunMeta& meta : read_again) own_document_processor_->submit(meta);
}

void Service::stop_steps() {
  {
    std::lock_guard hold(purge_mutex_);
    stopping_ = true;
  }
  purge_wake_.notify_all();
  if (purge_thread_.joinable()) purge_thread_.join();
  if (notify_thread_.joinable()) notify_thread_.join();
  if (hosted_) {
    hosted_->shutdown();
    return;
  }
  // The inbox's worker first, as it feeds the others; the document batches last.
  intake_processor_->shutdown();
  own_processor_->shutdown();
  own_document_processor_->shutdown();
  const std::string setting = retention_.get();
  if (setting != RETENTION_ON_CLOSE) return;
  workspace_->harvest_all();
  (void)sweep(*runs_, setting, {.closing = true});
  (void)sweep(*documents_, setting, {.closing = true});
}

bool Service::pause(std::chrono::seconds seconds) {
  std::unique_lock hold(purge_mutex_);
  return !purge_wake_.wait_for(hold, seconds, [this] { return stopping_; });
}

void Service::purge_loop() {
  // Each step on its own: one that fails is logged and the others, and later passes, still run.
  const auto step = [](const std::function<void()>& body) {
    try {
      body();
    } catch (const std::exception& error) {
      log_event(spdlog::level::warn, APP_LOGGER, "purge_step_failed",
                {{"exception", LogId(exception_type_name(error))}});
    }
  };
  while (pause(std::chrono::seconds(settings_.purge_interval_s))) {
    if (hosted_) {
      step([this] { hosted_->sweep(); });
      continue;
    }
    // A month-end record outlives its run: what the sweeps remove is recorded first.
    workspace_->harvest_all();
    step([this] { (void)sweep(*runs_, retention_.get()); });
    step([this] { (void)sweep(*documents_, retention_.get()); });
    step([this] { sweep_local_intake(retention_.get()); });
  }
}

void Service::sweep_local_intake(const std::string& retention) {
  const std::optional<std::chrono::seconds> window = max_age(retention);
  (void)intake::sweep_items(*intake_store_, [window](const intake::IntakeItem&) { return window; });
  (void)intake::recover_interrupted(*intake_store_);
}

void Service::notify_loop() {
  try {
    while (pause(std::chrono::seconds(NOTIFY_INTERVAL_S))) hosted_->notify();
  } catch (const std::exception&) {
  }
}

}  // namespace cw
