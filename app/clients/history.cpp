/*
 * Turns history text into keyed members and back while building as few Json values as it can.
 * parse_history checks the encoding, then steps through the top-level object with a Scanner, which
 * tells for each value whether its bytes can be kept unchanged; a value that fails this is parsed
 * and written anew. The results go through set_text, which finds a repeated key by a hash index
 * kept in step with the member list. text() joins the stored texts again, while to_json() parses
 * each of them. Single entries cross between Json and Confirmation in a separate pair of
 * functions.
 */
#include "app/clients/history.h"

#include <algorithm>
#include <utility>

#include "engine/categorise/json_text.h"
#include "engine/core/atomic_file.h"
#include "engine/core/date.h"
#include "engine/core/errors.h"
#include "engine/core/unicode.h"

namespace cw::clients {
namespace {

using categorise::as_text;
using categorise::is_set;

// Does not return, so a function that must give back a value can end a branch with it.
[[noreturn]] void malformed() { throw InvalidValue("malformed JSON"); }

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Walks JSON text byte by byte, checking its grammar and whether each value's bytes
// are exactly what dumps() writes for the value it holds (one line, ", " and ": ",
// ASCII with the writer's escapes, integers only). Values that are not pass through
// the full parser instead, so a value is never copied in any other form.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::size_t pos() const { return pos_; }
  bool at_end() const { return pos_ == text_.size(); }
  // At the end this answers NUL, which no grammar test accepts, so callers compare without a
  // bounds check. A real NUL byte looks the same here; at_end() tells them apart.
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void expect(char c) {
    if (peek() != c) malformed();
    ++pos_;
  }
  // True when any white space was passed over.
  bool skip_space() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
    return pos_ != start;
  }
  // After a separator: exactly one space is the writer's form.
  bool one_space() {
    const std::size_t start = pos_;
    skip_space();
    // The position is tested first, so text_[start] is read only when a byte was passed. A tab,
    // two spaces or none at all answer false, but the scan goes on from the next item.
    return pos_ == start + 1 && text_[start] == ' ';
  }

