// One walk over every page cuts the document into account sections: a heading, the
// detail lines up to its captions, and the table under them, page by page. The walk's
// state (a section waiting for its captions, or one whose table is open) carries over
// page breaks, so a heading at the foot of a page finds its captions on the next.
#include <algorithm>
#include <cctype>

#include "engine/core/unicode.h"
#include "engine/readers/connectfirst/internal/connectfirst_member.h"
#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"

namespace cw::connectfirst_member {
namespace {

// Records the words as this section's own. read() consults the set when it gathers the figures of
// the other sections, so each line a section takes must be claimed.
void claim(Section& section, const Line& line) {
  for (const Word& word : line) section.words.insert(word.word_id);
}

// Steps by whole UTF-8 code points, so accented letters count as letters. Empty text passes.
bool all_letters(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto [code_point, length] = decode_utf8(text, pos);
    if (!is_alpha(code_point)) return false;
    pos += length;
  }
  return true;
}

}  // namespace

// The money check keeps out a summary line that prints an account number and its balance: the
// twelve digits alone would make it a heading and open a false section.
bool heading_line(const Line& line) {
  if (line.empty() || line.front().x0 >= HEADING_MAX_X0) return false;
  if (std::any_of(line.begin(), line.end(), [](const Word& word) { return is_money_shaped(word.text); })) return false;
  return search(line, patterns().heading).has_value();
}

// Heights fall down the page, so the gap is the upper line's y0 less the lower one's. A first
// table row does not pass: its date and description start left of the amount zone, and its figures
// are not letters.
bool caption_second_line(const Line& line, const Line& header_line, const Columns& columns) {
  if (header_line.front().y0 - line.front().y0 > CAPTION_LINE_GAP) return false;
  if (std::any_of(line.begin(), line.end(), [&](const Word& word) { return word.x0 < columns.amount_zone_x0; }))
    return false;
  return all_letters(compact_text(line));
}

// Despite the name, everything left of the amount zone must equal the label. A date in front of
// "Total Credits" therefore makes the answer false.
bool starts(const Line& line, const Columns& columns, std::string_view label) {
  Line left;
  std::copy_if(line.begin(), line.end(), std::back_inserter(left),
               [&](const Word& word) { return word.x1 <= columns.amount_zone_x0; });
  return !left.empty() && compact_text(left) == label;
}

// Gives one exclusion or none. A result that is not empty also tells hold_summary that the line
// has at least two words, which it relies on when it cuts the last two off.
std::vector<Exclusion> leader_figures(const Line& line) {
  std::vector<Exclusion> out;
  if (line.size() < 2) return out;
  const Word& leader = line[line.size() - 2];
  const Word& last = line.back();
  if (patterns().leader.match(compact_text({leader})) && patterns().figure.match(last.text))
    out.emplace_back(last, std::string(EXCLUDE_LEADER));
  return out;
}

// Caption lines are claimed but not stored, so they are absent here. A section without a heading
// contributes an empty first line, which callers must accept.
std::vector<Line> section_lines(const Section& section) {
  std::vector<Line> out = {section.heading};
  out.insert(out.end(), section.details.begin(), section.details.end());
  for (const Segment& segment : section.segments) out.insert(out.end(), segment.table.begin(), segment.table.end());
  return out;
}

std::vector<Word> figure_words(const std::vector<Line>& lines) {
  std::vector<Word> out;
  for (const Line& line : lines) {
    std::copy_if(line.begin(), line.end(), std::back_inserter(out),
                 [](const Word& word) { return is_money_shaped(word.text); });
  }
  return out;
}

