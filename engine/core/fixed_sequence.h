#pragma once
// A sequence fixed when it is made, in one pointer where a vector takes three: the
// count of holders, the length and the items are one allocation, and a copy shares it.
// A long statement holds several per bound row (the words each value was read from,
// the row's word ids, its baselines) until the run is done; most hold a handful of
// items, so a vector's two spare pointers and its allocation of its own are a good
// part of what they cost, and two values read from the same words can share one.
// Reads, compares and copies as the list of its items; nothing changes it.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace cw {

template <typename T>
class FixedSequence {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = const T&;
  using const_reference = const T&;
  using const_iterator = const T*;
  using iterator = const T*;

  FixedSequence() = default;
  FixedSequence(std::vector<T> items) : block_(Block::make(std::make_move_iterator(items.begin()), items.size())) {}
  FixedSequence(std::initializer_list<T> items) : block_(Block::make(items.begin(), items.size())) {}
  FixedSequence(const FixedSequence& other) noexcept : block_(other.block_) { hold(); }
  FixedSequence(FixedSequence&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  FixedSequence& operator=(const FixedSequence& other) noexcept {
    // Held before the old one is let go, so assigning a copy of itself keeps the items.
    Block* kept = other.block_;
    other.hold();
    release();
    block_ = kept;
    return *this;
  }
  FixedSequence& operator=(FixedSequence&& other) noexcept {
    if (this != &other) {
      release();
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }
  ~FixedSequence() { release(); }

  const T* begin() const { return block_ != nullptr ? block_->items() : nullptr; }
  const T* end() const { return begin() + size(); }
  const T* data() const { return begin(); }
  std::size_t size() const { return block_ != nullptr ? block_->size : 0; }
  bool empty() const { return size() == 0; }
  const T& operator[](std::size_t index) const { return begin()[index]; }
  const T& at(std::size_t index) const {
    if (index >= size()) throw std::out_of_range("FixedSequence::at");
    return begin()[index];
  }
  const T& front() const { return *begin(); }
  const T& back() const { return end()[-1]; }
  // Whether the two share one allocation, as copies do.
  bool shares(const FixedSequence& other) const { return block_ == other.block_; }

  friend bool operator==(const FixedSequence& a, const FixedSequence& b) {
    return a.block_ == b.block_ || std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const FixedSequence& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  struct alignas(8) Block {
    std::atomic<std::uint32_t> count;
    std::uint32_t size;

    T* items() { return reinterpret_cast<T*>(this + 1); }
    const T* items() const { return reinterpret_cast<const T*>(this + 1); }

    // Null for no items: an empty sequence costs no allocation.
    template <typename Source>
    static Block* make(Source source, std::size_t size) {
      if (size == 0) return nullptr;
      if (size > std::numeric_limits<std::uint32_t>::max() / sizeof(T)) throw std::length_error("FixedSequence");
      void* memory = ::operator new(sizeof(Block) + size * sizeof(T));
      Block* block = new (memory) Block{.count{1}, .size = static_cast<std::uint32_t>(size)};
      std::size_t made = 0;
      try {
        for (; made < size; ++made, ++source) new (block->items() + made) T(*source);
      } catch (...) {
        block->destroy(made);
        throw;
      }
      return block;
    }
    void destroy(std::size_t made) {
      for (std::size_t index = 0; index < made; ++index) items()[index].~T();
      this->~Block();
      ::operator delete(this);
    }
  };
  static_assert(alignof(T) <= alignof(Block), "the items follow the block's eight bytes");

  void hold() const {
    if (block_ != nullptr) block_->count.fetch_add(1, std::memory_order_relaxed);
  }
  void release() {
    // The last holder frees the block; acquire-release so its reads come before.
    if (block_ != nullptr && block_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) block_->destroy(block_->size);
    block_ = nullptr;
  }

  Block* block_ = nullptr;
};

}  // namespace cw
