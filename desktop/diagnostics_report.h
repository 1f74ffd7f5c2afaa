#pragma once
// The report a person may send to support: the version, the operating system
// and the latest lines of the current log, every run of four or more digits
// replaced by "#" first, under a random id that stays the same from a preview
// to the send that follows it.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "desktop/logging.h"
#include "engine/core/json.h"

namespace cw {

inline constexpr std::size_t TAIL_LINES = 100;
inline constexpr std::size_t LINE_CHARS = 300;
inline constexpr std::size_t MAX_REPORT_BYTES = 49152;
inline constexpr std::string_view REPORT_ID_ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
inline constexpr std::size_t REPORT_ID_LENGTH = 8;

// Every maximal run of four or more decimal digits (any script) as one "#".
std::string scrub(std::string_view text);
std::string new_report_id();
// The id of the next report; drawn once, kept until a report is sent.
std::string pending_report_id();
// The pending report has left the machine: a new id is pending at once.
void report_sent();
// This system's one-line description, scrubbed by the report.
std::string platform_description();
// {"app_version", "windows", "log_tail"}, within MAX_REPORT_BYTES whenever it
// holds a log line.
Json diagnostics_report(const std::filesystem::path& data_dir, std::string_view version);

}  // namespace cw
