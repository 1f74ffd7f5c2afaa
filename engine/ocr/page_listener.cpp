/*
 * Keeps two independent per-thread slots, one for pages and one for inputs. A scope points its
 * slot at its own listener and restores the saved pointer on destruction, so nested scopes must
 * end in reverse order.
 */
#include "engine/ocr/page_listener.h"

#include <utility>

namespace cw {
namespace {

thread_local const PageListener* current_listener = nullptr;
thread_local const PageListener* current_input_listener = nullptr;

}  // namespace

CountPages::CountPages(PageListener listener) : listener_(std::move(listener)), previous_(current_listener) {
  current_listener = &listener_;
}

CountPages::~CountPages() { current_listener = previous_; }

void page_read() {
  // An empty inner listener silences the outer one.
  if (current_listener != nullptr && *current_listener) (*current_listener)();
}

CountInputs::CountInputs(PageListener listener) : listener_(std::move(listener)), previous_(current_input_listener) {
  current_input_listener = &listener_;
}

CountInputs::~CountInputs() { current_input_listener = previous_; }

void input_read() {
  if (current_input_listener != nullptr && *current_input_listener) (*current_input_listener)();
}

}  // namespace cw
