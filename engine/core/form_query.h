#pragma once
// The one reader of a raw URL query (the text after "?", not decoded), for
// every layer that looks at one before the routes do.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

// Form pairs split at "&", each at its first "=": bytes read as Latin-1, "+" a
// space, runs of percent escapes as UTF-8 (what does not decode is U+FFFD).
// A pair without "=" or with an empty value is dropped; each name keeps its
// values in order. Names and values are UTF-8 text.
std::map<std::string, std::vector<std::string>> form_query(std::string_view raw);

}  // namespace cw
