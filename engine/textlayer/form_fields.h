#pragma once
// Filled text-field values of a PDF's interactive form, with their widget
// rectangles in the page's character space.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

namespace cw {

// Invisible (1), Hidden (2) and NoView (32): a widget with any of them is not shown.
inline constexpr long long ANNOT_NOT_SHOWN = 35;
// Field inheritance looks at the widget and at most this many dictionaries in all.
inline constexpr int FIELD_INHERITANCE_MAX = 32;

struct FormFieldValue {
  int page;
  double x0;
  double y0;
  double x1;
  double y1;
  std::string value;
  bool appearance_matches;
  bool operator==(const FormFieldValue&) const = default;
};

struct FormFields {
  std::vector<FormFieldValue> values;
  std::vector<int> rotated_pages;
};

// Nothing is caught: PDF-layer failures, a value that is not valid UTF-16 after
// FE FF and a rectangle element that is not a number pass out as thrown.
FormFields form_field_values(const std::string& path);

QPDFObjectHandle inherited_field_attribute(QPDFObjectHandle field, const std::string& key);
// A text string's text (UTF-16BE after FE FF, else Latin-1); none for a non-string.
std::optional<std::string> field_text(QPDFObjectHandle value);
// What the normal appearance stream draws as plain literal strings, or none.
std::optional<std::string> appearance_text(QPDFObjectHandle widget);
// The same over the decoded appearance bytes (exposed for tests).
std::optional<std::string> appearance_text_of(const std::string& data);

}  // namespace cw
