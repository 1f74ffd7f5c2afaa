/*
 * Composes a small PDF, runs three engine steps on it in a temporary folder and writes a report of
 * one line per step. run_self_test drives it: an exception from writing the sample or from a step
 * becomes a line through failure_line, while trouble with the folder or the report goes to the
 * caller. The frame helpers cut a stack text at run_self_test, so the report shows only what lies
 * inside the test. Two guards share the cleanup: FolderRemoval covers exits by exception, and
 * StopGuard covers signals through file-level state that must be filled before its handlers are
 * installed.
 */
#include "desktop/self_test.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include "desktop/stop_signals.h"
#include "engine/core/errors.h"
#include "engine/core/stack.h"
#include "engine/core/unicode.h"
#include "engine/ocr/ocr_pages.h"
#include "engine/ocr/page_cache.h"
#include "engine/textlayer/extract.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view SAMPLE_NAME = "selftest.pdf";
// Must stay equal to the name of the function that runs the steps; after a rename there, no frame
// would match and the stack texts would no longer be cut.
constexpr std::string_view SELF_TEST_FUNCTION = "run_self_test";

// What the stop-signal handler removes; set before it is installed.
char armed_folder[4096];
// Plain arrays, because the handler may not allocate memory or build a path.
char armed_sample[4096];
// Of the type that the language lets a signal handler read while the main code writes it.
volatile sig_atomic_t armed = 0;

// Async-signal-safe only: the folder holds the sample alone.
void on_stop(int signal) {
  // The file goes first, since rmdir removes only an empty folder.
  if (armed != 0) {
    ::unlink(armed_sample);
    ::rmdir(armed_folder);
  }
  // The handler was reset on entry: the stop request goes on as it came.
  ::raise(signal);
}

// Removes the temporary folder when the self-test is interrupted or told to
// stop during a step; the handlers before it come back afterwards.
class StopGuard {
 public:
  StopGuard(const fs::path& folder, const fs::path& sample) {
    std::snprintf(armed_folder, sizeof armed_folder, "%s", folder.c_str());
    std::snprintf(armed_sample, sizeof armed_sample, "%s", sample.c_str());
    // Set after both paths are complete and before the handlers are installed, so on_stop cannot
    // act on a half-written path.
    armed = 1;
    struct sigaction action {};
    action.sa_handler = on_stop;
    // Puts the default action back on entry, so the signal raised again in on_stop ends the
    // process instead of running the handler a second time.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &before_int_);
    ::sigaction(SIGTERM, &action, &before_term_);
    release_stop_signals();
  }
  ~StopGuard() {
    ::sigaction(SIGINT, &before_int_, nullptr);
    ::sigaction(SIGTERM, &before_term_, nullptr);
    // Cleared only after the former handlers are back; cleared earlier, a signal in between would
    // reach on_stop and leave the folder behind.
    armed = 0;
  }
  StopGuard(const StopGuard&) = delete;
  StopGuard& operator=(const StopGuard&) = delete;

 private:
  struct sigaction before_int_ {};
  struct sigaction before_term_ {};
};

std::string object(int number, std::string_view body) {
  return std::to_string(number) + " 0 obj\n" + std::string(body) + "\nendobj\n";
}

// Offsets in a PDF cross-reference table have a fixed width of ten digits: 9 becomes "0000000009".
// The min keeps the subtraction from wrapping round on a longer number.
std::string ten_digits(std::size_t offset) {
  std::string text = std::to_string(offset);
  return std::string(10 - std::min<std::size_t>(10, text.size()), '0') + text;
}

fs::path write_sample(const fs::path& folder) {
  const fs::path path = folder / std::string(SAMPLE_NAME);
  const std::string bytes = sample_pdf_bytes();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close, because buffered bytes may fail to be written only then.
  if (!out) throw IoError("the sample PDF could not be written");
  return path;
}

// The function of one "file:line:function" frame.
std::string_view frame_function(std::string_view frame) {
  // Only the first two colons separate fields, so the function keeps its own:
  // "a.cpp:12:cw::run_self_test" gives "cw::run_self_test". With fewer than two colons the result
  // is empty.
  const std::size_t first = frame.find(':');
  const std::size_t second = first == std::string_view::npos ? first : frame.find(':', first + 1);
  return second == std::string_view::npos ? std::string_view() : frame.substr(second + 1);
}

