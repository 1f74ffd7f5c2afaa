/*
 * Walks a raw message once, line by line, to find nesting past a bound without building a tree.
 * Inside a header block scan_nesting gathers what end_headers needs to tell a leaf from a
 * container; elsewhere it skips lines that aren't delimiters. Opened multiparts wait on the
 * Boundaries stack, and delimiter_of matches lines against it to start the next part or close a
 * level. A content type that read_content_type can't read makes a leaf, which ends the descent
 * there.
 */
#include "engine/intake/internal/nesting.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace cw::intake_internal {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (is_space(text.front()) || text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (is_space(text.back()) || text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

// Compared as unsigned, since bytes from 0x80 up may be negative as plain char.
bool is_token_char(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte <= 0x20 || byte >= 0x7F) return false;
  return std::string_view("()<>@,;:\\\"/[]?=").find(c) == std::string_view::npos;
}

enum class Kind { leaf, multipart, message };

struct Type {
  Kind kind = Kind::leaf;
  std::string boundary;
};

// "type/subtype *(; name=value)": a multipart with a boundary, message/rfc822, or a leaf
// for anything this reader does not fully understand (comments, encoded parameters).
Type read_content_type(std::string_view value) {
  std::size_t at = 0;
  const auto skip_space = [&] {
    while (at < value.size() && (is_space(value[at]) || value[at] == '\r' || value[at] == '\n')) ++at;
  };
  // May return an empty view; callers test for that where a name is required.
  const auto token = [&] {
    const std::size_t start = at;
    while (at < value.size() && is_token_char(value[at])) ++at;
    return value.substr(start, at - start);
  };
  skip_space();
  const std::string type = lower(token());
  if (at >= value.size() || value[at] != '/') return {};
  ++at;
  const std::string subtype = lower(token());
  if (type.empty() || subtype.empty()) return {};
  std::optional<std::string> boundary;
  for (;;) {
    skip_space();
    if (at >= value.size()) break;
    if (value[at] != ';') return {};
    ++at;
    skip_space();
    // A trailing ';' with nothing after it is accepted.
    if (at >= value.size()) break;
    const std::string name = lower(token());
    skip_space();
    if (name.empty() || at >= value.size() || value[at] != '=') return {};
    ++at;
    skip_space();
    std::string text;
    if (at < value.size() && value[at] == '"') {
      ++at;
      bool closed = false;
      while (at < value.size()) {
        const char c = value[at++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash takes the next character literally, so an escaped quote doesn't end the
        // value.
        if (c == '\\' && at < value.size()) {
          text += value[at++];
        } else {
          text += c;
        }
      }
      if (!closed) return {};
    } else {
      // An unquoted value stops at the first separator, and the next round expects ';' there:
      // boundary=a/b stops at '/' and so yields a leaf.
      text = std::string(token());
    }
    if (name == "boundary") {
      // Two boundaries leave it open which one splits the body, so the node counts as a leaf.
      if (boundary) return {};
      boundary = std::move(text);
    }
  }
  if (type == "multipart") {
    if (!boundary || boundary->empty()) return {};
    return {Kind::multipart, std::move(*boundary)};
  }
  if (type == "message" && subtype == "rfc822") return {Kind::message, {}};
  return {};
}

struct Open {
  std::string boundary;
  int child_depth;
};

// Open multiparts, innermost last, with each boundary's positions for a constant-time test
// of a line (a boundary may be reused at several levels; the innermost one answers, as
// the parser does).
class Boundaries {
 public:
  void push(std::string boundary, int child_depth) {
    // Recorded before the next line moves boundary away. Each list in positions_ is ascending, so
    // its last entry is the innermost use.
    positions_[boundary].push_back(open_.size());
    open_.push_back(Open{std::move(boundary), child_depth});
  }
  // Leaves the multipart at `index` on top (or closes it too).
  void pop_above(std::size_t index, bool inclusive) {
    // With three open and index 1, keep is 2 and just the innermost goes; inclusive makes keep 1
    // and closes index 1 too. Emptied lists are erased because find calls back() without a test.
    const std::size_t keep = inclusive ? index : index + 1;
    while (open_.size() > keep) {
      auto found = positions_.find(open_.back().boundary);
      found->second.pop_back();
      if (found->second.empty()) positions_.erase(found);
      open_.pop_back();
    }
  }
  std::optional<std::size_t> find(std::string_view boundary) const {
    const auto found = positions_.find(std::string(boundary));
    if (found == positions_.end()) return std::nullopt;
    return found->second.back();
  }
  int child_depth(std::size_t index) const { return open_[index].child_depth; }
  bool empty() const { return open_.empty(); }

 private:
  std::vector<Open> open_;
  std::unordered_map<std::string, std::vector<std::size_t>> positions_;
};

struct Delimiter {
  std::size_t index;
  bool closing;
};

// "--boundary" or "--boundary--", then only white space.
std::optional<Delimiter> delimiter_of(std::string_view line, const Boundaries& open) {
  if (open.empty() || line.size() < 3 || line[0] != '-' || line[1] != '-') return std::nullopt;
  std::string_view rest = line.substr(2);
  while (!rest.empty() && (is_space(rest.back()) || rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
  // The whole text is tried before the closing form, because a boundary may itself end in "--":
  // with "x--" open, the line "--x--" starts a part of it and doesn't close "x".
  if (const auto index = open.find(rest)) return Delimiter{*index, false};
  if (rest.size() > 2 && rest.substr(rest.size() - 2) == "--") {
    if (const auto index = open.find(rest.substr(0, rest.size() - 2))) return Delimiter{*index, true};
  }
  return std::nullopt;
}

}  // namespace

NestingScan scan_nesting(std::string_view raw, const MailCaps& caps) {
  NestingScan scan;
  const int bound = std::max(caps.max_depth, HOSTILE_DEPTH);
  Boundaries open;
  bool in_headers = true;
  bool top = true;
  int depth = 0;  // of the node whose header block is being read
  int seen = 1;   // the message and its top-level part are one node
  // Passing max_parts refuses nothing by itself; the flag just picks the reason once the depth is
  // exceeded.
  bool too_many = false;
  std::string content_type;
  bool readable = true;
  bool encoded = false;
  bool in_content_type = false;  // continuation lines belong to it

  // A node's header block is complete: open what it holds.
  const auto end_headers = [&]() -> bool {
    Type type = readable ? read_content_type(content_type) : Type{};
    // The headers of an encoded message can't be read in the raw bytes, so it counts as a leaf.
    if (type.kind == Kind::message && encoded) type = {};
    // An attached message's own headers follow at once, so the scan stays in headers; a multipart
    // waits for its first delimiter.
    in_headers = type.kind == Kind::message;
    if (type.kind == Kind::leaf) return false;
    // Depth starts at 0 and leaves have already returned: with a bound of 64, containers at depths
    // 0 to 63 may open and one at 64 is refused.
    if (depth >= bound) return true;
    if (type.kind == Kind::multipart) {
      open.push(std::move(type.boundary), depth + 1);
    } else {
      ++depth;
      too_many = too_many || ++seen > caps.max_parts;
    }
    content_type.clear();
    readable = true;
    encoded = false;
    return false;
  };
  const auto start_node = [&](int node_depth) {
    in_headers = true;
    depth = node_depth;
    too_many = too_many || ++seen > caps.max_parts;
    content_type.clear();
    readable = true;
    encoded = false;
  };
  const auto refuse = [&] {
    scan.refusal = too_many ? MailRefusal::too_many_parts : MailRefusal::nesting_too_deep;
    return scan;
  };

  std::size_t at = 0;
  while (at < raw.size()) {
    const std::size_t newline = raw.find('\n', at);
    // The line keeps its newline; a last line without one runs to the end of raw.
    const std::size_t next = newline == std::string_view::npos ? raw.size() : newline + 1;
    const std::string_view line = raw.substr(at, next - at);
    const std::size_t line_start = at;
    at = next;

    if (const auto delimiter = delimiter_of(line, open)) {
      // A delimiter may cut a header block short. If end_headers then pushes a multipart, it lands
      // on top, so delimiter->index stays valid and pop_above removes the newcomer.
      if (in_headers && end_headers()) return refuse();
      if (top) scan.headers_end = line_start;
      top = false;
      if (delimiter->closing) {
        open.pop_above(delimiter->index, true);
        // Lines after a closing delimiter belong to no part until an outer delimiter comes.
        in_headers = false;
      } else {
        open.pop_above(delimiter->index, false);
        start_node(open.child_depth(delimiter->index));
      }
      continue;
    }
    if (!in_headers) continue;
    // A line of white space alone ends the header block too.
    const std::string_view content = trim(line);
    if (content.empty()) {
      if (top) scan.headers_end = line_start;
      top = false;
      if (end_headers()) return refuse();
      continue;
    }
    // A folded line is appended with its line end, which skip_space passes over.
    if (is_space(line.front())) {
      if (in_content_type) content_type += std::string(line);
      continue;
    }
    const std::size_t colon = line.find(':');
    // The name must be printable ASCII without spaces, so "Content-Type : text/plain" makes the
    // node unreadable.
    if (colon == std::string_view::npos || colon == 0 ||
        !std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon),
                     [](char c) { return c > 0x20 && c < 0x7F; })) {
      readable = false;  // the parser reads on leniently; this pass counts the node a leaf
      in_content_type = false;
      continue;
    }
    const std::string name = lower(line.substr(0, colon));
    in_content_type = name == "content-type";
    if (name == "content-type") {
      content_type = std::string(line.substr(colon + 1));  // the last one holds, as in the parser
    } else if (name == "content-transfer-encoding") {
      const std::string encoding = lower(trim(line.substr(colon + 1)));
      // An unknown encoding name counts as encoded too.
      encoded = encoding != "7bit" && encoding != "8bit" && encoding != "binary";
    }
  }
  if (top) scan.headers_end = raw.size();
  // Input that stops inside a header block still has that node judged, as it may be the container
  // past the bound.
  if (in_headers && end_headers()) return refuse();
  return scan;
}

}  // namespace cw::intake_internal
