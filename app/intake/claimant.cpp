#include "app/intake/claimant.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace cw::intake {
namespace {

std::string first_line(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

struct ProcessStat {
  char state = '?';
  std::string started;
};

// "/proc/<pid>/stat": the command name sits in parentheses and may itself hold spaces
// and parentheses, so the fields are counted from the last ')'.
std::optional<ProcessStat> process_stat(std::int64_t pid) {
  const std::string line = first_line("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  std::vector<std::string> after;
  for (std::string field; fields >> field;) after.push_back(field);
  // After the name: state, then 18 fields, then the start time.
  if (after.size() < 20 || after[0].size() != 1) return std::nullopt;
  return ProcessStat{.state = after[0][0], .started = after[19]};
}

}  // namespace

// Read each time rather than kept: a forked child is a process of its own.
Claimant this_process() {
  const std::int64_t pid = ::getpid();
  const auto stat = process_stat(pid);
  return Claimant{.pid = pid,
                  .started = stat ? stat->started : std::string(),
                  .boot = first_line("/proc/sys/kernel/random/boot_id")};
}

bool is_running(const Claimant& claimant) {
  if (claimant.pid <= 0 || claimant.started.empty() || claimant.boot != this_process().boot) return false;
  const auto stat = process_stat(claimant.pid);
  return stat && stat->started == claimant.started && stat->state != 'Z' && stat->state != 'X';
}

Json claimant_json(const Claimant& claimant) {
  Json out = Json::object();
  out["pid"] = claimant.pid;
  out["started"] = claimant.started;
  out["boot"] = claimant.boot;
  return out;
}

std::optional<Claimant> claimant_from_json(const Json& data) {
  if (!data.is_object()) return std::nullopt;
  const auto pid = data.find("pid");
  const auto started = data.find("started");
  const auto boot = data.find("boot");
  if (pid == data.end() || !pid->is_number_integer() || started == data.end() || !started->is_string() ||
      boot == data.end() || !boot->is_string())
    return std::nullopt;
  return Claimant{
      .pid = pid->get<std::int64_t>(), .started = started->get<std::string>(), .boot = boot->get<std::string>()};
}

}  // namespace cw::intake
