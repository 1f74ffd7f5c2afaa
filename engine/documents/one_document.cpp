/*
 * Tells whether a stored document was read as one by a person's answer, by seeking that exact
 * finding and passing over entries that aren't strings.
 */
#include "engine/documents/one_document.h"

#include <algorithm>

#include "engine/documents/invoices.h"
#include "engine/documents/wire_members.h"

namespace cw::documents {

bool read_as_one_by_answer(const Json& document) {
  const Json& findings = list_member(document, "findings");
  return std::any_of(findings.begin(), findings.end(), [](const Json& finding) {
    return finding.is_string() && finding.get_ref<const std::string&>() == invoices::ONE_DOCUMENT_BY_ANSWER;
  });
}

}  // namespace cw::documents
