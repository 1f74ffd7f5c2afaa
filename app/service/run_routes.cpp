// The routes through which the interface starts a run and follows it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <httplib.h>

#include "app/service/bodies.h"
#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "app/service/upload_form.h"
#include "app/store/mask.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

constexpr std::array<std::string_view, 6> ALLOWED_EXTENSIONS = {".csv", ".pdf", ".jpeg", ".jpg", ".png", ".xlsx"};
constexpr std::string_view CURRENCY = "[A-Z]{3}";
constexpr std::string_view RUN_PATH = "/api/runs/([^/]+)";
// A stored result is sent in pieces of this size, read as each is sent.
constexpr std::size_t RESULT_CHUNK = 65536;

Principal caller(const ServiceCore& core, const RequestContext& context) {
  return core.auth.principal(context.request);
}

// The uploads stored as a new run of the caller's, with its side files, and given to
// the workers; the new run's record.
RunMeta start_run(const ServiceCore& core, const Principal& who, const std::vector<Upload>& uploads,
                  std::span<const SideFile> side_files = {}) {
  RunMeta meta;
  try {
    meta = core.runs.create(who.id, uploads, core.config.max_file_bytes, core.config.max_run_bytes, side_files);
  } catch (const UploadNotKept& refusal) {
    throw ApiError(507, refusal.what());
  } catch (const StorageError& refusal) {
    throw ApiError(413, refusal.what());
  }
  (void)core.processor.submit(meta);
  log_event(spdlog::level::info, APP_LOGGER, "run_created",
            {{"run", LogId(meta.run_id)}, {"files", meta.files.size()}});
  return meta;
}

void create_run(const ServiceCore& core, RequestContext& context) {
  const Principal who = caller(core, context);
  StagingFolder staging(core.config.data_dir / "staging");
  const auto max_files = static_cast<std::size_t>(core.config.max_files);
  const UploadForm form = read_upload_form(context, staging, max_files);
  if (!form.has_files) throw InvalidRequest();
  if (form.file_count == 0) throw ApiError(400, "Add at least one statement file.");
  if (form.file_count > max_files)
    throw ApiError(413, "Add at most " + std::to_string(max_files) + " files to one run.");
  if (!form.currency.empty() && form.currency.size() != form.file_count)
    throw ApiError(400, "Each file needs its own currency entry, even if it is blank.");

  static const Regex currency_rule(CURRENCY);
  std::vector<std::unique_ptr<std::ifstream>> streams;
  std::vector<Upload> uploads;
  for (std::size_t index = 0; index < form.files.size(); ++index) {
    const SpooledFile& file = form.files[index];
    const std::string name = upload_display_name(file.filename);
    const std::string extension = upload_extension(name);
    if (std::find(ALLOWED_EXTENSIONS.begin(), ALLOWED_EXTENSIONS.end(), extension) == ALLOWED_EXTENSIONS.end())
      throw ApiError(415, "A file type is not supported.");
    const std::string stated = form.currency.empty() ? std::string() : std::string(strip(form.currency[index]));
    if (!stated.empty() && (!is_valid_utf8(stated) || !currency_rule.fullmatch(stated)))
      throw ApiError(400, "A currency must be a three-letter code, such as CAD.");
    auto& stream = streams.emplace_back(std::make_unique<std::ifstream>(file.path, std::ios::binary));
    if (!*stream) throw IoError("a staged upload could not be read");
    uploads.push_back(Upload{.name = name,
                             .stream = istream_reader(*stream),
                             .extension = extension,
                             .currency = stated.empty() ? std::nullopt : std::optional<std::string>(stated)});
  }

  const RunMeta meta = start_run(core, who, uploads);
  json_reply(context, 201, Json{{"run_id", meta.run_id}});
}

// The side file that links a run read again with the run it reads again.
constexpr std::string_view AGAIN_SIDE = "again";

// Tells the source run that it was read again. The new run already says which run it
// reads again, so where the source's side file cannot be written the new run stands
// and only the source's link is missing, which the log says.
void link_read_again(const ServiceCore& core, const RunMeta& source, Json link) {
  const auto not_kept = [&source](const std::exception& failure) {
    log_event(spdlog::level::warn, APP_LOGGER, "read_again_link_not_kept",
              {{"run", LogId(source.run_id)}, {"exception", LogId(exception_type_name(failure))}});
  };
  // Two readings again of one run at once each add their own link.
  static std::mutex linking;
  const std::lock_guard hold(linking);
  try {
    std::optional<Json> stored = core.runs.extra(source, AGAIN_SIDE);
    Json side = stored && stored->is_object() ? std::move(*stored) : Json::object();
    if (!side.contains("read_again") || !side["read_again"].is_array()) side["read_again"] = Json::array();
    side["read_again"].push_back(std::move(link));
    core.runs.save_extra(source, AGAIN_SIDE, json_text(side));
  } catch (const IoError& failure) {
    not_kept(failure);
  } catch (const InvalidValue& failure) {
    // A side file that no longer reads is left as it is for whoever looks into it.
    not_kept(failure);
  }
}

