#pragma once
// The request head, judged as its bytes arrive and before the transport reads
// it: a connection that trickles its head is closed at a deadline, a head over
// a fixed size is refused before more of it is read, and the Host and Origin
// guard refuses a foreign value as soon as its line is complete. Waiting
// connections are held by one thread, not by the transport's workers.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/service/guards.h"

namespace cw {

// Bytes a request head may take, the blank line that ends it included.
inline constexpr std::size_t MAX_HEAD_BYTES = 65536;
// Time from the connection to the end of its head.
inline constexpr std::chrono::milliseconds HEAD_DEADLINE{5000};

// One request head, fed in pieces. Header values are taken as sent: no
// decoding, only the spaces and tabs around them dropped.
class HeadReader {
 public:
  enum class State { kReading, kComplete, kRefused };

  explicit HeadReader(const GuardPolicy& policy) : policy_(policy) {}

  // Takes the next bytes of the connection; bytes after the head are kept too.
  State feed(std::string_view bytes);
  State state() const { return state_; }
  // Everything fed so far.
  const std::string& bytes() const { return bytes_; }
  // Set once refused.
  const std::optional<Refusal>& refusal() const { return refusal_; }
  // Every header line's name and value as sent, in order.
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  // The Host and Origin values as sent; set once complete.
  const std::optional<std::string>& host() const { return host_; }
  const std::optional<std::string>& origin() const { return origin_; }

 private:
  void line(std::string_view line);
  void refuse(int status, std::string_view detail);

  const GuardPolicy& policy_;
  State state_ = State::kReading;
  std::string bytes_;
  // Where the next unjudged line begins.
  std::size_t scanned_ = 0;
  bool request_line_seen_ = false;
  std::optional<std::string> host_;
  std::optional<std::string> origin_;
  std::vector<std::pair<std::string, std::string>> fields_;
  std::optional<Refusal> refusal_;
};

// The bytes of a refusal reply in the one error shape, closing the connection.
std::string refusal_reply(int status, std::string_view detail);

}  // namespace cw
