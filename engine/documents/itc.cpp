/*
 * Builds a checklist of tax-credit details for one stored document in two stages.
 * load_requirements turns the requirements file into tiers sorted by starting amount, reading that
 * file twice so that the starts stay exact decimals. itc_detail then passes the document through
 * gates on kind, record count and GST/HST amount, gathers what the checks need into one Facts, and
 * asks status_of for each detail that the total's size calls for. Problems in the document become
 * statuses and notes, while a bad requirements file throws. Flags are derived from the finished
 * statuses, and the sentences from the flags.
 */
#include "engine/documents/itc.h"

#include <algorithm>
#include <map>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/core/unicode.h"
#include "engine/documents/registration.h"
#include "engine/documents/suppliers.h"

namespace cw::documents::itc {
namespace {

constexpr std::string_view NO_SUPPLIER_NAME = "no supplier's printed name was found on page 1";
constexpr std::string_view NO_CLIENT = "no client chosen for this document";
constexpr std::string_view THRESHOLD_NOT_KNOWN = "the total was not read, so its threshold is not known";

// The printed text of every tier's numeric "from", by the tier's place in "tiers": the
// parsed document keeps only a binary float, which cannot hold 0.1 or a long decimal.
class FromTexts : public nlohmann::json_sax<Json> {
 public:
  // Keyed by the zero-based position of the tier in the file, so it has to be consulted before the
  // tiers are sorted.
  std::map<std::size_t, std::string> texts;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  // An integer's decimal digits are exact, so rebuilding its text loses nothing; a float has to
  // use the token text the parser hands over.
  bool number_integer(number_integer_t value) override { return number(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return number(std::to_string(value)); }
  bool number_float(number_float_t, const string_t& text) override { return number(text); }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    // Counted before the new frame is pushed, while the stack still holds just the root object and
    // its array. The first tier therefore makes the count 1, and its number is stored under index
    // 0.
    if (in_tiers()) ++tiers_seen_;
    stack_.push_back(Frame{true, ""});
    return true;
  }
  bool key(string_t& name) override {
    // The key stays on its frame until the next one replaces it, so after a nested value closes
    // the frame still names the member last opened. The path tests below depend on this.
    stack_.back().key = name;
    return true;
  }
  bool end_object() override {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    stack_.push_back(Frame{false, ""});
    return true;
  }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // One open object or array on the way to the current value; the key is left empty for an array.
  struct Frame {
    bool object;
    std::string key;
  };
  // Directly inside the root object's "tiers" array.
  bool in_tiers() const {
    return stack_.size() == 2 && stack_[0].object && stack_[0].key == "tiers" && !stack_[1].object;
  }
  bool number(std::string text) {
    // Three frames deep means root object, "tiers" array, tier object. A "from" nested any deeper,
    // or a number under another key, is passed over.
    if (stack_.size() == 3 && stack_[0].object && stack_[0].key == "tiers" && !stack_[1].object && stack_[2].object &&
        stack_[2].key == "from") {
      texts[tiers_seen_ - 1] = std::move(text);
    }
    return true;
  }
  std::vector<Frame> stack_;
  std::size_t tiers_seen_ = 0;
};

// A number in the file is parsed from its printed text and a string from its own stripped text.
// Anything else, including a number for which no text was captured, ends in the exception.
Decimal starts_at(const Json& from, const std::optional<std::string>& printed) {
  std::optional<Decimal> value;
  if (from.is_number() && printed) {
    value = Decimal::parse_number(*printed);
  } else if (from.is_string()) {
    value = Decimal::parse_number(strip(from.get<std::string>()));
  }
  // A start with more places than an exact decimal holds is refused, never rounded.
  if (!value) {
    throw InvalidValue("a tier's \"from\" in the requirements file is not a decimal number of at most " +
                       std::to_string(Decimal::kMaxScale) + " places");
  }
  return *value;
}

bool is_text(const Json& object, std::string_view key) {
  return object.is_object() && object.contains(key) && object.at(std::string(key)).is_string();
}

std::string text_of(const Json& object, std::string_view key) {
  return is_text(object, key) ? object.at(std::string(key)).get<std::string>() : std::string();
}

// The values of the one invoice by name, the later of two namesakes deciding.
std::map<std::string, Json, std::less<>> values_of(const Json& document) {
  std::map<std::string, Json, std::less<>> values;
  // An empty map covers both a malformed document and one with zero or several records; itc_detail
  // turns it into the "not read as one invoice" answer.
  if (!document.is_object() || !document.contains("records") || !document.at("records").is_array()) return values;
  const Json& records = document.at("records");
  if (records.size() != 1) return values;
  const Json& record = records.at(0);
  if (!record.is_object() || !record.contains("values") || !record.at("values").is_array()) return values;
  for (const Json& value : record.at("values")) {
    if (is_text(value, "name")) values[value.at("name").get<std::string>()] = value;
  }
  return values;
}

// The amount of a value: none unless it is marked as money and its text reads as a
// decimal number.
std::optional<Decimal> money_of(const Json* value) {
  if (value == nullptr || !value->is_object() || !value->contains("money") || !value->at("money").is_boolean() ||
      !value->at("money").get<bool>() || !is_text(*value, "value")) {
    return std::nullopt;
  }
  return Decimal::parse(value->at("value").get<std::string>());
}

// The pointer leads into the map itself, so it holds only while that entry exists. Null means the
// name was not read, which money_of accepts.
const Json* find(const std::map<std::string, Json, std::less<>>& values, std::string_view name) {
  const auto found = values.find(name);
  return found == values.end() ? nullptr : &found->second;
}

// Only an explicit false counts as unconfirmed. Missing evidence, or a "confirmed" that is not a
// boolean, leaves the value standing.
bool evidence_confirmed(const Json& value) {
  if (!value.contains("evidence") || !value.at("evidence").is_object()) return true;
  const Json& evidence = value.at("evidence");
  return !evidence.contains("confirmed") || !evidence.at("confirmed").is_boolean() ||
         evidence.at("confirmed").get<bool>();
}

// Everything status_of may look at, filled by itc_detail before the first status is asked for.
struct Facts {
  std::map<std::string, Json, std::less<>> values;
  std::optional<Decimal> total;
  std::vector<std::string> lines;  // confirmed head lines
  std::vector<std::string> findings;
  std::optional<std::string> supplier_name;
  std::optional<std::string> recipient_name;
};

bool on_a_line(const std::string& name, const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [&name](const std::string& line) { return name_on_line(name, line); });
}

bool found(const std::vector<std::string>& findings, RegistrationFinding finding) {
  return std::find(findings.begin(), findings.end(), to_name(finding)) != findings.end();
}

// A value that was read decides alone; the findings are consulted only when there is none, and
// ambiguity is reported ahead of a failed check digit.
Detail registration_detail(const Facts& facts) {
  if (const Json* value = find(facts.values, "registration_number")) {
    if (!evidence_confirmed(*value)) {
      return Detail{DetailKey::kRegistrationNumber, NOT_VALID, "not read the same by the second reading"};
    }
    // Length separates the two printed forms: 123456789RT0001 has 15 characters and passes without
    // a note, while 123456789 has 9 and is still PRINTED but noted as standing alone.
    if (code_point_count(text_of(*value, "value")) > 9) return Detail{DetailKey::kRegistrationNumber, PRINTED};
    return Detail{DetailKey::kRegistrationNumber, PRINTED, "business number printed alone"};
  }
  if (found(facts.findings, RegistrationFinding::kAmbiguousNumber)) {
    return Detail{DetailKey::kRegistrationNumber, NOT_VALID, "two different numbers are printed"};
  }
  if (found(facts.findings, RegistrationFinding::kCheckDigitFails)) {
    return Detail{DetailKey::kRegistrationNumber, NOT_VALID, "the printed number fails the check digit"};
  }
  return Detail{DetailKey::kRegistrationNumber, NOT_FOUND};
}

Detail status_of(DetailKey key, const Facts& facts) {
  const auto printed_if = [key](bool printed) { return Detail{key, printed ? PRINTED : NOT_FOUND}; };
  switch (key) {
    case DetailKey::kSupplierName:
      if (facts.supplier_name && !facts.supplier_name->empty() && on_a_line(*facts.supplier_name, facts.lines)) {
        return Detail{key, PRINTED};
      }
      // The same note serves a supplier that was not identified, an empty name, and a name that is
      // on none of the confirmed head lines.
      return Detail{key, NOT_FOUND, std::string(NO_SUPPLIER_NAME)};
    case DetailKey::kDate:
      return printed_if(find(facts.values, "date") != nullptr);
    case DetailKey::kTotal:
      return printed_if(facts.total.has_value());
    case DetailKey::kTaxAmount:
      // Needs no lookup, because itc_detail returns early unless a non-zero GST/HST amount was
      // read.
      return Detail{key, PRINTED};
    case DetailKey::kRegistrationNumber:
      return registration_detail(facts);
    case DetailKey::kRecipientName:
      // With no client there is nothing to compare, so the detail is NOT_CHECKED and raises no
      // flag, unlike a chosen name that is not on the lines.
      if (!facts.recipient_name) return Detail{key, NOT_CHECKED, std::string(NO_CLIENT)};
      return printed_if(on_a_line(*facts.recipient_name, facts.lines));
    case DetailKey::kTermsOfPayment:
      return printed_if(find(facts.values, "payment_terms") != nullptr);
    case DetailKey::kSupplyStatus:
    case DetailKey::kDescription:
      break;
  }
  return Detail{key, NOT_CHECKED, std::string(LINE_ITEMS_NOT_READ)};
}

ItcDetail not_listed(std::string why) { return ItcDetail{.applies = false, .why = std::move(why)}; }

}  // namespace

