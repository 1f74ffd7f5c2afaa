/*
 * Matches a stored document to one of the supplier records given, by a printed registration number
 * or by names found on its head lines. identify pulls both kinds of evidence out of the JSON
 * through printed_number and head_lines, then works down a ladder of cases where the first that
 * applies returns. Notes gathered on the way down travel with whichever result is returned. Name
 * comparison rests on name_key, which usable_name and name_on_line share, so a change to the key
 * form shifts both. No state is kept between calls except constants built on first use.
 */
#include "engine/documents/suppliers.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/documents/registration.h"

namespace cw::documents {
namespace {

const Regex& not_key_characters() {
  static const Regex pattern("[^A-Z0-9]+");
  return pattern;
}

// An array member, or an empty array for an absent or null one.
const Json& array_member(const Json& object, const char* key) {
  // Static because the function returns a reference, which must outlive the call.
  static const Json empty = Json::array();
  if (!object.is_object()) return empty;
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return empty;
  if (!found->is_array()) throw InvalidValue(std::string("\"") + key + "\" is not an array");
  return *found;
}

int integer_member(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) {
    throw InvalidValue(std::string("head line without an integer \"") + key + "\"");
  }
  return found->get<int>();
}

// An absent flag counts as confirmed; only an explicit false withholds confirmation.
bool confirmed_member(const Json& object) {
  const auto found = object.find("confirmed");
  if (found == object.end()) return true;
  if (!found->is_boolean()) throw InvalidValue("\"confirmed\" is not a boolean");
  return found->get<bool>();
}

}  // namespace

// Decomposing first splits an accented letter into its base and a combining mark, so dropping the
// marks leaves a plain letter. "Café & Fils Ltd." becomes "CAFE AND FILS LTD".
std::string name_key(std::string_view text) {
  std::string stripped;
  const std::string decomposed = nfkd(text);
  for (std::size_t pos = 0; pos < decomposed.size();) {
    const auto [c, length] = decode_utf8(decomposed, pos);
    if (combining_class(c) == 0) stripped.append(decomposed, pos, length);
    pos += length;
  }
  std::string upper = to_upper(stripped);
  std::string with_and;
  // The ampersand has to be spelled out before the replacement below, which would turn it into a
  // blank and leave "A&B" and "A and B" with different keys.
  for (const char c : upper) {
    if (c == '&') {
      with_and += " AND ";
    } else {
      with_and += c;
    }
  }
  const std::string spaced = not_key_characters().replace(with_and, " ");
  std::string key;
  for (const std::string& piece : split_whitespace(spaced)) key += (key.empty() ? "" : " ") + piece;
  return key;
}

