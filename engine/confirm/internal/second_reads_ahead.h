#pragma once
// The second engine's close reads of a document, read one after another on a thread
// beside the caller's while the caller reads the first engine's: the two engines'
// close reads of one word never depend on each other until they are compared.
#include <atomic>
#include <cstddef>
#include <future>
#include <vector>

#include "engine/confirm/second_read.h"

namespace cw::confirm_internal {

struct CloseRegion {
  int page_number;
  Region region;
};

// The regions confirm_by_close_reads(words, checked, second, ...) reads, in its order.
std::vector<CloseRegion> close_read_plan(const WordDocument& words, const WordDocument& checked,
                                         const std::vector<OcrPage>& second);

class SecondReadsAhead {
 public:
  // Starts reading `planned` with `read` for the second engine, in their order.
  SecondReadsAhead(std::vector<CloseRegion> planned, CloseRead read);
  // Stops after the read under way and waits for it: the thread uses `read`.
  ~SecondReadsAhead();
  SecondReadsAhead(const SecondReadsAhead&) = delete;
  SecondReadsAhead& operator=(const SecondReadsAhead&) = delete;

  // As `read` answers: the next planned region's reading, made ahead (its error
  // rethrown), when this is it; any other read is made here and now. The pages a
  // reading made ahead read are counted with this thread's page listener as it is
  // served, as if it had been read here.
  std::vector<OcrBox> operator()(int page_number, const Region& region, std::string_view engine);

 private:
  std::vector<CloseRegion> planned_;
  CloseRead read_;
  struct Reading {
    std::vector<OcrBox> boxes;
    int pages_read;
  };
  std::vector<std::promise<Reading>> promised_;
  std::vector<std::future<Reading>> readings_;
  std::size_t next_ = 0;
  std::atomic<bool> stopping_{false};
  std::future<void> reader_;
};

}  // namespace cw::confirm_internal
