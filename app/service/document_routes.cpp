// The routes through which a person uploads a batch of documents of one kind,
// lists the batches, follows one, reads its result, views a file and deletes it.
#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "app/service/bodies.h"
#include "app/service/document_batches.h"
#include "app/service/http_error.h"
#include "app/service/upload_form.h"
#include "app/store/mask.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/documents/reading/acquire_file.h"
#include "engine/documents/reading/read_document.h"

namespace cw {
namespace {

// Takes a batch of documents from upload to deletion. create_batch checks the form, copies the
// staged files into the document store with the side files "request" and "client", and hands the
// new batch to the processor. The other handlers find a batch through its owner and answer from
// its record, its stored result and its side files. The result can be read only once the batch is
// done, while progress comes from the record alone. In masked mode names are replaced, results are
// masked and originals are withheld.
constexpr std::string_view BATCH_PATH = "/api/documents/([^/]+)";
constexpr std::string_view CLIENT_ID_RULE = "cl_[0-9a-f]{16}";
// Counted in code points, not bytes.
constexpr std::size_t GROUP_MAX_CHARS = 80;
constexpr std::string_view NAME_FALLBACK = "document";
constexpr std::string_view NO_KIND = "Choose what kind of documents these are.";
constexpr std::string_view NO_FILE = "Add at least one file.";
constexpr std::string_view UNSUPPORTED_TYPE = "A file type is not supported.";
constexpr std::string_view MASKED_ORIGINAL = "Original documents are not shown in masked mode.";
constexpr std::string_view NO_SUCH_FILE = "No such file in this batch.";
constexpr std::string_view NOT_REMOVED = "The batch could not be removed completely. Try again.";

// What the viewer is told a stored original is, by its lower-case suffix.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> ORIGINAL_MEDIA = {{
    {".pdf", "application/pdf"},
    {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".png", "image/png"},
}};

Principal caller(const ServiceCore& core, const RequestContext& context) {
  return core.auth.principal(context.request);
}

// The suffix from the last dot with its case kept; empty as upload_extension is.
std::string suffix_as_written(std::string_view name) {
  const auto dot = name.rfind('.');
  // "Scan.PDF" gives ".PDF", while "README", ".env" and "notes." give nothing.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return {};
  return std::string(name.substr(dot));
}

