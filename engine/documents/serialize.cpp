/*
 * Writes a batch's results as one JSON object, built from the inside out: evidence into values,
 * values and checks into records, records into documents. to_wire first gathers the invoices'
 * totals from the whole batch and flags possible duplicates, then writes the documents in the
 * order given, handing each the full list of flags to pick its own from. Most missing values are
 * written as null under a key that is still there, while the foreign-line and scanned-page keys
 * appear only where they apply. to_json is the same object as text.
 */
#include "engine/documents/serialize.h"

#include "engine/documents/duplicates.h"

namespace cw::documents {
namespace {

Json optional_text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// A figure that is not there is written as null, so a reader can tell it from a printed zero.
Json optional_decimal(const std::optional<Decimal>& value) { return value ? Json(value->to_string()) : Json(nullptr); }

// No texts gives an empty array, never null, so readers can loop over it without a test.
Json text_array(const std::vector<std::string>& texts) {
  Json array = Json::array();
  for (const std::string& text : texts) array.push_back(text);
  return array;
}

Json evidence_object(const Evidence& evidence) {
  Json object = Json::object();
  object["page"] = evidence.page;
  object["line"] = evidence.line;
  object["raw_text"] = evidence.raw_text;
  object["source"] = std::string(to_name(evidence.source));
  // The box is a bare array whose order carries the meaning: x0, y0, x1, y1. Evidence without a
  // position has null here.
  object["box"] = evidence.box ? Json::array({evidence.box->x0, evidence.box->y0, evidence.box->x1, evidence.box->y1})
                               : Json(nullptr);
  object["confirmed"] = evidence.confirmed;
  return object;
}

Json value_object(const Value& value) {
  Json object = Json::object();
  object["name"] = value.name;
  // Money and plain text both leave as JSON strings, so the "money" key below is what tells a
  // reader which one it has. std::get throws if is_money disagrees with the alternative the value
  // holds.
  object["value"] = value.is_money() ? std::get<Decimal>(value.value).to_string() : std::get<std::string>(value.value);
  object["money"] = value.is_money();
  object["evidence"] = evidence_object(value.evidence);
  return object;
}

// Every key is written whatever the outcome, with null for what the check did not set. The delta
// is asked of the check at this point and is not one of its stored fields.
Json check_object(const DocCheck& check) {
  Json object = Json::object();
  object["check_id"] = check.check_id;
  object["status"] = std::string(to_name(check.status));
  object["reason"] = optional_text(check.reason);
  object["printed"] = optional_decimal(check.printed);
  object["computed"] = optional_decimal(check.computed);
  object["delta"] = optional_decimal(check.delta());
  object["detail"] = optional_text(check.detail);
  return object;
}

Json checks_array(const std::vector<DocCheck>& checks) {
  Json array = Json::array();
  for (const DocCheck& check : checks) array.push_back(check_object(check));
  return array;
}

Json derived_object(const Derived& derived) {
  Json object = Json::object();
  object["name"] = derived.name;
  object["value"] = derived.value.to_string();
  object["formula"] = derived.formula;
  object["inputs"] = text_array(derived.inputs);
  return object;
}

// The flag's own document_ref is left out because the object sits inside that document; only the
// partners need naming.
Json duplicate_object(const DuplicateFlag& flag) {
  Json object = Json::object();
  object["partners"] = text_array(flag.partners);
  object["grade"] = std::string(to_name(flag.grade));
  object["why"] = flag.why;
  return object;
}

// Takes the duplicates as a finished array because they are worked out per document, and copies
// that array into the record.
Json record_object(const Record& record, const Json& duplicates) {
  Json object = Json::object();
  object["index"] = record.index;
  object["page"] = record.page;
  Json values = Json::array();
  for (const Value& value : record.values) values.push_back(value_object(value));
  object["values"] = std::move(values);
  object["checks"] = checks_array(record.checks);
  Json derived = Json::array();
  for (const Derived& figure : record.derived) derived.push_back(derived_object(figure));
  object["derived"] = std::move(derived);
  object["flags"] = text_array(record.flags);
  object["duplicates"] = duplicates;
  return object;
}

// One shape serves the head lines, the foreign line and the lines of the further causes, so a
// change here reaches all three.
Json head_line_object(const HeadLine& head_line) {
  Json object = Json::object();
  object["page"] = head_line.page;
  object["line"] = head_line.line;
  object["text"] = head_line.text;
  object["confirmed"] = head_line.confirmed;
  return object;
}

// Gives one candidate per invoice record, not per document: an invoice document with three records
// that have totals yields three candidates with the same document_ref.
std::vector<Candidate> candidates_of(const std::vector<DocumentResult>& results, std::string_view group) {
  std::vector<Candidate> candidates;
  for (const DocumentResult& result : results) {
    // Other kinds never take part in duplicate detection, so their "duplicates" arrays come out
    // empty unless a flag carries the same reference.
    if (result.kind != DocumentKind::kInvoice) continue;
    for (const Record& record : result.records) {
      const std::optional<Decimal> total = record.money("total");
      // The total is a required part of a candidate, so a record without one is left out rather
      // than compared as zero. The date is passed on as the record gives it.
      if (!total) continue;
      candidates.push_back(Candidate{.document_ref = result.document_ref,
                                     .group = std::string(group),
                                     .total = *total,
                                     .date = record.text("date"),
                                     .acquisition_mode = result.acquisition_mode});
    }
  }
  return candidates;
}

Json document_object(const DocumentResult& result, const std::map<std::string, std::string>& names,
                     const std::vector<DuplicateFlag>& flags) {
  // Flags belong to documents: every record of the document carries all of them.
  Json duplicates = Json::array();
  for (const DuplicateFlag& flag : flags) {
    // The flags cover the whole batch, so they are matched by reference; a document with none
    // writes an empty array.
    if (flag.document_ref == result.document_ref) duplicates.push_back(duplicate_object(flag));
  }
  Json object = Json::object();
  object["document_ref"] = result.document_ref;
  const auto name = names.find(result.document_ref);
  // A document missing from the names map is still written, with a null name.
  object["name"] = name != names.end() ? Json(name->second) : Json(nullptr);
  object["kind"] = std::string(to_name(result.kind));
  object["disposition"] = std::string(to_name(result.disposition));
  object["reason"] = optional_text(result.reason);
  object["acquisition_mode"] =
      result.acquisition_mode ? Json(std::string(to_name(*result.acquisition_mode))) : Json(nullptr);
  object["page_count"] = result.page_count;
  Json records = Json::array();
  for (const Record& record : result.records) records.push_back(record_object(record, duplicates));
  object["records"] = std::move(records);
  object["checks"] = checks_array(result.checks);
  object["findings"] = text_array(result.findings);
  Json head_lines = Json::array();
  for (const HeadLine& head_line : result.head_lines) head_lines.push_back(head_line_object(head_line));
  object["head_lines"] = std::move(head_lines);
  Json splits = Json::array();
  // The array is written even when empty, unlike "scanned_pages" below.
  for (const int page : result.split_after) splits.push_back(page);
  object["split_suggestions"] = std::move(splits);
  // Only where a file was refused for a line after its close: the wire of every other
  // document is as it was.
  if (result.foreign_line) {
    object["foreign_line"] = head_line_object(*result.foreign_line);
    // The reason is derived from the cause on the spot, so the two keys cannot disagree.
    object["foreign_reason"] = std::string(to_name(reason_of(result.foreign_cause)));
    object["foreign_cause"] = std::string(to_name(result.foreign_cause));
    // An absent figure leaves the key out instead of writing null, and so does the figure of each
    // further cause.
    if (result.foreign_figure) object["foreign_figure"] = result.foreign_figure->to_string();
    // Only where the file parts again after it, each cause found there.
    if (!result.further_causes.empty()) {
      Json further = Json::array();
      for (const FurtherCause& cause : result.further_causes) {
        Json item;
        item["line"] = head_line_object(cause.line);
        item["cause"] = std::string(to_name(cause.cause));
        if (cause.figure) item["figure"] = cause.figure->to_string();
        further.push_back(std::move(item));
      }
      object["further_causes"] = std::move(further);
    }
    // Dereferenced without a test, so foreign_words has to return a value for every result whose
    // foreign_line is set.
    object["foreign_words"] = *foreign_words(result);
  }
  // Only where a text-layer file holding scanned pages is several, as the split is said
  // beside them; a scan read with its own document needs no word of its route.
  if (!result.scanned_pages.empty() && !result.split_after.empty()) {
    Json scanned = Json::array();
    for (const int page : result.scanned_pages) scanned.push_back(page);
    object["scanned_pages"] = std::move(scanned);
  }
  return object;
}

}  // namespace

Json to_wire(const std::vector<DocumentResult>& results, const std::map<std::string, std::string>& names,
             std::string_view group) {
  // Has to run over all the results before any document is written, since a flag on one document
  // depends on the others.
  const std::vector<DuplicateFlag> flags = flag_duplicates(candidates_of(results, group));
  Json wire = Json::object();
  wire["schema"] = std::string(DOCUMENTS_SCHEMA);
  Json documents = Json::array();
  for (const DocumentResult& result : results) documents.push_back(document_object(result, names, flags));
  wire["documents"] = std::move(documents);
  return wire;
}

std::string to_json(const std::vector<DocumentResult>& results, const std::map<std::string, std::string>& names,
                    std::string_view group) {
  // Keeps no form of its own: any change to to_wire shows in this text too.
  return dumps(to_wire(results, names, group), JsonStyle{.indent = 1, .ensure_ascii = false});
}

}  // namespace cw::documents
