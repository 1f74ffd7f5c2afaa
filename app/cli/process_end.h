#pragma once
// The program's process ends when its command does. What a command no longer
// needs can then be left for the operating system, which takes the whole address
// space back at once, instead of being taken apart piece by piece: a run's wire
// for 300 dense pages is about a million small allocations, a tenth of the run's
// time to free. Callers in the same process as other work (tests, the service) do
// not declare it, and everything is freed as usual.
#include <type_traits>
#include <utility>

namespace cw {

// Said once by the program's entry, before its command runs.
void declare_process_ends_with_command();
bool process_ends_with_command();

// Frees `value` now, or leaves it to the end of the process when that was declared.
template <class T>
  requires(!std::is_lvalue_reference_v<T>)
void discard(T&& value) {
  if (process_ends_with_command()) {
    [[maybe_unused]] const auto* left = new T(std::forward<T>(value));
  } else {
    [[maybe_unused]] const T freed(std::forward<T>(value));
  }
}

}  // namespace cw
