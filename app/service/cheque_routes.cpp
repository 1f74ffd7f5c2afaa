// A statement's cheque images: each captioned image of its input PDF beside the
// row that paid it, and one image rendered as PNG for a person to look at. Where
// the images are drawn is found once per input and kept in the run's
// "cheques.json", which never holds a caption's text (it prints the account).
#include <httplib.h>

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>

#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "app/store/run_ids.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/documents/reading/cheques.h"
#include "engine/ocr/ocr_pages.h"
#include "engine/ocr/region_image.h"
#include "engine/wire/wire_reader.h"

namespace cw {
namespace {

using documents::cheques::ChequeImage;

// Rendered at this resolution, whatever the renderer's own default.
constexpr int RENDER_DPI = 200;
constexpr std::int64_t MAX_IMAGE_INDEX = 10000;
constexpr std::string_view STATEMENT_REF = "document_[0-9]{1,4}(\\.s[0-9]{1,4})?";
constexpr std::string_view NOT_IN_RUN = "That statement is not part of this run.";
constexpr std::string_view MASKED_IMAGES = "Cheque images are not shown in masked mode.";
constexpr std::string_view NO_PDF = "No PDF for this file.";
constexpr std::string_view NO_IMAGE = "No such cheque image.";
// Locks striped by run id: the read, detection and write of one run's
// "cheques.json" are one step, so two first requests never drop a member.
constexpr std::size_t RUN_LOCKS = 64;

std::mutex& run_lock(const std::string& run_id) {
  static std::array<std::mutex, RUN_LOCKS> locks;
  return locks[std::hash<std::string>{}(run_id) % RUN_LOCKS];
}

// The caller's run with its stored result; a run not done counts as no result.
std::pair<RunMeta, Json> done(const ServiceCore& core, const Principal& who, const std::string& run_id) {
  RunMeta meta = run_meta(core, who, run_id);
  std::optional<Json> result;
  if (meta.status == STATUS_DONE) result = core.runs.result(meta);
  if (!result) throw ApiError(409, BUSY);
  return {std::move(meta), std::move(*result)};
}

Json stored(const std::vector<ChequeImage>& images) {
  Json records = Json::array();
  for (const ChequeImage& image : images)
    records.push_back(
        Json{{"page", image.page},
             {"box", Json::array({image.box.x0, image.box.y0, image.box.x1, image.box.y1})},
             {"number", image.number},
             {"caption_amount", image.caption_amount ? Json(image.caption_amount->to_string()) : Json(nullptr)}});
  return records;
}

std::vector<ChequeImage> loaded(const Json& records) {
  std::vector<ChequeImage> images;
  for (const Json& record : records) {
    const Json& box = record.at("box");
    const Json& amount = record.at("caption_amount");
    images.push_back(ChequeImage{
        .page = record.at("page").get<int>(),
        .box = BoundingBox{box.at(0).get<double>(), box.at(1).get<double>(), box.at(2).get<double>(),
                           box.at(3).get<double>()},
        .number = record.at("number").get<std::string>(),
        .caption_amount =
            amount.is_null() ? std::nullopt : std::optional<Decimal>(Decimal::parse(amount.get<std::string>()).value()),
        .caption_raw = {}});
  }
  return images;
}

struct InputImages {
  std::filesystem::path path;
  std::vector<ChequeImage> images;
};

// Whether the acquisition refused this input's text layer and read its statements
// from OCR words instead.
bool text_layer_refused(const Run& run, const std::string& file_id) {
  return std::any_of(run.statements.begin(), run.statements.end(), [&file_id](const Statement& statement) {
    return statement.input_ref == file_id && statement.acquisition_mode == ACQUISITION_OCR_TEXT_REFUSED;
  });
}

// The images of the file, their captions read where the statement was read from: a
// refused text layer may print other figures than the page shows.
std::vector<ChequeImage> detect(const ServiceCore& core, const std::filesystem::path& path, bool refused) {
  documents::cheques::RefusedPageWords words;
  if (refused) {
    const std::vector<OcrPage> pages = core.read_pages ? core.read_pages(path) : ocr_pages(path);
    for (const OcrPage& page : pages) words[page.number] = documents::cheques::band_words(page);
  }
  return documents::cheques::cheque_images(path.string(), words);
}

// The stored PDF of one input and its images, detected on the first request only.
InputImages images_of(const ServiceCore& core, const RunMeta& meta, const Run& run, const std::string& file_id) {
  const auto path = core.runs.file_path(meta, file_id);
  if (!path || to_lower(path->extension().string()) != ".pdf") throw ApiError(404, NO_PDF);
  const std::lock_guard hold(run_lock(meta.run_id));
  std::optional<Json> kept = core.runs.extra(meta, "cheques");
  Json members = kept && !kept->is_null() ? std::move(*kept) : Json::object();
  if (!members.is_object()) throw InvalidValue("cheques.json is not an object");
  if (members.contains(file_id)) return {*path, loaded(members[file_id])};

  std::vector<ChequeImage> images;
  try {
    images = detect(core, *path, text_layer_refused(run, file_id));
  } catch (const std::exception& error) {
    // Kept as none found, and not tried again for this run.
    log_event(spdlog::level::warn, APP_LOGGER, "cheques_failed",
              {{"file", LogId(file_id)}, {"exception", LogId(exception_type_name(error))}});
  }
  members[file_id] = stored(images);
  core.runs.save_extra(meta, "cheques", dumps(members));
  log_event(spdlog::level::info, APP_LOGGER, "cheques_found", {{"file", LogId(file_id)}, {"images", images.size()}});
  return {*path, std::move(images)};
}

void cheque_list(const ServiceCore& core, RequestContext& context) {
  static const Regex statement_rule(STATEMENT_REF);
  const auto statement_ref = query_param(context, "statement", statement_rule);
  if (!statement_ref) throw InvalidRequest();
  const auto [meta, result] = done(core, core.auth.principal(context.request), context.params[0]);
  const Run run = from_wire(result);
  const auto statement = std::find_if(run.statements.begin(), run.statements.end(),
                                      [&](const Statement& candidate) { return candidate.ref == *statement_ref; });
  if (statement == run.statements.end()) throw ApiError(404, NOT_IN_RUN);
  Json cheques = Json::array();
  if (!core.config.mask) {
    const InputImages input = images_of(core, meta, run, statement->input_ref);
    const auto links = documents::cheques::link(input.images, statement->rows);
    std::int64_t position = 0;
    for (const auto& link : links) {
      cheques.push_back(Json{{"image", position++},
                             {"file_id", statement->input_ref},
                             {"status", to_name(link.status)},
                             {"row_index", link.row_index ? Json(*link.row_index) : Json(nullptr)},
                             {"number", link.image.number},
                             {"page", link.image.page}});
    }
  }
  json_reply(context, 200, Json{{"cheques", cheques}});
}

// The image index of the path: digits only, within 0 to MAX_IMAGE_INDEX.
std::size_t image_index(const std::string& text) {
  static const Regex digits("[0-9]{1,6}");
  if (!digits.fullmatch(text)) throw InvalidRequest();
  const std::int64_t value = std::stoll(text);
  if (value > MAX_IMAGE_INDEX) throw InvalidRequest();
  return static_cast<std::size_t>(value);
}

void cheque_png(const ServiceCore& core, RequestContext& context) {
  static const Regex file_rule(FILE_ID);
  const std::string& file_id = context.params[1];
  if (!file_rule.fullmatch(file_id)) throw InvalidRequest();
  const std::size_t n = image_index(context.params[2]);
  const auto [meta, result] = done(core, core.auth.principal(context.request), context.params[0]);
  if (core.config.mask) throw ApiError(404, MASKED_IMAGES);
  const InputImages input = images_of(core, meta, from_wire(result), file_id);
  if (n >= input.images.size()) throw ApiError(404, NO_IMAGE);
  const ChequeImage& image = input.images[n];
  // Made afresh for every request and never kept.
  const std::string png = render_region_png(input.path, image.page,
                                            Region{image.box.x0, image.box.y0, image.box.x1, image.box.y1}, RENDER_DPI);
  context.response.status = 200;
  context.response.set_header("Cache-Control", "no-store");
  context.response.set_content(png, "image/png");
}

}  // namespace

void add_cheque_routes(Router& router, const ServiceCore& core) {
  router.add({"GET"}, "/api/runs/([^/]+)/cheques", [&core](RequestContext& context) { cheque_list(core, context); });
  router.add({"GET"}, "/api/runs/([^/]+)/cheques/([^/]+)/([^/]+)",
             [&core](RequestContext& context) { cheque_png(core, context); });
}

}  // namespace cw
