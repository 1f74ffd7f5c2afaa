#include "engine/core/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

constexpr std::string_view kSpaceClass =
    R"(\x{9}-\x{d}\x{1c}-\x{20}\x{85}\x{a0}\x{1680}\x{2000}-\x{200a}\x{2028}\x{2029}\x{202f}\x{205f}\x{3000})";

pcre2_code* as_code(void* code) { return static_cast<pcre2_code*>(code); }
const pcre2_code* as_code(const void* code) { return static_cast<const pcre2_code*>(code); }

// Compiling a pattern to machine code costs about as much as some tens of interpreted
// matches, and most patterns of a short document are matched only a few times.
constexpr unsigned kJitAfterUses = 64;

constexpr std::uint32_t kCompileOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_DUPNAMES;

// Possessive repeats, recursion, subroutine calls and backtracking verbs: PCRE2's
// machine code and its interpreter have been seen to disagree on these when the
// pattern is anchored when compiled, so such a pattern keeps its anchored matches
// on the interpreter, anchored at match time.
bool has_anchoring_sensitive_construct(std::string_view pattern) {
  for (std::string_view construct : {"*+", "++", "?+", "}+", "(?R", "(?&", "(?P>", "(*", "\\g<", "\\g'"}) {
    if (pattern.find(construct) != std::string_view::npos) return true;
  }
  for (std::size_t at = pattern.find("(?"); at != std::string_view::npos; at = pattern.find("(?", at + 1)) {
    const char next = at + 2 < pattern.size() ? pattern[at + 2] : '\0';
    if ((next >= '0' && next <= '9') || next == '+' || next == '-') return true;
  }
  return false;
}

// A match context with an 8 MB stack for compiled patterns, one per thread, made on
// first need and kept for the thread's life.
pcre2_match_context* large_stack_context() {
  struct Holder {
    pcre2_jit_stack* stack = pcre2_jit_stack_create(64 * 1024, 8 * 1024 * 1024, nullptr);
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    Holder() {
      if (stack != nullptr && context != nullptr) pcre2_jit_stack_assign(context, nullptr, stack);
    }
    ~Holder() {
      pcre2_match_context_free(context);
      pcre2_jit_stack_free(stack);
    }
  };
  thread_local Holder holder;
  return holder.context;
}

}  // namespace

std::string expand_whitespace_classes(std::string_view pattern) {
  std::string out;
  bool in_class = false;
  bool class_start = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      const char next = pattern[i + 1];
      if (next == 'Q') {
        const std::size_t close = pattern.find("\\E", i + 2);
        const std::size_t stop = close == std::string_view::npos ? pattern.size() : close + 2;
        out.append(pattern.substr(i, stop - i));
        i = stop - 1;
      } else if (next == 's') {
        out += in_class ? std::string(kSpaceClass) : "[" + std::string(kSpaceClass) + "]";
        ++i;
      } else if (next == 'S') {
        if (in_class) throw InvalidValue("\\S inside a character class is not supported");
        out += "[^" + std::string(kSpaceClass) + "]";
        ++i;
      } else {
        out += c;
        out += next;
        ++i;
      }
      class_start = false;
      continue;
    }
    if (!in_class && c == '[') {
      in_class = true;
      class_start = true;
      out += c;
      if (i + 1 < pattern.size() && pattern[i + 1] == '^') {
        out += '^';
        ++i;
      }
      continue;
    }
    if (in_class && c == ']' && !class_start) in_class = false;
    if (in_class && c == '[' && i + 1 < pattern.size() && pattern[i + 1] == ':') {
      const std::size_t close = pattern.find(":]", i + 2);
      if (close != std::string_view::npos) {
        out.append(pattern.substr(i, close + 2 - i));
        i = close + 1;
        class_start = false;
        continue;
      }
    }
    class_start = false;
    out += c;
  }
  return out;
}

bool Match::matched(std::string_view name) const { return matched(index_of(name)); }

std::size_t Match::index_of(std::string_view name) const {
  if (names_) {
    for (const auto& [group_name, index] : *names_) {
      if (group_name == name) return index;
    }
  }
  throw NotFound("no such group in pattern");
}

std::optional<std::string> Match::group(std::size_t index) const {
  if (!matched(index)) return std::nullopt;
  return subject_->substr(spans_[index].first, spans_[index].second - spans_[index].first);
}

std::optional<std::string> Match::group(std::string_view name) const {
  // Several groups may share a name; the first that took part answers.
  std::optional<std::string> result;
  if (names_) {
    for (const auto& [group_name, index] : *names_) {
      if (group_name == name && matched(index)) return group(index);
    }
  }
  index_of(name);
  return result;
}

