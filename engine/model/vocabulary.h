#pragma once
// The engine's closed sets of names: statuses, dispositions, check and control ids,
// acquisitions, document kinds, support statuses, period joins and the other sets
// whose every member is fixed. Each is an enum class with one constexpr table of
// stable names; the wire, stored runs and exports use the names, code the values.
// Reasons that stay open (a reader may add its own) are text and are not here.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cw {

// One table per enum: NameTable<E>::entries lists every value once with its name.
template <typename E>
struct NameTable;

// The value's stable name; empty for a value outside the table (never written).
template <typename E>
constexpr std::string_view to_name(E value) {
  for (const auto& [entry, text] : NameTable<E>::entries) {
    if (entry == value) return text;
  }
  return {};
}

// The value with exactly this name (case-sensitive); none for any other text.
template <typename E>
constexpr std::optional<E> from_name(std::string_view text) {
  for (const auto& [entry, entry_name] : NameTable<E>::entries) {
    if (entry_name == text) return entry;
  }
  return std::nullopt;
}

// Check and chain statuses.
enum class CheckStatus : int { kPass = 0, kFail = 1, kNotApplicable = 2, kNotRun = 3, kNotAssessed = 4 };
template <>
struct NameTable<CheckStatus> {
  static constexpr std::array<std::pair<CheckStatus, std::string_view>, 5> entries = {{
      {CheckStatus::kPass, "PASS"},
      {CheckStatus::kFail, "FAIL"},
      {CheckStatus::kNotApplicable, "NOT_APPLICABLE"},
      {CheckStatus::kNotRun, "NOT_RUN"},
      {CheckStatus::kNotAssessed, "NOT_ASSESSED"},
  }};
};

// Statement dispositions.
enum class Disposition : int { kPass = 0, kFailed = 1, kUnidentified = 2, kUnsupported = 3 };
template <>
struct NameTable<Disposition> {
  static constexpr std::array<std::pair<Disposition, std::string_view>, 4> entries = {{
      {Disposition::kPass, "PASS"},
      {Disposition::kFailed, "FAILED"},
      {Disposition::kUnidentified, "UNIDENTIFIED"},
      {Disposition::kUnsupported, "UNSUPPORTED"},
  }};
};

// The checks and finding sources the engine names. A control's own check is
// "control_check:" + its control id and is composed, not listed.
enum class CheckId : int {
  kValue = 0,
  kCounts = 1,
  kPageControls = 2,
  kRunningBalance = 3,
  // Integrity checks, reported always all six and in this order.
  kProvenance = 4,
  kInjectivity = 5,
  kCoverage = 6,
  kRouteConfirmation = 7,
  kReaderContract = 8,
  kDatesInPeriod = 9,
  // Finding sources of the run's roads.
  kInput = 10,
  kDiscovery = 11,
  kAcquisition = 12,
  kOcr = 13,
  kDetect = 14,
  kRead = 15,
  kExtractionRouteConfirmation = 16,
};
template <>
struct NameTable<CheckId> {
  static constexpr std::array<std::pair<CheckId, std::string_view>, 17> entries = {{
      {CheckId::kValue, "value"},
      {CheckId::kCounts, "counts"},
      {CheckId::kPageControls, "page_controls"},
      {CheckId::kRunningBalance, "running_balance"},
      {CheckId::kProvenance, "integrity.provenance_completeness"},
      {CheckId::kInjectivity, "integrity.injectivity"},
      {CheckId::kCoverage, "integrity.coverage"},
      {CheckId::kRouteConfirmation, "integrity.route_confirmation"},
      {CheckId::kReaderContract, "integrity.reader_contract"},
      {CheckId::kDatesInPeriod, "integrity.dates_in_period"},
      {CheckId::kInput, "input"},
      {CheckId::kDiscovery, "discovery"},
      {CheckId::kAcquisition, "acquisition"},
      {CheckId::kOcr, "ocr"},
      {CheckId::kDetect, "detect"},
      {CheckId::kRead, "read"},
      {CheckId::kExtractionRouteConfirmation, "extraction.route_confirmation"},
  }};
};

