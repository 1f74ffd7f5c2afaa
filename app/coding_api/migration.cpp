// The history kept before clients existed: one file for every user of the
// installation, moved once into a client of its own on the desktop.
#include "app/coding_api/bodies.h"
#include "app/coding_api/coding_api.h"
#include "engine/categorise/json_text.h"
#include "engine/core/atomic_file.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"

namespace cw::coding_api {
namespace {

namespace fs = std::filesystem;
namespace cat = categorise;

constexpr std::string_view LEGACY_FIRM = "local";
constexpr std::string_view LEGACY_SCOPE = "legacy";

using Entries = std::vector<std::pair<std::string, cat::Confirmation>>;

// The file's JSON, or none when it cannot be read as UTF-8 JSON.
std::optional<Json> read_legacy(const fs::path& path) {
  try {
    const std::string bytes = read_file(path);
    if (bytes.starts_with("\xEF\xBB\xBF") || !is_valid_utf8(bytes)) return std::nullopt;
    return parse_json(bytes);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Entries legacy_entries(const Json& data) {
  Entries entries;
  if (!data.is_object()) return entries;
  std::size_t position = 0;
  for (const auto& [name, entry] : data.items()) {
    const std::size_t index = position++;
    if (!entry.is_object()) continue;
    const auto owner = entry.find("owner");
    if (owner == entry.end() || !owner->is_string() || owner->get_ref<const std::string&>() != LEGACY_FIRM) continue;
    if (!cat::is_set(entry, "description") || !cat::is_set(entry, "account")) continue;
    const auto tax_code = entry.find("tax_code");
    entries.emplace_back(std::string(LEGACY_SCOPE) + "|" + std::to_string(index),
                         cat::Confirmation{.description = cat::as_text(entry.at("description")),
                                           .account = cat::as_text(entry.at("account")),
                                           .tax_code = tax_code == entry.end() || tax_code->is_null()
                                                           ? std::nullopt
                                                           : std::optional<std::string>(cat::as_text(*tax_code))});
  }
  return entries;
}

void warn(std::string_view event) { log_event(spdlog::level::warn, CODING_LOGGER, event); }

}  // namespace

void migrate_legacy_history(const fs::path& data_dir, clients::ClientStore& clients, std::string_view mode) {
  const fs::path path = data_dir / LEGACY_HISTORY;
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return;
  if (mode != "desktop") {
    warn("legacy_coding_history_present action=not_read");
    return;
  }
  const std::optional<Json> data = read_legacy(path);
  if (!data) {
    warn("legacy_coding_history_unreadable");
    return;
  }
  const Entries entries = legacy_entries(*data);
  std::optional<std::string> made;
  try {
    if (!entries.empty()) {
      made = clients.create(LEGACY_FIRM, LEGACY_CLIENT_NAME).id;
      clients.record(LEGACY_FIRM, *made, LEGACY_SCOPE, entries);
    }
    fs::remove(path);
  } catch (const std::exception& failure) {
    // The file goes only once its entries are recorded; a client made for it goes
    // with the failure, so the next start tries again and never leaves two.
    if (made) {
      try {
        (void)clients.delete_client(LEGACY_FIRM, *made);
      } catch (const std::exception&) {
      }
    }
    log_event(spdlog::level::warn, CODING_LOGGER, "legacy_coding_history_not_migrated",
              {{"exception", LogId(exception_type_name(failure))}});
    return;
  }
  log_event(spdlog::level::info, CODING_LOGGER, "legacy_coding_history_migrated", {{"entries", entries.size()}});
}

}  // namespace cw::coding_api
