/*
 * Checks scan_nesting, which judges container nesting from the raw text, against the tree that
 * GMime builds from the same text. Chains of unclosed containers are written one level past the
 * bound or just up to it, and where the scan refuses, parser_depth confirms that the parser really
 * nests that deep. The agreement is one-sided: text the scan cannot read counts as a leaf and
 * passes, even if the parser might make a container of it. The last test fixes the offset at which
 * the message's own headers end.
 */
#include "engine/intake/internal/nesting.h"

#include <gmime/gmime.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace cw {
namespace {

using intake_internal::HOSTILE_DEPTH;
using intake_internal::scan_nesting;
using M = MailRefusal;

// The depth of the deepest container the parser itself builds, counted as the walk counts
// (a message and its top-level part one node).
int parser_depth(GMimeObject* object, int depth) {
  // A message is replaced by its body at the same depth, so only multiparts and message parts add
  // a level. A multipart holding an attached message whose body is a multipart gives 0, 1 and 2,
  // and the result is 2.
  if (GMIME_IS_MESSAGE(object)) {
    GMimeObject* body = g_mime_message_get_mime_part(GMIME_MESSAGE(object));
    if (body == nullptr) return -1;
    object = body;
  }
  // Stands for no container at all. Leaves return it too, and it never wins against a real depth
  // in the maximum.
  int deepest = -1;
  if (GMIME_IS_MULTIPART(object)) {
    // Set before the children are visited, so a multipart without parts still counts.
    deepest = depth;
    for (int index = 0; index < g_mime_multipart_get_count(GMIME_MULTIPART(object)); ++index) {
      deepest = std::max(deepest, parser_depth(g_mime_multipart_get_part(GMIME_MULTIPART(object), index), depth + 1));
    }
  } else if (GMIME_IS_MESSAGE_PART(object)) {
    deepest = depth;
    if (GMimeMessage* enclosed = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object))) {
      deepest = std::max(deepest, parser_depth(GMIME_OBJECT(enclosed), depth + 1));
    }
  }
  return deepest;
}

int parser_depth(const std::string& raw) {
  // GMime must be initialised before its first use, and the static flag does it once however many
  // cases call this.
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
  GMimeStream* stream = g_mime_stream_mem_new_with_buffer(raw.data(), raw.size());
  GMimeParser* parser = g_mime_parser_new_with_stream(stream);
  GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
  const int depth = message == nullptr ? -1 : parser_depth(GMIME_OBJECT(message), 0);
  // The message, parser and stream are owned here and released; the parts visited in the walk are
  // only borrowed from the message.
  if (message != nullptr) g_object_unref(message);
  g_object_unref(parser);
  g_object_unref(stream);
  return depth;
}

constexpr const char* kFrom = "From: a@firm.example\r\n";

// `levels` containers one inside the next, each made by `level`, the innermost holding text.
template <typename Level>
std::string chain(int levels, Level level, const std::string& headers = kFrom) {
  // The first level continues the message's own header block, so `levels` containers sit at depths
  // 0 to levels - 1.
  std::string raw = headers;
  for (int index = 0; index < levels; ++index) raw += level(index);
  return raw + "Content-Type: text/plain\r\n\r\nbody\r\n";
}

// Stops right after the opening delimiter, where the next level's headers or the final text part
// must follow.
std::string multipart_level(int index) {
  const std::string boundary = "b" + std::to_string(index);
  return "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n--" + boundary + "\r\n";
}

