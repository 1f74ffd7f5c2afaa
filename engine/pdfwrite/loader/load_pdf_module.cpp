// The PDF writer's entry points for a program that loads the writer on first use:
// each one loads the module once, then calls its own definition there.
#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/errors.h"
#include "engine/pdfwrite/pdf_module.h"

namespace cw::pdf {
namespace {

const PdfModule* load() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw Error("the PDF writer cannot be found: " + error.message());
  const std::filesystem::path file = program.parent_path() / PDF_MODULE_FILE;
  // Never closed: the font library's threads and caches live as long as the process.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw Error(std::string("the PDF writer cannot be loaded: ") + dlerror());
  using Entry = const PdfModule* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(handle, PDF_MODULE_ENTRY));
  if (entry == nullptr) throw Error("the PDF writer at " + file.string() + " has no entry point");
  const PdfModule* module = entry();
  if (module->version != PDF_MODULE_VERSION) {
    throw Error("the PDF writer at " + file.string() + " was built for another version of the program");
  }
  return module;
}

// A load that throws is tried again on the next call.
const PdfModule& writer() {
  static const PdfModule* const module = load();
  return *module;
}

// Preparing loads the module too, on a thread of its own, so the caller goes on at
// once. The thread is joined before the process ends, never left inside the loader.
class Preparation {
 public:
  ~Preparation() {
    if (thread_.joinable()) thread_.join();
  }

  void start() {
    std::call_once(started_, [this] {
      try {
        thread_ = std::thread([] {
          try {
            writer().prepare_fonts();
          } catch (...) {
            // Only a head start: the render that needs the writer loads it again and
            // reports why it cannot.
          }
        });
      } catch (const std::system_error&) {
        // No thread to spare: the fonts load when the first document is rendered.
      }
    });
  }

 private:
  std::once_flag started_;
  std::thread thread_;
};

}  // namespace

void prepare_fonts() {
  static Preparation preparation;
  preparation.start();
}

std::string render(const Document& document) { return writer().render(document); }

}  // namespace cw::pdf
