/*
 * Wraps OpenSSL digests and MACs so that results come back as Bytes, with to_hex turning them into
 * text. The one-shot functions take their whole input at once, while sha256_file_hex and
 * HmacSha256 work through it in pieces. An HmacSha256 is keyed by its constructor, fed through
 * update and closed by finish. Random bytes bypass OpenSSL and are read from the kernel.
 */
#include "engine/core/hashing.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/params.h>
#include <sys/random.h>

#include <cerrno>
#include <fstream>
#include <memory>

#include "engine/core/errors.h"

namespace cw {

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string to_hex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    // High nibble first, and two digits even for small bytes: 0x0A gives '0' then 'a', so the text
    // is exactly twice as long as the input.
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
  }
  return out;
}

Bytes sha256(std::string_view data) {
  Bytes digest(32);
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw Error("sha256 failed");
  }
  return digest;
}

std::string sha256_hex(std::string_view data) { return to_hex(sha256(data)); }

std::string sha256_file_hex(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IoError("cannot open file");
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof(buffer));
    // The last read usually comes up short and sets the fail bit, yet its bytes still count, so
    // gcount decides and not the stream's state. A file of 70,000 bytes arrives as 65,536 and then
    // 4,464.
    if (in.gcount() > 0) EVP_DigestUpdate(context.get(), buffer, static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end sets only the eof and fail bits. The bad bit means a real read error, and
  // without this test the digest of a partly read file would be returned as the file's.
  if (in.bad()) throw IoError("cannot read file");
  Bytes digest(32);
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest.data(), &length);
  return to_hex(digest);
}

Bytes hmac_sha256(const Bytes& key, std::string_view data) {
  Bytes digest(32);
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
           data.size(), digest.data(), &length) == nullptr) {
    throw Error("hmac failed");
  }
  return digest;
}

HmacSha256::HmacSha256(const Bytes& key) {
  EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  if (mac == nullptr) throw Error("HMAC unavailable");
  mac_ = mac;
  EVP_MAC_CTX* context = EVP_MAC_CTX_new(mac);
  if (context == nullptr) {
    // A constructor that throws never gets its destructor run, so each failure path frees by hand
    // what was made so far.
    EVP_MAC_free(mac);
    throw Error("hmac failed");
  }
  context_ = context;
  char digest[] = "SHA256";
  // A length of 0 makes OpenSSL measure the digest name itself, up to its terminating zero.
  OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_construct_end()};
  // An empty key is a key too: hand the library a pointer it can read nothing from.
  static const unsigned char kNoKey = 0;
  if (EVP_MAC_init(context, key.empty() ? &kNoKey : key.data(), key.size(), params) != 1) {
    EVP_MAC_CTX_free(context);
    EVP_MAC_free(mac);
    throw Error("hmac failed");
  }
}

HmacSha256::~HmacSha256() {
  EVP_MAC_CTX_free(static_cast<EVP_MAC_CTX*>(context_));
  EVP_MAC_free(static_cast<EVP_MAC*>(mac_));
}

void HmacSha256::update(std::string_view data) {
  if (EVP_MAC_update(static_cast<EVP_MAC_CTX*>(context_), reinterpret_cast<const unsigned char*>(data.data()),
                     data.size()) != 1) {
    throw Error("hmac failed");
  }
}

Bytes HmacSha256::finish() {
  Bytes digest(32);
  std::size_t length = 0;
  if (EVP_MAC_final(static_cast<EVP_MAC_CTX*>(context_), digest.data(), &length, digest.size()) != 1 || length != 32) {
    throw Error("hmac failed");
  }
  return digest;
}

Bytes blake2b_mac16(const Bytes& key, std::string_view data) {
  std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "BLAKE2BMAC", nullptr), EVP_MAC_free);
  if (!mac) throw Error("BLAKE2BMAC unavailable");
  std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context(EVP_MAC_CTX_new(mac.get()), EVP_MAC_CTX_free);
  std::size_t size = 16;
  // The output size is an input to BLAKE2b itself, so this digest is not the first 16 bytes of a
  // longer one. The parameter holds the address of `size`, which must live until EVP_MAC_init has
  // read it.
  OSSL_PARAM params[] = {OSSL_PARAM_construct_size_t(OSSL_MAC_PARAM_SIZE, &size), OSSL_PARAM_construct_end()};
  if (EVP_MAC_init(context.get(), key.data(), key.size(), params) != 1 ||
      EVP_MAC_update(context.get(), reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1) {
    throw Error("blake2b failed");
  }
  Bytes digest(16);
  std::size_t length = 0;
  if (EVP_MAC_final(context.get(), digest.data(), &length, digest.size()) != 1 || length != 16) {
    throw Error("blake2b failed");
  }
  return digest;
}

// Straight from the kernel: OpenSSL's generator would be set up first, about a
// millisecond of every run for a salt of 32 bytes.
Bytes random_bytes(std::size_t count) {
  Bytes bytes(count);
  std::size_t filled = 0;
  while (filled < count) {
    // The kernel may hand over fewer bytes than asked for, so each call continues behind those
    // already filled. A call interrupted by a signal is simply repeated.
    const ssize_t got = ::getrandom(bytes.data() + filled, count - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw Error("random source failed");
    }
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

std::string random_hex(std::size_t count) { return to_hex(random_bytes(count)); }

}  // namespace cw
