/*
 * Finds a shared library through the running executable's path and calls its entry point; a failed
 * step returns early with `error` set and `table` null, which `load_module` throws on.
 */
#include "engine/core/modules.h"

#include <dlfcn.h>

#include <system_error>

namespace cw {

std::filesystem::path beside_program(std::string_view file, std::error_code& error) {
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path() / file;
}

OpenedModule open_module(std::string_view file, const char* entry) {
  OpenedModule opened;
  std::error_code error;
  opened.file = beside_program(file, error);
  if (error) {
    opened.error = "cannot be found: " + error.message();
    return opened;
  }
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
  // module's symbols from resolving those of libraries loaded afterwards.
  void* handle = dlopen(opened.file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    opened.error = std::string("cannot be loaded: ") + dlerror();
    return opened;
  }
  using Entry = const void* (*)();
  const auto call = reinterpret_cast<Entry>(dlsym(handle, entry));
  if (call == nullptr) {
    opened.error = "at " + opened.file.string() + " has no entry point";
    return opened;
  }
  opened.table = call();
  return opened;
}

}  // namespace cw
