#include "soak/HeapGauge.h"

#include <algorithm>
#include <atomic>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OWL_SANITIZER_ALLOCATOR 1
// The sanitizer allocator's interface (GCC ships the library but not this header).
extern "C" {
std::size_t __sanitizer_get_current_allocated_bytes();
std::size_t __sanitizer_get_heap_size();
int __sanitizer_get_ownership(const volatile void* p);
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                  std::size_t),
                                              void (*free_hook)(const volatile void*));
}
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif
#else
#include <malloc.h>
#endif

namespace owl::test {

#if OWL_SANITIZER_ALLOCATOR
namespace {

// Bytes allocated minus bytes freed since the hooks went in, and the most of it seen since the
// last reset. The ad networks deliver some events from a thread of their own, hence atomics.
std::atomic<long long> delta{0};
std::atomic<long long> deltaPeak{0};
std::atomic<long long> deltaAtStart{0};
std::atomic<std::size_t> liveAtStart{0};

void onMalloc(const volatile void*, std::size_t size) {
    const long long now =
        delta.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = deltaPeak.load(std::memory_order_relaxed);
    while (now > peak && !deltaPeak.compare_exchange_weak(peak, now)) {
    }
}

// Called before the chunk is freed, while its size can still be asked. A pointer the heap does
// not hold (a double free) is left for the checker to report as what it is.
void onFree(const volatile void* p) {
    if (__sanitizer_get_ownership(p))
        delta.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(p)));
}

}  // namespace

HeapGauge::HeapGauge() {
    // A refusal (too many hooks) leaves the peak blind; the soak checks the gauge first.
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
}

void HeapGauge::startRun() {
    liveAtStart = live();
    deltaAtStart = delta.load();
    deltaPeak = deltaAtStart.load();
}

void HeapGauge::sample() {}

std::size_t HeapGauge::runPeak() const {
    return liveAtStart + static_cast<std::size_t>(std::max(0LL, deltaPeak - deltaAtStart));
}

std::size_t HeapGauge::live() {
    return __sanitizer_get_current_allocated_bytes();
}
std::size_t HeapGauge::heapSize() {
    return __sanitizer_get_heap_size();
}
bool HeapGauge::exact() noexcept {
    return true;
}
void HeapGauge::printAllocatorStats() {
#if defined(__SANITIZE_ADDRESS__)
    __asan_print_accumulated_stats();
#endif
}

#else

HeapGauge::HeapGauge() = default;

void HeapGauge::startRun() {
    sampledPeak_ = live();
}

void HeapGauge::sample() {
    sampledPeak_ = std::max(sampledPeak_, live());
}

std::size_t HeapGauge::runPeak() const {
    return std::max(sampledPeak_, live());
}

// In use from the main heap and the other arenas, plus the chunks too big for them (mapped).
// Chunks parked in glibc's per-thread cache count as in use here, so this drifts by some tens
// of kB as that cache fills; the sanitizers' count is of the game's bytes alone.
std::size_t HeapGauge::live() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
std::size_t HeapGauge::heapSize() {
    const struct mallinfo2 info = mallinfo2();
    return info.arena + info.hblkhd;
}
bool HeapGauge::exact() noexcept {
    return false;
}
void HeapGauge::printAllocatorStats() {}

#endif

}  // namespace owl::test
