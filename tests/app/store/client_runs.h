#pragma once
// A finished run of the local user filed under a client, as a run started from the
// client's page is stored.
#include <string>
#include <vector>

#include "app/store/run_meta.h"
#include "app/store/run_store.h"
#include "engine/core/json.h"

namespace cw::testing {

inline RunMeta finished_client_run(RunStore& runs, const std::string& client_id, const std::string& result) {
  RunMeta meta = runs.create(LOCAL_OWNER, std::vector<Upload>{}, 1 << 20, 1 << 20);
  runs.save_result(meta, result);
  runs.save_extra(meta, "client", dumps(Json{{"client_id", client_id}}));
  meta.status = std::string(STATUS_DONE);
  runs.update(meta);
  return meta;
}

}  // namespace cw::testing