// A link's files as the interface reads them: each a file id and the currency asked,
// or null; anything else a stored link holds is left out.
Json linked_files(const Json& link) {
  Json files = Json::array();
  const auto found = link.find("files");
  if (found == link.end() || !found->is_array()) return files;
  for (const Json& file : *found) {
    if (!file.is_object() || !file.contains("file_id") || !file["file_id"].is_string()) continue;
    const bool currency = file.contains("currency") && file["currency"].is_string();
    files.push_back(Json{{"file_id", file["file_id"]}, {"currency", currency ? file["currency"] : Json(nullptr)}});
  }
  return files;
}

// What a person asks of a run read again: the files it takes, and a currency to read
// one in instead of the one given at upload.
struct FileAgain {
  std::string file_id;
  std::optional<std::string> currency;
};

// The body of a reading again: none reads every file with the currency it was given;
// {"files": [{"file_id": "document_1", "currency": "CAD"}]} reads those files, each in
// the currency named or, without one, the one given at upload.
std::optional<std::vector<FileAgain>> files_asked_again(const std::string& body) {
  if (strip(body).empty()) return std::nullopt;
  Json parsed;
  try {
    parsed = parse_json(body);
  } catch (const InvalidValue&) {
    throw InvalidRequest();
  }
  if (!parsed.is_object() || parsed.size() != 1 || !parsed.contains("files") || !parsed["files"].is_array() ||
      parsed["files"].empty())
    throw InvalidRequest();
  static const Regex currency_rule(CURRENCY);
  std::vector<FileAgain> asked;
  for (const Json& entry : parsed["files"]) {
    if (!entry.is_object() || !entry.contains("file_id") || !entry["file_id"].is_string()) throw InvalidRequest();
    for (const auto& [key, value] : entry.items()) {
      if (key != "file_id" && key != "currency") throw InvalidRequest();
    }
    FileAgain file{.file_id = entry["file_id"].get<std::string>(), .currency = std::nullopt};
    if (entry.contains("currency") && !entry["currency"].is_null()) {
      if (!entry["currency"].is_string()) throw InvalidRequest();
      const std::string stated(strip(entry["currency"].get<std::string>()));
      if (!is_valid_utf8(stated) || !currency_rule.fullmatch(stated))
        throw ApiError(400, "A currency must be a three-letter code, such as CAD.");
      file.currency = stated;
    }
    asked.push_back(std::move(file));
  }
  return asked;
}

// A new run of the files a run holds, each with the currency given at upload unless
// another is asked for: nothing has to be chosen or uploaded again, photos included.
void read_again(const ServiceCore& core, RequestContext& context) {
  const Principal who = caller(core, context);
  const RunMeta source = run_meta(core, who, context.params[0]);
  const std::optional<std::vector<FileAgain>> asked = files_asked_again(read_body(context));

  std::vector<std::pair<const StoredFile*, std::optional<std::string>>> chosen;
  if (!asked) {
    for (const StoredFile& file : source.files) chosen.emplace_back(&file, file.currency_assertion);
  } else {
    for (const FileAgain& wanted : *asked) {
      const auto found = std::find_if(source.files.begin(), source.files.end(),
                                      [&](const StoredFile& file) { return file.file_id == wanted.file_id; });
      if (found == source.files.end()) throw ApiError(400, "That file is not part of this run.");
      chosen.emplace_back(&*found, wanted.currency ? wanted.currency : found->currency_assertion);
    }
  }
  if (chosen.empty()) throw ApiError(400, "Add at least one statement file.");

  std::vector<std::unique_ptr<std::ifstream>> streams;
  std::vector<Upload> uploads;
  // Which files were read again, by their place in the source, and the currency asked
  // for each instead of the one given at upload (null where none was).
  Json files_read = Json::array();
  for (std::size_t at = 0; at < chosen.size(); ++at) {
    const auto& [file, currency] = chosen[at];
    const std::optional<std::filesystem::path> path = core.runs.file_path(source, file->file_id);
    if (!path) throw ApiError(404, GONE);
    auto& stream = streams.emplace_back(std::make_unique<std::ifstream>(*path, std::ios::binary));
    if (!*stream) throw ApiError(404, GONE);
    uploads.push_back(Upload{.name = file->name,
                             .stream = istream_reader(*stream),
                             .extension = upload_extension(file->stored_name),
                             .currency = currency});
    const std::optional<std::string> asked_currency = asked ? (*asked)[at].currency : std::nullopt;
    files_read.push_back(Json{{"file_id", file->file_id},
                              {"currency", asked_currency ? Json(*asked_currency) : Json(nullptr)}});
  }
  // The new run is made knowing the run it reads again.
  const SideFile read_from{.name = std::string(AGAIN_SIDE),
                           .text = json_text(Json{{"read_from", Json{{"run_id", source.run_id}, {"files", files_read}}}})};
  const RunMeta meta = start_run(core, who, uploads, std::span<const SideFile>(&read_from, 1));
  link_read_again(core, source, Json{{"run_id", meta.run_id}, {"files", files_read}});
  json_reply(context, 201, Json{{"run_id", meta.run_id}});
}