  // One string from its opening quote; says whether it is in the writer's form and
  // whether it holds an escape.
  bool string(bool& escaped) {
    expect('"');
    bool canonical = true;
    escaped = false;
    for (;;) {
      if (at_end()) malformed();
      const auto byte = static_cast<unsigned char>(text_[pos_++]);
      if (byte == '"') return canonical;
      if (byte < 0x20) malformed();
      if (byte >= 0x7F) {
        canonical = false;  // the writer escapes every character outside ASCII
        continue;
      }
      if (byte != '\\') continue;
      escaped = true;
      // A backslash as the last byte gives NUL here, which reaches the default branch and throws
      // before the position past the end is used.
      const char kind = peek();
      ++pos_;
      switch (kind) {
        case '"':
        case '\\':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
          break;
        case '/':
          canonical = false;
          break;
        case 'u': {
          const unsigned code = hex4(canonical);
          if (code >= 0xDC00 && code <= 0xDFFF) malformed();
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (peek() != '\\') malformed();
            ++pos_;
            expect('u');
            const unsigned low = hex4(canonical);
            if (low < 0xDC00 || low > 0xDFFF) malformed();
            break;
          }
          // The writer uses the short escapes and writes printable ASCII as it is.
          const bool short_escape = code == 0x08 || code == 0x09 || code == 0x0A || code == 0x0C || code == 0x0D;
          if (short_escape || (code >= 0x20 && code < 0x7F)) canonical = false;
          break;
        }
        default:
          malformed();
      }
    }
  }

  // One whole value from the current position.
  bool value() {
    struct Frame {
      bool object;
      std::vector<std::string_view> keys;
    };
    // Each new key is compared with those before it, so this bounds the search: from the 65th key
    // of one object on, the value is left to the full parser.
    constexpr std::size_t kKeysCompared = 64;
    bool canonical = true;
    // Open containers live in this vector and not on the call stack, so deep nesting needs no
    // recursion. For {"a": [1]} it holds the object, then the array; after the 1 the inner loop
    // pops both and returns.
    std::vector<Frame> open;
    auto member_key = [&](Frame& frame) {
      const std::size_t start = pos_;
      bool escaped = false;
      if (!string(escaped)) canonical = false;
      const std::string_view key = text_.substr(start, pos_ - start);
      // The writer's form is one spelling per text, so a repeated key shows in the bytes.
      if (frame.keys.size() >= kKeysCompared ||
          std::find(frame.keys.begin(), frame.keys.end(), key) != frame.keys.end()) {
        canonical = false;
      } else {
        frame.keys.push_back(key);
      }
      if (skip_space()) canonical = false;
      expect(':');
      if (!one_space()) canonical = false;
    };
    for (;;) {
      const char c = peek();
      if (c == '{' || c == '[') {
        ++pos_;
        if (skip_space()) canonical = false;
        // An empty container opens no frame and goes on to the closing loop as a finished value.
        if (peek() == (c == '{' ? '}' : ']')) {
          ++pos_;
        } else {
          open.push_back({c == '{', {}});
          if (c == '{') member_key(open.back());
          continue;
        }
      } else if (c == '"') {
        bool escaped = false;
        if (!string(escaped)) canonical = false;
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        if (!number()) canonical = false;
      } else if (!literal("true") && !literal("false") && !literal("null")) {
        malformed();
      }
      // Close what ends here, or step to the next item.
      for (;;) {
        // White space after the value is left to the caller and does not count against its form.
        if (open.empty()) return canonical;
        if (skip_space()) canonical = false;
        Frame& frame = open.back();
        if (peek() == ',') {
          ++pos_;
          if (!one_space()) canonical = false;
          // After a comma an object needs a key and an array a value, so a trailing comma is
          // malformed: in [1,] the next round finds ] where a value must start.
          if (frame.object) member_key(frame);
          break;
        }
        expect(frame.object ? '}' : ']');
        open.pop_back();
      }
    }
  }

 private:
  unsigned hex4(bool& canonical) {
    if (pos_ + 4 > text_.size()) malformed();
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[pos_++];
      if (!is_hex(h)) malformed();
      // Uppercase digits have the same value but are not the writer's spelling. Worked on 00e9: 0,
      // 0, 14, then 14 * 16 + 9 = 233.
      if (h >= 'A' && h <= 'F') canonical = false;
      code = code * 16 + static_cast<unsigned>(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
    }
    return code;
  }

  // Moves only on a match, so value() can try the three words in turn from one position.
  bool literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // Integers of up to 18 digits are written back digit for digit; any fraction,
  // exponent, "-0" or longer integer goes through the parser.
  bool number() {
    const std::size_t start = pos_;
    if (peek() == '-') ++pos_;
    auto digits = [&] {
      const std::size_t from = pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
      return pos_ - from;
    };
    const std::size_t first = pos_;
    const std::size_t whole = digits();
    // A leading zero may only stand alone: 0 passes, 007 and a bare minus sign are malformed. The
    // sign is not counted as a digit.
    if (whole == 0 || (whole > 1 && text_[first] == '0')) malformed();
    bool canonical = whole <= 18 && text_.substr(start, pos_ - start) != "-0";
    if (peek() == '.') {
      ++pos_;
      if (digits() == 0) malformed();
      canonical = false;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (digits() == 0) malformed();
      canonical = false;
    }
    return canonical;
  }

  // A view, not a copy: the text must outlive the scanner, and the keys collected in value() point
  // into it too.
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A key's JSON text: printable ASCII without quote or backslash is written as it is.
void append_key(std::string& out, const std::string& key) {
  // Bytes outside ASCII fail one of the two bounds whether char is signed or not, so keys holding
  // them go to dumps().
  const bool plain = std::all_of(key.begin(), key.end(), [](char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
  });
  if (plain) {
    out += '"';
    out += key;
    out += '"';
  } else {
    out += dumps(Json(key));
  }
}

// A date that is not set gives nullopt, while one that is present but unreadable throws, so the
// two cases stay apart.
std::optional<Date> entry_date(const Json& entry) {
  if (!is_set(entry, "when")) return std::nullopt;
  const Json& when = entry.at("when");
  if (!when.is_string()) throw InvalidValue("a history entry's date is not text");
  const std::optional<Date> date = parse_iso8601_date(when.get_ref<const std::string&>());
  if (!date) throw InvalidValue("a history entry's date is not an ISO 8601 date");
  return date;
}

