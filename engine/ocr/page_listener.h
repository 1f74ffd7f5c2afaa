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

// The same for a run's inputs: called after each input of a run has been read on
// the registering thread, one that stopped with an error included, so that a run's
// progress can say which of its files are read.
class CountInputs {
 public:
  explicit CountInputs(PageListener listener);
  ~CountInputs();
  CountInputs(const CountInputs&) = delete;
  CountInputs& operator=(const CountInputs&) = delete;

 private:
  PageListener listener_;
  const PageListener* previous_;
};

void input_read();

}  // namespace cw
