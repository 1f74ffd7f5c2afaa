#pragma once
// Document batches for the service tests: uploads through the route, batches put
// straight into the service's store in any state, and a reader that answers each
// file by its reference without touching it.
#include <string>
#include <vector>

#include "app/store/document_processor.h"
#include "engine/core/unicode.h"
#include "tests/app/service/service_fixture.h"
#include "tests/engine/documents/wire_builder.h"

namespace cw::service_test {

namespace wire = documents::wire_test;

inline Upload stored_upload(std::string name, std::string bytes, std::string extension) {
  auto left = std::make_shared<std::string>(std::move(bytes));
  return Upload{.name = std::move(name),
                .stream =
                    [left](std::size_t max_bytes) {
                      std::string piece = left->substr(0, max_bytes);
                      left->erase(0, piece.size());
                      return piece;
                    },
                .extension = std::move(extension)};
}

// Every file read as the disposition its reference is mapped to (NO_CONTROLS when unmapped).
inline DocumentReader scripted_reader(std::map<std::string, documents::DocDisposition> dispositions = {}) {
  return [dispositions](const fs::path&, std::string_view kind, const std::string& ref) {
    const auto found = dispositions.find(ref);
    return documents::DocumentResult{
        .document_ref = ref,
        .kind = *from_name<documents::DocumentKind>(kind),
        .disposition = found == dispositions.end() ? documents::DocDisposition::kNoControls : found->second,
        .reason = std::nullopt,
        .acquisition_mode = std::nullopt,
        .page_count = 1};
  };
}

class DocumentBatchFixture : public ServiceFixture {
 protected:
  Reply upload_batch(const std::vector<Part>& parts) const {
    return from_result(client().Post("/api/documents", form(parts)));
  }
  // A batch put straight into the store: its files, its status and, when given, its
  // stored result and side files; nothing is queued for it.
  RunMeta put_batch(const std::vector<std::string>& names, const std::string& status,
                    const std::optional<Json>& result = std::nullopt, const std::string& owner = "local") {
    std::vector<Upload> uploads;
    for (const std::string& name : names) {
      const auto dot = name.rfind('.');
      uploads.push_back(stored_upload(name, "bytes of " + name, to_lower(name.substr(dot))));
    }
    RunMeta meta = service_->documents().create(owner, uploads, 1 << 20, 1 << 22);
    meta.status = status;
    service_->documents().update(meta);
    if (result) service_->documents().save_result(meta, dumps(*result));
    service_->documents().save_extra(meta, "request", R"({"kind": "invoice", "group": ""})");
    return meta;
  }
  Json wait_for_batch(const std::string& batch_id) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Json progress;
    do {
      progress = get("/api/documents/" + batch_id + "/progress").json();
      if (progress["status"] == "done" || progress["status"] == "failed") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return progress;
  }
  fs::path batch_dir(const std::string& batch_id) const { return settings_.data_dir / "documents" / batch_id; }
};

}  // namespace cw::service_test
