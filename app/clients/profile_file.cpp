// The client profile document: one client's profile, chart, rules and history,
// carried to another installation or firm. An import always makes a new client.
#include <mutex>

#include "app/clients/store.h"
#include "engine/core/atomic_file.h"
#include "engine/categorise/json_text.h"

namespace cw::clients {
namespace fs = std::filesystem;
namespace {

// An import's folder until it is complete; no listing reads a name that begins so.
constexpr std::string_view kStagedPrefix = ".import-";

// Shown where the format member or version does not match, which says nothing about the rest of
// the document.
constexpr std::string_view kNotAProfile = "That file is not a Sheafwright client profile.";
// Shown for a document that does carry the right format and version but whose parts cannot be
// read.
constexpr std::string_view kDamaged = "That client profile is damaged and was not imported.";
// Ends in a colon and a space because import_profile appends the ChartError's own text to it.
constexpr std::string_view kChartRefused = "That client profile's chart was not imported: ";
constexpr std::string_view kTooMuchHistory = "That client profile holds more history than one client may.";

// Looks only at the two marks that export_profile writes, so a document that passes may still fail
// in read_parts. The split decides the sentence a person gets: a wrong mark is "not a profile", a
// bad part is "damaged".
bool is_profile_document(const Json& data) {
  const auto format = data.find("format");
  const auto version = data.find("version");
  if (format == data.end() || !format->is_string() || format->get_ref<const std::string&>() != PROFILE_FORMAT) {
    return false;
  }
  // The number 1, written as an integer or as 1.0; true is no number here.
  return version != data.end() && version->is_number() && version->get<double>() == PROFILE_VERSION;
}

// What read_parts hands over once the whole document has been read. An absent chart stays nullopt
// so that no chart.json is written, while absent rules or history are simply empty and still get
// their files.
struct ImportedParts {
  ClientProfile profile;
  std::optional<categorise::Chart> chart;
  std::vector<categorise::Rule> rules;
  HistoryMembers history;
};

// Reads everything before import_profile touches the disk, so a document that fails here leaves no
// folder behind. A missing "profile" makes at() throw Json's own exception, which the caller turns
// into the damaged sentence along with the errors thrown here.
ImportedParts read_parts(const Json& data) {
  ImportedParts parts;
  parts.profile = ClientProfile::from_json(data.at("profile"));
  const auto chart = data.find("chart");
  // A chart that is null, as export_profile writes for a client without one, or of another type
  // counts as no chart and is not an error; rules of the wrong type do throw.
  if (chart != data.end() && chart->is_object()) {
    const categorise::Chart read = categorise::Chart::from_json(*chart);
    parts.chart = categorise::Chart{.accounts = categorise::unique_accounts(read.accounts), .source = read.source};
  }
  if (categorise::is_set(data, "rules")) {
    const Json& rules = data.at("rules");
    if (!rules.is_array()) throw InvalidValue("the rules are not a list");
    // One rule that cannot be read refuses the whole import, whereas ClientStore::rules() leaves
    // such a rule out of a stored list.
    for (const Json& rule : rules) parts.rules.push_back(categorise::Rule::from_json(rule));
  }
  if (categorise::is_set(data, "history")) {
    const Json& history = data.at("history");
    if (!history.is_object()) throw InvalidValue("the history is not an object");
    for (const auto& [key, entry] : history.items()) {
      // The entry goes through a Confirmation and back, so what is stored is the form this store
      // writes itself, and an entry that is no confirmation throws here instead of landing in
      // history.json.
      parts.history.set_value(key, confirmation_to_json(confirmation_from_json(entry)));
    }
  }
  return parts;
}

}  // namespace

// Builds the document that import_profile accepts. An unknown client is refused by client_json; a
// file the client merely lacks becomes null for the chart and an empty list for the rules.
Json ClientStore::export_profile(std::string_view tenant, std::string_view client_id) const {
  const std::optional<Json> profile = client_json(tenant, client_id, "profile.json");
  const std::optional<Json> chart = client_json(tenant, client_id, "chart.json");
  const std::optional<Json> rules = client_json(tenant, client_id, "rules.json");
  const HistoryMembers history = client_history(tenant, client_id);
  Json document = Json::object();
  document["format"] = std::string(PROFILE_FORMAT);
  document["version"] = PROFILE_VERSION;
  document["profile"] = profile.value_or(Json(nullptr));
  document["chart"] = chart.value_or(Json(nullptr));
  document["rules"] = rules && !categorise::is_empty_value(*rules) ? *rules : Json::array();
  document["history"] = history.to_json();
  return document;
}

// Reads and checks the document, gives the client a new identity, writes its files to a staged
// folder and renames that into place as the last step. Importing the same document twice therefore
// gives two clients with different ids.
ClientProfile ClientStore::import_profile(std::string_view tenant, const Json& data) {
  if (!data.is_object() || !is_profile_document(data)) throw ClientError(std::string(kNotAProfile));
  ImportedParts parts;
  // ChartError has its own handler ahead of the general one because its text is passed on to the
  // person; the other errors are reduced to the one damaged sentence.
  try {
    parts = read_parts(data);
  } catch (const categorise::ChartError& error) {
    throw ClientError(std::string(kChartRefused) + error.what());
  } catch (const Error&) {
    throw ClientError(std::string(kDamaged));
  } catch (const Json::exception&) {
    throw ClientError(std::string(kDamaged));
  }
  // Counted after reading, when entries sharing a key have already met in HistoryMembers; exactly
  // MAX_HISTORY entries still pass.
  if (parts.history.size() > MAX_HISTORY) throw ClientError(std::string(kTooMuchHistory));

  // Only the name is taken from the document; the id and creation time are made afresh.
  // new_profile also applies the name's length limit, and its ClientError reaches the caller
  // unchanged because this call is outside the try above. No province is given, as the imported
  // settings replace the starter ones.
  ClientProfile profile = new_profile(parts.profile.name, std::nullopt);
  profile.settings = std::move(parts.profile.settings);
  // The new client starts without bank accounts, and accounts.json is not written here either, so
  // no account leads to it yet.
  profile.settings.bank_accounts.clear();
  // Taken only now, so that parsing a large document does not hold up other changes to the store.
  const std::lock_guard guard(lock_);
  const fs::path folder = client_dir(tenant, profile.id);
  // The staged folder sits beside its final place, which keeps the rename below within one folder.
  // Its prefix also fails is_client_id, so list_clients passes over it while it is being filled.
  const fs::path staged = folder.parent_path() / (std::string(kStagedPrefix) + profile.id);
  try {
    create_private_directories(staged, write_.sync);
    write_store_json(staged / "profile.json", profile.to_json(), write_);
    // The chart is written only where there is one, because chart() reads a missing chart.json as
    // no chart. The rules and history files are written even when empty.
    if (parts.chart) write_store_json(staged / "chart.json", parts.chart->to_json(), write_);
    Json rules = Json::array();
    for (const categorise::Rule& rule : parts.rules) rules.push_back(rule.to_json());
    write_store_json(staged / "rules.json", rules, write_);
    write_store_text(staged / "history.json", parts.history.text(), write_);
    // Until this rename no reader can see the client, and after it the client has all of its files
    // at once.
    fs::rename(staged, folder);
    // The client is there once the firm's folder holds it on the disk; until then it goes
    // back to being staged, and so away with the rest.
    if (sync_folder(folder.parent_path(), write_.sync) != 0) {
      fs::rename(folder, staged);
      throw WriteNotKept("cannot confirm an imported client");
    }
  } catch (...) {
    std::error_code ignored;
    // The error code form does not throw, so the failure that led here is the one that leaves.
    // After a failed sync the folder has been renamed back, so this one path covers that case too.
    fs::remove_all(staged, ignored);
    throw;
  }
  touch(tenant, profile.id);
  return profile;
}

// Sweeps what interrupted work left under each firm: stale temporary files, staged imports,
// set-aside clients and accounts of clients that are gone. The result counts files and folders
// removed, not accounts. Holding lock_ keeps an import or delete by this same store from losing
// its folder halfway.
int ClientStore::remove_unfinished() {
  const std::lock_guard guard(lock_);
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator firm(root_, error), end; !error && firm != end; firm.increment(error)) {
    std::error_code ignored;
    // Links are passed over here and again one level down, so the sweep does not follow one out of
    // the data folder.
    if (!firm->is_directory(ignored) || firm->is_symlink(ignored)) continue;
    removed += remove_stale_temporaries(firm->path());
    std::error_code inner;
    for (fs::directory_iterator entry(firm->path(), inner); !inner && entry != end; entry.increment(inner)) {
      if (!entry->is_directory(ignored) || entry->is_symlink(ignored)) continue;
      const std::string name = entry->path().filename().string();
      if (name.starts_with(kStagedPrefix)) {
        // remove_all gives the number of entries deleted, but a staged folder counts as one
        // however many files it held.
        removed += fs::remove_all(entry->path(), ignored) > 0 ? 1 : 0;
      } else if (name.starts_with(REMOVED_PREFIX)) {
        // A deleted client's folder the disk would not let go of, or a delete cut short.
        removed += remove_tree(entry->path()) ? 1 : 0;
      } else if (is_client_id(name)) {
        removed += remove_stale_temporaries(entry->path());
      }
    }
    const std::string tenant = firm->path().filename().string();
    // forget_accounts_of goes through tenant_dir, which throws for a name that is no tenant id.
    if (!is_tenant_id(tenant)) continue;
    try {
      // An account is dropped only where its value is a well-formed client id and the disk plainly
      // reports no such folder. A lookup that fails in another way keeps the account, as does a
      // value of another form.
      forget_accounts_of(tenant, [&](const std::string& client_id) {
        std::error_code missing;
        return is_client_id(client_id) &&
               fs::symlink_status(firm->path() / client_id, missing).type() == fs::file_type::not_found;
      });
    } catch (const std::exception&) {
      // Left for the next start; an account that leads nowhere is never offered.
    }
  }
  return removed;
}

}  // namespace cw::clients
