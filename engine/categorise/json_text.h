#pragma once
// How the coding records read stored JSON members: which values count as empty,
// and the text a non-string value stands for.
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace cw::categorise {

// One of null, false, zero, "", [] or {}.
bool is_empty_value(const Json& value);
// Present and not an empty value.
bool is_set(const Json& object, std::string_view key);
// A string as it is; true/false as "True"/"False"; a number as its shortest text.
std::string as_text(const Json& value);

}  // namespace cw::categorise
