/*
 * Turns the batch's JSON into certificate sections and hands them to the PDF writer with a closing
 * count. The batch function walks the documents in order, settles what the export did with each
 * one, and has document_section gather its facts, checks, findings and notes. Excluded and skipped
 * documents get a section too, so the certificate covers the whole batch. The two ref lists affect
 * only the wording and the closing figures; they filter nothing.
 */
#include "engine/documents/exports/certificate.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "engine/core/decimal.h"
#include "engine/documents/exports/tables.h"
#include "engine/documents/wire_members.h"
#include "engine/export/certificate/certificate_pdf.h"
#include "engine/export/text.h"

namespace cw::documents {
namespace {

// Lets the optional fields below be read without a null test at each use: null becomes an empty
// string, which the callers replace with their own wording or leave out.
std::string text_or_empty(const Json& value) { return value.is_null() ? std::string() : text_of(value); }

// The separator goes before each text but the first, so one text comes back unchanged and an empty
// list gives an empty string.
std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (std::size_t at = 0; at < texts.size(); ++at) out += (at == 0 ? "" : std::string(separator)) + texts[at];
  return out;
}

std::string blanks_for_underscores(std::string text) {
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

// The title is passed in because a record's check may carry a record number, while check_id stays
// as it is in the JSON. Reason and detail are joined with "; ", and an empty one is dropped so
// that no stray separator appears. The id and status are required; the three figures may be
// absent.
CheckLine check_line(const Json& check, const std::string& title) {
  std::vector<std::string> reason;
  for (const char* key : {"reason", "detail"}) {
    std::string text = text_or_empty(optional_member(check, key));
    if (!text.empty()) reason.push_back(std::move(text));
  }
  return CheckLine{.check_id = text_of(required_member(check, "check_id")),
                   .title = title,
                   .status = text_of(required_member(check, "status")),
                   .printed = check_figure_text(optional_member(check, "printed")),
                   .computed = check_figure_text(optional_member(check, "computed")),
                   .difference = check_figure_text(optional_member(check, "delta")),
                   .reason = joined(reason, "; ")};
}

}  // namespace

std::string check_figure_text(const Json& value) {
  const std::string text = text_or_empty(value);
  // The decimal point is what tells money from a count: "12" is returned untouched, while
  // "1234.50" goes on to be parsed and formatted as money.
  if (text.empty() || text.find('.') == std::string::npos) return text;
  return money_text(Decimal::from_text(text));
}

CertificateSection document_section(const Json& document, std::string_view fate) {
  const std::string ref = text_of(required_member(document, "document_ref"));
  const std::string name = text_or_empty(optional_member(document, "name"));
  const std::string disposition = text_of(required_member(document, "disposition"));
  const std::string reason = text_or_empty(optional_member(document, "reason"));
  std::string mode = text_or_empty(optional_member(document, "acquisition_mode"));
  const Json& page_count = optional_member(document, "page_count");
  const Json& records = list_member(document, "records");

  // A set lists a flag once however many records carry it, and puts the flags in sorted order, so
  // the text does not depend on record order.
  std::set<std::string> flag_words;
  for (const Json& record : records) {
    for (const Json& flag : list_member(record, "flags")) flag_words.insert(text_of(flag));
  }
  // Its copies' batch dates in the form of the date it was generated.
  const std::vector<std::string> duplicates = duplicate_text(document, BatchDateForm::kDayMonthYear);

  // A document without a name is titled "Document" and its ref, and its ref also stands as the
  // source file. Most facts that are missing or empty are given in words, such as "not read" or
  // "none flagged", so the reader does not meet a blank.
  CertificateSection section{
      .title = name.empty() ? "Document " + ref : name,
      .facts = {{"Result", disposition + (reason.empty() ? "" : " (" + reason + ")")},
                {"Kind", text_or_empty(optional_member(document, "kind"))},
                {"Source file", name.empty() ? ref : name},
                {"Document reference", ref},
                {"Read from", mode.empty() ? "not read" : blanks_for_underscores(mode)},
                {"Pages", page_count.is_null() || page_count == 0 ? "0" : text_of(page_count)},
                {"Records", std::to_string(records.size())},
                {"Flags", flag_words.empty()
                              ? "none"
                              : joined(std::vector<std::string>(flag_words.begin(), flag_words.end()), ", ")},
                {"Possible duplicate", duplicates.empty() ? "none flagged" : joined(duplicates, "; ")},
                {"In this export", std::string(fate)}},
      .checks = {},
      .findings = {},
      .notes = {}};
  for (const Json& record : records) {
    for (const Json& check : list_member(record, "checks")) {
      std::string title = text_of(required_member(check, "check_id"));
      // The record number is added only when there are several records to tell apart. The index
      // counts from zero, so index 0 prints as "(record 1)".
      if (records.size() > 1) {
        title += " (record " + std::to_string(required_member(record, "index").get<long long>() + 1) + ")";
      }
      section.checks.push_back(check_line(check, title));
    }
  }
  // Checks on the document as a whole follow those of its records and carry no record number.
  for (const Json& check : list_member(document, "checks")) {
    section.checks.push_back(check_line(check, text_of(required_member(check, "check_id"))));
  }
  for (const Json& finding : list_member(document, "findings")) section.findings.push_back(text_of(finding));
  if (std::string note = answer_note(document); !note.empty()) section.notes.push_back(std::move(note));
  // A document with nothing to check against gets its own note, since it did not fail a check. Any
  // other result short of PASS gets the warning that its figures are for review only, and PASS
  // adds neither.
  if (disposition == "NO_CONTROLS") {
    section.notes.emplace_back(NO_CONTROLS_NOTE);
  } else if (disposition != "PASS") {
    section.notes.emplace_back(MARKED_DOCUMENT);
  }
  return section;
}

std::string documents_certificate(const Json& wire, const LocalDateTime& generated,
                                  const std::vector<std::string>& excluded, const std::vector<std::string>& skipped) {
  // Sets make the two lookups for each document quick; the vectors are still used for the closing
  // counts.
  const std::unordered_set<std::string> excluded_refs(excluded.begin(), excluded.end());
  const std::unordered_set<std::string> skipped_refs(skipped.begin(), skipped.end());
  std::vector<CertificateSection> sections;
  std::size_t passed = 0;
  const Json& documents = list_member(wire, "documents");
  for (const Json& document : documents) {
    const std::string ref = text_of(required_member(document, "document_ref"));
    // A ref in neither list is reported as written, so the caller must pass every document it left
    // out for the certificate to be true. The view points at constant text and stays valid.
    const std::string_view fate = excluded_refs.contains(ref)  ? EXCLUDED
                                  : skipped_refs.contains(ref) ? SKIPPED_NOT_A_COST
                                                               : EXPORTED;
    if (optional_member(document, "disposition") == "PASS") ++passed;
    sections.push_back(document_section(document, fate));
  }
  // Everything but PASS falls in the second figure, NO_CONTROLS included: five documents with
  // three passes print "PASS 3; not PASS 2".
  const std::size_t count = documents.size();
  const ClosingBlock closing = {
      "Batch",
      {"Documents in the batch: " + std::to_string(count) + "; PASS " + std::to_string(passed) + "; not PASS " +
           std::to_string(count - passed) + ".",
       "Excluded by the user: " + std::to_string(excluded.size()) +
           ". Left out of the bills file as not_a_cost: " + std::to_string(skipped.size()) + "."}};
  return sections_pdf("Document batch certificate", DOCUMENT_ASSURANCE, sections, closing, generated);
}

}  // namespace cw::documents
