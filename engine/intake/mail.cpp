/*
 * Reduces raw message bytes to a ParsedMail. parse_message tests the size, then scans the nesting
 * in the raw bytes, and only then lets GMime build its tree. from_message reads the sender,
 * flattens the tree into a list of leaves with walk, and tests each named leaf against the caps. A
 * refusal of the whole message drops the attachments gathered so far, while a refusal of one
 * attachment is recorded on it and the loop goes on. The leaves are pointers borrowed from the
 * GMimeMessage, so they are used only while it is held.
 */
#include "engine/intake/mail.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/core/errors.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/intake/internal/nesting.h"

namespace cw {
namespace {

// Indexed by the enum's numeric value, so the order must be that of MailRefusal:
// attachment_too_large is value 5 and the sixth string here. A new enumerator needs its string at
// the same position.
constexpr std::array<std::string_view, 9> kRefusalNames = {
    "message_too_large",    "message_unreadable",    "nesting_too_deep", "too_many_parts", "too_many_attachments",
    "attachment_too_large", "attachments_too_large", "from_missing",     "from_multiple",
};

// Counted in code points, not bytes, so that cutting a long name can't split a UTF-8 sequence.
constexpr std::size_t kMaxNameCodePoints = 255;

// A cap of the walk, caught by parse_message and never let out.
class WalkRefused : public Error {
 public:
  explicit WalkRefused(MailRefusal reason) : Error(std::string(mail_refusal_name(reason))), reason_(reason) {}
  MailRefusal reason() const { return reason_; }

 private:
  MailRefusal reason_;
};

// call_once makes concurrent first callers wait until GMime is ready, so this must come before the
// parser and stream calls.
void init_gmime() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

// Drops one reference. Wrap only objects that a GMime call hands over as a new reference, such as
// a new stream or a parsed list; the pointers that getters return here are borrowed, and
// unreferencing them would free parts still in use.
struct Unref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

// Meant for fullmatch: spaces, quotes, commas and angle brackets are excluded, so a display name
// or a second address makes the whole text fail.
const Regex& address_pattern() {
  static const Regex pattern("[^@\\s<>\"(),;:]{1,64}@[A-Za-z0-9.-]{1,253}");
  return pattern;
}

// Group 1 is the code: "(#123456) Gmail Forwarding Confirmation" yields 123456. The single spaces
// in the pattern rely on the caller having collapsed whitespace first.
const Regex& gmail_confirmation() {
  static const Regex pattern("^\\(#(\\d{6,12})\\)\\s+Gmail Forwarding Confirmation\\b");
  return pattern;
}

// Text whose bad byte sequences become U+FFFD, so no name or header ever throws later.
std::string valid_utf8(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  std::size_t at = 0;
  // A bad sequence costs one byte at a time, so decoding picks up again at the next good
  // character. For 'a' E2 82 'b', E2 asks for three bytes that don't validate and becomes U+FFFD,
  // 82 is no lead byte and becomes another, and 'b' is kept.
  while (at < bytes.size()) {
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (lead < 0x80) {
      out += bytes[at++];
    } else if (at + length <= bytes.size() && length > 1 && is_valid_utf8(bytes.substr(at, length))) {
      out += bytes.substr(at, length);
      at += length;
    } else {
      out += "\xEF\xBF\xBD";
      ++at;
    }
  }
  return out;
}

// Changes ASCII letters only, whatever the locale, which is enough for comparing MIME tokens.
std::string lower_ascii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

// Every address of one header value, groups flattened, display names dropped.
void collect_addresses(InternetAddressList* list, std::vector<std::string>& out) {
  const int count = internet_address_list_length(list);
  for (int index = 0; index < count; ++index) {
    InternetAddress* address = internet_address_list_get_address(list, index);
    if (INTERNET_ADDRESS_IS_GROUP(address)) {
      collect_addresses(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), out);
    } else if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
      const char* addr = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address));
      if (addr != nullptr && *addr != '\0') out.emplace_back(addr);
    }
  }
}