Walk sections(const WordDocument& document) {
  Walk walk;
  // The section whose table is open, and the one waiting for its captions, by
  // position; at most one of them is set.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Positions rather than pointers, because adding to walk.sections may move its elements.
  std::size_t open = kNone;
  std::size_t waiting = kNone;
  for (const PageWords& page : document.pages) {
    const std::vector<Line> lines = rows_by_y(page.words, LINE_TOLERANCE);
    std::size_t index = 0;
    while (index < lines.size()) {
      const Line& line = lines[index];
      const std::vector<Exclusion> leaders = leader_figures(line);
      walk.leaders.insert(walk.leaders.end(), leaders.begin(), leaders.end());
      if (heading_line(line)) {
        if (open != kNone) {
          // The table was still open, so neither its Total Credits row nor a no-activity line was
          // seen. The section keeps its rows and carries the finding.
          walk.sections[open].findings.push_back(ReadFinding{.reason = "section_not_closed", .page = page.number});
          open = kNone;
        }
        Section section{.heading = line, .account = search(line, patterns().heading)->match.str(1)};
        claim(section, line);
        walk.sections.push_back(std::move(section));
        // A section already waiting is dropped from the wait here. Its has_table stays false, and
        // refused() then turns it down.
        waiting = walk.sections.size() - 1;
        ++index;
        continue;
      }
      const std::optional<Columns> columns = header(line);
      if (!columns) {
        // The no-activity line can stand apart from the table, for instance beyond TABLE_GAP. It
        // becomes a segment of its own with the columns of the one before; that one exists because
        // a section is opened only after a segment is stored.
        if (open != kNone && compact_text(line) == NO_ACTIVITY) {
          Section& section = walk.sections[open];
          section.segments.push_back(
              Segment{.page = page.number, .columns = section.segments.back().columns, .table = {line}});
          claim(section, line);
          section.closed = true;
          open = kNone;
        } else if (waiting != kNone && line.front().y0 >= FOOTER_Y) {
          walk.sections[waiting].details.push_back(line);
          claim(walk.sections[waiting], line);
        }
        ++index;
        continue;
      }
      std::size_t chosen;
      if (waiting != kNone) {
        chosen = waiting;
        waiting = kNone;
      } else if (open != kNone) {
        chosen = open;
      } else {
        walk.loose.push_back(ReadFinding{.reason = "continuation_without_section", .page = page.number});
        // The rows are still read, under a section with no heading and no account, instead of
        // being lost or added to a closed section.
        walk.sections.push_back(Section{.heading = {}, .account = ""});
        chosen = walk.sections.size() - 1;
      }
      Section& section = walk.sections[chosen];
      section.has_table = true;
      claim(section, line);
      ++index;
      if (index < lines.size() && caption_second_line(lines[index], line, *columns)) {
        claim(section, lines[index]);
        ++index;
      }
      // The first gap is measured from the caption line even when a second caption line was
      // skipped, so TABLE_GAP has to span both.
      double previous_y = line.front().y0;
      std::vector<Line> table;
      while (index < lines.size()) {
        const Line& row = lines[index];
        const double y0 = row.front().y0;
        const bool no_activity = compact_text(row) == NO_ACTIVITY;
        // The line that ends the table is not consumed; the outer loop looks at it again and may
        // find a heading, new captions or a no-activity line. That last one may start further
        // right than other table lines.
        if (y0 < FOOTER_Y || previous_y - y0 > TABLE_GAP || header(row) || heading_line(row) ||
            (row.front().x0 > columns->description_x0 + TABLE_LINE_MAX_INDENT && !no_activity))
          break;
        table.push_back(row);
        claim(section, row);
        previous_y = y0;
        ++index;
        // The closing line is already in the table at this point, so read_table sees it. Total
        // Debits does not end the table.
        if (no_activity || starts(row, *columns, TOTAL_CREDITS_LABEL)) {
          section.closed = true;
          break;
        }
      }
      // Stored even when the table is empty, so an open section always has a last segment.
      section.segments.push_back(Segment{.page = page.number, .columns = *columns, .table = std::move(table)});
      open = section.closed ? kNone : chosen;
    }
  }
  if (open != kNone) walk.sections[open].findings.push_back(ReadFinding{.reason = "section_not_closed"});
  return walk;
}

}  // namespace cw::connectfirst_member
