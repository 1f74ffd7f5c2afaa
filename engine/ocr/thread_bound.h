#pragma once
// The number of intra-op threads every OCR inference session runs with.
#include <optional>
#include <string_view>

namespace cw {

inline constexpr std::string_view THREADS_ENV = "COBBLEWHISTLE_OCR_THREADS";
inline constexpr int DEFAULT_THREADS = 4;

// The bound from the environment, read at each call: DEFAULT_THREADS when unset,
// else a whole decimal number (surrounding white space and a sign allowed). No
// range check: 0 or a negative number reaches ONNX Runtime unchanged.
// Throws InvalidValue for anything else, the empty text included.
int ocr_threads();

// The parsing rule alone; `value` is none when the variable is unset.
int parse_thread_bound(std::optional<std::string_view> value);

}  // namespace cw
