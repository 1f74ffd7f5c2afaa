#include "app/service/bodies.h"

#include <algorithm>
#include <vector>

#include "app/store/mask.h"
#include "engine/core/unicode.h"
#include "engine/model/vocabulary.h"

namespace cw {
namespace {

constexpr std::size_t NAME_MAX_CHARS = 255;

const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// The "value" inside an identity part, as text; empty when there is none.
std::string part_value(const Json& identity, std::string_view key) {
  const Json* part = member(identity, key);
  if (part == nullptr) return {};
  const Json* value = member(*part, "value");
  if (value == nullptr || value->is_null()) return {};
  return value->is_string() ? value->get<std::string>() : value->dump();
}

std::string account_label(const Json& statement) {
  const Json* identity = member(statement, "identity");
  if (identity == nullptr || !identity->is_object() || identity->empty()) return {};
  std::vector<std::string> parts = {part_value(*identity, "institution_family"),
                                    to_lower(part_value(*identity, "product_type"))};
  const Json* account = member(*identity, "account_label_masked");
  parts.push_back(account != nullptr && account->is_string() ? account->get<std::string>() : std::string());
  std::string label;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!label.empty()) label += ' ';
    label += part;
  }
  return label;
}

const Json& list_of(const Json& result, std::string_view key) {
  static const Json empty = Json::array();
  const Json* list = member(result, key);
  return list != nullptr && list->is_array() ? *list : empty;
}

}  // namespace

std::string upload_display_name(const std::optional<std::string>& raw, std::string_view fallback) {
  std::string text = raw.value_or("");
  std::replace(text.begin(), text.end(), '\\', '/');
  // A drive ("C:") or a network share ("//server/share") is not part of the name.
  std::string_view rest = text;
  if (rest.starts_with("//")) {
    const auto server_end = rest.find('/', 2);
    const auto share_end = server_end == std::string_view::npos ? server_end : rest.find('/', server_end + 1);
    rest = share_end == std::string_view::npos ? std::string_view() : rest.substr(share_end);
  } else if (rest.size() >= 2 && rest[1] == ':') {
    rest = rest.substr(2);
  }
  std::string last;
  std::size_t start = 0;
  while (start <= rest.size()) {
    const auto slash = rest.find('/', start);
    const auto end = slash == std::string_view::npos ? rest.size() : slash;
    const std::string_view component = rest.substr(start, end - start);
    if (!component.empty() && component != ".") last = std::string(component);
    start = end + 1;
  }
  std::u32string chars = to_code_points(strip(last));
  if (chars.size() > NAME_MAX_CHARS) chars.resize(NAME_MAX_CHARS);
  const std::string name = from_code_points(chars);
  return name.empty() ? std::string(fallback) : name;
}

std::string upload_extension(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return {};
  return to_lower(name.substr(dot));
}

Json run_summary(RunStore& store, const RunMeta& meta, bool mask) {
  std::optional<Json> result;
  if (meta.status == STATUS_DONE) result = store.result(meta);
  if (mask && result) result = mask_result(*result);
  const Json none = Json::object();
  const Json& statements = list_of(result ? *result : none, "statements");
  const Json& inputs = list_of(result ? *result : none, "inputs");

  const auto count_disposition = [&statements](std::string_view disposition) {
    return std::count_if(statements.begin(), statements.end(), [&](const Json& statement) {
      const Json* value = member(statement, "disposition");
      return value != nullptr && value->is_string() && value->get<std::string>() == disposition;
    });
  };
  const auto refused = std::count_if(inputs.begin(), inputs.end(), [](const Json& input) {
    const Json* accepted = member(input, "accepted");
    return accepted != nullptr && accepted->is_boolean() && !accepted->get<bool>();
  });
  Json accounts = Json::array();
  for (const Json& statement : statements) {
    const std::string label = account_label(statement);
    if (!label.empty() && std::find(accounts.begin(), accounts.end(), Json(label)) == accounts.end())
      accounts.push_back(label);
  }
  Json first_file = nullptr;
  if (!meta.files.empty()) first_file = mask ? masked_name(1) : meta.files.front().name;

  return Json{{"run_id", meta.run_id},
              {"created_at", meta.created_at},
              {"status", meta.status},
              {"file_count", meta.files.size()},
              {"statement_count", statements.size()},
              {"pass", count_disposition(DISPOSITION_PASS)},
              {"failed", count_disposition(DISPOSITION_FAILED)},
              {"unsupported", count_disposition(DISPOSITION_UNSUPPORTED)},
              {"unidentified", count_disposition(DISPOSITION_UNIDENTIFIED)},
              {"refused", refused},
              {"accounts", accounts},
              {"first_file", first_file}};
}

Json run_progress(const RunMeta& meta, bool mask) {
  Json files = Json::array();
  long long position = 0;
  for (const StoredFile& file : meta.files) {
    // While the run is read, its files are read one after another.
    std::string state = meta.status;
    if (meta.status == STATUS_PROCESSING)
      state = position < meta.files_done ? "done" : position == meta.files_done ? "processing" : "queued";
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