std::size_t Match::start(std::string_view name) const { return start(index_of(name)); }
std::size_t Match::end(std::string_view name) const { return end(index_of(name)); }

Regex::Regex(std::string_view pattern) : pattern_(pattern) {
  const std::string expanded = expand_whitespace_classes(pattern);
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expanded.data()), expanded.size(), kCompileOptions,
                                   &error_code, &error_offset, nullptr);
  if (code == nullptr) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error_code, message, sizeof(message));
    throw InvalidValue(std::string("pattern does not compile: ") + reinterpret_cast<const char*>(message));
  }
  code_ = code;

  std::uint32_t name_count = 0;
  std::uint32_t entry_size = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &name_count);
  pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
  pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
  auto names = std::make_shared<std::vector<std::pair<std::string, std::size_t>>>();
  for (std::uint32_t i = 0; i < name_count; ++i) {
    PCRE2_SPTR entry = table + i * entry_size;
    const std::size_t index = (static_cast<std::size_t>(entry[0]) << 8) | entry[1];
    names->emplace_back(reinterpret_cast<const char*>(entry + 2), index);
  }
  // The table is sorted by name; keep group order within one name.
  names_ = std::move(names);
  anchorable_ = !has_anchoring_sensitive_construct(pattern);
  // Every compiled form of the pattern has the same groups.
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &capture_count_);
}

void Regex::free_codes() {
  if (code_ != nullptr) pcre2_code_free(as_code(code_));
  code_ = nullptr;
  for (Compiled& entry : compiled_) {
    if (void* code = entry.code.exchange(nullptr, std::memory_order_acq_rel)) pcre2_code_free(as_code(code));
  }
}

Regex::~Regex() { free_codes(); }

// A new pattern holds nothing, so taking over another's is the assignment's work.
Regex::Regex(Regex&& other) noexcept { *this = std::move(other); }

Regex& Regex::operator=(Regex&& other) noexcept {
  if (this != &other) {
    free_codes();
    pattern_ = std::move(other.pattern_);
    code_ = other.code_;
    anchorable_ = other.anchorable_;
    capture_count_ = other.capture_count_;
    for (unsigned way = 0; way < kAnchorings; ++way) {
      compiled_[way].code.store(other.compiled_[way].code.exchange(nullptr, std::memory_order_acq_rel),
                                std::memory_order_release);
      compiled_[way].uses.store(other.compiled_[way].uses.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    names_ = std::move(other.names_);
    other.code_ = nullptr;
  }
  return *this;
}

const void* Regex::compiled(Anchoring anchoring) const {
  Compiled& entry = compiled_[anchoring];
  if (const void* code = entry.code.load(std::memory_order_acquire)) return code;
  if (anchoring != kAnywhere && !anchorable_) return nullptr;
  // Exactly one match sees the count reach the mark, so one copy is ever made.
  if (entry.uses.fetch_add(1, std::memory_order_relaxed) + 1 != kJitAfterUses) return nullptr;
  pcre2_code* copy = nullptr;
  if (anchoring == kAnywhere) {
    copy = pcre2_code_copy(as_code(code_));
  } else {
    const std::string expanded = expand_whitespace_classes(pattern_);
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    const std::uint32_t anchors = anchoring == kWhole ? PCRE2_ANCHORED | PCRE2_ENDANCHORED : PCRE2_ANCHORED;
    copy = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expanded.data()), expanded.size(), kCompileOptions | anchors,
                         &error_code, &error_offset, nullptr);
  }
  if (copy == nullptr) return nullptr;
  // Where machine code cannot be made, the copy still matches by the interpreter.
  pcre2_jit_compile(copy, PCRE2_JIT_COMPLETE);
  entry.code.store(copy, std::memory_order_release);
  return copy;
}

namespace {

// One match block per thread, grown to the most groups a pattern has asked for, so
// a match allocates nothing of its own; no pattern is matched inside another's match.
pcre2_match_data* thread_match_data(std::uint32_t pairs) {
  struct Block {
    pcre2_match_data* data = nullptr;
    std::uint32_t pairs = 0;
    ~Block() {
      if (data != nullptr) pcre2_match_data_free(data);
    }
  };
  thread_local Block block;
  if (block.pairs < pairs) {
    if (block.data != nullptr) pcre2_match_data_free(block.data);
    block.data = nullptr;
    block.pairs = 0;
    block.data = pcre2_match_data_create(pairs, nullptr);
    if (block.data == nullptr) throw std::bad_alloc();
    block.pairs = pairs;
  }
  return block.data;
}

}  // namespace

