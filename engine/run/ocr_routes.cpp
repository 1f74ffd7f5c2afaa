/*
 * Takes recognised pages to statement results along two paths: an image is recognised from its
 * bytes as one page, a PDF from its path in one or two batches. Both build a WordDocument with
 * from_ocr, hand it to read_words and keep a PageReuse alive across recognition and reading. They
 * differ when recognition fails: the image path returns a refused outcome, while the PDF path
 * returns no outcome and leaves the caller to go on.
 */
#include "engine/run/ocr_routes.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>

#include "engine/confirm/route.h"
#include "engine/confirm/second_read.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/page_reuse.h"
#include "engine/run/detect.h"
#include "engine/run/read_words.h"
#include "engine/run/declaring.h"
#include "engine/run/turned_pages.h"

namespace cw::run {
namespace {

// Both ends are included: 1 and 3 give 1, 2, 3. A first number above the last gives an empty list.
std::vector<int> page_range(int first, int last) {
  std::vector<int> pages;
  for (int number = first; number <= last; ++number) pages.push_back(number);
  return pages;
}

// Logs the exception's type name and not its message.
void warn(std::string_view event, std::string_view document_ref, const std::exception& error) {
  log_event(spdlog::level::warn, kEngineLog, event,
            {{"document_ref", LogId(document_ref)}, {"exception", LogId(exception_type_name(error))}});
}

// Passing no page list asks for the whole file; recognise_for_readers relies on this and checks
// the answer against 1 to page_count.
std::vector<OcrPage> recognise(const std::filesystem::path& path, std::optional<std::vector<int>> pages,
                               std::string_view engine, const RunServices& services) {
  if (!services.recognise_pages) throw OcrUnavailable("no recogniser");
  return services.recognise_pages(
      path, PageRequest{.pages = std::move(pages), .engine = std::string(engine), .upright = true});
}

// Opened in binary mode so the bytes are the file's own: read_image hashes them for the document's
// digest as well as recognising them.
std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) throw IoError("the file could not be opened");
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  if (stream.bad()) throw IoError("the file could not be read");
  return std::move(bytes).str();
}

// The reason is given twice, on the input and as a finding under the check that refused it.
InputOutcome refused_image(std::string_view document_ref, int page_count, std::string_view reason,
                           std::string_view check_id) {
  return InputOutcome{
      .input = InputResult{.document_ref = std::string(document_ref),
                           .accepted = false,
                           .page_count = page_count,
                           .reason = std::string(reason)},
      .statements = {},
      .findings = {Finding{.check_id = std::string(check_id),
                           .reason = std::string(reason),
                           .detail = "document_ref=" + std::string(document_ref)}},
  };
}

}  // namespace

// Order counts as well as content: for 1, 2, 3 wanted, both 1, 3 and 1, 3, 2 throw. The result is
// the argument itself, not a copy, so a caller passing a temporary must copy from it within the
// same expression, as the callers below do.
const std::vector<OcrPage>& exactly(const std::vector<OcrPage>& pages, const std::vector<int>& wanted) {
  if (pages.size() != wanted.size()) throw OcrPagesMismatch();
  for (std::size_t index = 0; index < pages.size(); ++index) {
    if (pages[index].number != wanted[index]) throw OcrPagesMismatch();
  }
  return pages;
}

Recognised recognise_for_readers(const std::filesystem::path& path, int page_count,
                                 const std::vector<const Reader*>& readers, const WordsOf& words_of,
                                 std::string_view engine, const RunServices& services) {
  const int first_count = detect_pages(readers);
  // With 3 leading pages needed, a 2-page file is read in one call, while a 10-page file is read
  // as 1 to 3 and then, if a reader is still possible, 4 to 10.
  if (first_count >= page_count) {
    return {.pages = exactly(recognise(path, std::nullopt, engine, services), page_range(1, page_count)),
            .whole_input = true};
  }
  const std::vector<int> leading = page_range(1, first_count);
  std::vector<OcrPage> pages = exactly(recognise(path, leading, engine, services), leading);
  // Stopping here saves recognising the remaining pages; whole_input tells the caller that the
  // pages are only a part.
  if (!could_detect(words_of(pages), readers)) return {.pages = std::move(pages), .whole_input = false};
  const std::vector<int> rest = page_range(first_count + 1, page_count);
  const std::vector<OcrPage> more = exactly(recognise(path, rest, engine, services), rest);
  // Leading pages come first and each batch has been checked, so the joined list runs from 1 to
  // page_count without gaps.
  pages.insert(pages.end(), more.begin(), more.end());
  return {.pages = std::move(pages), .whole_input = true};
}

