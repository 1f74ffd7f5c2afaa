#pragma once
// Run and file ids, and the local wall-clock times a run is named and aged by.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/date.h"

namespace cw {

// Fourteen digits of local time, a hyphen, eight lower-case hex digits. Only ASCII
// digits count: an id becomes a folder name.
inline constexpr std::string_view RUN_ID = "[0-9]{14}-[0-9a-f]{8}";
// The id of the n-th upload of a run.
inline constexpr std::string_view FILE_ID = "document_[0-9]{1,4}";

// A local wall-clock time without a zone, to the second.
using LocalTime = std::chrono::local_seconds;

bool is_run_id(std::string_view text);
bool is_file_id(std::string_view text);

// "%Y%m%d%H%M%S", the first part of a run id.
std::string compact_stamp(LocalTime time);
// "%Y-%m-%dT%H:%M:%S", a record's created_at.
std::string created_at_text(LocalTime time);
// The inverse of created_at_text; none for any other text.
std::optional<LocalTime> parse_created_at(std::string_view text);
// A created_at on this computer's clock as the moment it names, in UTC
// ("2027-01-01T02:09:32Z"), so a screen in another time zone shows it on its own
// clock; none for a text that is no created_at.
std::optional<std::string> created_at_utc(std::string_view text);

struct NewRunId {
  std::string run_id;
  std::string created_at;
};
// An id and created_at for one instant, with a fresh random part.
NewRunId new_run_id(LocalTime time);

}  // namespace cw
