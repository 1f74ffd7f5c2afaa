// A batch's confirmed bill codes, and the batch as a download: a documents CSV or
// workbook, a QuickBooks bills IIF, a Xero bills CSV or the batch certificate,
// zipped with the certificate when something in it did not pass, was left out as
// not a cost, or was excluded.
#include <httplib.h>

#include <algorithm>

#include "app/service/document_batches.h"
#include "app/service/http_error.h"
#include "app/store/mask.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/documents/exports/bills.h"
#include "engine/documents/exports/certificate.h"
#include "engine/documents/exports/exclusion.h"
#include "engine/documents/exports/tables.h"
#include "engine/documents/exports/xero_bills.h"
#include "engine/export/flat/options.h"
#include "engine/export/internal/zip_archive.h"
#include "engine/export/refusal.h"

namespace cw {
namespace {

// Stores a batch's bill codes and answers an export request with one file or a zip. put_codes
// writes the "codes" side file, and the Xero and IIF exports read it back through bill_codes, so
// codes have to be stored before such an export can use them. export_batch loads the result, adds
// the books view, masks it and only then removes the excluded documents. The certificate is made
// from the whole result, the other formats from what is left. A writer turns an export down by
// throwing ExportRefused, which becomes a 409 with its sentence.
constexpr std::string_view NOT_IN_BATCH = "A code names a document that is not in this batch.";
constexpr std::string_view NO_CLIENT =
    "Choose the client whose chart of accounts gives the Xero account codes, then export again.";
// Thrown as ExportRefused from account_codes, so it reaches the caller as a 409, while NO_CLIENT
// is a 400.
constexpr std::string_view NO_CHART =
    "Xero matches accounts by code, so the Xero bills file needs this client's chart of accounts with its account "
    "codes. Import the chart first.";
constexpr std::string_view PDF_MEDIA = "application/pdf";
constexpr std::string_view ZIP_MEDIA = "application/zip";
constexpr std::string_view CERTIFICATE = "certificate";

// The media type of a single file, by format.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> MEDIA = {{
    {"csv", "text/csv; charset=utf-8"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"bills_iif", "application/octet-stream"},
    {"xero_bills", "text/csv; charset=utf-8"},
}};

// The coding fields in their stored order.
constexpr std::array<std::string_view, 7> CODING_FIELDS = {
    "vendor", "expense_account", "tax_account", "payable_account", "tax_code", "publish_type", "payment_account"};

Field required(std::string name, Shape shape) {
  return Field{.name = std::move(name), .shape = std::move(shape), .required = true};
}
// A key that may hold null. put_codes stores neither a null nor a missing one.
Field nullable(std::string name, Shape shape) {
  return Field{.name = std::move(name), .shape = std::move(shape), .nullable = true};
}
// The minimum of one character means an empty string does not fit; an optional field is cleared
// with null or by leaving it out.
Shape text_of(std::size_t max_chars) { return text_shape({.min_chars = 1, .max_chars = max_chars}); }

// A missing key and a null both read as no value; a value that is not text throws.
std::optional<std::string> optional_text(const Json& entry, std::string_view key) {
  const auto found = entry.find(key);
  if (found == entry.end() || found->is_null()) return std::nullopt;
  return found->get<std::string>();
}

// The stored codes as the bills writers take them. An entry that does not fit a
// coding throws: the file was not written by this service.
documents::BillCodes bill_codes(const ServiceCore& core, const RunMeta& meta) {
  // A batch without stored codes gives an empty object here, so the result is an empty map and it
  // is left to the bills writer to judge the uncoded documents.
  const Json codes = side_object(core.documents, meta, "codes");
  const Json bills = codes.contains("bills") ? codes["bills"] : Json::object();
  documents::BillCodes result;
  for (const auto& [ref, entry] : bills.items()) {
    documents::BillCoding coding{.vendor = entry.at("vendor").get<std::string>(),
                                 .expense_account = entry.at("expense_account").get<std::string>(),
                                 .tax_account = entry.at("tax_account").get<std::string>()};
    // Assigned only when stored, so otherwise the default that BillCoding itself gives this member
    // stands.
    if (const auto payable = optional_text(entry, "payable_account")) coding.payable_account = *payable;
    coding.tax_code = optional_text(entry, "tax_code");
    coding.publish_type = optional_text(entry, "publish_type");
    coding.payment_account = optional_text(entry, "payment_account");
    result.insert_or_assign(ref, std::move(coding));
  }
  return result;
}

