#pragma once
// One raw e-mail message reduced to the attachments intake takes, under caps. Of the
// message only its attachments, its normalised From address, refusal codes and a Gmail
// forwarding-confirmation code leave; body, subject and other headers are never returned.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/intake/types.h"

namespace cw {

enum class MailRefusal : std::uint8_t {
  message_too_large,
  message_unreadable,
  nesting_too_deep,
  too_many_parts,
  too_many_attachments,
  attachment_too_large,
  attachments_too_large,
  from_missing,
  from_multiple,
};
std::string_view mail_refusal_name(MailRefusal refusal);

// The address Gmail's forwarding confirmations come from; the hosted edition may override it.
inline constexpr std::string_view GMAIL_CONFIRMATION_SENDER = "forwarding-noreply@google.com";

struct MailCaps {
  std::int64_t max_message_bytes = 26'214'400;
  int max_depth = 4;
  int max_parts = 100;
  int max_attachments = 20;
  std::int64_t max_attachment_bytes = 20'971'520;
  std::int64_t max_total_bytes = 41'943'040;
  std::int64_t min_inline_image_bytes = 20'480;
};

struct Attachment {
  std::string name;  // a display name, never a path
  std::string data;  // empty whenever refused
  std::optional<FileKind> kind;
  // A refusal code: a mail cap's or the first-bytes check's; none when accepted.
  std::optional<std::string_view> refusal;
};

struct ParsedMail {
  std::optional<std::string> from_address;
  std::optional<MailRefusal> from_refusal;
  std::vector<Attachment> attachments;
  std::optional<MailRefusal> refusal;  // of the whole message
  int inline_skipped = 0;
  std::optional<std::string> confirmation_code;
};

// Never throws for a message's content: every outcome is a field of the result.
ParsedMail parse_message(std::string_view raw, const MailCaps& caps = {});
// The last path component of an offered file name, control characters removed, trimmed,
// at most 255 code points; "attachment" when nothing is left.
std::string attachment_display_name(const std::optional<std::string>& raw);
// One address, trimmed and lower-cased, or none when the text is not exactly one address.
std::optional<std::string> normalise_address(std::string_view address);

}  // namespace cw
