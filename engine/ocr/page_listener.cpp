#include "engine/ocr/page_listener.h"

#include <utility>

namespace cw {
namespace {

thread_local const PageListener* current_listener = nullptr;

}  // namespace

CountPages::CountPages(PageListener listener) : listener_(std::move(listener)), previous_(current_listener) {
  current_listener = &listener_;
}

CountPages::~CountPages() { current_listener = previous_; }

void page_read() {
  if (current_listener != nullptr && *current_listener) (*current_listener)();
}

}  // namespace cw
