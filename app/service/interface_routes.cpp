// Health, the retention setting, the API catch-all and the interface files.
#include <fstream>
#include <memory>

#include <httplib.h>

#include "app/service/http_error.h"
#include "app/service/paths.h"
#include "app/service/service_core.h"
#include "app/workspace/workspace.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view NOT_BUILT = "The interface has not been built. Run: cd frontend && npm run build";
constexpr std::size_t FILE_CHUNK = 65536;

constexpr std::array<std::pair<std::string_view, std::string_view>, 14> INTERFACE_MEDIA_TYPES = {{
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".css", "text/css"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".ico", "image/vnd.microsoft.icon"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".txt", "text/plain"},
    {".webmanifest", "application/manifest+json"},
}};

// The extension is lowered before the lookup, so "LOGO.PNG" finds ".png". A name with no
// extension, or one missing from the table, is sent as plain bytes.
std::string interface_media_type(const fs::path& path) {
  const std::string extension = to_lower(path.extension().string());
  for (const auto& [known, type] : INTERFACE_MEDIA_TYPES) {
    if (extension == known) return std::string(type);
  }
  return "application/octet-stream";
}

}  // namespace

// Makes no check of its own on where the path leads: the caller must already have decided that the
// file may be served. The file is opened before the reply is touched, so a failed open throws with
// no status set.
void file_reply(RequestContext& context, const fs::path& path, const std::string& type) {
  // Shared because the provider below outlives this call and must be copyable, which a file stream
  // is not. The file closes when the last copy of the provider goes.
  auto stream = std::make_shared<std::ifstream>(path, std::ios::binary);
  if (!*stream) throw IoError("an interface file could not be read");
  const auto size = static_cast<std::size_t>(fs::file_size(path));
  context.response.status = 200;
  if (size == 0) {
    context.response.set_content(std::string(), type);
    return;
  }
  // The transport calls again with a later offset until the whole size is sent. A file of 150000
  // bytes goes out as 65536, 65536 and 18928, so memory use doesn't grow with the file.
  context.response.set_content_provider(size, type,
                                        [stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                          std::string piece(std::min(length, FILE_CHUNK), '\0');
                                          stream->seekg(static_cast<std::streamoff>(offset));
                                          stream->read(piece.data(), static_cast<std::streamsize>(piece.size()));
                                          // The length is already promised to the client, so a
                                          // file that has since become shorter can only end the
                                          // reply as failed.
                                          if (stream->gcount() <= 0) return false;
                                          sink.write(piece.data(), static_cast<std::size_t>(stream->gcount()));
                                          return true;
                                        });
}

namespace {

void interface_file(const ServiceCore& core, RequestContext& context) {
  // Looked for at each request, so a build made while the service runs is picked up without a
  // restart.
  const fs::path index = core.dist / "index.html";
  if (!fs::is_regular_file(index)) throw ApiError(503, NOT_BUILT);
  const std::string relative = context.params[0];
  // A NUL would cut the name short in every file-system call.
  if (!relative.empty() && relative.find('\0') == std::string::npos) {
    std::error_code error;
    // An absolute or drive path replaces the folder when joined; it then lies
    // outside and falls to the entry page like any other escape.
    const fs::path target = fs::weakly_canonical(core.dist / relative, error);
    // The target has its ".." parts and links resolved, so core.dist must be in resolved form too
    // for the comparison to hold. A folder is not a regular file and gets the entry page.
    if (!error && is_below(target, core.dist) && fs::is_regular_file(target, error) && !error) {
      file_reply(context, target, interface_media_type(target));
      return;
    }
  }
  // An unknown path is answered 200 with the entry page, not 404, and that includes a misspelt
  // script or image.
  file_reply(context, index, "text/html");
}

}  // namespace

// The handlers keep a reference to the core, which must outlive the router. Health answers without
// asking who calls; both settings routes ask first.
void add_settings_routes(Router& router, const ServiceCore& core, bool with_health) {
  if (with_health) {
    router.add({"GET"}, "/api/health", [&core](RequestContext& context) {
      json_reply(context, 200, Json{{"status", "ok"}, {"mode", core.config.mode}});
    });
  }
  router.add({"GET"}, "/api/settings", [&core](RequestContext& context) {
    (void)core.auth.principal(context.request);
    Json settings{{"retention", core.retention.get()}};
    // Said only where it is so: a disk that keeps no permissions leaves the folder open.
    if (!core.data_private) settings["disk"] = std::string(DATA_FOLDER_NOT_PRIVATE);
    json_reply(context, 200, settings);
  });
  router.add({"PUT"}, "/api/settings", [&core](RequestContext& context) {
    (void)core.auth.principal(context.request);
    const std::string body = read_body(context);
    Json parsed;
    try {
      parsed = parse_json(body);
    } catch (const InvalidValue&) {
      throw InvalidRequest();
    }
    // The order matters: the type is tested before the member is looked up, and the member's type
    // before it is read as a string. A second member beside "retention" refuses the whole body.
    if (!parsed.is_object() || parsed.size() != 1 || !parsed.contains("retention") ||
        !parsed["retention"].is_string() || !is_retention_choice(parsed["retention"].get<std::string>()))
      throw InvalidRequest();
    const std::string value = parsed["retention"].get<std::string>();
    // The choice is stored first, then the workspace harvests, and only then are runs and
    // documents swept, so the harvest meets them as they were before the sweep.
    core.retention.set(value);
    if (core.workspace) core.workspace->harvest_all();
    (void)sweep(core.runs, value);
    (void)sweep(core.documents, value);
    json_reply(context, 200, Json{{"retention", value}});
  });
}

// Must be added last, since the router takes the first match and these patterns match nearly
// everything. The API pattern stands ahead of the interface one, so an unknown API path gets a 404
// and not the entry page. It also takes DELETE on "/api/settings", which therefore answers 404
// rather than 405.
void add_fallback_routes(Router& router, const ServiceCore& core) {
  router.add({"GET", "POST", "PUT", "PATCH", "DELETE"}, "/api/(?s:.*)",
             [](RequestContext&) { throw ApiError(404, NOT_FOUND); });
  router.add({"GET"}, "/((?s).*)", [&core](RequestContext& context) { interface_file(core, context); });
}

}  // namespace cw
