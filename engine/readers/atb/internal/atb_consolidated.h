#pragma once
// The ATB consolidated statement reader's own parts, driven by its tests.
// Page 1 prints the title, the branch box and an overview repeating every account's
// balance; each account follows under its own heading (a deposit account, or a loan
// the reader refuses by name), its four summary lines, then its table, which may end
// on the page where the next account begins; cheque images with their captions come
// last, under a heading printing the account's number. A barcode runs down the left
// margin on the rows' own baselines.
#include <map>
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
#include "engine/readers/atb/atb_consolidated.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"

namespace cw::atb_consolidated {

using Line = std::vector<Word>;
// A page number and one printed line, left to right.
using DocLine = std::pair<int, Line>;
using DocLines = std::vector<DocLine>;
// Why a line from outside an account's own section is attached to it, by word id.
using Tags = std::map<std::string, std::string, std::less<>>;

inline constexpr const MonthMap& MONTHS = MONTHS_TITLE;

// Patterns, matched case-sensitively on a line's normalised text.
const Regex& MONEY();
const Regex& DAY();
const Regex& ACCOUNT();
const Regex& CURRENCY_CODE();
const Regex& FORWARD();
const Regex& CLOSING();
const Regex& DEBITS();
const Regex& CREDITS();
// The summary lines as the first engine reads them (see the source).
const Regex& CLOSING_OCR();
const Regex& DEBITS_OCR();
const Regex& CREDITS_OCR();
const Regex& INSTITUTION();
const Regex& CHEQUE_CAPTION();
const Regex& CHEQUE_HEADING();
const Regex& OVERVIEW_HEADING();

inline constexpr std::string_view DEPOSIT_HEADING = "A summary of Deposit Account";
inline constexpr std::string_view LOAN_HEADING = "A summary of Loan Account";
inline constexpr std::string_view TITLE = "Consolidated Statement";
inline constexpr std::string_view INSTITUTION_NAME = "ATB Financial";

inline constexpr double LEFT_MARGIN = 50.0;
inline constexpr double LINE_TOLERANCE = 2.0;
inline constexpr double LINE_TOLERANCE_OCR = 5.0;
inline constexpr double DATE_COLUMN_SLACK = 6.0;
inline constexpr double CONTINUATION_GAP = 18.0;
inline constexpr int MAX_CONTINUATION = 2;
inline constexpr double CAPTION_LINE_GAP = 12.0;
inline constexpr double DEBIT_CAPTION_LEAD = 10.0;
inline constexpr double SIGN_LEAD = 10.0;
inline constexpr double SIGN_GAP = 6.0;
// A continuation's words may start this little left of the description caption.
inline constexpr double CONTINUATION_INDENT_SLACK = 2.0;
// A word left of a figure may reach this far past the figure's left edge.
inline constexpr double SIGN_OVERLAP = 0.5;
inline constexpr int MAX_PERIOD_DAYS = 365;
inline constexpr std::size_t EARLY_LINES = 40;
inline constexpr std::size_t TITLE_LINES = 12;

inline constexpr std::string_view DATE_RULE = "date.atb_mmm_d_in_period";
inline constexpr std::string_view PERIOD_RULE = "date.atb_mmm_d_yyyy";
inline constexpr std::string_view TEXT_RULE = TEXT_AS_PRINTED;
inline constexpr std::string_view INSTITUTION_RULE = "text.atb_branch_caption";
inline constexpr std::string_view CURRENCY_RULE = "text.atb_currency_code";

inline constexpr std::string_view EXCLUDE_OVERVIEW = "atb.accounts_overview";
inline constexpr std::string_view EXCLUDE_CLOSING_ROW = "atb.table_closing_balance_row";
inline constexpr std::string_view EXCLUDE_CHEQUE_CAPTION = "atb.cheque_image_caption";
inline constexpr std::string_view EXCLUDE_LOAN = "atb.loan_account_not_read";
inline constexpr std::string_view EXCLUDE_UNDATED = "atb.row_not_read_period_longer_than_a_year";

inline constexpr std::string_view ACCOUNT_KIND_NOT_READ = "account_kind_not_read";
inline constexpr std::string_view PERIOD_LONGER_THAN_A_YEAR = "period_longer_than_a_year";
inline constexpr std::string_view NO_ACCOUNT_SECTION = "no_account_section";
inline constexpr std::string_view CHEQUE_CAPTION_ACCOUNT_UNMATCHED = "cheque_caption_account_unmatched";
inline constexpr std::string_view CONTROL_UNREADABLE = "control_unreadable";
inline constexpr std::string_view BALANCE_FORWARD_REPEATED = "balance_forward_repeated";
inline constexpr std::string_view CLOSING_BALANCE_REPEATS_DISAGREE = "closing_balance_repeats_disagree";
inline constexpr std::string_view ROW_BALANCE_UNREADABLE = "row_balance_unreadable";
inline constexpr std::string_view CURRENCY_EVIDENCE_CONFLICT = "currency_evidence_conflict";
inline constexpr std::string_view TRANSACTION_TABLE_NOT_FOUND = "transaction_table_not_found";
inline constexpr std::string_view TABLE_BALANCE_FORWARD_MISSING = "table_balance_forward_missing";
inline constexpr std::string_view TABLE_END_NOT_FOUND = "table_end_not_found";
inline constexpr std::string_view ROW_DATE_UNREADABLE = "row_date_unreadable";

enum class SectionKind { overview, deposit, loan };

inline constexpr std::string_view TAG_BEFORE = "before_first_heading";
inline constexpr std::string_view TAG_OVERVIEW = "overview";
inline constexpr std::string_view TAG_CHEQUE = "cheque_caption";

// One stretch of lines opened by a heading; filled while the document is cut.
struct Section {
  SectionKind kind;
  DocLines lines = {};
  // The 11 digits of the first account number printed with its transit inside it.
  std::optional<std::string> account = std::nullopt;
};

// The line's words joined by one space, white-space runs collapsed.
std::string text(const Line& line);
// Every line of the document, page by page, top first; the barcode margin dropped.
DocLines document_lines(const WordDocument& document);
// The sections in document order, and the positions of the lines ahead of the first heading.
std::pair<std::vector<Section>, std::vector<std::size_t>> sections(const DocLines& lines);

// A table's columns, from its caption line.
struct Columns {
  double date_x0;
  double description_x0;
  double debit_x0;
  double credit_x0;
  double balance_x0;
};
struct MoneyCaptions {
  Word first;
  Word second;
  Word balance;
};
std::optional<MoneyCaptions> money_captions(const Line& line);
// The columns and the currency codes printed under the captions (empty in the
// account's own currency); none for a line that is no caption line.
std::optional<std::pair<Columns, std::vector<Word>>> columns(const Line& line, const Line* previous);
// Every money-shaped word of the line, each preceded by its detached minus.
std::vector<Word> figure_words(const Line& line);
// The balance a figure prints, with its detached minus; the words it occupies either way.
std::pair<std::optional<MoneyValue>, std::vector<Word>> balance(const Line& line, const Word& figure);
std::pair<std::optional<Date>, std::string_view> row_date(std::string_view month, std::string_view day,
                                                          const Date& start, const Date& end);
// The date of groups 1 to 3 of a summary line's match, carried by `words`.
std::optional<DateValue> date(const Match& match, const std::vector<Word>& words);

double detect(const Reader& reader, const WordDocument& document);
bool could_detect(const Reader& reader, const WordDocument& first);

// The distinct pages of the lines, ascending.
std::vector<int> distinct_pages(const DocLines& lines);

// Account label, product and currency as the section prints them.
std::tuple<std::optional<TextValue>, std::optional<TextValue>, std::optional<TextValue>> account_value(
    const DocLines& section_lines);
// The figures of the lines attached to the account from outside its section: excluded
// by the reason their line is attached, or reported.
std::pair<std::vector<Exclusion>, std::vector<ReadFinding>> attached(const Section& section, const DocLines& own,
                                                                    const Tags& tags);
ParsedStatement read_loan(const Section& section, const DocLines& own, const std::optional<TextValue>& institution,
                          const Tags& tags);
ParsedStatement read_deposit(const Section& section, const DocLines& own,
                             const std::optional<TextValue>& institution, const Tags& tags);

std::vector<ParsedStatement> read(const WordDocument& document);

}  // namespace cw::atb_consolidated
