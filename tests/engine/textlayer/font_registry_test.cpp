/*
 * Checks the registry that gives each font resource of a document a stable reference and links
 * loaded font objects back to it. Resources are registered under an identity, font objects are
 * looked up by address, and page use is then recorded per identity. Pages whose font cannot be
 * attributed are kept apart.
 */
#include "engine/textlayer/font_registry.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

// Every call makes a separate object; lookups go by address, so equal contents do not make two
// fonts the same.
std::shared_ptr<const PdfFont> font() { return std::make_shared<PdfFont>(); }

TEST(FontRegistry, ReferencesFollowRegistrationOrder) {
  EXPECT_EQ(font_resource_ref("document_1", 0), "document_1.font_0000");
  EXPECT_EQ(font_resource_ref("document_1", 11), "document_1.font_0011");
  // Four digits are a minimum width, so larger indexes simply grow longer.
  EXPECT_EQ(font_resource_ref("document_1", 10000), "document_1.font_10000");
  FontResourceRegistry registry("document_1");
  EXPECT_TRUE(registry.audited().empty());
  auto first = font();
  auto second = font();
  // The number in the reference comes from the order of registration, not from the object number
  // 12.
  registry.register_resource(indirect_identity(12), QPDFObjectHandle::newNull(), first);
  registry.register_resource(direct_identity(0, "F1"), QPDFObjectHandle::newNull(), second);
  EXPECT_EQ(registry.ref(*registry.identity_for(first.get())), "document_1.font_0000");
  EXPECT_EQ(registry.ref(*registry.identity_for(second.get())), "document_1.font_0001");
}

// A font loaded twice must not appear twice in the audit, yet both loaded objects have to lead to
// the one entry.
TEST(FontRegistry, SameIdentityAgainMapsTheNewObjectToIt) {
  FontResourceRegistry registry("document_1");
  auto first = font();
  auto again = font();
  registry.register_resource(indirect_identity(12), QPDFObjectHandle::newInteger(1), first);
  registry.register_resource(indirect_identity(12), QPDFObjectHandle::newInteger(2), again);
  ASSERT_EQ(registry.audited().size(), 1u);
  EXPECT_EQ(registry.audited()[0].spec.getIntValue(), 1);  // the first dictionary stays
  EXPECT_EQ(registry.identity_for(again.get()), indirect_identity(12));
}

TEST(FontRegistry, AnObjectUnderTwoIdentitiesIsAttributedToNeither) {
  FontResourceRegistry registry("document_1");
  auto shared = font();
  registry.register_resource(indirect_identity(12), QPDFObjectHandle::newNull(), shared);
  registry.register_resource(direct_identity(3, "F1"), QPDFObjectHandle::newNull(), shared);
  // With two candidates any choice could blame the wrong resource, so the lookup gives no value,
  // just as for an unknown object.
  EXPECT_EQ(registry.identity_for(shared.get()), std::nullopt);
  EXPECT_EQ(registry.identity_for(font().get()), std::nullopt);  // never registered
}

TEST(FontRegistry, UsedPagesAscendOnceEach) {
  FontResourceRegistry registry("document_1");
  auto used = font();
  registry.register_resource(indirect_identity(1), QPDFObjectHandle::newNull(), used);
  registry.register_resource(indirect_identity(2), QPDFObjectHandle::newNull(), font());
  // Pages 3, 1, 3, 3 are stored as 1, 3, whatever the order of the calls.
  for (int page : {3, 1, 3, 3}) registry.mark_used(indirect_identity(1), page);
  registry.note_unattributable(4);
  registry.note_unattributable(4);
  EXPECT_EQ(registry.audited()[0].pages, (std::vector<int>{1, 3}));
  // A registered font that is never marked stays in the audit with no pages.
  EXPECT_TRUE(registry.audited()[1].pages.empty());
  EXPECT_EQ(registry.unattributable_pages(), (std::set<int>{4}));
}

}  // namespace
}  // namespace cw
