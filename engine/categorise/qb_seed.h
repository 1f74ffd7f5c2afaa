#pragma once
// Confirmed history seeded from QuickBooks Desktop's transaction detail report of
// one bank or card account: each line naming exactly one other account becomes a
// seeded confirmation. Read-only: the only request built is the report query.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/categorise/seed.h"
#include "engine/core/date.h"
#include "engine/core/errors.h"
#include "engine/quickbooks/envelope.h"

namespace cw::categorise {

using quickbooks::envelope;

// The longest account name QuickBooks accepts, in characters.
inline constexpr std::size_t MAX_NAME = 159;
inline constexpr std::array<std::string_view, 6> SEED_COLUMNS = {"TxnID", "Date", "Name", "Memo", "SplitAccount",
                                                                 "Amount"};

// QuickBooks answered the report query with an error status.
class ReportRefused : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "ReportRefused"; }
};

// The bare report request. Throws InvalidValue for a name that cannot be sent.
std::string detail_request(std::string_view account, const Date& start, const Date& end);
// Reads the whole answer; `bank` gives directions by sign. Throws ReportRefused for an
// error status, InvalidValue for text that is not well-formed XML.
SeedResult parse_detail(std::string_view response, bool bank);

}  // namespace cw::categorise
