#pragma once
// The one way into a PDF's text layer: every page's tokens and, in the same call,
// the gate's assessment of whether they may be used.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/textlayer/vocabulary.h"

namespace cw {

// The name of the interpreter written into every token document.
inline constexpr std::string_view EXTRACTOR = "cw-textlayer/qpdf-" "11";

// The one refusal of the text-layer reader: "<document_ref>: <fixed phrase>", with
// the lower-level failure kept as its cause where there is one.
class ExtractionError : public Error {
 public:
  ExtractionError(const std::string& message, std::exception_ptr cause = nullptr)
      : Error(message), cause_(std::move(cause)) {}
  std::string_view type_name() const override { return "ExtractionError"; }
  std::exception_ptr cause() const { return cause_; }

 private:
  std::exception_ptr cause_;
};

inline constexpr std::string_view PHRASE_UNREADABLE_INPUT = "the input could not be read";
inline constexpr std::string_view PHRASE_NOT_A_PDF = "the input is not a readable PDF";
inline constexpr std::string_view PHRASE_UNEXPECTED_PAGE = "unexpected page object";
inline constexpr std::string_view PHRASE_NO_PAGES = "the input contains no pages";
inline constexpr std::string_view PHRASE_REPEATED_PAGE = "the page tree lists one page more than once";

struct ExtractOptions {
  // The assessment's joined word boundaries. Each page's are judged as it is grouped,
  // so a caller that reads only the verdict goes without them: on a long document they
  // weigh as much as the tokens themselves.
  bool keep_boundaries = true;
  // Each page's words made as soon as the page is grouped, and its tokens and their
  // characters given back then, so the document's characters are never all held at
  // once; the page's checks that read characters are made first. For a caller that
  // needs the words and not the tokens.
  bool words_by_page = false;
  // Shown each page's tokens, characters and all, before they are given back.
  std::function<void(const TokenPage&)> on_page_tokens = nullptr;
  // Shown each page's words as soon as they are made from its tokens (words_by_page).
  std::function<void(const PageWords&)> on_page_words = nullptr;
};

// Throws ExtractionError.
ExtractedInput extract_input(const std::string& path, const std::string& document_ref,
                             const ExtractOptions& options = {});
TokenDocument extract_document(const std::string& path, const std::string& document_ref);
// SHA-256 of the bytes as 64 lower-case hex digits.
std::string content_digest(std::string_view data);

}  // namespace cw
