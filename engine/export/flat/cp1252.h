#pragma once
// Windows-1252 as published: the code page of IIF files. Characters the page
// does not define, the C1 controls among them, have no byte.
#include <optional>
#include <string>
#include <string_view>

namespace cw {

// The UTF-8 text in Windows-1252, or none when a character has no byte there.
std::optional<std::string> encode_cp1252(std::string_view text);

}  // namespace cw
