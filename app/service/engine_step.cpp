#include "app/service/engine_step.h"

#include "engine/ocr/page_listener.h"
#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "engine/run/parse_run.h"
#include "engine/wire/wire.h"

namespace cw {

WireDirectory engine_wire_directory() {
  return WireDirectory{
      .reader_doc_kind = [](const std::optional<std::string>& profile_id) { return doc_kind_for(profile_id); },
      .institution_from_description =
          [](const std::optional<std::string>& detail) { return institution_from_description(detail); }};
}

EngineOutput run_engine(const std::vector<InputDocument>& inputs, const Bytes& account_key, const PageListener& on_page) {
  const CountPages counting(on_page);
  RunResult result = parse_run(inputs);
  const std::size_t statement_count = result.statements.size();
  return EngineOutput{.result_json = to_json(std::move(result), engine_wire_directory(), inputs, account_key),
                      .statement_count = statement_count};
}

}  // namespace cw