// Returns either an address or a refusal, never both and never neither. It demands one From header
// holding one address, so two From headers are from_multiple even when they repeat the same
// address.
std::pair<std::optional<std::string>, std::optional<MailRefusal>> read_from(GMimeMessage* message) {
  std::vector<std::string> values;
  GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
  const int count = headers == nullptr ? 0 : g_mime_header_list_get_count(headers);
  for (int index = 0; index < count; ++index) {
    GMimeHeader* header = g_mime_header_list_get_header_at(headers, index);
    const char* name = g_mime_header_get_name(header);
    if (name != nullptr && g_ascii_strcasecmp(name, "From") == 0) {
      const char* value = g_mime_header_get_value(header);
      values.emplace_back(value == nullptr ? "" : value);
    }
  }
  if (values.size() != 1) {
    return {std::nullopt, values.empty() ? MailRefusal::from_missing : MailRefusal::from_multiple};
  }
  Owned<InternetAddressList> list(internet_address_list_parse(nullptr, values.front().c_str()));
  if (!list) return {std::nullopt, MailRefusal::from_missing};
  std::vector<std::string> addresses;
  collect_addresses(list.get(), addresses);
  if (addresses.size() != 1) {
    return {std::nullopt, addresses.empty() ? MailRefusal::from_missing : MailRefusal::from_multiple};
  }
  // One mailbox whose text is not a usable address counts as from_missing, like no address at all.
  auto address = normalise_address(addresses.front());
  if (!address) return {std::nullopt, MailRefusal::from_missing};
  return {std::move(address), std::nullopt};
}

// The comparison is exact, so sender must already be normalised by read_from.
std::optional<std::string> read_confirmation(GMimeMessage* message, const std::optional<std::string>& sender) {
  if (!sender || *sender != GMAIL_CONFIRMATION_SENDER) return std::nullopt;
  const char* subject = g_mime_message_get_subject(message);
  const std::string text = valid_utf8(subject == nullptr ? "" : subject);
  std::string joined;
  for (const std::string& piece : split_whitespace(text)) joined += (joined.empty() ? "" : " ") + piece;
  const auto found = gmail_confirmation().match(joined);
  if (!found) return std::nullopt;
  return found->str(1);
}

// A message and its top-level part are one node of the walk.
GMimeObject* node_of(GMimeObject* object) {
  // Without this step a message and its body would count twice against max_parts and use up two
  // levels of max_depth. A message with no body stands for itself.
  if (GMIME_IS_MESSAGE(object)) {
    GMimeObject* body = g_mime_message_get_mime_part(GMIME_MESSAGE(object));
    return body != nullptr ? body : object;
  }
  return object;
}

// Goes by the declared type, so a part labelled message/rfc822 that GMime did not turn into a
// message part still counts as a container. walk then finds nothing to open in it and never offers
// it as a leaf.
bool is_rfc822(GMimeObject* object) {
  GMimeContentType* type = g_mime_object_get_content_type(object);
  return type != nullptr && g_mime_content_type_is_type(type, "message", "rfc822");
}

// Depth first, so leaves come out in message order. seen is shared by the whole recursion and
// counts containers as well as leaves: with max_parts at 100, the 101st node throws.
void walk(GMimeObject* object, int depth, const MailCaps& caps, int& seen, std::vector<GMimeObject*>& leaves) {
  if (++seen > caps.max_parts) throw WalkRefused(MailRefusal::too_many_parts);
  GMimeObject* part = node_of(object);
  const bool container = GMIME_IS_MULTIPART(part) || GMIME_IS_MESSAGE_PART(part) || is_rfc822(part);
  if (!container) {
    leaves.push_back(part);
    return;
  }
  // The root is depth 0. With max_depth at 4, containers at depths 0 to 3 are opened and one at
  // depth 4 throws, while a leaf at depth 4 has already been taken above.
  if (depth >= caps.max_depth) throw WalkRefused(MailRefusal::nesting_too_deep);
  if (GMIME_IS_MULTIPART(part)) {
    GMimeMultipart* multipart = GMIME_MULTIPART(part);
    const int count = g_mime_multipart_get_count(multipart);
    for (int index = 0; index < count; ++index) {
      walk(g_mime_multipart_get_part(multipart, index), depth + 1, caps, seen, leaves);
    }
  } else if (GMIME_IS_MESSAGE_PART(part)) {
    GMimeMessage* enclosed = g_mime_message_part_get_message(GMIME_MESSAGE_PART(part));
    if (enclosed != nullptr) walk(GMIME_OBJECT(enclosed), depth + 1, caps, seen, leaves);
  }
}

std::optional<std::string> file_name_of(GMimeObject* part) {
  if (!GMIME_IS_PART(part)) return std::nullopt;
  const char* name = g_mime_part_get_filename(GMIME_PART(part));
  if (name == nullptr) return std::nullopt;
  return valid_utf8(name);
}

