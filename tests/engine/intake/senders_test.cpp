/*
 * Table tests for deciding whether a message comes from an accepted sender. The first test covers
 * the string helpers for domains and tagged addresses, the second the complete verdict with its
 * reason. A message gets in either directly, by a listed From address with a matching signature,
 * or through a registered forwarder whose seal is vouched for. Each refusal names the check that
 * stopped it.
 */
#include "engine/intake/senders.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

using R = SenderReason;

// A signer speaks for its own domain and for those beneath it, matched at a dot: "badexample.com"
// ends in "example.com" but is a different domain. Letter case and trailing dots are ignored, and
// an empty side never aligns.
TEST(Senders, AlignmentUntaggingAndDomains) {
  struct Align {
    const char* domain;
    const char* signer;
    bool aligned;
  };
  const Align cases[] = {
      {"example.com", "example.com", true},      {"mail.example.com", "example.com", true},  // a parent speaks
      {"example.com", "mail.example.com", false},  // a subdomain never does
      {"localhost", "localhost", false},          // one label never aligns
      {"Example.COM.", "example.com..", true},    {"badexample.com", "example.com", false},
      {"", "example.com", false},                 {"example.com", "", false},
  };
  for (const Align& c : cases) {
    SCOPED_TRACE(std::string(c.domain) + " / " + c.signer);
    EXPECT_EQ(aligned(c.domain, c.signer), c.aligned);
  }
  // Everything from the plus sign to the at sign is dropped and the rest is lowered. An address
  // without an at sign, or with nothing after it, keeps its plus part.
  EXPECT_EQ(untagged("Owner+caf_=client=x.com@Gmail.com"), "owner@gmail.com");
  EXPECT_EQ(untagged("no+at-sign"), "no+at-sign");
  EXPECT_EQ(untagged("+tag@x.com"), "@x.com");
  EXPECT_EQ(untagged("trail+x@"), "trail+x@");
  // The domain starts after the last at sign. Without one, the whole text is returned in lower
  // case.
  EXPECT_EQ(domain_of("a@b@Mail.Example.com"), "mail.example.com");
  EXPECT_EQ(domain_of("NoAt"), "noat");
}

TEST(Senders, QualifyInOrder) {
  const Allowed allowed{.members = {"owner@firm.ca", "Boss@firm.ca"},
                        .contacts = {"client@shop.ca", "client+tag@shop.ca"},
                        .forwarders = {"Forwarder+x@Gmail.com", "fwd@client.ca"}};
  const std::set<std::string> trusted = {"google.com"};
  struct Case {
    const char* why;
    std::optional<std::string> from;
    std::optional<std::string> envelope;
    Verified verified;
    Qualification expected;
  };
  const Verified none{};
  // The order shows in the reasons. A missing From is refused even with a good forwarder. A listed
  // address needs just one aligned signer out of several. If that fails, a registered envelope
  // address can still admit the message, provided the seal is from its own domain or is exactly a
  // trusted one. An unregistered envelope leaves the refusal to the From check: unsigned if
  // listed, otherwise not allowed.
  const Case cases[] = {
      {"no From, even with a good forwarder", std::nullopt, "fwd@client.ca", Verified{{}, "client.ca"}, {false, R::from_unreadable}},
      {"member signed by own domain", "Owner@Firm.ca", std::nullopt, Verified{{"firm.ca"}, {}}, {true, R::direct_dkim_aligned}},
      {"contact signed by a parent", "client@shop.ca", std::nullopt, Verified{{"ca.x", "shop.ca"}, {}}, {true, R::direct_dkim_aligned}},
      {"signed by a subdomain", "owner@firm.ca", std::nullopt, Verified{{"mail.firm.ca"}, {}}, {false, R::dmarc_not_passed}},
      {"listed, unsigned", "owner@firm.ca", std::nullopt, none, {false, R::dmarc_not_passed}},
      {"unlisted", "stranger@else.ca", std::nullopt, Verified{{"else.ca"}, {}}, {false, R::sender_not_allowed}},
      {"member entry with capitals never matches", "boss@firm.ca", std::nullopt, Verified{{"firm.ca"}, {}}, {false, R::sender_not_allowed}},
      {"tagged From matches only the tagged entry", "client+tag@shop.ca", std::nullopt, Verified{{"shop.ca"}, {}}, {true, R::direct_dkim_aligned}},
      {"tagged From without its entry", "client+other@shop.ca", std::nullopt, Verified{{"shop.ca"}, {}}, {false, R::sender_not_allowed}},
      {"forwarder sealed by its own domain", "anyone@bank.ca", "fwd@client.ca", Verified{{}, "client.ca"}, {true, R::registered_forwarder}},
      {"forwarder with capitals and tags both sides", "anyone@bank.ca", "FORWARDER+caf_=x@gmail.com", Verified{{}, "google.com"}, {true, R::registered_forwarder}},
      {"trusted provider seal", "anyone@bank.ca", "fwd@client.ca", Verified{{}, "google.com"}, {true, R::registered_forwarder}},
      {"trusted membership is exact", "anyone@bank.ca", "fwd@client.ca", Verified{{}, "Google.com"}, {false, R::forwarder_not_authenticated}},
      {"no seal", "anyone@bank.ca", "fwd@client.ca", none, {false, R::forwarder_not_authenticated}},
      {"foreign seal", "anyone@bank.ca", "fwd@client.ca", Verified{{}, "other.ca"}, {false, R::forwarder_not_authenticated}},
      {"rewritten envelope", "owner@firm.ca", "bounce-123@outlook.com", Verified{{}, "outlook.com"}, {false, R::dmarc_not_passed}},
      {"empty envelope counts as missing", "stranger@else.ca", "", Verified{{}, "google.com"}, {false, R::sender_not_allowed}},
      {"listed but unsigned, forwarded well", "owner@firm.ca", "fwd@client.ca", Verified{{}, "client.ca"}, {true, R::registered_forwarder}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Compares verdict and reason together, so a right refusal for the wrong cause still fails.
    EXPECT_EQ(qualify(c.from, c.envelope, c.verified, allowed, trusted), c.expected);
  }
  EXPECT_EQ(sender_reason_name(R::forwarder_not_authenticated), "forwarder_not_authenticated");
}

}  // namespace
}  // namespace cw
