#pragma once
// Where each recogniser's models live and a digest of what each reads with, known
// from files and settings alone: a page cache hit builds no engine.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cw {

// The folder of the first engine's models: CW_MODELS_DIR when set, else the
// folder the installer filled at build time.
std::filesystem::path models_dir();
// The folder holding the pinned integer "best" English model the installer unpacks
// (CW_TESSDATA_DIR when set).
std::filesystem::path pinned_tessdata_dir();
// The folder Tesseract loads a model from when given none: TESSDATA_PREFIX when set
// and not empty (the folder itself, as Tesseract 4 and later take it), else the
// folder the distribution's language packages install into.
std::filesystem::path system_tessdata_dir();
// Whether the folder holds the trained model of that language.
bool holds_model(const std::filesystem::path& folder, std::string_view language);
// The folder the word engine reads from when given none: the pinned one where it is
// the default and holds the model, else none (the system's search).
std::optional<std::filesystem::path> default_word_datapath();
// The folder a close read's word engine reads from: the pinned one where it is the
// close reads' model and holds it, else none.
std::optional<std::filesystem::path> close_read_datapath();

// The recogniser whose configuration `engine_signature` digests: an engine id
// (ENGINE_RAPIDOCR, ENGINE_ONNXTR) or ORIENTATION_CLASSIFIER.
inline constexpr std::string_view ORIENTATION_CLASSIFIER = "orientation";

// SHA-256, as 64 lower-case hex digits, of the recogniser's revision, the digest of
// each model file it loads (from the folders the environment names now) and every
// setting that changes a box, a word or a turn. A model file is hashed once for each
// stamp (path, inode, size, modification and change times): the digest is kept in
// the process and, while the page cache is on, in its folder for later runs.
// Throws InvalidValue for an unknown recogniser.
std::string engine_signature(std::string_view recogniser);

}  // namespace cw
