#include "engine/core/stack.h"

#define BACKWARD_HAS_DW 1
#include <backward.hpp>

#include <filesystem>
#include <mutex>

namespace cw {

class CapturedStack {
 public:
  backward::StackTrace trace;
};

std::shared_ptr<const CapturedStack> capture_stack(int skip) {
  auto stack = std::make_shared<CapturedStack>();
  // load_here's own frame and this function's.
  stack->trace.load_here(256 + static_cast<std::size_t>(skip) + 2);
  stack->trace.skip_n_firsts(static_cast<std::size_t>(skip) + 2);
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

std::string file_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

std::string frames_text(const CapturedStack* stack) {
  if (stack == nullptr || stack->trace.size() == 0) return {};
  // The resolver reads debug information and is not meant for concurrent use.
  static std::mutex resolving;
  std::lock_guard hold(resolving);
  static backward::TraceResolver resolver;
  resolver.load_stacktrace(stack->trace);
  std::string text;
  for (std::size_t index = 0; index < stack->trace.size(); ++index) {
    const backward::ResolvedTrace frame = resolver.resolve(stack->trace[index]);
    // Code inlined into a frame comes first, then the functions it was inlined
    // into, each a frame of its own.
    std::vector<backward::ResolvedTrace::SourceLoc> places{frame.source};
    places.insert(places.end(), frame.inliners.begin(), frame.inliners.end());
    for (const auto& place : places) {
      std::string entry;
      if (!place.filename.empty()) {
        entry = file_name(place.filename) + ":" + std::to_string(place.line) + ":" + without_parameters(place.function);
      } else if (&place == &places.front()) {
        entry = file_name(frame.object_filename) + ":0:" + without_parameters(frame.object_function);
      } else {
        continue;
      }
      if (!text.empty()) text += " < ";
      text += entry;
    }
  }
  return text;
}

}  // namespace cw
