#include "desktop/diagnostics_report.h"

#include <sys/utsname.h>

#include <deque>
#include <mutex>
#include <optional>

#include "engine/core/atomic_file.h"
#include "engine/core/hashing.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

std::mutex pending_lock;
std::optional<std::string> pending_id;

std::size_t measured_size(const Json& report) {
  // ASCII with \u escapes, ", " and ": ": the length in characters is the size in bytes.
  return dumps(report).size();
}

}  // namespace

std::string scrub(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    std::size_t digits = 0;
    for (;;) {
      if (end >= text.size()) break;
      const auto [code_point, length] = decode_utf8(text, end);
      if (!is_decimal(code_point)) break;
      end += length;
      ++digits;
    }
    if (digits >= 4) {
      out.push_back('#');
      pos = end;
    } else if (digits > 0) {
      out.append(text.substr(pos, end - pos));
      pos = end;
    } else {
      const std::size_t length = decode_utf8(text, pos).second;
      out.append(text.substr(pos, length));
      pos += length;
    }
  }
  return out;
}

std::string new_report_id() {
  // 256 is a multiple of 32: five bits of each byte draw one character uniformly.
  const Bytes drawn = random_bytes(REPORT_ID_LENGTH);
  std::string id;
  for (const std::uint8_t byte : drawn) id.push_back(REPORT_ID_ALPHABET[byte & 31]);
  return id;
}

std::string pending_report_id() {
  std::lock_guard hold(pending_lock);
  if (!pending_id) pending_id = new_report_id();
  return *pending_id;
}

void report_sent() {
  std::string next = new_report_id();
  std::lock_guard hold(pending_lock);
  pending_id = std::move(next);
}

std::string platform_description() {
  utsname name{};
  if (::uname(&name) != 0) return "unknown";
  return std::string(name.sysname) + "-" + name.release + "-" + name.version + "-" + name.machine;
}

Json diagnostics_report(const std::filesystem::path& data_dir, std::string_view version) {
  std::vector<std::string> lines;
  try {
    // Bytes that are not UTF-8 become U+FFFD.
    lines = split_lines(from_code_points(to_code_points(read_file(log_path(data_dir)))));
  } catch (const std::exception&) {
    // A missing or unreadable log gives a report without log lines.
  }
  const std::string head = "report_id=" + pending_report_id();
  std::deque<std::string> tail;
  const std::size_t from = lines.size() > TAIL_LINES - 1 ? lines.size() - (TAIL_LINES - 1) : 0;
  for (std::size_t index = from; index < lines.size(); ++index)
    tail.push_back(first_code_points(scrub(lines[index]), LINE_CHARS));

  Json report = Json::object();
  report["app_version"] = std::string(version);
  report["windows"] = scrub(platform_description());
  const auto with_tail = [&] {
    Json entries = Json::array({head});
    for (const std::string& line : tail) entries.push_back(line);
    report["log_tail"] = std::move(entries);
  };
  with_tail();
  // The oldest lines go first; the head line always stays.
  while (!tail.empty() && measured_size(report) > MAX_REPORT_BYTES) {
    tail.pop_front();
    with_tail();
  }
  return report;
}

}  // namespace cw