// Accepts the bare name or one qualified by a scope, such as "cw::run_self_test". A name that
// merely ends the same way, such as "my_run_self_test", fails because no "::" stands before the
// match.
bool is_self_test_frame(std::string_view frame) {
  const std::string_view function = frame_function(frame);
  return function == SELF_TEST_FUNCTION ||
         (function.ends_with(SELF_TEST_FUNCTION) && function.size() > SELF_TEST_FUNCTION.size() + 1 &&
          function.substr(0, function.size() - SELF_TEST_FUNCTION.size()).ends_with("::"));
}

std::vector<std::string_view> split_frames(std::string_view text) {
  std::vector<std::string_view> frames;
  while (!text.empty()) {
    const std::size_t mark = text.find(" < ");
    frames.push_back(text.substr(0, mark));
    if (mark == std::string_view::npos) break;
    // Skips the frame and the three characters of " < ".
    text.remove_prefix(mark + 3);
  }
  return frames;
}

// The frames up to and including run_self_test's; none when it is not among them.
std::optional<std::string> up_to_self_test(std::string_view text) {
  std::string kept;
  for (const std::string_view frame : split_frames(text)) {
    if (!kept.empty()) kept += " < ";
    kept += frame;
    if (is_self_test_frame(frame)) return kept;
  }
  return std::nullopt;
}

// Where an error that does not run out to run_self_test was caught: that one frame.
std::string self_test_frame() {
  const std::string here = frames_text(capture_stack().get());
  for (const std::string_view frame : split_frames(here)) {
    if (is_self_test_frame(frame)) return std::string(frame);
  }
  return {};
}

std::string error_frames(const std::exception& error) {
  const std::string own = exception_frames(error);
  // Frames that already reach run_self_test are cut there. If they stop short, as in "a < b", the
  // catching frame is added at the end: "a < b < " and that frame. An error with no frames gets
  // the catching frame alone.
  if (auto kept = up_to_self_test(own)) return *kept;
  const std::string caught = self_test_frame();
  if (own.empty()) return caught;
  return caught.empty() ? own : own + " < " + caught;
}

std::exception_ptr cause_of(const std::exception& error) {
  // The engine's own errors carry their cause themselves, so they are asked first; the second cast
  // finds causes attached by std::throw_with_nested.
  if (const auto* own = dynamic_cast<const Error*>(&error)) return own->cause();
  if (const auto* nested = dynamic_cast<const std::nested_exception*>(&error)) return nested->nested_ptr();
  return nullptr;
}

// Goes one level deep: a cause of the cause is not reported. A cause that is no std::exception has
// no message to read and adds nothing.
std::string cause_text(const std::exception_ptr& cause) {
  if (!cause) return {};
  try {
    std::rethrow_exception(cause);
  } catch (const std::exception& error) {
    return " (caused by " + std::string(exception_type_name(error)) + ": " +
           first_code_points(error.what(), CAUSE_CHARS) + ")";
  } catch (...) {
    return {};
  }
}

std::string count_detail(std::string_view key, std::size_t count) { return std::string(key) + "=" + std::to_string(count); }

std::string boxes_detail(const std::vector<OcrPage>& pages) {
  std::size_t boxes = 0;
  for (const OcrPage& page : pages) boxes += page.boxes.size();
  return count_detail("boxes", boxes);
}