// Printed controls. The enumerator names and the stored names differ for totals and
// counts on purpose: code and stored data use the names.
enum class ControlId : int {
  kOpeningBalance = 0,
  kClosingBalance = 1,
  kTotalDebits = 2,
  kTotalCredits = 3,
  kDebitCount = 4,
  kCreditCount = 5,
};
template <>
struct NameTable<ControlId> {
  static constexpr std::array<std::pair<ControlId, std::string_view>, 6> entries = {{
      {ControlId::kOpeningBalance, "opening_balance"},
      {ControlId::kClosingBalance, "closing_balance"},
      {ControlId::kTotalDebits, "printed_debit_total"},
      {ControlId::kTotalCredits, "printed_credit_total"},
      {ControlId::kDebitCount, "printed_debit_count"},
      {ControlId::kCreditCount, "printed_credit_count"},
  }};
};

// Control roles.
enum class ControlRole : int { kRequired = 0, kConditional = 1 };
template <>
struct NameTable<ControlRole> {
  static constexpr std::array<std::pair<ControlRole, std::string_view>, 2> entries = {{
      {ControlRole::kRequired, "required"},
      {ControlRole::kConditional, "conditional"},
  }};
};

// How a document's words were acquired.
enum class Acquisition : int {
  kTextLayer = 0,
  kTextLayerOcrConfirmed = 1,
  kOcr = 2,
  kOcrTextLayerRefused = 3,
  kTable = 4,
};
template <>
struct NameTable<Acquisition> {
  static constexpr std::array<std::pair<Acquisition, std::string_view>, 5> entries = {{
      {Acquisition::kTextLayer, "text_layer"},
      {Acquisition::kTextLayerOcrConfirmed, "text_layer_ocr_confirmed"},
      {Acquisition::kOcr, "ocr"},
      {Acquisition::kOcrTextLayerRefused, "ocr_text_layer_refused"},
      {Acquisition::kTable, "table"},
  }};
};

// What one word was drawn from.
enum class WordSource : std::uint8_t { kText = 0, kOcr = 1, kFormField = 2 };
template <>
struct NameTable<WordSource> {
  static constexpr std::array<std::pair<WordSource, std::string_view>, 3> entries = {{
      {WordSource::kText, "text"},
      {WordSource::kOcr, "ocr"},
      {WordSource::kFormField, "form_field"},
  }};
};

// Why one drawing run ended and the next began: a printed space character, the next
// character on another baseline, or a horizontal gap beyond the contiguity rule.
enum class SplitReason : int { kDrawnWhitespace = 0, kBaselineBreak = 1, kGapExceeded = 2 };
template <>
struct NameTable<SplitReason> {
  static constexpr std::array<std::pair<SplitReason, std::string_view>, 3> entries = {{
      {SplitReason::kDrawnWhitespace, "drawn_whitespace"},
      {SplitReason::kBaselineBreak, "baseline_break"},
      {SplitReason::kGapExceeded, "gap_exceeded"},
  }};
};

// Document kinds a reader declares.
enum class DocKind : int { kBankStatement = 0, kCardStatement = 1, kCsvExport = 2 };
template <>
struct NameTable<DocKind> {
  static constexpr std::array<std::pair<DocKind, std::string_view>, 3> entries = {{
      {DocKind::kBankStatement, "bank_statement"},
      {DocKind::kCardStatement, "card_statement"},
      {DocKind::kCsvExport, "csv_export"},
  }};
};

// Support statuses. A status changes nothing in detection, reading or checking; it
// travels with each statement result.
enum class SupportStatus : int { kSupported = 0, kExperimental = 1 };
template <>
struct NameTable<SupportStatus> {
  static constexpr std::array<std::pair<SupportStatus, std::string_view>, 2> entries = {{
      {SupportStatus::kSupported, "SUPPORTED"},
      {SupportStatus::kExperimental, "EXPERIMENTAL"},
  }};
};

