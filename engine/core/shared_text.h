#pragma once
// An immutable text whose copies share one buffer. Records held in the hundreds of
// thousands (one per drawn character) name the same few fonts over and over; each
// copy costs one pointer instead of a string of its own: the count lives beside the
// text in the one block they share, so a handle is half a shared pointer. Compares,
// orders and prints as its text.
#include <atomic>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace cw {

class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string text) : block_(new Block{.count{1}, .text = std::move(text)}) {}
  SharedText(std::string_view text) : SharedText(std::string(text)) {}
  SharedText(const char* text) : SharedText(std::string(text)) {}
  SharedText(const SharedText& other) noexcept : block_(other.block_) { hold(); }
  SharedText(SharedText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  SharedText& operator=(const SharedText& other) noexcept {
    // Held before the old one is let go, so assigning a copy of itself keeps the text.
    Block* kept = other.block_;
    other.hold();
    release();
    block_ = kept;
    return *this;
  }
  SharedText& operator=(SharedText&& other) noexcept {
    if (this != &other) {
      release();
      block_ = other.block_;
      other.block_ = nullptr;
    }
    return *this;
  }
  ~SharedText() { release(); }

  // The one buffer the process keeps for a name (a rule, a field's name): every value
  // read under it shares it. Names are the code's own, a closed set; past a bound the
  // table stops growing and a name gets a buffer of its own, so names made from data
  // cannot grow a long-lived process.
  static SharedText named(std::string_view text);

  const std::string& str() const { return block_ != nullptr ? block_->text : empty_text(); }
  operator const std::string&() const { return str(); }
  bool empty() const { return str().empty(); }
  std::size_t size() const { return str().size(); }

  friend bool operator==(const SharedText& a, const SharedText& b) {
    return a.block_ == b.block_ || a.str() == b.str();
  }
  friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
  friend auto operator<=>(const SharedText& a, const SharedText& b) { return a.str() <=> b.str(); }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.str(); }

 private:
  struct Block {
    std::atomic<std::size_t> count;
    const std::string text;
  };

  void hold() const {
    if (block_ != nullptr) block_->count.fetch_add(1, std::memory_order_relaxed);
  }
  void release() {
    // The last holder frees the block; acquire-release so its reads come before.
    if (block_ != nullptr && block_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
    block_ = nullptr;
  }
  static const std::string& empty_text() {
    static const std::string empty;
    return empty;
  }
  Block* block_ = nullptr;
};

}  // namespace cw

template <>
struct fmt::formatter<cw::SharedText> : fmt::formatter<std::string_view> {
  template <typename Context>
  auto format(const cw::SharedText& text, Context& context) const {
    return fmt::formatter<std::string_view>::format(text.str(), context);
  }
};
