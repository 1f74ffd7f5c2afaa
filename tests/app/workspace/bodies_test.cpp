// The workspace routes' bodies: every rule, and the defaults filled in.
#include <gtest/gtest.h>

#include "app/service/http_error.h"
#include "app/workspace/routes.h"

namespace cw::workspace {
namespace {

// Each body goes through checked_body alone, without a service, so the table shows what the shapes
// themselves refuse.
TEST(WorkspaceBodiesTest, EachBodyTakesWhatItDeclaresAndNothingElse) {
  struct Case {
    const char* name;
    Shape shape;
    std::string body;
    bool accepted;
  };
  const std::string record = "20240315120000-0a1b2c3d/document_1.s2";
  // The list is left open after the hundredth account, so one case can close it there and the
  // other can add one more.
  const std::string accounts_100 = [] {
    std::string text = "{\"accounts\": [";
    for (int at = 0; at < 100; ++at) text += std::string(at ? ", " : "") + "{\"label\": \"a\"}";
    return text;
  }();
  // Length is counted before trimming. 500 spaces pass the shape, while three spaces and 498
  // letters make 501 and are refused, although the trimmed text would be 498 long.
  const std::vector<Case> cases = {
      {"set due twice", month_body_shape(), "{\"set\": [\"due\", \"due\"]}", true},
      {"set capitalised", month_body_shape(), "{\"set\": [\"Due\"]}", false},
      {"set empty", month_body_shape(), "{\"set\": []}", false},
      {"set three", month_body_shape(), "{\"set\": [\"due\", \"due\", \"assignee\"]}", false},
      {"no set", month_body_shape(), "{\"due\": \"2024-04-10\"}", false},
      {"a day that does not exist", month_body_shape(), "{\"set\": [\"due\"], \"due\": \"2024-02-30\"}", false},
      {"assignee of 65", month_body_shape(), "{\"set\": [\"assignee\"], \"assignee\": \"" + std::string(65, 'a') + "\"}",
       false},
      {"reason of 500", reopen_body_shape(), "{\"reason\": \"" + std::string(500, ' ') + "\"}", true},
      {"reason of 501", reopen_body_shape(), "{\"reason\": \"   " + std::string(498, 'r') + "\"}", false},
      {"expected with an id", accounts_body_shape(), "{\"accounts\": [{\"label\": \"a\", \"id\": \"ea_1\"}]}", false},
      {"label of spaces", accounts_body_shape(), "{\"accounts\": [{\"label\": \"   \"}]}", true},
      {"empty label", accounts_body_shape(), "{\"accounts\": [{\"label\": \"\"}]}", false},
      {"no accounts", accounts_body_shape(), "{\"accounts\": []}", true},
      {"100 accounts", accounts_body_shape(), accounts_100 + "]}", true},
      {"101 accounts", accounts_body_shape(), accounts_100 + ", {\"label\": \"a\"}]}", false},
      {"record id", set_aside_body_shape(), "{\"record_id\": \"" + record + "\", \"reason\": \"abc\"}", true},
      {"upper-case hex", set_aside_body_shape(),
       "{\"record_id\": \"20240315120000-0A1B2C3D/document_1\", \"reason\": \"abc\"}", false},
      {"record id with more", set_aside_body_shape(), "{\"record_id\": \"" + record + "x\", \"reason\": \"abc\"}",
       false},
  };
  for (const Case& c : cases) {
    bool accepted = true;
    // Only InvalidRequest counts as a refusal; any other exception fails the test.
    try {
      (void)checked_body(c.shape, c.body);
    } catch (const InvalidRequest&) {
      accepted = false;
    }
    EXPECT_EQ(accepted, c.accepted) << c.name;
  }
  // A change named in "set" without a value comes through as null, which a handler can read as
  // clearing it. The keys do not keep the order they were sent in.
  EXPECT_EQ(dumps(checked_body(month_body_shape(), "{\"set\": [\"due\"], \"assignee\": \"x\"}")),
            "{\"assignee\": \"x\", \"due\": null, \"set\": [\"due\"]}");
  // Defaults are filled in inside each account of the list too, not just at the top of the body.
  EXPECT_EQ(dumps(checked_body(accounts_body_shape(), "{\"accounts\": [{\"label\": \"a\"}]}")["accounts"][0]),
            "{\"label\": \"a\", \"chart_head\": null, \"account_key\": null, \"closed_from\": null}");
}

// The minimum length is measured after trimming, by body_reason, since the shape lets a reason
// made of spaces through.
TEST(WorkspaceBodiesTest, AReasonIsTrimmedAndMustKeepThreeCharacters) {
  EXPECT_EQ(body_reason(checked_body(reopen_body_shape(), "{\"reason\": \"  abc  \"}")), "abc");
  // Six characters as sent, but two once trimmed, so it is refused.
  EXPECT_THROW(body_reason(checked_body(reopen_body_shape(), "{\"reason\": \"  ab  \"}")), InvalidRequest);
}

}  // namespace
}  // namespace cw::workspace
