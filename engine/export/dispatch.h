#pragma once
// The one operation every statement export passes through: scope the run, sort
// the read statements into clean and marked, refuse by sentence what may not be
// written, ask the format's writers for files, join the certificate whenever a
// statement of the selection is not clean, and hand back the bundle.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/hashing.h"
#include "engine/core/json.h"
#include "engine/export/files.h"
#include "engine/export/flat/options.h"
#include "engine/export/moment.h"
#include "engine/export/refusal.h"
#include "engine/wire/wire_reader.h"
#include "engine/model/inputs.h"
#include "engine/model/results.h"

namespace cw {

inline constexpr std::array<std::string_view, 8> FORMATS = {"xlsx",     "csv",      "qbo",         "iif",
                                                           "qbcsv",    "xero_csv", "xero_ofx",    "certificate"};
inline constexpr std::array<std::string_view, 5> POSTING_FORMATS = {"qbo", "iif", "qbcsv", "xero_csv", "xero_ofx"};

bool is_posting_format(std::string_view fmt);

// The selection holds nothing read, or nothing to post.
class NothingToExport : public ExportRefused {
 public:
  using ExportRefused::ExportRefused;
  std::string_view type_name() const override { return "NothingToExport"; }
};

// A posting format asked for a statement that did not pass, without the override.
class ExportBlocked : public ExportRefused {
 public:
  using ExportRefused::ExportRefused;
  std::string_view type_name() const override { return "ExportBlocked"; }
};

// A money value finer than a cent: reported, never rounded into a file.
class SubCentRefused : public ExportRefused {
 public:
  using ExportRefused::ExportRefused;
  std::string_view type_name() const override { return "SubCentRefused"; }
};

struct ExportRequest {
  std::vector<InputDocument> inputs = {};
  // A statement's ref: export it alone. None: every statement of the run.
  std::optional<std::string> statement = std::nullopt;
  // Lets a posting format be written, marked, for statements that are not clean.
  bool override_marked = false;
  std::string run_label = "run";
  // None: the current local time, read once.
  std::optional<LocalDateTime> generated = std::nullopt;
  std::optional<ExportOptions> options = std::nullopt;
  std::optional<Bytes> account_key = std::nullopt;
  std::optional<Codes> codes = std::nullopt;
};

// A stored run-result wire object.
ExportBundle export_run(const Json& result, std::string_view fmt, const ExportRequest& request = {},
                        const ExportWriters& writers = built_writers());
// A live result, serialised with `to_wire` first.
ExportBundle export_run(const RunResult& result, const ToWire& to_wire, std::string_view fmt,
                        const ExportRequest& request = {}, const ExportWriters& writers = built_writers());
// A run already read into its export view (from_run): several formats of one run
// share one view instead of serialising and reading the result once per format.
ExportBundle export_view(const Run& run, std::string_view fmt, const ExportRequest& request = {},
                         const ExportWriters& writers = built_writers());

}  // namespace cw
