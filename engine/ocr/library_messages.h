#pragma once
// The messages the PDF, rendering and OCR libraries report on their own. A
// library may put text read from a document into a message, so each becomes a
// WARNING record of the library's logger and its text is never kept.
#include <string>
#include <string_view>

namespace cw {

inline constexpr std::string_view POPPLER_LOGGER = "poppler";
inline constexpr std::string_view QPDF_LOGGER = "qpdf";
inline constexpr std::string_view ONNXRUNTIME_LOGGER = "onnxruntime";
inline constexpr std::string_view TESSERACT_LOGGER = "tesseract";

// One message of a library: a WARNING record without its text.
void library_message(std::string_view logger);

// Points the renderer's error callback and QPDF's default logger at
// library_message, once per process; ONNX Runtime's environment does so from its
// creation.
void route_library_messages();

// The file Tesseract is told to write its messages to: a pipe whose every line
// becomes a library_message, read on a thread of its own started on first call.
// Tesseract buffers that stream, so a caller flushes output streams after each use.
const std::string& tesseract_message_file();

}  // namespace cw
