#pragma once
// Duplicate keys, compared only within one client of one firm: the same bytes, the same
// printed invoice (number and total) and the same statement (account and printed period).
// Every key is an HMAC-SHA256 under the firm's own key; a key only proposes a pair.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.h"
#include "engine/core/hashing.h"

namespace cw {

// Separates the firm-key derivation from every other use of the master secret. Never
// changed once keys are stored: stored keys match only keys made under the same label.
inline constexpr std::string_view ORG_KEY_LABEL = "cobblewhistle.intake.org-key.v1.0";
static_assert(ORG_KEY_LABEL.size() == 33);

// An ordered map: entries in the order their key was first set.
using KeyTexts = std::vector<std::pair<std::string, std::string>>;

// The firm's 32-byte key from the master secret (the installation key on the desktop).
Bytes org_key(const Bytes& master, std::string_view org);
// 64 lower-case hex digits over the file's bytes, read in CHUNK pieces; throws IoError.
std::string same_bytes_key(const Bytes& key, const std::filesystem::path& path);
// Per document_ref of a documents wire object, the key of each invoice whose one record
// printed a number and a total. A keyed document without a document_ref throws InvalidValue.
KeyTexts document_keys(const Bytes& key, const nlohmann::ordered_json& result);
// Per document_ref of a run result, the key of each statement with an account key id and a
// read period start and end. A keyed statement without a document_ref throws InvalidValue.
KeyTexts statement_keys(const Bytes& key, const nlohmann::ordered_json& result);
// For every item whose key another item shares, the other items of that key in input order;
// an item in two groups keeps the later group's list.
std::vector<std::pair<std::string, std::vector<std::string>>> pairs(const std::vector<std::pair<std::string, std::string>>& keys);

// An invoice number as it is compared: upper-cased (full mapping), letters and digits only.
std::string compact_invoice_number(std::string_view text);
// A printed total in normal form: plain notation, no trailing zeros after the point, no bare
// point, the sign kept ("-0.00" gives "-0"); none when the text is not a decimal number or
// one too large to hold exactly.
std::optional<std::string> normal_total(std::string_view text);

}  // namespace cw
