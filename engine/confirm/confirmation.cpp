/*
 * Decides whether text from fonts with a doubtful character mapping can be relied on, by comparing
 * it with OCR of the same pages. Blocking findings name the fonts, the fonts pick the subject
 * tokens and codes, and the pages holding those tokens are read in ascending order. Evidence is
 * summed per font code over all pages read, so a code confirmed on one page also serves tokens on
 * pages that were not read. The sums then settle which tokens stay unconfirmed and the status of
 * the whole route.
 */
#include "engine/confirm/confirmation.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "engine/confirm/internal/comparison.h"
#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/core/unicode.h"
#include "engine/ocr/ocr_pages.h"

namespace cw {
namespace {

using confirm_internal::BoxReading;
using confirm_internal::Code;
using confirm_internal::CodeCounter;

// Codes for spaces, other marks or no text at all are left out, since they cannot be confirmed by
// reading them and would hold their tokens back.
bool is_decisive(std::string_view text) {
  const std::u32string points = to_code_points(text);
  if (points.empty()) return false;
  return std::all_of(points.begin(), points.end(), [](char32_t c) {
    return is_alnum(c) || DECISIVE_PUNCTUATION.find(c) != std::u32string_view::npos;
  });
}

// With allow_stops, stop punctuation counts as part of a figure, which decides how long pages are
// read; without it only digits pass, which decides what counts as a conflicting code.
bool is_figure_text(std::string_view text, bool allow_stops) {
  const std::u32string points = to_code_points(text);
  if (points.empty()) return false;
  return std::all_of(points.begin(), points.end(), [&](char32_t c) {
    return is_digit(c) || (allow_stops && STOP_PUNCTUATION.find(c) != std::u32string_view::npos);
  });
}

std::set<Code> codes_of(const std::vector<const PrimitiveToken*>& tokens, const std::set<std::string>& refs) {
  std::set<Code> codes;
  for (const PrimitiveToken* token : tokens) {
    for (const CharEvidence& c : token->chars) {
      if (c.font_resource_ref && c.code && refs.contains(std::string(*c.font_resource_ref)) && is_decisive(c.text)) {
        codes.insert(Code{std::string(*c.font_resource_ref), *c.code});
      }
    }
  }
  return codes;
}

int count(const CodeCounter& counter, const Code& code) {
  const auto found = counter.find(code);
  return found == counter.end() ? 0 : found->second;
}

// A code is in conflict only with enough conflicting observations and more of them than
// agreements, so a stray OCR error does not condemn it.
bool in_conflict(int agree, int conflict) { return conflict >= CONFLICT_MIN_OBSERVATIONS && conflict > agree; }
// The first test keeps out a code never observed, since 0 >= CONFIRM_RATIO * 0 would hold. One
// agreement and no conflict is enough.
bool is_confirmed(int agree, int conflict) { return agree >= 1 && agree >= CONFIRM_RATIO * conflict; }

}  // namespace

bool eligible(const ExtractionAssessment& assessment) {
  const auto blocking = assessment.blocking_findings();
  // Nothing blocks, so there is nothing to confirm; all_of over an empty list would otherwise
  // answer true.
  if (blocking.empty()) return false;
  // One blocking finding of another kind makes the whole document ineligible, because OCR
  // agreement on font codes would not answer it. The font reference is needed to find the tokens
  // concerned.
  return std::all_of(blocking.begin(), blocking.end(), [](const ExtractionFinding& finding) {
    return finding.category == to_name(ExtractionCategory::kFontMapping) &&
           std::find(CONFIRMABLE_STATUSES.begin(), CONFIRMABLE_STATUSES.end(), finding.reason) !=
               CONFIRMABLE_STATUSES.end() &&
           finding.resource_ref.has_value();
  });
}

std::string route_detail(const RouteConfirmation& c) {
  char agreement[32];
  // printf rounds the stored double's exact value, ties to even.
  std::snprintf(agreement, sizeof(agreement), "%.4f", c.letter_agreement);
  return "pages=" + std::to_string(c.pages_compared.size()) + ";boxes=" + std::to_string(c.boxes_compared) +
         ";conflicting_codes=" + std::to_string(c.conflicting_codes) +
         ";conflicting_observations=" + std::to_string(c.conflicting_observations) + ";letter_agreement=" + agreement +
         ";codes_confirmed=" + std::to_string(c.codes_confirmed) + "/" + std::to_string(c.codes_subject) +
         ";tokens_confirmed=" + std::to_string(c.tokens_confirmed) + "/" + std::to_string(c.tokens_subject) +
         ";signs_missing=" + std::to_string(c.signs_missing) + ";signs_shared=" + std::to_string(c.signs_shared);
}

RouteConfirmation confirm_with(const TokenDocument& document, const ExtractionAssessment& assessment,
                               const PageReader& read_page) {
  // Leaves before any page is read, so an ineligible document costs no OCR.
  if (!eligible(assessment)) return RouteConfirmation{.status = std::string(ROUTE_NOT_ELIGIBLE)};
  std::set<std::string> refs;
  for (const ExtractionFinding& finding : assessment.blocking_findings()) {
    if (finding.resource_ref) refs.insert(*finding.resource_ref);
  }
  std::vector<const PrimitiveToken*> subject_tokens;
  for (const TokenPage& page : document.pages) {
    for (const PrimitiveToken& token : page.tokens) {
      const auto used = token.font_resource_refs();
      // One character from a doubtful font makes the whole token a subject, even if its other
      // characters use other fonts.
      if (std::any_of(used.begin(), used.end(), [&](const auto& ref) { return ref && refs.contains(*ref); })) {
        subject_tokens.push_back(&token);
      }
    }
  }
  if (subject_tokens.empty()) return RouteConfirmation{.status = std::string(ROUTE_NOT_CONFIRMABLE)};

  const std::set<Code> subject_codes = codes_of(subject_tokens, refs);
  std::set<int> subject_pages;
  for (const PrimitiveToken* token : subject_tokens) subject_pages.insert(token->page_number);
  std::map<int, const TokenPage*> pages_by_number;
  for (const TokenPage& page : document.pages) pages_by_number.emplace(page.number, &page);
  // The text each code stands for; where a code appears with several texts, the last one seen is
  // kept.
  std::map<Code, std::string> decoded;
  for (const PrimitiveToken* token : subject_tokens) {
    for (const CharEvidence& c : token->chars) {
      if (c.font_resource_ref && c.code) decoded[Code{std::string(*c.font_resource_ref), *c.code}] = c.text;
    }
  }
  auto decoded_text = [&](const Code& code) {
    const auto found = decoded.find(code);
    return found == decoded.end() ? std::string() : found->second;
  };
  // The codes that decide when reading may stop. Letter codes are not among them, so some may
  // still be unconfirmed when the loop ends.
  std::vector<Code> figure_codes;
  for (const Code& code : subject_codes) {
    if (is_figure_text(decoded_text(code), true)) figure_codes.push_back(code);
  }

  CodeCounter agree;
  CodeCounter conflict;
  std::set<std::string> in_place;
  std::set<std::string> unsigned_tokens;
  int signs_missing = 0;
  int signs_shared = 0;
  int boxes_compared = 0;
  long letters_total = 0;
  long distance_total = 0;
  std::vector<int> compared;
  std::vector<int> disagreeing;
  // Worked out afresh from the counters at each call, because a code confirmed after one page can
  // lose that standing when later pages add conflicts.
  auto settled = [&] {
    std::set<Code> done;
    for (const Code& code : subject_codes) {
      if (is_confirmed(count(agree, code), count(conflict, code))) done.insert(code);
    }
    return done;
  };

  for (int number : subject_pages) {
    if (!compared.empty()) {
      const std::set<Code> done = settled();
      // At least one page is always read before this test. Without figure codes the test holds at
      // once, and reading stops after that first page.
      if (std::all_of(figure_codes.begin(), figure_codes.end(), [&](const Code& code) { return done.contains(code); })) {
        break;
      }
    }
    compared.push_back(number);
    const auto page_found = pages_by_number.find(number);
    const OcrPage read = read_page(number);
    // The evidence is tied to tokens by page number; a reading of another page would be compared
    // with the wrong tokens.
    if (read.number != number) throw Error("OCR returned a different page than asked for");
    long page_letters = 0;
    long page_distance = 0;
    // Declared outside the choice below so that the reference binds to a living vector when the
    // document has no such page.
    const std::vector<PrimitiveToken> no_tokens;
    const std::vector<PrimitiveToken>& tokens = page_found == pages_by_number.end() ? no_tokens : page_found->second->tokens;
    for (const auto& [index, members] : confirm_internal::assign(tokens, read.boxes)) {
      ++boxes_compared;
      const BoxReading reading = confirm_internal::compare(members, read.boxes[index].text);
      for (const auto& [code, n] : reading.agree) agree[code] += n;
      for (const auto& [code, n] : reading.conflict) conflict[code] += n;
      // Tokens confirmed by their own box are kept apart from the code counters; they count later
      // only for tokens without decisive subject codes.
      in_place.insert(reading.confirmed.begin(), reading.confirmed.end());
      unsigned_tokens.insert(reading.unsigned_tokens.begin(), reading.unsigned_tokens.end());
      signs_missing += reading.signs_missing;
      signs_shared += reading.signs_shared;
      page_letters += reading.letters;
      page_distance += reading.letter_distance;
    }
    letters_total += page_letters;
    distance_total += page_distance;
    // A page without letters is not judged here. With 40 letters and a distance of 4 the agreement
    // is 1 - 4/40 = 0.9, which is then held against the minimum.
    if (page_letters > 0 &&
        1.0 - static_cast<double>(page_distance) / static_cast<double>(page_letters) < PAGE_LETTER_AGREEMENT_MIN) {
      disagreeing.push_back(number);
    }
  }

  int conflicting = 0;
  int conflicting_observations = 0;
  for (const Code& code : subject_codes) {
    // Observations are summed over all subject codes, but only codes that decode to digits alone
    // can add to the conflicting codes, so misread letters do not by themselves fail the route
    // here.
    conflicting_observations += count(conflict, code);
    if (is_figure_text(decoded_text(code), false) && in_conflict(count(agree, code), count(conflict, code))) {
      ++conflicting;
    }
  }
  const std::set<Code> confirmed_codes = settled();
  std::vector<std::string> unconfirmed;
  for (const PrimitiveToken* token : subject_tokens) {
    const std::set<Code> own = codes_of({token}, refs);
    const bool not_all_confirmed =
        std::any_of(own.begin(), own.end(), [&](const Code& code) { return !confirmed_codes.contains(code); });
    const std::string id(token->token_id);
    // A missing sign always leaves the token unconfirmed. Otherwise a token with subject codes
    // needs all of them confirmed, wherever they were seen; one without any must have been
    // confirmed in its own box.
    if (unsigned_tokens.contains(id) || (!own.empty() && not_all_confirmed) || (own.empty() && !in_place.contains(id))) {
      unconfirmed.push_back(id);
    }
  }
  std::sort(unconfirmed.begin(), unconfirmed.end());

  std::string status(ROUTE_CONFIRMED);
  // Disagreement is tested first and outweighs any number of confirmed codes: a single missing
  // sign is enough. A confirmed route may still list unconfirmed tokens, so the status alone does
  // not vouch for each token.
  if (conflicting > 0 || !disagreeing.empty() || signs_missing > 0) {
    status = ROUTE_DISAGREEMENT;
  } else if (confirmed_codes.empty() && in_place.empty()) {
    status = ROUTE_NOT_CONFIRMABLE;
  }
  const int tokens_subject = static_cast<int>(subject_tokens.size());
  // The confirmed token count is what the unconfirmed list leaves: 50 subject tokens with 3 listed
  // give 47. Without any letters the agreement is reported as 1.0, which avoids dividing by zero.
  return RouteConfirmation{
      .status = status,
      .pages_compared = compared,
      .boxes_compared = boxes_compared,
      .conflicting_codes = conflicting,
      .conflicting_observations = conflicting_observations,
      .letter_agreement = letters_total > 0 ? 1.0 - static_cast<double>(distance_total) / static_cast<double>(letters_total)
                                            : 1.0,
      .codes_subject = static_cast<int>(subject_codes.size()),
      .codes_confirmed = static_cast<int>(confirmed_codes.size()),
      .tokens_subject = tokens_subject,
      .tokens_confirmed = tokens_subject - static_cast<int>(unconfirmed.size()),
      .unconfirmed_token_ids = unconfirmed,
      .disagreeing_pages = disagreeing,
      .signs_missing = signs_missing,
      .signs_shared = signs_shared,
  };
}

RouteConfirmation confirm(const std::filesystem::path& path, const TokenDocument& document,
                          const ExtractionAssessment& assessment, int dpi) {
  // Lives outside the callback so that its content carries over from one page request to the next.
  std::optional<std::string> data;
  return confirm_with(document, assessment, [&](int page_number) {
    // The file is read once, and only when a page must be read.
    if (!data) data = read_file(path);
    const std::vector<OcrPage> pages =
        ocr_pages(path, OcrPagesOptions{.pages = std::vector<int>{page_number}, .dpi = dpi, .data = data});
    // Each request names one page, so any other number of results is an error; the test also keeps
    // front() from being called on an empty list.
    if (pages.size() != 1) throw Error("OCR returned a different number of pages than asked for");
    return pages.front();
  });
}

}  // namespace cw
