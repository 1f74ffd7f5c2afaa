#pragma once
// What the routes of the service are bound to: the settings and the shared
// objects of one assembled service.
#include <filesystem>
#include <functional>
#include <vector>

#include "app/clients/store.h"
#include "app/service/auth.h"
#include "app/service/books.h"
#include "app/service/router.h"
#include "app/service/settings.h"
#include "app/store/document_processor.h"
#include "app/store/processor.h"
#include "app/store/retention.h"
#include "app/store/run_store.h"
#include "engine/model/ocr_page.h"

namespace cw {

// Every page of a PDF as OCR reads it, in PDF points.
using PageReader = std::function<std::vector<OcrPage>(const std::filesystem::path& pdf)>;

namespace workspace {
class Workspace;
}

struct ServiceCore {
  const Settings& config;
  RunStore& runs;
  RunStore& documents;
  RetentionSettings& retention;
  Processor& processor;
  const AuthProvider& auth;
  clients::ClientStore& clients;
  // The interface folder, absolute with links followed.
  std::filesystem::path dist;
  DocumentProcessor& document_processor;
  // The supplier and duplicate service; none until one is built.
  Books* books = nullptr;
  // Harvested before every retention sweep, so the sweep never takes a record.
  workspace::Workspace* workspace = nullptr;
  // Reads the cheque captions of a statement whose text layer was refused; the first
  // OCR engine when empty.
  PageReader read_pages = {};
  // Whether the disk keeps the data folder's run stores owner-only.
  bool data_private = true;
};

inline constexpr const char* APP_LOGGER = "cobblewhistle.app";
// Said in the settings of a data folder whose disk keeps no owner-only permissions.
inline constexpr std::string_view DATA_FOLDER_NOT_PRIVATE =
    "The disk that holds the data folder keeps no file permissions, so the data folder is not private to your "
    "user: other users of this computer can read it.";
inline constexpr std::string_view GONE = "That run no longer exists. It may have been deleted.";
inline constexpr std::string_view BUSY = "This run is still being processed.";
inline constexpr std::string_view NOT_COMPLETE = "This run did not complete.";

// The caller's run, or 404 GONE.
RunMeta run_meta(const ServiceCore& core, const Principal& who, const std::string& run_id);
// A finished run's stored result (masked in masked mode), or 409.
Json run_result(const ServiceCore& core, const RunMeta& meta);
// The same refusals; the stored result unmasked, with the stamp it was read under.
std::shared_ptr<const StoredResult> stored_run_result(const ServiceCore& core, const RunMeta& meta);
// Replies with a JSON body and a status.
void json_reply(RequestContext& context, int status, const Json& body);
// Replies 200 with a file's bytes, read from disk as they are sent (ranges answered).
void file_reply(RequestContext& context, const std::filesystem::path& path, const std::string& type);

// The run upload, listing, result and progress routes.
void add_run_routes(Router& router, const ServiceCore& core);
// The run PDF, export and delete routes.
void add_run_file_routes(Router& router, const ServiceCore& core);
// Health (unless a hosted edition answers its own) and settings.
void add_settings_routes(Router& router, const ServiceCore& core, bool with_health);
// The document-batch routes: upload, list, result, progress, original file, bill
// codes, export and delete.
void add_document_routes(Router& router, const ServiceCore& core);
// A statement's cheque images and the rows they pay.
void add_cheque_routes(Router& router, const ServiceCore& core);
// The API catch-all and the interface files; registered last.
void add_fallback_routes(Router& router, const ServiceCore& core);

}  // namespace cw
