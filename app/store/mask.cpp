#include "app/store/mask.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/model/vocabulary.h"

namespace cw {
namespace {

constexpr std::string_view MASKED_DIGEST = "0000000000000000";

enum class FieldKind { text, money, date };

// A uniform draw from 0..bound by rejection, so no order of the digits is favoured.
unsigned uniform_below_or_equal(unsigned bound) {
  const unsigned range = bound + 1;
  const unsigned limit = 256 - 256 % range;
  for (;;) {
    const unsigned byte = random_bytes(1)[0];
    if (byte < limit) return byte % range;
  }
}

// Drawn once, before the first masking; 0 keeps its place so zero stays zero.
std::array<char, 10> draw_digit_table() {
  std::array<char, 9> shuffled = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  for (unsigned i = 8; i >= 1; --i) std::swap(shuffled[i], shuffled[uniform_below_or_equal(i)]);
  std::array<char, 10> table{'0'};
  std::copy(shuffled.begin(), shuffled.end(), table.begin() + 1);
  return table;
}

const std::array<char, 10>& digit_table() {
  static const std::array<char, 10> table = draw_digit_table();
  return table;
}

// A member the wire shape requires.
Json& required(Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key)) throw InvalidValue(std::string("a wire object lacks ") + key);
  return object[key];
}

bool is_empty_or_null(const Json& value) { return value.is_null() || (value.is_object() && value.empty()); }

// A field's value as text, for the period ranks.
std::string period_text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  return dumps(value);
}

std::string synthetic_text(long long i) {
  return std::string(WORDS[static_cast<std::size_t>(i % 10)]) + " " + std::to_string(1000 + (37 * i) % 9000);
}

std::string synthetic_date(long long i) { return fmt::format("2026-03-{:02d}", 1 + i % 28); }

void mask_field(Json& parent, const char* key, FieldKind kind, long long i) {
  if (!parent.contains(key)) return;
  Json& field = parent[key];
  if (is_empty_or_null(field)) return;
  switch (kind) {
    case FieldKind::text: {
      const std::string value = synthetic_text(i);
      field["value"] = value;
      field["raw_text"] = digits(value);
      break;
    }
    case FieldKind::money: {
      const Json& old = field["value"];
      if (old.is_null()) {
        field["raw_text"] = nullptr;
        break;
      }
      const std::string value = digits(old.is_string() ? old.get<std::string>() : dumps(old));
      field["value"] = value;
      field["raw_text"] = digits(value);
      break;
    }
    case FieldKind::date: {
      const std::string value = synthetic_date(i);
      field["value"] = value;
      field["raw_text"] = value;
      break;
    }
  }
}

// Calls `visit` on each item of a list member; an absent or null member holds none.
template <typename Visit>
void for_each_item(Json& object, const char* key, Visit&& visit) {
  if (!object.contains(key) || object[key].is_null()) return;
  Json& list = object[key];
  if (!list.is_array()) throw InvalidValue(std::string("a wire member that is not a list: ") + key);
  for (Json& item : list) visit(item);
}

void mask_text_member(Json& object, const char* key) {
  if (object.contains(key) && object[key].is_string()) object[key] = digits(object[key].get<std::string>());
}

void mask_check(Json& check) {
  for (const char* key : {"printed", "computed", "delta"}) mask_text_member(check, key);
  if (check.contains("detail") && check["detail"].is_string()) {
    // Only the values of key=value pairs: the keys keep their digits.
    static const Regex values{"=[^;]*"};
    check["detail"] =
        values.replace(check["detail"].get<std::string>(), [](const Match& match) { return digits(match.str()); });
  }
  for_each_item(check, "comparisons", [](Json& comparison) {
    for (const char* key : {"printed", "compared", "difference"}) mask_text_member(comparison, key);
  });
}

void clear_finding_details(Json& holder) {
  for_each_item(holder, "findings", [](Json& finding) { finding["detail"] = nullptr; });
}

