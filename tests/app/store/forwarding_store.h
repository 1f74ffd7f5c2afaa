/*
 * Each override passes its arguments unchanged to the store behind inner_ and returns what that
 * store returns, so the wrapper keeps no run state of its own. A test derives from the class,
 * overrides the call it wants to bend, and can still reach the wrapped store through inner_. The
 * wrapped store is held by reference, not owned, so it must outlive the wrapper.
 */
#pragma once
// A run store that hands every call to another, so a test store can change the one
// call it is about and keep the rest real.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/run_store.h"

namespace cw::testing {

class ForwardingStore : public RunStore {
 public:
  explicit ForwardingStore(RunStore& inner) : inner_(inner) {}
  using RunStore::create;
  // Declaring create here would hide the other create overloads of RunStore from callers of this
  // type, which is why the using declaration above is needed.
  RunMeta create(std::string_view owner, std::span<const Upload> uploads, std::int64_t max_file,
                 std::int64_t max_run, std::span<const SideFile> side_files) override {
    return inner_.create(owner, uploads, max_file, max_run, side_files);
  }
  std::vector<RunMeta> runs_of(std::string_view owner) override { return inner_.runs_of(owner); }
  std::optional<RunMeta> meta(std::string_view owner, std::string_view run_id) override {
    return inner_.meta(owner, run_id);
  }
  void update(const RunMeta& meta) override { inner_.update(meta); }
  void hold_record(const RunMeta& meta) override { inner_.hold_record(meta); }
  bool result_whole(const RunMeta& meta) override { return inner_.result_whole(meta); }
  std::optional<std::filesystem::path> file_path(const RunMeta& meta, std::string_view file_id) override {
    return inner_.file_path(meta, file_id);
  }
  std::optional<Json> result(const RunMeta& meta) override { return inner_.result(meta); }
  void save_result(const RunMeta& meta, std::string_view text) override { inner_.save_result(meta, text); }
  bool remove(std::string_view run_id) override { return inner_.remove(run_id); }
  std::vector<RunMeta> all_runs() override { return inner_.all_runs(); }
  std::optional<Json> extra(const RunMeta& meta, std::string_view name) override { return inner_.extra(meta, name); }
  void save_extra(const RunMeta& meta, std::string_view name, std::string_view text) override {
    inner_.save_extra(meta, name, text);
  }

 protected:
  // Protected so that a derived store can call the wrapped one from its own override.
  RunStore& inner_;
};

}  // namespace cw::testing
