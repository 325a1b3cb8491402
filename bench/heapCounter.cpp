// Counting replacements of every form of the global operator new and delete, and the memory
// manager that reads them.
//
// Every block carries its size just below the address handed out, so that unsized delete
// can take it off the count. Plain blocks get a header of the default new alignment, aligned
// blocks one of their alignment, which keeps the address aligned. Every form is replaced, so
// that each new meets the delete of its own kind (as sanitizers check).

#include "heapCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

struct THeapCounter {
    // Bytes currently allocated, counting requested sizes only, not headers or rounding.
    std::atomic<std::size_t> live{0};
    std::atomic<std::size_t> peak{0};
    std::atomic<std::size_t> allocations{0};
    std::atomic<std::size_t> allocatedBytes{0};
};

// The replaced allocation functions can run before main and from any thread, so the
// counter is a constant-initialised local static of atomics.
THeapCounter& heapCounter() {
    static THeapCounter counter;
    return counter;
}

void countAllocation(std::size_t size) {
    THeapCounter& counter = heapCounter();
    counter.allocations.fetch_add(1);
    counter.allocatedBytes.fetch_add(size);
    const std::size_t live = counter.live.fetch_add(size) + size;
    std::size_t peak = counter.peak.load();
    // On failure compare_exchange_weak reloads peak, so the loop ends once this thread stores live
    // or peak is already at least live. Example: peak 100 and live 150 while another thread stores
    // 180; the reload sees 180 and the loop stops.
    while (live > peak && !counter.peak.compare_exchange_weak(peak, live)) {
    }
}

void countRelease(std::size_t size) {
    heapCounter().live.fetch_sub(size);
}

constexpr std::size_t plainHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

std::size_t& storedSize(void* block) {
    // The size lives in the size_t just below the block, inside the header.
    return *(static_cast<std::size_t*>(block) - 1);
}

void* handOut(void* base, std::size_t header, std::size_t size) {
    // The block starts after the whole header; its size goes into the header's last size_t and is
    // counted before the block is returned.
    void* block = static_cast<char*>(base) + header;
    storedSize(block) = size;
    countAllocation(size);
    return block;
}

void* baseOf(void* block, std::size_t header) {
    // The release is taken from the stored size, so sized and unsized deletes subtract the same
    // amount.
    countRelease(storedSize(block));
    return static_cast<char*>(block) - header;
}