void mask_statement(Json& statement, const std::vector<std::string>& ranked_starts) {
  statement["content_digest"] = MASKED_DIGEST;
  if (statement.contains("identity") && !is_empty_or_null(statement["identity"])) {
    Json& identity = statement["identity"];
    identity["account_label_masked"] = MASKED_ACCOUNT;
    Json& start = required(identity, "period_start");
    Json& end = required(identity, "period_end");
    if (!start.is_object() || !end.is_object()) throw InvalidValue("a statement period that is not a field");
    const std::string text = period_text(required(start, "value"));
    const auto rank = std::find(ranked_starts.begin(), ranked_starts.end(), text) - ranked_starts.begin();
    const std::string month = fmt::format("{:02d}", 1 + rank % 12);
    start["value"] = start["raw_text"] = "2026-" + month + "-01";
    end["value"] = end["raw_text"] = "2026-" + month + "-28";
  }
  long long position = 0;
  for_each_item(statement, "rows", [&position](Json& row) {
    mask_field(row, "txn_date", FieldKind::date, position);
    mask_field(row, "description", FieldKind::text, position);
    mask_field(row, "amount", FieldKind::money, position);
    mask_field(row, "running_balance", FieldKind::money, position);
    ++position;
  });
  for_each_item(statement, "controls", [](Json& control) { mask_field(control, "value", FieldKind::money, 0); });
  if (statement.contains("row_totals") && !is_empty_or_null(statement["row_totals"])) {
    Json& totals = statement["row_totals"];
    for (const std::string_view side_name : {DIRECTION_DEBIT, DIRECTION_CREDIT}) {
      const std::string side(side_name);
      if (!totals.contains(side) || is_empty_or_null(totals[side])) continue;
      const Json& amount = required(totals[side], "amount");
      if (!amount.is_string()) throw InvalidValue("a row total whose amount is not text");
      totals[side]["amount"] = digits(amount.get<std::string>());
    }
  }
  for_each_item(statement, "checks", mask_check);
  if (statement.contains("integrity") && !is_empty_or_null(statement["integrity"])) {
    for_each_item(statement["integrity"], "checks", mask_check);
  }
  clear_finding_details(statement);
}

std::string period_start_text(const Json& statement) {
  if (!statement.is_object() || !statement.contains("identity")) return "";
  const Json& identity = statement["identity"];
  if (!identity.is_object() || identity.empty() || !identity.contains("period_start")) return "";
  const Json& start = identity["period_start"];
  if (!start.is_object() || !start.contains("value")) return "";
  return period_text(start["value"]);
}

// A document's value names whose values are this system's own words, never
// printed text: kept, while the text they were read from is masked.
constexpr std::array<std::string_view, 2> KEPT_VALUES = {"document_class", "date_basis"};
// Values that are numbers in all but name: masked digit by digit, as figures are.
constexpr std::array<std::string_view, 3> NUMBER_VALUES = {"invoice_number", "registration_number",
                                                           "card_end_digits"};

bool listed(std::string_view name, const auto& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The suffix of a file name from its last dot, its case kept; none when the dot
// is the first or last character.
std::string suffix_of(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return {};
  return std::string(name.substr(dot));
}

// One read value of a document and the printed text it carries as evidence.
void mask_value(Json& value, long long i) {
  static const Regex iso_date{"\\d{4}-\\d{2}-\\d{2}"};
  if (!value.is_object()) throw InvalidValue("a document value that is not an object");
  const std::string name = value.contains("name") && value["name"].is_string() ? value["name"].get<std::string>() : "";
  const Json& old = value.contains("value") ? value["value"] : Json(nullptr);
  const std::string text = old.is_string() ? old.get<std::string>() : old.is_null() ? "" : dumps(old);
  const bool money = value.contains("money") && value["money"].is_boolean() && value["money"].get<bool>();
  std::string raw;
  if (money || listed(name, NUMBER_VALUES)) {
    value["value"] = digits(text);
    raw = digits(value["value"].get<std::string>());
  } else if (listed(name, KEPT_VALUES)) {
    raw = digits(synthetic_text(i));
  } else if (iso_date.fullmatch(text)) {
    value["value"] = raw = synthetic_date(i);
  } else {
    value["value"] = synthetic_text(i);
    raw = digits(value["value"].get<std::string>());
  }
  if (value.contains("evidence") && value["evidence"].is_object()) value["evidence"]["raw_text"] = raw;
}

void mask_record(Json& record) {
  long long position = 0;
  for_each_item(record, "values", [&position](Json& value) { mask_value(value, position++); });
  for_each_item(record, "checks", mask_check);
  for_each_item(record, "derived", [](Json& derived) { mask_text_member(derived, "value"); });
}

// A printed line under `key` (a document's line not read as its own, the line a person
// answered): its words a synthetic text's.
void mask_line(Json& holder, const char* key) {
  if (!holder.contains(key) || !holder[key].is_object() || !holder[key].contains("text")) return;
  holder[key]["text"] = synthetic_text(0);
}

// The supplier service's view of one document: the names and number it printed
// or the client's supplier book holds are shown as none, as in the matching view.
void mask_books_view(Json& document) {
  if (!document.contains("books") || !document["books"].is_object()) return;
  Json& books = document["books"];
  if (books.contains("supplier") && books["supplier"].is_object()) {
    Json& supplier = books["supplier"];
    for (const char* key : {"name", "registration", "line"}) {
      if (supplier.contains(key)) supplier[key] = nullptr;
    }
    for_each_item(supplier, "candidates", [](Json& candidate) {
      if (candidate.is_object() && candidate.contains("name")) candidate["name"] = nullptr;
    });
  }
  if (books.contains("suggestion") && books["suggestion"].is_object()) {
    Json& suggestion = books["suggestion"];
    // Its reason names the supplier.
    for (const char* key : {"vendor", "why"}) {
      if (suggestion.contains(key)) suggestion[key] = nullptr;
    }
  }
  // The line a person answered is as printed.
  if (books.contains("one_document") && books["one_document"].is_object()) mask_line(books["one_document"], "line");
}

}  // namespace

