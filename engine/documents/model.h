#pragma once
// The records every non-statement document is read into, and the one rule that turns
// a document's checks into its disposition. Records are values: a later step that
// needs another one builds a copy with named fields replaced (`with`).
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/model/evidence.h"
#include "engine/model/vocabulary.h"

namespace cw {
namespace documents {

// A document's disposition. Its own set: the statement dispositions are another.
enum class DocDisposition : int { kPass = 0, kFailed = 1, kUnreadable = 2, kNotThisKind = 3, kNoControls = 4 };

// The kinds a document batch may be read as, in registry order.
enum class DocumentKind : int { kInvoice = 0, kPd7a = 1, kPaystub = 2, kSubcontract = 3, kCra = 4 };

// Where the words carrying a value came from: a word's own source, an office
// document's format, or nothing at all (the class of an invoice without lines).
enum class DocSource : int { kText = 0, kOcr = 1, kFormField = 2, kDocx = 3, kXlsx = 4, kNone = 5 };

// The route that acquired a document file.
enum class AcquisitionMode : int { kTextLayer = 0, kTextLayerOcrConfirmed = 1, kOcr = 2, kDocx = 3, kXlsx = 4 };

// Why the line a person is asked about made a file several: it is read as another
// document's, or it opens a later page that prints nothing tying it to the document.
enum class ForeignReason : int { kNotItsOwn = 0, kNothingTies = 1 };

// What after a document's close made the file several, as the reader decided it: a line
// showing another document, a later page nothing ties, a figure no sum of the document's
// own explains, money paid after its total was paid, money left unsettled, a second
// totals block.
enum class TailCause : int {
  kShowsAnother = 0,
  kNothingTies = 1,
  kUnexplained = 2,
  kPaidAgain = 3,
  kUnsettled = 4,
  kSecondBlock = 5,
};

// The older, coarser reason a cause is said as on the wire.
constexpr ForeignReason reason_of(TailCause cause) {
  return cause == TailCause::kNothingTies ? ForeignReason::kNothingTies : ForeignReason::kNotItsOwn;
}

}  // namespace documents

template <>
struct NameTable<documents::ForeignReason> {
  static constexpr std::array<std::pair<documents::ForeignReason, std::string_view>, 2> entries = {{
      {documents::ForeignReason::kNotItsOwn, "not_its_own"},
      {documents::ForeignReason::kNothingTies, "nothing_ties"},
  }};
};

template <>
struct NameTable<documents::TailCause> {
  using C = documents::TailCause;
  static constexpr std::array<std::pair<C, std::string_view>, 6> entries = {{
      {C::kShowsAnother, "shows_another"},
      {C::kNothingTies, "nothing_ties"},
      {C::kUnexplained, "figure_unexplained"},
      {C::kPaidAgain, "paid_again"},
      {C::kUnsettled, "unsettled"},
      {C::kSecondBlock, "second_block"},
  }};
};

template <>
struct NameTable<documents::DocDisposition> {
  static constexpr std::array<std::pair<documents::DocDisposition, std::string_view>, 5> entries = {{
      {documents::DocDisposition::kPass, "PASS"},
      {documents::DocDisposition::kFailed, "FAILED"},
      {documents::DocDisposition::kUnreadable, "UNREADABLE"},
      {documents::DocDisposition::kNotThisKind, "NOT_THIS_KIND"},
      {documents::DocDisposition::kNoControls, "NO_CONTROLS"},
  }};
};

template <>
struct NameTable<documents::DocumentKind> {
  static constexpr std::array<std::pair<documents::DocumentKind, std::string_view>, 5> entries = {{
      {documents::DocumentKind::kInvoice, "invoice"},
      {documents::DocumentKind::kPd7a, "pd7a"},
      {documents::DocumentKind::kPaystub, "paystub"},
      {documents::DocumentKind::kSubcontract, "subcontract"},
      {documents::DocumentKind::kCra, "cra"},
  }};
};

template <>
struct NameTable<documents::DocSource> {
  static constexpr std::array<std::pair<documents::DocSource, std::string_view>, 6> entries = {{
      {documents::DocSource::kText, to_name(WordSource::kText)},
      {documents::DocSource::kOcr, to_name(WordSource::kOcr)},
      {documents::DocSource::kFormField, to_name(WordSource::kFormField)},
      {documents::DocSource::kDocx, "docx"},
      {documents::DocSource::kXlsx, "xlsx"},
      {documents::DocSource::kNone, "none"},
  }};
};

template <>
struct NameTable<documents::AcquisitionMode> {
  static constexpr std::array<std::pair<documents::AcquisitionMode, std::string_view>, 5> entries = {{
      {documents::AcquisitionMode::kTextLayer, to_name(Acquisition::kTextLayer)},
      {documents::AcquisitionMode::kTextLayerOcrConfirmed, to_name(Acquisition::kTextLayerOcrConfirmed)},
      {documents::AcquisitionMode::kOcr, to_name(Acquisition::kOcr)},
      {documents::AcquisitionMode::kDocx, to_name(documents::DocSource::kDocx)},
      {documents::AcquisitionMode::kXlsx, to_name(documents::DocSource::kXlsx)},
  }};
};

namespace documents {

// Reasons of the disposition rule. Reasons stay an open set of text.
inline constexpr std::string_view NO_PRINTED_CONTROLS = "no_printed_controls";
inline constexpr std::string_view NOTHING_PRINTED_TO_CHECK = "nothing_printed_to_check";

// A copy of `record` with one field replaced: with(evidence, &Evidence::confirmed, false).
template <typename Record, typename Field, typename Given>
Record with(Record record, Field Record::*field, Given&& value) {
  record.*field = std::forward<Given>(value);
  return record;
}

// Where a value was printed.
struct Evidence {
  int page;
  int line;  // reading-order index on its page
  std::string raw_text;
  DocSource source;
  std::optional<BoundingBox> box = std::nullopt;  // none where the file has no geometry
  bool confirmed = true;
  bool operator==(const Evidence&) const = default;
};

// A line of the first page, offered to a person choosing the supplier's name.
struct HeadLine {
  int page;
  int line;
  std::string text;
  bool confirmed = true;
  bool operator==(const HeadLine&) const = default;
};

// Money as an exact decimal; dates as ISO text; anything else as text.
using ValueData = std::variant<Decimal, std::string>;

// One printed value. Not the statement readers' value record.
struct Value {
  std::string name;
  ValueData value;
  Evidence evidence;
  bool is_money() const { return std::holds_alternative<Decimal>(value); }
  bool operator==(const Value&) const = default;
};

// A figure computed from printed values, never printed itself.
struct Derived {
  std::string name;
  Decimal value;
  std::string formula;
  std::vector<std::string> inputs;
  bool operator==(const Derived&) const = default;
};

struct DocCheck {
  std::string check_id;
  CheckStatus status;
  std::optional<std::string> reason = std::nullopt;
  std::optional<Decimal> printed = std::nullopt;
  std::optional<Decimal> computed = std::nullopt;
  std::optional<std::string> detail = std::nullopt;  // structure only, never document text

