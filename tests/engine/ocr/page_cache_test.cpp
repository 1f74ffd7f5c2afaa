/*
 * Checks the names, bytes, permissions and read rules of the OCR page cache against real files in
 * a temporary folder. The fixture points the CACHE_ENV variable at that folder, cache_path turns a
 * content key, dpi, page index and region suffix into an entry path, and the other calls work on
 * that path. Entries are made either by cache_put and cache_write or as raw text, so a test can
 * also plant content that the cache would not write. Turning the cache off goes through the same
 * variable, which is why a path taken earlier can outlive the setting.
 */
#include "engine/ocr/page_cache.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/ocr/ocr_constants.h"
#include "tests/engine/ocr/env_guard.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

// SHA-256 of "abc" (FIPS 180-2 example).
constexpr std::string_view kAbcKey = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// The folder is deleted but not created, because the permission test needs the cache to make it
// and the "off" test needs it to stay missing.
class PageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    folder_ = fs::temp_directory_path() / ("ocr-cache-test-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    guard_.set(folder_.string());
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Stores the text as it stands, without going through cache_put. A second write to the same path
  // replaces the first, so a loop can reuse one entry; the parent is created first because a file
  // stream makes no directories.
  static void write_text(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  fs::path folder_;
  testing::EnvGuard guard_{std::string(CACHE_ENV), std::nullopt};
};

// The text and repairs must be what the repair step makes of raw_text, since cache_get works them
// out again; otherwise the round-trip comparisons below would fail.
const OcrBox kBox{.x0 = 10.5,
                  .y0 = 20.25,
                  .x1 = 100.0,
                  .y1 = 30.0,
                  .text = "3,046.87",
                  .raw_text = "3.046.87",
                  .confidence = 0.98,
                  .repairs = {"thousands_dot"}};

TEST_F(PageCacheTest, ContentKeyIsTheSha256OfTheBytes) { EXPECT_EQ(content_key("abc"), kAbcKey); }

// The directory is the first 32 of the key's 64 hex digits, a dash and the dpi. The file is "p",
// the page index plus one padded to four digits, then the region unchanged: index 11 with
// "-onnxtr-r180" gives p0012-onnxtr-r180.json. The region brings its own dash, so
// "img3000-orientation" follows the number directly.
TEST_F(PageCacheTest, EntryNames) {
  struct Case {
    int dpi;
    int page_index;
    std::string_view region;
    std::string_view name;
  };
  constexpr Case kCases[] = {
      {200, 0, "", "ba7816bf8f01cfea414140de5dae2223-200/p0001.json"},  // 0-based index, 1-based name
      {200, 11, "-onnxtr-r180", "ba7816bf8f01cfea414140de5dae2223-200/p0012-onnxtr-r180.json"},
      {150, 0, "-masthead", "ba7816bf8f01cfea414140de5dae2223-150/p0001-masthead.json"},
      {0, 0, "img3000-orientation", "ba7816bf8f01cfea414140de5dae2223-0/p0001img3000-orientation.json"},
      {200, 12344, "", "ba7816bf8f01cfea414140de5dae2223-200/p12345.json"},  // more than four digits
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cache_path(kAbcKey, c.dpi, c.page_index, c.region), folder_ / c.name);
  }
}

TEST_F(PageCacheTest, EntryBytesAreExact) {
  const CachePath path = cache_path(kAbcKey, 200, 0, "");
  OcrBox accented = kBox;
  accented.text = accented.raw_text = "caf\u00e9 \U0001F600";
  accented.repairs = {};
  cache_put(path, {kBox, accented});
  EXPECT_EQ(read_file(*path),
            R"({"version": 2, "boxes": [{"x0": 10.5, "y0": 20.25, "x1": 100.0, "y1": 30.0, "text": "3,046.87", )"
            R"("raw_text": "3.046.87", "confidence": 0.98, "repairs": ["thousands_dot"]}, )"
            R"({"x0": 10.5, "y0": 20.25, "x1": 100.0, "y1": 30.0, "text": "caf\u00e9 \ud83d\ude00", )"
            R"("raw_text": "caf\u00e9 \ud83d\ude00", "confidence": 0.98, "repairs": []}]})");
  EXPECT_EQ(cache_get(path), (std::vector<OcrBox>{kBox, accented}));

  const CachePath orientation = cache_path(kAbcKey, 200, 0, "-orientation");
  // The caller passes only the rotation; cache_write puts the version in front of it.
  cache_write(orientation, Json{{"rotation", 180}});
  EXPECT_EQ(read_file(*orientation), R"({"version": 2, "rotation": 180})");
  EXPECT_EQ(orientation_get(orientation), 180);
}

