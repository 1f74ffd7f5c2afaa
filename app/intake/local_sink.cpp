/*
 * Turns a group of intake files into a stored run or batch: the store creates it with its side
 * file, and only then does the start job get its meta.
 */
#include "app/intake/local_sink.h"

#include <vector>

namespace cw::intake {

LocalSink::LocalSink(std::shared_ptr<RunStore> runs, std::shared_ptr<RunStore> documents, StartJob start_run,
                     StartJob start_batch, std::int64_t max_file, std::int64_t max_run)
    : runs_(std::move(runs)),
      documents_(std::move(documents)),
      start_run_(std::move(start_run)),
      start_batch_(std::move(start_batch)),
      max_file_(max_file),
      max_run_(max_run) {}

RunMeta LocalSink::statements(const IntakeItem& item, std::span<const Upload> uploads) {
  std::vector<SideFile> side_files;
  // An empty client id counts as none, so no "client" side file is made for it.
  if (item.client_id && !item.client_id->empty())
    side_files.push_back({"client", dumps(Json{{"client_id", *item.client_id}})});
  RunMeta meta = runs_->create(item.owner, uploads, max_file_, max_run_, side_files);
  start_run_(meta);
  return meta;
}

RunMeta LocalSink::documents(const IntakeItem& item, std::span<const Upload> uploads, std::string_view kind) {
  // Passed in the same create call as the uploads, so the kind is handed over before start_batch_
  // is called.
  const SideFile side_files[] = {{"request", dumps(Json{{"kind", kind}, {"group", INTAKE_GROUP}})}};
  RunMeta meta = documents_->create(item.owner, uploads, max_file_, max_run_, side_files);
  start_batch_(meta);
  return meta;
}

}  // namespace cw::intake
