#pragma once
// A client's statement rows and receipts as receipt matching sees them, each with
// what the matching view shows beside it, and the small readers of stored values
// the gathering and its neighbours share. Nothing here is cached: every caller
// gathers afresh from the stored runs and batches.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/binderquill/supplier_book.h"
#include "engine/core/decimal.h"
#include "engine/core/json.h"
#include "engine/matching/receipts/records.h"

namespace cw::binderquill {

// One printed statement row of a client.
struct RowView {
  matching::BankRow row;
  std::string run_id;
  std::string statement;
  // "YYYY-MM" of the printed date; none without a date.
  std::optional<std::string> month;
  std::string description;
  // Institution, product and masked account, the empty ones left out.
  std::string account;
  bool operator==(const RowView&) const = default;
};

// One receipt, invoice or credit note of a client.
struct DocView {
  matching::Receipt receipt;
  std::string batch_id;
  std::string ref;
  // The uploaded file's name; none when the batch lists no file for the ref.
  std::optional<std::string> name;
  std::optional<std::string> supplier;
  std::string disposition;
  bool operator==(const DocView&) const = default;
};

// The client's rows, runs newest first, and the months whose statement records
// have lost their run, so their rows cannot be counted.
struct ClientRows {
  std::vector<RowView> rows;
  std::set<std::string> unkept;
};

// A client's placement and what it was made from, all read in one pass.
struct ClientPlacement {
  matching::Placement placement;
  std::vector<RowView> rows;
  std::vector<DocView> documents;
  // matching.json as read, its five members present.
  Json data;
  std::set<std::string> unkept;
};

// Month to the number of rows without a confirmed receipt; none: not measured.
using MonthCounts = std::map<std::string, std::optional<std::int64_t>>;

// Where a row key leads: the row's month (none for an undated row), or NoSuchRow
// when no row of the client has the key.
struct NoSuchRow {
  bool operator==(const NoSuchRow&) const = default;
};
using RowMonth = std::variant<std::optional<std::string>, NoSuchRow>;

// A stored value read as exact money: none for an empty value, text that is no
// number, NaN, infinities and numbers Decimal cannot hold.
std::optional<Decimal> read_money(const Json& value);

// Whether the member "receipts_expected" of a matching object is on.
bool receipts_expected(const Json& data);

// The counts as stored under "months".
Json months_json(const MonthCounts& counts);
// Whether stored "months" hold the same months with the same values, whatever
// their order; null never equals 0.
bool same_months(const Json& stored, const MonthCounts& counts);

}  // namespace cw::binderquill