// Allocates through malloc or aligned_alloc, calling the new-handler until it succeeds or
// there is none left.
template <class TAllocate> void* allocateOrThrow(std::size_t size, TAllocate&& allocate) {
    // Each failed attempt calls the current new-handler, which may free memory, throw or end the
    // program; with no handler bad_alloc is thrown.
    for (;;) {
        if (void* block = allocate(size))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* countedNew(std::size_t size) {
    // Refuses sizes where adding the header would wrap around; with a 16-byte header, size_t(-1)
    // would otherwise ask malloc for 15 bytes.
    if (size > std::size_t(-1) - plainHeader)
        throw std::bad_alloc();
    return allocateOrThrow(size, [](std::size_t n) -> void* {
        void* base = std::malloc(n + plainHeader);
        return base ? handOut(base, plainHeader, n) : nullptr;
    });
}

std::size_t alignedHeader(std::align_val_t alignment) {
    // Alignments are powers of two, so the larger of the two is a multiple of the requested
    // alignment and base plus header stays aligned, while still leaving room for the size.
    return std::max(std::size_t(alignment), plainHeader);
}

void* countedAlignedNew(std::size_t size, std::align_val_t alignment) {
    const std::size_t header = alignedHeader(alignment);
    const std::size_t align = std::size_t(alignment);
    // Covers the header and the rounding slack of up to align − 1 bytes added below.
    if (size > std::size_t(-1) - header - align)
        throw std::bad_alloc();
    return allocateOrThrow(size, [=](std::size_t n) -> void* {
        // aligned_alloc wants a whole number of alignments.
        const std::size_t total = (n + header + align - 1) / align * align;
        void* base = std::aligned_alloc(align, total);
        return base ? handOut(base, header, n) : nullptr;
    });
}

void countedDelete(void* block) {
    // Deleting null does nothing and counts nothing.
    if (block)
        std::free(baseOf(block, plainHeader));
}

void countedAlignedDelete(void* block, std::align_val_t alignment) {
    if (block)
        std::free(baseOf(block, alignedHeader(alignment)));
}

template <class TAllocate> void* orNull(TAllocate&& allocate) noexcept {
    try {
        // The nothrow forms reuse the throwing path, new-handler included, and turn only bad_alloc
        // into null.
        return allocate();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::int64_t difference(std::size_t now, std::size_t then) {
    // Signed, so net growth is negative when a pass frees more than it allocates.
    return std::int64_t(now) - std::int64_t(then);
}

} // namespace

THeapCount heapCount() {
    const THeapCounter& counter = heapCounter();
    return {counter.live.load(), counter.allocations.load(), counter.allocatedBytes.load()};
}

void restartHeapPeak() {
    THeapCounter& counter = heapCounter();
    counter.peak.store(counter.live.load());
}

std::size_t heapPeak() {
    return heapCounter().peak.load();
}

void TPeakHeapManager::Start() {
    // inPass tells needsRun that this is the heap pass; clearing current means a body that never
    // claims the pass files nothing.
    inPass = true;
    current.clear();
    // The peak restarts from what is live before the baseline is read, so max_bytes_used is the
    // growth above the bytes live at the start.
    restartHeapPeak();
    atStart = heapCount();
}

void TPeakHeapManager::Stop(Result& result) {
    const THeapCount now = heapCount();
    result.num_allocs = difference(now.allocations, atStart.allocations);
    result.max_bytes_used = difference(heapPeak(), atStart.live);
    result.total_allocated_bytes = difference(now.allocatedBytes, atStart.allocatedBytes);
    result.net_heap_growth = difference(now.live, atStart.live);
    // emplace keeps an existing entry, so a benchmark's first measurement stays.
    if (!current.empty())
        results.emplace(current, result);
    inPass = false;
}

void TPeakHeapManager::Stop(Result* result) {
    Stop(*result);
}

bool TPeakHeapManager::needsRun(const std::string& benchmark) {
    if (!inPass)
        return true;
    // Already measured: the body skips its work, and since current stays empty Stop files nothing
    // for this pass.
    if (results.count(benchmark) != 0)
        return false;
    current = benchmark;
    return true;
}

const benchmark::MemoryManager::Result*
TPeakHeapManager::resultOf(const std::string& benchmark) const {
    const auto found = results.find(benchmark);
    // std::map elements do not move when others are inserted, so the pointer stays valid while the
    // entry and the manager live.
    return found == results.end() ? nullptr : &found->second;
}

void* operator new(std::size_t size) {
    return countedNew(size);
}
void* operator new[](std::size_t size) {
    return countedNew(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return orNull([=] { return countedNew(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return orNull([=] { return countedNew(size); });
}
void operator delete(void* block) noexcept {
    countedDelete(block);
}
void operator delete[](void* block) noexcept {
    countedDelete(block);
}
void operator delete(void* block, std::size_t) noexcept {
    // The size argument is ignored; the stored size is what gets counted.
    countedDelete(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    countedDelete(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    countedDelete(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    countedDelete(block);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return countedAlignedNew(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return countedAlignedNew(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return orNull([=] { return countedAlignedNew(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return orNull([=] { return countedAlignedNew(size, alignment); });
}
void operator delete(void* block, std::align_val_t alignment) noexcept {
    countedAlignedDelete(block, alignment);
}
void operator delete[](void* block, std::align_val_t alignment) noexcept {
    countedAlignedDelete(block, alignment);
}
void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
    countedAlignedDelete(block, alignment);
}
void operator delete[](void* block, std::size_t, std::align_val_t alignment) noexcept {
    countedAlignedDelete(block, alignment);
}
void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    countedAlignedDelete(block, alignment);
}
void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    countedAlignedDelete(block, alignment);
}