// How consecutive statements of one account join: the next opens on the day the
// last closed, or on the day after.
enum class PeriodJoin : int { kSameDay = 0, kNextDay = 1 };
template <>
struct NameTable<PeriodJoin> {
  static constexpr std::array<std::pair<PeriodJoin, std::string_view>, 2> entries = {{
      {PeriodJoin::kSameDay, "same_day"},
      {PeriodJoin::kNextDay, "next_day"},
  }};
};

// The side of a row.
enum class Direction : int { kDebit = 0, kCredit = 1 };
template <>
struct NameTable<Direction> {
  static constexpr std::array<std::pair<Direction, std::string_view>, 2> entries = {{
      {Direction::kDebit, "debit"},
      {Direction::kCredit, "credit"},
  }};
};

// The acquisition gate's verdict on a text layer.
enum class AssessmentStatus : int { kBlocked = 0, kNoBlockingDefect = 1 };
template <>
struct NameTable<AssessmentStatus> {
  static constexpr std::array<std::pair<AssessmentStatus, std::string_view>, 2> entries = {{
      {AssessmentStatus::kBlocked, "BLOCKED"},
      {AssessmentStatus::kNoBlockingDefect, "NO_BLOCKING_DEFECT_DETECTED"},
  }};
};

// The categories of the acquisition gate's findings.
enum class ExtractionCategory : int {
  kFontMapping = 0,
  kWordSegmentation = 1,
  kTextFragments = 2,
  kTextVisibility = 3,
};
template <>
struct NameTable<ExtractionCategory> {
  static constexpr std::array<std::pair<ExtractionCategory, std::string_view>, 4> entries = {{
      {ExtractionCategory::kFontMapping, "font_mapping"},
      {ExtractionCategory::kWordSegmentation, "word_segmentation"},
      {ExtractionCategory::kTextFragments, "text_fragments"},
      {ExtractionCategory::kTextVisibility, "text_visibility"},
  }};
};

// Why a drawn character is one no viewer shows. A byte: held on every drawn character.
enum class HiddenBy : std::uint8_t { kRenderMode = 0, kOutsideCropBox = 1, kClipped = 2 };
template <>
struct NameTable<HiddenBy> {
  static constexpr std::array<std::pair<HiddenBy, std::string_view>, 3> entries = {{
      {HiddenBy::kRenderMode, "render_mode"},
      {HiddenBy::kOutsideCropBox, "outside_crop_box"},
      {HiddenBy::kClipped, "clipped"},
  }};
};

// Whether a drawn character's ink shows on the page a viewer sees: shown, unseen for a
// known reason, or doubtful until the page is rendered. A byte: held on every drawn
// character.
enum class Sight : std::uint8_t { kShown = 0, kDoubtful = 1, kBackgroundInk = 2, kTooSmall = 3, kCovered = 4, kHidden = 5 };
template <>
struct NameTable<Sight> {
  static constexpr std::array<std::pair<Sight, std::string_view>, 6> entries = {{
      {Sight::kShown, "shown"},
      {Sight::kDoubtful, "doubtful"},
      {Sight::kBackgroundInk, "background_ink"},
      {Sight::kTooSmall, "too_small"},
      {Sight::kCovered, "covered"},
      {Sight::kHidden, "hidden"},
  }};
};

// What comparing OCR with an unverifiable text layer established.
enum class RouteStatus : int {
  kConfirmed = 0,
  kDisagreement = 1,
  kNotConfirmable = 2,
  kNotEligible = 3,
  kOcrFailed = 4,
};
template <>
struct NameTable<RouteStatus> {
  static constexpr std::array<std::pair<RouteStatus, std::string_view>, 5> entries = {{
      {RouteStatus::kConfirmed, "route_confirmed_by_ocr"},
      {RouteStatus::kDisagreement, "route_disagreement"},
      {RouteStatus::kNotConfirmable, "route_not_confirmable"},
      {RouteStatus::kNotEligible, "route_not_eligible"},
      {RouteStatus::kOcrFailed, "ocr_failed"},
  }};
};

