// Takes every global memory handle there is, so the next allocation fails the way a full
// memory would, and gives them back on destruction.
#pragma once

#include <vector>

#include "platform/kernel/kernel.h"

namespace imagetest {

class AllHandlesTaken {
 public:
  AllHandlesTaken() {
    for (;;) {
      const w16::HGLOBAL mem = w16::GlobalAlloc(w16::GMEM_MOVEABLE, 1);
      if (mem == 0) break;
      taken_.push_back(mem);
    }
  }
  ~AllHandlesTaken() {
    for (w16::HGLOBAL mem : taken_) w16::GlobalFree(mem);
  }
  AllHandlesTaken(const AllHandlesTaken&) = delete;
  AllHandlesTaken& operator=(const AllHandlesTaken&) = delete;

  std::size_t count() const { return taken_.size(); }

 private:
  std::vector<w16::HGLOBAL> taken_;
};

}  // namespace imagetest
