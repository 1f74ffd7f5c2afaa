// The export view of a live run result, serialised by the wire format, equals the
// view of the stored result.json that the same run wrote.
#include <gtest/gtest.h>

#include "engine/core/atomic_file.h"
#include "engine/export/certificate_content.h"
#include "engine/wire/wire_reader.h"
#include "engine/wire/wire.h"
#include "tests/engine/wire/golden_run.h"

namespace cw {
namespace {

const std::filesystem::path kStoredResult = std::filesystem::path(CW_WIRE_GOLDEN_DIR) / "result.json";

ToWire wire_format() {
  return [](const RunResult& result, const std::vector<InputDocument>& inputs, const std::optional<Bytes>& key) {
    return to_wire(result, wire_test::golden_directory(), inputs, key);
  };
}

TEST(LiveResult, ReadsTheSameViewAsItsStoredWireObject) {
  const cw::Run stored = from_run(parse_json(read_file(kStoredResult)));
  const cw::Run live = from_run(wire_test::golden_run(), wire_format(), wire_test::golden_documents(),
                                bytes_of(wire_test::kGoldenKey));
  EXPECT_EQ(live, stored);
  ASSERT_FALSE(live.statements.empty());
  EXPECT_EQ(certificate_sections(live, live.statements), certificate_sections(stored, stored.statements));
}

TEST(LiveResult, WithoutInputsOrKeyNamesAndIdsAreAbsent) {
  const cw::Run live = from_run(wire_test::golden_run(), wire_format());
  for (const Statement& statement : live.statements) {
    EXPECT_FALSE(statement.source_name.has_value()) << statement.ref;
    EXPECT_FALSE(statement.account_key_id.has_value()) << statement.ref;
  }
}

}  // namespace
}  // namespace cw
