/*
 * Builds raw mail messages as strings and checks what parse_message makes of them: a refusal of
 * the whole message, the sender, the attachments with their own refusals, and the Gmail
 * confirmation code. The builders return a part as headers, a blank line and a body, so one part's
 * text can be put inside another. The top-level headers have no blank line after them, so the
 * outermost part's Content-Type joins the message's own header block. Two levels of refusal are
 * kept apart: one for the message leaves the attachment list empty, while one for a single file
 * leaves its neighbours in the list. The sender is still reported when parts, depth or attachment
 * count are over their caps, but not when the raw size is.
 */
#include "engine/intake/mail.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cw {
namespace {

using M = MailRefusal;

// The text is folded at 76 characters and the last line gets its CRLF too: 60 bytes encode to 80
// characters, giving lines of 76 and 4. Empty input gives an empty string without a line end.
std::string base64(const std::string& bytes) {
  // The encoder allocates its result, so the text is copied into a string before g_free releases
  // it.
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string text(encoded);
  g_free(encoded);
  std::string folded;
  for (std::size_t at = 0; at < text.size(); at += 76) folded += text.substr(at, 76) + "\r\n";
  return folded;
}

// Ends after a header line, not after a blank one; whatever follows must begin with more headers.
// The sender is in mixed case, so the lower-case address expected in the tests also shows that it
// was normalised.
constexpr const char* kHeaders =
    "From: \"Ann Client\" <Ann.Client@Example.COM>\r\nTo: intake@firm.example\r\nSubject: March\r\nMIME-Version: 1.0\r\n";

// The defaults describe a PDF that is accepted, so a test names only the fields it changes.
// Designated initialisers must keep the order of declaration: type, disposition, name, content.
struct Leaf {
  std::string type = "application/pdf";
  std::string disposition = "attachment";  // empty: no Content-Disposition header
  std::string name = "statement.pdf";      // empty: no file name
  std::string content = "%PDF-1.4\n%%EOF\n";
};

std::string leaf(const Leaf& part) {
  std::string text = "Content-Type: " + part.type + "\r\n";
  // The name travels in one of two places: as filename on the disposition or, when there is no
  // disposition, as name on the type. With a disposition but an empty name, neither parameter is
  // written.
  if (!part.disposition.empty()) {
    text += "Content-Disposition: " + part.disposition;
    if (!part.name.empty()) text += "; filename=\"" + part.name + "\"";
    text += "\r\n";
  } else if (!part.name.empty()) {
    // Two characters before the end is just ahead of the CRLF, so "Content-Type: image/png" and
    // its line end become "Content-Type: image/png; name="bare.png"" and the line end.
    text.insert(text.size() - 2, "; name=\"" + part.name + "\"");
  }
  return text + "Content-Transfer-Encoding: base64\r\n\r\n" + base64(part.content);
}

// Has neither a disposition nor a name, so it adds to the part count without becoming an
// attachment.
std::string text_part(const std::string& body = "Please find attached.") {
  return "Content-Type: text/plain; charset=utf-8\r\n\r\n" + body + "\r\n";
}

// Nested calls pass different boundaries; with a shared one, the inner closing delimiter could be
// read as the end of the outer multipart.
std::string multipart(const std::vector<std::string>& parts, const std::string& boundary = "b0") {
  std::string text = "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  for (const std::string& part : parts) text += "--" + boundary + "\r\n" + part + "\r\n";
  return text + "--" + boundary + "--\r\n";
}

std::string message(const std::string& body, const std::string& headers = kHeaders) { return headers + body; }

// The inner message goes in unencoded with its own header block, which the blank line here
// separates from the headers of the part.
std::string attached_message(const std::string& inner) {
  return "Content-Type: message/rfc822\r\nContent-Disposition: attachment; filename=\"fwd.eml\"\r\n\r\n" + inner;
}

// A multipart holding one container per level below it, the innermost holding a PDF.
std::string nested(int containers) {
  // For four containers the loop wraps the PDF in n3, n2 and n1, and the return adds n0, so the
  // multiparts sit at depths 0 to 3. For one container the loop does not run.
  std::string inner = leaf({});
  for (int level = containers - 1; level >= 1; --level) inner = multipart({inner}, "n" + std::to_string(level));
  return multipart({text_part(), inner}, "n0");
}

// Lifts only the raw size cap. Base64 grows data by a third, so two files of 20 MiB make about 57
// million characters, which the default cap of 26,214,400 would refuse before the caps on decoded
// bytes were reached.
MailCaps roomy() {
  MailCaps caps;
  caps.max_message_bytes = 400'000'000;
  return caps;
}

TEST(ParseMessage, RawSizeCapComesBeforeParsing) {
  std::string raw = message(multipart({text_part(), leaf({})}));
  // The filler comes after the closing delimiter, where MIME ignores it, so the message reaches
  // the cap exactly without gaining a part.
  const std::string exact = raw + std::string(26'214'400 - raw.size(), 'x');
  const ParsedMail parsed = parse_message(exact);
  EXPECT_FALSE(parsed.refusal.has_value());
  EXPECT_EQ(parsed.from_address, "ann.client@example.com");
  const ParsedMail over = parse_message(exact + "x");
  EXPECT_EQ(over.refusal, M::message_too_large);
  EXPECT_FALSE(over.from_address.has_value());
  // Neither an address nor a reason for its absence is set: the sender was not looked for, which
  // differs from a message that has none.
  EXPECT_FALSE(over.from_refusal.has_value());
  EXPECT_TRUE(over.attachments.empty());
}

TEST(ParseMessage, TheEmptyMessageAndAMessageThatIsAFile) {
  const ParsedMail empty = parse_message("");
  // Having no sender is reported in from_refusal alone; the message as a whole is not refused.
  EXPECT_EQ(empty.from_refusal, M::from_missing);
  EXPECT_FALSE(empty.refusal.has_value());
  EXPECT_TRUE(empty.attachments.empty());

  // The leaf follows the headers directly, so the message body is itself the file, with no
  // multipart around it.
  const ParsedMail file = parse_message(message(leaf({.name = "March statement.pdf"})));
  ASSERT_EQ(file.attachments.size(), 1U);
  EXPECT_EQ(file.attachments[0].name, "March statement.pdf");
  EXPECT_EQ(file.attachments[0].kind, FileKind::pdf);
  EXPECT_EQ(file.attachments[0].data, "%PDF-1.4\n%%EOF\n");
  EXPECT_FALSE(file.attachments[0].refusal.has_value());
}

TEST(ParseMessage, PartAndDepthCaps) {
  const auto with_leaves = [](int leaves) {
    std::vector<std::string> parts(static_cast<std::size_t>(leaves), text_part());
    return message(multipart(parts));
  };
  EXPECT_FALSE(parse_message(with_leaves(99)).refusal.has_value());  // 100 parts, the message counted
  // The multipart counts as a part as well: 100 leaves and their container make 101, one over the
  // cap.
  EXPECT_EQ(parse_message(with_leaves(100)).refusal, M::too_many_parts);

  const ParsedMail four = parse_message(message(nested(4)));  // containers at depths 0 to 3
  EXPECT_FALSE(four.refusal.has_value());
  EXPECT_EQ(four.attachments.size(), 1U);
  // The fifth container is at depth 4, the first depth that is refused.
  const ParsedMail five = parse_message(message(nested(5)));
  EXPECT_EQ(five.refusal, M::nesting_too_deep);
  EXPECT_EQ(five.from_address, "ann.client@example.com");
  EXPECT_TRUE(five.attachments.empty());
}

TEST(ParseMessage, AttachedMessagesAreOpenedOneLevelDeeper) {
  const std::string inner = message(multipart({text_part(), leaf({.name = "inner.pdf"})}, "i1"),
                                    "From: bank@bank.example\r\nSubject: fwd\r\nMIME-Version: 1.0\r\n");
  const ParsedMail parsed = parse_message(message(multipart({text_part(), attached_message(inner)})));
  EXPECT_FALSE(parsed.refusal.has_value());
  // The attached message has a file name of its own, fwd.eml, yet only the PDF inside it is
  // listed.
  ASSERT_EQ(parsed.attachments.size(), 1U);
  EXPECT_EQ(parsed.attachments[0].name, "inner.pdf");
  EXPECT_EQ(parsed.from_address, "ann.client@example.com");  // the outer sender only

  // The message/rfc822 part is a container: at depth 3 its enclosed message sits at depth 4.
  std::string deep = attached_message(inner);
  for (int level = 2; level >= 0; --level) deep = multipart({deep}, "d" + std::to_string(level));
  EXPECT_EQ(parse_message(message(deep)).refusal, M::nesting_too_deep);
}

TEST(ParseMessage, WhichLeavesAreAttachments) {
  // One byte short of 20,480, the size from which a named inline image is kept as an attachment.
  const std::string image_20479(20'479, '\x42');
  const ParsedMail parsed = parse_message(message(multipart({
      text_part(),
      leaf({.disposition = "form-data", .name = "form.pdf"}),                 // skipped without a trace
      leaf({.disposition = "attachment", .name = ""}),                       // no file name
      leaf({.type = "image/png", .disposition = "inline", .name = "logo.png", .content = image_20479}),
      leaf({.type = "image/png", .disposition = "inline", .name = "", .content = image_20479}),  // not counted
      leaf({.type = "image/png", .disposition = "inline", .name = "scan.png", .content = std::string(20'480, '\x42')}),
      leaf({.type = "image/png", .disposition = "attachment", .name = "tiny.png", .content = "x"}),
      leaf({.type = "image/png", .disposition = "", .name = "bare.png", .content = "x"}),
      leaf({.disposition = "attachment", .name = "bank.zip", .content = "PK\x03\x04"}),
      leaf({.disposition = "attachment", .name = "empty.pdf", .content = ""}),
      leaf({.disposition = "attachment; size=12", .name = "note.csv", .content = "a,b\n"}),
  })));
  EXPECT_FALSE(parsed.refusal.has_value());
  // Only logo.png counts here. The inline image without a name is dropped uncounted, and scan.png
  // is large enough to be kept.
  EXPECT_EQ(parsed.inline_skipped, 1);
  std::vector<std::string> names;
  for (const Attachment& attachment : parsed.attachments) names.push_back(attachment.name);
  // Attachments keep the order of the message. The size limit for images concerns inline ones:
  // tiny.png and bare.png hold one byte each and are still listed, the second without any
  // disposition.
  EXPECT_EQ(names, (std::vector<std::string>{"scan.png", "tiny.png", "bare.png", "bank.zip", "empty.pdf", "note.csv"}));
  // A file that is refused stays in the list with its reason. The single byte "x" is no PNG,
  // whatever the part's type and name say.
  EXPECT_EQ(parsed.attachments[1].refusal, "type_mismatch");
  EXPECT_EQ(parsed.attachments[3].refusal, "archive_refused");
  EXPECT_FALSE(parsed.attachments[3].kind.has_value());
  EXPECT_EQ(parsed.attachments[4].refusal, "empty_file");
  // An empty file keeps the kind given by its name and type, whereas the archive above has none.
  EXPECT_EQ(parsed.attachments[4].kind, FileKind::pdf);
  EXPECT_TRUE(parsed.attachments[4].data.empty());
  // The disposition is recognised with a parameter after it, and the stated size of 12 does not
  // affect the four bytes decoded.
  EXPECT_EQ(parsed.attachments[5].data, "a,b\n");
}

TEST(ParseMessage, AttachmentCountCap) {
  const auto with = [](int count) {
    // A small inline logo comes first to show that skipped images do not use up the attachment
    // cap: 20 files and the logo still pass.
    std::vector<std::string> parts{leaf({.type = "image/png", .disposition = "inline", .name = "logo.png", .content = "x"})};
    for (int index = 0; index < count; ++index) parts.push_back(leaf({.name = "s" + std::to_string(index) + ".pdf"}));
    return parse_message(message(multipart(parts)));
  };
  const ParsedMail twenty = with(20);
  EXPECT_FALSE(twenty.refusal.has_value());
  EXPECT_EQ(twenty.attachments.size(), 20U);
  EXPECT_EQ(twenty.inline_skipped, 1);
  const ParsedMail over = with(21);
  EXPECT_EQ(over.refusal, M::too_many_attachments);
  EXPECT_TRUE(over.attachments.empty());
  // Going over the cap also clears the count of skipped images, although the logo precedes the
  // files.
  EXPECT_EQ(over.inline_skipped, 0);
  EXPECT_EQ(over.from_address, "ann.client@example.com");
}

// The header line takes nine bytes and filler the rest, so the size must be at least 9; below that
// the unsigned subtraction would wrap around to a huge length.
std::string pdf_of(std::size_t size) { return "%PDF-1.4\n" + std::string(size - 9, 'p'); }

TEST(ParseMessage, SizeCapsOnDecodedBytes) {
  const ParsedMail single = parse_message(message(multipart({
                                              leaf({.name = "exact.pdf", .content = pdf_of(20'971'520)}),
                                              leaf({.name = "over.pdf", .content = pdf_of(20'971'521)}),
                                          })),
                                          roomy());
  ASSERT_EQ(single.attachments.size(), 2U);
  EXPECT_FALSE(single.attachments[0].refusal.has_value());
  EXPECT_EQ(single.attachments[0].data.size(), 20'971'520U);
  EXPECT_EQ(single.attachments[1].refusal, "attachment_too_large");
  // A file over its own cap of 20 MiB loses its data and gets no kind, while the file before it is
  // untouched.
  EXPECT_TRUE(single.attachments[1].data.empty());
  EXPECT_FALSE(single.attachments[1].kind.has_value());

  const std::size_t mib15 = 15 * 1'048'576;
  const ParsedMail total = parse_message(message(multipart({
                                             leaf({.name = "a.zip", .content = pdf_of(mib15)}),
                                             leaf({.name = "b.pdf", .content = pdf_of(mib15)}),
                                             leaf({.name = "c.pdf", .content = pdf_of(mib15)}),
                                             leaf({.name = "d.pdf", .content = "%"}),
                                         })),
                                         roomy());
  ASSERT_EQ(total.attachments.size(), 4U);
  EXPECT_EQ(total.attachments[0].refusal, "archive_refused");  // and still 15 MiB of the total
  EXPECT_FALSE(total.attachments[1].refusal.has_value());
  EXPECT_EQ(total.attachments[2].refusal, "attachments_too_large");
  // The first two files make 30 MiB and the third would make 45, over the total of 40. This last
  // file has one byte and would still fit on top of 30, but once the total is broken the later
  // files are refused too.
  EXPECT_EQ(total.attachments[3].refusal, "attachments_too_large");

  // Two files, each exactly at the single-file cap, together land exactly on the total cap, so
  // both limits are inclusive.
  const ParsedMail exact = parse_message(message(multipart({
                                             leaf({.name = "a.pdf", .content = pdf_of(20'971'520)}),
                                             leaf({.name = "b.pdf", .content = pdf_of(20'971'520)}),
                                         })),
                                         roomy());
  EXPECT_FALSE(exact.attachments[1].refusal.has_value());  // exactly 41,943,040 in all
}

TEST(ParseMessage, DisplayNames) {
  // Either slash separates folders, and a drive prefix or a host and share is dropped. A trailing
  // "." is passed over, so "./x.pdf/." gives x.pdf, but ".." is kept as a name. Control characters
  // go, outer spaces are trimmed, each stray byte becomes U+FFFD, and 300 letters are cut to 255.
  // When nothing is left the name is "attachment".
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"dir\\sub/name.pdf", "name.pdf"},
      {"reports/march/", "march"},
      {"C:report.pdf", "report.pdf"},
      {"C:\\Users\\me\\scan.jpg", "scan.jpg"},
      {"//host/share/a.pdf", "a.pdf"},
      {"//host/share", "attachment"},
      {"a/../b/..", ".."},
      {"./x.pdf/.", "x.pdf"},
      {"\x01\x02 \x7f ", "attachment"},
      {std::nullopt, "attachment"},
      {"in\x07voice.pdf", "invoice.pdf"},
      {"  spaced.pdf  ", "spaced.pdf"},
      {std::string(300, 'a'), std::string(255, 'a')},
      {std::string("r\xE9sum\xE9.pdf"), "r\uFFFDsum\uFFFD.pdf"},
  };
  for (const auto& [raw, shown] : cases) {
    SCOPED_TRACE(raw.value_or("<none>"));
    EXPECT_EQ(attachment_display_name(raw), shown);
  }
  // A name of control characters and spaces is shown as "attachment" and refused by type.
  const ParsedMail parsed = parse_message(message(leaf({.name = "\t \t"})));
  // A name of white space still counts as a name, so the part is listed; a part with an empty name
  // is not. It has no extension, and the PDF type and content do not make up for that.
  ASSERT_EQ(parsed.attachments.size(), 1U);
  EXPECT_EQ(parsed.attachments[0].name, "attachment");
  EXPECT_EQ(parsed.attachments[0].refusal, "type_not_accepted");
  // A name in RFC 2231 form is decoded.
  const ParsedMail encoded = parse_message(message(
      "Content-Type: application/pdf\r\nContent-Disposition: attachment; filename*=UTF-8''r%C3%A9sum%C3%A9.pdf\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\n" + base64("%PDF-1.4")));
  ASSERT_EQ(encoded.attachments.size(), 1U);
  // The percent pairs C3 and A9 are the two UTF-8 bytes of one accented letter.
  EXPECT_EQ(encoded.attachments[0].name, "résumé.pdf");
}

TEST(ParseMessage, FromAddress) {
  // Each case sets either the address or the refusal, never both.
  struct Case {
    const char* why;
    std::string headers;
    std::optional<std::string> address;
    std::optional<MailRefusal> refusal;
  };
  // Two From headers and two addresses in one header give the same refusal. An unusable address
  // counts as missing: a local part of 64 characters passes, one of 65 gives from_missing.
  const Case cases[] = {
      {"display name and mixed case", "From: \"Ann\" <Ann@Example.COM>\r\n", "ann@example.com", {}},
      {"bare address", "From: bob@shop.example\r\n", "bob@shop.example", {}},
      {"encoded display name", "From: =?UTF-8?B?w4lsaXNl?= <elise@x.example>\r\n", "elise@x.example", {}},
      {"two headers", "From: a@x.example\r\nFrom: b@x.example\r\n", {}, M::from_multiple},
      {"two addresses", "From: a@x.example, b@x.example\r\n", {}, M::from_multiple},
      {"empty group", "From: undisclosed-recipients:;\r\n", {}, M::from_missing},
      {"no header", "", {}, M::from_missing},
      {"local part of 65", "From: " + std::string(65, 'l') + "@x.example\r\n", {}, M::from_missing},
      {"local part of 64", "From: " + std::string(64, 'l') + "@x.example\r\n", std::string(64, 'l') + "@x.example", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedMail parsed = parse_message(c.headers + "Subject: x\r\n\r\nbody\r\n");
    EXPECT_EQ(parsed.from_address, c.address);
    EXPECT_EQ(parsed.from_refusal, c.refusal);
    EXPECT_FALSE(parsed.refusal.has_value());
  }
  // Outer spaces are trimmed and letters lowered, but a second @, an inner space or a byte that is
  // not valid UTF-8 leaves no address.
  EXPECT_EQ(normalise_address("  Someone@Example.org "), "someone@example.org");
  EXPECT_FALSE(normalise_address("a@b@c").has_value());
  EXPECT_FALSE(normalise_address("a b@c.example").has_value());
  EXPECT_FALSE(normalise_address(std::string("\xFF@x.example")).has_value());
}

TEST(ParseMessage, GmailConfirmationCode) {
  const std::string sender = "From: Gmail Team <" + std::string(GMAIL_CONFIRMATION_SENDER) + ">\r\n";
  struct Case {
    const char* why;
    std::string from;
    std::string subject;
    std::optional<std::string> code;
  };
  // The code needs both the right sender and a subject that starts with the bracketed number.
  // Leading white space, runs of spaces and a folded line make no difference, while a "Re:" in
  // front does. Nine digits are accepted, five and thirteen are not.
  const Case cases[] = {
      {"nine digits", sender, "(#123456789) Gmail Forwarding Confirmation - Receive Mail from x", "123456789"},
      {"several spaces", sender, "(#123456789)    Gmail   Forwarding  Confirmation", "123456789"},
      {"a line fold", sender, "(#123456789)\r\n Gmail Forwarding Confirmation", "123456789"},
      {"leading white space", sender, "   (#123456789) Gmail Forwarding Confirmation", "123456789"},
      {"five digits", sender, "(#12345) Gmail Forwarding Confirmation", std::nullopt},
      {"thirteen digits", sender, "(#1234567890123) Gmail Forwarding Confirmation", std::nullopt},
      {"reply prefix", sender, "Re: (#123456789) Gmail Forwarding Confirmation", std::nullopt},
      {"another sender", "From: someone@gmail.com\r\n", "(#123456789) Gmail Forwarding Confirmation", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(parse_message(c.from + "Subject: " + c.subject + "\r\n\r\nbody\r\n").confirmation_code, c.code);
  }
  const std::string headers = sender + "Subject: (#123456789) Gmail Forwarding Confirmation\r\nMIME-Version: 1.0\r\n";
  std::vector<std::string> parts(100, text_part());
  const ParsedMail capped = parse_message(message(multipart(parts), headers));
  EXPECT_EQ(capped.refusal, M::too_many_parts);
  // The code comes from the headers, so it outlasts a refusal for the number of parts, here 100
  // leaves and their multipart.
  EXPECT_EQ(capped.confirmation_code, "123456789");
  MailCaps small;
  // Ten bytes are fewer than the headers alone, so the size cap stops the message before the
  // subject is read.
  small.max_message_bytes = 10;
  EXPECT_FALSE(parse_message(message(text_part(), headers), small).confirmation_code.has_value());
}

// Hostile nesting far beyond any cap: refused as too deep before the parser builds it,
// with the sender read from the header block as for any other nesting refusal.
std::string hostile(int levels, bool messages, const std::string& headers = kHeaders) {
  std::string raw = headers;
  for (int level = 0; level < levels; ++level) {
    // Nothing is ever closed: each level ends where the headers of the next must begin, after a
    // blank line for messages and after the opening delimiter for multiparts.
    raw += messages ? "Content-Type: message/rfc822\r\n\r\n"
                    : "Content-Type: multipart/mixed; boundary=\"" + std::to_string(level) + "\"\r\n\r\n--" +
                          std::to_string(level) + "\r\n";
  }
  return raw;
}

TEST(ParseMessage, HostileNestingIsRefusedAsTooDeep) {
  for (const bool messages : {false, true}) {
    SCOPED_TRACE(messages ? "attached messages" : "multiparts");
    // A level takes at most 62 bytes, so 200,000 of them stay near 12 million, below the raw size
    // cap; the refusal therefore comes from depth and not from size.
    const ParsedMail parsed = parse_message(hostile(200'000, messages));
    EXPECT_EQ(parsed.refusal, M::nesting_too_deep);
    EXPECT_EQ(parsed.from_address, "ann.client@example.com");
    EXPECT_TRUE(parsed.attachments.empty());
  }
  const std::string confirmation =
      "From: forwarding-noreply@google.com\r\nSubject: (#123456789) Gmail Forwarding Confirmation\r\n";
  const ParsedMail gmail = parse_message(hostile(200'000, false, confirmation));
  EXPECT_EQ(gmail.refusal, M::nesting_too_deep);
  EXPECT_EQ(gmail.confirmation_code, "123456789");
  const ParsedMail nobody = parse_message(hostile(200'000, true, "Subject: x\r\n"));
  EXPECT_EQ(nobody.refusal, M::nesting_too_deep);
  // Both refusals can stand together, one for the message and one for its sender.
  EXPECT_EQ(nobody.from_refusal, M::from_missing);
}

}  // namespace
}  // namespace cw