TEST_F(PageCacheTest, OwnerOnlyPermissionsAndNoTemporaryLeft) {
  const CachePath path = cache_path(kAbcKey, 200, 0, "");
  cache_put(path, {kBox});
  struct stat info{};
  ASSERT_EQ(::stat(path->c_str(), &info), 0);
  // The mask drops the file-type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(path->parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(folder_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A temporary file left beside the entry would make this count 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(path->parent_path()), fs::directory_iterator()), 1);
}

// Every damaged entry has to read as a miss, never as an exception or a partial list of boxes.
TEST_F(PageCacheTest, DamagedEntriesAreMisses) {
  struct Case {
    std::string_view text;
    std::string_view why;
  };
  // The last case is an ordinary literal because \xff must become one real byte; in a raw string
  // it would stay four characters of valid UTF-8.
  constexpr Case kCases[] = {
      {R"({"version": 1, "boxes": []})", "another version"},
      {R"({"boxes": []})", "no version"},
      {R"({"version": "2", "boxes": []})", "version as text"},
      {R"({"version": 2})", "no boxes"},
      {R"({"version": 2, "boxes": {}})", "boxes not an array"},
      {R"({"version": 2, "boxes": [1]})", "a box that is not an object"},
      {R"({"version": 2, "boxes": [{"x0": 1, "y0": 1, "x1": 2, "y1": 2, "raw_text": "a", "confidence": 1, "z": 0}]})",
       "one extra member"},
      {R"({"version": 2, "boxes": [{"y0": 1, "x1": 2, "y1": 2, "raw_text": "a", "confidence": 1}]})", "x0 missing"},
      {R"({"version": 2, "boxes": [{"x0": 1, "y0": 1, "x1": 2, "y1": 2, "confidence": 1}]})", "raw_text missing"},
      {R"({"version": 2, "boxes": [{"x0": 1, "y0": 1, "x1": 2, "y1": 2, "raw_text": 5, "confidence": 1}]})",
       "raw_text not text"},
      {R"([1, 2])", "not an object"},
      {R"({"version": 2, "boxes": [)", "not JSON"},
      {"{\"version\": 2, \"boxes\": [], \"x\": \"\xff\"}", "not UTF-8"},
  };
  const CachePath path = cache_path(kAbcKey, 200, 0, "");
  EXPECT_EQ(cache_get(path), std::nullopt);  // missing file
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    write_text(*path, c.text);
    EXPECT_EQ(cache_get(path), std::nullopt);
  }
}

// The stored text and repairs are wrong on purpose: the result must come from raw_text alone,
// where "0CT" becomes "OCT" with the repair month_letter.
TEST_F(PageCacheTest, ReadBackRecomputesTheRepairsAndAcceptsAnEmptyPage) {
  const CachePath path = cache_path(kAbcKey, 200, 0, "");
  write_text(*path, R"({"version": 2, "boxes": [{"x0": 1, "y0": 2, "x1": 3, "y1": 4, "text": "stale", )"
                    R"("raw_text": "0CT", "confidence": 0.5, "repairs": ["decimal_comma"]}]})");
  const auto boxes = cache_get(path);
  ASSERT_TRUE(boxes);
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_EQ((*boxes)[0], (OcrBox{.x0 = 1, .y0 = 2, .x1 = 3, .y1 = 4, .text = "OCT", .raw_text = "0CT",
                                 .confidence = 0.5, .repairs = {"month_letter"}}));
  // "text" and "repairs" may be absent: they are never read.
  write_text(*path, R"({"version": 2, "boxes": [{"x0": 1, "y0": 2, "x1": 3, "y1": 4, "raw_text": "a", "confidence": 1}]})");
  EXPECT_TRUE(cache_get(path));
  write_text(*path, R"({"version": 2, "boxes": []})");
  // An empty page is a hit holding no boxes, which differs from std::nullopt, the answer for a
  // miss.
  EXPECT_EQ(cache_get(path), std::vector<OcrBox>{});
}

// Only the whole numbers 0 and 180 are accepted as a rotation; 90, the text "180" and an absent
// member are misses, as is another version.
TEST_F(PageCacheTest, OrientationEntries) {
  struct Case {
    std::string_view text;
    std::optional<int> rotation;
  };
  const Case cases[] = {
      {R"({"version": 2, "rotation": 0})", 0},
      {R"({"version": 2, "rotation": 180})", 180},
      {R"({"version": 2, "rotation": 90})", std::nullopt},
      {R"({"version": 1, "rotation": 180})", std::nullopt},
      {R"({"version": 2, "rotation": "180"})", std::nullopt},
      {R"({"version": 2})", std::nullopt},
  };
  const CachePath path = cache_path(kAbcKey, 200, 0, "-orientation");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    write_text(*path, c.text);
    EXPECT_EQ(orientation_get(path), c.rotation);
  }
}

