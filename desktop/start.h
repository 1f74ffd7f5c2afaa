#pragma once
// The executable's start-up: streams, the model folders of a packaged program,
// the data folder and its log, the start line, then the self-test, or the
// single instance and the window.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

// What the start-up hands over to.
struct MainSeams {
  std::function<int(const std::filesystem::path& folder)> run;
  std::function<int(const std::filesystem::path& folder)> self_test;
  std::function<void(std::string_view text, int icon)> message_box;
};

MainSeams real_main_seams();

// Whether an argument after the program's name is exactly "--self-test".
bool wants_self_test(const std::vector<std::string>& args);

// The data folder: the service's own default (LOCALAPPDATA, XDG_DATA_HOME or
// ~/.local/share, joined with the product's folder name). Not created here.
std::filesystem::path data_dir();

// `args` holds the program's name first. A failure that escapes `run` still
// gives the single-instance lock back before it passes on.
int desktop_main(const std::vector<std::string>& args, const MainSeams& seams = real_main_seams());

}  // namespace cw
