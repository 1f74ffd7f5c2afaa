#pragma once
// Where a ledger item came from, and which items a model may learn from. Data read
// through a ledger provider's interface may not train or build any model, so the
// rule is an allow-list and fails closed: an unknown, empty or absent source is out.
#include <array>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cw::ledger_source {

// Tags a ledger connection puts on every item it reads.
inline constexpr std::string_view LEDGER_QBO = "ledger_api:qbo";
inline constexpr std::string_view LEDGER_XERO = "ledger_api:xero";
// The only sources a model may learn from: a person's confirmation, or the client's
// own past books.
inline constexpr std::array<std::string_view, 2> MODEL_SOURCES = {"confirmed", "seeded"};

// Exactly one of MODEL_SOURCES, compared whole and case-sensitively.
bool model_may_use(std::optional<std::string_view> source);

// Anything with a `source` text.
template <typename T>
concept Sourced = requires(const T& item) {
  { item.source } -> std::convertible_to<std::optional<std::string_view>>;
};

// The items a model may learn from, in input order, as the very objects given
// (never copied). Every learning path takes its inputs through here.
template <Sourced T>
std::vector<const T*> model_inputs(std::span<const T> items) {
  std::vector<const T*> allowed;
  for (const T& item : items) {
    if (model_may_use(std::optional<std::string_view>(item.source))) allowed.push_back(&item);
  }
  return allowed;
}

}  // namespace cw::ledger_source
