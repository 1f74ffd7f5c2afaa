#include "engine/documents/figures.h"

#include <algorithm>

#include "engine/model/vocabulary.h"

namespace cw::documents {
namespace {

bool read_across_words(std::string_view name) {
  return std::find(READ_ACROSS_WORDS.begin(), READ_ACROSS_WORDS.end(), name) != READ_ACROSS_WORDS.end();
}

}  // namespace

DocumentResult confirm_figures(const DocumentResult& result, const Acquired& acquired) {
  if (result.records.empty()) return result;
  const bool by_ocr = acquired.mode == AcquisitionMode::kOcr;
  std::vector<Record> records;
  for (const Record& record : result.records) {
    int unconfirmed = 0;
    bool recognised = by_ocr;
    std::vector<Value> values;
    for (const Value& value : record.values) {
      Evidence evidence = value.evidence;
      // A scanned page joined to a text layer is read by OCR too, and so confirmed.
      const bool reread = by_ocr || (evidence.source == DocSource::kOcr && acquired.second &&
                                     acquired.second->has_page(evidence.page));
      if (reread) {
        evidence.confirmed = read_across_words(value.name) ? acquired.second_read_agrees_across(evidence)
                                                           : acquired.second_read_agrees(evidence);
      }
      if (value.is_money() && !evidence.confirmed) {
        ++unconfirmed;
        recognised = recognised || reread;
      }
      values.push_back(with(value, &Value::evidence, std::move(evidence)));
    }
    std::vector<DocCheck> checks = record.checks;
    if (unconfirmed > 0) {
      checks.push_back(DocCheck{
          .check_id = std::string(FIGURES_CONFIRMED_CHECK),
          .status = CheckStatus::kNotRun,
          .reason = std::string(recognised ? OCR_PASSES_DISAGREE : std::string_view("unconfirmed_word")),
          .detail = "figures=" + std::to_string(unconfirmed),
      });
    }
    records.push_back(with(with(record, &Record::values, std::move(values)), &Record::checks, std::move(checks)));
  }
  DocumentResult confirmed = with(result, &DocumentResult::records, std::move(records));
  if (result.disposition == DocDisposition::kPass || result.disposition == DocDisposition::kFailed ||
      result.disposition == DocDisposition::kNoControls) {
    const DispositionResult derived = disposition(confirmed.all_checks());
    confirmed.disposition = derived.disposition;
    confirmed.reason = derived.reason;
  }
  return confirmed;
}

}  // namespace cw::documents