std::string_view label_of(DetailKey key) {
  for (const auto& [entry, label] : DETAIL_NAMES) {
    if (entry == key) return label;
  }
  return {};
}

const std::filesystem::path& requirements_path() {
  // Made absolute once, on the first call, so a later change of working directory does not move
  // it.
  static const std::filesystem::path path = std::filesystem::absolute(CW_ITC_REQUIREMENTS_PATH);
  return path;
}

std::vector<DetailKey> Requirements::required(const Decimal& total) const {
  std::vector<DetailKey> keys;
  for (const Tier& tier : tiers) {
    // Thresholds are inclusive and add up. With tiers starting at 0, 100 and 500, a total of 100
    // takes the details of the first two, and 99.99 those of the first alone.
    if (total >= tier.starts_at) keys.insert(keys.end(), tier.details.begin(), tier.details.end());
  }
  return keys;
}

std::vector<std::string> ItcDetail::sentences() const {
  std::vector<std::string> out;
  for (const std::string& flag : flags) {
    // Cuts the prefix off to get the key back, so every flag must begin with FLAG_PREFIX:
    // "itc_detail_missing:recipient_name" becomes "ITC detail missing: buyer's name".
    const std::optional<DetailKey> key = from_name<DetailKey>(std::string_view(flag).substr(FLAG_PREFIX.size()));
    out.push_back("ITC detail missing: " + std::string(key ? label_of(*key) : std::string_view()));
  }
  return out;
}