// The upper limit counts code points of the stripped text, the lower one counts key characters
// without blanks. "A&B" passes with the five of "A AND B"; "A1" is too short and "123" has no
// letter.
bool usable_name(std::string_view text) {
  if (code_point_count(strip(text)) > MAX_NAME_LENGTH) return false;
  const std::string key = name_key(text);
  const std::size_t characters =
      static_cast<std::size_t>(std::count_if(key.begin(), key.end(), [](char c) { return c != ' '; }));
  const bool letter = std::any_of(key.begin(), key.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  return characters >= MIN_NAME_CHARACTERS && letter;
}

bool name_on_line(std::string_view name, std::string_view line_text) {
  const std::string key = name_key(name);
  if (key.empty()) return false;
  // The blanks around both keys force whole-word matches: "ACE" is found in "ACE TOOLS" but not in
  // "PALACE TOOLS".
  return (" " + name_key(line_text) + " ").find(" " + key + " ") != std::string::npos;
}

PrintedNumber printed_number(const Json& document) {
  for (const Json& record : array_member(document, "records")) {
    for (const Json& value : array_member(record, "values")) {
      if (!value.is_object()) continue;
      const auto name = value.find("name");
      const auto text = value.find("value");
      if (name == value.end() || *name != "registration_number") continue;
      if (text == value.end() || !text->is_string() || text->get<std::string>().empty()) continue;
      const auto evidence = value.find("evidence");
      // Missing evidence is a format error, not an unconfirmed number. It is checked only for the
      // value about to be returned.
      if (evidence == value.end() || !evidence->is_object()) {
        throw InvalidValue("registration number without evidence");
      }
      return PrintedNumber{text->get<std::string>(), confirmed_member(*evidence)};
    }
  }
  return PrintedNumber{std::nullopt, false};
}

std::vector<HeadLine> head_lines(const Json& document) {
  std::vector<HeadLine> lines;
  for (const Json& entry : array_member(document, "head_lines")) {
    if (!entry.is_object()) throw InvalidValue("head line is not an object");
    const auto text = entry.find("text");
    if (text == entry.end() || !text->is_string()) throw InvalidValue("head line without \"text\"");
    lines.push_back(HeadLine{integer_member(entry, "page"), integer_member(entry, "line"), text->get<std::string>(),
                             confirmed_member(entry)});
  }
  return lines;
}

Identification identify(const Json& document, const std::vector<Supplier>& suppliers) {
  std::vector<IdentificationNote> notes;
  const PrintedNumber printed = printed_number(document);
  std::vector<HeadLine> kept;
  for (HeadLine& line : head_lines(document)) {
    // Names count only from confirmed lines of page 1.
    if (line.page == 1 && line.confirmed) kept.push_back(std::move(line));
  }
  // Holds pointers into suppliers and kept, so kept must not grow or be reordered from here on.
  std::vector<std::pair<const Supplier*, const HeadLine*>> named;
  for (const Supplier& supplier : suppliers) {
    const auto found = std::find_if(
        kept.begin(), kept.end(), [&supplier](const HeadLine& line) { return name_on_line(supplier.name, line.text); });
    if (found != kept.end()) named.emplace_back(&supplier, &*found);
  }
  std::optional<std::string> number = printed.number;
  // An unconfirmed number is dropped, leaving the decision to the names as if none were printed,
  // except for the note.
  if (number && !printed.confirmed) {
    notes.push_back(IdentificationNote::kRegistrationNumberNotConfirmed);
    number.reset();
  }
  const auto named_ids = [&named] {
    std::vector<std::string> ids;
    for (const auto& [supplier, line] : named) ids.push_back(supplier->id);
    return ids;
  };
  if (number) {
    std::vector<const Supplier*> holders;
    for (const Supplier& supplier : suppliers) {
      if (supplier.registration && !supplier.registration->empty() &&
          same_registration(*supplier.registration, *number)) {
        holders.push_back(&supplier);
      }
    }
    // A name on the page does not break a tie between holders of the same number.
    if (holders.size() >= 2) {
      std::vector<std::string> ids;
      for (const Supplier* holder : holders) ids.push_back(holder->id);
      return Identification{
          .supplier_id = std::nullopt, .basis = IdentificationBasis::kAmbiguous, .candidates = ids, .notes = notes};
    }
    if (holders.size() == 1) {
      // The number still decides when another supplier is named; the note records the conflict.
      const bool other_named = std::any_of(named.begin(), named.end(),
                                           [&](const auto& entry) { return entry.first->id != holders.front()->id; });
      if (other_named) notes.push_back(IdentificationNote::kNameMatchesOtherSupplier);
      return Identification{
          .supplier_id = holders.front()->id, .basis = IdentificationBasis::kRegistrationNumber, .notes = notes};
    }
  }
  // Reached with no confirmed number, or with one that no record holds.
  if (named.size() >= 2) {
    return Identification{.supplier_id = std::nullopt,
                          .basis = IdentificationBasis::kAmbiguous,
                          .candidates = named_ids(),
                          .notes = notes};
  }
  if (named.size() == 1 && !number) {
    return Identification{.supplier_id = named.front().first->id,
                          .basis = IdentificationBasis::kName,
                          .line = *named.front().second,
                          .notes = notes};
  }
  // A confirmed number is printed here but no record holds it, so the single named supplier is
  // offered as a candidate and not chosen. The note tells whether its record carries another
  // number or none.
  if (named.size() == 1) {
    const Supplier& supplier = *named.front().first;
    notes.push_back(supplier.registration && !supplier.registration->empty()
                        ? IdentificationNote::kRegistrationNumberDiffers
                        : IdentificationNote::kRegistrationNumberNotOnRecord);
    return Identification{
        .supplier_id = std::nullopt, .basis = IdentificationBasis::kNone, .candidates = {supplier.id}, .notes = notes};
  }
  return Identification{.supplier_id = std::nullopt, .basis = IdentificationBasis::kNone, .notes = notes};
}

}  // namespace cw::documents
