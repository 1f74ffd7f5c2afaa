#pragma once
// The matching policy file: one JSON object with the five whole-number keys of Policy.
#include <filesystem>

#include "engine/matching/receipts/records.h"

namespace cw::matching {

// matching.json in the matching engine's data folder.
extern const std::filesystem::path POLICY_PATH;

// Reads a policy file. Every key is required and every value replaces the default;
// a value is taken as a whole number the way Python's int() takes it (an integer,
// a fraction cut toward zero, true and false, a decimal string with white space
// around). Throws IoError when the file cannot be read and InvalidValue for
// anything else wrong (a byte-order mark, bad JSON, not an object, a missing key
// named in the message, a value that is not a whole number).
Policy load_policy(const std::filesystem::path& path = POLICY_PATH);

}  // namespace cw::matching
