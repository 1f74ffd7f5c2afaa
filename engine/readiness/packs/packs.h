#pragma once
// The files of a client-month's pack and of the year-end pack, each returned whole as
// bytes. They repeat results the engine already produced and infer nothing: a count
// that was not measured is written "not measured".
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/readiness/readiness/readiness.h"
#include "engine/readiness/records/records.h"

namespace cw::readiness {

inline constexpr std::string_view CHAIN_NOTE =
    "Chain results are the ones the engine recorded when each statement was checked. The chain compares statements "
    "of one account uploaded together; statements from different uploads were not compared with each other.";

// The printed ends of one account for the year; none where the run that held the
// figure is no longer kept.
struct Opening {
  Text opening;
  Text closing;

  bool operator==(const Opening&) const = default;
};

// How the packs write a month's lock that could not be read.
inline constexpr std::string_view LOCK_NOT_CHECKED = "could not be checked";

// The readiness summary, UTF-8 without a byte-order mark. `lock` is the month's state as
// the workspace keeps it, or null; only its "locked" member is read, and a null
// "locked" is a lock that could not be checked.
std::string readiness_text(std::string_view client, const Readiness& r, const Json& lock);
std::string exceptions_csv(const Readiness& r);
// The chain result each counted statement's own run recorded, by label and period start.
std::string chain_csv(const std::vector<StatementRecord>& records);
// Every export and posting event of the counted statements.
std::string books_csv(const std::vector<StatementRecord>& records);
// One row per lock or reopening; only "action", "by", "at" and "reason" are written.
std::string lock_csv(const std::vector<Json>& log);

// Per account (by account id, never by label): its printed opening, each month of
// `months` with that month's statements, its printed closing.
std::string year_chain_csv(const std::vector<StatementRecord>& records, const std::vector<std::string>& months,
                           const std::map<std::string, Opening>& ends);

// `name` unchanged when it stays inside an archive; otherwise throws InvalidValue
// "unsafe zip member name". Refused, never repaired.
std::string safe_member(const std::string& name);
// A zip of the files in the order given, each deflated and stamped with the local time it
// was added. The first unsafe name ends the call and nothing is returned.
std::string zip_files(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace cw::readiness
