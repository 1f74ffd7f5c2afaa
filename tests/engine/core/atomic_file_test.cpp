#include "engine/core/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

TEST(AtomicFileTest, ReplacesTargetAndLeavesNoTemporary) {
  const fs::path dir = fs::temp_directory_path() / ("cw_atomic_" + random_hex(4));
  fs::create_directories(dir);
  write_json_state(dir / "meta.json", Json{{"status", "queued"}});
  write_json_state(dir / "meta.json", Json{{"status", "done"}});
  EXPECT_EQ(read_file(dir / "meta.json"), "{\n \"status\": \"done\"\n}");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 1);
  EXPECT_THROW(write_file_atomic(dir / "missing" / "x.json", "{}"), IoError);
  fs::remove_all(dir);
}

TEST(LogTest, EventsCarryOnlyKeyValuePairs) {
  EXPECT_EQ(format_event("run_done", {{"run", LogId("20240101120000-0a1b2c3d")}, {"pages", 3}, {"ok", true}}),
            "run_done run=20240101120000-0a1b2c3d pages=3 ok=true");
}

}  // namespace
}  // namespace cw
