#ifndef TESSALINE_BENCH_HEAP_COUNTER_H
#define TESSALINE_BENCH_HEAP_COUNTER_H

// The heap as the replaced operator new and delete of heapCounter.cpp count it, and the
// benchmark library's memory manager that reads the peak from them.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <string>

struct THeapCount {
    std::size_t live;
    std::size_t allocations;
    std::size_t allocatedBytes;
};

THeapCount heapCount();
// Starts a new peak from what is live now.
void restartHeapPeak();
std::size_t heapPeak();

// The library runs a benchmark's body once more after each repetition for the memory
// figures. The heap of a body does not change from one repetition to the next, so only the
// first such pass of a benchmark is measured: a body asks needsRun first and skips its work
// in the later ones. Every repetition is reported with that one measurement.
class TPeakHeapManager : public benchmark::MemoryManager {
public:
    void Start() override;
    void Stop(Result& result) override;
    void Stop(Result* result) override;

    // Whether the body of the named benchmark should do its work: always outside a pass,
    // and in one only while that benchmark has no measurement yet, which the pass is then
    // filed under.
    bool needsRun(const std::string& benchmark);
    // Whether the library is running a body for its heap figures now.
    bool measuring() const { return inPass; }
    // The measurement of the named benchmark, if its pass has run.
    const Result* resultOf(const std::string& benchmark) const;

private:
    bool inPass = false;
    std::string current;
    THeapCount atStart{0, 0, 0};
    std::map<std::string, Result> results;
};

#endif
