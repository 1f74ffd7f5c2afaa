/*
 * Records the stack and any exception in flight when an error is made, and later reports its
 * cause, frames and type name. Plain standard exceptions are accepted too, but have no frames.
 */
#include "engine/core/errors.h"

#include <new>
#include <typeinfo>

namespace cw {

// One frame for the constructor itself.
Error::Error(const std::string& message)
    : std::runtime_error(message), stack_(capture_stack(1)), handled_(std::current_exception()) {}
Error::Error(const char* message)
    : std::runtime_error(message), stack_(capture_stack(1)), handled_(std::current_exception()) {}

// An exception attached by std::throw_with_nested wins over the one captured in the constructor;
// the result is null when there is neither.
std::exception_ptr Error::cause() const {
  if (const auto* nested = dynamic_cast<const std::nested_exception*>(this); nested != nullptr && nested->nested_ptr()) {
    return nested->nested_ptr();
  }
  return handled_;
}

std::string exception_frames(const std::exception& error) {
  const auto* own = dynamic_cast<const Error*>(&error);
  return own == nullptr ? std::string() : frames_text(own->stack().get());
}

std::string_view exception_type_name(const std::exception& error) {
  // Tests run from derived to base: Error and std::overflow_error are both std::runtime_error, so
  // that test must come after them.
  if (const auto* own = dynamic_cast<const Error*>(&error)) return own->type_name();
  if (dynamic_cast<const std::bad_alloc*>(&error)) return "MemoryError";
  if (dynamic_cast<const std::out_of_range*>(&error)) return "IndexError";
  if (dynamic_cast<const std::invalid_argument*>(&error)) return "ValueError";
  if (dynamic_cast<const std::overflow_error*>(&error)) return "OverflowError";
  if (dynamic_cast<const std::runtime_error*>(&error)) return "RuntimeError";
  if (dynamic_cast<const std::logic_error*>(&error)) return "LogicError";
  return "Exception";
}

}  // namespace cw
