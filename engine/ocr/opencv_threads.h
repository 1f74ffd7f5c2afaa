#pragma once
// OpenCV's image operations run on the thread that calls them. Its own pool would
// start a worker for every core, outside the OCR thread bound, and leave them
// spinning between calls.
namespace cw {

// Settles it once for the process; called before any OpenCV operation of a page.
void opencv_on_callers_thread();

}  // namespace cw