InputOutcome read_image(const InputDocument& item, std::string_view document_ref, const RunContext& context,
                        const RunServices& services) {
  // The second reading takes the first's orientation decision and its own reading, made beside the first.
  const PageReuse reuse{std::string(SECOND_ENGINE)};
  // Declared outside the try because both are needed after it: the bytes for the digest and the
  // second reading, the page for the words.
  std::string bytes;
  OcrPage page;
  try {
    bytes = read_bytes(item.path());
    if (!services.recognise_image) throw OcrUnavailable("no recogniser");
    page = services.recognise_image(bytes, true, SCAN_ENGINE);
  } catch (const IoError& error) {
    // The specific handlers must stand before the general one. An image that cannot be opened or
    // decoded counts 0 pages under the acquisition check; any other failure, a missing recogniser
    // included, counts 1 page under the OCR check.
    warn("image_unreadable", document_ref, error);
    return refused_image(document_ref, 0, IMAGE_UNREADABLE, ACQUISITION_CHECK);
  } catch (const ImageUnreadable& error) {
    warn("image_unreadable", document_ref, error);
    return refused_image(document_ref, 0, IMAGE_UNREADABLE, ACQUISITION_CHECK);
  } catch (const std::exception& error) {
    warn("ocr_failed", document_ref, error);
    return refused_image(document_ref, 1, OCR_FAILED, OCR_CHECK);
  }
  WordDocument words = from_ocr(document_ref, sha256_hex(bytes), {page});
  const std::filesystem::path path = item.path();
  // Holds the bytes and services by reference, so it must not be called after read_image returns.
  // Both readings thus work from the same bytes, even if the file changes in between.
  const auto second_read = [&services, path, &bytes](const WordDocument& first) {
    if (!services.second_route.second_pass_image) throw OcrUnavailable("no second engine");
    return services.second_route.second_pass_image(first, path, bytes);
  };
  // Runs outside the try above: an exception from here reaches the caller and is not turned into a
  // refusal.
  WordsRead read = read_words(std::move(words), document_ref, context,
                              ReadingRequest{.path = std::nullopt,
                                             .currency_assertion = item.currency_assertion(),
                                             .turned = turned_pages({page}),
                                             .second_read = second_read},
                              services);
  return InputOutcome{.input = InputResult{.document_ref = std::string(document_ref),
                                           .accepted = true,
                                           .page_count = 1,
                                           .shared_page_claims = read.shared_page_claims},
                      .statements = std::move(read.statements),
                      .findings = std::move(read.findings)};
}

// Gives up, in order, when no reader declares the route, when the confirmation already ended in
// failed OCR, when recognition throws, when the leading pages rule out every reader, and when the
// whole document matches none. Only then are the words read.
std::optional<InputOutcome> read_by_ocr_route(const InputDocument& item, std::string_view document_ref,
                                              const RunContext& context, const TokenDocument& document,
                                              const ExtractionAssessment& assessment,
                                              const std::optional<RouteConfirmation>& confirmation,
                                              const RunServices& services) {
  const std::vector<const Reader*> readers = declaring(services.readers, ACQUISITION_OCR_TEXT_REFUSED);
  if (readers.empty()) return std::nullopt;
  // Recognition has already failed for this document, so it is not tried again.
  if (confirmation && confirmation->status == OCR_FAILED) return std::nullopt;
  // The second reading takes the first's orientation decisions and its own readings, made beside the first.
  const PageReuse reuse{std::string(SECOND_ENGINE)};
  const ReadingRoute route =
      route_for(assessment, confirmation ? std::optional<std::string>(confirmation->status) : std::nullopt);
  // Called first on the leading pages alone, for detection, and again on the full set. It borrows
  // this function's arguments, which outlive both uses.
  const WordsOf words_of = [&](const std::vector<OcrPage>& pages) {
    return from_ocr(document_ref, document.content_digest, pages, ACQUISITION_OCR_TEXT_REFUSED);
  };
  Recognised recognised;
  try {
    recognised =
        recognise_for_readers(item.path(), document.page_count(), readers, words_of, SCAN_ENGINE, services);
  } catch (const std::exception& error) {
    warn("ocr_failed", document_ref, error);
    return std::nullopt;
  }
  // A partial reading is dropped here, so statements are never built from the leading pages alone.
  if (!recognised.whole_input) return std::nullopt;
  WordDocument words = words_of(recognised.pages);
  // The leading pages only showed that a reader was possible; this asks again with every page, and
  // only among the readers that declare the route. It must come before the words are moved into
  // read_words.
  if (!detect(words, readers).reader) return std::nullopt;
  WordsRead read = read_words(std::move(words), document_ref, context,
                              ReadingRequest{.path = item.path(),
                                             .currency_assertion = item.currency_assertion(),
                                             .turned = turned_pages(recognised.pages),
                                             .page_count = document.page_count()},
                              services);
  // Joined by commas with none in front: reasons a and b give "reasons=a,b", and no reasons give
  // "reasons=".
  std::string reasons;
  for (const std::string& reason : route.reasons) reasons += (reasons.empty() ? "" : ",") + reason;
  const Finding note{.check_id = std::string(ACQUISITION_CHECK),
                     .reason = std::string(READ_BY_OCR_ROUTE),
                     .detail = "reasons=" + reasons};
  // Each statement carries the note itself, so its route shows even when it is looked at apart
  // from the input. With no statements the note appears nowhere, but the input result still holds
  // the route.
  for (StatementResult& statement : read.statements) statement.findings.push_back(note);
  return InputOutcome{.input = InputResult{.document_ref = std::string(document_ref),
                                           .accepted = true,
                                           .page_count = document.page_count(),
                                           .reason = std::nullopt,
                                           .extraction = assessment,
                                           .route_confirmation = confirmation,
                                           .reading_route = route,
                                           .shared_page_claims = read.shared_page_claims},
                      .statements = std::move(read.statements),
                      .findings = std::move(read.findings)};
}

}  // namespace cw::run
