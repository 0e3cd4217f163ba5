// The bookkeeping shared by both probes: which allocations a watch has
// seen and which of them are still live. Fixed-size, because it runs
// inside malloc.
#ifndef NUMVALE_TESTS_FAULTS_WATCH_STATE_H_
#define NUMVALE_TESTS_FAULTS_WATCH_STATE_H_

#include <cstddef>

#include "faults/allocation_probe.h"

namespace numvale::test {

class WatchState {
 public:
  void Start(int refuse_at) {
    *this = WatchState();
    refuse_at_ = refuse_at;
    active_ = true;
  }

  HeapUse Stop() {
    active_ = false;
    HeapUse use = use_;
    use.outstanding = static_cast<int>(live_count_) + untracked_;
    return use;
  }

  bool active() const { return active_; }

  // Counts a request; false when this one is to be refused.
  bool Admit() {
    if (++use_.allocations != refuse_at_) return true;
    ++use_.refused;
    return false;
  }

  void Allocated(void* block) {
    if (block == nullptr) return;
    if (live_count_ < kMaxLive) {
      live_[live_count_++] = block;
    } else {
      ++untracked_;  // counts as a leak: the watch cannot vouch for it
    }
  }

  void Freed(void* block) {
    for (size_t i = 0; i < live_count_; ++i) {
      if (live_[i] == block) {
        live_[i] = live_[--live_count_];
        return;
      }
    }
  }

 private:
  static constexpr size_t kMaxLive = 64;
  bool active_ = false;
  int refuse_at_ = 0;
  HeapUse use_;
  void* live_[kMaxLive] = {};
  size_t live_count_ = 0;
  int untracked_ = 0;
};

}  // namespace numvale::test

#endif  // NUMVALE_TESTS_FAULTS_WATCH_STATE_H_
