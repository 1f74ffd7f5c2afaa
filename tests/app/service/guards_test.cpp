// The body limit's path classes and the guard's Origin rule for exempt paths.
#include <array>

#include <gtest/gtest.h>

#include "app/service/guards.h"

namespace cw {
namespace {

// Equal to 501 * 1024 * 1024 bytes. The tests hand it in as the caller's own upload limit, and the
// run, document and intake upload paths must give it back unchanged.
constexpr std::int64_t kUpload = 525336576;

TEST(BodyLimit, PathClasses) {
  struct Case {
    const char* path;
    std::int64_t limit;
  };
  // The size must match the rows: one row too many does not compile, and one too few leaves a last
  // entry with a null path. Near misses sit beside their matches, so a looser pattern shows up as
  // a wrong limit.
  constexpr std::array<Case, 14> kCases = {{
      {"/api/runs", kUpload},
      {"/api/runs/", SMALL_BODY},  // a trailing slash makes another path
      {"/api/documents", kUpload},
      {"/api/intake/capture", kUpload},
      {"/api/intake/link/abcdefghijklmnopqrst/files", kUpload},
      {"/api/intake/link/abcdefghijklmnopqrs/files", SMALL_BODY},  // 19 characters
      {"/api/clients/import", CLIENT_UPLOAD_LIMIT},
      {"/api/clients/cl_0123456789abcdef/chart/file", CLIENT_UPLOAD_LIMIT},
      {"/api/clients/cl_0123456789abcdef/seed", CLIENT_UPLOAD_LIMIT},
      {"/api/clients/cl_0123456789abcdef/chart", LARGE_JSON_LIMIT},
      {"/api/clients/cl_0123456789ABCDEF/chart", SMALL_BODY},  // upper-case hex
      {"/api/runs/20240101000000-0000abcd/codes", LARGE_JSON_LIMIT},
      {"/api/runs/2024010100000-0000abcd/codes", SMALL_BODY},  // 13 digits
      {"/api/settings", SMALL_BODY},
  }};
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.path);
    EXPECT_EQ(body_limit(test.path, kUpload), test.limit);
  }
  EXPECT_EQ(CLIENT_UPLOAD_LIMIT, 22020096);
}

TEST(BodyLimit, SafeMethodsAndDeleteAreNeverMeasured) {
  for (const char* method : {"GET", "HEAD", "OPTIONS", "DELETE"}) {
    EXPECT_FALSE(length_refusal(method, "/api/runs", kUpload, std::nullopt, false)) << method;
  }
  EXPECT_FALSE(length_refusal("POST", "/api/runs", kUpload, "0", false));
  // Leading zeros do not count: this reads as exactly kUpload, and a body of exactly the limit
  // passes. One byte more, on the next line, gets 413.
  EXPECT_FALSE(length_refusal("POST", "/api/runs", kUpload, "000525336576", false));
  EXPECT_EQ(length_refusal("POST", "/api/runs", kUpload, "525336577", false)->status, 413);
}

TEST(Guard, ExemptPathsNeedNoOriginButAForeignOneIsStillRefused) {
  const GuardPolicy desktop{.hosts = {"127.0.0.1:8765"}, .origins = {"http://127.0.0.1:8765"}};
  // A copy that differs in one field, so the same request going from refused to admitted can only
  // come from origin_exempt.
  GuardPolicy hosted = desktop;
  hosted.origin_exempt = {"/api/intake/email"};
  // A returned value is a refusal, so EXPECT_TRUE here means the request was turned away.
  EXPECT_TRUE(guard_refusal(desktop, "POST", "/api/intake/email", "127.0.0.1:8765", std::nullopt));
  EXPECT_FALSE(guard_refusal(hosted, "POST", "/api/intake/email", "127.0.0.1:8765", std::nullopt));
  EXPECT_TRUE(guard_refusal(hosted, "POST", "/api/intake/email", "127.0.0.1:8765", "https://evil.example"));
  EXPECT_TRUE(guard_refusal(hosted, "POST", "/api/runs", "127.0.0.1:8765", std::nullopt));
  EXPECT_FALSE(guard_refusal(hosted, "POST", "/api/runs", "127.0.0.1:8765", "http://127.0.0.1:8765"));
}

}  // namespace
}  // namespace cw
