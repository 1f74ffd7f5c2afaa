// The harvests of a caller's firm and of every firm, and the firm of a stored run.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/workspace/workspace.h"
#include "engine/core/log.h"

namespace cw::workspace {
namespace {

void warn(std::string_view event, std::initializer_list<LogField> fields) {
  log_event(LogLevel::warn, std::string(LOGGER), event, fields);
}

LogId type_of(const std::exception& error) { return LogId(exception_type_name(error)); }

}  // namespace

void Workspace::harvest(std::string_view tenant, const std::vector<RunMeta>& runs,
                        const std::vector<RunMeta>& batches) {
  // A refused firm is the caller's to answer.
  (void)tenant_dir(tenant);
  // The index and each client's records are read once for every run and batch.
  HarvestPass pass;
  for (const RunMeta& meta : runs) {
    // One run that cannot be harvested must not keep every later run from its
    // records, nor the sweep from recording the runs it is about to remove.
    try {
      harvest_run_in(pass, tenant, meta, nullptr);
    } catch (const std::exception&) {
      pass = HarvestPass{};
      warn("harvest_skipped", {{"run", LogId(meta.run_id)}});
    }
  }
  // The intake is listed once per firm, batches or not.
  const BatchLinks links = document_links(tenant);
  for (const RunMeta& meta : batches) {
    try {
      harvest_batch_in(pass, tenant, meta, batch_link(tenant, meta, &links));
    } catch (const std::exception&) {
      pass = HarvestPass{};
      warn("harvest_skipped", {{"batch", LogId(meta.run_id)}});
    }
  }
}

void Workspace::harvest_for(const Principal& who) {
  harvest(who.tenant(), runs.runs_of(who.id), documents.runs_of(who.id));
  for (const AfterHarvest& hook : after_harvest) {
    try {
      hook(who);
    } catch (const std::exception& error) {
      warn("after_harvest_failed", {{"exception", type_of(error)}});
    }
  }
}

std::optional<std::string> Workspace::tenant_of(RunStore& store, std::string_view run_id) {
  // Keyed by the store, so a run and a batch of one id never share an answer.
  const std::optional<std::string> kind = store.kind();
  const std::string key = (kind ? *kind : std::to_string(reinterpret_cast<std::uintptr_t>(&store))) + ":" +
                          std::string(run_id);
  {
    std::lock_guard hold(tenants_lock_);
    const auto found = tenants_.find(key);
    if (found != tenants_.end()) return found->second;
  }
  const std::optional<std::string> firm =
      store.offers_org_of() ? store.org_of(run_id) : std::optional<std::string>(LOCAL_FIRM);
  // A store that cannot tell now is asked again next time.
  if (!firm) return std::nullopt;
  std::lock_guard hold(tenants_lock_);
  tenants_.emplace(key, *firm);
  return firm;
}

void Workspace::harvest_all() noexcept {
  StoredRuns listed;
  try {
    listed.runs = runs.all_runs();
    listed.batches = documents.all_runs();
  } catch (const std::exception& error) {
    warn("harvest_failed", {{"exception", type_of(error)}});
    return;
  }
  harvest_all(listed);
}

void Workspace::harvest_all(const StoredRuns& listed) noexcept {
  struct Group {
    std::string firm;
    std::vector<RunMeta> runs;
    std::vector<RunMeta> batches;
  };
  std::vector<Group> grouped;
  try {
    for (RunStore* store : {&runs, &documents}) {
      for (const RunMeta& meta : store == &runs ? listed.runs : listed.batches) {
        const std::optional<std::string> firm = tenant_of(*store, meta.run_id);
        if (!firm || !clients::is_tenant_id(*firm)) continue;
        auto group = std::find_if(grouped.begin(), grouped.end(), [&](const Group& each) { return each.firm == *firm; });
        if (group == grouped.end()) group = grouped.insert(grouped.end(), Group{.firm = *firm});
        (store == &runs ? group->runs : group->batches).push_back(meta);
      }
    }
  } catch (const std::exception& error) {
    warn("harvest_failed", {{"exception", type_of(error)}});
    return;
  }
  std::int64_t harvested = 0;
  for (const Group& group : grouped) {
    try {
      harvest(group.firm, group.runs, group.batches);
      ++harvested;
    } catch (const std::exception& error) {
      warn("harvest_failed", {{"exception", type_of(error)}});
    }
  }
  log_event(LogLevel::info, std::string(LOGGER), "harvest_all", {{"firms", harvested}});
}

}  // namespace cw::workspace
