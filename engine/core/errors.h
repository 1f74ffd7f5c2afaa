#pragma once
// Typed errors. Every error has a stable type name, which is what logs and
// findings report; the message is a sentence that never carries document text.
//
// An error keeps the stack where it was made, for the frames a log line shows,
// and its cause: the one std::throw_with_nested gave it, else the exception
// being handled when it was made.
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/stack.h"

namespace cw {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message);
  explicit Error(const char* message);
  virtual std::string_view type_name() const { return "Error"; }
  // Where the error was made; resolved only when written.
  const std::shared_ptr<const CapturedStack>& stack() const { return stack_; }
  // The exception this one was made while handling, or null.
  std::exception_ptr cause() const;

 private:
  std::shared_ptr<const CapturedStack> stack_;
  std::exception_ptr handled_;
};

// A value that cannot be accepted (the invalid-value kind).
class InvalidValue : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "InvalidValue"; }
};

// A lookup that found nothing (the not-found kind).
class NotFound : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "NotFound"; }
};

// Arithmetic outside what the exact types can hold.
class OverflowError : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "OverflowError"; }
};

// Reading or writing a file failed.
class IoError : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "IoError"; }
};

// The stable name of any exception, for logs and engine_error findings.
std::string_view exception_type_name(const std::exception& error);

// The frames of where `error` was made (see frames_text); empty for an
// exception that is not an Error, which keeps no stack.
std::string exception_frames(const std::exception& error);

}  // namespace cw
