#include "engine/readers/value_words.h"

#include <cstdint>

namespace cw {
namespace {

thread_local const DocumentWords* current = nullptr;

}  // namespace

ValueWords::ValueWords(std::vector<Word> words) {
  views_.reserve(words.size());
  std::size_t copies = 0;
  for (const Word& word : words) {
    const Word* own = DocumentWords::own(word);
    views_.push_back(own);
    if (own == nullptr) ++copies;
  }
  if (copies == 0) return;
  std::vector<Word> owned;
  owned.reserve(copies);
  for (std::size_t index = 0; index < words.size(); ++index) {
    if (views_[index] == nullptr) owned.push_back(std::move(words[index]));
  }
  owned_ = RareVector<Word>(std::move(owned));
  const Word* next = owned_.begin();
  for (const Word*& view : views_) {
    if (view == nullptr) view = next++;
  }
}

ValueWords::ValueWords(const ValueWords& other) : views_(other.views_), owned_(other.owned_) {
  // Views of the other's copies become views of this one's.
  const Word* from = other.owned_.begin();
  const Word* to = other.owned_.end();
  for (const Word*& view : views_) {
    if (view >= from && view < to) view = owned_.begin() + (view - from);
  }
}

ValueWords& ValueWords::operator=(const ValueWords& other) {
  if (this != &other) *this = ValueWords(other);
  return *this;
}

std::vector<Word> ValueWords::copies() const { return std::vector<Word>(begin(), end()); }

std::string line_text(const ValueWords& words, std::string_view joiner) { return joined_texts(words, joiner); }

DocumentWords::DocumentWords(const WordDocument& document) : outer_(current) {
  std::size_t count = document.masthead.size();
  for (const PageWords& page : document.pages) count += page.words.size();
  std::size_t bits = 4;
  while ((std::size_t{1} << bits) < 2 * count) ++bits;
  slots_.assign(std::size_t{1} << bits, nullptr);
  shift_ = 64 - bits;
  const std::size_t mask = slots_.size() - 1;
  const auto add = [&](const std::vector<Word>& words) {
    // A word without an id shares the one empty text with every other: it is never a view.
    for (const Word& word : words) {
      if (word.word_id.empty()) continue;
      std::size_t slot = slot_of(word);
      while (slots_[slot] != nullptr) slot = (slot + 1) & mask;
      slots_[slot] = &word;
    }
  };
  for (const PageWords& page : document.pages) add(page.words);
  add(document.masthead);
  current = this;
}

DocumentWords::~DocumentWords() { current = outer_; }

std::size_t DocumentWords::slot_of(const Word& word) const {
  // Fibonacci hashing of the text's address: its low bits are the allocator's alignment.
  const auto address = reinterpret_cast<std::uintptr_t>(word.word_id.identity());
  return static_cast<std::size_t>((static_cast<std::uint64_t>(address) * 0x9E3779B97F4A7C15ULL) >> shift_);
}

const Word* DocumentWords::own(const Word& word) {
  if (current == nullptr || word.word_id.empty()) return nullptr;
  const std::vector<const Word*>& slots = current->slots_;
  const std::size_t mask = slots.size() - 1;
  const void* id = word.word_id.identity();
  // Two words of the document may share an id's text: each one under it is compared.
  for (std::size_t slot = current->slot_of(word); slots[slot] != nullptr; slot = (slot + 1) & mask) {
    if (slots[slot]->word_id.identity() == id && *slots[slot] == word) return slots[slot];
  }
  return nullptr;
}

}  // namespace cw