// The reference points into the entry, which must outlive it. Only a missing name throws; a null
// value is found and handed back.
const Json& required(const Json& entry, const char* name) {
  const auto found = entry.find(name);
  if (found == entry.end()) throw NotFound(std::string("a history entry has no ") + name);
  return *found;
}

}  // namespace

// A value that is not set is written as null and not left out, so each entry carries the same six
// names.
Json confirmation_to_json(const categorise::Confirmation& confirmation) {
  Json entry = Json::object();
  entry["description"] = confirmation.description;
  entry["account"] = confirmation.account;
  entry["tax_code"] = confirmation.tax_code ? Json(*confirmation.tax_code) : Json(nullptr);
  entry["direction"] =
      confirmation.direction ? Json(std::string(categorise::direction_name(*confirmation.direction))) : Json(nullptr);
  entry["when"] = confirmation.when ? Json(iso(*confirmation.when)) : Json(nullptr);
  entry["source"] = confirmation.source;
  return entry;
}

categorise::Confirmation confirmation_from_json(const Json& entry) {
  if (!entry.is_object()) throw InvalidValue("a history entry is not an object");
  std::optional<Date> when = entry_date(entry);
  std::optional<categorise::Direction> direction;
  const auto direction_found = entry.find("direction");
  // A direction that is missing or not text leaves the field unset, unlike a bad date, which
  // entry_date() refuses.
  if (direction_found != entry.end() && direction_found->is_string()) {
    direction = categorise::direction_from_name(direction_found->get_ref<const std::string&>());
  }
  return categorise::Confirmation{
      .description = as_text(required(entry, "description")),
      .account = as_text(required(entry, "account")),
      .tax_code = is_set(entry, "tax_code") ? std::optional(as_text(entry.at("tax_code"))) : std::nullopt,
      .direction = direction,
      .when = when,
      .source = is_set(entry, "source") ? as_text(entry.at("source")) : std::string(categorise::CONFIRMED),
  };
}

// The size test comes first so that key[scope.size()] exists. Under scope a, the key a|b matches;
// ab|c and a itself do not.
bool sits_under(std::string_view key, std::string_view scope) {
  return key.size() > scope.size() && key.starts_with(scope) && key[scope.size()] == '|';
}

void HistoryMembers::set_value(std::string key, const Json& value) { set_text(std::move(key), dumps(value)); }

// The text is stored unchecked: it must already be one JSON value in the writer's form, because
// text() copies it straight into the output.
void HistoryMembers::set_text(std::string key, std::string value_text) {
  const std::size_t hash = std::hash<std::string_view>{}(key);
  if (!slots_.empty()) {
    // The slot count is a power of two, so the mask wraps a probe round the table. At least half
    // the slots are empty, so the probe ends.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
      const std::size_t member = slots_[slot] - 1;
      if (hashes_[member] == hash && members_[member].first == key) {
        members_[member].second = std::move(value_text);
        return;
      }
    }
  }
  members_.emplace_back(std::move(key), std::move(value_text));
  hashes_.push_back(hash);
  // The first member makes a table of 64 slots and the 33rd (66 > 64) one of 128. reindex() places
  // the new member with the rest, so only the other branch calls place().
  if (members_.size() * 2 > slots_.size()) {
    reindex(std::max<std::size_t>(64, slots_.size() * 2));
  } else {
    place(members_.size() - 1);
  }
}

// Needs a table with a free slot and a key not yet indexed. Slot value 0 means free, hence the +
// 1.
void HistoryMembers::place(std::size_t member) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hashes_[member] & mask;
  while (slots_[slot] != 0) slot = (slot + 1) & mask;
  slots_[slot] = static_cast<std::uint32_t>(member + 1);
}

// Works from the stored hashes, so no key is hashed again.
void HistoryMembers::reindex(std::size_t slot_count) {
  slots_.assign(slot_count, 0);
  for (std::size_t member = 0; member < members_.size(); ++member) place(member);
}