// Each confirmed expense account to its code in the client's chart, found exactly;
// a head the chart lacks, holds twice or holds without a number is left out.
documents::AccountCodes account_codes(const ServiceCore& core, const Principal& who, const std::string& client_id,
                                      const documents::BillCodes& codes) {
  std::optional<categorise::Chart> chart;
  try {
    chart = core.clients.chart(who.tenant(), client_id);
  } catch (const clients::ClientError& refusal) {
    // An unknown client is a 404, while a client without a chart is an export refusal. The two are
    // kept apart so that the person learns which of them to put right.
    throw ApiError(404, refusal.what());
  }
  if (!chart) throw ExportRefused(std::string(NO_CHART));
  documents::AccountCodes result;
  for (const auto& [ref, coding] : codes) {
    // The map is keyed by account name, not by document: two documents both coded to "Rent" with
    // number 400 leave a single entry, "Rent" to "400".
    const auto account = chart->account(coding.expense_account);
    if (account && account->number && !account->number->empty())
      result.insert_or_assign(coding.expense_account, *account->number);
  }
  return result;
}

// Replaces the batch's codes as a whole: what is saved is built from this body alone, so codes
// stored earlier for documents it does not name are not carried over.
void put_codes(const ServiceCore& core, RequestContext& context) {
  const Json body = read_shaped(context, bill_codes_shape());
  const Principal who = core.auth.principal(context.request);
  const RunMeta meta = batch_meta(core, who, context.params[0]);
  // Every reference is checked before anything is saved, so one unknown document leaves the stored
  // codes as they were. The shape cannot do this, as it does not know the batch's files.
  for (const auto& [ref, entry] : body["codes"].items()) {
    const bool known = std::any_of(meta.files.begin(), meta.files.end(),
                                   [&ref](const StoredFile& file) { return file.file_id == ref; });
    if (!known) throw ApiError(400, NOT_IN_BATCH);
  }
  Json stored = Json::object();
  for (const auto& [ref, entry] : body["codes"].items()) {
    Json coding = Json::object();
    for (std::string_view field : CODING_FIELDS) {
      const auto found = entry.find(field);
      // A null is dropped rather than stored, so in the file an optional field is either text or
      // missing.
      if (found != entry.end() && !found->is_null()) coding[std::string(field)] = *found;
    }
    stored[ref] = std::move(coding);
  }
  // Saved before the books are told. When record_decisions refuses, the caller gets its error but
  // the codes are already stored.
  core.documents.save_extra(meta, "codes", dumps(Json{{"bills", stored}}));
  if (core.books != nullptr) (void)core.books->record_decisions(who, meta, stored);
  json_reply(context, 200, Json{{"codes", stored}});
}

// The checked query of one export. Exclusions stand in the order first named; client_id and the
// two tax types matter to the Xero format alone.
struct ExportQuery {
  std::string fmt;
  bool override_marked;
  std::vector<std::string> excluded;
  std::optional<std::string> client_id;
  std::optional<std::string> tax_type;
  std::optional<std::string> no_tax_type;
};

