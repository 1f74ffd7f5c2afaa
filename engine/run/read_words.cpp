#include "engine/run/read_words.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <variant>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/heap.h"
#include "engine/core/log.h"
#include "engine/confirm/second_read.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/readers/page_numbering.h"
#include "engine/readers/kit/restated.h"
#include "engine/run/detect.h"
#include "engine/run/masthead.h"
#include "engine/run/declaring.h"
#include "engine/run/shared_pages.h"
#include "engine/run/turned_pages.h"
#include "engine/run/unsupported.h"
#include "engine/run/vocabulary.h"

namespace cw::run {
namespace {

bool read_twice(std::string_view acquisition) {
  return acquisition == ACQUISITION_OCR_TEXT_REFUSED || (acquisition == ACQUISITION_OCR && SCAN_SECOND_READ);
}

WordDocument second_reading(const WordDocument& words, std::string_view document_ref, const ReadingRequest& request,
                            const RunServices& services) {
  try {
    if (request.second_read) return request.second_read(words);
    if (!request.path) return confirm_nothing(words);
    if (!services.second_route.second_pass) throw OcrUnavailable("no second engine");
    return services.second_route.second_pass(words, *request.path);
  } catch (const std::exception& error) {
    log_event(spdlog::level::warn, kEngineLog, "ocr_second_pass_failed",
              {{"document_ref", LogId(document_ref)}, {"exception", LogId(exception_type_name(error))}});
    return confirm_nothing(words);
  }
}

// Pages of the words no statement claims, in the words' order, then the input's
// pages that were never read.
std::vector<int> unaccounted_pages(const WordDocument& words, const std::set<int>& claimed,
                                   std::optional<int> page_count) {
  std::vector<int> pages;
  for (const PageWords& page : words.pages) {
    if (!claimed.contains(page.number)) pages.push_back(page.number);
  }
  if (page_count) {
    for (int number = 1; number <= *page_count; ++number) {
      if (!words.has_page(number)) pages.push_back(number);
    }
  }
  return pages;
}

// Which pages of a document (by their place in it) a statement still to be checked
// needs: those it claims, whose words its checks read, and those whose words one of
// its values views. A view is found by where the word lies, whatever page it names.
class PagesNeeded {
 public:
  explicit PagesNeeded(const WordDocument& document) : document_(document) {
    for (std::size_t index = 0; index < document.pages.size(); ++index) {
      by_number_.emplace(document.pages[index].number, index);
      const std::vector<Word>& words = document.pages[index].words;
      if (!words.empty()) arrays_.emplace_back(words.data(), index);
    }
    std::sort(arrays_.begin(), arrays_.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
  }

  void add(const ParsedStatement& statement, std::vector<bool>& needed) const {
    const auto numbered = [&](int number) {
      for (auto [at, end] = by_number_.equal_range(number); at != end; ++at) needed[at->second] = true;
    };
    for (const int number : statement.pages) numbered(number);
    // A value's own copy of a word keeps the page it names, where the checks look its id up.
    each_value_words(statement, [&](const ValueWords& value_words) {
      for (const Word& word : value_words) {
        if (const std::optional<std::size_t> index = holding(&word)) {
          needed[*index] = true;
        } else {
          numbered(word.page);
        }
      }
    });
  }

 private:
  // The page whose array holds `word`, or none for a copy a value holds of its own.
  std::optional<std::size_t> holding(const Word* word) const {
    auto after = std::upper_bound(arrays_.begin(), arrays_.end(), word,
                                  [](const Word* at, const auto& array) { return std::less<>()(at, array.first); });
    if (after == arrays_.begin()) return std::nullopt;
    const auto& [first, index] = *std::prev(after);
    const std::vector<Word>& words = document_.pages[index].words;
    if (!std::less<>()(word, first + words.size())) return std::nullopt;
    return index;
  }

  const WordDocument& document_;
  std::multimap<int, std::size_t> by_number_;
  std::vector<std::pair<const Word*, std::size_t>> arrays_;
};

// Gives back the words of every page `needed` does not hold. The pages stay, with their
// sizes, so the document still has every page it had.
void give_back_words(WordDocument& document, const std::vector<bool>& needed) {
  for (std::size_t index = 0; index < document.pages.size(); ++index) {
    if (!needed[index]) std::vector<Word>().swap(document.pages[index].words);
  }
}

Finding discovery(std::string_view reason, std::string_view document_ref, const std::vector<int>& pages) {
  return Finding{.check_id = std::string(DISCOVERY_CHECK),
                 .reason = std::string(reason),
                 .detail = "document_ref=" + std::string(document_ref) + ";pages=" + page_list(pages)};
}

// The words the statements' values and rows are read from that the text layer's own
// look could not call shown, settled by rendering their pages. None where there are
// none, or nothing can render them (they stay doubtful, and the checks count them
// unseen).
std::optional<WordDocument> settled_sight(const WordDocument& words, const std::vector<ParsedStatement>& parsed,
                                          const ReadingRequest& request, const RunServices& services) {
  std::set<std::string_view> bound;
  const auto take = [&bound](const ValueWords& value_words) {
    for (const Word& word : value_words) {
      if (word.sight == Sight::kDoubtful) bound.insert(word.word_id.str());
    }
  };
  for (const ParsedStatement& statement : parsed) {
    for (const ReadRow& row : statement.rows) {
      take(row.date().words());
      take(row.description().words());
      take(row.amount().words());
      if (row.balance()) take(row.balance()->words());
    }
    for (const ReadControl& control : statement.controls) {
      std::visit([&take](const auto& value) { take(value.words()); }, control.value);
    }
    const ReadIdentity& identity = statement.identity;
    for (const auto* value : {identity.institution ? &*identity.institution : nullptr,
                              identity.product ? &*identity.product : nullptr,
                              identity.account_label ? &*identity.account_label : nullptr,
                              identity.currency ? &*identity.currency : nullptr}) {
      if (value != nullptr) take(value->words());
    }
    for (const auto* value : {identity.period_start ? &*identity.period_start : nullptr,
                              identity.period_end ? &*identity.period_end : nullptr}) {
      if (value != nullptr) take(value->words());
    }
  }
  if (bound.empty() || !request.path || !services.settle_sight) return std::nullopt;
  std::vector<const Word*> doubtful;
  for (const PageWords& page : words.pages) {
    for (const Word& word : page.words) {
      if (word.sight == Sight::kDoubtful && bound.contains(word.word_id.str())) doubtful.push_back(&word);
    }
  }
  const std::set<std::string> unseen = services.settle_sight(*request.path, doubtful);
  WordDocument settled = words;
  for (PageWords& page : settled.pages) {
    for (Word& word : page.words) {
      if (word.sight != Sight::kDoubtful || !bound.contains(word.word_id.str())) continue;
      word.sight = unseen.contains(std::string(word.word_id)) ? Sight::kCovered : Sight::kShown;
      word.clear_doubtful();
    }
  }
  return settled;
}

}  // namespace

WordsRead read_words(WordDocument input_words, std::string_view document_ref, const RunContext& context,
                     const ReadingRequest& request, const RunServices& services) {
  const std::vector<const Reader*> eligible = declaring(services.readers, input_words.acquisition);
  Detection detection = detect(input_words, eligible);
  if (!detection.reader && request.path && !detection.institution) {
    detection = detect(with_ocr_masthead(input_words, *request.path, services.recognise_pages), eligible);
  }
  if (!detection.reader) {
    const int page_count = request.page_count.value_or(input_words.page_count());
    return {.statements = {unsupported(document_ref, input_words.content_digest, page_count, detection)},
            .findings = {}};
  }
  const Reader& reader = *detection.reader;
  // The words are copied only where a masthead or a second reading changes them.
  std::optional<WordDocument> changed;
  if (reader.masthead_ocr && request.path) {
    changed = with_ocr_masthead(input_words, *request.path, services.recognise_pages, true);
  }
  if (read_twice((changed ? *changed : input_words).acquisition)) {
    changed = second_reading(changed ? *changed : input_words, document_ref, request, services);
  }
  WordDocument& words = changed ? *changed : input_words;
  // Nothing reads the words a masthead or a second reading replaced.
  if (changed) input_words = WordDocument{};

  std::vector<ParsedStatement> parsed;
  try {
    // The values read view the words they carry unchanged: `words` outlives them, and
    // a page keeps its words while a statement still to be checked holds any of them.
    const DocumentWords reading(words);
    parsed = reader.read(words);
    // What the layout prints again is read beside the statement, so the checks can hold
    // every printing of a figure against the one bound.
    const double tolerance = words.acquisition == ACQUISITION_TEXT_LAYER ? 2.0 : 5.0;
    reader_kit::read_restated(reader.restatements, words, parsed, tolerance);
  } catch (const std::exception& error) {
    const std::string_view type = exception_type_name(error);
    log_event(spdlog::level::warn, kEngineLog, "reader_error",
              {{"document_ref", LogId(document_ref)}, {"reader", LogId(reader.id)}, {"exception", LogId(type)}});
    return {.statements = {reader_error_result(document_ref, words.content_digest, words.page_count(), reader, type)},
            .findings = {}};
  }
  hold_to_page_numbers(reader, words, parsed);

  // What the statements claim of the pages is settled before they are checked: the
  // checks are handed the statements and give back their rows.
  std::set<int> claimed;
  for (const ParsedStatement& statement : parsed) claimed.insert(statement.pages.begin(), statement.pages.end());
  const std::vector<int> unaccounted = unaccounted_pages(words, claimed, request.page_count);
  const std::set<int> unsafe = unsafely_shared(parsed);

  WordsRead read{.statements = {}, .findings = {}};
  for (const auto& [page, claims] : page_claims(parsed)) {
    if (claims > 1 && !unsafe.contains(page)) read.shared_page_claims += claims - 1;
  }

  std::optional<WordDocument> settled = settled_sight(words, parsed, request, services);
  WordDocument& checked_words = settled ? *settled : words;
  // A statement's checks read the words of the pages it claims and no others, and its
  // values view words of the pages they were read from, so a page's words are given
  // back once no statement still to be checked claims the page or holds a word of it:
  // a long input's words would otherwise stay beside every statement's bound rows.
  const PagesNeeded pages_needed(words);
  std::vector<std::vector<bool>> needed_later(parsed.size(), std::vector<bool>(words.pages.size(), false));
  for (std::size_t index = parsed.size(); index > 1; --index) {
    needed_later[index - 2] = needed_later[index - 1];
    pages_needed.add(parsed[index - 1], needed_later[index - 2]);
  }
  std::vector<bool> needed = needed_later.empty() ? std::vector<bool>(words.pages.size(), false) : needed_later.front();
  if (!parsed.empty()) pages_needed.add(parsed.front(), needed);
  // A settled document is a copy of the words, page for page.
  const auto give_back = [&](const std::vector<bool>& kept) {
    give_back_words(checked_words, kept);
    if (settled) give_back_words(words, kept);
  };
  give_back(needed);
  std::vector<StatementResult> statements;
  statements.reserve(parsed.size());
  for (std::size_t index = 0; index < parsed.size(); ++index) {
    const std::string reference = statement_ref(document_ref, index + 1, parsed.size());
    const std::vector<int> pages = parsed[index].pages;
    const std::vector<Finding> shapes =
        request.glyph_fonts ? glyph_findings(parsed[index], *request.glyph_fonts, document_ref, services.read_sheet)
                            : std::vector<Finding>{};
    StatementResult result = services.check_statement(std::move(parsed[index]), reader, checked_words, context,
                                                      reference, request.currency_assertion);
    if (!shapes.empty()) {
      result.findings.insert(result.findings.end(), shapes.begin(), shapes.end());
      if (result.disposition == DISPOSITION_PASS) result.disposition = std::string(DISPOSITION_FAILED);
    }
    statements.push_back(note_turned(std::move(result), pages, request.turned));
    // What the checks left of the statement goes before the words it viewed.
    parsed[index] = ParsedStatement{};
    give_back(needed_later[index]);
    // The allocator keeps what was freed; handed back, the pages of the words given back
    // are not held again beside the next statement's bound rows, which seldom fit the
    // holes they leave (300 dense pages: peak 52.7 to 50.0 MB).
    return_free_heap();
  }
  if (!unaccounted.empty()) read.findings.push_back(discovery(PAGE_NOT_ACCOUNTED_FOR, document_ref, unaccounted));
  if (!unsafe.empty()) {
    read.findings.push_back(discovery(PAGE_CLAIMED_TWICE, document_ref, std::vector<int>(unsafe.begin(), unsafe.end())));
  }
  for (StatementResult& statement : statements) {
    if (!read.findings.empty()) {
      statement.findings.insert(statement.findings.end(), read.findings.begin(), read.findings.end());
      if (statement.disposition == DISPOSITION_PASS) statement.disposition = std::string(DISPOSITION_FAILED);
    }
  }
  read.statements = std::move(statements);
  return read;
}

}  // namespace cw::run
