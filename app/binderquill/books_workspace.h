#pragma once
// What the document books service asks of the month-end workspace: the locked
// months, a batch's link and harvest, export events, set-asides, the harvest for a
// caller and a client's statement records. The service assembly attaches the real
// workspace; tests may attach another.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/service/auth.h"
#include "app/store/run_meta.h"
#include "app/workspace/workspace.h"
#include "engine/readiness/records/records.h"

namespace cw::binderquill {

class BooksWorkspace {
 public:
  virtual ~BooksWorkspace() = default;
  // The client's locked months as "YYYY-MM"; throws when they cannot be read.
  virtual std::set<std::string> locked_months(std::string_view tenant, std::string_view client_id) = 0;
  virtual std::optional<workspace::BatchLink> batch_link(std::string_view tenant, const RunMeta& meta) = 0;
  virtual void harvest_batch(std::string_view tenant, const RunMeta& meta,
                             const std::optional<workspace::BatchLink>& link) = 0;
  virtual std::int64_t record_document_event(std::string_view tenant, std::string_view batch_id,
                                             const std::optional<std::vector<std::string>>& refs,
                                             const readiness::Event& event) = 0;
  virtual void harvest_for(const Principal& who) = 0;
  virtual std::int64_t set_aside_documents(const Principal& who, std::string_view batch_id,
                                           const std::vector<std::string>& refs,
                                           const readiness::SetAside& aside) = 0;
  virtual std::vector<readiness::StatementRecord> statements(std::string_view tenant,
                                                             std::string_view client_id) = 0;
};

// The operations above over the month-end workspace store.
std::shared_ptr<BooksWorkspace> over_workspace(workspace::Workspace& store);

}  // namespace cw::binderquill