  // computed minus printed, at the finer of the two scales; none when either is absent.
  std::optional<Decimal> delta() const;
  bool operator==(const DocCheck&) const = default;
};

struct Record {
  int index;
  int page;
  std::vector<Value> values;
  std::vector<DocCheck> checks = {};
  std::vector<Derived> derived = {};
  std::vector<std::string> flags = {};

  // The first value of that name, or null.
  const Value* get(std::string_view name) const;
  // The first value of that name when it holds a decimal; none when it holds text.
  std::optional<Decimal> money(std::string_view name) const;
  // The first value of that name when it holds text; none when it holds a decimal.
  std::optional<std::string> text(std::string_view name) const;
  bool operator==(const Record&) const = default;
};

// A further cause the reader found after a close, where the file parts again: the line,
// what it found there and the figure the line printed where money decided.
struct FurtherCause {
  HeadLine line;
  TailCause cause = TailCause::kShowsAnother;
  std::optional<Decimal> figure = std::nullopt;
  bool operator==(const FurtherCause&) const = default;
};

struct DocumentResult {
  std::string document_ref;
  DocumentKind kind;
  DocDisposition disposition;
  std::optional<std::string> reason;  // none for a pass
  std::optional<AcquisitionMode> acquisition_mode;
  int page_count;
  std::vector<Record> records = {};
  std::vector<DocCheck> checks = {};
  std::vector<std::string> findings = {};
  std::map<std::string, std::string> meta = {};
  std::vector<HeadLine> head_lines = {};
  std::vector<int> split_after = {};
  // The line after the close that made the file several, where a person may answer that
  // the pages are all this document's: the cause the reader found there, and the figure
  // it printed where money decided.
  std::optional<HeadLine> foreign_line = std::nullopt;
  TailCause foreign_cause = TailCause::kShowsAnother;
  std::optional<Decimal> foreign_figure = std::nullopt;
  // Each cause found where the file parts again after that line, said beside it.
  std::vector<FurtherCause> further_causes = {};
  // The pages of a file read from its text layer that are scans, read by OCR with it.
  std::vector<int> scanned_pages = {};

  // The document's own checks, then each record's, records in order.
  std::vector<DocCheck> all_checks() const;
  bool operator==(const DocumentResult&) const = default;
};

// What a person is told of a file refused for what follows its close, a sentence made from
// each cause found, the first first: the line read as another document's, the later page
// nothing ties to the document, the figure no sum explains, the payment after it was paid,
// the money left unsettled or the second totals block; a reading the second engine disputed
// as a doubt beside its cause; where no split is offered, that there is none to take. None
// for any other file.
std::optional<std::string> foreign_words(const DocumentResult& result);

struct DispositionResult {
  DocDisposition disposition;
  std::optional<std::string> reason;
  bool operator==(const DispositionResult&) const = default;
};

// The first FAIL or NOT_RUN decides; else any PASS passes; else NO_CONTROLS when
// every check standing aside did so for want of printed figures; else FAILED.
DispositionResult disposition(const std::vector<DocCheck>& checks);

// A printed figure proved against the figure computed from its parts: equal in
// value, no rounding and no tolerance.
DocCheck compare(std::string_view check_id, const std::optional<Decimal>& printed,
                 const std::optional<Decimal>& computed);

}  // namespace documents
}  // namespace cw