TEST_F(PageCacheTest, OffTouchesNothing) {
  for (std::string_view off : {"off", "OFF", "Off"}) {
    SCOPED_TRACE(off);
    // A cache folder that would be refused is never resolved while the cache is off.
    guard_.set(std::string(off));
    EXPECT_FALSE(cache_enabled());
    EXPECT_EQ(cache_path(kAbcKey, 200, 0, ""), std::nullopt);
    // Reads and writes accept the empty path that cache_path gives while the cache is off, so
    // callers need no check of their own.
    cache_write(std::nullopt, Json{{"rotation", 0}});
    EXPECT_EQ(cache_get(std::nullopt), std::nullopt);
  }
  // cache_dir itself still answers the default folder.
  EXPECT_EQ(cache_dir().filename(), "ocr-cache");
  // With the cache on, an entry path given before it was turned off is not written.
  guard_.set(folder_.string());
  // The path has to be taken while the cache is on, since cache_path would return std::nullopt
  // afterwards.
  const CachePath path = cache_path(kAbcKey, 200, 0, "");
  guard_.set("off");
  cache_put(path, {kBox});
  EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(PageCacheTest, OffOnlyWhenExactlyOff) {
  // The value is not trimmed: a leading space makes it something other than "off", so the cache
  // stays on.
  guard_.set(" off");
  EXPECT_TRUE(cache_enabled());
  guard_.set("");
  EXPECT_TRUE(cache_enabled());
  EXPECT_EQ(cache_dir().filename(), "ocr-cache");  // the empty text gives the default folder
}

TEST_F(PageCacheTest, RefusesAFolderInsideTheProgramTree) {
  for (const fs::path& inside : {program_root(), program_root() / "build" / "cache"}) {
    SCOPED_TRACE(inside.string());
    guard_.set(inside.string());
    try {
      cache_path(kAbcKey, 200, 0, "");
      // Reached only when nothing was thrown; it records the failure and leaves the test.
      FAIL() << "expected InvalidValue";
    } catch (const InvalidValue& error) {
      EXPECT_STREQ(error.what(), "the OCR cache must not be inside the repository");
    }
  }
  // The refusal covers the root and what lies below it, so the folder above it is accepted.
  guard_.set(program_root().parent_path().string());
  EXPECT_EQ(cache_dir(), program_root().parent_path());
}

// The PDF's bytes are "abc", so its content key is kAbcKey and the entries stored under that key
// belong to it. The four entries written first each differ from the one looked for, by engine,
// region, turn or missing suffix, and must not count.
TEST_F(PageCacheTest, IsCachedAsksOnlyForThePlainEntries) {
  const fs::path pdf = folder_ / "input.pdf";
  write_text(pdf, "abc");
  EXPECT_FALSE(is_cached(pdf, 200));
  cache_put(cache_path(kAbcKey, 200, 0, boxes_suffix("", ENGINE_ONNXTR, 0)), {});
  cache_put(cache_path(kAbcKey, 200, 0, boxes_suffix("-masthead", ENGINE_RAPIDOCR, 0)), {});
  cache_put(cache_path(kAbcKey, 200, 0, boxes_suffix("", ENGINE_RAPIDOCR, 180)), {});
  cache_put(cache_path(kAbcKey, 200, 0, ""), {});  // read by an engine that names no configuration
  EXPECT_FALSE(is_cached(pdf, 200));
  write_text(*cache_path(kAbcKey, 200, 0, boxes_suffix("", ENGINE_RAPIDOCR, 0)), "damaged");  // existence is enough
  EXPECT_TRUE(is_cached(pdf, 200));
  EXPECT_FALSE(is_cached(pdf, 150));
  EXPECT_FALSE(is_cached(pdf, 200, {1, 2}));
  EXPECT_TRUE(is_cached(pdf, 200, {}));
  guard_.set("off");
  EXPECT_FALSE(is_cached(pdf, 200));
  // The cache is still off here, yet a missing PDF raises an error instead of answering false.
  EXPECT_THROW(is_cached(folder_ / "missing.pdf", 200), IoError);
}

// Both threads belong to one process, so a temporary name built from the process id alone would be
// shared between them. One readable entry and a count of 1 show that neither writer spoiled the
// other's file.
TEST_F(PageCacheTest, ConcurrentWritersOfOneEntryKeepItWhole) {
  const CachePath path = cache_path(kAbcKey, 200, 0, "");
  auto writer = [&] {
    for (int round = 0; round < 50; ++round) cache_put(path, {kBox});
  };
  std::thread first(writer);
  std::thread second(writer);
  first.join();
  second.join();
  EXPECT_EQ(cache_get(path), std::vector<OcrBox>{kBox});
  EXPECT_EQ(std::distance(fs::directory_iterator(path->parent_path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace cw
