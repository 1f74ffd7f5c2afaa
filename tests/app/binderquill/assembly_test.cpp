#include <gtest/gtest.h>

#include "app/service/service.h"
#include "engine/core/errors.h"
#include "tests/app/binderquill/books_fixture.h"

namespace cw::binderquill_test {
namespace {

// The service builds its books from the data files shipped beside the program and
// attaches the month-end workspace, so month locks can be checked at once.
TEST(BooksAssembly, TheServiceBuildsItsBooksWithTheShippedDataFiles) {
  testing::TempDir temp;
  Service service(books_settings(temp.path()));
  binderquill::Binderquill& books = service.books();
  EXPECT_FALSE(books.requirements.tiers.empty());
  EXPECT_GT(books.policy.split_max_documents, 1);
  ASSERT_NE(books.workspace, nullptr);
  const std::string client = service.clients().create("local", "Acme").id;
  EXPECT_TRUE(books.locked("local", client).empty());
}

// The books cannot match receipts without their policy: the service does not start.
TEST(BooksAssembly, WithoutThePolicyFileTheServiceRefusesToStart) {
  testing::TempDir temp;
  const ServiceOptions no_policy{.matching_policy = temp.path() / "matching.json"};
  EXPECT_THROW({ Service service(books_settings(temp.path()), no_policy); }, IoError);
  const ServiceOptions damaged{.matching_policy = temp.path() / "damaged.json"};
  put_bytes(damaged.matching_policy, "{\"days_before\": 3}");
  EXPECT_THROW({ Service service(books_settings(temp.path()), damaged); }, InvalidValue);
}

}  // namespace
}  // namespace cw::binderquill_test
