#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <mutex>
#include <optional>

#include "desktop/gtk_dialog.h"
#include "desktop/logging.h"
#include "desktop/stop_signals.h"
#include "desktop/version.h"
#include "desktop/window.h"
#include "engine/core/log.h"

namespace cw {
namespace {

// GLib's and GTK's messages are the window library's events: they reach the log
// as library events, never with their text.
GLogWriterOutput write_glib_message(GLogLevelFlags level, const GLogField*, gsize, gpointer) {
  LogLevel mapped = LogLevel::info;
  if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL)) != 0) {
    mapped = LogLevel::err;
  } else if ((level & G_LOG_LEVEL_WARNING) != 0) {
    mapped = LogLevel::warn;
  }
  log_record(LogRecord{.name = std::string(WINDOW_LOGGER), .level = mapped, .msg = "library_event"});
  return G_LOG_WRITER_HANDLED;
}

// GTK once per process, on the main thread; false without a display.
bool gtk_ready() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    g_log_set_writer_func(write_glib_message, nullptr, nullptr);
    ready = gtk_init_check(nullptr, nullptr) != FALSE;
  });
  return ready;
}

// How long a web process brought back must live before another crash is taken as
// one more chance rather than a page that cannot be shown.
constexpr std::chrono::seconds WEB_PROCESS_SETTLES{20};

// "http://127.0.0.1:8000/x?k=1" -> "http://127.0.0.1:8000".
std::string origin_of(const std::string& address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string::npos) return address;
  return address.substr(0, address.find('/', scheme + 3));
}

bool is_attachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  if (headers == nullptr) return false;
  const char* disposition = soup_message_headers_get_one(headers, "Content-Disposition");
  return disposition != nullptr && g_ascii_strncasecmp(disposition, "attachment", 10) == 0;
}

class GtkWebWindow final : public Window {
 public:
  explicit GtkWebWindow(WindowSpec spec) : spec_(std::move(spec)) {}

  void run() override {
    if (!gtk_ready()) throw NoDisplayError("the display could not be opened");
    // Taken before the window shows: a stop request that arrives while it is
    // being built closes it as soon as the loop runs.
    const guint on_term = g_unix_signal_add(SIGTERM, on_stop_signal, this);
    const guint on_int = g_unix_signal_add(SIGINT, on_stop_signal, this);
    const guint on_hup = g_unix_signal_add(SIGHUP, on_stop_signal, this);
    release_stop_signals();
    build();
    gtk_main();
    g_source_remove(on_term);
    g_source_remove(on_int);
    g_source_remove(on_hup);
    if (window_ != nullptr) {
      GtkWidget* left = window_;
      window_ = nullptr;
      view_ = nullptr;
      gtk_widget_destroy(left);
    }
    while (gtk_events_pending()) gtk_main_iteration();
    if (failure_) throw WindowError(*failure_);
  }

  void load(const std::string& address) override {
    auto* request = new std::pair<GtkWebWindow*, std::string>(this, address);
    g_main_context_invoke(nullptr, on_load, request);
  }

  void close() override { g_main_context_invoke(nullptr, on_close, this); }

