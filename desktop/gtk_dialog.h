#pragma once
// The message box's dialog, built but not run: what message_box shows.
#include <gtk/gtk.h>

#include <string_view>

namespace cw {

// A modal dialog with one OK button, the product name as its title and the
// icon that `icon` (MB_ICONERROR or MB_ICONINFO) names beside the text. Needs
// a display; the caller destroys it.
GtkWidget* message_dialog(std::string_view text, int icon);

}  // namespace cw
