// tessalineBenchmark: the model time per frame of every surface kind, at its defaults and at
// the largest settings the controls allow, and of a 99 × 99 NURBS net at every degree, on
// Google Benchmark. A summary in Markdown follows the library's report.
//
// A frame marks the surface changed in the cheapest way that forces a resample and then
// draws it with every flag; a repaint draws again with nothing changed. Times are the CPU
// time of the benchmark's thread (the library's default); the peak heap is the most that
// was live at once above what was live before, counted by the replaced operator new and
// delete of heapCounter.cpp. OpenGL is a stand-in that does nothing.

#include "commandLine.h"
#include "heapCounter.h"
#include "report.h"
#include "subjects.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifndef TESSALINE_BUILD_TYPE
#define TESSALINE_BUILD_TYPE ""
#endif

namespace {

constexpr int defaultSamples = 20;
constexpr int largestSamples = 99; // the sample spin box's maximum
constexpr int largestBezierDegree = 40;
constexpr int largestDegree = 99; // the other degree and count spin boxes' maximum

// The degree sweep: a net of 99 × 99 points at every degree it carries, 1 … 98.
constexpr unsigned sweepCount = 99;
constexpr int highestSweepDegree = int(sweepCount) - 1;

// What the library runs unless told otherwise. The sweep runs each degree a fixed number
// of single frames: a frame there takes up to a second.
constexpr int defaultRepetitions = 5;
constexpr char defaultMinTime[] = "0.1";
constexpr int defaultSweepRepetitions = 3;
// --quick: one run of everything, and the sweep at its two ends only (the middle degrees
// take up to 20 s a frame in a sanitizer build).
constexpr int quickSweepStep = highestSweepDegree - 1;

// One surface setting, timed by a frame and a repaint benchmark.
struct TRow {
    std::string name;
    std::string setting;
    std::function<std::unique_ptr<TSubject>()> make;

