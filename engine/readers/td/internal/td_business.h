#pragma once
// The TD business chequing text-layer reader's own parts, driven by its tests.
// TD "Statement of Account" business chequing statements read from their text layer.
// Every transaction page prints its own header line, BALANCE FORWARD line and a
// control box of credit and debit counts and totals; there is no statement summary,
// so the closing balance is the balance printed on the final row.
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
#include "engine/readers/kit/reading.h"
#include "engine/readers/reader.h"
#include "engine/readers/td/td_business.h"
#include "engine/readers/td/internal/td_business_layout.h"

namespace cw::td_business {

inline constexpr double LINE_TOLERANCE = 2.0;

// How far a row date's left edge may lie from the DATE caption's, either way (strictly).
inline constexpr double DATE_COLUMN_SLACK = 15.0;
// The vertical barcode in the left margin never reaches a line.
inline constexpr double LEFT_MARGIN = 40.0;

inline constexpr std::string_view EXCLUDE_CHEQUE_CAPTION = "td.cheque_image_caption";

// One transaction page's column geometry, from that page's own header line.
struct Calibration {
  double credit_x0;
  double date_x0;
  double date_x1;
  double header_y;
};

using Line = std::vector<Word>;
using Period = std::pair<Date, Date>;

// The page's columns when the line holds DESCRIPTION, DEPOSIT/CREDIT and DATE as whole words.
std::optional<Calibration> header(const Line& line);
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

using PageReading = reader_kit::Reading;
// One transaction page read into `reading`; `first` when it is the statement's first.
void read_page(const PageWords& page, const std::vector<Line>& lines, const Calibration& columns,
               const std::optional<Period>& period, bool first, reader_kit::Reading& reading);
PageReading read_page(const PageWords& page, const std::vector<Line>& lines, const Calibration& columns,
                      const std::optional<Period>& period, bool first);

std::vector<ParsedStatement> read(const WordDocument& document);

}  // namespace cw::td_business
