/*
 * Copies the word document and appends form field values to the pages they sit on, reporting what
 * happened as finding codes. Fields are read through the callback first, then tested page by page
 * against the printed words and against each other, and only those clear of both become words. A
 * failure to read the fields is logged and costs only the fields, not the printed words.
 */
#include "engine/documents/reading/form_words.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"

namespace cw::documents {
namespace {

constexpr std::string_view kLogger = "cobblewhistle.documents";

// The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x
// 100 and one starting at x 100 are clear of each other.
template <typename A, typename B>
bool boxes_overlap(const A& a, const B& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

void note(std::vector<std::string>& findings, std::string_view finding) {
  if (std::find(findings.begin(), findings.end(), finding) == findings.end()) findings.emplace_back(finding);
}

}  // namespace

FormWords with_form_fields(const std::function<FormFields()>& read_fields, const WordDocument& words,
                           const std::string& document_ref) {
  FormFields fields;
  try {
    fields = read_fields();
  } catch (const std::exception& error) {
    // Only the exception's type name is logged, not its message.
    log_event(spdlog::level::warn, std::string(kLogger), "form_fields_failed",
              {{"document_ref", LogId(document_ref)}, {"exception", LogId(exception_type_name(error))}});
    return FormWords{words, {std::string(FORM_FIELDS_UNREADABLE)}};
  }
  std::vector<std::string> findings;
  // Recorded before the early return, so rotated pages are reported even when no field value was
  // read.
  if (!fields.rotated_pages.empty()) findings.emplace_back(FORM_FIELDS_ROTATED);
  if (fields.values.empty()) return FormWords{words, findings};

  WordDocument added = words;
  // Counts across the whole document and only for fields that are added, which keeps word ids
  // distinct: page 1 may end with ":p1:field2" and page 2 go on with ":p2:field3".
  int running = 0;
  for (PageWords& page : added.pages) {
    std::vector<const FormFieldValue*> on_page;
    for (const FormFieldValue& field : fields.values) {
      if (field.page == page.number) on_page.push_back(&field);
    }
    // Taken before anything is appended, so the text test below sees the page's own words and not
    // fields added by earlier turns of the loop.
    const std::size_t printed = page.words.size();
    for (const FormFieldValue* field : on_page) {
      const bool over_text = std::any_of(page.words.begin(), page.words.begin() + static_cast<std::ptrdiff_t>(printed),
                                         [&](const Word& word) { return boxes_overlap(word, *field); });
      if (over_text) {
        note(findings, FORM_FIELD_OVER_TEXT);
        continue;
      }
      // Tested against all fields of the page, including ones already rejected, so both members of
      // an overlapping pair are left out whatever their order.
      const bool over_field = std::any_of(on_page.begin(), on_page.end(), [&](const FormFieldValue* other) {
        return other != field && boxes_overlap(*other, *field);
      });
      if (over_field) {
        note(findings, FORM_FIELDS_OVERLAP);
        continue;
      }
      ++running;
      std::string text = collapse_whitespace(field->value);
      // Must be worked out before text is moved into the word below.
      std::optional<std::string> raw = raw_unless(field->value, text);
      page.words.push_back(
          Word{.word_id = document_ref + ":p" + std::to_string(page.number) + ":field" + std::to_string(running),
               .text = std::move(text),
               .page = page.number,
               .source = WordSource::kFormField,
               .confirmed = field->appearance_matches,
               .x0 = field->x0,
               .y0 = field->y0,
               .x1 = field->x1,
               .y1 = field->y1,
               .confidence = 1.0,
               .notes = notes_unless_empty(std::move(raw), {})});
    }
  }
  if (running > 0) findings.emplace_back(FORM_FIELDS_READ);
  return FormWords{running > 0 ? std::move(added) : words, findings};
}

}  // namespace cw::documents
