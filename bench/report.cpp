/*
 * Adds the statistic "best" and collects the library's reports for the summary tables. Each batch
 * of a benchmark's runs reaches TRecordingReporter::ReportRuns and, when a file is asked for, the
 * reporter from makeFileReporter; both first copy it with each iteration run's heap result
 * repointed through the lookup. The recording reporter files every run into that benchmark's
 * TFigures, keeps failures as text, and passes only median, best or lone runs to the display. The
 * rest turns seconds and bytes into short text.
 */
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double bestOf(const std::vector<double>& values) {
    // Empty input yields 0.
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

benchmark::internal::Benchmark* withBest(benchmark::internal::Benchmark* benchmark) {
    // The library then adds an aggregate named "best" to each repeated benchmark, which record and
    // shownOnDisplay pick out by that name.
    return benchmark->ComputeStatistics("best", bestOf);
}

double TFigures::counter(const std::string& name) const {
    const auto found = counters.find(name);
    return found == counters.end() ? 0.0 : found->second;
}

namespace {

using TRun = benchmark::BenchmarkReporter::Run;

std::string nameOf(const TRun& run) {
    // Only the function name, so every run and aggregate of a benchmark maps to one TFigures
    // entry.
    return run.run_name.function_name;
}

bool isShownAggregate(const TRun& run) {
    return run.aggregate_name == "median" || run.aggregate_name == "best";
}

// The library reports a benchmark's runs first and its aggregates after them, when there
// are repetitions.
bool hasAggregates(const TRun& run) {
    return run.repetitions > 1;
}

// The heap measurement filed under a run's benchmark, if any.
const benchmark::MemoryManager::Result* memoryOf(const TRun& run, const TMemoryLookup& memory) {
    return memory ? memory(nameOf(run)) : nullptr;
}

// The runs with their heap measurements pointing where they stay valid (or nowhere).
std::vector<TRun> withMemory(const std::vector<TRun>& runs, const TMemoryLookup& memory) {
    std::vector<TRun> mended = runs;
    // Only iteration runs are repointed; aggregates keep what the library gave them. With no
    // lookup, iteration runs end up with no heap result.
    for (TRun& run : mended)
        if (run.run_type == TRun::RT_Iteration)
            run.memory_result = memoryOf(run, memory);
    return mended;
}

// Median and best where there are repetitions, else the only run; failures always.
std::vector<TRun> shownOnDisplay(const std::vector<TRun>& runs) {
    std::vector<TRun> shown;
    for (const TRun& run : runs) {
        const bool only = run.run_type == TRun::RT_Iteration && !hasAggregates(run);
        const bool aggregate = run.run_type == TRun::RT_Aggregate && isShownAggregate(run);
        // Example: 3 repetitions give 3 iteration runs and several aggregates, of which only
        // median and best are shown; with 1 repetition the single run is shown.
        if (run.error_occurred || only || aggregate)
            shown.push_back(run);
    }
    return shown;
}

double cpuSeconds(const TRun& run) {
    // Per-iteration time; with zero iterations the accumulated time is taken as it is rather than
    // divided by zero.
    return run.iterations == 0 ? run.cpu_accumulated_time
                               : run.cpu_accumulated_time / double(run.iterations);
}

double realSeconds(const TRun& run) {
    return run.iterations == 0 ? run.real_accumulated_time
                               : run.real_accumulated_time / double(run.iterations);
}

std::map<std::string, double> counterValues(const TRun& run) {
    std::map<std::string, double> values;
    for (const auto& [name, counter] : run.counters)
        values[name] = counter.value;
    return values;
}

void setMedian(TFigures& figures, const TRun& run) {
    figures.medianCpu = cpuSeconds(run);
    figures.medianReal = realSeconds(run);
    figures.counters = counterValues(run);
}

void setBest(TFigures& figures, const TRun& run) {
    figures.bestCpu = cpuSeconds(run);
    figures.bestReal = realSeconds(run);
}

// Adds one run to its benchmark's figures: a repetition, or the median or best of them. The
// heap measurement is read from the runs that carry it, whichever the display is given.
void record(TFigures& figures, const TRun& run, const TMemoryLookup& memory) {
    figures.repetitions = int(run.repetitions);
    // The lookup goes by name, so aggregates find the measurement too, though withMemory repointed
    // only iteration runs.
    if (const benchmark::MemoryManager::Result* heap = memoryOf(run, memory))
        figures.peakBytes = double(heap->max_bytes_used);
    if (run.run_type == TRun::RT_Iteration) {
        figures.label = run.report_label;
        // A lone run stands for both median and best; with repetitions the individual runs set
        // only the label and the aggregates fill in the times.
        if (!hasAggregates(run)) {
            setMedian(figures, run);
            setBest(figures, run);
        }
    } else if (run.aggregate_name == "median") {
        setMedian(figures, run);
    } else if (run.aggregate_name == "best") {
        setBest(figures, run);
    }
}

// Hands everything on to another reporter, with the heap measurements mended.
class TMemoryMendingReporter : public benchmark::BenchmarkReporter {
public:
    TMemoryMendingReporter(std::unique_ptr<benchmark::BenchmarkReporter> inner,
                           TMemoryLookup memory)
        : inner(std::move(inner)), memory(std::move(memory)) {}

    bool ReportContext(const Context& context) override {
        // The library points this reporter's streams at the file.
        inner->SetOutputStream(&GetOutputStream());
        // Both streams are handed on before the inner reporter writes its context, so its output
        // goes to the file.
        inner->SetErrorStream(&GetErrorStream());
        return inner->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        inner->ReportRuns(withMemory(runs, memory));
    }
    void Finalize() override { inner->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> inner;
    TMemoryLookup memory;
};

} // namespace

TRecordingReporter::TRecordingReporter(TMemoryLookup memory)
    : display(benchmark::CreateDefaultDisplayReporter()), memory(std::move(memory)) {}

bool TRecordingReporter::ReportContext(const Context& context) {
    return display->ReportContext(context);
}

void TRecordingReporter::ReportRuns(const std::vector<Run>& runs) {
    const std::vector<Run> mended = withMemory(runs, memory);
    for (const Run& run : mended) {
        if (run.error_occurred)
            failed.push_back(nameOf(run) + ": " + run.error_message);
        else
            record(recorded[nameOf(run)], run, memory);
    }
    const std::vector<Run> shown = shownOnDisplay(mended);
    if (!shown.empty())
        display->ReportRuns(shown);
}

void TRecordingReporter::Finalize() {
    display->Finalize();
}

const TFigures* TRecordingReporter::figures(const std::string& benchmark) const {
    const auto found = recorded.find(benchmark);
    // Null for a benchmark with no recorded run, including one whose every run failed.
    return found == recorded.end() ? nullptr : &found->second;
}

std::unique_ptr<benchmark::BenchmarkReporter> makeFileReporter(const std::string& format,
                                                               TMemoryLookup memory) {
    std::unique_ptr<benchmark::BenchmarkReporter> inner;
    if (format == "console") {
        // Console output with no options such as colour, as it goes to a file.
        inner = std::make_unique<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OO_None);
    } else if (format == "csv") {
        BENCHMARK_DISABLE_DEPRECATED_WARNING
        inner = std::make_unique<benchmark::CSVReporter>();
        BENCHMARK_RESTORE_DEPRECATED_WARNING
    } else {
        // Any other format, json included, gets the JSON reporter.
        inner = std::make_unique<benchmark::JSONReporter>();
    }
    return std::make_unique<TMemoryMendingReporter>(std::move(inner), std::move(memory));
}

std::size_t runBenchmarks(TRecordingReporter& display, benchmark::BenchmarkReporter* file) {
    if (file)
        return benchmark::RunSpecifiedBenchmarks(&display, file);
    return benchmark::RunSpecifiedBenchmarks(&display);
}

std::string significant(double value) {
    const double size = std::abs(value);
    // Decimals shrink as the value grows: 123.456 gives "123", 12.345 "12.3", 1.2345 "1.23", 0.5
    // "0.500", 0.01234 "0.0123"; the sign does not affect the choice.
    const int decimals = size >= 100 ? 0 : size >= 10 ? 1 : size >= 1 ? 2 : size >= 0.1 ? 3 : 4;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string milliseconds(double seconds) {
    return significant(1e3 * seconds);
}

std::string microsecondsPerPoint(double seconds, double points) {
    // Example: 0.002 s over 1000 points is 2 µs, shown as "2.00"; with no points a dash is shown.
    return points > 0 ? significant(1e6 * seconds / points) : "–";
}

std::string mebibytes(double bytes) {
    // 1 << 20 is 1048576, so 3145728 bytes show as "3.00".
    return significant(bytes / double(1u << 20));
}
