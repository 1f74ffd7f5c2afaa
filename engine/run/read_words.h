#pragma once
// The one step that turns an input's words into checked statement results, whatever
// road acquired them: detect the reader among those declaring the words' acquisition,
// read a recognised document a second time, read, check every statement, note turned
// pages and account for every page of the input.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/inputs.h"
#include "engine/model/results.h"
#include "engine/model/words.h"
#include "engine/run/glyph_shapes.h"
#include "engine/run/services.h"

namespace cw::run {

struct ReadingRequest {
  // The input file where it is a PDF; none for an image or a table.
  std::optional<std::filesystem::path> path = std::nullopt;
  std::optional<std::string> currency_assertion = std::nullopt;
  // Pages turned upside down before recognition.
  std::vector<int> turned = {};
  // Reads the words again with the second engine; given where they came from no PDF page.
  std::function<WordDocument(const WordDocument&)> second_read = nullptr;
  // The input's page count where the words may hold only the pages detection read.
  std::optional<int> page_count = std::nullopt;
  // The text layer's fonts that the file draws itself, by the words they drew; none
  // where the words are not the text layer's.
  const GlyphFonts* glyph_fonts = nullptr;
};

struct WordsRead {
  std::vector<StatementResult> statements;
  // Run-level findings of the input.
  std::vector<Finding> findings;
  // Claims beyond the first on pages shared safely (each statement keeps its figures).
  int shared_page_claims = 0;
};

// The words are the reading's own: each page's words are given back once every
// statement claiming the page is checked.
WordsRead read_words(WordDocument words, std::string_view document_ref, const RunContext& context,
                     const ReadingRequest& request, const RunServices& services);

}  // namespace cw::run