std::size_t HistoryMembers::remove_under(std::string_view scope) {
  std::size_t kept = 0;
  for (std::size_t member = 0; member < members_.size(); ++member) {
    if (sits_under(members_[member].first, scope)) continue;
    // Kept members slide down over the gaps in their old order, with their hashes. The test avoids
    // moving a member onto itself before the first gap.
    if (kept != member) {
      members_[kept] = std::move(members_[member]);
      hashes_[kept] = hashes_[member];
    }
    ++kept;
  }
  const std::size_t removed = members_.size() - kept;
  members_.resize(kept);
  hashes_.resize(kept);
  // Positions have shifted, and clearing single slots would cut probe chains, so the index is
  // rebuilt at the same size.
  if (removed > 0) reindex(slots_.size());
  return removed;
}

Json HistoryMembers::to_json() const {
  Json object = Json::object();
  auto& members = object.get_ref<Json::object_t&>();
  members.reserve(members_.size());
  // The keys are unique already; the ordered map's own insert would search them all.
  for (const auto& [key, text] : members_) members.Container::emplace_back(key, parse_json(text));
  return object;
}

std::string HistoryMembers::text() const {
  std::size_t size = 2;
  // Six covers two quotes, colon and space, comma and space. Key a with value 1 reserves 10 bytes
  // for the 8 of {"a": 1}; a key that needs escapes may make the string grow further.
  for (const auto& [key, text] : members_) size += key.size() + text.size() + 6;
  std::string out;
  out.reserve(size);
  out += '{';
  bool first = true;
  for (const auto& [key, text] : members_) {
    if (!first) out += ", ";
    first = false;
    append_key(out, key);
    out += ": ";
    out += text;
  }
  out += '}';
  return out;
}

HistoryMembers parse_history(std::string_view text) {
  // The parser would pass over a byte-order mark silently; the store's files never hold one.
  if (text.starts_with("\xEF\xBB\xBF")) throw InvalidValue("a store file begins with a byte-order mark");
  // Done once for the whole text, as Scanner does not check how bytes form characters.
  if (!is_valid_utf8(text)) throw InvalidValue("a store file is not UTF-8");
  Scanner scan(text);
  HistoryMembers members;
  scan.skip_space();
  if (scan.peek() != '{') {
    // Any other top level is checked and holds no history.
    scan.value();
  } else {
    scan.expect('{');
    scan.skip_space();
    if (scan.peek() == '}') {
      scan.expect('}');
    } else {
      for (;;) {
        const std::size_t key_start = scan.pos();
        bool escaped = false;
        scan.string(escaped);
        // Cuts off the two quotes: a four-byte token starting at 5 ends at 9 and leaves the two
        // bytes from 6.
        const std::string_view raw_key = text.substr(key_start + 1, scan.pos() - key_start - 2);
        // An escaped key is parsed with its quotes on. Two spellings of one key thus meet in
        // set_text() as the same key, and the later value replaces the earlier.
        std::string key = escaped ? parse_json(text.substr(key_start, scan.pos() - key_start)).get<std::string>()
                                  : std::string(raw_key);
        scan.skip_space();
        scan.expect(':');
        scan.skip_space();
        const std::size_t value_start = scan.pos();
        const bool canonical = scan.value();
        const std::string_view raw = text.substr(value_start, scan.pos() - value_start);
        members.set_text(std::move(key), canonical ? std::string(raw) : dumps(parse_json(raw)));
        scan.skip_space();
        if (scan.peek() == ',') {
          scan.expect(',');
          scan.skip_space();
          continue;
        }
        scan.expect('}');
        break;
      }
    }
  }
  scan.skip_space();
  // Only white space may follow the top-level value, so two objects in a row are malformed.
  if (!scan.at_end()) malformed();
  return members;
}

HistoryMembers read_history_file(const std::filesystem::path& path) {
  std::error_code error;
  // With an error_code a path that cannot be examined answers false without throwing, and so gives
  // no members. An empty file does reach the parser and is malformed.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  return parse_history(read_file(path));
}

}  // namespace cw::clients
