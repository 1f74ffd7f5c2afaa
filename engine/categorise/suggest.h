#pragma once
// One suggested head per statement row for one client: its rules, then exact memory
// (whose "inconsistent" answer stops the search), then the per-client model, then a
// general model when one is given; a head the client's chart lacks is never offered,
// and a row without an answer is told why. Built once, then only read.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/categorise/base.h"
#include "engine/categorise/chart.h"
#include "engine/categorise/memory.h"
#include "engine/categorise/neighbours.h"
#include "engine/categorise/rules.h"
#include "engine/core/decimal.h"

namespace cw::categorise {

struct Policy {
  ExactPolicy exact = {};
  ModelPolicy model = {};
  bool operator==(const Policy&) const = default;
};

inline const Policy DEFAULT_POLICY{};

// A model beyond the client's own data; none exists in this system yet.
class GeneralModel {
 public:
  virtual ~GeneralModel() = default;
  virtual std::optional<Suggestion> suggest(std::string_view description, std::optional<Direction> direction,
                                            const Chart* chart) const = 0;
};

class Suggester {
 public:
  Suggester(const std::vector<Confirmation>& confirmations, std::vector<Rule> rules = {},
            std::optional<Chart> chart = std::nullopt, Policy policy = DEFAULT_POLICY,
            std::shared_ptr<const GeneralModel> general = nullptr);

  Suggestion suggest(std::string_view description, std::optional<Direction> direction, const Decimal& amount) const;

  std::size_t history_size() const { return history_size_; }
  const std::optional<Chart>& chart() const { return chart_; }
  const Policy& policy() const { return policy_; }

 private:
  Suggestion in_chart(Suggestion answer) const;
  std::string why_none(std::string_view description, std::optional<Direction> direction) const;

  std::optional<Chart> chart_;
  RuleBook rules_;
  std::unique_ptr<const ExactMemory> exact_;
  std::unique_ptr<const ClientModel> model_;
  std::shared_ptr<const GeneralModel> general_;
  Policy policy_;
  std::size_t history_size_ = 0;
};

}  // namespace cw::categorise
