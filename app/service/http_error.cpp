/*
 * Turns failures into the JSON error reply and chooses the sentence a person reads. error_reply
 * builds the whole reply and http_error_reply lays an error's own headers over it. The other
 * functions pick a sentence from the request path, the exception type or both, mostly by walking a
 * table of path prefixes from first to last, so a narrower prefix has to stand before a wider one
 * and the last row doubles as the fallback.
 */
#include "app/service/http_error.h"

#include <httplib.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "app/service/guards.h"
#include "app/store/store_errors.h"
#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/core/json.h"
#include "engine/wire/wire_reader.h"

namespace cw {

// Any status but 404 and 405 shares one sentence, so the head gate's 400 and 431 replies read the
// same and differ only in their status.
std::string_view status_sentence(int status) {
  if (status == 404) return NOT_FOUND;
  if (status == 405) return NOT_ALLOWED;
  return NOT_COMPLETED;
}

std::string json_text(const Json& value) {
  return dumps(value, {.indent = std::nullopt, .ensure_ascii = false, .item_separator = ",", .key_separator = ":"});
}

// The detail is read after the old response is gone, so it must not be a view into that response's
// body or headers.
void error_reply(httplib::Response& response, int status, std::string_view detail) {
  // Starting from an empty response drops whatever body and headers a route had set before it
  // failed. The reset clears the version too, which is why it is set again below.
  response = httplib::Response{};
  response.version = "HTTP/1.1";
  response.status = status;
  for (const auto& [name, value] : SECURITY_HEADERS) response.set_header(std::string(name), std::string(value));
  response.set_content(json_text(Json{{"detail", std::string(detail)}}), "application/json");
}

// error_reply has to run first, since it would wipe any header set before it. An error without a
// detail gets the sentence of its status, but a detail that is present and empty is sent as it is.
void http_error_reply(httplib::Response& response, const HttpError& error) {
  error_reply(response, error.status(), error.detail() ? *error.detail() : status_sentence(error.status()));
  for (const auto& [name, value] : error.headers()) {
    // set_header adds to a multimap rather than replacing, so without the erase a header such as
    // Cache-Control would go out twice. The error's value therefore wins over the security header
    // of the same name, and if the error lists a name twice, the last value stays.
    response.headers.erase(name);
    response.set_header(name, value);
  }
}

namespace {

// By the path's beginning, the most specific first: one record's routes name it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> DAMAGED_SENTENCES = {{
    {"/api/runs/", "This run's saved files are damaged and could not be read."},
    {"/api/quickbooks/", "This run's saved files are damaged and could not be read."},
    {"/api/documents/", "This batch's saved files are damaged and could not be read."},
    {"/api/intake/", "This inbox item's saved files are damaged and could not be read."},
    {"/api/clients/", "This client's saved files are damaged and could not be read."},
    {"/api/workspace/clients/", "This client's saved files are damaged and could not be read."},
    {"/api/", "Some saved files are damaged and could not be read."},
}};

constexpr std::string_view UPLOAD_DISK_FULL =
    "The disk that holds the data folder is full, so nothing was kept. Free some space on it and upload the files "
    "again.";
constexpr std::string_view UPLOAD_DISK_UNWRITABLE =
    "The data folder cannot be written to, so nothing was kept. Make it writable and upload the files again.";
// For uploads only: on any other path a file that is too large gets no sentence from
// not_kept_sentence.
constexpr std::string_view UPLOAD_FILE_TOO_LARGE_FOR_DISK =
    "The disk that holds the data folder cannot hold a file this large, so nothing was kept. Choose a data folder "
    "on another disk.";
constexpr std::string_view CHANGE_DISK_FULL =
    "The disk that holds the data folder is full, so nothing was changed. Free some space on it and try again.";
constexpr std::string_view CHANGE_DISK_UNWRITABLE =
    "The data folder cannot be written to, so nothing was changed. Make it writable and try again.";

