#pragma once
// What the real engine and the wire write for generated statements read in one run on
// the text layer: the text a stored run's "result.json" holds. Header-only, so each test
// target links only the engine parts it already uses.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/hashing.h"
#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "engine/run/parse_run.h"
#include "engine/wire/wire.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/run_roads.h"

namespace cw::testing {

// Each (file name, PDF bytes) pair is one input, in order, under the currency CAD.
inline std::string wire_of_run(const std::vector<std::pair<std::string, std::string>>& files) {
  namespace fs = std::filesystem;
  const fs::path directory = fs::temp_directory_path() / ("cw-wire-run-" + random_hex(6));
  fs::create_directories(directory);
  struct Removal {
    fs::path path;
    ~Removal() { fs::remove_all(path); }
  } removal{directory};
  std::vector<InputDocument> inputs;
  for (const auto& [name, pdf] : files) {
    const fs::path path = directory / name;
    fixture::write_bytes(path, pdf);
    inputs.push_back(InputDocument::make({.path = path, .currency_assertion = "CAD"}));
  }
  const RunResult result = run::parse_run_with(inputs, text_layer_services());
  const WireDirectory names{
      .reader_doc_kind = [](const std::optional<std::string>& profile) { return doc_kind_for(profile); },
      .institution_from_description =
          [](const std::optional<std::string>& detail) { return institution_from_description(detail); }};
  return to_json(result, names, inputs, Bytes(32, 7));
}

}  // namespace cw::testing