Json ItcDetail::to_json() const {
  Json object = Json::object();
  object["applies"] = applies;
  // An absent reason is written as null rather than left out, so the member is present in every
  // object; the note of each detail is treated alike.
  object["why"] = why ? Json(*why) : Json(nullptr);
  Json list = Json::array();
  for (const Detail& detail : details) {
    Json entry = Json::object();
    entry["name"] = std::string(to_name(detail.name));
    entry["label"] = std::string(detail.label());
    entry["status"] = std::string(to_name(detail.status));
    entry["note"] = detail.note ? Json(*detail.note) : Json(nullptr);
    list.push_back(std::move(entry));
  }
  object["details"] = std::move(list);
  object["flags"] = flags;
  object["missing"] = sentences();
  return object;
}

Requirements load_requirements(const std::filesystem::path& path) {
  const std::string text = read_file(path);
  if (!is_valid_utf8(text)) throw InvalidValue("the requirements file is not UTF-8 text");
  const Json file = parse_json(text);
  FromTexts from_texts;
  // A second pass over the same text, made only to collect the printed "from" numbers; all other
  // content comes from the parsed document.
  Json::sax_parse(text, &from_texts);

  Requirements requirements;
  const Json& tiers = file.at("tiers");
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    const Json& tier = tiers.at(i);
    std::vector<DetailKey> details;
    for (const Json& name : tier.at("details")) {
      const std::optional<DetailKey> key = from_name<DetailKey>(name.get<std::string>());
      if (!key) throw InvalidValue("unknown ITC detail in the requirements file");
      details.push_back(*key);
    }
    const auto printed = from_texts.texts.find(i);
    requirements.tiers.push_back(
        Tier{starts_at(tier.at("from"),
                       printed == from_texts.texts.end() ? std::nullopt : std::optional<std::string>(printed->second)),
             std::move(details)});
  }
  // required() returns details in tier order and itc_detail treats index 0 as the lowest tier, so
  // both rely on this sort. Being stable, it keeps tiers with equal starts in file order.
  std::stable_sort(requirements.tiers.begin(), requirements.tiers.end(),
                   [](const Tier& a, const Tier& b) { return a.starts_at < b.starts_at; });
  requirements.source = file.at("source").get<std::string>();
  requirements.checked_on = file.at("checked_on").get<std::string>();
  return requirements;
}

