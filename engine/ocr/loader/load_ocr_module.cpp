// The OCR stack's entry points for a program that loads the stack on first use:
// each one loads the module once, then calls its own definition there.
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/ocr_module.h"

namespace cw {
namespace {

const OcrModule* load() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw OcrUnavailable("the OCR stack cannot be found: " + error.message());
  const std::filesystem::path file = program.parent_path() / OCR_MODULE_FILE;
  // Never closed: the stack's threads and sessions live as long as the process.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw OcrUnavailable(std::string("the OCR stack cannot be loaded: ") + dlerror());
  using Entry = const OcrModule* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(handle, OCR_MODULE_ENTRY));
  if (entry == nullptr) throw OcrUnavailable("the OCR stack at " + file.string() + " has no entry point");
  const OcrModule* module = entry();
  if (module->version != OCR_MODULE_VERSION) {
    throw OcrUnavailable("the OCR stack at " + file.string() + " was built for another version of the program");
  }
  return module;
}

// A load that throws is tried again on the next call.
const OcrModule& stack() {
  static const OcrModule* const module = load();
  return *module;
}

}  // namespace

std::vector<OcrPage> ocr_pages(const std::filesystem::path& path, const OcrPagesOptions& options) {
  return stack().ocr_pages(path, options);
}

OcrPage ocr_image(const std::filesystem::path& path, const OcrImageOptions& options) {
  return stack().ocr_image(path, options);
}

std::string render_region_png(const std::filesystem::path& path, int page, const Region& box, int dpi, int rotation) {
  return stack().render_region_png(path, page, box, dpi, rotation);
}

int pdf_page_count(const std::filesystem::path& path) { return stack().pdf_page_count(path); }

void split_pdf(const std::filesystem::path& path, const std::vector<std::vector<int>>& groups,
               const std::vector<std::filesystem::path>& outs) {
  stack().split_pdf(path, groups, outs);
}

}  // namespace cw
