// The service's own reply compression: which clients get gzip, which replies are
// worth it, and that a run's result reaches a browser compressed and whole, never
// left to the transport's slow brotli.
#include "app/service/reply_compression.h"

#include <zlib.h>

#include <array>

#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

std::string gunzipped(const std::string& bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return {};
  std::string out;
  std::array<char, 65536> piece{};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  int state = Z_OK;
  while (state == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(piece.data());
    stream.avail_out = static_cast<uInt>(piece.size());
    state = inflate(&stream, Z_NO_FLUSH);
    out.append(piece.data(), piece.size() - stream.avail_out);
  }
  inflateEnd(&stream);
  return state == Z_STREAM_END ? out : std::string("not gzip");
}

TEST(ReplyCompression, WhichOffersTakeGzip) {
  struct Case {
    const char* offered;
    bool gzip;
  };
  constexpr std::array<Case, 11> kCases = {{
      {"gzip, deflate, br, zstd", true},  // Chromium's own offer
      {"br", false},                      // brotli alone is answered uncompressed
      {"", false},
      {"GZIP", true},                     // codings are named without regard to case
      {"x-gzip", true},
      {"gzip;q=0", false},                // a weight of zero refuses
      {"gzip; q=0.000, br", false},
      {"gzip;q=0.5", true},
      {"*", true},
      {"*;q=0.1, gzip;q=0", false},       // refused by name though any is taken
      {"identity, deflate", false},
  }};
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.offered);
    EXPECT_EQ(accepts_gzip(test.offered), test.gzip);
  }
}

TEST(ReplyCompression, WhichMediaTypesAreWorthIt) {
  struct Case {
    const char* type;
    bool compressible;
  };
  constexpr std::array<Case, 8> kCases = {{
      {"application/json", true},
      {"application/json; charset=utf-8", true},
      {"text/csv", true},
      {"text/event-stream", false},  // a stream is sent as it is written
      {"application/pdf", false},    // already compressed inside
      {"image/png", false},
      {"application/zip", false},
      {"image/svg+xml", true},
  }};
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.type);
    EXPECT_EQ(compressible_type(test.type), test.compressible);
  }
}

class CompressedReplies : public ServiceFixture {
 protected:
  void SetUp() override { start(); }
};

TEST_F(CompressedReplies, ARunsResultReachesEachClientWhole) {
  const Reply created = upload({{"files", "%PDF-1.4 statement", "March.pdf"}});
  ASSERT_EQ(created.status, 201) << created.body;
  const std::string run_id = created.json()["run_id"].get<std::string>();
  ASSERT_EQ(wait_for_run(run_id)["status"], "done");
  const std::string stored = read_text(settings_.data_dir / "runs" / run_id / "result.json");
  ASSERT_GT(stored.size(), COMPRESS_FROM_BYTES);

  // The result goes out from its file as it was stored, whatever the client offers:
  // never the transport's brotli, and never a copy made in memory to compress.
  constexpr std::array<const char*, 4> kOffers = {
      "Accept-Encoding: gzip, deflate, br, zstd\r\n",
      "Accept-Encoding: br\r\n",
      "Accept-Encoding: gzip;q=0, br\r\n",
      "",
  };
  for (const char* offered : kOffers) {
    SCOPED_TRACE(offered);
    const Reply reply = raw_request(port_, "GET /api/runs/" + run_id + " HTTP/1.1\r\nHost: " + host() + "\r\n" +
                                               offered + "\r\n");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("content-encoding"), "");
    EXPECT_EQ(reply.header("content-type"), "application/json");
    EXPECT_EQ(reply.headers.count("content-type"), 1u);
    EXPECT_EQ(std::stoul(reply.header("content-length")), reply.body.size());
    EXPECT_EQ(reply.body, stored);
  }
  // A refusal keeps its own sentence however it is sent.
  const Reply missing = raw_request(port_, "GET /api/runs/" + run_id + "/files/document_9/pdf HTTP/1.1\r\nHost: " +
                                               host() + "\r\nAccept-Encoding: gzip\r\n\r\n");
  EXPECT_EQ(missing.status, 404);
  const std::string sentence = missing.header("content-encoding") == "gzip" ? gunzipped(missing.body) : missing.body;
  EXPECT_EQ(sentence, R"({"detail":"No PDF for this file."})");
}

}  // namespace
}  // namespace cw::service_test
