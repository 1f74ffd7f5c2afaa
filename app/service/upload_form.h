#pragma once
// Multipart forms, read from the body as it streams in. The run upload spools each
// file to a private staging folder in the data folder, so no statement upload is
// held whole in memory and nothing is stored before every check; a single small
// file (a client profile, an account list) is held in memory up to a bound.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/service/router.h"

namespace cw {

struct SpooledFile {
  // The file name the client stated, when it stated one.
  std::optional<std::string> filename;
  std::filesystem::path path;
};

// What a short field longer than the form allows is kept as: a value no field's rule
// accepts, so a route that bounds a field can tell it from one within the bound.
inline constexpr std::string_view OVERLONG_FORM_FIELD = "\x01";

struct UploadForm {
  // Whether the form held a "files" part at all.
  bool has_files = false;
  // Every "files" part counted; only the first `keep_files` are spooled.
  std::size_t file_count = 0;
  std::vector<SpooledFile> files = {};
  std::vector<std::string> currency = {};
  // The short text fields of a document batch, the first of each name; none when
  // absent. A value longer than the form allows is kept as one that fails every rule.
  std::optional<std::string> kind = std::nullopt;
  std::optional<std::string> group = std::nullopt;
  std::optional<std::string> client_id = std::nullopt;
};

// A folder removed with everything in it when it goes.
class StagingFolder {
 public:
  // A fresh folder named `prefix` and random hex inside `parent`, created owner-only.
  explicit StagingFolder(const std::filesystem::path& parent, std::string_view prefix = {});
  ~StagingFolder();
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Throws InvalidRequest for a body that is not a readable multipart form, and
// ApiError 413 once the body passes the request's limit.
UploadForm read_upload_form(const RequestContext& context, const StagingFolder& staging, std::size_t keep_files);

// One file of a small upload, held in memory.
struct FormFile {
  // The file name the client stated; empty when it stated none.
  std::string filename;
  // The file's first bytes, at most the count asked for; the rest is never kept.
  std::string bytes;
};

// The first part named `field`, keeping at most `max_bytes` of it. Throws
// InvalidRequest for a body that is not a readable multipart form or has no such
// part, and ApiError 413 once the body passes the request's limit.
FormFile read_form_file(const RequestContext& context, std::string_view field, std::size_t max_bytes);

}  // namespace cw
