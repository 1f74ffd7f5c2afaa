#pragma once
// Confirmed history seeded from a client's own past books (a coded workbook or a
// CSV export): every row with a description, a head and an amount becomes a
// confirmation with source "seeded"; what a row lacks is counted, never guessed.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/categorise/base.h"
#include "engine/categorise/ordered_counts.h"
#include "engine/categorise/cells.h"
#include "engine/core/decimal.h"
#include "engine/core/errors.h"

namespace cw::categorise {

// A file that holds no coded rows this reader can take, with one sentence.
class SeedError : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "SeedError"; }
};

struct SeedResult {
  std::vector<Confirmation> confirmations;
  // Sheets in which a coded header row was found.
  int sheets_read = 0;
  // Reason to count, in the order each reason was first counted.
  OrderedMap<int> skipped;

  // The count for one reason, 0 when never counted.
  int skips(std::string_view reason) const;
  void skip(std::string_view reason) { ++skipped[std::string(reason)]; }
  // Appends the other's confirmations and adds its counts.
  void extend(const SeedResult& other);
};

enum class SlashLayout { kDmy, kMdy };

using SeedRow = std::vector<Cell>;

SeedResult read_file(std::string_view name, std::string_view data);
SeedResult read_xlsx(std::string_view data);
SeedResult read_csv(std::string_view data);
SeedResult read_table(const std::vector<SeedRow>& rows);
// A head that records no decision ("Uncategorized Expense", "-SPLIT-").
bool is_placeholder(std::string_view head);

// Helpers the readers share, exposed for their tests.
std::optional<SlashLayout> slash_layout(const std::vector<Cell>& values);
std::optional<Date> seed_date(const Cell& value, std::optional<SlashLayout> layout = std::nullopt);
std::optional<Decimal> seed_money(const Cell& value);

}  // namespace cw::categorise
