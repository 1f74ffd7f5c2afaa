#pragma once
// TD "Statement of Account" business chequing statements read from their text layer.
// Every transaction page prints its own header line, BALANCE FORWARD line and a
// control box of credit and debit counts and totals; there is no statement summary,
// so the closing balance is the balance printed on the final row.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"
#include "engine/readers/reader.h"
#include "engine/readers/td/td_rules.h"

namespace cw::td_business {

inline constexpr double LINE_TOLERANCE = 2.0;
using td::DATE_RULE;
inline constexpr std::string_view TEXT_RULE = TEXT_AS_PRINTED;
using td::PERIOD_RULE;
inline constexpr std::string_view OCR_MASTHEAD_RULE = "text.ocr_masthead";
inline constexpr const MonthMap& MONTHS = MONTHS_UPPER;

// How far a row date's left edge may lie from the DATE caption's, either way (strictly).
inline constexpr double DATE_COLUMN_SLACK = 15.0;
// The vertical barcode in the left margin never reaches a line.
inline constexpr double LEFT_MARGIN = 40.0;

using td::EXCLUDE_ABOVE_TABLE;
using td::EXCLUDE_FOOTER;
inline constexpr std::string_view EXCLUDE_CHEQUE_CAPTION = "td.cheque_image_caption";


const Regex& PRODUCT();

// One transaction page's column geometry, from that page's own header line.
struct Calibration {
  double credit_x0;
  double date_x0;
  double date_x1;
  double header_y;
};

// A header line's words by their exact text; a later word replaces an earlier one.
using HeaderMap = std::map<std::string, Word>;
using Line = std::vector<Word>;
using Period = std::pair<Date, Date>;

// The mapping when the line holds DESCRIPTION, DEPOSIT/CREDIT and DATE as whole words.
std::optional<HeaderMap> header(const Line& line);
double detect(const WordDocument& document);
ReadIdentity identity(const WordDocument& document);

struct ControlBox {
  std::vector<ReadControl> controls;
  std::vector<Word> used;
  // A count that fits the figure shape but not the count grammar (",5").
  std::optional<ReadFinding> finding = std::nullopt;
};
ControlBox control_box(const std::vector<Line>& lines, std::string_view label, const Calibration& calibration,
                       int page);

struct PageReading {
  std::vector<ReadRow> rows;
  std::vector<ReadControl> controls;
  std::vector<ReadFinding> findings;
  std::vector<Exclusion> excluded;
};
PageReading read_page(const PageWords& page, const std::vector<Line>& lines, const HeaderMap& header,
                      const std::optional<Period>& period, bool first);

std::vector<ParsedStatement> read(const WordDocument& document);

// The text-layer reader instance.
extern const Reader READER;

}  // namespace cw::td_business
