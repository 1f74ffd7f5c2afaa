#include "app/service/upload_form.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include <httplib.h>

#include "app/service/guards.h"
#include "app/service/http_error.h"
#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/core/hashing.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// A form field longer than this cannot be a currency entry; it is kept as a
// value that fails the currency check rather than held whole.
constexpr std::size_t FIELD_MAX = 64;
constexpr char OVERLONG_FIELD[] = "\x01";

enum class PartKind { kFile, kCurrency, kOther };

}  // namespace

StagingFolder::StagingFolder(const fs::path& parent) {
  create_private_directories(parent);
  path_ = parent / random_hex(8);
  create_private_directories(path_);
}

StagingFolder::~StagingFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

UploadForm read_upload_form(const RequestContext& context, const StagingFolder& staging, std::size_t keep_files) {
  if (context.body == nullptr || !context.request.is_multipart_form_data()) throw InvalidRequest();
  UploadForm form;
  PartKind kind = PartKind::kOther;
  std::unique_ptr<std::ofstream> spool;
  std::int64_t received = 0;
  bool too_large = false;
  bool write_failed = false;

  const auto on_header = [&](const httplib::MultipartFormData& part) {
    if (spool) spool.reset();
    kind = part.name == "files" ? PartKind::kFile : part.name == "currency" ? PartKind::kCurrency : PartKind::kOther;
    if (kind == PartKind::kFile) {
      form.has_files = true;
      ++form.file_count;
      if (form.files.size() < keep_files) {
        const fs::path path = staging.path() / ("upload-" + std::to_string(form.file_count));
        form.files.push_back(SpooledFile{
            .filename = part.filename.empty() ? std::nullopt : std::optional<std::string>(part.filename),
            .path = path});
        // Created owner-only before the stream opens it: it holds a client's statement.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        spool = std::make_unique<std::ofstream>(path, std::ios::binary);
        if (!*spool) write_failed = true;
      }
    } else if (kind == PartKind::kCurrency) {
      form.currency.emplace_back();
    }
    return !write_failed;
  };
  const auto on_data = [&](const char* data, std::size_t length) {
    received += static_cast<std::int64_t>(length);
    if (received > context.body_limit) {
      too_large = true;
      return false;
    }
    if (kind == PartKind::kFile && spool) {
      spool->write(data, static_cast<std::streamsize>(length));
      if (!*spool) write_failed = true;
    } else if (kind == PartKind::kCurrency) {
      std::string& field = form.currency.back();
      if (field.size() + length > FIELD_MAX)
        field = OVERLONG_FIELD;
      else if (field != OVERLONG_FIELD)
        field.append(data, length);
    }
    return !write_failed;
  };
  const bool complete = (*context.body)(on_header, on_data);
  spool.reset();
  if (too_large) throw ApiError(413, TOO_LARGE);
  if (write_failed) throw IoError("an upload could not be staged");
  if (!complete) throw InvalidRequest();
  return form;
}

FormFile read_form_file(const RequestContext& context, std::string_view field, std::size_t max_bytes) {
  if (context.body == nullptr || !context.request.is_multipart_form_data()) throw InvalidRequest();
  FormFile file;
  bool found = false;
  bool reading = false;
  std::int64_t received = 0;
  bool too_large = false;
  const auto on_header = [&](const httplib::MultipartFormData& part) {
    reading = !found && part.name == field;
    if (reading) {
      found = true;
      file.filename = part.filename;
    }
    return true;
  };
  const auto on_data = [&](const char* data, std::size_t length) {
    received += static_cast<std::int64_t>(length);
    if (received > context.body_limit) {
      too_large = true;
      return false;
    }
    if (reading && file.bytes.size() < max_bytes)
      file.bytes.append(data, std::min(length, max_bytes - file.bytes.size()));
    return true;
  };
  const bool complete = (*context.body)(on_header, on_data);
  if (too_large) throw ApiError(413, TOO_LARGE);
  if (!complete || !found) throw InvalidRequest();
  return file;
}

}  // namespace cw