// An absent header gives an empty string, which from_message accepts just like "attachment" or
// "inline".
std::string disposition_of(GMimeObject* part) {
  GMimeContentDisposition* disposition = g_mime_object_get_content_disposition(part);
  if (disposition == nullptr) return {};
  const char* type = g_mime_content_disposition_get_disposition(disposition);
  return type == nullptr ? std::string() : lower_ascii(type);
}

// A part without a content type counts as text, the MIME default, and so never as a small inline
// image.
std::string main_type_of(GMimeObject* part) {
  GMimeContentType* type = g_mime_object_get_content_type(part);
  const char* media = type == nullptr ? nullptr : g_mime_content_type_get_media_type(type);
  return media == nullptr ? std::string("text") : lower_ascii(media);
}

// The content decoded from its transfer encoding; empty when it cannot be.
std::string decoded_content(GMimeObject* part) {
  if (!GMIME_IS_PART(part)) return {};
  GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(part));
  if (content == nullptr) return {};
  Owned<GMimeStream> sink(g_mime_stream_mem_new());
  if (g_mime_data_wrapper_write_to_stream(content, sink.get()) < 0) return {};
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(sink.get()));
  if (bytes == nullptr) return {};
  // Copied here because the array belongs to sink, which is released on return.
  return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

// Takes base by value so that a sender or confirmation code already read survives the refusal,
// while a partial attachment list does not.
ParsedMail refused(MailRefusal refusal, ParsedMail base = {}) {
  base.attachments.clear();
  base.inline_skipped = 0;
  base.refusal = refusal;
  return base;
}

std::string_view code(MailRefusal refusal) { return mail_refusal_name(refusal); }

ParsedMail from_message(GMimeMessage* message, const MailCaps& caps) {
  ParsedMail result;
  // Read before the walk so that a capped message still names its sender. A from_refusal doesn't
  // stop the work: attachments are gathered all the same.
  std::tie(result.from_address, result.from_refusal) = read_from(message);
  const auto confirmation = read_confirmation(message, result.from_address);

  std::vector<GMimeObject*> leaves;
  try {
    int seen = 0;
    walk(GMIME_OBJECT(message), 0, caps, seen, leaves);
  } catch (const WalkRefused& cap) {
    result.confirmation_code = confirmation;
    return refused(cap.reason(), std::move(result));
  }
  result.confirmation_code = confirmation;

  std::int64_t total = 0;
  for (GMimeObject* leaf : leaves) {
    const auto file_name = file_name_of(leaf);
    const std::string disposition = disposition_of(leaf);
    // Ordinary body text has no file name and drops out here, before anything is decoded.
    if (!file_name || file_name->empty()) continue;
    if (disposition != "attachment" && disposition != "inline" && !disposition.empty()) continue;
    std::string content = decoded_content(leaf);
    const auto length = static_cast<std::int64_t>(content.size());
    // Meant for logos and the like: at the default cap an inline image of 20,479 bytes is skipped
    // and counted, one of 20,480 is taken. The same image marked "attachment" is kept at either
    // size.
    if (disposition == "inline" && main_type_of(leaf) == "image" && length < caps.min_inline_image_bytes) {
      ++result.inline_skipped;
      continue;
    }
    // Refused attachments are in the list too and count towards the cap. With the default of 20,
    // the next candidate refuses the whole message.
    if (static_cast<std::int64_t>(result.attachments.size()) >= caps.max_attachments) {
      return refused(MailRefusal::too_many_attachments, std::move(result));
    }
    Attachment attachment{.name = attachment_display_name(file_name), .data = {}, .kind = std::nullopt, .refusal = std::nullopt};
    // A file over its own cap is never added to total. One that passes this test is added before
    // the comparison, even if it is then refused. At the defaults, two files of 20,971,520 bytes
    // reach 41,943,040 exactly and pass, and every later file with content is refused, however
    // small.
    if (length > caps.max_attachment_bytes) {
      attachment.refusal = code(MailRefusal::attachment_too_large);
    } else if ((total += length) > caps.max_total_bytes) {
      attachment.refusal = code(MailRefusal::attachments_too_large);
    } else {
      // The kind is kept even when the sniffed file is refused; the bytes are moved in only on
      // acceptance, which keeps data empty for refusals.
      const Sniffed sniffed = sniff(attachment.name, std::string_view(content).substr(0, HEAD_BYTES));
      attachment.kind = sniffed.kind;
      if (sniffed.accepted()) {
        attachment.data = std::move(content);
      } else {
        attachment.refusal = sniff_refusal_name(*sniffed.refusal);
      }
    }
    result.attachments.push_back(std::move(attachment));
  }
  return result;
}

}  // namespace

