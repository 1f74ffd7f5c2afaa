#pragma once
// Text-layer evidence: every drawn character with the font resource that drew it,
// the words built from them, and the pages and document that hold them.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/char_text.h"
#include "engine/core/optional_shared_text.h"
#include "engine/core/shared_text.h"
#include "engine/model/vocabulary.h"

namespace cw {

inline constexpr std::string_view EXTRACTION_TEXT_LAYER = ACQUISITION_TEXT_LAYER;

// PDF user-space points, origin bottom-left, never rounded or normalised.
struct BoundingBox {
  double x0;
  double y0;
  double x1;
  double y1;

  double baseline() const { return y0; }
  double width() const { return x1 - x0; }
  bool operator==(const BoundingBox&) const = default;
};

struct CharEvidence {
  CharText text;
  BoundingBox box;
  // Typography only: never decides which resource drew the character.
  SharedText font_name;
  double font_size;
  double advance;
  // Absent: not attributed to an audited resource; never filled in later.
  OptionalSharedText font_resource_ref;
  // A character code is one to four bytes of the shown string.
  std::optional<std::uint32_t> code;
  // Why no viewer shows the character; none when it is seen.
  std::optional<HiddenBy> hidden = std::nullopt;
  // Whether its ink shows over what lies beneath and what was drawn after it.
  Sight sight = Sight::kShown;
  // Last, beside the two one-byte fields: one record is kept per drawn character.
  bool upright;

  bool operator==(const CharEvidence&) const = default;
};

// A word's characters: a stretch of its page's one array of them. A page's characters
// are then one allocation, held while any of its words is and given back with the
// last; a copied word shares them. A word built by hand holds an array of its own.
class CharStretch {
 public:
  using value_type = CharEvidence;
  using const_iterator = const CharEvidence*;

  CharStretch() = default;
  CharStretch(std::vector<CharEvidence> chars)
      : count_(static_cast<std::uint32_t>(chars.size())),
        chars_(std::make_shared<const std::vector<CharEvidence>>(std::move(chars))) {}
  CharStretch(std::initializer_list<CharEvidence> chars) : CharStretch(std::vector<CharEvidence>(chars)) {}
  CharStretch(std::shared_ptr<const std::vector<CharEvidence>> page, std::size_t first, std::size_t count)
      : first_(static_cast<std::uint32_t>(first)), count_(static_cast<std::uint32_t>(count)), chars_(std::move(page)) {}

  const CharEvidence* begin() const { return chars_ ? chars_->data() + first_ : nullptr; }
  const CharEvidence* end() const { return begin() + count_; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const CharEvidence& operator[](std::size_t index) const { return begin()[index]; }
  const CharEvidence& at(std::size_t index) const;
  const CharEvidence& front() const { return *begin(); }
  const CharEvidence& back() const { return end()[-1]; }
  // Adds a character to this word alone: the page's array is never changed.
  void push_back(CharEvidence character);

  friend bool operator==(const CharStretch& a, const CharStretch& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::uint32_t first_ = 0;
  std::uint32_t count_ = 0;
  std::shared_ptr<const std::vector<CharEvidence>> chars_;
};

struct FontRun {
  std::string font_name;
  double font_size;
  int count;
  bool operator==(const FontRun&) const = default;
};

// One shared copy of the text-layer path, so the default costs every token a pointer.
const SharedText& text_layer_path();

// Held for every page of a run until its words are made: the names every token of a
// page repeats (document, face, path) are shared rather than copied.
struct PrimitiveToken {
  SharedText token_id;
  std::string text;
  BoundingBox box;
  int page_number;
  SharedText font_name;
  double font_size;
  SharedText document_ref;
  CharStretch chars = {};
  SharedText extraction_path = text_layer_path();

  // Consecutive characters of one font name and size; sizes compared exactly.
  std::vector<FontRun> font_runs() const;
  bool is_mixed_font() const { return font_runs().size() > 1; }
  // Distinct resources in first-use order; none (unattributed) listed once.
  std::vector<std::optional<std::string>> font_resource_refs() const;
  bool is_mixed_font_resource() const { return font_resource_refs().size() > 1; }

  bool operator==(const PrimitiveToken&) const = default;
};

struct TokenPage {
  int number;
  double width;
  double height;
  std::vector<PrimitiveToken> tokens;
  bool operator==(const TokenPage&) const = default;
};

struct TokenDocument {
  std::string document_ref;
  // SHA-256 of the file; a cross-run correlator, never logged.
  std::string content_digest;
  std::vector<TokenPage> pages;
  std::string extraction_path;
  std::string extractor;

  int page_count() const { return static_cast<int>(pages.size()); }
  std::vector<PrimitiveToken> all_tokens() const;
  bool operator==(const TokenDocument&) const = default;
};

}  // namespace cw