// A missing key or a value that is not text reads as empty, so one odd document in a result cannot
// make the whole batch list fail.
std::string text_member(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Like text_member, but the gap stays visible to the client as null.
Json nullable_text(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? *found : Json(nullptr);
}

// The form's own rules, refused as an unreadable request before any step: a
// missing field, a group over its length, a client id of another form. An empty
// optional field counts as absent, as a browser sends an untouched one.
void check_form_rules(const UploadForm& form) {
  static const Regex client_rule(CLIENT_ID_RULE);
  // Only a missing file field is refused here. A form that has the field but no file goes on to
  // create_batch, which answers with NO_FILE.
  if (!form.has_files || !form.kind || form.kind->empty()) throw InvalidRequest();
  // Checked before the code points are counted and before the values are written as JSON, both of
  // which need valid UTF-8.
  for (const auto* field : {&form.kind, &form.group, &form.client_id})
    if (*field && !is_valid_utf8(**field)) throw InvalidRequest();
  // Eighty letters "é" take 160 bytes and still pass. Spaces around the name count as well, since
  // it is stripped only later.
  if (form.group && to_code_points(*form.group).size() > GROUP_MAX_CHARS) throw InvalidRequest();
  if (form.client_id && !form.client_id->empty() && !client_rule.fullmatch(*form.client_id)) throw InvalidRequest();
}

// Compares with the names of the known kinds, so a kind added to KINDS is accepted here without a
// change.
bool is_kind(std::string_view kind) {
  return std::any_of(documents::KINDS.begin(), documents::KINDS.end(),
                     [kind](documents::DocumentKind known) { return to_name(known) == kind; });
}

// Checks run from the cheapest to the costliest, and nothing is stored until all of them have
// passed. The caller is established before the body is read.
void create_batch(const ServiceCore& core, RequestContext& context) {
  const Principal who = caller(core, context);
  // Declared ahead of the file streams on purpose: locals are destroyed in reverse order, so the
  // streams are closed before the folder object goes.
  StagingFolder staging(core.config.data_dir / "staging");
  const auto max_files = static_cast<std::size_t>(core.config.max_files);
  const UploadForm form = read_upload_form(context, staging, max_files);
  check_form_rules(form);
  const std::string& kind = *form.kind;
  const std::optional<std::string> client_id =
      form.client_id && !form.client_id->empty() ? form.client_id : std::nullopt;

  // From here on a refusal carries a sentence for the person, unlike the form rules above.
  if (!is_kind(kind)) throw ApiError(400, NO_KIND);
  if (client_id) {
    try {
      (void)core.clients.get(who.tenant(), *client_id);
    } catch (const clients::ClientError& refusal) {
      // The client is looked up only for this refusal, and within the caller's tenant, so a batch
      // is not stored for a client the tenant does not have.
      throw ApiError(404, refusal.what());
    }
  }
  if (form.file_count == 0) throw ApiError(400, NO_FILE);
  if (form.file_count > max_files)
    throw ApiError(413, "Add at most " + std::to_string(max_files) + " files to one batch.");

  // The readers in `uploads` are made from these streams and are consumed in create, so the
  // streams must live until it returns. Holding them by pointer keeps their addresses fixed while
  // the vector grows.
  std::vector<std::unique_ptr<std::ifstream>> streams;
  std::vector<Upload> uploads;
  for (const SpooledFile& file : form.files) {
    // The extension is taken from the cleaned name, so the check and the name shown later agree.
    // An upload without a name becomes "document", which has no extension.
    const std::string name = upload_display_name(file.filename, NAME_FALLBACK);
    const std::string extension = upload_extension(name);
    const auto& suffixes = documents::DOCUMENT_SUFFIXES;
    // One unsupported file refuses the whole batch, not just that file.
    if (std::find(suffixes.begin(), suffixes.end(), extension) == suffixes.end()) throw ApiError(415, UNSUPPORTED_TYPE);
    auto& stream = streams.emplace_back(std::make_unique<std::ifstream>(file.path, std::ios::binary));
    if (!*stream) throw IoError("a staged upload could not be read");
    uploads.push_back(Upload{.name = name, .stream = istream_reader(*stream), .extension = extension});
  }

  const std::string group(strip(form.group.value_or("")));
  // Handed to create together with the uploads, so kind and client are in place before the
  // processor gets the batch. A missing group is stored as empty text.
  std::vector<SideFile> side_files = {{"request", dumps(Json{{"kind", kind}, {"group", group}})}};
  // Written only when a client was chosen; without it later answers give client_id as null.
  if (client_id) side_files.push_back({"client", dumps(Json{{"client_id", *client_id}})});
  RunMeta meta;
  try {
    meta = core.documents.create(who.id, uploads, core.config.max_file_bytes, core.config.max_run_bytes, side_files);
  } catch (const UploadNotKept& refusal) {
    // Caught ahead of StorageError so that this case keeps its own status, 507 instead of 413.
    throw ApiError(507, refusal.what());
  } catch (const StorageError& refusal) {
    throw ApiError(413, refusal.what());
  }
  // Submitted after create has returned, so the processor starts from a batch whose files and side
  // files are stored.
  core.document_processor.submit(meta);
  log_event(spdlog::level::info, APP_LOGGER, "documents_created",
            {{"batch", LogId(meta.run_id)}, {"kind", LogId(kind)}, {"files", meta.files.size()}});
  json_reply(context, 201, Json{{"batch_id", meta.run_id}});
}

// The counts come from the stored result, so for a batch that is not done they are all zero, while
// file_count comes from the record and is right from the start.
Json summary(const ServiceCore& core, const RunMeta& meta) {
  std::optional<Json> result;
  if (meta.status == STATUS_DONE) result = core.documents.result(meta);
  Json documents = Json::array();
  if (result && result->is_object() && result->contains("documents") && (*result)["documents"].is_array())
    documents = (*result)["documents"];
  const Json request = side_object(core.documents, meta, "request");
  std::int64_t passed = 0, failed = 0, no_controls = 0;
  for (const Json& document : documents) {
    // A document that is not an object gets an empty disposition and so ends up among those not
    // read.
    const std::string disposition = document.is_object() ? text_member(document, "disposition") : std::string();
    passed += disposition == "PASS";
    failed += disposition == "FAILED";
    no_controls += disposition == "NO_CONTROLS";
  }
  // This counts documents in the result, not uploaded files. With 10 documents, 6 PASS, 1 FAILED
  // and 2 NO_CONTROLS, not_passed is 4 and not_read is 1, so not_passed includes the other three
  // groups.
  const auto count = static_cast<std::int64_t>(documents.size());
  const Json client = side_object(core.documents, meta, "client");
  return Json{{"batch_id", meta.run_id},
              {"created_at", meta.created_at},
              {"created_utc", utc_or_null(meta.created_at)},
              {"status", meta.status},
              {"kind", nullable_text(request, "kind")},
              {"file_count", meta.files.size()},
              {"passed", passed},
              {"not_passed", count - passed},
              {"failed", failed},
              {"no_controls", no_controls},
              {"not_read", count - passed - failed - no_controls},
              {"client_id", nullable_text(client, "client_id")}};
}

void get_batch(const ServiceCore& core, RequestContext& context) {
  const Principal who = caller(core, context);
  const RunMeta meta = batch_meta(core, who, context.params[0]);
  Json result = batch_result(core, meta);
  // Has to come before the masking below, so that whatever the books add is masked as well.
  if (core.books != nullptr) result = core.books->enrich(who, meta, result);
  if (core.config.mask) result = mask_documents(result);
  // Read from the side file on each request, so codes saved after processing show up without a new
  // result.
  const Json codes = side_object(core.documents, meta, "codes");
  const Json client = side_object(core.documents, meta, "client");
  // The three keys come last, in place of any of the same name.
  for (const char* key : {"batch_id", "codes", "client_id"}) result.erase(key);
  result["batch_id"] = meta.run_id;
  result["codes"] = codes.contains("bills") ? codes["bills"] : Json::object();
  result["client_id"] = nullable_text(client, "client_id");
  json_reply(context, 200, result);
}

void batch_progress(const ServiceCore& core, RequestContext& context) {
  const RunMeta meta = batch_meta(core, caller(core, context), context.params[0]);
  Json files = Json::array();
  std::int64_t position = 0;
  for (const StoredFile& file : meta.files) {
    std::string state = meta.status;
    // The processor's count stands for a position in the list: with 4 files and files_done at 2,
    // the first two are done, the third is processing and the last is queued. In any other status
    // each file takes the status of the batch.
    if (meta.status == STATUS_PROCESSING)
      state = position < meta.files_done ? "done" : position == meta.files_done ? "processing" : "queued";
    // In masked mode the name is made from the file's position, counted from 1, and only the
    // suffix of the real name is passed on.
    files.push_back(
        Json{{"file_id", file.file_id},
             {"name", core.config.mask ? masked_name(position + 1, suffix_as_written(file.name)) : file.name},
             {"size", file.size},
             {"state", state}});
    ++position;
  }
  json_reply(context, 200,
             Json{{"run_id", meta.run_id},
                  {"created_at", meta.created_at},
                  {"status", meta.status},
                  {"files", files},
                  {"error", meta.error ? Json(*meta.error) : Json(nullptr)},
                  {"pages_read", meta.pages_read}});
}

void original(const ServiceCore& core, RequestContext& context) {
  const RunMeta meta = batch_meta(core, caller(core, context), context.params[0]);
  // Tested after the lookup, so a batch the caller does not have answers BATCH_GONE in masked mode
  // too.
  if (core.config.mask) throw ApiError(404, MASKED_ORIGINAL);
  const auto path = core.documents.file_path(meta, context.params[1]);
  if (!path) throw ApiError(404, NO_SUCH_FILE);
  // The table's suffixes are lower-case, so a stored ".PDF" must be lowered to match. A suffix
  // outside the table is sent as plain bytes.
  const std::string extension = to_lower(path->extension().string());
  const auto media = std::find_if(ORIGINAL_MEDIA.begin(), ORIGINAL_MEDIA.end(),
                                  [&extension](const auto& entry) { return entry.first == extension; });
  file_reply(context, *path, std::string(media == ORIGINAL_MEDIA.end() ? "application/octet-stream" : media->second));
}

// The lookup is made only for its 404. remove takes the id without an owner, so this call is what
// keeps one person from deleting another's batch and must stay first.
void delete_batch(const ServiceCore& core, RequestContext& context) {
  const std::string& batch_id = context.params[0];
  (void)batch_meta(core, caller(core, context), batch_id);
  if (!core.documents.remove(batch_id)) throw ApiError(500, NOT_REMOVED);
  context.response.status = 204;
}

}  // namespace

