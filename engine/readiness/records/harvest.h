#pragma once
// Statement records harvested from a stored run result, its confirmed heads and its
// books-check reports; and the small operations applied to records afterwards.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/readiness/records/records.h"
#include "engine/wire/view.h"

namespace cw::readiness {

using PreviousRecords = std::map<std::string, StatementRecord>;

// One record per statement of the run, in the run's order. Throws what the export
// view's reading throws on a result it cannot read.
std::vector<StatementRecord> statement_records(const Json& wire, const std::string& run_id, const Json& codes,
                                               const std::string& now, const PreviousRecords* previous = nullptr,
                                               const Json* books = nullptr, bool books_unreadable = false);
// The same from the run's export view, as read from its result or from the view
// stored beside it.
std::vector<StatementRecord> statement_records(const Run& run, const std::string& run_id, const Json& codes,
                                               const std::string& now, const PreviousRecords* previous = nullptr,
                                               const Json* books = nullptr, bool books_unreadable = false);

// Where a record stood before this harvest: the months it counted in and those
// it was held apart from.
struct EarlierPlace {
  std::set<std::string> affected;
  std::vector<std::string> held;
};
// The months a record harvested now is held apart from: the locked months it
// counts in that it did not count in before. A record seen for the first time
// (`before` none) is held from every locked month it counts in; one harvested
// again keeps what still holds it and gains only the locked months it newly
// reaches. Ascending.
std::vector<std::string> held_on_arrival(const std::set<std::string>& affected, const std::set<std::string>& locked,
                                         const std::optional<EarlierPlace>& before);
// Each record built now (statement or document) held apart as held_on_arrival says,
// `previous` being the same records as filed before, by record id.
template <typename Record>
void hold_on_arrival(std::vector<Record>& built, const std::map<std::string, Record>& previous,
                     const std::set<std::string>& locked) {
  for (Record& record : built) {
    const auto earlier = previous.find(record.record_id);
    std::optional<EarlierPlace> before;
    if (earlier != previous.end())
      before = EarlierPlace{.affected = earlier->second.affected_months(), .held = earlier->second.held_after_lock};
    record.held_after_lock = held_on_arrival(record.affected_months(), locked, before);
  }
}

// A stored books-check report as a record keeps it; never throws.
BooksCheck books_check_of(const Json& report);

StatementRecord with_event(const StatementRecord& record, const Event& event);

// Every keyed account the records name, the most recently harvested first.
std::vector<std::pair<std::string, Account>> accounts_seen(const std::vector<StatementRecord>& records);

}  // namespace cw::readiness
