#pragma once
// The local service: the stores, the run processor and the routes of one
// installation, served over HTTP on the loopback address. Every request passes
// the same chain: the crash layer, the Host and Origin guard, the body limit,
// the error handlers, then the routes in order.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/binderquill/binderquill.h"
#include "app/service/auth.h"
#include "app/service/guards.h"
#include "app/service/head_gate.h"
#include "app/service/hosted.h"
#include "app/intake/local_processor.h"
#include "app/intake/seams.h"
#include "app/intake/store.h"
#include "app/service/layers.h"
#include "app/quickbooks_api/quickbooks_api.h"
#include "app/service/outer_layer.h"
#include "app/service/router.h"
#include "app/service/service_core.h"
#include "app/service/settings.h"
#include "app/store/processor.h"
#include "app/store/retention.h"
#include "app/store/run_store.h"
#include "app/workspace/hooks.h"
#include "app/workspace/workspace.h"
#include "engine/core/atomic_file.h"

namespace httplib {
struct Request;
struct Response;
}

namespace cw {

class GatedServer;

struct ServiceOptions {
  // The run store; a local store on the settings' run folder when none.
  std::shared_ptr<RunStore> store = nullptr;
  // The store of document batches; a local store on the data folder's "documents"
  // folder when none.
  std::shared_ptr<RunStore> documents = nullptr;
  // The caller-identity provider; the one local user when none.
  std::shared_ptr<AuthProvider> auth = nullptr;
  // The engine the processor runs; the real one when empty.
  EngineStep engine = {};
  // The reader of the document-batch worker; the document reader when empty.
  DocumentReader document_reader = {};
  // The intake store; a local one in the data folder's "intake" folder when none.
  std::shared_ptr<intake::LocalIntakeStore> intake_store = nullptr;
  // The hosted edition's seam; its stores, provider and processor are used, and
  // `store`, `documents`, `auth` and `engine` are not.
  std::shared_ptr<Hosted> hosted = nullptr;
  // The layer outside the service's own; none when empty.
  OuterLayer outer = {};
  // Time a connection has to send its whole request head.
  std::chrono::milliseconds head_deadline = HEAD_DEADLINE;
  // The QuickBooks Desktop connection the routes make; the request processor
  // when empty.
  quickbooks_api::TransportFactory qb_transport = {};
  // Mounts the routes that post into the open company file (desktop mode only).
  // Set beside a layer that lets only the person at this desktop through; left
  // unset under `serve`, where any local process could reach them.
  bool quickbooks_routes = false;
  // Request layers ahead of the workspace's, outermost first.
  std::vector<std::shared_ptr<RequestLayer>> layers = {};
  // What the hosted edition adds to the workspace; the seam's when it has one.
  std::shared_ptr<workspace::Hooks> workspace_hooks = nullptr;
  // The receipt-matching policy file the document books load; the one shipped
  // beside the program when empty.
  std::filesystem::path matching_policy = {};
  // Reads a statement's pages by OCR for the cheque captions of a refused text
  // layer; the first OCR engine when empty.
  PageReader read_pages = {};
  // Syncs each file of the clients, of month-end and of the books, and each folder
  // that holds one, as it is written; fsync when empty. Tests stand in for a disk that does not confirm a write.
  std::function<int(int descriptor)> state_sync = {};
  // Keeps the old text of each of those files under a second name while it is replaced;
  // link when empty. Tests stand in for a filesystem without hard links.
  LinkCall state_link = {};
  // Moves each of those files into place; std::filesystem::rename when empty. Tests
  // stand in for a disk whose rename is no atomic replace.
  RenameCall state_rename = {};
  // Sets the run stores' folders owner-only; chmod when empty. Tests stand in for a
  // disk that keeps no permissions.
  ChmodCall folder_chmod = {};
};

// Seconds between two calls of the hosted seam's notify.
inline constexpr int NOTIFY_INTERVAL_S = 60;

class Service {
 public:
  // Builds the stores and the processor; nothing is served yet. Throws what the
  // stores or the installation key throw.
  explicit Service(Settings settings, ServiceOptions options = {});
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  const Settings& settings() const { return settings_; }
  RunStore& runs() { return *runs_; }
  RunStore& documents() { return *documents_; }
  intake::LocalIntakeStore& intake_store() { return *intake_store_; }
  // The inbox: the service's own, or the hosted seam's.
  const intake::Intake* intake() const { return intake_.get(); }
  clients::ClientStore& clients() { return *clients_; }
  workspace::Workspace& workspace() { return *workspace_; }
  Processor& processor() { return *processor_; }
  DocumentProcessor& document_processor() { return *document_processor_; }
  binderquill::Binderquill& books() { return *books_; }

