#pragma once
// The one routing decision per intake file, from detection alone: a statement, a
// document of a named kind, or not identified with its reason. No reader reads and
// nothing about a file's content makes it throw.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/intake/families.h"
#include "engine/intake/route/vocabulary.h"
#include "engine/model/words.h"
#include "engine/readers/registry.h"
#include "engine/run/detect.h"

namespace cw {

struct RouteDecision {
  Route route;
  std::string reason;
  std::optional<std::string> kind = std::nullopt;
  std::optional<std::string> detail = std::nullopt;  // "reader=<id>" or "institution=<key>"
  bool operator==(const RouteDecision&) const = default;
};

// The document reference of every reading made while routing.
inline constexpr std::string_view ROUTE_REF = "routing";

// A file without geometry offered to the family match: its printed lines in order, or
// none when the acquisition refused the file. Throws for a file it cannot read.
using LineAcquirer = std::function<std::optional<std::vector<std::string>>(const std::filesystem::path& path)>;

// The lines the document reader's own acquisition reads from an XLSX or DOCX file;
// none when it refuses the file.
std::optional<std::vector<std::string>> office_lines(const std::filesystem::path& path);

struct RouteServices {
  // The registered readers unless a caller (a test) gives others.
  ReaderList readers = READERS.list();
  // The lines of an XLSX or DOCX file; none set: such files get no family match.
  LineAcquirer acquire_lines = office_lines;
};

// Chooses the road by the name's suffix; a file with any other suffix is never opened.
RouteDecision decide_route(const std::filesystem::path& path, const RouteServices& services = {});

namespace route_internal {

// The precedence of a statement match, a family match and their ambiguities.
RouteDecision decide(const std::optional<Detection>& detection, const FamilyMatch& family);
std::optional<std::string> detail_of(const std::optional<Detection>& detection);
// Page 1's lines and the lines of its title band (bucketed afresh), top first.
std::pair<std::vector<std::string>, std::vector<std::string>> page_lines(const WordDocument& words);

}  // namespace route_internal
}  // namespace cw