std::string digits(std::string_view text) {
  static const Regex digit{"\\d"};
  return digit.replace(text, [](const Match& match) {
    const int value = decimal_digit_value(decode_utf8(match.subject(), match.start()).first);
    return std::string(1, digit_table()[static_cast<std::size_t>(value)]);
  });
}

std::string masked_name(long long index, std::string_view ext) { return fmt::format("statement-{:02d}{}", index, ext); }

Json mask_result(const Json& result) {
  Json masked = result;
  if (!masked.is_object()) throw InvalidValue("a run result that is not an object");
  std::vector<std::string> ranked_starts;
  for_each_item(masked, "statements", [&](Json& statement) { ranked_starts.push_back(period_start_text(statement)); });
  // Empty texts (statements without a period) sort first.
  std::sort(ranked_starts.begin(), ranked_starts.end());
  for_each_item(masked, "statements", [&](Json& statement) { mask_statement(statement, ranked_starts); });
  long long position = 1;
  for_each_item(masked, "inputs", [&position](Json& input) { input["display_name"] = masked_name(position++); });
  clear_finding_details(masked);
  return masked;
}

Json mask_documents(const Json& documents) {
  Json masked = documents;
  if (!masked.is_object()) throw InvalidValue("a documents object that is not an object");
  long long position = 1;
  for_each_item(masked, "documents", [&position](Json& document) {
    if (!document.is_object()) throw InvalidValue("a document that is not an object");
    if (document.contains("name") && document["name"].is_string()) {
      document["name"] = masked_name(position, suffix_of(document["name"].get<std::string>()));
    }
    long long line = 0;
    for_each_item(document, "head_lines", [&line](Json& head) {
      if (head.is_object() && head.contains("text")) head["text"] = synthetic_text(line);
      ++line;
    });
    // The sentence said of a refused file quotes its foreign line and the line of each
    // further cause: the masked lines are quoted.
    if (document.contains("foreign_words") && document["foreign_words"].is_string()) {
      std::string words = document["foreign_words"].get<std::string>();
      std::size_t from = 0;
      const auto mask_quote = [&](const Json& line) {
        if (!line.is_object() || !line.contains("text") || !line["text"].is_string()) return;
        const std::string text(strip(line["text"].get<std::string>()));
        const std::string quoted = "\u201c" + text + "\u201d";
        if (const std::size_t at = words.find(quoted, from); !text.empty() && at != std::string::npos) {
          const std::string masked_quote = "\u201c" + synthetic_text(0) + "\u201d";
          words.replace(at, quoted.size(), masked_quote);
          from = at + masked_quote.size();
        }
      };
      if (document.contains("foreign_line")) mask_quote(document["foreign_line"]);
      for_each_item(document, "further_causes", [&](Json& cause) {
        if (cause.is_object() && cause.contains("line")) mask_quote(cause["line"]);
      });
      document["foreign_words"] = words;
    }
    mask_line(document, "foreign_line");
    for_each_item(document, "further_causes", [](Json& cause) {
      if (cause.is_object()) mask_line(cause, "line");
    });
    // The documents its duplicate flags name, each by its place in its own batch and its
    // total digit by digit. Never by a masked file name: every batch's first file is
    // "statement-01.pdf", so a copy would read as the document itself.
    for_each_item(document, "duplicate_partners", [](Json& partner) {
      if (!partner.is_object()) throw InvalidValue("a duplicate's partner that is not an object");
      if (partner.contains("name")) partner["name"] = nullptr;
      mask_text_member(partner, "total");
    });
    for_each_item(document, "records", mask_record);
    for_each_item(document, "checks", mask_check);
    mask_books_view(document);
    ++position;
  });
  return masked;
}

}  // namespace cw
