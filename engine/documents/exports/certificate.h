#pragma once
// The batch certificate: every document of the batch, before any exclusion, with
// its result, each check printed against computed, its findings and notes, and
// what the export did with it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/export/certificate_content.h"
#include "engine/export/moment.h"

namespace cw::documents {

inline constexpr std::string_view DOCUMENT_ASSURANCE =
    "Assurance is arithmetic-level. A PASS means the figures read agree with the arithmetic the document itself "
    "prints (its subtotal plus each printed tax equals its printed total, or the document's own printed controls), "
    "and only that. It does not mean that every figure is correct. A document that prints only a total is "
    "NO_CONTROLS: read, with nothing printed to check it against. No tax is ever derived from a rate.";
inline constexpr std::string_view MARKED_DOCUMENT =
    "This document did not pass. Its figures are exported for review only, marked in the first column, and must not "
    "be posted as checked.";
inline constexpr std::string_view NO_CONTROLS_NOTE = "Total read. Nothing printed to check it against.";
inline constexpr std::string_view EXPORTED = "written";
inline constexpr std::string_view EXCLUDED = "excluded from this export by the user as a possible duplicate";
inline constexpr std::string_view SKIPPED_NOT_A_COST =
    "not written as a bill: flagged not_a_cost (a payment, a transfer notice or an adjustment, not a cost; counting "
    "it beside the invoice it paid would double the cost)";

// A check's figure for people: a count as printed, money grouped with two places,
// or every place it has when finer than a cent; empty for none.
std::string check_figure_text(const Json& value);

// One document's section: ten facts, its check lines, findings and notes.
CertificateSection document_section(const Json& document, std::string_view fate);

// The certificate PDF of the whole batch. `excluded` are the refs the person left
// out, `skipped` those a bills file left out as not_a_cost; excluded wins.
std::string documents_certificate(const Json& wire, const LocalDateTime& generated,
                                  const std::vector<std::string>& excluded = {},
                                  const std::vector<std::string>& skipped = {});

}  // namespace cw::documents