// Removes the folder on a path that leaves early; the ordinary path removes it
// itself, so a failure to remove reaches the caller there.
struct FolderRemoval {
  // A reference, so the path must outlive this object; run_self_test declares it outside the block
  // that holds the guard.
  const fs::path& folder;
  ~FolderRemoval() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

fs::path new_temporary_folder() {
  // mkdtemp overwrites the six X characters in place, so the same string then holds the real path.
  std::string pattern = (fs::temp_directory_path() / (std::string(SELFTEST_PREFIX) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw IoError("the self-test's temporary folder could not be created");
  return pattern;
}

}  // namespace

std::string sample_pdf_bytes() {
  std::string content = "BT /F1 14 Tf 72 700 Td ";
  for (std::size_t line = 0; line < SAMPLE.size(); ++line) {
    if (line > 0) content += " ";
    // Text goes in unescaped, so a sample line must hold no backslash or unbalanced parenthesis.
    // Each line moves the position down 30 points: 700, 670, 640.
    content += "(" + std::string(SAMPLE[line]) + ") Tj 0 -30 Td";
  }
  content += " ET";
  // The order matters: each body's object number is its index plus one, and references such as "5
  // 0 R" rely on it.
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
  };
  // The sample is ASCII, so its Latin-1 bytes are its characters.
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t index = 0; index < bodies.size(); ++index) {
    // Taken before the object is appended, so it is the position of the object's first byte. The
    // first is 9, the length of the header line.
    offsets.push_back(pdf.size());
    pdf += object(static_cast<int>(index) + 1, bodies[index]);
  }
  const std::size_t xref = pdf.size();
  // Five objects and the free entry 0 make a count of 6. Entries must be exactly 20 bytes, hence
  // the space before each line end.
  pdf += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) pdf += ten_digits(offset) + " 00000 n \n";
  pdf += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// Both OCR steps read page 1 and differ only in the engine named.
SelfTestSteps engine_steps() {
  return SelfTestSteps{
      .text_layer =
          [](const fs::path& sample) {
            return count_detail("pages", extract_document(sample.string(), "selftest").pages.size());
          },
      .ocr = [](const fs::path& sample) { return boxes_detail(ocr_pages(sample, {.pages = std::vector<int>{1}})); },
      .ocr_second_engine =
          [](const fs::path& sample) {
            return boxes_detail(
                ocr_pages(sample, {.pages = std::vector<int>{1}, .engine = std::string(ENGINE_ONNXTR)}));
          },
  };
}

// Rethrows the error to learn its type. Call it from a catch block under run_self_test, or the
// frames cannot run out to that function.
std::string failure_line(std::string_view step, const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return std::string(step) + " FAILED " + std::string(exception_type_name(caught)) + ": " +
           first_code_points(caught.what(), MESSAGE_CHARS) + cause_text(cause_of(caught)) + " at " +
           error_frames(caught);
  } catch (...) {
    return std::string(step) + " FAILED Exception:  at " + self_test_frame();
  }
}

// The cache setting is made in the process environment and stays changed after the return.
int run_self_test(const fs::path& data_dir, const SelfTestSteps& steps) {
  // Neither read nor fill the person's OCR page cache.
  ::setenv(std::string(CACHE_ENV).c_str(), std::string(CACHE_OFF).c_str(), 1);
  std::vector<std::string> lines;
  bool failed = false;
  const fs::path folder = new_temporary_folder();
  {
    // Declared before the stop guard, so it is destroyed after it: the former signal handlers
    // return first, then whatever is left of the folder is removed.
    const FolderRemoval removal{folder};
    const StopGuard stop(folder, folder / std::string(SAMPLE_NAME));
    std::optional<fs::path> sample;
    try {
      sample = write_sample(folder);
      lines.push_back("sample_pdf ok");
    } catch (...) {
      lines.push_back(failure_line("sample_pdf", std::current_exception()));
      failed = true;
    }
    const std::pair<std::string_view, const SelfTestStep*> later[] = {
        {"text_layer", &steps.text_layer}, {"ocr", &steps.ocr}, {"ocr_second_engine", &steps.ocr_second_engine}};
    for (const auto& [name, step] : later) {
      // Without a sample the later steps are skipped and leave no line, so the report holds only
      // the sample's failure.
      if (!sample) break;
      try {
        lines.push_back(std::string(name) + " ok " + (*step)(*sample));
      } catch (...) {
        // A failed step does not stop the ones after it.
        lines.push_back(failure_line(name, std::current_exception()));
        failed = true;
      }
    }
    fs::remove_all(folder);
  }
  fs::create_directories(data_dir / "logs");
  std::string report;
  for (const std::string& line : lines) report += line + "\n";
  // Replaces the report of an earlier run.
  std::ofstream out(data_dir / "logs" / std::string(SELFTEST_REPORT), std::ios::binary | std::ios::trunc);
  out << report;
  out.close();
  if (!out) throw IoError("the self-test report could not be written");
  return failed ? 1 : 0;
}

}  // namespace cw
