/*
 * Stands in for a books workspace in tests: by default month and batch link lookups throw IoError,
 * and built with false they answer that nothing was found. Batch and document event calls leave
 * their names in calls in the order made. Each recorded event adds one entry to events and one to
 * refs, so an index means the same event in both.
 */
#pragma once
// A month-end workspace that records what it is asked, or fails every call.
#include <set>
#include <string>
#include <vector>

#include "app/binderquill/books_workspace.h"
#include "engine/core/errors.h"

namespace cw::binderquill_test {

class WorkspaceDouble final : public binderquill::BooksWorkspace {
 public:
  explicit WorkspaceDouble(bool broken = true) : broken_(broken) {}

  std::vector<std::string> calls;
  std::vector<readiness::Event> events;
  std::vector<std::vector<std::string>> refs;

  std::set<std::string> locked_months(std::string_view, std::string_view) override {
    // Leaves nothing in calls, even when it succeeds.
    fail();
    return {};
  }
  std::optional<workspace::BatchLink> batch_link(std::string_view, const RunMeta&) override {
    // Throws before the call is noted, so a broken double shows no batch_link entry.
    fail();
    calls.push_back("batch_link");
    return std::nullopt;
  }
  void harvest_batch(std::string_view, const RunMeta&, const std::optional<workspace::BatchLink>&) override {
    calls.push_back("harvest_batch");
  }
  std::int64_t record_document_event(std::string_view, std::string_view, const std::optional<std::vector<std::string>>& named,
                                     const readiness::Event& event) override {
    calls.push_back("record_document_event");
    events.push_back(event);
    // A missing list is kept as an empty one, so refs cannot tell the two apart.
    refs.push_back(named.value_or(std::vector<std::string>{}));
    return 1;
  }
  void harvest_for(const Principal&) override {}
  std::int64_t set_aside_documents(const Principal&, std::string_view, const std::vector<std::string>&,
                                   const readiness::SetAside&) override {
    return 0;
  }
  std::vector<readiness::StatementRecord> statements(std::string_view, std::string_view) override { return {}; }

 private:
  void fail() const {
    if (broken_) throw IoError("the month file could not be read");
  }
  bool broken_;
};

}  // namespace cw::binderquill_test
