/*
 * Takes the one file out of an upload form and hands it on as a name and bytes, checking the size
 * as sent before the declared unpacked size.
 */
#include "app/coding_api/uploads.h"

#include "app/coding_api/bodies.h"
#include "app/service/http_error.h"
#include "engine/core/errors.h"
#include "engine/readers/internal/zip_archive.h"

namespace cw::coding_api {

// The extra byte tells a file of exactly MAX_UPLOAD, which passes, from a longer one, which is cut
// off but still exceeds the limit.
FormFile read_upload_form(const RequestContext& context) { return read_form_file(context, "file", MAX_UPLOAD + 1); }

Upload read_upload(FormFile file) {
  if (file.bytes.size() > MAX_UPLOAD) throw ApiError(413, "That file is larger than 20 MB.");
  if (file.bytes.starts_with("PK") && unzipped_size(file.bytes) > MAX_UNZIPPED)
    throw ApiError(413, "That file is too large once opened.");
  return Upload{.name = file.filename.empty() ? std::string("upload") : std::move(file.filename),
                .data = std::move(file.bytes)};
}

std::uint64_t unzipped_size(std::string_view data) {
  try {
    return internal::declared_unpacked_size(data);
  } catch (const Error&) {
    // Not a readable archive: the reader it goes to refuses it in its own words.
    return 0;
  }
}

}  // namespace cw::coding_api