  // Puts the routes ahead of every route present, in their order; before serve().
  void prepend_routes(Router routes) { router_.prepend(std::move(routes)); }
  // The routing, for a module that mounts its routes while the service is assembled.
  Router& router() { return router_; }
  // Appends an innermost request layer; std::logic_error once serve() has begun.
  void add_layer(std::shared_ptr<RequestLayer> layer);
  // Whether the chain of request layers is fixed (serve() has begun).
  bool layers_fixed() const { return layers_fixed_; }
  const AuthProvider& auth() const { return *auth_; }
  // The hosted edition's workspace hooks; none on the desktop.
  workspace::Hooks* workspace_hooks() const { return workspace_hooks_.get(); }
  // Binds the listening socket (port 0: a free one) and returns the port.
  // `backlog` is how many connections may queue for the gate; none: the
  // system's largest.
  int bind(const std::string& host, int port, std::optional<int> backlog = std::nullopt);
  // Runs the start steps, serves until stop(), then runs the stop steps.
  // Returns false when the server could not serve.
  bool serve();
  // Makes serve() return; callable from any thread, also before serve() begins.
  void stop();
  // Whether requests are being answered.
  bool is_serving() const;
  // Whether a run, a batch or an inbox arrival is being worked on now: after a stop,
  // the work that goes on to its end.
  bool workers_busy() const;
  // Whether no run, batch or inbox arrival is being worked on or waiting to be: the
  // service writes nothing more until it is asked again.
  bool workers_idle() const;
  // Every run and document batch still waiting or being read recorded as failed,
  // interrupted: for a process that ends without waiting for its workers.
  void record_interrupted();

 private:
  void configure_transport(std::chrono::milliseconds head_deadline);
  // Whether a request on one of the caller's clients that failed with `status` lost a
  // race with the client's delete: its files went from under it, which is no fault of
  // the disk nor of the files, and the client not being there is what is true.
  bool lost_to_delete(const httplib::Request& request, int status) const;
  void start_steps();
  // The same over the runs and batches as the start listed them.
  void record_interrupted(const workspace::StoredRuns& listed);
  void stop_steps();
  void purge_loop();
  // Removes intake items past the retention window, then refuses interrupted ones.
  void sweep_local_intake(const std::string& retention);
  void notify_loop();
  // Waits the pause; false when the service is stopping.
  bool pause(std::chrono::seconds seconds);
  // The layers from `at` inward, then the routing.
  void run_layers(RequestContext& context, std::size_t at) const;
  std::optional<OuterReply> outer_layer_reply(const httplib::Request& request) const;
  // The headers the guard puts on every reply that passes back through it.
  void guard_headers(httplib::Response& response) const;

  Settings settings_;
  std::shared_ptr<Hosted> hosted_;
  OuterLayer outer_;
  std::shared_ptr<RunStore> runs_;
  std::shared_ptr<RunStore> documents_;
  // The inbox's store: the hosted seam's intake's with the seam.
  std::shared_ptr<intake::LocalIntakeStore> intake_store_;
  RetentionSettings retention_;
  std::unique_ptr<clients::ClientStore> clients_;
  // What the workspace reads of the inbox.
  std::unique_ptr<workspace::IntakeSource> inbox_links_;
  std::unique_ptr<workspace::Workspace> workspace_;
  std::shared_ptr<AuthProvider> auth_;
  // The local engine worker; none with the hosted seam.
  std::unique_ptr<Processor> own_processor_;
  Processor* processor_;
  // The local document-batch worker; none with the hosted seam.
  std::unique_ptr<DocumentProcessor> own_document_processor_;
  DocumentProcessor* document_processor_;
  // The inbox and its worker, which feeds the two workers above: stopped first. With
  // the hosted seam the inbox is the seam's, worked on by its worker, and there is none here.
  std::shared_ptr<const intake::Intake> intake_;
  std::unique_ptr<intake::LocalProcessor> intake_processor_;
  // What the hosted edition adds around the inbox routes; none on the desktop.
  std::shared_ptr<intake::Hooks> intake_hooks_;
  // The document books service; the service does not start without its data files.
  std::unique_ptr<binderquill::Binderquill> books_;
  PageReader read_pages_;
  std::unique_ptr<ServiceCore> core_;
  Router router_;
  std::vector<std::shared_ptr<RequestLayer>> layers_;
  std::atomic<bool> layers_fixed_ = false;
  std::shared_ptr<workspace::Hooks> workspace_hooks_;
  std::int64_t upload_limit_;
  // Fixed when the port is bound, before the first request.
  GuardPolicy policy_;
  std::unique_ptr<GatedServer> server_;

  std::mutex purge_mutex_;
  std::condition_variable purge_wake_;
  bool stopping_ = false;
  std::atomic<bool> listening_ = false;
  std::thread purge_thread_;
  std::thread notify_thread_;
};

}  // namespace cw
