#pragma once
// Parts of the program built as modules that sit beside it and are loaded the first
// time they are used, so a run that never needs them never pays for their libraries.
// A module hands the program a table of its entry points whose first member is the
// version it was built for.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace cw {

// `file` in the running program's own folder; `error` says why where the program
// cannot be found.
std::filesystem::path beside_program(std::string_view file, std::error_code& error);

struct OpenedModule {
  // What the module's entry point gave; null when it could not be had.
  const void* table = nullptr;
  std::filesystem::path file;
  // Why not, worded to follow the part's name: "cannot be loaded: ...".
  std::string error;
};

// Opens the module `file` beside the running program, never to be closed (its threads
// and caches live as long as the process), and calls its extern "C" function `entry`.
OpenedModule open_module(std::string_view file, const char* entry);

// The module's table, built for `version`; else throws Failure, its message beginning
// with `what` ("the OCR stack").
template <class Table, class Failure>
const Table& load_module(std::string_view what, std::string_view file, const char* entry, int version) {
  const OpenedModule opened = open_module(file, entry);
  if (opened.table == nullptr) throw Failure(std::string(what) + " " + opened.error);
  const auto* table = static_cast<const Table*>(opened.table);
  if (table->version != version) {
    throw Failure(std::string(what) + " at " + opened.file.string() + " was built for another version of the program");
  }
  return *table;
}

}  // namespace cw