ItcDetail itc_detail(const Json& document, const Requirements& requirements,
                     const std::optional<std::string>& supplier_name,
                     const std::optional<std::string>& recipient_name) {
  if (text_of(document, "kind") != "invoice") return not_listed("only invoices and receipts are listed");
  Facts facts{.values = values_of(document),
              .total = std::nullopt,
              .lines = {},
              .findings = {},
              .supplier_name = supplier_name,
              .recipient_name = recipient_name};
  if (facts.values.empty()) return not_listed("the document was not read as one invoice");
  const bool tax_read = std::any_of(GST_HST.begin(), GST_HST.end(), [&facts](std::string_view name) {
    const std::optional<Decimal> amount = money_of(find(facts.values, name));
    // A printed tax of 0.00 does not count, but a negative amount does, as on a refund.
    return amount && !amount->is_zero();
  });
  if (!tax_read) return not_listed("no GST/HST amount was read on this document");

  facts.total = money_of(find(facts.values, "total"));
  for (const HeadLine& line : head_lines(document)) {
    // Names are matched against confirmed lines only, so a name seen solely on an unconfirmed line
    // ends as NOT_FOUND.
    if (line.confirmed) facts.lines.push_back(line.text);
  }
  if (document.contains("findings") && document.at("findings").is_array()) {
    for (const Json& finding : document.at("findings")) {
      if (finding.is_string()) facts.findings.push_back(finding.get<std::string>());
    }
  }

  ItcDetail list{.applies = true, .why = std::nullopt};
  if (!facts.total) {
    list.why = "the total was not read";
    for (std::size_t t = 0; t < requirements.tiers.size(); ++t) {
      for (const DetailKey key : requirements.tiers[t].details) {
        // Without a total only the lowest tier is checked. Details of higher tiers are still
        // listed, but as NOT_CHECKED, so they raise no flags.
        list.details.push_back(t == 0 ? status_of(key, facts)
                                      : Detail{key, NOT_CHECKED, std::string(THRESHOLD_NOT_KNOWN)});
      }
    }
  } else {
    // The size of the total picks the tiers, whatever its sign: -150.00 is held to the same
    // details as 150.00.
    for (const DetailKey key : requirements.required(facts.total->abs())) list.details.push_back(status_of(key, facts));
  }
  for (const Detail& detail : list.details) {
    // NOT_CHECKED is left out because it says nothing about what is printed. A detail named by two
    // reached tiers appears twice in the list and, if missing, is flagged twice.
    if (detail.status == NOT_FOUND || detail.status == NOT_VALID) {
      list.flags.push_back(std::string(FLAG_PREFIX) + std::string(to_name(detail.name)));
    }
  }
  return list;
}

}  // namespace cw::documents::itc
