/*
 * Checks ids and file suffixes against the patterns and the list in the header, each time on the
 * whole value.
 */
#include "app/binderquill/constants.h"

#include <algorithm>
#include <string>

#include "engine/core/regex.h"

namespace cw::binderquill {
namespace {

// The patterns have no anchors, so a search would accept an id with text around it; fullmatch
// refuses "document_12x".
bool whole(const Regex& regex, std::string_view text) { return regex.fullmatch(text).has_value(); }

}  // namespace

// Each compiled once; a Regex is safe to share between threads.
bool is_supplier_id(std::string_view text) {
  static const Regex pattern{SUPPLIER_ID};
  return whole(pattern, text);
}
bool is_document_ref(std::string_view text) {
  static const Regex pattern{DOCUMENT_REF};
  return whole(pattern, text);
}
bool is_doc_key(std::string_view text) {
  static const Regex pattern{DOC_KEY};
  return whole(pattern, text);
}
bool is_row_key(std::string_view text) {
  static const Regex pattern{ROW_KEY};
  return whole(pattern, text);
}

bool is_merge_suffix(std::string_view suffix) {
  std::string lower(suffix);
  // Lowers only A to Z, whatever the locale: ".JPG" becomes ".jpg" and other bytes stay as they
  // are.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c); });
  return std::find(MERGE_SUFFIXES.begin(), MERGE_SUFFIXES.end(), lower) != MERGE_SUFFIXES.end();
}

}  // namespace cw::binderquill