std::optional<Match> Regex::run(std::string_view text, const std::shared_ptr<const std::string>* shared,
                                std::size_t from, unsigned options) const {
  const unsigned anchors = options & (PCRE2_ANCHORED | PCRE2_ENDANCHORED);
  const pcre2_code* code = as_code(code_);
  if (anchors != PCRE2_ENDANCHORED) {
    const Anchoring anchoring = anchors == 0 ? kAnywhere : anchors == PCRE2_ANCHORED ? kAtStart : kWhole;
    if (const void* made = compiled(anchoring)) {
      code = as_code(made);
      // The pattern holds its anchors; given again at match time they would send it
      // to the interpreter.
      options &= ~anchors;
    }
  }
  const std::uint32_t capture_count = capture_count_;
  pcre2_match_data* data = thread_match_data(capture_count + 1);
  // An empty view may hold no pointer at all; PCRE2 wants one.
  const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data() != nullptr ? text.data() : "");
  int rc = pcre2_match(code, subject, text.size(), from, options, data, nullptr);
  // The compiled matcher's small default stack runs out on long repeated groups (a
  // label followed by thousands of spaces): retry on a larger stack of this thread,
  // then on the interpreter, which keeps its frames on the heap. Same match either way.
  if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
    rc = pcre2_match(code, subject, text.size(), from, options, data, large_stack_context());
  }
  if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
    rc = pcre2_match(code, subject, text.size(), from, options | PCRE2_NO_JIT, data, nullptr);
  }
  if (rc < 0) {
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    throw InvalidValue("pattern matching failed");
  }
  const std::uint32_t pairs = pcre2_get_ovector_count(data);
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  Match match;
  match.subject_ = shared != nullptr ? *shared : std::make_shared<const std::string>(text);
  match.names_ = names_;
  match.spans_.reserve(capture_count + 1);
  for (std::uint32_t i = 0; i <= capture_count; ++i) {
    if (i < pairs && ovector[2 * i] != PCRE2_UNSET) {
      match.spans_.emplace_back(ovector[2 * i], ovector[2 * i + 1]);
    } else {
      match.spans_.emplace_back(Match::npos, Match::npos);
    }
  }
  return match;
}

std::optional<Match> Regex::search(std::string_view text, std::size_t from) const {
  return run(text, nullptr, from, 0);
}

std::optional<Match> Regex::match(std::string_view text) const {
  return run(text, nullptr, 0, PCRE2_ANCHORED);
}

std::optional<Match> Regex::fullmatch(std::string_view text) const {
  return run(text, nullptr, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
}

std::vector<Match> Regex::find_all(std::string_view text) const {
  auto subject = std::make_shared<const std::string>(text);
  std::vector<Match> matches;
  std::size_t from = 0;
  bool after_empty = false;
  // The subject's UTF-8 is checked by the first search only: checking it again on
  // every search would make a long text's matches cost its length each.
  unsigned checked = 0;
  while (from <= subject->size()) {
    std::optional<Match> found =
        run(*subject, &subject, from, (after_empty ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0u) | checked);
    checked = PCRE2_NO_UTF_CHECK;
    if (!found && after_empty) {
      // Step past one character and search normally again.
      if (from >= subject->size()) break;
      from += decode_utf8(*subject, from).second;
      after_empty = false;
      continue;
    }
    if (!found) break;
    after_empty = found->end() == found->start();
    from = found->end();
    matches.push_back(std::move(*found));
  }
  return matches;
}

std::vector<Match> Regex::at_every_start(std::string_view text) const {
  auto subject = std::make_shared<const std::string>(text);
  std::vector<Match> matches;
  // The subject's UTF-8 is checked by the first search only.
  unsigned checked = 0;
  std::size_t from = 0;
  while (from <= subject->size()) {
    std::optional<Match> found = run(*subject, &subject, from, checked);
    if (!found) break;
    checked = PCRE2_NO_UTF_CHECK;
    const std::size_t start = found->start();
    matches.push_back(std::move(*found));
    if (start >= subject->size()) break;
    from = start + decode_utf8(*subject, start).second;
  }
  return matches;
}

std::string Regex::replace(std::string_view text, const std::function<std::string(const Match&)>& replacement) const {
  std::string out;
  std::size_t last = 0;
  for (const Match& match : find_all(text)) {
    out.append(text.substr(last, match.start() - last));
    out += replacement(match);
    last = match.end();
  }
  out.append(text.substr(last));
  return out;
}

std::string Regex::replace(std::string_view text, std::string_view literal) const {
  return replace(text, [&](const Match&) { return std::string(literal); });
}

}  // namespace cw
