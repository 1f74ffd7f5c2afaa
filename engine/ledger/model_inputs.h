#pragma once
// Which history items a model may learn from: only heads a person confirmed or read
// from the client's own books, never items read back from a ledger service.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace cw::ledger {

inline constexpr std::array<std::string_view, 2> MODEL_SOURCES = {"confirmed", "seeded"};

bool model_may_use(std::optional<std::string_view> source);

// The items whose `source` passes model_may_use, in order and unchanged.
template <typename Item>
std::vector<Item> model_inputs(const std::vector<Item>& items) {
  std::vector<Item> kept;
  for (const Item& item : items) {
    if (model_may_use(std::string_view(item.source))) kept.push_back(item);
  }
  return kept;
}

}  // namespace cw::ledger
