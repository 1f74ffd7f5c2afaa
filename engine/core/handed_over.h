#pragma once
// Records that are large (a whole document's tokens, a statement's rows, a run's
// result) may be handed over instead of lent, so each part can be given back as
// soon as what is made from it exists. One template serves both: `handed_over`
// tells which it was given.
#include <type_traits>
#include <utility>

namespace cw {

// True when a forwarding reference of type T was bound to a record it may consume.
template <typename T>
inline constexpr bool handed_over = !std::is_const_v<std::remove_reference_t<T>>;

// Frees a part of a handed-over record now, leaving it empty.
template <typename Part>
void release(Part& part) {
  Part gone = std::move(part);
}

}  // namespace cw
