#pragma once
// The zip downloads of a client's month-end: a month's reconciled statements in one
// format, the month pack and the year-end pack, and the helpers they share.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/service/auth.h"
#include "app/service/router.h"
#include "app/service/settings.h"
#include "app/store/run_meta.h"
#include "app/store/run_store.h"
#include "engine/core/json.h"
#include "engine/readiness/records/records.h"
#include "engine/wire/view.h"

namespace cw::workspace {

class Workspace;
class Mounted;

inline constexpr std::string_view FORMAT_NOT_OFFERED = "That export format is not offered for a month.";
inline constexpr std::string_view NO_RECONCILED = "No reconciled statement this month.";
inline constexpr std::string_view LEFT_OUT_NOT_RECONCILED = "Left out (not reconciled; export it from its review): ";
inline constexpr std::string_view LEFT_OUT_SWEPT = "Left out (the run was removed by retention): ";
inline constexpr std::string_view LEFT_OUT_NO_RESULT = "Left out (the run has no result): ";
inline constexpr std::string_view LOCK_LOG_UNREAD =
    "Lock log not available (the month's lock could not be checked).";
inline constexpr std::string_view CERTIFICATE_SWEPT = "Certificate not available (the run was removed by retention): ";

// (entry name, bytes), in the order they go into a zip.
using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// A statement of the month with its run, or none where the run is gone or not
// the caller's.
struct LiveStatement {
  readiness::StatementRecord record;
  std::optional<RunMeta> meta;
};

// The records (in stored order) whose printed period ends in the month and that
// nobody set aside, each with its run. A chain gap shown in the month does not count.
std::vector<LiveStatement> live_statements(RunStore& runs, const Principal& who,
                                           const std::vector<readiness::StatementRecord>& records,
                                           std::string_view month);
// The statement of that reference as the stored result has it now; none for no
// result, an object that is not a v1 run result or one damaged inside.
std::optional<Statement> live_statement(const std::optional<Json>& wire, std::string_view ref);
// The lines of a text file in a zip, each ended by CR LF; UTF-8 as given, no byte-order mark.
std::string crlf_lines(const std::vector<std::string>& lines);
// "<account label>, <start>-<end>", a date not read written "?".
std::string statement_label(const readiness::StatementRecord& record);
// The note of a live statement whose run or stored result is gone.
std::string certificate_swept_note(const readiness::StatementRecord& record);
// The same list with every name distinct: a repeated name gets "_<n>" before its
// last ".", counted by the name as it came in, and the next count while a name an
// earlier entry carries is taken.
ZipEntries unique_names(const ZipEntries& files);
// 200, the zip as an attachment under `name`.
void zip_reply(RequestContext& context, const std::string& content, const std::string& name);
// Which printed balance of a statement.
enum class PrintedEnd : int { kOpening = 0, kClosing = 1 };

// A statement's printed opening or closing as its run's stored result has it now,
// in plain notation with its scale; none where the run (the caller's), its result,
// the statement or the figure is gone, or the result is not a v1 run result.
std::optional<std::string> printed_balance(RunStore& runs, const Principal& who,
                                           const readiness::StatementRecord& record, PrintedEnd end);

// POST a month's export; GET its pack and a year's pack, in that order.
void add_download_routes(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                         Workspace& workspace, const Settings& config);
void add_month_export_route(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                            Workspace& workspace, const Settings& config);
void add_pack_routes(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                     Workspace& workspace);

}  // namespace cw::workspace
