#pragma once
// What may stand after a document's close and still be the document's own. Each line is
// read by what it is: its own line again, a heading or a slip's standing line of the
// closed list, a sentence of its terms or notes naming nothing of another, a label of
// the closed list with its value (its number, dates, registration, account, a blank to
// fill, one transaction's codes), money settling its total, its own contact, or the name
// and address under a remittance label. Any other line is another document's, and a
// total printed again below it is that document's.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/documents/acquire.h"
#include "engine/documents/closing_lines.h"

namespace cw::documents {

// What a document printed up to its close, which the lines after it are read against.
struct OwnPrint {
  // Its first page's own lines and their columns, as name keys: not a line printed under
  // another party's label ("Bill to", "Service location", any label not its own), nor a
  // money line.
  std::set<std::string> lines;
  std::set<std::string> names;  // those of them naming its business, as a masthead does
  // The words (as name keys) of its own business's name, its title and its number's label.
  std::set<std::string> words;
  std::set<std::string> numbers;   // the numbers it printed, as compared
  std::set<std::string> accounts;  // the account or customer numbers its first page printed
  std::set<Date> dates;            // every date it printed
  std::vector<std::string> registrations;
  std::set<std::string> provincial;  // the provincial registrations it printed, as digits
  // The party its first page bills under its label ("Bill To: Harbourline Renovations
  // Ltd."), with its address, as name keys: whom a stub may name as its customer.
  std::set<std::string> parties;
  std::set<std::string> phones;     // its own phones' ten digits
  std::set<std::string> addresses;  // its own e-mail and web addresses, lower case
  // The codes of its own transaction it printed up to its close, by what each is (its
  // till, table, server, card, a count of its items): one value each.
  std::map<std::string, std::string> codes;
  std::set<int> times;  // the times of day it printed up to its close, in minutes
  // The runs of digits it printed up to its close outside its money, without thousands'
  // commas or leading zeros: the figures a later line may print again as its own.
  std::set<std::string> figures;
  std::optional<std::string> store;  // the store number its masthead printed ("#214"), as a figure
  // What a till may print as the count of its items: its item lines, those priced, or their
  // quantities where a line prints one ("2 Glasses of wine"). None where its items were not read.
  std::set<std::string> item_counts;
  // The vehicles, units or rooms it was for ("Unit 17 - 2019 Ford Transit"), as figures.
  std::set<std::string> units;
  std::set<Date> due_dates;  // the dates it printed under a due date's label
  bool dollars_us = false;   // it printed its money as US dollars
  // Its first page's lines naming it (its masthead, its title, its number's label), as
  // name keys: a name inside its sentences must be one of them, or a piece of one.
  std::set<std::string> name_lines;
};

// The units, vehicles or rooms the text names by number ("Unit 17", "VEHICLE #4", "Room 612"),
// as figures.
std::vector<std::string> units_of(std::string_view text);

// The runs of digits the text prints outside its money, as compared: without thousands'
// commas or leading zeros ("#0214" and "214" alike).
std::vector<std::string> figures_of(std::string_view text);

// From the document's lines up to its close, its first page's first, with the numbers
// and registrations its pages printed up to there.
OwnPrint own_print(const std::vector<Line>& lines, std::set<std::string> numbers,
                   std::vector<std::string> registrations);

// Reads the lines after a close, in reading order: a remittance label alone on its line
// ("Remit To:") passes the name and address printed under it.
struct AfterClose {
  int under_remit_label = 0;    // how many more lines may be the name and address remitted to
  int party_lines = 0;          // how many more lines may be the address of the party it bills
  int numbered_page = 0;        // the page on which a line after the close printed its own number
  bool numbered = false;        // a line after the close printed its own number
  bool paid_elsewhere = false;  // a remittance label named a payee the document does not
  bool own_dated = false;       // a line after the close printed a date of the document's
  bool own_named = false;       // a line after the close printed its business's name
  // The codes of the one transaction a slip prints after the close, by what each is: its
  // card, approval, reference, terminal, batch, entry method.
  std::map<std::string, std::string> codes;
  // A second value of one of them: another transaction printed its slip, whatever stands
  // round it.
  bool another_transaction = false;
  // The money since the close stands part paid: the next tender's slip prints a card and an
  // approval of its own.
  bool next_tender = false;
  // A tender paid more of a bill part paid: its slip's approval is to come.
  void next_slip();
  // The approvals of the slips before the one now read: one printed again under a later
  // slip is that earlier transaction's, which paid nothing more.
  std::set<std::string, std::less<>> earlier_approvals;
  // Each slip's card and network by its approval: a recap line printing them together again is
  // that slip's.
  std::map<std::string, std::map<std::string, std::string>> slips;
  // A transfer paid it ("PAID BY E-TRANSFER 46.23"): its reference below is the transfer's, as
  // a slip's codes are a card's.
  bool transfer_paid = false;
  // A card processor was named with no card or approval printed yet: no money is its own
  // until the slip shows one.
  bool processor_unproven = false;
  // A card processor's name was printed: the slip's terminal and merchant codes follow it.
  bool processor_named = false;
  // The due date a bill printed only below its amount due, its own from then on.
  std::optional<Date> due_below;
  // A line after the close tied what follows to the document: its number, its own line or
  // contact, a heading of the list, a slip's code, a remittance label. Sentences, money's
  // labels and the party it bills tie nothing: its total printed again needs a tie.
  bool tied = false;
  // Notes, before the lines of a page after the close are read, whether any of them prints
  // the document's own number: a date on that page may be a stub's or a reminder's.
  void read_page(const std::vector<Line>& lines, const OwnPrint& own);
  // Whether the line is the document's own or one a document prints after its total. The
  // line's money figures are passed over: its money is the caller's to judge.
  bool explained(const Line& line, const OwnPrint& own);
};

// Whether a money line's words, its figure settling the document's total, name nothing of
// another document: no document's number but its own (or what money applied refers to), no
// business but its own, no currency it never printed. A payment's, a deposit's or a gift
// card's words are then its own, whatever else they say of the money.
bool money_words_own(const Line& line, const OwnPrint& own);
// Whether a line prints another document's own number ("Late fee - Invoice 20388"), not
// what money applied refers to.
bool numbers_another(const Line& line, const OwnPrint& own);

// Whether the text begins with a remittance label ("Remit To:", "Mail payments to: ...").
bool remits(std::string_view text);

// Whether the text is a remittance label alone ("Remit To:"): the lines under it name the
// payee and its address, the document's own business or its parent company.
bool payee_below(std::string_view text);

// Whether the text names a card ("VISA CREDIT"): "credit" there is the card's kind, no
// credit.
bool names_card(std::string_view text);

}  // namespace cw::documents
