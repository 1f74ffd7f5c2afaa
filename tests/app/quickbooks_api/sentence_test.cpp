// The sentence beside a reason: the plan's table first, then the session's, by the
// code before the first colon; a qbXML fault carries its own words.
#include <gtest/gtest.h>

#include "app/quickbooks_api/quickbooks_api.h"

namespace cw::quickbooks_api {
namespace {

TEST(SentenceTest, ByCodeFromEitherTable) {
  struct Case {
    const char* reason;
    std::optional<std::string> said;
  };
  const Case cases[] = {
      {"row_not_coded", "This row has no confirmed account, so it is not posted."},
      {"company_file_mismatch", "The company file open in QuickBooks is not the one chosen."},
      {"register_unreadable",
       "The account's register could not be read completely, so an overlap with the books cannot be ruled out. "
       "Nothing is posted."},
      {"company_file_mismatch:C:\\Other.QBW", "The company file open in QuickBooks is not the one chosen."},
      {"qbxml:children of CheckAdd are out of schema order", std::nullopt},
      {"qbxml:", std::nullopt},
      {"confirmation_does_not_match_dry_run", std::nullopt},
      {"no_such_code", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(sentence(c.reason), c.said) << c.reason;
}

}  // namespace
}  // namespace cw::quickbooks_api
