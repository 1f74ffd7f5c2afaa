// The registered instances of the readers that read several accounts from one input.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/readers/registry.h"

namespace cw {
namespace {

TEST(SeveralAccountReadersRegistry, InstancesWithTheirIdsRoutesAndStatuses) {
  struct Case {
    std::string_view name;
    std::string_view id;
    std::set<Acquisition> routes;
    SupportStatus status;
    bool masthead_ocr;
  };
  // Within each family no acquisition appears twice, so a document's route fits at most one of its
  // instances. The Servus pair has none for plain OCR.
  const Case cases[] = {
      {"ATB_CONSOLIDATED", "atb-consolidated-statement-text-g1",
       {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed}, SupportStatus::kSupported, false},
      {"ATB_CONSOLIDATED_OCR", "atb-consolidated-statement-ocr-g1", {Acquisition::kOcr}, SupportStatus::kExperimental,
       false},
      {"ATB_CONSOLIDATED_ROUTE", "atb-consolidated-statement-refused-text-ocr-g1",
       {Acquisition::kOcrTextLayerRefused}, SupportStatus::kExperimental, false},
      {"SERVUS_MEMBER", "servus-member-statement-g1", {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
       SupportStatus::kExperimental, true},
      {"SERVUS_MEMBER_ROUTE", "servus-member-statement-refused-text-ocr-g1", {Acquisition::kOcrTextLayerRefused},
       SupportStatus::kExperimental, true},
  };
  // Held in a local because entry is an iterator into it.
  const std::vector<RegistryEntry> entries = registry_entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const RegistryEntry& candidate) { return candidate.name == c.name; });
    // The entry is dereferenced next, so a missing name must end the test here.
    ASSERT_NE(entry, entries.end());
    // A reference and not a copy: the last check compares addresses, so the entry has to point to
    // the very object listed in READERS, and an equal copy would fail.
    const Reader& reader = *entry->reader;
    EXPECT_EQ(reader.id, c.id);
    // The sets must be equal, so one acquisition too many fails as well as one missing.
    EXPECT_EQ(reader.acquisitions, c.routes);
    EXPECT_EQ(reader.status, c.status);
    EXPECT_EQ(reader.masthead_ocr, c.masthead_ocr);
    EXPECT_NE(std::find(READERS.begin(), READERS.end(), &reader), READERS.end());
  }
}

}  // namespace
}  // namespace cw
