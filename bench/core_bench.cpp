// The JSON reader on one object of 200,000 members, the shape of a client's full
// history inside an uploaded client profile file. Goal: linear in the members (about
// 3 s here on a loaded machine; the ordered map's own insert took 10 s for 40,000).
// And on a stored run result of 300 dense pages (a statement of 43 rows a page, each
// row's fields with their evidence), as the exports and the service read it back.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/json.h"

namespace {

void BM_ParseLargeObject(benchmark::State& state) {
  std::string text = "{";
  for (int i = 0; i < state.range(0); ++i) {
    if (i > 0) text += ", ";
    text += "\"seed|imp_0123456789ab|" + std::to_string(i) +
            R"(": {"description": "SHELL 1234 TORONTO ON", "account": "6100 \u00b7 Fuel", "tax_code": "G", )"
            R"("direction": "out", "when": "2024-01-05", "source": "seeded"})";
  }
  text += "}";
  for (auto _ : state) benchmark::DoNotOptimize(cw::parse_json(text));
}
BENCHMARK(BM_ParseLargeObject)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(1);

std::string field_text(int page, const std::string& value) {
  return R"({"value": ")" + value + R"(", "raw_text": ")" + value + R"(", "page_number": )" + std::to_string(page) +
         R"(, "normalisation_rule": "money.plain", "extraction_path": "text_layer", "source": "text", "token_count": 1, )"
         R"("boxes": [{"page": )" + std::to_string(page) + R"(, "x0": 61.2, "y0": 500.5, "x1": 90.25, "y1": 508.5}]})";
}

std::string run_result_text(int pages, int rows_per_page) {
  std::string rows;
  for (int index = 0; index < pages * rows_per_page; ++index) {
    const int page = 1 + index / rows_per_page;
    if (index > 0) rows += ", ";
    rows += R"({"row_index": )" + std::to_string(index) + R"(, "page_number": )" + std::to_string(page) +
            R"(, "baseline": 512.5, "txn_date": )" + field_text(page, "2024-01-05") +
            R"(, "description": )" + field_text(page, "MERCHANT 1234 TORONTO ON") +
            R"(, "amount": )" + field_text(page, "123.45") + R"(, "direction": )" + field_text(page, "debit") +
            R"(, "running_balance": null, "balance_from_rows": null})";
  }
  std::string statement = R"({"document_ref": "file-1", "content_digest": "ab", "disposition": "PASS", )"
                          R"("identity": null, "profile_id": "td.visa", "variant_id": null, "acquisition_mode": null, )"
                          R"("calibration_strategy": null, "direction_strategy": null, "control_scope": null, )"
                          R"("support_status": null, "rows": [)" + rows + R"(], "unreadable_rows": [], "controls": [], )"
                          R"("checks": [], "integrity": {}, "findings": [], "page_count": )" + std::to_string(pages) +
                          R"(, "fingerprint_landmarks_missing": [], "fingerprint_candidate_profile_ids": [], )"
                          R"("row_totals": {}, "detected_institution": null, "document_kind": "card"})";
  return R"({"schema": "cobblewhistle.run-result.v1", "parser_version": "1", "inputs": [], "statements": [)" +
         statement + R"(], "chains": [], "findings": [], "inventory_complete": true})";
}

void BM_ParseRunResult(benchmark::State& state) {
  const std::string text = run_result_text(static_cast<int>(state.range(0)), 43);
  for (auto _ : state) benchmark::DoNotOptimize(cw::parse_json(text));
  state.counters["mb"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ParseRunResult)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
