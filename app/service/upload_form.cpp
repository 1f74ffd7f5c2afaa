#include "app/service/upload_form.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
// Room for the longest group label the batch form allows, in four-byte characters.
constexpr std::size_t LABEL_FIELD_MAX = 4 * 81;

enum class PartKind { kFile, kCurrency, kKind, kGroup, kClientId, kOther };

PartKind part_kind(const std::string& name) {
  if (name == "files") return PartKind::kFile;
  if (name == "currency") return PartKind::kCurrency;
  if (name == "kind") return PartKind::kKind;
  if (name == "group") return PartKind::kGroup;
  if (name == "client_id") return PartKind::kClientId;
  return PartKind::kOther;
}

// Appends to a short field, or marks it overlong once it passes its cap.
void append_capped(std::string& field, const char* data, std::size_t length, std::size_t cap) {
  if (field == OVERLONG_FORM_FIELD) return;
  if (field.size() + length > cap)
    field = OVERLONG_FORM_FIELD;
  else
    field.append(data, length);
}

}  // namespace

StagingFolder::StagingFolder(const fs::path& parent, std::string_view prefix) {
  create_private_directories(parent);
  path_ = parent / (std::string(prefix) + random_hex(8));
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
  // The short field being read; null when it repeats one already read.
  std::string* field = nullptr;
  std::size_t field_cap = FIELD_MAX;
  std::int64_t received = 0;
  bool too_large = false;
  bool write_failed = false;
  int write_error = 0;
  const auto failed = [&] {
    write_failed = true;
    if (write_error == 0) write_error = errno;
  };
  // A small file stays in the stream's buffer until it closes: a close the disk
  // refused would hand on an empty or cut copy as the upload.
  const auto close_spool = [&] {
    if (!spool) return;
    spool->close();
    if (spool->fail()) failed();
    spool.reset();
  };

  const auto on_header = [&](const httplib::MultipartFormData& part) {
    close_spool();
    kind = part_kind(part.name);
    field = nullptr;
    field_cap = kind == PartKind::kGroup ? LABEL_FIELD_MAX : FIELD_MAX;
    std::optional<std::string>* single = kind == PartKind::kKind      ? &form.kind
                                         : kind == PartKind::kGroup   ? &form.group
                                         : kind == PartKind::kClientId ? &form.client_id
                                                                       : nullptr;
    if (single != nullptr && !single->has_value()) field = &single->emplace();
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
        if (!*spool) failed();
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
      if (!*spool) failed();
    } else if (kind == PartKind::kCurrency) {
      append_capped(form.currency.back(), data, length, FIELD_MAX);
    } else if (field != nullptr) {
      append_capped(*field, data, length, field_cap);
    }
    return !write_failed;
  };
  const bool complete = (*context.body)(on_header, on_data);
  if (!write_failed) close_spool();
  spool.reset();
  if (too_large) throw ApiError(413, TOO_LARGE);
  if (write_failed) {
    // What the disk said goes with the refusal, so that a full or read-only disk is
    // named as such; a write it refused without saying why was not taken all the same.
    if (write_error == ENOSPC || write_error == EDQUOT || write_error == EROFS || write_error == EACCES) {
      throw fs::filesystem_error("an upload could not be staged", std::error_code(write_error, std::generic_category()));
    }
    throw WriteNotKept("an upload could not be staged");
  }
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
