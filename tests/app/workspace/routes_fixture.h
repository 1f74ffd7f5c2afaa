#pragma once
// A real service for the workspace routes: clients, golden runs of the engine
// harvested under them, document batches, and the client's stored records read
// and changed in place.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/workspace/workspace.h"
#include "tests/app/service/service_fixture.h"
#include "tests/app/store/client_runs.h"

namespace cw::service_test {

// The run id of records whose run the retention sweep already removed.
inline constexpr const char* SWEPT_RUN = "20240101090000-0000abcd";

// A documents result as the document reader writes it: one invoice per date
// given ("" for one whose date was not read), "document_1" onwards.
inline std::string documents_result(const std::vector<std::string>& dates) {
  Json documents = Json::array();
  for (std::size_t at = 0; at < dates.size(); ++at) {
    Json values = Json::array();
    if (!dates[at].empty()) values.push_back(Json{{"name", "date"}, {"value", dates[at]}});
    documents.push_back(Json{{"document_ref", "document_" + std::to_string(at + 1)},
                             {"kind", "invoice"},
                             {"disposition", "PASS"},
                             {"records", {{{"values", values}, {"duplicates", Json::array()}}}}});
  }
  return dumps(Json{{"schema", "cobblewhistle.documents.v1"}, {"documents", documents}});
}

class RoutesFixture : public ServiceFixture {
 protected:
  workspace::Workspace& ws() { return service_->workspace(); }
  std::string new_client(const std::string& name) { return service_->clients().create("local", name).id; }

  // A finished run of the golden result under the client, not yet harvested.
  RunMeta stored_run(const std::string& client_id) {
    return testing::finished_client_run(service_->runs(), client_id, golden_result());
  }
  RunMeta harvested_run(const std::string& client_id) {
    RunMeta meta = stored_run(client_id);
    ws().harvest_run("local", meta);
    return meta;
  }
  // A finished batch under the client, harvested.
  RunMeta harvested_batch(const std::string& client_id, const std::vector<std::string>& dates) {
    RunStore& batches = service_->documents();
    const std::vector<Upload> uploads = {};
    RunMeta meta = batches.create(LOCAL_OWNER, uploads, 1 << 20, 1 << 20);
    for (std::size_t at = 0; at < dates.size(); ++at) {
      const std::string ref = "document_" + std::to_string(at + 1);
      meta.files.push_back(StoredFile{.file_id = ref, .name = ref + ".pdf", .stored_name = ref + ".pdf", .size = 1});
    }
    batches.save_result(meta, documents_result(dates));
    batches.save_extra(meta, "client", dumps(Json{{"client_id", client_id}}));
    meta.status = std::string(STATUS_DONE);
    batches.update(meta);
    ws().harvest_batch("local", meta, ws().batch_link("local", meta));
    return meta;
  }

  fs::path client_file(const std::string& client_id, const std::string& name) const {
    return service_->clients().root() / "local" / client_id / name;
  }
  Json periods(const std::string& client_id) { return ws().periods("local", client_id); }
  void edit_periods(const std::string& client_id, const std::function<void(Json&)>& change) {
    Json data = periods(client_id);
    change(data);
    ws().save_periods("local", client_id, data);
  }
  // The stored form of the golden run's reconciled statement, the model of every
  // record a test files by hand.
  Json golden_record(const std::string& client_id, const RunMeta& run) {
    return periods(client_id)["statements"][run.run_id + "/document_2"];
  }

  Reply post_json(const std::string& path, const std::string& body) const {
    return from_result(client().Post(path.c_str(), body, "application/json"));
  }
  std::string client_path(const std::string& client_id, const std::string& tail) const {
    return "/api/workspace/clients/" + client_id + tail;
  }
  // Pins the grid's today before the service serves.
  void pin_today(Date day) {
    before_serve_ = [day](Service& service) { service.workspace().today = [day] { return day; }; };
  }
};

}  // namespace cw::service_test