// Every parameter checked before the batch is looked at.
ExportQuery export_query(const RequestContext& context) {
  // single_media relies on this list: each name here except "certificate" needs an entry in MEDIA,
  // because the lookup there does not test for a miss. A new format also needs its own branch in
  // export_batch, or it falls into the IIF one.
  static const Regex fmt_rule("csv|xlsx|bills_iif|xero_bills|certificate");
  static const Regex override_rule("[01]");
  static const Regex client_rule("cl_[0-9a-f]{16}");
  // The (?s) lets the dot match line breaks too, so the rule limits length only; an empty value
  // passes.
  static const Regex tax_rule("(?s).{0,100}");
  const auto fmt = query_param(context, "fmt", fmt_rule);
  if (!fmt) throw InvalidRequest();
  // A missing override compares unequal to "1" and so means false, the same as "0".
  ExportQuery query{.fmt = *fmt,
                    .override_marked = query_param(context, "override", override_rule) == "1",
                    .excluded = {},
                    .client_id = query_param(context, "client_id", client_rule),
                    .tax_type = query_param(context, "tax_type", tax_rule),
                    .no_tax_type = query_param(context, "no_tax_type", tax_rule)};
  const std::size_t count = context.request.get_param_value_count("exclude");
  // The limit counts the parameters as sent, before repeats are dropped: 2001 copies of one
  // reference are refused although they would exclude one document. It also bounds the linear
  // search below.
  if (count > MAX_EXCLUDED) throw InvalidRequest();
  // A reference named twice is left out once.
  for (std::size_t index = 0; index < count; ++index) {
    const std::string ref = context.request.get_param_value("exclude", index);
    if (!is_valid_utf8(ref)) throw InvalidRequest();
    if (std::find(query.excluded.begin(), query.excluded.end(), ref) == query.excluded.end())
      query.excluded.push_back(ref);
  }
  return query;
}

// Expects a format that export_query has let through. The certificate is answered first because it
// has no entry in MEDIA.
std::string_view single_media(std::string_view fmt) {
  if (fmt == CERTIFICATE) return PDF_MEDIA;
  const auto found = std::find_if(MEDIA.begin(), MEDIA.end(), [fmt](const auto& entry) { return entry.first == fmt; });
  return found->second;
}

// Turns the configured IIF date setting into the layout the bills writer takes; a setting missing
// from the table throws instead of falling back to some layout.
std::string date_layout(const ExportOptions& options) {
  for (const auto& [setting, layout] : IIF_DATE_FORMATS)
    if (setting == options.iif_date_format()) return std::string(layout);
  throw InvalidValue("unknown IIF date setting");
}

