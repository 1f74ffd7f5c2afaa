/*
 * Shapes what the service says about uploads and runs: a display name and extension cut from an
 * upload's raw file name, and the JSON for a run's summary and its progress. The two run builders
 * take a mask flag that replaces file names with numbered ones, and the summary also replaces
 * account numbers. The summary reads the stored result only for a finished run, while progress is
 * worked out from the run's metadata alone.
 */
#include "app/service/bodies.h"

#include <algorithm>
#include <vector>

#include "app/store/mask.h"
#include "app/store/run_ids.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

constexpr std::size_t NAME_MAX_CHARS = 255;

// An account's label in the list's own words: institution, product in lower case and
// masked account, each that is not empty, one space between.
std::string account_label(const SummaryAccount& account) {
  std::string label;
  for (const std::string& part : {account.institution, to_lower(account.product), account.account}) {
    if (part.empty()) continue;
    if (!label.empty()) label += ' ';
    label += part;
  }
  return label;
}

Json part_or_null(const std::string& part) { return part.empty() ? Json(nullptr) : Json(part); }

}  // namespace

// Keeps the last real path component. "C:\docs\jan.pdf" becomes "C:/docs/jan.pdf", loses "C:" and
// ends as "jan.pdf". The fallback is returned when nothing is left, as for a missing name or one
// of only slashes.
std::string upload_display_name(const std::optional<std::string>& raw, std::string_view fallback) {
  std::string text = raw.value_or("");
  std::replace(text.begin(), text.end(), '\\', '/');
  // A drive ("C:") or a network share ("//server/share") is not part of the name.
  std::string_view rest = text;
  if (rest.starts_with("//")) {
    // In "//srv/share/a.pdf" the search from 2 passes the leading slashes, and the rest becomes
    // "/a.pdf". A bare "//srv/share" leaves nothing, so the share is never taken for a file name.
    const auto server_end = rest.find('/', 2);
    const auto share_end = server_end == std::string_view::npos ? server_end : rest.find('/', server_end + 1);
    rest = share_end == std::string_view::npos ? std::string_view() : rest.substr(share_end);
  } else if (rest.size() >= 2 && rest[1] == ':') {
    rest = rest.substr(2);
  }
  std::string last;
  std::size_t start = 0;
  // The bound includes the end, so a trailing slash gives one last empty component, which is
  // skipped: "a/b/" yields "b".
  while (start <= rest.size()) {
    const auto slash = rest.find('/', start);
    const auto end = slash == std::string_view::npos ? rest.size() : slash;
    const std::string_view component = rest.substr(start, end - start);
    if (!component.empty() && component != ".") last = std::string(component);
    start = end + 1;
  }
  // The limit counts code points, not bytes, so the cut cannot split a multi-byte character.
  std::u32string chars = to_code_points(strip(last));
  if (chars.size() > NAME_MAX_CHARS) chars.resize(NAME_MAX_CHARS);
  const std::string name = from_code_points(chars);
  return name.empty() ? std::string(fallback) : name;
}

std::string upload_extension(std::string_view name) {
  const auto dot = name.rfind('.');
  // A leading dot alone or a final dot gives no extension: ".pdf" and "a." return empty, "a.b.PDF"
  // returns ".pdf".
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return {};
  return to_lower(name.substr(dot));
}

Json utc_or_null(std::string_view local) {
  const std::optional<std::string> utc = created_at_utc(local);
  return utc ? Json(*utc) : Json(nullptr);
}

Json run_summary(RunStore& store, const RunMeta& meta, bool mask) {
  std::optional<ResultSummary> read;
  if (meta.status == STATUS_DONE) read = store.result_summary(meta);
  // A run that is not done, or whose summary cannot be had, reports the default summary, so the
  // answer keeps the same members in every state.
  const ResultSummary summary = read.value_or(ResultSummary{});

  Json accounts = Json::array();
  // The same accounts with the product's own letters, for the interface to name them
  // as the statements print them without reading any result.
  Json printed = Json::array();
  for (SummaryAccount account : summary.accounts) {
    // Masking gives every identified statement one account label, whatever it was.
    if (mask) account.account = std::string(MASKED_ACCOUNT);
    const std::string label = account_label(account);
    if (label.empty()) continue;
    // The linear search keeps first-seen order. Under masking, two accounts of the same
    // institution and product become one entry.
    if (std::find(accounts.begin(), accounts.end(), Json(label)) == accounts.end()) accounts.push_back(label);
    const Json parts = {{"institution", part_or_null(account.institution)},
                        {"product", part_or_null(account.product)},
                        {"account", part_or_null(account.account)}};
    // Compared with the product's letter case kept, so "Gold" and "GOLD" share one label above but
    // give two entries here. The two lists must not be paired by index.
    if (std::find(printed.begin(), printed.end(), parts) == printed.end()) printed.push_back(parts);
  }
  Json first_file = nullptr;
  if (!meta.files.empty()) first_file = mask ? masked_name(1) : meta.files.front().name;

  return Json{{"run_id", meta.run_id},
              {"created_at", meta.created_at},
              {"created_utc", utc_or_null(meta.created_at)},
              {"status", meta.status},
              {"file_count", meta.files.size()},
              {"statement_count", summary.statement_count},
              {"pass", summary.pass},
              {"failed", summary.failed},
              {"unsupported", summary.unsupported},
              {"unidentified", summary.unidentified},
              {"refused", summary.refused},
              {"accounts", accounts},
              {"first_file", first_file},
              {"printed_accounts", printed}};
}

Json run_progress(const RunMeta& meta, bool mask) {
  Json files = Json::array();
  long long position = 0;
  for (const StoredFile& file : meta.files) {
    // While the run is read, its files are read one after another.
    std::string state = meta.status;
    // Here position is still zero-based. With three files and files_done at 1, the states are
    // done, processing, queued. In any other run status, each file simply carries the run's own.
    if (meta.status == STATUS_PROCESSING)
      state = position < meta.files_done ? "done" : position == meta.files_done ? "processing" : "queued";
    // Moved on before the name is built, so masked names count from 1 and the first agrees with
    // the summary's first_file.
    ++position;
    files.push_back(Json{{"file_id", file.file_id},
                         {"name", mask ? masked_name(position) : file.name},
                         {"size", file.size},
                         {"state", state}});
  }
  return Json{{"run_id", meta.run_id},
              {"created_at", meta.created_at},
              {"status", meta.status},
              {"files", files},
              {"error", meta.error ? Json(*meta.error) : Json(nullptr)},
              {"pages_read", meta.pages_read}};
}

}  // namespace cw
