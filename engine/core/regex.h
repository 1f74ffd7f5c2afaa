#pragma once
// Patterns on PCRE2 in UTF mode. `\d` is any Unicode decimal digit; `\s` is the
// engine's whitespace (Zs or bidi WS, B, S), rewritten into an explicit class
// because PCRE2's own `\s` differs. No flags: letters match case-sensitively.
// Positions are byte offsets into the UTF-8 subject.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cw {

class Regex;

class Match {
 public:
  static constexpr std::size_t npos = std::string::npos;

  // The text searched.
  const std::string& subject() const { return *subject_; }
  std::size_t start(std::size_t group = 0) const { return spans_.at(group).first; }
  std::size_t end(std::size_t group = 0) const { return spans_.at(group).second; }
  bool matched(std::size_t group) const { return group < spans_.size() && spans_[group].first != npos; }
  bool matched(std::string_view name) const;
  // The group's text, or none when the group did not take part.
  std::optional<std::string> group(std::size_t index) const;
  std::optional<std::string> group(std::string_view name) const;
  // The group's text, empty when it did not take part.
  std::string str(std::size_t index = 0) const { return group(index).value_or(std::string()); }
  std::string str(std::string_view name) const { return group(name).value_or(std::string()); }
  std::size_t group_count() const { return spans_.size() - 1; }
  std::size_t start(std::string_view name) const;
  std::size_t end(std::string_view name) const;

 private:
  friend class Regex;
  std::shared_ptr<const std::string> subject_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  std::shared_ptr<const std::vector<std::pair<std::string, std::size_t>>> names_;
  std::size_t index_of(std::string_view name) const;
};

class Regex {
 public:
  // Throws InvalidValue when the pattern does not compile.
  explicit Regex(std::string_view pattern);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  const std::string& pattern() const { return pattern_; }

  // Leftmost match anywhere from byte `from` on.
  std::optional<Match> search(std::string_view text, std::size_t from = 0) const;
  // A match that starts at the beginning of the text.
  std::optional<Match> match(std::string_view text) const;
  // A match of the whole text.
  std::optional<Match> fullmatch(std::string_view text) const;
  // Every non-overlapping match, left to right.
  std::vector<Match> find_all(std::string_view text) const;
  // The leftmost match from each position where one starts, left to right: what
  // `search` gives from any byte is the first of these starting there or later.
  std::vector<Match> at_every_start(std::string_view text) const;
  // Each match replaced by what `replacement` returns for it.
  std::string replace(std::string_view text, const std::function<std::string(const Match&)>& replacement) const;
  std::string replace(std::string_view text, std::string_view literal) const;

 private:
  // How a match is tied to the subject: anywhere, at its start, or the whole of it.
  // PCRE2 gives a match anchored by options at match time to its interpreter, so
  // each way has its own compiled pattern, anchored when it is compiled.
  enum Anchoring : unsigned { kAnywhere, kAtStart, kWhole, kAnchorings };
  struct Compiled {
    // pcre2_code_8 with machine code, made once by whichever match reaches the use
    // count; matches under way on other threads keep to the interpreted pattern.
    std::atomic<void*> code{nullptr};
    std::atomic<unsigned> uses{0};
  };

  // A match in `text`. The match holds `shared` when given, which must hold `text`;
  // else a copy of `text`, made only when there is a match, as most tries find none.
  std::optional<Match> run(std::string_view text, const std::shared_ptr<const std::string>* shared, std::size_t from,
                           unsigned options) const;
  // The pattern compiled to machine code for this anchoring once it has been used
  // often enough that way to pay for it; null until then.
  const void* compiled(Anchoring anchoring) const;
  void free_codes();

  std::string pattern_;
  void* code_ = nullptr;  // pcre2_code_8, interpreted
  // Whether the pattern may be compiled anchored (see the constructor).
  bool anchorable_ = false;
  mutable Compiled compiled_[kAnchorings];
  std::uint32_t capture_count_ = 0;
  std::shared_ptr<const std::vector<std::pair<std::string, std::size_t>>> names_;
};

// The pattern text with the engine's `\s` and `\S` written out (exposed for tests).
std::string expand_whitespace_classes(std::string_view pattern);

}  // namespace cw
