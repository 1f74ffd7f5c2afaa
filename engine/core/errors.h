#pragma once
// Typed errors. Every error has a stable type name, which is what logs and
// findings report; the message is a sentence that never carries document text.
#include <stdexcept>
#include <string>
#include <string_view>

namespace cw {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  virtual std::string_view type_name() const { return "Error"; }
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

}  // namespace cw
