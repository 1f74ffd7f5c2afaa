#pragma once
// What the workspace's routes and its period-lock layer answer with and are
// bounded by.
#include <array>
#include <cstddef>
#include <string_view>

namespace cw::workspace {

inline constexpr std::string_view LOCKED =
    "This month is locked for this client. Reopen it with a reason before changing it.";
inline constexpr std::string_view LOCK_NEEDS_EXPORT = "Export or post this month's statements before locking it.";
inline constexpr std::string_view LOCK_NEEDS_DOCUMENT_EXPORT = "Export this month's documents before locking it.";
inline constexpr std::string_view POSTING_UNDER_WAY =
    "A QuickBooks posting into this month is under way. Lock the month once it has finished.";
inline constexpr std::string_view LOCK_UNCHECKED = "This month's lock could not be checked. Try again in a moment.";
// The same where the client's month-end file is damaged: trying again changes nothing.
inline constexpr std::string_view LOCK_DAMAGED =
    "This month's lock could not be checked: the client's month-end file is damaged and could not be read. It was "
    "left as it is on the disk.";
// Beside a statement or document that reached a month after the month was locked.
inline constexpr std::string_view ARRIVED_AFTER_LOCK =
    "Arrived after the month was locked; it counts in the month once the month is reopened.";
inline constexpr std::string_view NO_ASSIGNEES =
    "Assignees need the web app: the Windows app has no team to assign a month to.";
inline constexpr std::string_view NOT_A_MEMBER = "That person is not a member of this firm.";
inline constexpr std::string_view TOO_LARGE_FOR_ACTION = "That request is larger than this action takes.";
inline constexpr std::string_view NO_CLIENT = "That client does not exist.";
inline constexpr std::string_view SHORT_REASON = "Give a reason of at least 3 characters.";
inline constexpr std::string_view NOT_BEFORE_START = "the workspace must be mounted before the app starts";

inline constexpr std::array<std::string_view, 7> BULK_FORMATS = {"xlsx", "csv",      "qbo",     "iif",
                                                                 "qbcsv", "xero_csv", "xero_ofx"};
inline constexpr std::size_t MAX_FILTERS = 20;
inline constexpr std::size_t MAX_GRID_MONTHS = 12;
// The most request bytes the lock layer reads to decide, and the most of a
// posting's reply it keeps to record it.
inline constexpr std::size_t MAX_GUARDED_BODY = 65536;
// A period record id, matched whole. ASCII digits only: PCRE2's \d would take
// any script's.
inline constexpr std::string_view RECORD_ID = "[0-9]{14}-[0-9a-f]{8}/document_[0-9]{1,4}(\\.s[0-9]{1,4})?";

}  // namespace cw::workspace
