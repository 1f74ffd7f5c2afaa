#pragma once
// A real service on 127.0.0.1 and a free port, in its own data folder, with an
// engine step that answers a stored run-result, and a raw HTTP client for the
// requests an ordinary client would never send.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "app/service/service.h"
#include "app/service/settings.h"
#include "engine/core/json.h"

namespace cw::service_test {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            ("cw-service-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
             std::to_string(::getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string read_text(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

// Every file under the folder, hidden ones too, by its path inside it, with its bytes.
inline std::map<std::string, std::string> files_under(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = read_text(entry.path());
  return files;
}

// The paths of the files added, gone or changed between two such listings.
inline std::vector<std::string> files_changed(const std::map<std::string, std::string>& before,
                                              const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [path, bytes] : before) {
    const auto found = after.find(path);
    if (found == after.end() || found->second != bytes) changed.push_back(path);
  }
  for (const auto& [path, bytes] : after)
    if (!before.contains(path)) changed.push_back(path);
  return changed;
}

// The run-result the wire format's own golden run wrote.
inline std::string golden_result() { return read_text(CW_WIRE_GOLDEN_DIR "/result.json"); }

inline Settings test_settings(const fs::path& root, int port = 8765) {
  return Settings{.mode = "desktop",
                  .host = "127.0.0.1",
                  .port = port,
                  .data_dir = root / "data",
                  .frontend_dist = root / "dist",
                  .max_files = 50,
                  .max_file_bytes = 50LL << 20,
                  .max_run_bytes = 500LL << 20,
                  .default_retention = "7_days",
                  .purge_interval_s = 3600,
                  .mask = false};
}

// An engine step that reads nothing and answers the golden run, counting two pages.
inline EngineOutput golden_engine(const std::vector<InputDocument>&, const Bytes&, const PageListener& on_page) {
  on_page();
  on_page();
  return EngineOutput{.result_json = golden_result(), .statement_count = 3};
}

struct Reply {
  int status = 0;
  // Header names lower-cased.
  std::multimap<std::string, std::string> headers;
  std::string body;
  bool has(const std::string& name) const { return headers.count(name) > 0; }
  std::string header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
  }
  Json json() const { return parse_json(body); }
};

// Sends the bytes as they are and reads the reply until the server closes.
inline Reply raw_request(int port, const std::string& bytes) {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  timeval timeout{.tv_sec = 5, .tv_usec = 0};
  ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(sock);
    return {};
  }
  (void)::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string received;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::recv(sock, buffer, sizeof buffer, 0);
    if (count <= 0) break;
    received.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(sock);
  Reply reply;
  const auto head_end = received.find("\r\n\r\n");
  if (head_end == std::string::npos) return reply;
  std::istringstream head(received.substr(0, head_end));
  std::string line;
  std::getline(head, line);
  if (line.size() >= 12) reply.status = std::stoi(line.substr(9, 3));
  while (std::getline(head, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    reply.headers.emplace(name, line.substr(line.find_first_not_of(' ', colon + 1)));
  }
  reply.body = received.substr(head_end + 4);
  return reply;
}

inline Reply from_result(const httplib::Result& result) {
  Reply reply;
  if (!result) return reply;
  reply.status = result->status;
  for (const auto& [name, value] : result->headers) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    reply.headers.emplace(lower, value);
  }
  reply.body = result->body;
  return reply;
}

struct Part {
  std::string name;
  std::string content;
  std::string filename = {};
};

inline httplib::MultipartFormDataItems form(const std::vector<Part>& parts) {
  httplib::MultipartFormDataItems items;
  for (const Part& part : parts)
    items.push_back({.name = part.name, .content = part.content, .filename = part.filename,
                     .content_type = part.filename.empty() ? "" : "application/octet-stream"});
  return items;
}

// The service started on a free port for the test's life.
class ServiceFixture : public ::testing::Test {
 protected:
  void start(const std::function<void(Settings&)>& adjust = {}, EngineStep engine = golden_engine) {
    settings_ = test_settings(folder_.path());
    if (adjust) adjust(settings_);
    service_ = std::make_unique<Service>(settings_,
                                         ServiceOptions{.store = store_,
                                                        .documents = documents_store_,
                                                        .engine = std::move(engine),
                                                        .document_reader = document_reader_,
                                                        .outer = outer_,
                                                        .head_deadline = head_deadline_,
                                                        .qb_transport = qb_transport_,
                                                        .quickbooks_routes = quickbooks_routes_,
                                                        .read_pages = read_pages_,
                                                        .state_sync = state_sync_,
                                                        .state_link = state_link_,
                                                        .state_rename = state_rename_,
                                                        .folder_chmod = folder_chmod_});
    if (before_serve_) before_serve_(*service_);
    port_ = service_->bind("127.0.0.1", 0);
    ASSERT_GT(port_, 0);
    server_thread_ = std::thread([this] { service_->serve(); });
    for (int wait = 0; wait < 500 && !service_->is_serving(); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(service_->is_serving());
  }
  void stop() {
    if (!service_) return;
    service_->stop();
    if (server_thread_.joinable()) server_thread_.join();
  }
  void TearDown() override {
    stop();
    service_.reset();
  }

  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

  httplib::Client client() const {
    httplib::Client made("127.0.0.1", port_);
    made.set_connection_timeout(5);
    // A route that reads pages with the real OCR engines can take tens of seconds on a
    // loaded machine; the bound is only for a service that never answers.
    made.set_read_timeout(120);
    made.set_write_timeout(10);
    made.set_default_headers({{"Origin", origin()}});
    return made;
  }
  Reply get(const std::string& path) const { return from_result(client().Get(path.c_str())); }
  Reply del(const std::string& path) const { return from_result(client().Delete(path.c_str())); }
  Reply put_json(const std::string& path, const std::string& body) const {
    return from_result(client().Put(path.c_str(), body, "application/json"));
  }
  Reply upload(const std::vector<Part>& parts) const { return from_result(client().Post("/api/runs", form(parts))); }

  // Waits until the service has no run, batch or arrival to work on, so it writes
  // nothing more into the data folder unasked.
  void settle() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!service_->workers_idle()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the service's work did not settle";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // Polls the run's progress until it is done or failed.
  Json wait_for_run(const std::string& run_id) const {
    // Generous: a run on the real engine is slow on a machine busy with other tests.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Json progress;
    do {
      progress = get("/api/runs/" + run_id + "/progress").json();
      if (progress["status"] == "done" || progress["status"] == "failed") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return progress;
  }

  // The inbox's items once none is reading: an arrival is read on a worker that writes
  // the store as it goes.
  Json settled_inbox(std::chrono::seconds limit = std::chrono::seconds(240)) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    Json items;
    do {
      items = get("/api/intake").json()["items"];
      if (std::none_of(items.begin(), items.end(), [](const Json& view) { return view["status"] == "reading"; }))
        return items;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    ADD_FAILURE() << "still reading: " << items.dump();
    return items;
  }

  TempFolder folder_;
  std::chrono::milliseconds head_deadline_ = HEAD_DEADLINE;
  OuterLayer outer_ = {};
  quickbooks_api::TransportFactory qb_transport_ = {};
  bool quickbooks_routes_ = false;
  // The document-batch worker's reader; the real document reader when empty.
  DocumentReader document_reader_ = {};
  // The OCR of a refused text layer's cheque captions; the first OCR engine when empty.
  PageReader read_pages_ = {};
  // The stores of runs and of document batches; local ones in the data folder when none.
  std::shared_ptr<RunStore> store_ = nullptr;
  std::shared_ptr<RunStore> documents_store_ = nullptr;
  // Syncs the clients' and month-end's files as they are written; fsync when empty.
  std::function<int(int descriptor)> state_sync_ = {};
  // Keeps their old texts by a second name while they are replaced; link when empty.
  LinkCall state_link_ = {};
  // Moves them into place; std::filesystem::rename when empty.
  RenameCall state_rename_ = {};
  // Sets the run stores' folders owner-only; chmod when empty.
  ChmodCall folder_chmod_ = {};
  // Runs on the new service before it binds and serves.
  std::function<void(Service&)> before_serve_ = {};
  Settings settings_ = test_settings("/");
  std::unique_ptr<Service> service_;
  std::thread server_thread_;
  int port_ = 0;
};

}  // namespace cw::service_test
