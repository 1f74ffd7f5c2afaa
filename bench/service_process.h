#pragma once
// What the benches that drive `cobblewhistle serve` as a whole process share: the
// program, a child started quietly with variables of its own, the wait for its
// health route, one upload followed to its end, and the stored result it leaves. The
// including target defines CW_PROGRAM_PATH.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include "app/store/run_store.h"
#include "engine/core/atomic_file.h"
#include "engine/core/json.h"

extern char** environ;

namespace cw::bench {

// Another build named by CW_BENCH_PROGRAM, so two builds are compared on one machine.
inline std::string program() {
  const char* other = std::getenv("CW_BENCH_PROGRAM");
  return other != nullptr ? other : CW_PROGRAM_PATH;
}

// `args` started with this process's variables and `extra_environment`, its output
// thrown away; its pid, or 0 when it could not start.
inline pid_t spawn(std::vector<std::string> args, const std::vector<std::string>& extra_environment) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
  variables.insert(variables.end(), extra_environment.begin(), extra_environment.end());
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Whether the service came up and answers its health route within about 10 s.
inline bool answers(httplib::Client& client) {
  for (int wait = 0; wait < 200; ++wait) {
    const auto health = client.Get("/api/health");
    if (health && health->status == 200) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The upload until its run is done, its progress asked every `poll`; the run's id, or
// empty when the upload was refused or the run failed.
inline std::string run_to_end(httplib::Client& client, const std::string& pdf, std::chrono::milliseconds poll) {
  httplib::MultipartFormDataItems form = {
      {.name = "files", .content = pdf, .filename = "statement.pdf", .content_type = "application/pdf"},
      {.name = "currency", .content = "CAD", .filename = "", .content_type = ""}};
  const auto created = client.Post("/api/runs", form);
  if (!created || created->status != 201) return {};
  const std::string run_id = cw::parse_json(created->body)["run_id"].get<std::string>();
  std::string status;
  while (status != "done" && status != "failed") {
    std::this_thread::sleep_for(poll);
    const auto meta = client.Get(("/api/runs/" + run_id + "/progress").c_str());
    if (meta && meta->status == 200) status = cw::parse_json(meta->body).value("status", "");
  }
  return status == "done" ? run_id : std::string();
}

// A client of the service on `port`, patient with long requests, sending the
// service's own origin.
inline httplib::Client client_at(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(600);
  client.set_write_timeout(600);
  client.set_default_headers({{"Origin", "http://127.0.0.1:" + std::to_string(port)}});
  return client;
}

// `cobblewhistle serve` over `data` on the port after `port`, which it moves on to: a
// service just stopped may still hold its own.
inline pid_t serve_next(const std::filesystem::path& data, int& port) {
  ++port;
  return spawn({program(), "serve"}, {"QZ_DATA_DIR=" + data.string(), "QZ_PORT=" + std::to_string(port)});
}

inline void stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// The stored result of `pdf` read by a service over `scratch` on the next port; empty
// when the run did not finish.
inline std::string result_read(const std::filesystem::path& scratch, int& port, const std::string& pdf) {
  const pid_t pid = serve_next(scratch, port);
  httplib::Client client = client_at(port);
  std::string text;
  if (pid > 0 && answers(client)) {
    const std::string run_id = run_to_end(client, pdf, std::chrono::milliseconds(100));
    if (!run_id.empty()) text = cw::read_file(scratch / "runs" / run_id / "result.json");
  }
  stop(pid);
  return text;
}

// `bytes` as an upload's stream gives them, piece by piece.
inline cw::ByteStream bytes_of(std::string bytes) {
  auto left = std::make_shared<std::string>(std::move(bytes));
  return [left](std::size_t max_bytes) {
    std::string piece = left->substr(0, max_bytes);
    left->erase(0, piece.size());
    return piece;
  };
}

}  // namespace cw::bench
