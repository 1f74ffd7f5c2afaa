#pragma once
// What may stand after a document's close and still be the document's own. A document
// prints a small, known world after its total: its own lines again, what ties a later
// page to it (its number, its dates, its registration, a page mark), a card slip's and a
// till's words, a remittance stub's, a reminder's or a delivery confirmation's heading,
// its terms, warranty, notes and thanks, and the money settling its total. Those words
// are a closed list: a line holding any other word, number or date is no line of the
// document's, so a total printed again below it is another document's.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/documents/acquire.h"

namespace cw::documents {

// What a document printed up to its close, which the lines after it are read against.
struct OwnPrint {
  // Its first page's own lines and their columns, as name keys: not a line printed under
  // another party's label ("Bill to", "Ship via", "Customer"), nor a money line.
  std::set<std::string> lines;
  std::set<std::string> names;  // those of them naming its business, as a masthead does
  // The words (as name keys) of its own business's name, its title and its number's label.
  std::set<std::string> words;
  std::set<std::string> numbers;   // the numbers it printed, as compared
  std::set<std::string> accounts;  // the account or customer numbers its first page printed
  std::set<Date> dates;            // every date it printed
  std::vector<std::string> registrations;
};

// From the document's lines up to its close, its first page's first, with the numbers
// and registrations its pages printed up to there.
OwnPrint own_print(const std::vector<Line>& lines, std::set<std::string> numbers,
                   std::vector<std::string> registrations);

// Reads the lines after a close, in reading order: a remittance label alone on its line
// ("Remit To:") passes the name and address printed under it.
struct AfterClose {
  int under_remit_label = 0;    // how many more lines may be the name and address remitted to
  int numbered_page = 0;        // the page on which a line after the close printed its own number
  bool numbered = false;        // a line after the close printed its own number
  bool paid_elsewhere = false;  // a remittance label named a payee the document does not
  bool own_dated = false;       // a line after the close printed a date of the document's
  bool own_named = false;       // a line after the close printed its business's name
  // The references a slip or a till printed after the close, by their label's kind.
  std::map<std::string, std::string> references;
  // A second authorisation or reference under one label: another transaction printed its
  // slip, whatever stands round it.
  bool another_transaction = false;
  // Whether the line is the document's own or one a document prints after its total. The
  // line's money figures are passed over: its money is the caller's to judge.
  bool explained(const Line& line, const OwnPrint& own);
};

// Whether the text is a remittance label alone ("Remit To:"): the lines under it name the
// payee and its address, the document's own business or its parent company.
bool payee_below(std::string_view text);

// Whether the text names a card ("VISA CREDIT"): "credit" there is the card's kind, no
// credit.
bool names_card(std::string_view text);

// Whether a word (one piece of a name key) is among those a document prints after its
// total: the closed list.
bool closing_word(std::string_view key);

}  // namespace cw::documents
