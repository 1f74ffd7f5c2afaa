/*
 * Sends one input down an image, table or PDF road by its suffix and returns a single
 * InputOutcome, accepted or refused. A PDF is extracted first. If its assessment is blocked, a
 * second-route confirmation is tried, then the OCR route, and then it is refused with findings. If
 * not, the token count decides between reading the text layer and treating the file as a scan.
 * Table, text-layer and scan words go through read_words, and accepted wraps what comes back.
 * Documents are moved along the way, so values the result needs are taken before the move.
 */
#include "engine/run/parse_input.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "engine/confirm/confirmation.h"
#include "engine/confirm/second_read.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/page_reuse.h"
#include "engine/readers/tables.h"
#include "engine/run/ocr_routes.h"
#include "engine/run/read_words.h"
#include "engine/run/declaring.h"
#include "engine/run/turned_pages.h"

namespace cw::run {
namespace {

// Compares exactly, case included, which is why parse_input passes it the output of input_suffix.
template <typename Suffixes>
bool one_of(const Suffixes& suffixes, std::string_view suffix) {
  return std::find(suffixes.begin(), suffixes.end(), suffix) != suffixes.end();
}

// Sets no findings and no extraction; a caller with more to report, such as read_blocked, adds it
// to the returned outcome.
InputOutcome refused(std::string_view document_ref, int page_count, std::string reason) {
  return InputOutcome{.input = InputResult{.document_ref = std::string(document_ref),
                                           .accepted = false,
                                           .page_count = page_count,
                                           .reason = std::move(reason)}};
}

InputOutcome accepted(InputResult input, WordsRead read) {
  input.shared_page_claims = read.shared_page_claims;
  return InputOutcome{.input = std::move(input),
                      .statements = std::move(read.statements),
                      .findings = std::move(read.findings)};
}

// Logs the exception's type name and not its message. It decides nothing: the caller still has to
// choose the outcome.
void warn_ocr_failed(std::string_view document_ref, const std::exception& error) {
  log_event(spdlog::level::warn, kEngineLog, "ocr_failed",
            {{"document_ref", LogId(document_ref)}, {"exception", LogId(exception_type_name(error))}});
}

InputOutcome read_table(const InputDocument& item, std::string_view document_ref, const RunContext& context,
                        const RunServices& services) {
  WordDocument table;
  // Only the load is guarded. An exception from read_words below leaves this function, and
  // parse_run_with turns it into an engine error instead of a refusal named here.
  try {
    table = services.load_table(item.path(), document_ref);
  } catch (const TableError& error) {
    return refused(document_ref, 0, std::string(exception_type_name(error)));
  } catch (const IoError& error) {
    return refused(document_ref, 0, std::string(exception_type_name(error)));
  } catch (const std::filesystem::filesystem_error&) {
    // One fixed name for every file-system failure of the loader.
    return refused(document_ref, 0, "IoError");
  }
  // Counted before the table is moved into read_words.
  const int page_count = table.page_count();
  // No path is passed, so read_words skips the steps that go back to the file, such as masthead
  // recognition and settling doubtful words.
  WordsRead read = read_words(std::move(table), document_ref, context,
                              ReadingRequest{.currency_assertion = item.currency_assertion()}, services);
  return accepted(InputResult{.document_ref = std::string(document_ref), .accepted = true, .page_count = page_count},
                  std::move(read));
}

InputOutcome read_blocked(const InputDocument& item, std::string_view document_ref, const RunContext& context,
                          const ExtractedPdf& pdf, const RunServices& services) {
  const ExtractionAssessment& assessment = pdf.assessment;
  std::optional<RouteConfirmation> confirmation;
  if (services.second_route.eligible && services.second_route.eligible(assessment)) {
    try {
      // Throwing here lets a missing confirm service end in the same catch as a failed one:
      // logged, with the status OCR_FAILED.
      if (!services.second_route.confirm) throw OcrUnavailable("no confirmation");
      confirmation = services.second_route.confirm(item.path(), pdf.document, assessment);
    } catch (const std::exception& error) {
      warn_ocr_failed(document_ref, error);
      // Set instead of left empty, because an empty confirmation means the second route was not
      // eligible and would add no route finding to the refusal.
      confirmation = RouteConfirmation{.status = std::string(OCR_FAILED)};
    }
  }
  if (confirmation && confirmation->accepted()) {
    // The document is only borrowed from read_pdf, so the words are built beside it and its page
    // count can still be read for the result.
    WordDocument words =
        from_tokens(pdf.document, ACQUISITION_TEXT_LAYER_OCR_CONFIRMED, confirmation->unconfirmed_token_ids);
    // read_words gets a pointer to this, so it has to live until that call returns.
    const GlyphFonts glyphs = glyph_fonts(pdf.document, pdf.glyph_sheets);
    WordsRead read = read_words(
        std::move(words), document_ref, context,
        ReadingRequest{.path = item.path(), .currency_assertion = item.currency_assertion(), .glyph_fonts = &glyphs},
        services);
    return accepted(InputResult{.document_ref = std::string(document_ref),
                                .accepted = true,
                                .page_count = pdf.document.page_count(),
                                .extraction = assessment,
                                .route_confirmation = confirmation},
                    std::move(read));
  }
  // An empty result means the OCR route did not take the input, and the refusal below follows. A
  // value is returned as it is, whether it accepts or refuses.
  if (auto routed = read_by_ocr_route(item, document_ref, context, pdf.document, assessment, confirmation, services)) {
    return std::move(*routed);
  }
  InputOutcome outcome = refused(document_ref, pdf.document.page_count(), std::string(REASON_TEXT_LAYER_UNRELIABLE));
  outcome.input.extraction = assessment;
  outcome.input.route_confirmation = confirmation;
  // Each blocking finding becomes one run finding: a category "x" gives the check id
  // "extraction.x".
  for (const ExtractionFinding& finding : assessment.blocking_findings()) {
    outcome.findings.push_back(Finding{.check_id = "extraction." + finding.category,
                                       .reason = finding.reason,
                                       .detail = extraction_detail(document_ref, finding)});
  }
  if (confirmation) {
    std::string detail = "document_ref=" + std::string(document_ref) + ";" + route_detail(*confirmation);
    outcome.findings.push_back(Finding{.check_id = std::string(ROUTE_FINDING_CHECK),
                                       .reason = confirmation->status,
                                       .detail = std::move(detail)});
  }
  return outcome;
}

InputOutcome read_pdf(const InputDocument& item, std::string_view document_ref, const RunContext& context,
                      const RunServices& services) {
  std::optional<ExtractedPdf> pdf = services.extract_pdf(item.path(), document_ref);
  // Without an extraction there are no pages to count, so the refusal reports 0.
  if (!pdf) return refused(document_ref, 0, std::string(EXTRACTION_ERROR));
  if (pdf->assessment.blocked()) return read_blocked(item, document_ref, context, *pdf, services);

  // Where the words are already made, token_count alone is the total. Otherwise the tokens still
  // on the pages are added: a token_count of 0 and two pages of 40 and 25 tokens give 65.
  std::size_t tokens = pdf->token_count;
  if (!pdf->words) {
    for (const TokenPage& page : pdf->document.pages) tokens += page.tokens.size();
  }
  // The floor is inclusive: a count equal to it is read as text, and one token fewer makes the
  // input a scan.
  if (tokens >= static_cast<std::size_t>(SCAN_TOKEN_FLOOR)) {
    // Filled before the lines below consume the document and reset pdf, since the page count and
    // assessment could not be read afterwards.
    InputResult read_from_text{.document_ref = std::string(document_ref),
                               .accepted = true,
                               .page_count = pdf->document.page_count(),
                               .extraction = std::move(pdf->assessment)};
    // Only the words are read from here on: the tokens and their characters went page
    // by page as the words were made (or go now), before the reading holds its own records.
    const GlyphFonts glyphs = pdf->words ? glyph_fonts(pdf->figure_fonts, std::move(pdf->glyph_sheets))
                                         : glyph_fonts(pdf->document, std::move(pdf->glyph_sheets));
    // The fonts are taken first, because without ready words this line consumes the document they
    // come from.
    WordDocument words = pdf->words ? std::move(*pdf->words) : from_tokens(std::move(pdf->document));
    pdf.reset();
    WordsRead read = read_words(
        std::move(words), document_ref, context,
        ReadingRequest{.path = item.path(), .currency_assertion = item.currency_assertion(), .glyph_fonts = &glyphs},
        services);
    return accepted(std::move(read_from_text), std::move(read));
  }

  // The assessment is copied here, not moved, because the OCR failure branch below still reads it
  // from pdf.
  const InputResult usable{.document_ref = std::string(document_ref),
                           .accepted = true,
                           .page_count = pdf->document.page_count(),
                           .extraction = pdf->assessment};

  // A scan: its words come from OCR where any reader declares scans. The second
  // reading takes the first's orientation decisions and its own readings, made beside the first.
  const PageReuse reuse(SCAN_SECOND_READ ? std::optional<std::string>(SECOND_ENGINE) : std::nullopt);
  // These words stand only where no reader declares OCR; otherwise the recognised words replace
  // them.
  WordDocument words = pdf->words ? std::move(*pdf->words) : from_tokens(pdf->document);
  std::vector<OcrPage> pages;
  const std::vector<const Reader*> readers = declaring(services.readers, ACQUISITION_OCR);
  if (!readers.empty()) {
    const std::string digest = pdf->document.content_digest;
    // Used both during recognition and for the final words, so the two are built alike. It
    // captures locals by reference and must not outlive this block.
    const WordsOf words_of = [&](const std::vector<OcrPage>& recognised) {
      return from_ocr(document_ref, digest, recognised);
    };
    try {
      pages = recognise_for_readers(item.path(), pdf->document.page_count(), readers, words_of, SCAN_ENGINE, services)
                  .pages;
      words = words_of(pages);
    } catch (const std::exception& error) {
      warn_ocr_failed(document_ref, error);
      // A failed recognition refuses the whole input; the few words of the text layer are not read
      // in its place.
      InputOutcome outcome = refused(document_ref, pdf->document.page_count(), std::string(OCR_FAILED));
      outcome.input.extraction = pdf->assessment;
      outcome.findings.push_back(Finding{.check_id = std::string(OCR_CHECK),
                                         .reason = std::string(OCR_FAILED),
                                         .detail = "document_ref=" + std::string(document_ref)});
      return outcome;
    }
  }
  // The page count goes along because recognition may have covered only some pages. With words for
  // pages 1 and 2 of a 5-page scan and a detected reader, read_words reports 3, 4 and 5 as
  // unaccounted for.
  WordsRead read = read_words(std::move(words), document_ref, context,
                              ReadingRequest{.path = item.path(),
                                             .currency_assertion = item.currency_assertion(),
                                             .turned = turned_pages(pages),
                                             .page_count = pdf->document.page_count()},
                              services);
  return accepted(usable, std::move(read));
}

}  // namespace

std::string input_suffix(const std::filesystem::path& path) {
  std::string suffix = path.extension().string();
  // Only ASCII bytes are lowered, so UTF-8 sequences pass unchanged, and the unsigned char keeps
  // the argument valid for std::tolower. "a.b.CSV" gives ".csv", while a file named just ".csv"
  // has no extension and gives "".
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c); });
  return suffix;
}

std::string extraction_detail(std::string_view document_ref, const ExtractionFinding& finding) {
  // Absent parts leave no empty key: reference "D1", page 3, detail "x=1" and no resource give
  // "document_ref=D1;page=3;x=1".
  std::string detail = "document_ref=" + std::string(document_ref);
  if (finding.resource_ref) detail += ";resource_ref=" + *finding.resource_ref;
  if (finding.page_number) detail += ";page=" + std::to_string(*finding.page_number);
  if (finding.detail) detail += ";" + *finding.detail;
  return detail;
}

InputOutcome parse_input(const InputDocument& item, std::string_view document_ref, const RunContext& context,
                         const RunServices& services) {
  const std::string suffix = input_suffix(item.path());
  if (one_of(IMAGE_SUFFIXES, suffix)) return read_image(item, document_ref, context, services);
  if (one_of(TABLE_SUFFIXES, suffix)) return read_table(item, document_ref, context, services);
  // Takes unknown and missing suffixes too; the name is not checked for ".pdf".
  return read_pdf(item, document_ref, context, services);
}

}  // namespace cw::run
