// The two instances and detection: four page-1 marks, the bank's legal name on some
// printed line, and a masthead naming no other institution.
#include "engine/readers/scotia/scotia_business_account.h"

#include "engine/model/masthead.h"
#include "engine/readers/scotia/internal/scotia_business_account.h"

namespace cw::scotia_business {
namespace {

// Scores how far a document matches this layout and wires that score, with the parsing function,
// into two reader objects that differ in id, accepted acquisitions, support status and line
// tolerance. Full detection first applies the tests that force a zero, then counts the page-1
// marks; the first-page check needs only the acquisition and the count. This key is both the
// readers' institution and the one masthead result that does not rule a document out.
constexpr std::string_view kInstitution = "scotiabank";

// A label that names no acquisition gives false, not an error.
bool declares(const std::set<Acquisition>& acquisitions, std::string_view acquisition) {
  const std::optional<Acquisition> route = from_name<Acquisition>(acquisition);
  return route && acquisitions.contains(*route);
}

}  // namespace

// Needs at least one page, because front() on an empty vector is undefined; both callers test for
// that first. A mark found on several lines still counts once.
int page_one_marks(const WordDocument& document, double tolerance) {
  const Lines lines = rows_by_y(document.pages.front().words, tolerance);
  const bool identity = !find(lines, IDENTITY_CAPTIONS).empty();
  // The whole line must equal the heading, so one extra word on the same row loses this mark.
  const bool heading =
      std::any_of(lines.begin(), lines.end(), [](const Line& line) { return line_text(line) == SUMMARY_HEADING; });
  const bool box = !find(lines, BOX_CAPTION_TEXTS).empty();
  const bool table = !find(lines, TABLE_CAPTIONS).empty();
  return static_cast<int>(identity) + static_cast<int>(heading) + static_cast<int>(box) + static_cast<int>(table);
}

double detect(const WordDocument& document, const std::set<Acquisition>& acquisitions, double tolerance,
              const Regex& legal_name) {
  if (document.pages.empty() || !declares(acquisitions, document.acquisition)) return 0.0;
  bool named = false;
  for (const PageWords& page : document.pages) {
    for (const std::vector<const Word*>& line : row_views_by_y(page.words, tolerance)) {
      if (legal_name.search(line_text(line))) {
        named = true;
        break;
      }
    }
    if (named) break;
  }
  if (!named) return 0.0;
  for (const Line& line : rows_by_y(masthead_words(document))) {
    const std::optional<std::string> key = institution_in(line_text(line));
    // A line naming no known institution is neutral; a different one forces zero even when all
    // four marks are present.
    if (key && *key != kInstitution) return 0.0;
  }
  // Three marks of four give 0.75.
  return static_cast<double>(page_one_marks(document, tolerance)) / PAGE_ONE_MARKS;
}

// Skips the legal name and masthead tests, so a name printed only on a later page does not rule
// the document out here, and true does not promise a nonzero score from detect.
bool could_detect(const WordDocument& first, const std::set<Acquisition>& acquisitions, double tolerance) {
  if (first.pages.empty() || !declares(acquisitions, first.acquisition)) return false;
  return static_cast<double>(page_one_marks(first, tolerance)) / PAGE_ONE_MARKS >= DETECTION_THRESHOLD;
}

ScotiaBusinessAccount::ScotiaBusinessAccount(std::string reader_id, std::set<Acquisition> acquisitions,
                                             SupportStatus status, double line_tolerance)
    : Reader{.id = std::move(reader_id),
             .institution = std::string(kInstitution),
             .doc_kind = DocKind::kBankStatement,
             .status = status,
             .acquisitions = acquisitions,
             .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits,
                                   ControlId::kTotalCredits, ControlId::kDebitCount, ControlId::kCreditCount},
             .page_controls = true,
             .period_join = PeriodJoin::kSameDay,
             .masthead_ocr = true,
             .detect = nullptr,
             .read = [line_tolerance](const WordDocument& document) { return scotia_business::read(document, line_tolerance); },
             .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = mm_dd_yyyy, .place = place_in_period},
             .detect_pages = 1,
             .could_detect = [acquisitions, line_tolerance](const WordDocument& first) {
               return scotia_business::could_detect(first, acquisitions, line_tolerance);
             }},
      tolerance(line_tolerance),
      // Only the text layer's exact spacing earns the strict pattern.
      legal_name(line_tolerance == LINE_TOLERANCE ? &LEGAL_NAME() : &LEGAL_NAME_OCR()) {
  // Assigned in the body because it needs legal_name, which is initialized after the Reader base.
  // The captures are copies, so the function does not refer back to this object.
  detect = [acquisitions, line_tolerance, pattern = legal_name](const WordDocument& document) {
    return scotia_business::detect(document, acquisitions, line_tolerance, *pattern);
  };
}

const ScotiaBusinessAccount READER("scotia-business-account-statement-text-g1",
                                   {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
                                   SupportStatus::kSupported, LINE_TOLERANCE);
// The tolerance also picks the name pattern: 5.0 differs from LINE_TOLERANCE, so this instance
// searches with LEGAL_NAME_OCR().
const ScotiaBusinessAccount OCR_READER("scotia-business-account-statement-ocr-g1", {Acquisition::kOcr},
                                       SupportStatus::kExperimental, LINE_TOLERANCE_OCR);

}  // namespace cw::scotia_business
