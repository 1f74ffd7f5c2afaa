#include "engine/ocr/opencv_threads.h"

#include <mutex>

#include <opencv2/core/utility.hpp>

namespace cw {

void opencv_on_callers_thread() {
  static std::once_flag once;
  // Zero: every operation runs sequentially on its caller's thread.
  std::call_once(once, [] { cv::setNumThreads(0); });
}

}  // namespace cw