// The runs a run is linked with by its reading again, each while it is still there:
// the one it reads again and those that read it again, with when each was made.
Json again_links(const ServiceCore& core, const Principal& who, const RunMeta& meta) {
  const std::optional<Json> stored = core.runs.extra(meta, AGAIN_SIDE);
  const auto linked = [&](const Json& link) -> std::optional<Json> {
    if (!link.is_object() || !link.contains("run_id") || !link["run_id"].is_string()) return std::nullopt;
    const std::optional<RunMeta> other = core.runs.meta(who.id, link["run_id"].get<std::string>());
    if (!other) return std::nullopt;
    return Json{{"run_id", other->run_id},
                {"created_at", other->created_at},
                {"created_utc", utc_or_null(other->created_at)},
                {"files", linked_files(link)}};
  };
  Json read_from = nullptr;
  Json read_again = Json::array();
  if (stored && stored->is_object()) {
    if (const auto from = stored->find("read_from"); from != stored->end())
      if (std::optional<Json> shown = linked(*from)) read_from = std::move(*shown);
    if (const auto again = stored->find("read_again"); again != stored->end() && again->is_array())
      for (const Json& link : *again)
        if (std::optional<Json> shown = linked(link)) read_again.push_back(std::move(*shown));
  }
  return Json{{"read_from", read_from}, {"read_again", read_again}};
}

}  // namespace

RunMeta run_meta(const ServiceCore& core, const Principal& who, const std::string& run_id) {
  auto meta = core.runs.meta(who.id, run_id);
  if (!meta) throw ApiError(404, GONE);
  return std::move(*meta);
}

namespace {

// A run's result is there only once it is done: a failed run answers its error.
[[noreturn]] void no_result(const RunMeta& meta) {
  if (meta.status == STATUS_FAILED) throw ApiError(409, meta.error.value_or(std::string(NOT_COMPLETE)));
  throw ApiError(409, BUSY);
}

}  // namespace

Json run_result(const ServiceCore& core, const RunMeta& meta) {
  std::optional<Json> result;
  if (meta.status == STATUS_DONE) result = core.runs.result(meta);
  if (!result) no_result(meta);
  return core.config.mask ? mask_result(*result) : std::move(*result);
}

std::shared_ptr<const StoredResult> stored_run_result(const ServiceCore& core, const RunMeta& meta) {
  std::optional<StoredResult> stored;
  if (meta.status == STATUS_DONE) stored = core.runs.stored_result(meta);
  if (!stored) no_result(meta);
  return std::make_shared<const StoredResult>(std::move(*stored));
}

void json_reply(RequestContext& context, int status, const Json& body) {
  context.response.status = status;
  context.response.set_content(json_text(body), "application/json");
}

void add_run_routes(Router& router, const ServiceCore& core) {
  router.add({"GET"}, "/api/runs", [&core](RequestContext& context) {
    const Principal who = caller(core, context);
    Json runs = Json::array();
    for (const RunMeta& meta : core.runs.runs_of(who.id)) runs.push_back(run_summary(core.runs, meta, core.config.mask));
    json_reply(context, 200, Json{{"runs", runs}});
  });
  router.add({"POST"}, "/api/runs", [&core](RequestContext& context) { create_run(core, context); });
  router.add({"GET"}, RUN_PATH, [&core](RequestContext& context) {
    const RunMeta meta = run_meta(core, caller(core, context), context.params[0]);
    // The stored text is the wire object already: served from its file as it is, not
    // read whole, parsed or written again. A masked service rewrites members, so it
    // reads the object.
    if (!core.config.mask && meta.status == STATUS_DONE) {
      if (std::shared_ptr<const ResultFile> file = core.runs.result_file(meta)) {
        context.response.status = 200;
        context.response.set_content_provider(
            file->size(), "application/json", [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
              std::string piece;
              if (!file->read(offset, std::min(length, RESULT_CHUNK), piece)) return false;
              sink.write(piece.data(), piece.size());
              return true;
            });
        return;
      }
    }
    json_reply(context, 200, run_result(core, meta));
  });
  router.add({"POST"}, "/api/runs/([^/]+)/again", [&core](RequestContext& context) { read_again(core, context); });
  router.add({"GET"}, "/api/runs/([^/]+)/again", [&core](RequestContext& context) {
    const Principal who = caller(core, context);
    const RunMeta meta = run_meta(core, who, context.params[0]);
    json_reply(context, 200, again_links(core, who, meta));
  });
  router.add({"GET"}, "/api/runs/([^/]+)/progress", [&core](RequestContext& context) {
    const RunMeta meta = run_meta(core, caller(core, context), context.params[0]);
    json_reply(context, 200, run_progress(meta, core.config.mask));
  });
}

}  // namespace cw
