#pragma once
// The words a read value carries. A long statement's values hold tens of thousands of
// words, each already held by the document they were read from: where the reading
// holds that document (a DocumentWords on this thread), a word that is the document's
// own, unchanged, is held as a view of it; any other word (one a reader made or
// changed, or any word read outside such a reading) is a copy of the value's own.
// Either way the value reads, compares and copies as the list of its words.
#include <algorithm>
#include <compare>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rare_vector.h"
#include "engine/model/words.h"

namespace cw {

class ValueWords {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Word;
    using difference_type = std::ptrdiff_t;
    using pointer = const Word*;
    using reference = const Word&;

    const_iterator() = default;
    explicit const_iterator(const Word* const* at) : at_(at) {}
    reference operator*() const { return **at_; }
    pointer operator->() const { return *at_; }
    reference operator[](difference_type offset) const { return *at_[offset]; }
    const_iterator& operator++() { ++at_; return *this; }
    const_iterator operator++(int) { const_iterator was = *this; ++at_; return was; }
    const_iterator& operator--() { --at_; return *this; }
    const_iterator operator--(int) { const_iterator was = *this; --at_; return was; }
    const_iterator& operator+=(difference_type offset) { at_ += offset; return *this; }
    const_iterator& operator-=(difference_type offset) { at_ -= offset; return *this; }
    friend const_iterator operator+(const_iterator it, difference_type offset) { return it += offset; }
    friend const_iterator operator+(difference_type offset, const_iterator it) { return it += offset; }
    friend const_iterator operator-(const_iterator it, difference_type offset) { return it -= offset; }
    friend difference_type operator-(const_iterator a, const_iterator b) { return a.at_ - b.at_; }
    friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
    friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

   private:
    const Word* const* at_ = nullptr;
  };
  using iterator = const_iterator;
  using value_type = Word;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = const Word&;
  using const_reference = const Word&;

  ValueWords() = default;
  explicit ValueWords(std::vector<Word> words);
  ValueWords(const ValueWords& other);
  // A vector's move keeps its array, so views of the value's own copies stay good.
  ValueWords(ValueWords&&) noexcept = default;
  ValueWords& operator=(const ValueWords& other);
  ValueWords& operator=(ValueWords&&) noexcept = default;
  ~ValueWords() = default;

  const_iterator begin() const { return const_iterator(views_.data()); }
  const_iterator end() const { return const_iterator(views_.data() + views_.size()); }
  std::size_t size() const { return views_.size(); }
  bool empty() const { return views_.empty(); }
  const Word& front() const { return *views_.front(); }
  const Word& back() const { return *views_.back(); }
  const Word& operator[](std::size_t index) const { return *views_[index]; }
  // The words, copied.
  std::vector<Word> copies() const;

  friend bool operator==(const ValueWords& a, const ValueWords& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const ValueWords& a, const std::vector<Word>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  // Every word in order: the document's own or one of `owned_`.
  std::vector<const Word*> views_;
  RareVector<Word> owned_;
};

std::string line_text(const ValueWords& words, std::string_view joiner = " ");

// While one is alive on a thread, values made there view the words of `document` that
// they carry unchanged. The document must outlive every value made meanwhile, and
// every page a value views must keep its words while the value lives.
class DocumentWords {
 public:
  explicit DocumentWords(const WordDocument& document);
  ~DocumentWords();
  DocumentWords(const DocumentWords&) = delete;
  DocumentWords& operator=(const DocumentWords&) = delete;

  // The document's own word that `word` is a copy of, or null.
  static const Word* own(const Word& word);

 private:
  // The document's words by the address of their id's text, which every copy of a word
  // shares, so a copy is found without comparing ids: open addressing over at least
  // twice as many slots as words, so a word is found within a probe or two.
  std::vector<const Word*> slots_;
  std::size_t shift_ = 0;
  const DocumentWords* outer_;

  std::size_t slot_of(const Word& word) const;
};

}  // namespace cw
