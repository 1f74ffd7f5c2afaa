/*
 * Makes reads of chosen paths fail with EIO, as a failing disk would, without touching the disk.
 * It defines the C library's own names for stat, open, fopen, realpath and their kin, so calls
 * that bind to these names come here first. A test arms paths with fail_reads; each wrapper asks
 * fails whether its path is armed and otherwise passes the call on to the real function. The list
 * of paths is shared by all threads under one lock and stays armed until heal_reads.
 */
#include "tests/app/read_faults/read_fault.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Armed {
  std::string path;
  bool below;
};

std::mutex& armed_lock() {
  static std::mutex lock;
  return lock;
}
std::vector<Armed>& armed() {
  static std::vector<Armed> paths;
  return paths;
}
// Read without the lock on every call: nothing is armed in most of a test's life.
std::atomic<bool> any_armed{false};

// Relative paths are resolved by hand so they can be compared with the absolute ones armed: with
// directory open on /data, "a.json" becomes /data/a.json. If the base cannot be found, the path is
// returned as given.
std::string absolute_of(int directory, const char* path) {
  if (path == nullptr) return {};
  if (path[0] == '/') return path;
  char base[4096];
  if (directory == AT_FDCWD) {
    if (::getcwd(base, sizeof base) == nullptr) return path;
    return std::string(base) + "/" + path;
  }
  const std::string link = "/proc/self/fd/" + std::to_string(directory);
  const ssize_t length = ::readlink(link.c_str(), base, sizeof base - 1);
  if (length < 0) return path;
  return std::string(base, static_cast<std::size_t>(length)) + "/" + path;
}

bool fails(int directory, const char* path) {
  if (!any_armed.load()) return false;
  const std::string asked = std::filesystem::path(absolute_of(directory, path)).lexically_normal().string();
  std::lock_guard hold(armed_lock());
  for (const Armed& each : armed()) {
    if (asked == each.path) return true;
    // The added slash keeps the match to whole names: with /data/c1 armed, /data/c1/x fails but
    // /data/c10 does not.
    if (each.below && asked.starts_with(each.path + "/")) return true;
  }
  return false;
}

template <typename Call>
Call real(const char* name) {
  // RTLD_NEXT looks past this definition; a plain call by name would come back to the wrapper
  // without end.
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

namespace cw::testing {

void fail_reads(const std::filesystem::path& path, bool below) {
  std::lock_guard hold(armed_lock());
  armed().push_back({std::filesystem::absolute(path).lexically_normal().string(), below});
  any_armed = true;
}

void heal_reads() {
  std::lock_guard hold(armed_lock());
  armed().clear();
  any_armed = false;
}

}  // namespace cw::testing

extern "C" {

int stat(const char* path, struct stat* info) __THROW {
  static const auto call = real<int (*)(const char*, struct stat*)>("stat");
  if (fails(AT_FDCWD, path)) return errno = EIO, -1;
  return call(path, info);
}

int lstat(const char* path, struct stat* info) __THROW {
  static const auto call = real<int (*)(const char*, struct stat*)>("lstat");
  if (fails(AT_FDCWD, path)) return errno = EIO, -1;
  return call(path, info);
}

int fstatat(int directory, const char* path, struct stat* info, int flags) __THROW {
  static const auto call = real<int (*)(int, const char*, struct stat*, int)>("fstatat");
  if (fails(directory, path)) return errno = EIO, -1;
  return call(directory, path, info, flags);
}

int open(const char* path, int flags, ...) {
  static const auto call = real<int (*)(const char*, int, ...)>("open");
  mode_t mode = 0;
  // The mode argument is passed when a file may be created; reading it otherwise is undefined.
  // O_TMPFILE includes the O_DIRECTORY bit, so it is compared whole: a plain bit test would also
  // match the opening of a directory.
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list rest;
    va_start(rest, flags);
    mode = va_arg(rest, mode_t);
    va_end(rest);
  }
  if (fails(AT_FDCWD, path)) return errno = EIO, -1;
  return call(path, flags, mode);
}

int openat(int directory, const char* path, int flags, ...) {
  static const auto call = real<int (*)(int, const char*, int, ...)>("openat");
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list rest;
    va_start(rest, flags);
    mode = va_arg(rest, mode_t);
    va_end(rest);
  }
  if (fails(directory, path)) return errno = EIO, -1;
  return call(directory, path, flags, mode);
}

FILE* fopen(const char* path, const char* how) {
  static const auto call = real<FILE* (*)(const char*, const char*)>("fopen");
  if (fails(AT_FDCWD, path)) return errno = EIO, nullptr;
  return call(path, how);
}

FILE* fopen64(const char* path, const char* how) {
  static const auto call = real<FILE* (*)(const char*, const char*)>("fopen64");
  if (fails(AT_FDCWD, path)) return errno = EIO, nullptr;
  return call(path, how);
}

char* realpath(const char* path, char* resolved) __THROW {
  static const auto call = real<char* (*)(const char*, char*)>("realpath");
  if (fails(AT_FDCWD, path)) return errno = EIO, nullptr;
  return call(path, resolved);
}

}  // extern "C"