// The owner's id is part of the lookup, so the handlers need no ownership check of their own as
// long as they start here.
RunMeta batch_meta(const ServiceCore& core, const Principal& who, const std::string& batch_id) {
  auto meta = core.documents.meta(who.id, batch_id);
  if (!meta) throw ApiError(404, BATCH_GONE);
  return std::move(*meta);
}

Json batch_result(const ServiceCore& core, const RunMeta& meta) {
  std::optional<Json> result;
  if (meta.status == STATUS_DONE) result = core.documents.result(meta);
  if (result) return std::move(*result);
  // A failed batch without a recorded error falls back to the general sentence.
  if (meta.status == STATUS_FAILED) throw ApiError(409, meta.error.value_or(std::string(DOCUMENTS_FAILED)));
  throw ApiError(409, BATCH_BUSY);
}

Json side_object(RunStore& store, const RunMeta& meta, std::string_view name) {
  std::optional<Json> side = store.extra(meta, name);
  // Absent, null and {} all mean nothing stored. Any other value that is not an object, such as a
  // list, throws rather than passing for empty.
  if (!side || side->is_null() || (side->is_object() && side->empty())) return Json::object();
  if (!side->is_object()) throw InvalidValue("a side file is not an object");
  return std::move(*side);
}

void add_document_routes(Router& router, const ServiceCore& core) {
  router.add({"GET"}, "/api/documents", [&core](RequestContext& context) {
    Json batches = Json::array();
    // Each done batch has its whole result read for its line, so the cost of this list grows with
    // the size of the batches, not just their number.
    for (const RunMeta& meta : core.documents.runs_of(caller(core, context).id)) batches.push_back(summary(core, meta));
    json_reply(context, 200, Json{{"batches", batches}});
  });
  router.add({"POST"}, "/api/documents", [&core](RequestContext& context) { create_batch(core, context); });
  router.add({"GET"}, BATCH_PATH, [&core](RequestContext& context) { get_batch(core, context); });
  router.add({"GET"}, std::string(BATCH_PATH) + "/progress",
             [&core](RequestContext& context) { batch_progress(core, context); });
  // The first group is the batch id and the second the file id, which original reads as params[0]
  // and params[1].
  router.add({"GET"}, std::string(BATCH_PATH) + "/files/([^/]+)",
             [&core](RequestContext& context) { original(core, context); });
  add_document_export_routes(router, core);
  router.add({"DELETE"}, BATCH_PATH, [&core](RequestContext& context) { delete_batch(core, context); });
}

}  // namespace cw
