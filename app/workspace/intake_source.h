#pragma once
// What the workspace reads of the intake inbox to find the client of a batch made
// from intake items: the inbox implements it over its own store.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cw::workspace {

// The last time an item was sent on.
struct IntakeAttempt {
  std::optional<std::string> target;
  // The run or batch the item's file went into, and the file's id there.
  std::optional<std::string> run_id;
  std::optional<std::string> file_id;
};

struct IntakeEntry {
  // None: the item names no client; the empty text is a client named so.
  std::optional<std::string> client_id;
  // How many cross-channel duplicates the inbox flagged on the item.
  std::int64_t duplicates = 0;
  std::optional<IntakeAttempt> latest;
};

class IntakeSource {
 public:
  virtual ~IntakeSource() = default;
  // The firm's items, newest received first (ties: descending item id).
  virtual std::vector<IntakeEntry> items(std::string_view tenant) const = 0;
};

}  // namespace cw::workspace
