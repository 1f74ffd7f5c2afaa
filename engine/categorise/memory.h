#pragma once
// Exact client memory: was this vendor key confirmed before, and to which head?
// Evidence counts in the asked direction together with confirmations whose side was
// not recorded; a vendor coded several ways is settled only by a dominant head or
// by latest confirmations that all agree, else the answer lists every head.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/categorise/base.h"

namespace cw::categorise {

struct ExactPolicy {
  int min_uses = 1;
  double dominance = 0.9;
  int min_uses_mixed = 5;
  int recent = 5;
  bool operator==(const ExactPolicy&) const = default;
};

class ExactMemory {
 public:
  ExactMemory(const std::vector<Confirmation>& confirmations, ExactPolicy policy);

  const ExactPolicy& policy() const { return policy_; }
  // Distinct vendor keys held.
  std::size_t size() const { return keys_.size(); }
  std::optional<Suggestion> suggest(std::string_view description, std::optional<Direction> direction) const;

  struct Entry {
    std::optional<Date> when;
    std::size_t order = 0;
    std::string account;
    std::optional<std::string> tax_code;
  };

 private:
  struct DirectionEntries {
    std::optional<Direction> direction;
    std::vector<Entry> entries;
  };
  // The merged evidence for a key in a direction; empty when there is none.
  std::vector<Entry> evidence(const std::string& key, std::optional<Direction> direction) const;

  ExactPolicy policy_;
  // Per key, its directions in the order first seen.
  std::unordered_map<std::string, std::vector<DirectionEntries>> keys_;
};

}  // namespace cw::categorise
