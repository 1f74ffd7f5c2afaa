#pragma once
// One file offered to a run, and the state that lives exactly as long as one run.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/expected.h"
#include "engine/core/hashing.h"

namespace cw {

inline constexpr std::string_view kInvalidCurrencyAssertionMessage =
    "currency_assertion must be a three-letter ISO 4217 code in capitals, e.g. 'CAD'";

// Never carries the rejected value.
class InvalidCurrencyAssertion : public InvalidValue {
 public:
  InvalidCurrencyAssertion() : InvalidValue(std::string(kInvalidCurrencyAssertionMessage)) {}
  std::string_view type_name() const override { return "InvalidCurrencyAssertion"; }
};

struct InputDocumentFields {
  std::filesystem::path path;
  // What the user sees; held in memory, never logged.
  std::optional<std::string> display_name = std::nullopt;
  std::optional<std::string> currency_assertion = std::nullopt;
};

class InputDocument {
 public:
  // Refuses a present currency assertion that is not exactly three capitals A-Z.
  static Expected<InputDocument, InvalidCurrencyAssertion> create(InputDocumentFields fields);
  // As create, throwing the refusal.
  static InputDocument make(InputDocumentFields fields);

  const std::filesystem::path& path() const { return fields_.path; }
  const std::optional<std::string>& display_name() const { return fields_.display_name; }
  const std::optional<std::string>& currency_assertion() const { return fields_.currency_assertion; }
  // What a log may say about this input: the reference alone.
  std::string logging_safe_name(std::string_view document_ref) const { return std::string(document_ref); }

  bool operator==(const InputDocument& other) const {
    return fields_.path == other.fields_.path && fields_.display_name == other.fields_.display_name &&
           fields_.currency_assertion == other.fields_.currency_assertion;
  }

 private:
  explicit InputDocument(InputDocumentFields fields) : fields_(std::move(fields)) {}
  InputDocumentFields fields_;
};

// Per-run state: a salt drawn fresh for every run, never persisted or logged.
class RunContext {
 public:
  RunContext();
  explicit RunContext(Bytes salt) : salt_(std::move(salt)) {}

  // "document_<index>", independent of the salt.
  std::string document_ref(int index) const { return "document_" + std::to_string(index); }
  // "account_" + first 16 hex digits of keyed BLAKE2b-128 of the label's UTF-8 bytes.
  std::string account_ref(std::string_view account_label) const;

 private:
  Bytes salt_;
};

}  // namespace cw
