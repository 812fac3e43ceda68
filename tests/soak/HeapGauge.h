#pragma once
// The program's own heap, as the allocator counts it: the bytes handed out and not yet freed.
// Under a sanitizer's allocator every allocation and free is counted as it happens, so a run's
// peak is exact; under glibc the heap is read before every frame, so the peak is that of frame
// boundaries.
#include <cstddef>

namespace owl::test {

class HeapGauge {
  public:
    HeapGauge();
    HeapGauge(const HeapGauge&) = delete;
    HeapGauge& operator=(const HeapGauge&) = delete;

    // The peak starts again from what is live now.
    void startRun();
    // Before every frame: where the glibc heap is read (nothing to do under a sanitizer).
    void sample();
    // The most that was live at once since startRun, in bytes.
    [[nodiscard]] std::size_t runPeak() const;
    // What is live now, in bytes.
    [[nodiscard]] static std::size_t live();
    // What the allocator has mapped for the heap, in bytes (address space: pages handed back
    // to the system stay counted under a sanitizer).
    [[nodiscard]] static std::size_t heapSize();
    // The allocator's own account (size classes, quarantine, stack traces) on stderr, under
    // the address checker; nothing elsewhere.
    static void printAllocatorStats();
    // True where the peak is counted per allocation (a sanitizer's allocator).
    [[nodiscard]] static bool exact() noexcept;

  private:
    std::size_t sampledPeak_ = 0;
};

}  // namespace owl::test