 private:
  void build() {
    context_ = webkit_web_context_new_ephemeral();
    g_signal_connect(context_, "download-started", G_CALLBACK(on_download_started), this);
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context_));
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_ended), this);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), spec_.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), spec_.width, spec_.height);
    GdkGeometry hints{};
    hints.min_width = spec_.min_width;
    hints.min_height = spec_.min_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);

    GtkWidget* bar = gtk_menu_bar_new();
    GtkWidget* top = gtk_menu_item_new_with_label(spec_.menu_title.c_str());
    GtkWidget* menu = gtk_menu_new();
    for (MenuItem& item : spec_.menu) {
      GtkWidget* entry = item.label.empty() ? gtk_separator_menu_item_new() : gtk_menu_item_new_with_label(item.label.c_str());
      if (!item.label.empty()) g_signal_connect(entry, "activate", G_CALLBACK(on_menu_item), &item);
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
    }
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(view_), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window_), box);
    webkit_web_view_load_uri(view_, spec_.address.c_str());
    gtk_widget_show_all(window_);
  }

  void quit_loop() {
    if (gtk_main_level() > 0) gtk_main_quit();
  }

  static gboolean on_stop_signal(gpointer self) {
    auto* window = static_cast<GtkWebWindow*>(self);
    if (window->window_ != nullptr) gtk_widget_destroy(window->window_);
    return G_SOURCE_CONTINUE;
  }

  static gboolean on_load(gpointer data) {
    std::unique_ptr<std::pair<GtkWebWindow*, std::string>> request(static_cast<std::pair<GtkWebWindow*, std::string>*>(data));
    if (request->first->view_ != nullptr) webkit_web_view_load_uri(request->first->view_, request->second.c_str());
    return G_SOURCE_REMOVE;
  }

  static gboolean on_close(gpointer self) {
    auto* window = static_cast<GtkWebWindow*>(self);
    if (window->window_ != nullptr) gtk_widget_destroy(window->window_);
    return G_SOURCE_REMOVE;
  }

  static void on_destroy(GtkWidget*, gpointer self) {
    auto* window = static_cast<GtkWebWindow*>(self);
    window->window_ = nullptr;
    window->view_ = nullptr;
    window->quit_loop();
  }

  static void on_menu_item(GtkMenuItem*, gpointer item) { static_cast<MenuItem*>(item)->act(); }

  // A web process that crashes is brought back on the page it showed, as a browser
  // does: the service and the session cookie live on in this process, so the person
  // loses only what the page had not sent. One that ends again within a short while
  // of being brought back cannot show the interface, and the window fails.
  static void on_web_process_ended(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self) {
    auto* window = static_cast<GtkWebWindow*>(self);
    const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "crashed"
                      : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory_limit"
                                                                            : "terminated";
    const auto now = std::chrono::steady_clock::now();
    const bool soon = window->restarted_ && now - *window->restarted_ < WEB_PROCESS_SETTLES;
    log_event(soon || reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API ? LogLevel::err : LogLevel::warn,
              std::string(DESKTOP_LOGGER), "web_process_ended", {{"reason", LogId(why)}});
    if (soon || reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
      window->failure_ = "the web process ended";
      window->quit_loop();
      return;
    }
    window->restarted_ = now;
    // The launch address is honoured once: a view still on it goes to the interface.
    const char* shown = webkit_web_view_get_uri(view);
    std::string again = shown == nullptr ? "" : shown;
    if (again.empty() || again == window->spec_.address) again = origin_of(window->spec_.address) + "/";
    webkit_web_view_load_uri(view, again.c_str());
  }

  // A response the view cannot show, or one sent as an attachment, is a download.
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (webkit_response_policy_decision_is_mime_type_supported(response_decision) &&
        !is_attachment(webkit_response_policy_decision_get_response(response_decision))) {
      return FALSE;
    }
    webkit_policy_decision_download(decision);
    return TRUE;
  }

  // A new window is never opened here: the address goes to the default browser.
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* address = request == nullptr ? nullptr : webkit_uri_request_get_uri(request);
    if (address != nullptr && opens_in_browser(address)) g_app_info_launch_default_for_uri(address, nullptr, nullptr);
    return nullptr;
  }

  static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), self);
  }

  // The person picks the file; a cancelled dialog cancels the download.
  static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self) {
    auto* window = static_cast<GtkWebWindow*>(self);
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        "Save", window->window_ == nullptr ? nullptr : GTK_WINDOW(window->window_), GTK_FILE_CHOOSER_ACTION_SAVE,
        "_Cancel", GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
    if (suggested != nullptr) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggested);
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
      gchar* uri = gtk_file_chooser_get_uri(GTK_FILE_CHOOSER(dialog));
      webkit_download_set_allow_overwrite(download, TRUE);
      webkit_download_set_destination(download, uri);
      g_free(uri);
    } else {
      webkit_download_cancel(download);
    }
    gtk_widget_destroy(dialog);
    return TRUE;
  }

  WindowSpec spec_;
  WebKitWebContext* context_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
  std::optional<std::string> failure_;
  // When a crashed web process was last brought back.
  std::optional<std::chrono::steady_clock::time_point> restarted_;
};

}  // namespace

std::unique_ptr<Window> open_gtk_window(WindowSpec spec) { return std::make_unique<GtkWebWindow>(std::move(spec)); }

GtkWidget* message_dialog(std::string_view text, int icon) {
  const bool info = icon == MB_ICONINFO;
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, info ? GTK_MESSAGE_INFO : GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_OK, "%s", std::string(text).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), std::string(PRODUCT).c_str());
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  // GTK 3 draws no icon for a message type by itself; the box's icon is asked for.
  GtkWidget* image = gtk_image_new_from_icon_name(info ? "dialog-information" : "dialog-error", GTK_ICON_SIZE_DIALOG);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), image);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_widget_show(image);
  return dialog;
}

void message_box(std::string_view text, int icon) {
  const std::string message(text);
  if (!gtk_ready()) {
    std::cerr << PRODUCT << ": " << message << "\n";
    std::cerr.flush();
    return;
  }
  GtkWidget* dialog = message_dialog(message, icon);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
}

bool opens_in_browser(std::string_view address) {
  gchar* scheme = g_uri_parse_scheme(std::string(address).c_str());
  const bool web = scheme != nullptr && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0);
  g_free(scheme);
  return web;
}

}  // namespace cw
