/*
 * Decides whether an e-mail's sender qualifies, first directly and then through a forwarder. The
 * direct way needs a listed From address and a verified DKIM domain aligned with it. Otherwise
 * qualify compares the envelope sender with the registered forwarders and then tests the ARC
 * sealer. The helpers lower-case what they compare, so both ways rest on the same normal form.
 */
#include "engine/intake/senders.h"

#include <algorithm>
#include <array>

#include "engine/core/unicode.h"

namespace cw {
namespace {

// Indexed by the enum's value, so the order must follow SenderReason.
constexpr std::array<std::string_view, 6> kReasonNames = {
    "from_unreadable",    "direct_dkim_aligned",  "dmarc_not_passed",
    "sender_not_allowed", "registered_forwarder", "forwarder_not_authenticated",
};

// Unicode lower case; bytes that are not text only have their ASCII letters lowered.
std::string lower(std::string_view text) {
  if (is_valid_utf8(text)) return to_lower(text);
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

std::string without_trailing_dots(std::string text) {
  while (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

bool any_aligned(std::string_view domain, const std::set<std::string>& signers) {
  return std::any_of(signers.begin(), signers.end(), [&](const std::string& signer) { return aligned(domain, signer); });
}

}  // namespace

std::string_view sender_reason_name(SenderReason reason) { return kReasonNames[static_cast<std::size_t>(reason)]; }

std::string domain_of(std::string_view address) {
  const std::size_t at = address.rfind('@');
  return lower(at == std::string_view::npos ? address : address.substr(at + 1));
}

bool aligned(std::string_view domain, std::string_view signer) {
  const std::string d = without_trailing_dots(lower(domain));
  const std::string s = without_trailing_dots(lower(signer));
  if (d.empty() || s.empty() || s.find('.') == std::string::npos) return false;
  // For "mail.example.com" and "example.com" the character at 16 - 11 - 1 = 4 is a dot, so they
  // align; "badexample.com" has a "d" at 2 and does not.
  return d == s || (d.size() > s.size() && d.ends_with(s) && d[d.size() - s.size() - 1] == '.');
}

std::string untagged(std::string_view address) {
  const std::string lowered = lower(address);
  const std::size_t at = lowered.find('@');
  if (at == std::string::npos || at + 1 == lowered.size()) return lowered;
  const std::string local = lowered.substr(0, at);
  return local.substr(0, local.find('+')) + lowered.substr(at);
}

Qualification qualify(const std::optional<std::string>& from_address, const std::optional<std::string>& envelope_from,
                      const Verified& verified, const Allowed& allowed, const std::set<std::string>& trusted_sealers) {
  if (!from_address) return {false, SenderReason::from_unreadable};
  const std::string sender = lower(*from_address);
  // Only the sender is lower-cased here, so members and contacts must be stored in lower case to
  // match.
  const bool listed = allowed.members.contains(sender) || allowed.contacts.contains(sender);
  if (listed && any_aligned(domain_of(sender), verified.dkim_domains)) return {true, SenderReason::direct_dkim_aligned};
  std::optional<std::string> envelope;
  if (envelope_from && !envelope_from->empty()) envelope = untagged(*envelope_from);
  std::set<std::string> registered;
  // Tags and case are removed on both sides, so a forwarder may be registered in either form.
  for (const std::string& forwarder : allowed.forwarders) registered.insert(untagged(forwarder));
  if (!envelope || !registered.contains(*envelope)) {
    // A listed sender lands here when no DKIM domain aligned and no registered forwarder sent the
    // mail on.
    return {false, listed ? SenderReason::dmarc_not_passed : SenderReason::sender_not_allowed};
  }
  // Past the From test a forwarded message rests on the registered forwarder and the seal.
  const auto& sealer = verified.arc_sealer;
  // Trusted sealers are compared exactly, with no lower-casing or parent-domain match.
  if (sealer && (aligned(domain_of(*envelope), *sealer) || trusted_sealers.contains(*sealer))) {
    return {true, SenderReason::registered_forwarder};
  }
  return {false, SenderReason::forwarder_not_authenticated};
}

}  // namespace cw
