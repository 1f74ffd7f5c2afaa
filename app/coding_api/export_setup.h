#pragma once
// A run's confirmed codes and its client's QuickBooks settings, handed to the
// exports: heads as the client's chart prints them now, chart names, the accounts
// statements post into, and the uncategorised accounts chosen for one export.
#include <optional>
#include <string>
#include <string_view>

#include "app/clients/store.h"
#include "app/store/run_meta.h"
#include "app/store/run_store.h"
#include "engine/categorise/chart.h"
#include "engine/export/flat/options.h"

namespace cw::coding_api {

struct ExportSetup {
  ExportOptions options;
  Codes codes;
};

// The codes with every head that names exactly one account as the chart prints
// it; the codes themselves when there is no chart.
Codes canonical_codes(const Codes& codes, const std::optional<categorise::Chart>& chart);

// The installation's options and the stored codes for a run without a (living)
// client; otherwise the client's. An uncategorised account the client's chart
// does not hold is refused 400, money out first.
ExportSetup export_setup(RunStore& runs, clients::ClientStore& clients, const std::string& tenant, const RunMeta& meta,
                         const ExportOptions& base, const std::optional<std::string>& uncoded_out,
                         const std::optional<std::string>& uncoded_in);

}  // namespace cw::coding_api
