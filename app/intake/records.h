#pragma once
// The records every part of the inbox speaks: an intake item and its attempts, their
// stored form ("item.json"), the time text, ids, the cleaning of an offered name, the
// vocabularies and the four sentence tables.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/run_store.h"
#include "engine/core/json.h"
#include "engine/intake/route/vocabulary.h"
#include "engine/intake/types.h"

namespace cw::intake {

// Vocabularies. Records hold them as their stored text, so that a value another edition
// wrote reads and writes back unchanged; these name the values this system writes.
enum class Channel : std::uint8_t { upload, email, link, capture };
std::string_view channel_name(Channel channel);

enum class State : std::uint8_t { received, processing, quarantined, refused, not_identified, dispatched };
std::string_view state_name(State state);
std::optional<State> state_from_name(std::string_view name);

enum class Status : std::uint8_t { reading, needs_you, ready, exported, quarantined, duplicate };
inline constexpr std::array<std::string_view, 6> STATUSES = {"reading",  "needs_you",   "ready",
                                                             "exported", "quarantined", "duplicate"};
std::string_view status_name(Status status);

// Who made an attempt, and the store its run or batch went into.
enum class Source : std::uint8_t { engine, person };
std::string_view source_name(Source source);
enum class Target : std::uint8_t { runs, documents };
std::string_view target_name(Target target);

// A code and the one sentence a person sees for it.
struct Sentence {
  std::string_view code;
  std::string_view sentence;
};

// Refusals of an item; the enum follows the table's order.
enum class Refusal : std::uint8_t {
  archive_refused,
  type_not_accepted,
  type_mismatch,
  empty_file,
  file_too_large,
  image_unreadable,
  image_too_large,
  image_too_small,
  image_too_blurred,
  page_edge_cut_off,
  glare,
  heic_not_read,
  malware_found,
  scan_unavailable,
  attachment_too_large,
  attachments_too_large,
  capture_too_many_pages,
  processing_interrupted,
};
inline constexpr std::array<Sentence, 18> SENTENCES = {{
    {"archive_refused", "Archives (such as ZIP) are not opened. Send the files inside it instead."},
    {"type_not_accepted",
     "This type of file is not read. Send a PDF, a photo (JPG or PNG), a CSV or Excel export, or a Word file."},
    {"type_mismatch", "The file's contents do not match its name, so it was not opened."},
    {"empty_file", "The file is empty."},
    {"file_too_large", "The file is larger than one file may be."},
    {"image_unreadable", "The photo could not be opened."},
    {"image_too_large", "The photo has more pixels than a photo may have."},
    {"image_too_small", "The photo is too small to read. Retake it closer, filling most of the screen with the page."},
    {"image_too_blurred", "The photo is blurred. Hold the phone still and retake it."},
    {"page_edge_cut_off",
     "Part of the page runs off the photo. Retake it with the whole page inside the frame and a margin around it."},
    {"glare", "Part of the photo is washed out by light. Tilt the page or move away from the light, and retake it."},
    {"heic_not_read", "HEIC photos are read by the hosted service only. Save the photo as JPG."},
    {"malware_found", "The virus scanner found something in this file. It was deleted unread."},
    {"scan_unavailable",
     "The virus scanner could not be reached, so the file was not opened. Try again in a few minutes."},
    {"attachment_too_large", "The attachment is larger than one attachment may be."},
    {"attachments_too_large", "The email's attachments are larger than one email may carry."},
    {"capture_too_many_pages", "A capture holds too many pages. Send them as two documents."},
    {"processing_interrupted", "Reading this file was interrupted. Try again."},
}};
std::string_view refusal_name(Refusal refusal);
// The refusals a person may try again.
inline constexpr std::array<Refusal, 2> RETRYABLE = {Refusal::scan_unavailable, Refusal::processing_interrupted};
bool is_retryable(std::string_view refusal);

// Reasons of a "not_identified" decision.
inline constexpr std::array<Sentence, 6> NOT_IDENTIFIED = {{
    {NOTHING_MATCHED, "No statement layout and no document type recognised this file."},
    {BOTH_MATCHED, "It looks like both a statement and a document."},
    {STATEMENT_AMBIGUOUS, "Two statement layouts fit it about equally."},
    {FAMILY_AMBIGUOUS, "It carries the marks of two document types."},
    {FILE_UNREADABLE, "It could not be opened to see what it is."},
    {DETECTION_FAILED, "Recognising it failed."},
}};

// Why an item is held for an owner.
enum class Hold : std::uint8_t {
  sender_not_allowed,
  dmarc_not_passed,
  forwarder_not_authenticated,
  from_unreadable,
  forwarding_confirmation,
  not_scanned,
};
inline constexpr std::array<Sentence, 6> QUARANTINE = {{
    {"sender_not_allowed", "The sender is not on this client's list."},
    {"dmarc_not_passed",
     "The sender is on the list, but the message did not prove it came from their domain (no aligned DKIM "
     "signature)."},
    {"forwarder_not_authenticated", "Forwarded by a registered forwarder, but the forwarding could not be verified."},
    {"from_unreadable", "The sender's address could not be read."},
    {"forwarding_confirmation", "A Gmail forwarding confirmation code, for the client's forwarding rule."},
    {"not_scanned", "No virus scanner is running, so every emailed file waits here for an owner to release it."},
}};
std::string_view hold_name(Hold hold);

// How two items were found to be duplicates.
inline constexpr std::array<Sentence, 3> WHY = {{
    {"same_bytes", "the same file already came in for this client"},
    {"same_statement", "the same account and printed period is already on file for this client"},
    {"same_document",
     "the same printed invoice number and total is already on file for this client (suppliers are not compared: "
     "the invoice reader does not read one yet)"},
}};

// The sentence of `code` in `table`, none when the table lacks it.
std::optional<std::string_view> sentence_of(std::span<const Sentence> table, std::string_view code);

// Whole-text patterns of an item id, an arrival id and a currency assertion.
inline constexpr std::string_view ITEM_ID = "it_[0-9a-f]{20}";
inline constexpr std::string_view ARRIVAL_ID = "ar_[0-9a-f]{20}";
inline constexpr std::string_view CURRENCY = "[A-Z]{3}";
bool is_item_id(std::string_view text);
bool is_currency(std::string_view text);

// Every kind but HEIC, taken unless an edition says otherwise; the kinds that are photos.
inline const std::set<FileKind> BASE_KINDS = {FileKind::pdf,  FileKind::csv, FileKind::xlsx,
                                              FileKind::docx, FileKind::jpeg, FileKind::png};
inline const std::set<FileKind> IMAGE_KINDS = {FileKind::jpeg, FileKind::png, FileKind::heic};
// The suffixes a person may send down the statement path, and the document path.
inline constexpr std::array<std::string_view, 6> STATEMENT_SUFFIXES = {".pdf", ".csv",  ".xlsx",
                                                                       ".jpg", ".jpeg", ".png"};
inline constexpr std::array<std::string_view, 6> DOCUMENT_SUFFIXES = {".pdf",  ".docx", ".jpg",
                                                                      ".jpeg", ".png",  ".xlsx"};
inline constexpr std::chrono::hours INTERRUPTED_AFTER{1};
inline constexpr std::chrono::hours WAITING_TOO_LONG{3};
inline constexpr std::int64_t DEFAULT_MAX_FILE = 52'428'800;

// One dispatch of an item into a run or a document batch.
struct Attempt {
  std::int64_t n = 0;
  std::string route;
  std::optional<std::string> kind;
  std::string source;
  std::string at;
  std::optional<std::string> by = std::nullopt;
  std::optional<std::string> target = std::nullopt;
  std::optional<std::string> run_id = std::nullopt;
  std::optional<std::string> file_id = std::nullopt;
  std::optional<std::string> refusal = std::nullopt;
  bool operator==(const Attempt&) const = default;
};

// One file offered to intake. `decision` and each `duplicates` entry are kept as JSON,
// so members this system does not know survive a read and a write.
struct IntakeItem {
  std::string item_id;
  std::string arrival_id;
  std::string tenant;
  std::string owner;
  std::optional<std::string> client_id;
  std::string channel;
  std::string received_at;
  std::string name;
  std::optional<std::string> kind;
  std::int64_t size = 0;
  std::optional<std::string> stored_name = std::nullopt;
  std::vector<std::string> pages = {};
  std::string state = std::string(state_name(State::received));
  std::optional<std::string> refusal = std::nullopt;
  std::optional<std::string> quarantine = std::nullopt;
  std::optional<std::string> sender = std::nullopt;
  std::optional<std::string> confirmation_code = std::nullopt;
  std::optional<std::string> content_key = std::nullopt;
  std::optional<Json> decision = std::nullopt;
  std::vector<Attempt> attempts = {};
  std::vector<Json> duplicates = {};
  std::optional<std::string> released_at = std::nullopt;
  std::optional<std::string> released_by = std::nullopt;
  std::optional<std::string> claimed_at = std::nullopt;
  std::optional<std::string> currency_assertion = std::nullopt;
  std::optional<std::string> route_mode = std::nullopt;