    std::string frameName() const { return name + "/frame"; }
    std::string repaintName() const { return name + "/repaint"; }
};

struct TSweepRow {
    int degree;
    TRow row;
};

std::string degrees(int degreeU, int degreeV) {
    return "degree:" + std::to_string(degreeU) + "x" + std::to_string(degreeV);
}

std::string samplesPart(int n) {
    return "N:" + std::to_string(n);
}

TRow bezier(int degreeU, int degreeV, int n) {
    return {"Bezier/" + degrees(degreeU, degreeV) + "/" + samplesPart(n),
            "degrees " + std::to_string(degreeU) + " × " + std::to_string(degreeV),
            [=] { return makeBezierSubject(degreeU, degreeV, n); }};
}

std::string netPart(unsigned count) {
    return std::to_string(count) + "x" + std::to_string(count);
}

std::string nurbsSetting(unsigned count, int degree) {
    return std::to_string(count) + " × " + std::to_string(count) + " points, degrees " +
           std::to_string(degree) + " × " + std::to_string(degree);
}

TRow nurbs(unsigned count, int degree, int n) {
    return {"NURBS/" + netPart(count) + "/degree:" + std::to_string(degree) + "/" + samplesPart(n),
            nurbsSetting(count, degree), [=] { return makeNurbsSubject(count, degree, n); }};
}

TRow triangle(int degree, int n) {
    return {"Triangle/degree:" + std::to_string(degree) + "/" + samplesPart(n),
            "degree " + std::to_string(degree), [=] { return makeTriangleSubject(degree, n); }};
}

TRow coons(int degreeU, int degreeV, int n) {
    return {"Coons/" + degrees(degreeU, degreeV) + "/" + samplesPart(n),
            "degrees " + std::to_string(degreeU) + " × " + std::to_string(degreeV),
            [=] { return makeCoonsSubject(degreeU, degreeV, n); }};
}

TRow cyclide(int n) {
    return {"Cyclide/" + samplesPart(n), "a 0.8, e 0.2, k 0.3",
            [=] { return makeCyclideSubject(n); }};
}

TRow cylinderPlane(int n) {
    return {"CylinderPlane/" + samplesPart(n), "diameter 0.2, slant 30°, distance 0.1",
            [=] { return makeCylinderPlaneSubject(n); }};
}

std::vector<TRow> kindRows() {
    const int d = defaultSamples;
    const int m = largestSamples;
    const int b = largestBezierDegree;
    const int x = largestDegree;
    const unsigned c = unsigned(largestDegree);
    const int h = largestDegree - 1; // the highest degree that 99 points carry
    return {
        bezier(2, 2, d), bezier(2, 2, m),  bezier(b, b, m),  nurbs(3, 2, d), nurbs(3, 2, m),
        nurbs(c, h, m),  nurbs(c, 10, m),  nurbs(c, 1, m),   triangle(2, d), triangle(2, m),
        triangle(x, m),  coons(3, 3, d),   coons(3, 3, m),   coons(x, x, m), cyclide(d),
        cyclide(m),      cylinderPlane(d), cylinderPlane(m),
    };
}

// Degrees 1, 1 + step, … and always the highest.
std::vector<int> sweepDegrees(int step) {
    std::vector<int> chosen;
    for (int degree = 1; degree < highestSweepDegree; degree += step)
        chosen.push_back(degree);
    chosen.push_back(highestSweepDegree);
    return chosen;
}

std::vector<TSweepRow> sweepRows(int step) {
    std::vector<TSweepRow> rows;
    for (int degree : sweepDegrees(step)) {
        const unsigned c = sweepCount;
        const int n = largestSamples;
        rows.push_back({degree,
                        {"Sweep/NURBS/" + netPart(c) + "/degree:" + std::to_string(degree) + "/" +
                             samplesPart(n),
                         nurbsSetting(c, degree) + ", raised net",
                         [=] { return makeRaisedNurbsSubject(c, degree, n); }}});
    }
    return rows;
}

// ---- Running a row --------------------------------------------------------------------

struct TContext {
    TPeakHeapManager heap;
    TSubjectSlot slot;
};

void idle(benchmark::State& state) {
    for (auto _ : state) {
    }
}

void reportSampling(benchmark::State& state, const TSubject& subject) {
    const double points = double(subject.samplePointCount());
    state.counters["points"] = points;
    state.counters["per_point"] = benchmark::Counter(
        points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Every benchmark has the same counters, as the CSV format wants.
    state.SetLabel(subject.note());
}

void frames(benchmark::State& state, const TRow& row, TContext& context) {
    if (!context.heap.needsRun(row.frameName()))
        return idle(state);
    guarded(state, [&] {
        // The pass for the heap starts from a new surface, so that it counts all of it. The
        // surface in the slot stays until the end: freeing it here would hide as much of
        // the peak.
        const bool forHeap = context.heap.measuring();
        std::unique_ptr<TSubject> subject = forHeap ? nullptr : context.slot.take(row.name);
        if (!subject)
            subject = row.make();
        for (auto _ : state) {
            subject->markChanged();
            subject->draw(allDrawFlags);
        }
        reportSampling(state, *subject);
        // A single frame of a new surface proves nothing about the change: make one more.
        if (!forHeap && !subject->changeWasChecked())
            subject->markChanged();
        const bool failed = subject->changeFailed();
        context.slot.put(row.name, std::move(subject));
        if (failed)
            state.SkipWithError("the change left the samples standing: frames did not resample");
    });
}

void repaints(benchmark::State& state, const TRow& row, TContext& context) {
    if (!context.heap.needsRun(row.repaintName()))
        return idle(state);
    guarded(state, [&] {
        std::unique_ptr<TSubject> subject = context.slot.take(row.name);
        if (!subject)
            subject = row.make();
        if (!subject->isEvaluated())
            subject->draw(allDrawFlags);
        for (auto _ : state)
            subject->draw(allDrawFlags);
        reportSampling(state, *subject);
        context.slot.put(row.name, std::move(subject));
    });
}

using TTuning = std::function<void(benchmark::internal::Benchmark*)>;

void registerRow(const TRow& row, TContext& context, const TTuning& tune) {
    benchmark::internal::Benchmark* frame = benchmark::RegisterBenchmark(
        row.frameName().c_str(),
        [&row, &context](benchmark::State& state) { frames(state, row, context); });
    benchmark::internal::Benchmark* repaint = benchmark::RegisterBenchmark(
        row.repaintName().c_str(),
        [&row, &context](benchmark::State& state) { repaints(state, row, context); });
    for (benchmark::internal::Benchmark* b : {frame, repaint}) {
        withBest(b)->Unit(benchmark::kMillisecond);
        tune(b);
    }
}

// ---- The summary ----------------------------------------------------------------------

struct TRowFigures {
    const TFigures* frame;
    const TFigures* repaint;
};

TRowFigures figuresOf(const TRecordingReporter& reporter, const TRow& row) {
    return {reporter.figures(row.frameName()), reporter.figures(row.repaintName())};
}

std::string peakText(const TFigures& figures) {
    return figures.peakBytes ? mebibytes(*figures.peakBytes) : "–";
}

void printKindTable(const TRecordingReporter& reporter, const std::vector<TRow>& rows) {
    bool headed = false;
    for (const TRow& row : rows) {
        const auto [frame, repaint] = figuresOf(reporter, row);
        if (!frame || !repaint)
            continue;
        if (!headed) {
            std::printf("\n| Benchmark | Setting | Sample points | Reps | Frame best (ms) | "
                        "Frame median (ms) | Frame µs/point | Repaint best (ms) | "
                        "Repaint median (ms) | Repaint µs/point | Peak heap (MiB) |\n"
                        "|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n");
            headed = true;
        }
        const double points = frame->counter("points");
        std::printf(
            "| %s | %s | %.0f | %d | %s | %s | %s | %s | %s | %s | %s |\n", row.name.c_str(),
            row.setting.c_str(), points, frame->repetitions, milliseconds(frame->bestCpu).c_str(),
            milliseconds(frame->medianCpu).c_str(),
            microsecondsPerPoint(frame->medianCpu, points).c_str(),
            milliseconds(repaint->bestCpu).c_str(), milliseconds(repaint->medianCpu).c_str(),
            microsecondsPerPoint(repaint->medianCpu, points).c_str(), peakText(*frame).c_str());
    }
}

struct TWorst {
    int degree = 0;
    const TFigures* figures = nullptr;

    void consider(int candidate, const TFigures* other) {
        if (other && (!figures || other->medianCpu > figures->medianCpu)) {
            degree = candidate;
            figures = other;
        }
    }
};

void printWorst(const char* what, const TWorst& worst) {
    if (worst.figures)
        std::printf("Worst %s: degree %d, best %s ms, median %s ms.\n", what, worst.degree,
                    milliseconds(worst.figures->bestCpu).c_str(),
                    milliseconds(worst.figures->medianCpu).c_str());
}

void printSweepTable(const TRecordingReporter& reporter, const std::vector<TSweepRow>& rows) {
    TWorst worstFrame;
    TWorst worstRepaint;
    for (const TSweepRow& sweep : rows) {
        const auto [frame, repaint] = figuresOf(reporter, sweep.row);
        if (!frame || !repaint)
            continue;
        if (!worstFrame.figures)
            std::printf("\nThe %u × %u NURBS net, raised (weights 0.5 … 2), at each degree, "
                        "N = %d:\n\n"
                        "| Degree | Span pairs | Samples per span | Sample points | Reps | "
                        "Frame best (ms) | Frame median (ms) | Frame µs/point | "
                        "Repaint best (ms) | Repaint median (ms) | Peak heap (MiB) |\n"
                        "|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n",
                        sweepCount, sweepCount, largestSamples);
        worstFrame.consider(sweep.degree, frame);
        worstRepaint.consider(sweep.degree, repaint);
        const double points = frame->counter("points");
        // The grids follow from the settings alone: a new surface tells them.
        const TSpanSampling sampling = sweep.row.make()->spanSampling().value_or(TSpanSampling{});
        std::printf("| %d | %zu | %d | %.0f | %d | %s | %s | %s | %s | %s | %s |\n", sweep.degree,
                    sampling.spanPairs, sampling.samplesPerSpan, points, frame->repetitions,
                    milliseconds(frame->bestCpu).c_str(), milliseconds(frame->medianCpu).c_str(),
                    microsecondsPerPoint(frame->medianCpu, points).c_str(),
                    milliseconds(repaint->bestCpu).c_str(),
                    milliseconds(repaint->medianCpu).c_str(), peakText(*frame).c_str());
    }
    if (worstFrame.figures)
        std::printf("\n");
    printWorst("frame", worstFrame);
    printWorst("repaint", worstRepaint);
}

void printSummary(const TRecordingReporter& reporter, const std::vector<TRow>& kinds,
                  const std::vector<TSweepRow>& sweep) {
    const std::string buildType = TESSALINE_BUILD_TYPE;
    std::printf("\ntessalineBenchmark, %s build: thread CPU time, best and median over the "
                "repetitions; draw flags %d into an OpenGL that does nothing.\n",
                buildType.empty() ? "unknown" : buildType.c_str(), allDrawFlags);
    printKindTable(reporter, kinds);
    printSweepTable(reporter, sweep);
    for (const std::string& failure : reporter.failures())
        std::printf("Failed: %s\n", failure.c_str());
}

// ---- The program ----------------------------------------------------------------------

struct TOptions {
    bool quick = false;
    int sweepStep = 1;
    int sweepRepetitions = defaultSweepRepetitions;
};

void printUsage() {
    std::printf(
        "tessalineBenchmark [--quick] [--sweep-step=K] [--sweep-repetitions=R] [library flags]\n"
        "  --quick                 every benchmark once, the sweep at degrees 1 and 98 only:\n"
        "                          to see that everything still goes through\n"
        "  --sweep-step=K          the sweep at degrees 1, 1 + K, 1 + 2K, … and 98 (default 1)\n"
        "  --sweep-repetitions=R   single frames and repaints per sweep degree (default %d)\n"
        "The kinds run %d repetitions of at least %s s each unless --benchmark_repetitions or\n"
        "--benchmark_min_time say otherwise. The sweep's benchmarks are named Sweep/…, so\n"
        "--benchmark_filter=-Sweep leaves it out and --benchmark_filter=Sweep runs it alone.\n"
        "A Markdown summary follows the report unless --benchmark_format is json or csv.\n\n",
        defaultSweepRepetitions, defaultRepetitions, defaultMinTime);
    benchmark::PrintDefaultHelp();
}

// --quick changes the defaults only: what the command line says still wins.
TOptions takeOptions(TCommandLine& commandLine) {
    TOptions options;
    options.quick = commandLine.takeSwitch("quick");
    options.sweepStep =
        commandLine.takeWhole("sweep-step").value_or(options.quick ? quickSweepStep : 1);
    options.sweepRepetitions = commandLine.takeWhole("sweep-repetitions")
                                   .value_or(options.quick ? 1 : defaultSweepRepetitions);
    commandLine.setDefault("benchmark_min_time", options.quick ? "0" : defaultMinTime);
    commandLine.setDefault("benchmark_repetitions",
                           options.quick ? "1" : std::to_string(defaultRepetitions));
    return options;
}

int run(TCommandLine& commandLine) {
    const TOptions options = takeOptions(commandLine);
    const std::optional<TCommandLine::TOutputs> outputs = commandLine.initialiseLibrary(printUsage);
    if (!outputs)
        return 2;

    TContext context;
    const std::vector<TRow> kinds = kindRows();
    const std::vector<TSweepRow> sweep = sweepRows(options.sweepStep);
    for (const TRow& row : kinds)
        registerRow(row, context, [](benchmark::internal::Benchmark*) {});
    const int sweepRepetitions = options.sweepRepetitions;
    for (const TSweepRow& row : sweep)
        registerRow(row.row, context, [sweepRepetitions](benchmark::internal::Benchmark* b) {
            b->Iterations(1)->Repetitions(sweepRepetitions);
        });

    benchmark::RegisterMemoryManager(&context.heap);
    const TMemoryLookup memory = [&context](const std::string& name) {
        return context.heap.resultOf(name);
    };
    TRecordingReporter display(memory);
    const std::unique_ptr<benchmark::BenchmarkReporter> file =
        outputs->toFile ? makeFileReporter(outputs->fileFormat, memory) : nullptr;
    runBenchmarks(display, file.get());
    benchmark::RegisterMemoryManager(nullptr);
    benchmark::Shutdown();

    if (outputs->format == "console")
        printSummary(display, kinds, sweep);
    return display.failures().empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    TCommandLine commandLine(argc, argv);
    try {
        return run(commandLine);
    } catch (const TUsageError& error) {
        std::fprintf(stderr, "tessalineBenchmark: %s\n", error.what());
        return 2;
    }
}
