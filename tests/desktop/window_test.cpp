// The window and the boxes without a display, each in a forked child (GTK is
// set up once per process): the window fails as a WindowError, a box goes to
// standard error, and GLib's own messages reach the log only as library events.
#include "desktop/window.h"

#include <fcntl.h>
#include <gtk/gtk.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "desktop/gtk_dialog.h"
#include "desktop/logging.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class NoDisplay : public ::testing::Test {
 protected:
  NoDisplay() : root_(fs::temp_directory_path() / ("cw-window-" + random_hex(6))) { fs::create_directories(root_); }
  ~NoDisplay() override { fs::remove_all(root_); }

  // Runs `body` in a child without a display, its standard error in a file;
  // the child's exit code.
  int in_child(const std::function<int()>& body) const {
    const pid_t child = ::fork();
    if (child == 0) {
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      const int err = ::open((root_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(err, STDERR_FILENO);
      const int code = body();
      flush_root_writers();
      std::_Exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path root_;
};

TEST_F(NoDisplay, TheWindowFailsAndTheBoxGoesToStandardErrorAndGlibMessagesAreLibraryEvents) {
  const int code = in_child([this] {
    setup_logging(root_ / "data");
    int failures = 0;
    try {
      open_gtk_window(WindowSpec{.title = "Sheafwright", .address = "http://127.0.0.1:1/"})->run();
    } catch (const NoDisplayError&) {
      failures = 1;
    }
    message_box("Sheafwright is already open.", MB_ICONINFO);
    g_warning("ACME Ltd 1234.56");
    g_message("an ordinary message");
    return failures;
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(read_text(root_ / "stderr"), "Sheafwright: Sheafwright is already open.\n");
  const std::string log = read_text(log_path(root_ / "data"));
  EXPECT_NE(log.find(" WARNING webview library_event\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("ACME"), std::string::npos) << log;
  EXPECT_EQ(log.find("ordinary"), std::string::npos) << log;
}

// Run with a display (the test run on a virtual one); each box in a forked
// child, since GTK opens its display once per process.
TEST(OnDisplay, EachBoxShowsTheIconItsStyleNames) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  const struct {
    int style;
    const char* icon;
  } cases[] = {{MB_ICONINFO, "dialog-information"}, {MB_ICONERROR, "dialog-error"}};
  for (const auto& example : cases) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (gtk_init_check(nullptr, nullptr) == FALSE) std::_Exit(2);
      GtkWidget* dialog = message_dialog("Sheafwright is already open.", example.style);
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      GtkWidget* image = gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(dialog));
      G_GNUC_END_IGNORE_DEPRECATIONS
      const gchar* name = nullptr;
      if (image != nullptr && GTK_IS_IMAGE(image)) gtk_image_get_icon_name(GTK_IMAGE(image), &name, nullptr);
      // Shown, placed in the dialog and naming the style's icon.
      const bool shown = name != nullptr && std::string(name) == example.icon && gtk_widget_get_visible(image) &&
                         gtk_widget_is_ancestor(image, dialog);
      gtk_widget_destroy(dialog);
      std::_Exit(shown ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << example.icon;
  }
}

}  // namespace
}  // namespace cw
