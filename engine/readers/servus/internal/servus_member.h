#pragma once
// The Servus member statement reader's own parts, driven by its tests.
// Page 1 prints the period end and the member number beside the logo (the institution
// is printed only as a logo); each account is a section: a heading (a product name with
// "#" and the account's number, or a share account's name), an optional details box and
// a table under its header, ended by a Total line. A section running onto a later page
// repeats its heading with "(continued)" and its header.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"
#include "engine/readers/servus/servus_member.h"

namespace cw::servus_member {

using Line = std::vector<Word>;

inline constexpr const MonthMap& FULL_MONTHS = MONTHS_FULL;
inline constexpr const MonthMap& MONTHS = MONTHS_TITLE;

const Regex& PERIOD_END();
const Regex& MEMBER();
const Regex& SUFFIX();
const Regex& ROW_DATE();
const Regex& FIGURE();
const Regex& ISO_DATE();
const Regex& CHEQUE_LABEL();
const Regex& CAPTION_FIGURE();
// The logo's name at the start of a word, in any case.
bool institution_word(std::string_view text);

inline constexpr std::string_view DEPOSIT_HEADER = "DateDescriptionWithdrawals($)Deposits($)Balance($)";
inline constexpr std::string_view LOAN_HEADER = "DateDescriptionPrincipal($)Interest($)Balance($)";
inline constexpr std::string_view CONTINUED = "(continued)";
inline constexpr double LINE_TOLERANCE = 2.0;
inline constexpr double LINE_TOLERANCE_OCR = 5.0;
inline constexpr double COLUMN_SLACK = 10.0;
inline constexpr double AMOUNT_ZONE_LEAD = 20.0;
inline constexpr double HEADING_MAX_X0 = 60.0;
inline constexpr double TABLE_GAP = 30.0;
inline constexpr std::string_view NOTICE_PREFIX = "YourtotalServusCreditUnion";
inline constexpr double LOGO_BAND = 0.1;
inline constexpr double FOOTER_Y = 80.0;
// The summary of balances' last line, their sum, compacted.
inline constexpr std::string_view SUMMARY_TOTAL = "Total";
// A description (or a Total label) may start this little left of its caption.
inline constexpr double DESCRIPTION_SLACK = 2.0;

inline constexpr std::string_view DATE_RULE = "date.servus_mmm_d_in_period";
inline constexpr std::string_view PERIOD_RULE = "date.servus_month_d_yyyy";
inline constexpr std::string_view TEXT_RULE = TEXT_AS_PRINTED;
inline constexpr std::string_view OCR_MASTHEAD_RULE = "text.ocr_masthead";
inline constexpr std::string_view INSTITUTION_NAME = "Servus";

inline constexpr std::string_view EXCLUDE_DETAILS = "servus.account_details_box";
inline constexpr std::string_view EXCLUDE_SUMMARY = "servus.balance_summary";
inline constexpr std::string_view EXCLUDE_UNREAD_LINE = "servus.line_this_statement_did_not_read";
inline constexpr std::string_view EXCLUDE_LOAN = "servus.loan_section_not_read";
inline constexpr std::string_view EXCLUDE_NOTICE = "servus.figure_in_notice_sentence";
inline constexpr std::string_view EXCLUDE_CHEQUE_CAPTION = "servus.cheque_image_caption";
// The balance a Total line may print beside its two totals: read by no value.
inline constexpr std::string_view EXCLUDE_TOTAL_BALANCE = "servus.total_line_balance";
inline constexpr std::string_view ACCRUED_INTEREST = "Accrued Interest";

enum class TableKind { deposit, loan };

struct Columns {
  TableKind kind;
  double description_x0;
  double amount_zone_x0;
  double out_x1;
  double in_x1;
  double balance_x1;
};

struct Segment {
  int page;
  Columns columns;
  std::vector<Line> lines;
};

struct Section {
  Line heading = {};
  TableKind kind = TableKind::deposit;
  std::set<SharedText> words = {};
  std::vector<Segment> segments = {};
  std::vector<Line> details = {};
  bool closed = false;
  std::vector<ReadFinding> findings = {};
};

struct Reading {
  std::vector<ReadRow> rows = {};
  std::vector<ReadControl> controls = {};
  std::vector<ReadFinding> findings = {};
  std::optional<DateValue> opening_date = std::nullopt;
  std::optional<MoneyValue> opening = std::nullopt;
  bool closing_labelled = false;
  // The Total line's balance figure, read by no value.
  std::vector<Word> total_balance = {};
};

double tolerance(const WordDocument& document);
std::optional<Columns> header(const Line& line);
double detect(const Reader& reader, const WordDocument& document);

// The input cut where the printed period end or member number changes.
std::vector<std::vector<PageWords>> statement_pages(const WordDocument& document);
std::pair<std::optional<DateValue>, std::optional<TextValue>> page_identity(const WordDocument& document,
                                                                              std::vector<ReadFinding>& findings);

struct Sectioning {
  std::vector<Section> sections;
  std::vector<Exclusion> summary;
  std::vector<ReadFinding> loose;
  // The accounts the summary of balances names, with the page it stands on.
  std::vector<std::pair<int, std::string>> listed = {};
};
Sectioning sections(const WordDocument& document);
std::optional<std::size_t> heading_index(const std::vector<Line>& candidates);

std::vector<Line> section_lines(const Section& section);
ParsedStatement statement(const Section& section, const WordDocument& document,
                          const std::optional<TextValue>& institution, const std::optional<TextValue>& member,
                          const std::optional<DateValue>& period_end, const std::vector<ReadFinding>& common,
                          const std::vector<Exclusion>& excluded);
void close(Reading& reading);

void read_table(int page, const Columns& columns, const std::vector<Line>& table,
                const std::optional<DateValue>& period_end, Reading& reading);
std::optional<Date> row_date(const Word& word, const std::optional<DateValue>& period_end);
bool is_totals(const Line& line, const Columns& columns);

std::vector<Word> figure_words(const std::vector<Line>& lines);
std::vector<Exclusion> details_exclusions(const Section& section);
std::vector<Exclusion> cheque_captions(const Line& line);
bool is_notice(const Line& line);
bool summary_caption(const Line& line);
// One line of the summary of balances: the account it names (whitespace removed) and
// its figures.
struct SummaryLine {
  std::string account;
  std::vector<Word> figures;
};
std::vector<SummaryLine> summary_lines(const Line& caption, const std::vector<Line>& below);
std::vector<Exclusion> summary_exclusions(const Line& caption, const std::vector<Line>& below);

std::vector<ParsedStatement> read_one(const WordDocument& document);
std::vector<ParsedStatement> read(const WordDocument& document);

}  // namespace cw::servus_member