// Where a value came from: printed on the statement or supplied by a person.
enum class ValueSource : int { kPrinted = 0, kUserAsserted = 1 };
template <>
struct NameTable<ValueSource> {
  static constexpr std::array<std::pair<ValueSource, std::string_view>, 2> entries = {{
      {ValueSource::kPrinted, "printed"},
      {ValueSource::kUserAsserted, "user_asserted"},
  }};
};

// The names as text, for the records that still carry them as text.
inline constexpr std::string_view PASS = to_name(CheckStatus::kPass);
inline constexpr std::string_view FAIL = to_name(CheckStatus::kFail);
inline constexpr std::string_view NOT_APPLICABLE = to_name(CheckStatus::kNotApplicable);
inline constexpr std::string_view NOT_RUN = to_name(CheckStatus::kNotRun);
inline constexpr std::string_view NOT_ASSESSED = to_name(CheckStatus::kNotAssessed);

inline constexpr std::string_view DISPOSITION_PASS = to_name(Disposition::kPass);
inline constexpr std::string_view DISPOSITION_FAILED = to_name(Disposition::kFailed);
inline constexpr std::string_view DISPOSITION_UNIDENTIFIED = to_name(Disposition::kUnidentified);
inline constexpr std::string_view DISPOSITION_UNSUPPORTED = to_name(Disposition::kUnsupported);

inline constexpr std::string_view VALUE_CHECK = to_name(CheckId::kValue);
inline constexpr std::string_view COUNTS_CHECK = to_name(CheckId::kCounts);
inline constexpr std::string_view PAGE_CONTROLS_CHECK = to_name(CheckId::kPageControls);
inline constexpr std::string_view RUNNING_BALANCE_CHECK = to_name(CheckId::kRunningBalance);

inline constexpr std::string_view OPENING_BALANCE = to_name(ControlId::kOpeningBalance);
inline constexpr std::string_view CLOSING_BALANCE = to_name(ControlId::kClosingBalance);
inline constexpr std::string_view TOTAL_DEBITS = to_name(ControlId::kTotalDebits);
inline constexpr std::string_view TOTAL_CREDITS = to_name(ControlId::kTotalCredits);
inline constexpr std::string_view DEBIT_COUNT = to_name(ControlId::kDebitCount);
inline constexpr std::string_view CREDIT_COUNT = to_name(ControlId::kCreditCount);

inline constexpr std::string_view ACQUISITION_TEXT_LAYER = to_name(Acquisition::kTextLayer);
inline constexpr std::string_view ACQUISITION_TEXT_LAYER_OCR_CONFIRMED = to_name(Acquisition::kTextLayerOcrConfirmed);
inline constexpr std::string_view ACQUISITION_OCR = to_name(Acquisition::kOcr);
inline constexpr std::string_view ACQUISITION_OCR_TEXT_REFUSED = to_name(Acquisition::kOcrTextLayerRefused);
inline constexpr std::string_view ACQUISITION_TABLE = to_name(Acquisition::kTable);

inline constexpr std::string_view DIRECTION_DEBIT = to_name(Direction::kDebit);
inline constexpr std::string_view DIRECTION_CREDIT = to_name(Direction::kCredit);

// A printed total's own check: this prefix and the control id, unchanged, so a
// check is named by its control, never its role.
inline constexpr std::string_view CONTROL_CHECK_PREFIX = "control_check:";
inline std::string control_check_id(std::string_view control_id) {
  return std::string(CONTROL_CHECK_PREFIX) + std::string(control_id);
}

// Reasons more than one subsystem names. Open sets, so text; defined here once.
inline constexpr std::string_view IDENTITY_NOT_ESTABLISHED = "identity_not_established";
inline constexpr std::string_view OCR_PASSES_DISAGREE = "ocr_passes_disagree";
inline constexpr std::string_view TEXT_LAYER_UNRELIABLE = "text_layer_unreliable";
inline constexpr std::string_view READ_BY_OCR_ROUTE = "read_by_ocr_text_layer_refused";

}  // namespace cw
