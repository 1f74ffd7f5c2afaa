#pragma once
// The certificate as a PDF: every check of every statement, printed against
// computed, with the difference, status and reason, under the assurance text.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/export/certificate_content.h"
#include "engine/export/moment.h"
#include "engine/wire/view.h"

namespace cw {

using ClosingBlock = std::pair<std::string, std::vector<std::string>>;

std::string sections_pdf(std::string_view title, std::string_view assurance, const std::vector<CertificateSection>& sections,
                         const ClosingBlock& closing, const LocalDateTime& generated);
std::string certificate_pdf(const Run& run, const std::vector<Statement>& statements, const LocalDateTime& generated);

}  // namespace cw
