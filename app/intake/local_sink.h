#pragma once
// The desktop's sink: a group of intake files becomes an ordinary run or document
// batch in the stores the run and documents screens use, with their limits, started
// on the same workers.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/intake/seams.h"

namespace cw::intake {

// The group label of every batch the intake makes.
inline constexpr std::string_view INTAKE_GROUP = "intake";

// Queues a new run or batch on its worker.
using StartJob = std::function<void(const RunMeta& meta)>;

class LocalSink final : public Sink {
 public:
  LocalSink(std::shared_ptr<RunStore> runs, std::shared_ptr<RunStore> documents, StartJob start_run,
            StartJob start_batch, std::int64_t max_file, std::int64_t max_run);

  // One run; its client recorded when the first item has one. Nothing is caught: the
  // store's StorageError passes on before anything is written or queued.
  RunMeta statements(const IntakeItem& item, std::span<const Upload> uploads) override;
  // One batch of the kind, labelled "intake"; a batch records no client.
  RunMeta documents(const IntakeItem& item, std::span<const Upload> uploads, std::string_view kind) override;

 private:
  const std::shared_ptr<RunStore> runs_;
  const std::shared_ptr<RunStore> documents_;
  const StartJob start_run_;
  const StartJob start_batch_;
  const std::int64_t max_file_;
  const std::int64_t max_run_;
};

}  // namespace cw::intake
