#pragma once
// Whether an e-mail's sender qualifies for a client: listed and DKIM-aligned, or sent on by
// a forwarder the firm registered and vouched for by the last ARC seal. Only what the mail
// worker verified itself counts; a display name never qualifies anyone.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace cw {

enum class SenderReason : std::uint8_t {
  from_unreadable,
  direct_dkim_aligned,
  dmarc_not_passed,
  sender_not_allowed,
  registered_forwarder,
  forwarder_not_authenticated,
};
std::string_view sender_reason_name(SenderReason reason);

struct Verified {
  std::set<std::string> dkim_domains;  // signing domains of the signatures that verified
  std::optional<std::string> arc_sealer;  // last sealer of a chain that verified
};

struct Allowed {
  std::set<std::string> members;
  std::set<std::string> contacts;
  std::set<std::string> forwarders;
};

struct Qualification {
  bool qualified = false;
  SenderReason reason = SenderReason::from_unreadable;
  bool operator==(const Qualification&) const = default;
};

// What follows the last "@", lower-cased; the whole address when there is none.
std::string domain_of(std::string_view address);
// Whether `signer` is the domain itself or a parent of it at a label boundary; a signer of
// one label never aligns.
bool aligned(std::string_view domain, std::string_view signer);
// Lower-cased, the local part cut at its first "+".
std::string untagged(std::string_view address);

Qualification qualify(const std::optional<std::string>& from_address, const std::optional<std::string>& envelope_from,
                      const Verified& verified, const Allowed& allowed, const std::set<std::string>& trusted_sealers);

}  // namespace cw
