#pragma once
// The decoded text of one drawn character, or a printed word's text kept as evidence.
// Nearly every one is a single code point of at most four bytes, or a word of a few, and
// a page holds thousands of them for the whole run: up to fifteen bytes are kept inside
// the record (half a std::string), a longer text on the heap.
// Compares, orders and prints as its text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace cw {

class CharText {
 public:
  CharText() { set_inline_size(0); }
  CharText(std::string_view text) { assign(text); }
  CharText(const std::string& text) : CharText(std::string_view(text)) {}
  CharText(const char* text) : CharText(std::string_view(text)) {}
  CharText(const CharText& other) { assign(other.view()); }
  CharText(CharText&& other) noexcept { take(other); }
  CharText& operator=(const CharText& other) {
    if (this != &other) {
      CharText copy(other);
      free_heap();
      take(copy);
    }
    return *this;
  }
  CharText& operator=(CharText&& other) noexcept {
    if (this != &other) {
      free_heap();
      take(other);
    }
    return *this;
  }
  ~CharText() { free_heap(); }

  std::string_view view() const {
    return on_heap() ? std::string_view(heap_.data, heap_.size) : std::string_view(inline_, tag());
  }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  bool empty() const { return view().empty(); }
  std::size_t size() const { return view().size(); }

  friend bool operator==(const CharText& a, const CharText& b) { return a.view() == b.view(); }
  friend bool operator==(const CharText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const CharText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const CharText& a, const char* b) { return a.view() == b; }
  friend auto operator<=>(const CharText& a, const CharText& b) { return a.view() <=> b.view(); }
  friend std::ostream& operator<<(std::ostream& out, const CharText& text) { return out << text.view(); }

 private:
  static constexpr std::size_t kInlineCapacity = 15;
  static constexpr unsigned char kHeapTag = 0xFF;

  // Its length is four bytes, so the tag byte falls in the padding after it.
  struct Heap {
    char* data;
    std::uint32_t size;
  };

  unsigned char tag() const { return static_cast<unsigned char>(inline_[kInlineCapacity]); }
  bool on_heap() const { return tag() == kHeapTag; }
  void set_inline_size(std::size_t size) { inline_[kInlineCapacity] = static_cast<char>(size); }

  void assign(std::string_view text) {
    if (text.size() <= kInlineCapacity) {
      std::memcpy(inline_, text.data(), text.size());
      set_inline_size(text.size());
      return;
    }
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    heap_ = Heap{.data = data, .size = static_cast<std::uint32_t>(text.size())};
    inline_[kInlineCapacity] = static_cast<char>(kHeapTag);
  }
  // Moves the other's text here (its buffer too) and leaves it empty.
  void take(CharText& other) {
    std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(CharText));
    other.set_inline_size(0);
  }
  void free_heap() {
    if (on_heap()) delete[] heap_.data;
    set_inline_size(0);
  }

  // The last byte is the length of an inline text, or the heap tag; a heap text's
  // pointer and length sit in front of it.
  union {
    char inline_[kInlineCapacity + 1];
    Heap heap_;
  };
};

static_assert(sizeof(CharText) == 16);

}  // namespace cw

template <>
struct fmt::formatter<cw::CharText> : fmt::formatter<std::string_view> {
  template <typename Context>
  auto format(const cw::CharText& text, Context& context) const {
    return fmt::formatter<std::string_view>::format(text.view(), context);
  }
};
