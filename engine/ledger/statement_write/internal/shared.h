#pragma once
// What the statement write's gate and dry run share beyond the public records.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/core/json.h"
#include "engine/ledger/statement_write/records.h"

namespace cw::statement_write::internal {

// A printed figure in the holder's sign: negated on a card statement.
std::optional<Decimal> holder(const Statement& statement, const std::optional<Decimal>& value);

// SHA-256 over the canonical JSON of `parts` (decimals and dates already as their
// text) and then of each item, first 24 hex digits.
std::string token(const Json& parts, const std::vector<Planned>& items);

// Appends problems to one list; the source defaults to the whole statement.
class Recorder {
 public:
  explicit Recorder(std::vector<Problem>& problems) : problems_(problems) {}
  void operator()(Code code, std::string source = std::string(STATEMENT),
                  std::optional<std::string> name = std::nullopt) const {
    problems_.push_back(Problem{std::move(source), std::string(code_text(code)), std::move(name)});
  }

 private:
  std::vector<Problem>& problems_;
};

}  // namespace cw::statement_write::internal
