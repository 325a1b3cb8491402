#ifndef TESSALINE_BENCH_REPORT_H
#define TESSALINE_BENCH_REPORT_H

// What the benchmark programs share around the library: the statistic "best", the reports
// read back for the summary tables after the run, and their numbers as text.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The least of the repetitions: the run that the rest of the machine disturbed least.
double bestOf(const std::vector<double>& values);

// Every benchmark of these programs reports median and best over its repetitions.
benchmark::internal::Benchmark* withBest(benchmark::internal::Benchmark* benchmark);

// One benchmark as the summary tables show it. Times are seconds per iteration.
struct TFigures {
    int repetitions = 0;
    double bestCpu = 0;
    double medianCpu = 0;
    double bestReal = 0;
    double medianReal = 0;
    // The user counters of the median (of the only run when there is one).
    std::map<std::string, double> counters;
    std::optional<double> peakBytes;
    std::string label;

    double counter(const std::string& name) const;
};

// The heap measurement filed under a benchmark's name, if there is one.
using TMemoryLookup =
    std::function<const benchmark::MemoryManager::Result*(const std::string& benchmark)>;

// The display reporter of the library's flags, fed the median and best of each benchmark
// (or its only run), which also keeps every benchmark's figures for the summary.
//
// The library keeps a repetition's heap measurement in a vector that grows by the next one,
// so every report but the last would point into freed memory: the reports handed on point
// to the lookup's measurements instead.
class TRecordingReporter : public benchmark::BenchmarkReporter {
public:
    explicit TRecordingReporter(TMemoryLookup memory = nullptr);

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    const TFigures* figures(const std::string& benchmark) const;
    // The benchmarks that failed, with their messages.
    const std::vector<std::string>& failures() const { return failed; }

private:
    benchmark::BenchmarkReporter* display;
    TMemoryLookup memory;
    std::map<std::string, TFigures> recorded;
    std::vector<std::string> failed;
};

// The reporter of --benchmark_out in the given --benchmark_out_format, with the heap
// measurements mended as above.
std::unique_ptr<benchmark::BenchmarkReporter> makeFileReporter(const std::string& format,
                                                               TMemoryLookup memory = nullptr);

// Runs the registered benchmarks with those reporters; returns the number that matched.
std::size_t runBenchmarks(TRecordingReporter& display, benchmark::BenchmarkReporter* file);

// About three significant digits, never in exponent form.
std::string significant(double value);
std::string milliseconds(double seconds);
std::string microsecondsPerPoint(double seconds, double points);
std::string mebibytes(double bytes);

// Runs a benchmark body; a refusal of the model (a thrown message) or any other exception
// skips the row with its text instead of ending the run.
template <class TBody> void guarded(benchmark::State& state, TBody&& body) {
    try {
        body();
    } catch (const std::string& message) {
        state.SkipWithError(message.c_str());
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

#endif
