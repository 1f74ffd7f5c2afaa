#pragma once
// An immutable text whose copies share one buffer. Records held in the hundreds of
// thousands (one per drawn character, one per printed word) name the same few fonts
// over and over, or keep a word's id for as long as the run holds its figures; each
// copy costs one pointer instead of a string of its own. The count, the length and
// the characters are one allocation: an id longer than a short string's inline room
// would otherwise take a second one. Texts made together (a page's word ids) can share
// one allocation too, given back with the last of them. Compares, orders and prints
// as its text.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace cw {

class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string_view text) : block_(Block::make(text)) {}
  SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
  SharedText(const char* text) : SharedText(std::string_view(text)) {}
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
  // The texts in order, held in one allocation: a page's word ids would otherwise take
  // a block of their own each, most of it the allocator's rounding and bookkeeping.
  // The allocation goes with the last of them and whatever copies they have.
  static std::vector<SharedText> together(const std::vector<std::string_view>& texts);

  std::string_view str() const {
    return block_ != nullptr ? std::string_view(block_->chars(), block_->length()) : std::string_view();
  }
  operator std::string_view() const { return str(); }
  // Null-terminated, for the C interfaces.
  const char* c_str() const { return block_ != nullptr ? block_->chars() : ""; }
  bool empty() const { return block_ == nullptr || block_->length() == 0; }
  std::size_t size() const { return block_ != nullptr ? block_->length() : 0; }
  // The same for every copy of one text and different for every other text made, so a
  // copy can be found again by address; every text made by default shares one (none).
  const void* identity() const { return block_; }

  friend bool operator==(const SharedText& a, const SharedText& b) {
    return a.block_ == b.block_ || a.str() == b.str();
  }
  friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
  friend auto operator<=>(const SharedText& a, const SharedText& b) { return a.str() <=> b.str(); }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.str(); }

 private:
  // The characters follow the block in the same allocation, null-terminated. A block
  // made among others (`together`) is marked in its size, and its count field holds
  // instead how far before it the allocation's own block lies, which counts the
  // holders of all of them. Thirty-two bits count far more holders than a run makes
  // (a document's drawn characters are bounded at five million).
  struct Block {
    std::atomic<std::uint32_t> count;
    std::uint32_t size;

    static constexpr std::uint32_t kAmongOthers = 0x80000000U;

    const char* chars() const { return reinterpret_cast<const char*>(this + 1); }
    std::size_t length() const { return size & ~kAmongOthers; }
    // The block that counts this one's holders.
    Block* owner() {
      if ((size & kAmongOthers) == 0) return this;
      return reinterpret_cast<Block*>(reinterpret_cast<char*>(this) - count.load(std::memory_order_relaxed));
    }

    // The room a text takes after the block that holds its length.
    static std::size_t room(std::size_t length) {
      if (length >= kAmongOthers) throw std::length_error("SharedText");
      return sizeof(Block) + length + 1;
    }
    static void fill(Block* block, std::string_view text) {
      char* chars = reinterpret_cast<char*>(block + 1);
      if (!text.empty()) std::memcpy(chars, text.data(), text.size());
      chars[text.size()] = '\0';
    }
    static Block* make(std::string_view text) {
      void* memory = ::operator new(room(text.size()));
      Block* block = new (memory) Block{.count{1}, .size = static_cast<std::uint32_t>(text.size())};
      fill(block, text);
      return block;
    }
    static void free(Block* block) {
      block->~Block();
      ::operator delete(block);
    }
  };
  static_assert(sizeof(Block) == 8);

  explicit SharedText(Block* block) : block_(block) {}

  void hold() const {
    if (block_ != nullptr) block_->owner()->count.fetch_add(1, std::memory_order_relaxed);
  }
  void release() {
    // The last holder frees the block; acquire-release so its reads come before.
    if (block_ != nullptr) {
      Block* owner = block_->owner();
      if (owner->count.fetch_sub(1, std::memory_order_acq_rel) == 1) Block::free(owner);
    }
    block_ = nullptr;
  }
  Block* block_ = nullptr;
};

}  // namespace cw

// Hashes as its text, so a set of ids finds a copy made from another buffer.
template <>
struct std::hash<cw::SharedText> {
  std::size_t operator()(const cw::SharedText& text) const noexcept {
    return std::hash<std::string_view>{}(text.str());
  }
};

template <>
struct fmt::formatter<cw::SharedText> : fmt::formatter<std::string_view> {
  template <typename Context>
  auto format(const cw::SharedText& text, Context& context) const {
    return fmt::formatter<std::string_view>::format(text.str(), context);
  }
};
