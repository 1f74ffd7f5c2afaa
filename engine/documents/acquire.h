#pragma once
// A document file as acquired: its printed lines in reading order, the route that
// read them, and the word documents of the first and (on the OCR routes) the second,
// independent reading. Pure records and questions about them; nothing is read here.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/documents/model.h"
#include "engine/model/words.h"

namespace cw {
namespace documents {

// Why a file gave no lines.
enum class AcquireRefusal : int { kFileTypeNotSupported = 0, kFileUnreadable = 1, kOcrFailed = 2 };

}  // namespace documents

template <>
struct NameTable<documents::AcquireRefusal> {
  static constexpr std::array<std::pair<documents::AcquireRefusal, std::string_view>, 3> entries = {{
      {documents::AcquireRefusal::kFileTypeNotSupported, "file_type_not_supported"},
      {documents::AcquireRefusal::kFileUnreadable, "file_unreadable"},
      {documents::AcquireRefusal::kOcrFailed, "ocr_failed"},
  }};
};

namespace documents {

// One printed line. Lines of an office document have no words.
struct Line {
  int page;   // from 1; a workbook's sheet number
  int index;  // reading order on its page, from 0
  std::string text;
  std::vector<Word> words;  // left to right
  DocSource source;         // ocr when any word is; else text; docx or xlsx on office files

  // The smallest box holding every word; none without words.
  std::optional<BoundingBox> box() const;
  // Every word confirmed and none recognised by OCR: an OCR word is confirmed only
  // by the second reading, whatever its own flag says.
  bool confirmed() const;
  // Where `raw_text` (the whole line when none) is printed on this line: the words
  // that hold it, or the whole line when no single word does.
  Evidence evidence(std::optional<std::string_view> raw_text = std::nullopt) const;
  bool operator==(const Line&) const = default;
};

struct Acquired {
  std::vector<Line> lines;  // page after page, each page top first
  std::optional<AcquisitionMode> mode;
  int page_count;
  std::optional<AcquireRefusal> refusal = std::nullopt;
  std::vector<std::string> findings = {};
  std::optional<WordDocument> words = std::nullopt;   // the first reading
  std::optional<WordDocument> second = std::nullopt;  // the second OCR reading
  // The pages of a file read from its text layer that are a scan's pictures, read by OCR:
  // their lines stand among the layer's in page order, their words beside the second OCR
  // reading's.
  std::vector<int> scanned_pages = {};

  // Whether one word of the second reading overlapping the value's box holds the
  // value's compact text. False with nothing to compare.
  bool second_read_agrees(const Evidence& evidence) const;
  // Whether the letters and numbers of the second reading's words over the value's
  // box, read left to right, hold the value's, case aside.
  bool second_read_agrees_across(const Evidence& evidence) const;
  // The lines grouped by page, pages ascending; a page without lines has no group.
  std::vector<std::vector<Line>> pages() const;
  // Every line's text joined by line feeds.
  std::string text() const;
  bool operator==(const Acquired&) const = default;
};

// Each page's words grouped into lines, with a tolerance from the page's own word
// heights; each page's lines numbered from 0.
std::vector<Line> lines_of(const WordDocument& document);
std::string lines_text(const std::vector<Line>& lines);

// A reader's answer that the file is not of its kind: no records, and what acquiring
// the file found.
DocumentResult not_this_kind(std::string document_ref, DocumentKind kind, std::string reason,
                             const Acquired& acquired);

}  // namespace documents
}  // namespace cw
