/*
 * Implements the BooksWorkspace interface by passing each call straight to the month-end workspace
 * store, with the same arguments and result. Nothing is cached, checked or caught here, so
 * whatever the store throws reaches the books service as it is.
 */
#include "app/binderquill/books_workspace.h"

namespace cw::binderquill {
namespace {

class StoreWorkspace final : public BooksWorkspace {
 public:
  explicit StoreWorkspace(workspace::Workspace& store) : store_(store) {}

  std::set<std::string> locked_months(std::string_view tenant, std::string_view client_id) override {
    return store_.locked_months(tenant, client_id);
  }
  std::optional<workspace::BatchLink> batch_link(std::string_view tenant, const RunMeta& meta) override {
    return store_.batch_link(tenant, meta);
  }
  void harvest_batch(std::string_view tenant, const RunMeta& meta,
                     const std::optional<workspace::BatchLink>& link) override {
    store_.harvest_batch(tenant, meta, link);
  }
  std::int64_t record_document_event(std::string_view tenant, std::string_view batch_id,
                                     const std::optional<std::vector<std::string>>& refs,
                                     const readiness::Event& event) override {
    return store_.record_document_event(tenant, batch_id, refs, event);
  }
  void harvest_for(const Principal& who) override { store_.harvest_for(who); }
  std::int64_t set_aside_documents(const Principal& who, std::string_view batch_id,
                                   const std::vector<std::string>& refs, const readiness::SetAside& aside) override {
    return store_.set_aside_documents(who, batch_id, refs, aside);
  }
  std::vector<readiness::StatementRecord> statements(std::string_view tenant, std::string_view client_id) override {
    return store_.statements(tenant, client_id);
  }

 private:
  // A reference and not an owner: the workspace must outlive this object and every shared pointer
  // to it.
  workspace::Workspace& store_;
};

}  // namespace

// The class stays private to this file, so callers hold only the interface. The shared pointer
// owns the adapter and not the store behind it.
std::shared_ptr<BooksWorkspace> over_workspace(workspace::Workspace& store) {
  return std::make_shared<StoreWorkspace>(store);
}

}  // namespace cw::binderquill