void export_batch(const ServiceCore& core, RequestContext& context) {
  const ExportQuery query = export_query(context);
  const Principal who = core.auth.principal(context.request);
  const RunMeta meta = batch_meta(core, who, context.params[0]);
  Json full = batch_result(core, meta);
  // The other copies of a possible duplicate are named by what a person knows them by.
  if (core.books != nullptr) full = core.books->enrich_for_export(who, meta, full);
  // Every file made below (the certificate included) is made from what the result
  // route shows in masked mode.
  if (core.config.mask) full = mask_documents(full);
  // Tested after the result is loaded, so a batch still in process answers busy even when the
  // client is missing too. account_codes can then dereference client_id without a test.
  if (query.fmt == "xero_bills" && !query.client_id) throw ApiError(400, NO_CLIENT);
  // One moment for the certificate and every zip entry.
  const LocalDateTime when = local_now();

  // Pairs of file name and content, the requested format first. A second entry can only be the
  // certificate, and the number of entries later decides between a plain file and a zip.
  std::vector<std::pair<std::string, std::string>> files;
  // Filled by the two bills formats only; it stays empty for the others, which leave out nothing
  // of their own accord.
  std::vector<std::string> skipped;
  std::string stem;
  try {
    // `wire` lacks the excluded documents, while `full` keeps them. The certificate takes `full`
    // and the list of exclusions, so it still has the documents that the export leaves out.
    const Json wire = documents::without(full, query.excluded);
    stem = documents::file_stem(meta.run_id, wire);
    // Comes before every writer except the certificate's, so a batch refused here can still be had
    // as a certificate.
    if (query.fmt != CERTIFICATE) documents::refuse_sub_cent(wire);
    if (query.fmt == CERTIFICATE) {
      files.emplace_back(stem + "_certificate.pdf", documents::documents_certificate(full, when, query.excluded));
    } else if (query.fmt == "csv") {
      files.emplace_back(stem + ".csv", documents::documents_csv(wire));
    } else if (query.fmt == "xlsx") {
      files.emplace_back(stem + ".xlsx", documents::documents_xlsx(wire));
    } else if (query.fmt == "xero_bills") {
      const documents::BillCodes codes = bill_codes(core, meta);
      const documents::AccountCodes accounts = account_codes(core, who, *query.client_id, codes);
      files.emplace_back(stem + "_xero_bills.csv", documents::xero_bills_csv(wire, codes, accounts, meta.run_id,
                                                                             {.tax_type = query.tax_type,
                                                                              .no_tax_type = query.no_tax_type,
                                                                              .override = query.override_marked}));
      skipped = documents::not_a_cost(wire);
    } else {
      // Only bills_iif reaches this branch, as the format rule admits no other name.
      const documents::BillCodes codes = bill_codes(core, meta);
      files.emplace_back(stem + "_bills.iif", documents::bills_iif(wire, codes, query.override_marked,
                                                                   date_layout(core.config.export_options)));
      skipped = documents::not_a_cost(wire);
    }
    // A CSV of documents that all passed, with no exclusions, stays a single file. Exclude one
    // document and the certificate joins it, which makes the answer a zip.
    if (query.fmt != CERTIFICATE && (documents::any_not_passed(wire) || !skipped.empty() || !query.excluded.empty()))
      files.emplace_back(stem + "_certificate.pdf",
                         documents::documents_certificate(full, when, query.excluded, skipped));
    // With documents A, B and C, where B is excluded and C is not a cost, the books hear of A
    // alone: B is already gone from `wire` and C is in `skipped`. A certificate on its own is not
    // reported.
    if (core.books != nullptr && query.fmt != CERTIFICATE) {
      std::vector<std::string> refs;
      for (const Json& document : wire.at("documents")) {
        const std::string ref = document.at("document_ref").get<std::string>();
        if (std::find(skipped.begin(), skipped.end(), ref) == skipped.end()) refs.push_back(ref);
      }
      // Called once the files exist, so an export that a writer refused is never reported as made.
      core.books->exported(who, meta, refs, query.fmt);
    }
  } catch (const ExportRefused& refusal) {
    throw ApiError(409, refusal.what());
  }
  // The log gets how many documents were left out, not which.
  log_event(spdlog::level::info, APP_LOGGER, "documents_export",
            {{"batch", LogId(meta.run_id)},
             {"fmt", LogId(query.fmt)},
             {"excluded", query.excluded.size()},
             {"skipped", skipped.size()},
             {"files", files.size()}});
  context.response.status = 200;
  if (files.size() == 1) {
    context.response.set_header("Content-Disposition", "attachment; filename=\"" + files.front().first + "\"");
    context.response.set_content(files.front().second, std::string(single_media(query.fmt)));
    return;
  }
  // With the stem "x", a CSV export is named x_csv.zip and holds x.csv and x_certificate.pdf.
  const std::string name = stem + "_" + query.fmt + ".zip";
  context.response.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
  context.response.set_content(zip_archive(files, when), std::string(ZIP_MEDIA));
}

}  // namespace

// Built once, on first use, and shared by later calls. Its field names have to agree with
// CODING_FIELDS: put_codes copies only the names listed there, so a field added here alone would
// be accepted and then dropped.
const Shape& bill_codes_shape() {
  static const Shape shape = [] {
    const Shape coding = object_shape({
        required("vendor", text_of(41)),
        required("expense_account", text_of(159)),
        required("tax_account", text_of(159)),
        Field{.name = "payable_account", .shape = text_of(159), .fallback = "Accounts Payable"},
        nullable("tax_code", text_of(31)),
        nullable("publish_type", choice_shape({"bill", "expense"})),
        nullable("payment_account", text_of(159)),
    });
    // The keys of this map are not tied to the batch here; put_codes compares them with its files.
    return object_shape({required("codes", map_shape(coding, MAX_CODES))});
  }();
  return shape;
}

// The handlers hold `core` by reference, so it must outlive the router.
void add_document_export_routes(Router& router, const ServiceCore& core) {
  router.add({"PUT"}, "/api/documents/([^/]+)/codes", [&core](RequestContext& context) { put_codes(core, context); });
  router.add({"GET"}, "/api/documents/([^/]+)/export",
             [&core](RequestContext& context) { export_batch(core, context); });
}

}  // namespace cw
