#pragma once
// Counting page reads: a listener registered for a scope is called after every
// page or image read on the registering thread, cache hits included.
#include <functional>

namespace cw {

using PageListener = std::function<void()>;

// Sets the listener of this thread for its lifetime and restores the previous one
// when it ends, normally or by an error. Reads on other threads are not seen.
class CountPages {
 public:
  explicit CountPages(PageListener listener);
  ~CountPages();
  CountPages(const CountPages&) = delete;
  CountPages& operator=(const CountPages&) = delete;

 private:
  PageListener listener_;
  const PageListener* previous_;
};

// Calls this thread's listener when one is set. A listener's error propagates.
void page_read();

}  // namespace cw
