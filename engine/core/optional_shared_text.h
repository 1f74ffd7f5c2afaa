#pragma once
// A shared text or none, in one pointer where std::optional would take two: none is a
// buffer of its own that no real text ever shares. Kept once per drawn character for
// the font resource that drew it (none: unattributed).
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/shared_text.h"

namespace cw {

class OptionalSharedText {
 public:
  OptionalSharedText() : text_(absent()) {}
  OptionalSharedText(std::nullopt_t) : OptionalSharedText() {}
  OptionalSharedText(SharedText text) : text_(std::move(text)) {}
  OptionalSharedText(const std::optional<SharedText>& text) : text_(text ? *text : absent()) {}
  OptionalSharedText(const std::optional<std::string>& text) : text_(text ? SharedText(*text) : absent()) {}
  OptionalSharedText(std::string text) : text_(std::move(text)) {}
  OptionalSharedText(std::string_view text) : text_(text) {}
  OptionalSharedText(const char* text) : text_(text) {}

  bool has_value() const { return text_.identity() != absent().identity(); }
  explicit operator bool() const { return has_value(); }
  // As std::optional: read only when there is one.
  const SharedText& operator*() const { return text_; }
  const SharedText* operator->() const { return &text_; }
  std::optional<std::string> as_optional() const {
    return has_value() ? std::optional<std::string>(std::string(text_.str())) : std::nullopt;
  }

  friend bool operator==(const OptionalSharedText& a, const OptionalSharedText& b) {
    return a.has_value() == b.has_value() && (!a.has_value() || a.text_ == b.text_);
  }
  friend bool operator==(const OptionalSharedText& a, std::nullopt_t) { return !a.has_value(); }
  friend bool operator==(const OptionalSharedText& a, std::string_view b) { return a.has_value() && a.text_ == b; }
  friend bool operator==(const OptionalSharedText& a, const std::string& b) { return a.has_value() && a.text_ == b; }
  friend bool operator==(const OptionalSharedText& a, const char* b) { return a.has_value() && a.text_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const OptionalSharedText& text) {
    return text.has_value() ? out << text.text_ : out << "(none)";
  }

 private:
  // One block for every none, never released.
  static const SharedText& absent() {
    static const SharedText& none = *new SharedText(std::string("(none)"));
    return none;
  }
  SharedText text_;
};

static_assert(sizeof(OptionalSharedText) == sizeof(void*));

}  // namespace cw
