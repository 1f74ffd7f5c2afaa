#pragma once
// The cheque number a row's description prints after a cheque word.
#include <optional>
#include <string>
#include <string_view>

namespace cw {

// Digits after "chq", "cheque", "check" or "ch" (any case, optional "#", "." or
// ":"), leading zeros dropped, at most twelve; none for a bare number.
std::optional<std::string> cheque_number(std::string_view description);

}  // namespace cw
