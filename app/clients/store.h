#pragma once
// Each firm's clients on disk under <data folder>/clients/<tenant>/<client id>/:
// profile, chart, rules, and the firm's remembered bank accounts. Every path is
// built from validated ids and must resolve inside the store's root; every file is
// replaced whole, so readers take no lock.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/clients/profile.h"
#include "engine/categorise/chart.h"
#include "engine/categorise/rules.h"

namespace cw::clients {

inline constexpr std::size_t MAX_HISTORY = 200000;
inline constexpr std::string_view PROFILE_FORMAT = "sheafwright-client-profile";
inline constexpr int PROFILE_VERSION = 1;

bool is_tenant_id(std::string_view id);
bool is_client_id(std::string_view id);

// One line of ASCII JSON through a hidden ".<name>.<16 hex>.tmp" and one rename.
void write_store_json(const std::filesystem::path& path, const Json& value);
// None when the path is no regular file; InvalidValue on a byte-order mark,
// malformed UTF-8 or malformed JSON.
std::optional<Json> read_store_json(const std::filesystem::path& path);

class ClientStore {
 public:
  using Hook = std::function<void(const std::string& tenant, const std::string& client_id)>;

  explicit ClientStore(const std::filesystem::path& data_dir);

  const std::filesystem::path& root() const { return root_; }
  // Called in order, under the lock, before a client is removed; a failing hook
  // stops the removal.
  std::vector<Hook> before_delete;

  std::filesystem::path client_path(std::string_view tenant, std::string_view client_id) const;
  // (changes counted by this store, chart, rules and history modification times in ns).
  std::array<std::int64_t, 4> revision(std::string_view tenant, std::string_view client_id) const;

  std::vector<ClientProfile> list_clients(std::string_view tenant) const;
  ClientProfile get(std::string_view tenant, std::string_view client_id) const;
  ClientProfile create(std::string_view tenant, std::string_view name, std::optional<std::string> province = std::nullopt);
  void save_profile(std::string_view tenant, const ClientProfile& profile);
  // True when nothing is left of the client.
  bool delete_client(std::string_view tenant, std::string_view client_id);
  bool delete_tenant(std::string_view tenant);

  std::optional<categorise::Chart> chart(std::string_view tenant, std::string_view client_id) const;
  void save_chart(std::string_view tenant, std::string_view client_id, const categorise::Chart& chart);
  std::vector<categorise::Rule> rules(std::string_view tenant, std::string_view client_id) const;
  void save_rules(std::string_view tenant, std::string_view client_id, const std::vector<categorise::Rule>& rules);

  std::vector<std::pair<std::string, std::string>> remembered_accounts(std::string_view tenant) const;
  void remember_accounts(std::string_view tenant, std::string_view client_id, const std::vector<std::string>& account_keys);

 private:
  std::filesystem::path tenant_dir(std::string_view tenant) const;
  std::filesystem::path client_dir(std::string_view tenant, std::string_view client_id) const;
  std::filesystem::path existing(std::string_view tenant, std::string_view client_id) const;
  void touch(std::string_view tenant, std::string_view client_id);

  std::filesystem::path root_;
  std::recursive_mutex lock_;
  mutable std::mutex revision_lock_;
  std::map<std::pair<std::string, std::string>, std::int64_t> revisions_;
};

}  // namespace cw::clients
