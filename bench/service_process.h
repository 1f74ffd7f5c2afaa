#pragma once
// What the benches that drive `cobblewhistle serve` as a whole process share: the
// program, a child started quietly with variables of its own, the wait for its
// health route, and one upload followed to its end. The including target defines
// CW_PROGRAM_PATH.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <httplib.h>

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

}  // namespace cw::bench
