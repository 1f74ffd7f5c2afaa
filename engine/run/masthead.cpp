/*
 * Fills in a document's masthead from OCR when its own words do not say which institution printed
 * it. Two early returns keep recognition for the documents that need it; after that, the band's
 * boxes become words and go into a new document through with_masthead. Failure to recognise is
 * never fatal here, so a caller gets a usable document either way.
 */
#include "engine/run/masthead.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/run/vocabulary.h"

namespace cw {

WordDocument with_ocr_masthead(const WordDocument& document, const std::filesystem::path& path,
                               const run::PageRecogniser& recognise, bool force) {
  // `force` does not lift this check: a document without pages or with masthead words already set
  // comes back as it is, even when forced.
  if (document.pages.empty() || !document.masthead.empty()) return document;
  if (!force && institution_of(masthead_words(document))) return document;
  OcrPage band;
  try {
    // Thrown inside the try so that a missing recogniser takes the same logged path as a failed
    // recognition.
    if (!recognise) throw Error("no recogniser");
    const std::vector<OcrPage> pages = recognise(path, run::PageRequest{.pages = std::vector<int>{1},
                                                                        .top_band = MASTHEAD_FRACTION,
                                                                        .region_key = std::string(MASTHEAD_REGION_KEY),
                                                                        .engine = std::string(run::SCAN_ENGINE),
                                                                        .upright = false});
    // Guards the front() below, which needs at least one page.
    if (pages.empty()) throw NotFound("no page recognised");
    band = pages.front();
  } catch (const std::exception& error) {
    log_event(spdlog::level::warn, run::kEngineLog, "masthead_ocr_failed",
              {{"exception", LogId(exception_type_name(error))}});
    return document;
  }
  std::vector<Word> words;
  words.reserve(band.boxes.size());
  for (std::size_t index = 0; index < band.boxes.size(); ++index) {
    const OcrBox& box = band.boxes[index];
    // Ids are numbered by box order, so the third box gets the document's ref followed by
    // ".masthead.o2".
    words.push_back(Word{.word_id = document.document_ref + ".masthead.o" + std::to_string(index),
                         .text = box.text,
                         .page = 1,
                         .source = WordSource::kOcr,
                         .x0 = box.x0,
                         .y0 = box.y0,
                         .x1 = box.x1,
                         .y1 = box.y1,
                         .confidence = box.confidence,
                         .notes = notes_unless_empty(raw_unless(box.raw_text, box.text), box.repairs)});
  }
  return document.with_masthead(std::move(words));
}

}  // namespace cw
