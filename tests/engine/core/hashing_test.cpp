#include "engine/core/hashing.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(HashingTest, PublishedVectors) {
  // FIPS 180-2 "abc" and the RFC 4231-style fox vector.
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(to_hex(hmac_sha256(bytes_of("key"), "The quick brown fox jumps over the lazy dog")),
            "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
}

TEST(HashingTest, KeyedBlake2bWithSixteenByteDigest) {
  Bytes key;
  for (int i = 0; i < 32; ++i) key.push_back(static_cast<std::uint8_t>(i));
  // Agrees with hashlib.blake2b(label, key=key, digest_size=16).
  EXPECT_EQ(to_hex(blake2b_mac16(key, "1234-5678 Caf\xc3\xa9")).substr(0, 16), "1855faaeac77f04f");
  EXPECT_EQ(blake2b_mac16(key, "").size(), 16u);
}

TEST(HashingTest, RandomBytesDiffer) {
  EXPECT_EQ(random_bytes(32).size(), 32u);
  EXPECT_NE(random_bytes(16), random_bytes(16));
  EXPECT_EQ(random_hex(4).size(), 8u);
  EXPECT_TRUE(random_bytes(0).empty());
  // Past 256 bytes the kernel may hand over fewer than asked; the rest is fetched.
  const Bytes large = random_bytes(1 << 20);
  ASSERT_EQ(large.size(), 1u << 20);
  EXPECT_NE(Bytes(large.end() - 64, large.end()), Bytes(64, 0));
}

}  // namespace
}  // namespace cw
