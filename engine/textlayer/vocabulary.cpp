/*
 * Membership tests that scan the header's short constant arrays from the front, so a name added to
 * an array is recognised with no change here.
 */
#include "engine/textlayer/vocabulary.h"

#include <algorithm>

namespace cw {

bool is_standard_encoding_name(std::string_view name) {
  return std::find(STANDARD_ENCODING_NAMES.begin(), STANDARD_ENCODING_NAMES.end(), name) !=
         STANDARD_ENCODING_NAMES.end();
}

bool is_supported_font_subtype(std::string_view subtype) {
  return std::find(SUPPORTED_FONT_SUBTYPES.begin(), SUPPORTED_FONT_SUBTYPES.end(), subtype) !=
         SUPPORTED_FONT_SUBTYPES.end();
}

// A status outside the list, an unknown one included, counts as not blocking.
bool is_blocking_mapping_status(std::string_view status) {
  return std::find(BLOCKING_MAPPING_STATUSES.begin(), BLOCKING_MAPPING_STATUSES.end(), status) !=
         BLOCKING_MAPPING_STATUSES.end();
}

}  // namespace cw