// The view points at constant storage, so an Attachment can hold it for as long as it likes.
std::string_view mail_refusal_name(MailRefusal refusal) { return kRefusalNames[static_cast<std::size_t>(refusal)]; }

std::optional<std::string> normalise_address(std::string_view address) {
  if (!is_valid_utf8(address)) return std::nullopt;
  try {
    std::string lowered = to_lower(strip(address));
    if (!address_pattern().fullmatch(lowered)) return std::nullopt;
    return lowered;
  } catch (const Error&) {
    return std::nullopt;
  }
}

std::string attachment_display_name(const std::optional<std::string>& raw) {
  std::string path = valid_utf8(raw.value_or(""));
  // Lets Windows and POSIX paths share the splitting below: "C:\scans\may.pdf" ends as "may.pdf".
  std::replace(path.begin(), path.end(), '\\', '/');
  // A drive letter with its colon, or a leading //host/share, is no component.
  if (path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    path.erase(0, 2);
  } else if (path.size() > 2 && path[0] == '/' && path[1] == '/' && path[2] != '/') {
    // "//host/share/a.pdf" is cut to "/a.pdf". "//host/share" alone leaves nothing, so the result
    // is "attachment" and not the share's name.
    std::size_t host_end = path.find('/', 2);
    std::size_t share_end = host_end == std::string::npos ? std::string::npos : path.find('/', host_end + 1);
    path = share_end == std::string::npos ? std::string() : path.substr(share_end);
  }
  std::string last;
  std::size_t start = 0;
  // Keeps the last component that is neither empty nor ".", so "a/b/." gives "b". Clamping slash
  // to the size makes the final pass set start beyond the end, which stops the loop.
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string component = path.substr(start, slash - start);
    if (!component.empty() && component != ".") last = component;
    start = slash + 1;
  }
  std::string clean;
  // Runs before strip, so spaces that sat behind a control character at either end are trimmed
  // too. Bytes above 0x7F pass, leaving UTF-8 sequences whole.
  for (const char c : last) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 0x1F && byte != 0x7F) clean += c;
  }
  std::u32string kept = to_code_points(strip(clean));
  if (kept.size() > kMaxNameCodePoints) kept.resize(kMaxNameCodePoints);
  std::string name = from_code_points(kept);
  return name.empty() ? std::string("attachment") : name;
}

ParsedMail parse_message(std::string_view raw, const MailCaps& caps) {
  if (static_cast<std::int64_t>(raw.size()) > caps.max_message_bytes) return refused(MailRefusal::message_too_large);
  // No bytes are a message with no headers and one nameless body: nothing to take.
  if (raw.empty()) return ParsedMail{.from_address = std::nullopt, .from_refusal = MailRefusal::from_missing};
  init_gmime();
  try {
    // walk can apply its caps only once the whole tree exists, so this scan has to come before the
    // full parse.
    const intake_internal::NestingScan scan = intake_internal::scan_nesting(raw, caps);
    if (scan.refusal) {
      // Refused before the body is parsed: only the header block is read, for the sender.
      const std::string_view headers = raw.substr(0, scan.headers_end);
      Owned<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(headers.data(), headers.size()));
      Owned<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
      Owned<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
      ParsedMail sender;
      if (message) {
        std::tie(sender.from_address, sender.from_refusal) = read_from(message.get());
        sender.confirmation_code = read_confirmation(message.get(), sender.from_address);
      }
      return refused(*scan.refusal, std::move(sender));
    }
    Owned<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(raw.data(), raw.size()));
    Owned<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    Owned<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    if (!message) return refused(MailRefusal::message_unreadable);
    try {
      return from_message(message.get(), caps);
    } catch (const std::bad_alloc&) {
      // Running out of memory says nothing about the message, so it goes to the caller instead of
      // becoming message_unreadable.
      throw;
    } catch (const std::exception&) {
      // The message did parse, so its sender can still be reported. If reading it throws again,
      // the outer handler returns the refusal without a sender.
      ParsedMail sender;
      std::tie(sender.from_address, sender.from_refusal) = read_from(message.get());
      return refused(MailRefusal::message_unreadable, std::move(sender));
    }
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return refused(MailRefusal::message_unreadable);
  }
}

}  // namespace cw
