#pragma once
// Digests and keys on OpenSSL 3.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text);
std::string to_hex(const Bytes& bytes);

Bytes sha256(std::string_view data);
std::string sha256_hex(std::string_view data);
// SHA-256 of a file's bytes as 64 lower-case hex digits; throws IoError.
std::string sha256_file_hex(const std::string& path);
Bytes hmac_sha256(const Bytes& key, std::string_view data);
// HMAC-SHA256 fed in pieces, so a file is keyed without being held whole.
class HmacSha256 {
 public:
  explicit HmacSha256(const Bytes& key);
  ~HmacSha256();
  HmacSha256(const HmacSha256&) = delete;
  HmacSha256& operator=(const HmacSha256&) = delete;
  void update(std::string_view data);
  // The 32-byte digest; the object takes no more pieces after it.
  Bytes finish();

 private:
  void* mac_ = nullptr;      // EVP_MAC
  void* context_ = nullptr;  // EVP_MAC_CTX
};
// Keyed BLAKE2b (RFC 7693) with a 16-byte digest; the key is at most 64 bytes.
Bytes blake2b_mac16(const Bytes& key, std::string_view data);
// Bytes from the operating system's secure random source.
Bytes random_bytes(std::size_t count);
// `count` random bytes as lower-case hex.
std::string random_hex(std::size_t count);

}  // namespace cw