// By the path's beginning, the most specific first: what a change the disk did not
// confirm was about.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> NOT_CONFIRMED_SENTENCES = {{
    {"/api/workspace/filters",
     "The disk that holds the data folder did not confirm that the workspace's filters were written, so nothing "
     "was changed. Check the disk and try again."},
    {"/api/workspace/",
     "The disk that holds the data folder did not confirm that the month-end records were written, so nothing was "
     "changed. Check the disk and try again."},
    {"/api/clients",
     "The disk that holds the data folder did not confirm that the client's records were written, so nothing was "
     "changed. Check the disk and try again."},
    {"/api/settings",
     "The disk that holds the data folder did not confirm that the settings were written, so nothing was changed. "
     "Check the disk and try again."},
    {"/",
     "The disk that holds the data folder did not confirm that the change was written, so nothing was changed. "
     "Check the disk and try again."},
}};

// The same, where the old file could not be put back either: the file may hold the
// change, and the person is told what to look at once the disk is checked.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> NOT_UNDONE_SENTENCES = {{
    {"/api/workspace/filters",
     "The disk that holds the data folder did not confirm that the workspace's filters were written, and their old "
     "file could not be put back, so they may hold the change. Check the disk, then the filters."},
    {"/api/workspace/",
     "The disk that holds the data folder did not confirm that the month-end records were written, and their old "
     "file could not be put back, so they may hold the change. Check the disk, then the month."},
    {"/api/clients",
     "The disk that holds the data folder did not confirm that the client's records were written, and their old "
     "file could not be put back, so they may hold the change. Check the disk, then the client."},
    {"/api/settings",
     "The disk that holds the data folder did not confirm that the settings were written, and their old file could "
     "not be put back, so they may hold the change. Check the disk, then the settings."},
    {"/",
     "The disk that holds the data folder did not confirm that the change was written, and the old file could not "
     "be put back, so it may hold the change. Check the disk, then what was changed."},
}};

// The same, where the file was new and could not be removed again: there was no old
// file, and the new one may hold the change.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> NOT_REMOVED_SENTENCES = {{
    {"/api/workspace/filters",
     "The disk that holds the data folder did not confirm that the workspace's filters were written, and the new "
     "file could not be removed, so they may hold the change. Check the disk, then the filters."},
    {"/api/workspace/",
     "The disk that holds the data folder did not confirm that the month-end records were written, and the new "
     "file could not be removed, so they may hold the change. Check the disk, then the month."},
    {"/api/clients",
     "The disk that holds the data folder did not confirm that the client's records were written, and the new file "
     "could not be removed, so they may hold the change. Check the disk, then the client."},
    {"/api/settings",
     "The disk that holds the data folder did not confirm that the settings were written, and the new file could "
     "not be removed, so they may hold the change. Check the disk, then the settings."},
    {"/",
     "The disk that holds the data folder did not confirm that the change was written, and the new file could not "
     "be removed, so it may hold the change. Check the disk, then what was changed."},
}};

// By the path's beginning, the most specific first: what the disk failed to read.
constexpr std::string_view CLIENT_UNREAD =
    "This client's records could not be read from the disk that holds the data folder. Check the disk, then try "
    "again.";
// The "/api/" row must stay last, because unread_sentence returns the last row when nothing else
// fits.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> UNREAD_SENTENCES = {{
    {"/api/clients/", CLIENT_UNREAD},
    {"/api/workspace/clients/", CLIENT_UNREAD},
    {"/api/",
     "Some records could not be read from the disk that holds the data folder. Check the disk, then try again."},
}};

}  // namespace

std::string_view unread_sentence(std::string_view path) {
  for (const auto& [start, sentence] : UNREAD_SENTENCES) {
    // The path must go on beyond the prefix, so that it names a record:
    // "/api/clients/cl_0123456789abcdef" gets the client's sentence, while "/api/clients" and
    // "/api/clients/" get the general one.
    if (path.starts_with(start) && path.size() > start.size()) return sentence;
  }
  return UNREAD_SENTENCES.back().second;
}

