#include "app/store/run_meta.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"

namespace cw {
namespace {

const RunMeta kTwoFiles{
    .run_id = "20250314093005-5f0c2a9e",
    .created_at = "2025-03-14T09:30:05",
    .status = "queued",
    .owner = "local",
    .files = {StoredFile{.file_id = "document_1",
                         .name = "Relev\xC3\xA9 mars.pdf",
                         .stored_name = "f1.pdf",
                         .size = 1234,
                         .currency_assertion = "CAD"},
              StoredFile{.file_id = "document_2",
                         .name = "\xF0\x9F\x93\x84.csv",
                         .stored_name = "f2.csv",
                         .size = 0,
                         .currency_assertion = std::nullopt}},
};

// Written out by hand from the record's layout: one space per level, non-ASCII as
// \u escapes (a surrogate pair beyond U+FFFF), no line break at the end.
constexpr std::string_view kTwoFilesText =
    "{\n"
    " \"run_id\": \"20250314093005-5f0c2a9e\",\n"
    " \"created_at\": \"2025-03-14T09:30:05\",\n"
    " \"status\": \"queued\",\n"
    " \"owner\": \"local\",\n"
    " \"files\": [\n"
    "  {\n"
    "   \"file_id\": \"document_1\",\n"
    "   \"name\": \"Relev\\u00e9 mars.pdf\",\n"
    "   \"stored_name\": \"f1.pdf\",\n"
    "   \"size\": 1234,\n"
    "   \"currency_assertion\": \"CAD\"\n"
    "  },\n"
    "  {\n"
    "   \"file_id\": \"document_2\",\n"
    "   \"name\": \"\\ud83d\\udcc4.csv\",\n"
    "   \"stored_name\": \"f2.csv\",\n"
    "   \"size\": 0,\n"
    "   \"currency_assertion\": null\n"
    "  }\n"
    " ],\n"
    " \"error\": null,\n"
    " \"pages_read\": 0,\n"
    " \"files_done\": 0\n"
    "}";

TEST(RunMetaText, GoldenBytesWithFilesAndEscapes) {
  EXPECT_EQ(run_meta_text(kTwoFiles), kTwoFilesText);
  EXPECT_EQ(run_meta_from_json(parse_json(kTwoFilesText)), kTwoFiles);
}

TEST(RunMetaText, EmptyFileListStaysOnItsLine) {
  const RunMeta failed{.run_id = "20250314093005-5f0c2a9e",
                       .created_at = "2025-03-14T09:30:05",
                       .status = "failed",
                       .owner = "local",
                       .error = "The engine did not complete this run.",
                       .pages_read = 3};
  EXPECT_EQ(run_meta_text(failed),
            "{\n \"run_id\": \"20250314093005-5f0c2a9e\",\n \"created_at\": \"2025-03-14T09:30:05\",\n"
            " \"status\": \"failed\",\n \"owner\": \"local\",\n \"files\": [],\n"
            " \"error\": \"The engine did not complete this run.\",\n \"pages_read\": 3,\n \"files_done\": 0\n}");
}

TEST(RunMetaFromJson, MissingOptionalMembersTakeTheirDefaults) {
  const RunMeta meta = run_meta_from_json(parse_json(
      R"({"run_id": "20250314093005-5f0c2a9e", "created_at": "2025-03-14T09:30:05", "status": "done", "files": [],
          "unknown": [1, 2]})"));
  EXPECT_EQ(meta.owner, "local");
  EXPECT_EQ(meta.error, std::nullopt);
  EXPECT_EQ(meta.pages_read, 0);
  EXPECT_EQ(meta.files_done, 0);
}

TEST(RunMetaFromJson, CountsConvertOrRefuse) {
  struct Case {
    const char* pages_read;
    std::optional<std::int64_t> expected;  // none: the record is unreadable
  };
  constexpr Case kCases[] = {
      {"7", 7},           // an integer stays
      {"7.9", 7},         // a fraction is cut toward zero
      {"-7.9", -7},       // toward zero, not down
      {"\"7\"", 7},       // decimal text converts
      {"null", {}},       // null is no count
      {"\"seven\"", {}},  // nor is a word
      {"\"7.5\"", {}},    // text must hold a whole number
      {"true", {}},       // a boolean is not a count
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pages_read);
    const std::string text =
        std::string(R"({"run_id": "r", "created_at": "c", "status": "s", "files": [], "pages_read": )") + c.pages_read +
        "}";
    if (c.expected) {
      EXPECT_EQ(run_meta_from_json(parse_json(text)).pages_read, *c.expected);
    } else {
      EXPECT_THROW(run_meta_from_json(parse_json(text)), InvalidValue);
    }
  }
}

TEST(RunMetaFromJson, RefusesRecordsOfTheWrongShape) {
  constexpr const char* kBroken[] = {
      // a file entry without currency_assertion
      R"({"run_id": "r", "created_at": "c", "status": "s", "files": [
          {"file_id": "document_1", "name": "a", "stored_name": "f1.pdf", "size": 1}]})",
      // a file entry with a sixth key
      R"({"run_id": "r", "created_at": "c", "status": "s", "files": [
          {"file_id": "document_1", "name": "a", "stored_name": "f1.pdf", "size": 1, "currency_assertion": null,
           "path": "/etc"}]})",
      // no file list
      R"({"run_id": "r", "created_at": "c", "status": "s"})",
      // no status
      R"({"run_id": "r", "created_at": "c", "files": []})",
      // not an object
      R"(["run_id"])",
  };
  for (const char* text : kBroken) {
    SCOPED_TRACE(text);
    EXPECT_THROW(run_meta_from_json(parse_json(text)), InvalidValue);
  }
}

}  // namespace
}  // namespace cw
