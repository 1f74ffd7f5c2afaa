#pragma once
// A single pass over a raw message's header blocks and boundary lines that finds nesting
// far past any cap before the MIME parser builds it: the parser's own cost grows with the
// levels (seconds for a few hundred thousand), this pass stays linear in the bytes.
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/intake/mail.h"

namespace cw::intake_internal {

// Below this many levels the parser's own pass is cheap and the walk decides.
inline constexpr int HOSTILE_DEPTH = 64;

struct NestingScan {
  // nesting_too_deep, or too_many_parts when that many parts came first in the walk's
  // order; none when nothing nests past the bound.
  std::optional<MailRefusal> refusal;
  std::size_t headers_end = 0;  // where the message's own header block ends
};

// Recognises structure only where the parser surely sees it too (exact delimiters, a
// readable Content-Type, unencoded attached messages), so it never finds more nesting
// than the parser would; what it cannot read counts as a leaf.
NestingScan scan_nesting(std::string_view raw, const MailCaps& caps);

}  // namespace cw::intake_internal