TEST(NestingScan, RefusesOnlyNestingTheParserBuildsPastTheBound) {
  const int over = HOSTILE_DEPTH + 1;  // a container at depth HOSTILE_DEPTH
  std::string flat_then_deep = std::string(kFrom) + "Content-Type: multipart/mixed; boundary=top\r\n\r\n";
  for (int part = 0; part < 100; ++part) flat_then_deep += "--top\r\nContent-Type: text/plain\r\n\r\nx\r\n";
  // The chain gets no From line because part headers follow the delimiter directly. The hundred
  // leaves and the top multipart already exceed the part cap, so that refusal comes before the one
  // for depth.
  flat_then_deep += "--top\r\n" + chain(over, multipart_level, "");
  std::string closed_siblings = std::string(kFrom) + "Content-Type: multipart/mixed; boundary=top\r\n\r\n";
  // There are as many multiparts as in a chain that is refused, but each is closed before the next
  // opens. If the closing delimiter did not bring the depth back, they would add up like nested
  // ones.
  for (int part = 0; part < over; ++part) {
    closed_siblings += "--top\r\nContent-Type: multipart/mixed; boundary=in\r\n\r\n--in\r\n"
                       "Content-Type: text/plain\r\n\r\nx\r\n--in--\r\n";
  }
  closed_siblings += "--top--\r\n";

  const struct Case {
    const char* why;
    std::string raw;
    std::optional<M> refusal;
  } cases[] = {
      {"multiparts up to the bound", chain(HOSTILE_DEPTH, multipart_level), std::nullopt},
      {"one level more", chain(over, multipart_level), M::nesting_too_deep},
      {"one boundary at every level", chain(over, [](int) {
         // A delimiter line here matches all the open multiparts; it goes to the innermost,
         // otherwise the levels would be siblings and not nested.
         return std::string("Content-Type: multipart/mixed; boundary=same\r\n\r\n--same\r\n");
       }), M::nesting_too_deep},
      {"bare line feeds, a folded header, a token boundary", chain(over, [](int index) {
         // The tab continues the header, so the boundary still belongs to Content-Type. Names
         // match in any case, and spaces after a delimiter do not spoil it.
         return "Content-Type: Multipart/Mixed;\n\tBoundary=x" + std::to_string(index) + "\n\n--x" +
                std::to_string(index) + "  \n";
       }), M::nesting_too_deep},
      {"attached messages up to the bound",
       chain(HOSTILE_DEPTH, [](int) { return std::string("Content-Type: message/rfc822\r\n\r\n"); }), std::nullopt},
      {"attached messages one more",
       chain(over, [](int) { return std::string("Content-Type: message/rfc822\r\n\r\n"); }), M::nesting_too_deep},
      {"an encoded attached message is a leaf",
       chain(over, [](int) {
         return std::string("Content-Type: message/rfc822\r\nContent-Transfer-Encoding: base64\r\n\r\n");
       }), std::nullopt},
      {"a delimiter with more after it is no delimiter", chain(over, [](int index) {
         return "Content-Type: multipart/mixed; boundary=c" + std::to_string(index) + "\r\n\r\n--c" +
                std::to_string(index) + "x\r\n";
       }), std::nullopt},
      {"the last Content-Type holds", chain(over, [](int index) {
         // The later text/plain replaces the multipart type, which turns the delimiter line into
         // plain body text.
         return "Content-Type: multipart/mixed; boundary=d" + std::to_string(index) +
                "\r\nContent-Type: text/plain\r\n\r\n--d" + std::to_string(index) + "\r\n";
       }), std::nullopt},
      {"closed multiparts side by side", closed_siblings, std::nullopt},
      {"a hundred parts come first", flat_then_deep, M::too_many_parts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(scan_nesting(c.raw, MailCaps{}).refusal, c.refusal);
    // Never more than the parser builds: whatever the scan refuses the walk refuses too.
    if (c.refusal) {
      // At least, not exactly: in the case with a hundred parts, the top multipart pushes the
      // chain one level deeper.
      EXPECT_GE(parser_depth(c.raw), HOSTILE_DEPTH);
    }
  }
}

TEST(NestingScan, WhatItCannotReadIsALeaf) {
  const auto readable_then = [](const std::string& odd) {
    // All these chains are one level too long and would be refused if fully read, so a pass shows
    // that reading stopped.
    return chain(HOSTILE_DEPTH + 1, [&](int index) {
      const std::string boundary = "e" + std::to_string(index);
      const std::string type = "Content-Type: multipart/mixed; boundary=" + boundary + "\r\n";
      // Only the fourth level gets the odd line, so three containers are read normally before the
      // scan meets it.
      return (index == 3 ? odd + type : type) + "\r\n--" + boundary + "\r\n";
    });
  };
  const struct Case {
    const char* why;
    std::string raw;
  } cases[] = {
      {"a header line without a colon", readable_then("not a header\r\n")},
      {"a comment in the type", chain(HOSTILE_DEPTH + 1, [](int index) {
         const std::string boundary = "f" + std::to_string(index);
         return "Content-Type: multipart/mixed (mail); boundary=" + boundary + "\r\n\r\n--" + boundary + "\r\n";
       })},
      {"an encoded boundary parameter", chain(HOSTILE_DEPTH + 1, [](int index) {
         const std::string boundary = "g" + std::to_string(index);
         return "Content-Type: multipart/mixed; boundary*=''" + boundary + "\r\n\r\n--" + boundary + "\r\n";
       })},
      {"a quoted boundary left open", chain(HOSTILE_DEPTH + 1, [](int index) {
         const std::string boundary = "h" + std::to_string(index);
         return "Content-Type: multipart/mixed; boundary=\"" + boundary + "\r\n\r\n--" + boundary + "\r\n";
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(scan_nesting(c.raw, MailCaps{}).refusal.has_value());
  }
}

TEST(NestingScan, TheMessagesOwnHeaderBlockEnds) {
  // The end is the offset of the blank line, not of the body after it: 19 bytes of From and 12 of
  // Subject give 31. The attached message's headers do not count, so that case ends at 19 + 30 =
  // 49. Without a blank line it is the length of the text, 17.
  const struct Case {
    std::string raw;
    std::size_t end;
  } cases[] = {
      {"From: a@b.example\r\nSubject: x\r\n\r\nbody", 31},
      {"From: a@b.example\n\nbody", 18},
      {"From: a@b.example\r\nContent-Type: message/rfc822\r\n\r\nFrom: c@d.example\r\n\r\n", 49},
      {"From: a@b.example", 17},
  };
  for (const Case& c : cases) EXPECT_EQ(scan_nesting(c.raw, MailCaps{}).headers_end, c.end) << c.raw;
}

}  // namespace
}  // namespace cw
