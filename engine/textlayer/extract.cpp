#include "engine/textlayer/extract.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include "engine/core/atomic_file.h"
#include "engine/core/hashing.h"
#include "engine/textlayer/content_interpreter.h"
#include "engine/textlayer/font_assessment.h"
#include "engine/textlayer/fragments.h"
#include "engine/textlayer/pages.h"
#include "engine/textlayer/visibility.h"
#include "engine/textlayer/render.h"
#include "engine/textlayer/segmentation.h"
#include "engine/textlayer/words.h"

namespace cw {
namespace {

std::string message(const std::string& document_ref, std::string_view phrase) {
  return document_ref + ": " + std::string(phrase);
}

std::string read_bytes(const std::string& path, const std::string& document_ref) {
  try {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      throw std::system_error(std::make_error_code(std::errc::is_a_directory), "not a file");
    }
    errno = 0;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
      std::error_code cause(errno != 0 ? errno : static_cast<int>(std::errc::io_error), std::generic_category());
      throw std::system_error(cause, "cannot open");
    }
    std::string data = read_rest(stream, path);
    if (stream.bad()) throw std::system_error(std::make_error_code(std::errc::io_error), "read failed");
    return data;
  } catch (const std::system_error&) {
    // The cause carries the system's failure and never the path.
    throw ExtractionError(message(document_ref, PHRASE_UNREADABLE_INPUT), std::current_exception());
  }
}

// The codes each resource drew for a figure's characters, with what they map to.
void note_figure_codes(const std::vector<DrawnCharacter>& chars, std::map<std::string, FigureCodes>& codes) {
  // A page's characters come in runs of one resource, whose reference text they share.
  const void* last = nullptr;
  FigureCodes* into = nullptr;
  for (const DrawnCharacter& character : chars) {
    if (!character.font_resource_ref || !character.code || !is_figure_character(character.text)) continue;
    const SharedText& ref = *character.font_resource_ref;
    if (ref.identity() != last) {
      into = &codes[std::string(ref)];
      last = ref.identity();
    }
    into->try_emplace(*character.code, character.text);
  }
}

}  // namespace

std::string content_digest(std::string_view data) { return sha256_hex(data); }

namespace {

// The file's digest, made on a thread of its own while the file is read: the digest
// library's first use in a process (loading its providers) costs about a millisecond,
// a twentieth of a one-page run, and a long file's digest as much again.
std::future<std::string> digest_beside(const std::string& data) {
  try {
    return std::async(std::launch::async, [&data] { return content_digest(data); });
  } catch (const std::system_error&) {
    // No thread to spare: the digest is made in turn.
    return std::async(std::launch::deferred, [&data] { return content_digest(data); });
  }
}

}  // namespace

