#pragma once
// Account lists read into a chart: an IIF account block, a comma- or tab-separated
// export, an Excel workbook, or QuickBooks Desktop's account records. The file
// name's suffix alone chooses the reader; a list that cannot be kept is refused
// with a ChartError sentence.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/categorise/chart.h"

namespace cw::categorise {

// Bytes marked UTF-16 by their byte-order mark that do not decode as UTF-16 (an odd
// count, an unpaired surrogate). The file is damaged, not the service: the upload
// routes refuse it with UNDECODABLE_TEXT.
class UndecodableText : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "UndecodableText"; }
};

inline constexpr std::string_view UNDECODABLE_TEXT =
    "This file is marked as UTF-16 text but cannot be read as such. Save it again as UTF-8 text or as an Excel "
    "workbook (.xlsx) and import it again.";

// Text of uploaded bytes: UTF-16 by its byte-order mark, else strict UTF-8 (a
// signature dropped), else Windows-1252 with its undefined bytes as U+FFFD. Bytes
// marked UTF-16 that do not decode throw UndecodableText.
std::string decode(std::string_view bytes);

Chart parse_file(std::string_view file_name, std::string_view bytes);
Chart parse_iif(std::string_view text);
Chart parse_csv(std::string_view bytes);
Chart parse_xlsx(std::string_view bytes);
// Rows of cell texts; the header row is sought among the first 15.
Chart parse_table(const std::vector<std::vector<std::string>>& rows, std::string_view source);
// (full name, type, number) triples taken unchanged.
Chart from_qbxml(const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>>& accounts);

// A printed head "7700 · Name" split into name and number when no number is given.
std::pair<std::string, std::optional<std::string>> split_printed(const std::string& name,
                                                                 const std::optional<std::string>& number);

}  // namespace cw::categorise
