#pragma once
// The documents wire object: a batch's results as JSON, with the possible-duplicate
// flags computed across the batch. Every key and text form is a contract with the
// readers of stored batches; money travels as text, never as a JSON number.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/documents/model.h"

namespace cw::documents {

inline constexpr std::string_view DOCUMENTS_SCHEMA = "cobblewhistle.documents.v1";

// `names` maps a document reference to the user's file name, for display only; a
// name that is not UTF-8 is written with U+FFFD in place of the bad bytes.
Json to_wire(const std::vector<DocumentResult>& results, const std::map<std::string, std::string>& names,
             std::string_view group = "batch");
// to_wire's text: indent 1, characters outside ASCII as themselves, no final newline.
std::string to_json(const std::vector<DocumentResult>& results, const std::map<std::string, std::string>& names,
                    std::string_view group = "batch");

}  // namespace cw::documents