// Needs at least one id; an empty list would give a plural sentence that names nobody.
std::string clients_unread_sentence(const std::vector<std::string>& ids) {
  std::string named;
  for (std::size_t at = 0; at < ids.size(); ++at) {
    // The separator goes before each id but the first, and the last one takes "and": three ids
    // read "a, b and c", two read "a and b".
    if (at > 0) named += at + 1 == ids.size() ? " and " : ", ";
    named += ids[at];
  }
  const bool one = ids.size() == 1;
  return std::string(one ? "The records of the client " : "The records of the clients ") + named +
         " could not be read from the disk that holds the data folder, so the list would leave " +
         (one ? "it" : "them") + " out. Check the disk, then try again.";
}

std::optional<std::string_view> not_kept_sentence(std::string_view path, const std::exception& error) {
  // Only the paths of is_upload_path count as uploads here. A file sent to /api/clients/import
  // does not, so a full disk there is reported as a change that was not made.
  const bool upload = is_upload_path(path);
  if (const auto* refused = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
    // The code is compared with errno constants below, which is meaningful only in these two
    // categories. A number from any other category becomes 0 and matches none of them.
    const int code = refused->code().category() == std::generic_category() ||
                             refused->code().category() == std::system_category()
                         ? refused->code().value()
                         : 0;
    if (code == ENOSPC || code == EDQUOT) return upload ? UPLOAD_DISK_FULL : CHANGE_DISK_FULL;
    if (code == EROFS || code == EACCES) return upload ? UPLOAD_DISK_UNWRITABLE : CHANGE_DISK_UNWRITABLE;
    if (code == EFBIG && upload) return UPLOAD_FILE_TOO_LARGE_FOR_DISK;
    // Other file system errors, such as a missing file, say nothing about a refused write, so the
    // caller has to find another answer.
    return std::nullopt;
  }
  if (dynamic_cast<const WriteNotKept*>(&error) == nullptr) return std::nullopt;
  // An upload gets this one sentence whether or not the old state could be restored; the tables
  // below serve changes only.
  if (upload) return UPLOAD_NOT_SYNCED;
  // An error that is both NewFileNotRemoved and WriteNotUndone takes the new-file wording, as that
  // type is tested first. The three tables need the same number of rows: the size is part of the
  // array type, and this expression binds one reference to whichever is chosen.
  const auto& sentences = dynamic_cast<const NewFileNotRemoved*>(&error) != nullptr ? NOT_REMOVED_SENTENCES
                          : dynamic_cast<const WriteNotUndone*>(&error) != nullptr ? NOT_UNDONE_SENTENCES
                                                                                    : NOT_CONFIRMED_SENTENCES;
  for (const auto& [start, sentence] : sentences) {
    // No longer path is asked for here, unlike in the damaged and unread lookups, so
    // "/api/clients" covers the list as well as a single client. "/api/workspace/filters" is
    // reached only because it stands before "/api/workspace/".
    if (path.starts_with(start)) return sentence;
  }
  // The "/" row already takes every path that begins with a slash, so this is left for one that
  // does not, such as an empty path.
  return sentences.back().second;
}

std::string_view damaged_sentence(std::string_view path) {
  for (const auto& [start, sentence] : DAMAGED_SENTENCES) {
    // A list's own path ("/api/runs") falls to the general sentence.
    if (path.starts_with(start) && path.size() > start.size()) return sentence;
  }
  // Also reached by paths outside "/api/", which no row matches.
  return DAMAGED_SENTENCES.back().second;
}

// Judged by type alone: a NotFound that escapes a route counts as damage whatever was being looked
// for. The nlohmann base class takes in parse errors as well as missing members and wrong types.
bool is_damaged_store(const std::exception& error) {
  return dynamic_cast<const InvalidValue*>(&error) != nullptr || dynamic_cast<const NotFound*>(&error) != nullptr ||
         dynamic_cast<const WireShapeError*>(&error) != nullptr ||
         dynamic_cast<const nlohmann::json::exception*>(&error) != nullptr;
}

// Unlike error_reply, this keeps what the reply already carries, so a route's own Cache-Control
// survives. Running it after an error reply, or twice, adds no duplicates.
void add_security_headers(httplib::Response& response) {
  for (const auto& [name, value] : SECURITY_HEADERS) {
    // httplib's header map compares names without regard to case.
    if (!response.has_header(std::string(name))) response.set_header(std::string(name), std::string(value));
  }
}

}  // namespace cw