  // Throws InvalidValue for anything that is not a record: a missing required key, a key
  // that is no field, a value of another JSON type. Vocabularies are not checked.
  static IntakeItem from_json(const Json& data);
  // The most recent attempt, none before the first.
  std::optional<Attempt> latest() const;
  bool is(State wanted) const { return state == state_name(wanted); }
  bool operator==(const IntakeItem&) const = default;
};

// Every field in declared order, nulls included.
Json item_json(const IntakeItem& item);
// The "attempts" member of item_json alone.
Json attempts_json(const IntakeItem& item);
// The exact text of "item.json": indent 1, pure ASCII.
std::string item_text(const IntakeItem& item);

// One file offered to intake: its name as sent and a stream read once from where it
// stands (never closed by the store).
struct Offered {
  std::string name;
  ByteStream stream;
};

// UTC as "%Y-%m-%dT%H:%M:%SZ", cut to the second.
std::string format_time(std::chrono::system_clock::time_point when);
std::string utc_now();
// Reads time text back; throws InvalidValue for anything not in exactly that form.
std::chrono::sys_seconds parse_time(std::string_view text);

std::string new_item_id();
std::string new_arrival_id();

// The name an offered file is shown by: its last path component (backslashes read as
// slashes, a drive or network prefix dropped), stripped, control characters removed, at
// most 255 code points, "file" when nothing is left. Bytes that are not UTF-8 become
// U+FFFD first. Never throws.
std::string clean_name(const std::optional<std::string>& raw);

}  // namespace cw::intake
