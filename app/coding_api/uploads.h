#pragma once
// The one file a coding upload carries, held in memory under two limits before any
// reader sees it: its size as sent, and for a zip container (a workbook is one) the
// size its members declare once unpacked.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/service/router.h"
#include "app/service/upload_form.h"

namespace cw::coding_api {

struct Upload {
  // As the form stated it; "upload" when it stated none.
  std::string name;
  std::string data;
};

// The "file" field of the form, at most MAX_UPLOAD + 1 bytes of it kept; 400 when
// the form has none.
FormFile read_upload_form(const RequestContext& context);
// The limits applied: 413 "That file is larger than 20 MB." or "That file is too
// large once opened.".
Upload read_upload(FormFile file);
// The unpacked sizes a zip's central directory declares, summed without
// overflowing; nothing is inflated. 0 for bytes that are no readable zip.
std::uint64_t unzipped_size(std::string_view data);

}  // namespace cw::coding_api