ExtractedInput extract_input(const std::string& path, const std::string& document_ref, const ExtractOptions& options) {
  const std::string data = read_bytes(path, document_ref);
  // Declared after the bytes it reads, so a failed reading waits for it before they go.
  std::future<std::string> digest = digest_beside(data);
  RenderResult rendered;
  std::vector<TokenPage> pages;
  std::map<std::string, FigureCodes> figure_codes;
  std::vector<GlyphSheet> sheets;
  // Every page's boundaries joined in page order, and the segmentation findings on
  // them: each page is assessed as it is grouped, so its boundaries are held once.
  std::vector<WordBoundaryEvidence> boundaries;
  std::vector<ExtractionFinding> segmentation;
  // The page checks that read characters, made as each page is grouped; and, where
  // asked, each page's words.
  std::vector<ExtractionFinding> fragments;
  std::vector<ExtractionFinding> visibility;
  std::vector<PageWords> page_words;
  std::size_t token_count = 0;
  try {
    // Each page becomes words as soon as it is interpreted; its characters go with it,
    // through one buffer that keeps its room from page to page.
    std::vector<DrawnCharacter> chars;
    const auto to_words = [&](PageLayout& layout, std::size_t page_count) {
      take_chars(layout, chars);
      note_figure_codes(chars, figure_codes);
      PageWordsResult words = group_words(chars, layout.number, document_ref);
      TokenPage page{.number = layout.number, .width = layout.width, .height = layout.height,
                     .tokens = std::move(words.tokens)};
      assess_page_segmentation(page, words.boundaries, segmentation);
      if (options.keep_boundaries) {
        if (boundaries.size() + words.boundaries.size() > boundaries.capacity()) {
          // Grown by doubling, the joined sequence would be copied and faulted in anew
          // at every step. Room for the pages still to come, as many again as this one
          // and a quarter more, costs nothing until it is written. No document has more
          // boundaries than glyphs.
          const std::size_t pages_left = page_count > pages.size() ? page_count - pages.size() : 1;
          const std::size_t wanted = boundaries.size() + words.boundaries.size() * pages_left * 5 / 4;
          boundaries.reserve(
              std::max(boundaries.size() + words.boundaries.size(), std::min(wanted, DOCUMENT_MAX_GLYPHS)));
        }
        boundaries.insert(boundaries.end(), std::make_move_iterator(words.boundaries.begin()),
                          std::make_move_iterator(words.boundaries.end()));
      }
      const std::span<const TokenPage> one(&page, 1);
      for (ExtractionFinding& finding : assess_fragments(one)) fragments.push_back(std::move(finding));
      for (ExtractionFinding& finding : assess_visibility(one)) visibility.push_back(std::move(finding));
      if (options.on_page_tokens) options.on_page_tokens(page);
      token_count += page.tokens.size();
      if (options.words_by_page) {
        TokenPage kept{.number = page.number, .width = page.width, .height = page.height, .tokens = {}};
        page_words.push_back(from_token_page(std::move(page)));
        if (options.on_page_words) options.on_page_words(page_words.back());
        pages.push_back(std::move(kept));
        return;
      }
      pages.push_back(std::move(page));
    };
    const auto to_sheets = [&](const FontResourceRegistry& registry) {
      for (const AuditedResource& resource : registry.audited()) {
        const auto codes = figure_codes.find(resource.resource_ref);
        if (codes == figure_codes.end()) continue;
        try {
          if (auto sheet = glyph_sheet(resource.spec, resource.resource_ref, codes->second)) {
            sheets.push_back(std::move(*sheet));
          }
        } catch (const std::bad_alloc&) {
          throw;
        } catch (const std::exception&) {
          // A font whose sheet cannot be made is no reason to refuse the file; its
          // glyphs stay unchecked, and nothing they draw passes.
          sheets.push_back(
              GlyphSheet{.resource_ref = resource.resource_ref, .key = "", .pdf = "", .line = {}, .glyphs = {}});
        }
      }
    };
    rendered = render_document(data, document_ref, {.on_page = to_words, .before_close = to_sheets});
  } catch (const ExtractionError&) {
    throw;
  } catch (const RepeatedPage&) {
    throw ExtractionError(message(document_ref, PHRASE_REPEATED_PAGE), std::current_exception());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    throw ExtractionError(message(document_ref, PHRASE_NOT_A_PDF), std::current_exception());
  }
  if (pages.empty()) throw ExtractionError(message(document_ref, PHRASE_NO_PAGES));

  const std::set<int>& unattributable = rendered.registry->unattributable_pages();
  auto [fonts, findings] = assess_fonts(rendered.raw_fonts, std::vector<int>(unattributable.begin(), unattributable.end()));
  for (ExtractionFinding& finding : segmentation) findings.push_back(std::move(finding));
  for (ExtractionFinding& finding : fragments) findings.push_back(std::move(finding));
  for (ExtractionFinding& finding : visibility) findings.push_back(std::move(finding));
  ExtractionAssessment assessment{.document_ref = document_ref,
                                  .extraction_path = std::string(EXTRACTION_TEXT_LAYER),
                                  .fonts = std::move(fonts),
                                  .findings = std::move(findings),
                                  .boundaries = std::move(boundaries)};
  TokenDocument document{.document_ref = document_ref,
                         .content_digest = digest.get(),
                         .pages = std::move(pages),
                         .extraction_path = std::string(EXTRACTION_TEXT_LAYER),
                         .extractor = std::string(EXTRACTOR)};
  std::optional<WordDocument> words;
  if (options.words_by_page) {
    words = WordDocument{.document_ref = document.document_ref,
                         .content_digest = document.content_digest,
                         .acquisition = std::string(ACQUISITION_TEXT_LAYER),
                         .pages = std::move(page_words)};
  }
  return ExtractedInput{.document = std::move(document),
                        .assessment = std::move(assessment),
                        .glyph_sheets = std::move(sheets),
                        .words = std::move(words),
                        .token_count = token_count};
}

TokenDocument extract_document(const std::string& path, const std::string& document_ref) {
  return extract_input(path, document_ref).document;
}

}  // namespace cw
