#pragma once
// The native window: one top-level window hosting the interface in a web view,
// with a menu, and the modal message boxes of the start-up. Built on GTK and
// WebKitGTK; the event loop runs on the thread that calls Window::run.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"

namespace cw {

// Message-box styles, as the start-up names them.
inline constexpr int MB_ICONERROR = 16;
inline constexpr int MB_ICONINFO = 64;

// The window could not be opened, or its event loop failed (the web process ended
// and could not be brought back).
class WindowError : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "WindowError"; }
};

// The window could not be opened because there is no display to show it on:
// nothing is wrong with the web engine.
class NoDisplayError : public WindowError {
 public:
  using WindowError::WindowError;
  std::string_view type_name() const override { return "NoDisplayError"; }
};

// An action of the menu; an empty label is a separator.
struct MenuItem {
  std::string label;
  std::function<void()> act = {};
};

struct WindowSpec {
  std::string title;
  std::string address;
  int width;
  int height;
  int min_width;
  int min_height;
  std::string menu_title;
  std::vector<MenuItem> menu;
};

class Window {
 public:
  virtual ~Window() = default;
  // Opens the window at its address and runs the event loop until it has
  // closed; throws WindowError when it cannot open or the loop fails.
  virtual void run() = 0;
  // Loads an address; from any thread.
  virtual void load(const std::string& address) = 0;
  // Closes the window, which ends the loop; from any thread.
  virtual void close() = 0;
};

// The window on GTK: private browsing (nothing kept after the process),
// downloads through a save dialog, new-window requests to the default browser,
// and SIGTERM or SIGINT closing it like "Quit".
std::unique_ptr<Window> open_gtk_window(WindowSpec spec);

// A modal box with one OK button and the product name as its caption; on
// standard error when there is no display.
void message_box(std::string_view text, int icon = MB_ICONERROR);

// Only http and https addresses leave for the default browser: a file or
// custom-scheme address from a page must never reach the launcher.
bool opens_in_browser(std::string_view address);

}  // namespace cw
