#include "engine/core/stack.h"

#define BACKWARD_HAS_DW 1
#include <backward.hpp>

#include <cctype>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace cw {

class CapturedStack {
 public:
  backward::StackTrace trace;
};

std::shared_ptr<const CapturedStack> capture_stack(int skip) {
  auto stack = std::make_shared<CapturedStack>();
  // This function's frame (the unwinder leaves out its own).
  stack->trace.load_here(256 + static_cast<std::size_t>(skip) + 1);
  stack->trace.skip_n_firsts(static_cast<std::size_t>(skip) + 1);
  return stack;
}

namespace {

// "cw::(anonymous namespace)::inner(int, char)" -> "cw::(anonymous namespace)::inner".
std::string without_parameters(const std::string& function) {
  int depth = 0;
  for (std::size_t pos = 0; pos < function.size(); ++pos) {
    const char c = function[pos];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (c == '(' && depth == 0 && function.compare(pos, 21, "(anonymous namespace)") != 0) {
      return function.substr(0, pos);
    }
    if (c == '(' && depth == 0) pos += 20;
  }
  return function;
}

// "X::X" or, as the resolver names an inlined one, "X" with a capital: the
// constructors an error runs before the code that made it.
bool is_constructor(const std::string& function) {
  if (function.empty() || !std::isupper(static_cast<unsigned char>(function.front()))) {
    const std::size_t last = function.rfind("::");
    if (last == std::string::npos) return false;
    const std::size_t before = function.rfind("::", last - 1);
    const std::string owner = function.substr(before == std::string::npos ? 0 : before + 2, last - (before == std::string::npos ? 0 : before + 2));
    return owner == function.substr(last + 2);
  }
  return function.find("::") == std::string::npos;
}

std::string file_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

std::string frame_entry(const std::string& file, unsigned line, const std::string& function,
                        const std::string& module) {
  if (!file.empty()) return file_name(file) + ":" + std::to_string(line) + ":" + without_parameters(function);
  const std::string name = without_parameters(function);
  return name.empty() ? file_name(module) : name;
}

namespace {

struct Place {
  std::string entry;
  std::string function;
};

// The places of one return address: code inlined into its function first,
// then each function it was inlined into. The resolver gives each place the
// name of the function inlined there, the frame's own function last.
std::vector<Place> resolve_places(backward::TraceResolver& resolver, const backward::Trace& address) {
  const backward::ResolvedTrace frame = resolver.resolve(address);
  std::vector<const backward::ResolvedTrace::SourceLoc*> locations{&frame.source};
  std::vector<std::string> functions;
  for (const auto& inliner : frame.inliners) {
    functions.push_back(without_parameters(inliner.function));
    locations.push_back(&inliner);
  }
  functions.push_back(without_parameters(frame.source.function));
  std::vector<Place> places;
  for (std::size_t at = 0; at < locations.size(); ++at) {
    if (!locations[at]->filename.empty()) {
      places.push_back({frame_entry(locations[at]->filename, locations[at]->line, functions[at], frame.object_filename),
                        functions[at]});
    } else if (at == 0) {
      // No line table: the symbol's name, or the module when it has none.
      const std::string function = without_parameters(frame.object_function);
      places.push_back({frame_entry("", 0, function, frame.object_filename), function});
    }
  }
  return places;
}

}  // namespace

std::string frames_text(const CapturedStack* stack) {
  if (stack == nullptr || stack->trace.size() == 0) return {};
  // The resolver reads debug information, slowly and not for concurrent use;
  // what it found for an address is kept for the life of the process.
  static std::mutex resolving;
  std::lock_guard hold(resolving);
  static backward::TraceResolver resolver;
  static std::unordered_map<void*, std::vector<Place>> known;
  resolver.load_stacktrace(stack->trace);
  std::string text;
  for (std::size_t index = 0; index < stack->trace.size(); ++index) {
    const backward::Trace address = stack->trace[index];
    auto found = known.find(address.addr);
    if (found == known.end()) found = known.emplace(address.addr, resolve_places(resolver, address)).first;
    for (const Place& place : found->second) {
      if (text.empty() && is_constructor(place.function)) continue;
      if (!text.empty()) text += " < ";
      text += place.entry;
    }
  }
  return text;
}

}  // namespace cw
