#pragma once
// Filled form fields added to a text layer as words of their own, in their printed
// place. A field over printed text or over another field is left out, never merged
// or moved: the file does not say which of the two a reader of the page sees.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/model/words.h"
#include "engine/textlayer/form_fields.h"

namespace cw::documents {

inline constexpr std::string_view FORM_FIELDS_READ = "form_field_values_read";
inline constexpr std::string_view FORM_FIELD_OVER_TEXT = "form_field_over_printed_text";
inline constexpr std::string_view FORM_FIELDS_ROTATED = "form_fields_not_read_rotated_page";
inline constexpr std::string_view FORM_FIELDS_UNREADABLE = "form_fields_unreadable";
inline constexpr std::string_view FORM_FIELDS_OVERLAP = "form_fields_overlap";

struct FormWords {
  WordDocument words;
  std::vector<std::string> findings;
};

// The words with every shown, filled field that overlaps nothing added after each
// page's own words. `read_fields` is asked once; when it throws, the words come back
// unchanged with "form_fields_unreadable" and a warning naming the error's type.
FormWords with_form_fields(const std::function<FormFields()>& read_fields, const WordDocument& words,
                           const std::string& document_ref);

}  // namespace cw::documents
