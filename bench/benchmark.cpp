// tessalineBenchmark: the model time per frame of every surface kind, at its defaults and at
// the largest settings the controls allow, printed as a Markdown table.
//
// A full frame marks the surface changed in the cheapest way that forces a resample and then
// draws it with every flag; a repaint draws again with nothing changed. Times are the CPU
// time of this thread; the peak is that of the live heap while the row runs, counted by the
// replaced operator new and delete at the end of this file. OpenGL is a do-nothing stand-in.

#include "bezierPatch.h"
#include "bezierTriangle.h"
#include "coonsPatch.h"
#include "cyclide.h"
#include "cylinderPlane.h"
#include "nurbsPatch.h"
#include "patch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#ifndef TESSALINE_BUILD_TYPE
#define TESSALINE_BUILD_TYPE ""
#endif

namespace {

// ---- The live heap, as the replaced operator new and delete see it ----------------------

struct THeapCounter {
    std::atomic<std::size_t> live{0};
    std::atomic<std::size_t> peak{0};
};

// The replaced allocation functions can run before main and from any thread, so the
// counter is a constant-initialised local static of atomics.
THeapCounter& heapCounter() {
    static THeapCounter counter;
    return counter;
}

void countAllocation(std::size_t size) {
    THeapCounter& counter = heapCounter();
    const std::size_t live = counter.live.fetch_add(size) + size;
    std::size_t peak = counter.peak.load();
    while (live > peak && !counter.peak.compare_exchange_weak(peak, live)) {
    }
}

void countRelease(std::size_t size) {
    heapCounter().live.fetch_sub(size);
}

// Starts a new peak from what is live now; returns that baseline.
std::size_t resetHeapPeak() {
    THeapCounter& counter = heapCounter();
    const std::size_t live = counter.live.load();
    counter.peak.store(live);
    return live;
}

std::size_t heapPeak() {
    return heapCounter().peak.load();
}

// ---- Clocks and statistics ----------------------------------------------------------------

double secondsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

double threadSeconds() {
    return secondsOf(CLOCK_THREAD_CPUTIME_ID);
}

double wallSeconds() {
    return secondsOf(CLOCK_MONOTONIC);
}

template <class TWork> double threadSecondsOf(TWork&& work) {
    const double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

double best(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// ---- The surfaces under test --------------------------------------------------------------

constexpr int allFlags =
    DrawMesh | DrawSurface | DrawControlPoints | DrawControlNet | DrawHighlight | DrawIsolines;
constexpr std::size_t bytesPerSample = 2 * sizeof(TPoint4); // a point and a normal

std::size_t nonEmptySpanCount(const TNurbsPatch& patch, int dir) {
    const int first = patch.degree(dir);
    const int end = int(patch.controlPointCount(dir));
    std::size_t count = 0;
    for (int s = first; s < end; ++s)
        if (patch.knot(dir, s) != patch.knot(dir, s + 1))
            ++count;
    return count;
}

// What the NURBS sampler will store: one n × n grid per non-empty span pair, n being the
// sample count after the patch's cap on the grids' size.
std::size_t nurbsGridSamples(const TNurbsPatch& patch) {
    const std::size_t n = std::size_t(std::max(patch.gridSamples(), 0));
    return nonEmptySpanCount(patch, 0) * nonEmptySpanCount(patch, 1) * n * n;
}

// The samples stored, whether the grids are kept one by one or in one array.
template <class TGrids> std::size_t storedSamples(const TGrids& grids) {
    std::size_t total = 0;
    for (const auto& grid : grids) {
        if constexpr (std::is_same_v<std::decay_t<decltype(grid)>, TPoint4>)
            ++total;
        else
            total += grid.size();
    }
    return total;
}

std::size_t squareGrid(const TPatch& patch) {
    const std::size_t n = std::size_t(std::max(patch.samples(), 0));
    return n * n;
}

// One surface set up for a row, with what the benchmark needs to know about it.
class TSubject {
public:
    virtual ~TSubject() = default;

    virtual TPatch& patch() = 0;
    virtual bool isEvaluated() const = 0;
    // The sample points the last draw left (or, before the first one, will leave).
    virtual std::size_t samplePointCount() const = 0;
    virtual TBarycentric highlight() const { return TBarycentric(0.4, 0.3); }

    std::size_t estimatedGridBytes() const { return samplePointCount() * bytesPerSample; }

    // Marks the surface changed through its public API. When the kind's own cheap change
    // leaves the samples standing, a change of the sample count there and back takes its
    // place from then on. Returns whether the samples are now out of date.
    bool markChanged() {
        const bool wasEvaluated = isEvaluated();
        if (!bySampleCount) {
            touch();
            bySampleCount = wasEvaluated && isEvaluated();
        }
        if (bySampleCount) {
            const int n = patch().samples();
            patch().setSamples(n + 1);
            patch().setSamples(n);
        }
        return !isEvaluated();
    }

    bool changesBySampleCount() const { return bySampleCount; }

protected:
    // The cheapest change of the kind's own that should force a resample.
    virtual void touch() = 0;

private:
    bool bySampleCount = false;
};

// Writes one control point back as it is.
void rewriteControlPoint(TPatch& patch, unsigned index) {
    const TIndex at(true, index);
    patch.setControlPoint(at, patch.controlPoint(at));
}

// A patch of degrees degreeU × degreeV sampled on one N × N grid, changed by writing back
// the control point at touchedIndex.
template <class TSurface, unsigned touchedIndex> class TRectangularSubject : public TSubject {
public:
    TRectangularSubject(int degreeU, int degreeV, int n) {
        surface.setDegree(0, degreeU);
        surface.setDegree(1, degreeV);
        surface.setSamples(n);
    }
    TPatch& patch() override { return surface; }
    bool isEvaluated() const override { return surface.isEvaluated(); }
    std::size_t samplePointCount() const override { return squareGrid(surface); }

protected:
    void touch() override { rewriteControlPoint(surface, touchedIndex); }

private:
    TSurface surface;
};

using TBezierSubject = TRectangularSubject<TBezierPatch, 0>;
// Position 1 of curve 0: inside the curve, so no corner copy is written as well.
using TCoonsSubject = TRectangularSubject<TCoonsPatch, 4>;

class TNurbsSubject : public TSubject {
public:
    TNurbsSubject(unsigned countU, unsigned countV, int degreeU, int degreeV, int n) {
        surface.setControlPointCount(0, countU);
        surface.setControlPointCount(1, countV);
        surface.setDegree(0, degreeU);
        surface.setDegree(1, degreeV);
        surface.setSamples(n);
    }
    TPatch& patch() override { return surface; }
    bool isEvaluated() const override { return surface.isEvaluated(); }
    std::size_t samplePointCount() const override {
        return surface.isEvaluated() ? storedSamples(surface.pointGrids())
                                     : nurbsGridSamples(surface);
    }
    // The middle of the knot domain.
    TBarycentric highlight() const override {
        return TBarycentric(0.5 * (surface.domainStart(0) + surface.domainEnd(0)),
                            0.5 * (surface.domainStart(1) + surface.domainEnd(1)));
    }

protected:
    void touch() override { rewriteControlPoint(surface, 0); }

private:
    TNurbsPatch surface;
};

class TTriangleSubject : public TSubject {
public:
    TTriangleSubject(int degree, int n) {
        surface.setDegree(0, degree);
        surface.setSamples(n);
    }
    TPatch& patch() override { return surface; }
    bool isEvaluated() const override { return surface.isEvaluated(); }
    std::size_t samplePointCount() const override { return surface.samplePoints().size(); }
    TBarycentric highlight() const override { return TBarycentric(0.3, 0.3); }

protected:
    void touch() override { rewriteControlPoint(surface, 0); }

private:
    TBezierTriangle surface;
};

// The quarters of a cyclide that draw shows: all four, or 1 and 3 of a half one.
std::vector<int> shownQuarters(const TCyclide& cyclide) {
    if (cyclide.isHalf())
        return {1, 3};
    return {0, 1, 2, 3};
}

bool quartersEvaluated(const TCyclide& cyclide) {
    for (int quarter : shownQuarters(cyclide))
        if (!cyclide.part(quarter).isEvaluated())
            return false;
    return true;
}

std::size_t quarterSamples(const TCyclide& cyclide) {
    return shownQuarters(cyclide).size() * squareGrid(cyclide);
}

class TCyclideSubject : public TSubject {
public:
    explicit TCyclideSubject(int n) { surface.setSamples(n); }
    TPatch& patch() override { return surface; }
    bool isEvaluated() const override { return quartersEvaluated(surface); }
    std::size_t samplePointCount() const override { return quarterSamples(surface); }

protected:
    void touch() override { surface.setA(surface.a()); }

private:
    TCyclide surface;
};

class TCylinderPlaneSubject : public TSubject {
public:
    explicit TCylinderPlaneSubject(int n) { surface.setSamples(n); }
    TPatch& patch() override { return surface; }
    bool isEvaluated() const override {
        return surface.cylinderPart().isEvaluated() && quartersEvaluated(surface.blendPart()) &&
               surface.planePart().isEvaluated();
    }
    std::size_t samplePointCount() const override {
        const TNurbsPatch& cylinder = surface.cylinderPart();
        const std::size_t cylinderSamples = cylinder.isEvaluated()
                                                ? storedSamples(cylinder.pointGrids())
                                                : nurbsGridSamples(cylinder);
        return cylinderSamples + quarterSamples(surface.blendPart()) +
               squareGrid(surface.planePart());
    }

protected:
    void touch() override { surface.setDiameter(surface.diameter()); }

private:
    TCylinderPlane surface;
};

// ---- The rows -----------------------------------------------------------------------------

constexpr int defaultSamples = 20;
constexpr int largestSamples = 99; // the sample spin box's maximum
constexpr int largestBezierDegree = 40;
constexpr int largestDegree = 99; // the other degree and count spin boxes' maximum

struct TSetting {
    std::string description;
    int samples;
    std::function<std::unique_ptr<TSubject>()> make;
};

struct TRow {
    std::string name;
    TSetting full;
    // A smaller stand-in for --quick where the full setting takes over a second today.
    std::optional<TSetting> quick;
};

TSetting bezier(int degreeU, int degreeV, int n) {
    return {"degrees " + std::to_string(degreeU) + " × " + std::to_string(degreeV), n,
            [=] { return std::make_unique<TBezierSubject>(degreeU, degreeV, n); }};
}

TSetting nurbs(unsigned count, int degree, int n) {
    return {std::to_string(count) + " × " + std::to_string(count) + " points, degrees " +
                std::to_string(degree) + " × " + std::to_string(degree),
            n, [=] { return std::make_unique<TNurbsSubject>(count, count, degree, degree, n); }};
}

TSetting triangle(int degree, int n) {
    return {"degree " + std::to_string(degree), n,
            [=] { return std::make_unique<TTriangleSubject>(degree, n); }};
}

TSetting coons(int degreeU, int degreeV, int n) {
    return {"degrees " + std::to_string(degreeU) + " × " + std::to_string(degreeV), n,
            [=] { return std::make_unique<TCoonsSubject>(degreeU, degreeV, n); }};
}

TSetting cyclide(int n) {
    return {"a 0.8, e 0.2, k 0.3", n, [=] { return std::make_unique<TCyclideSubject>(n); }};
}

TSetting cylinderPlane(int n) {
    return {"diameter 0.2, slant 30°, distance 0.1", n,
            [=] { return std::make_unique<TCylinderPlaneSubject>(n); }};
}

std::vector<TRow> allRows() {
    const int d = defaultSamples;
    const int m = largestSamples;
    const int b = largestBezierDegree;
    const int x = largestDegree;
    const unsigned c = unsigned(largestDegree);
    const int h = largestDegree - 1; // the highest degree that 99 points carry
    return {
        {"bezier", bezier(2, 2, d), std::nullopt},
        {"bezier-n99", bezier(2, 2, m), std::nullopt},
        {"bezier-largest", bezier(b, b, m), bezier(b, b, d)},
        {"nurbs", nurbs(3, 2, d), std::nullopt},
        {"nurbs-n99", nurbs(3, 2, m), std::nullopt},
        {"nurbs-degree-98", nurbs(c, h, m), nurbs(40, 39, d)},
        {"nurbs-degree-10", nurbs(c, 10, m), nurbs(20, 10, 10)},
        {"nurbs-degree-1", nurbs(c, 1, m), nurbs(30, 1, d)},
        {"triangle", triangle(2, d), std::nullopt},
        {"triangle-n99", triangle(2, m), std::nullopt},
        {"triangle-largest", triangle(x, m), triangle(x, 10)},
        {"coons", coons(3, 3, d), std::nullopt},
        {"coons-n99", coons(3, 3, m), std::nullopt},
        {"coons-largest", coons(x, x, m), coons(x, x, d)},
        {"cyclide", cyclide(d), std::nullopt},
        {"cyclide-n99", cyclide(m), std::nullopt},
        {"cylinder-plane", cylinderPlane(d), std::nullopt},
        {"cylinder-plane-n99", cylinderPlane(m), std::nullopt},
    };
}

// ---- Options ------------------------------------------------------------------------------

struct TOptions {
    bool quick = false;
    std::optional<int> repetitions;
    std::string row;
    double budgetSeconds = 2.0;
    double memoryLimitGiB = 5.0;
};

constexpr int defaultRepetitions = 5;

int repetitionsOf(const TOptions& options) {
    return options.repetitions.value_or(options.quick ? 1 : defaultRepetitions);
}

void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: tessalineBenchmark [--quick] [--repetitions K] [--row NAME]\n"
                 "                          [--budget SECONDS] [--memory-limit GIB]\n"
                 "  --quick           one repetition; rows that take over a second today run a\n"
                 "                    smaller setting (shown in the Setting column)\n"
                 "  --repetitions K   at most K full frames and repaints per row (default %d)\n"
                 "  --row NAME        run only that row\n"
                 "  --budget SECONDS  no further repetition once a row has spent this long\n"
                 "                    after its first one (default 2)\n"
                 "  --memory-limit G  skip a row whose sample grids would take more than G GiB\n"
                 "                    (default 5)\n"
                 "Rows:",
                 defaultRepetitions);
    for (const TRow& row : allRows())
        std::fprintf(to, " %s", row.name.c_str());
    std::fprintf(to, "\n");
}

double positiveNumber(const std::string& text, const std::string& option) {
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !(value > 0))
        throw std::string(option + " needs a positive number, not \"" + text + "\"");
    return value;
}

int wholeNumber(const std::string& text, const std::string& option) {
    const double value = positiveNumber(text, option);
    if (value > double(std::numeric_limits<int>::max()) || value != std::floor(value))
        throw std::string(option + " needs a whole number, not \"" + text + "\"");
    return int(value);
}

TOptions parseOptions(const std::vector<std::string>& arguments) {
    TOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw std::string(option + " needs a value");
            return arguments[++i];
        };
        if (option == "--quick")
            options.quick = true;
        else if (option == "--repetitions")
            options.repetitions = wholeNumber(value(), option);
        else if (option == "--row")
            options.row = value();
        else if (option == "--budget")
            options.budgetSeconds = positiveNumber(value(), option);
        else if (option == "--memory-limit")
            options.memoryLimitGiB = positiveNumber(value(), option);
        else
            throw std::string("unknown option \"" + option + "\"");
    }
    return options;
}

// ---- Measuring one row --------------------------------------------------------------------

struct TMeasurement {
    std::string name;
    std::string setting;
    int samples = 0;
    std::size_t samplePoints = 0;
    std::vector<double> frames;
    std::vector<double> repaints;
    std::size_t peakBytes = 0;
    std::vector<std::string> notes;
};

// Repetitions go on while the next one, judged by the last, still fits into the budget
// counted from the end of the first.
bool anotherRepetition(const TOptions& options, const TMeasurement& m, double sinceFirst,
                       double lastRepetition) {
    return int(m.frames.size()) < repetitionsOf(options) &&
           sinceFirst + lastRepetition <= options.budgetSeconds;
}

void runRepetitions(const TOptions& options, TSubject& subject, TMeasurement& m) {
    const TIndex none(false, 0);
    const TBarycentric highlight = subject.highlight();
    TPatch& patch = subject.patch();
    bool stale = true;
    double firstEnd = 0;
    double lastRepetition = 0;
    do {
        const double start = wallSeconds();
        m.frames.push_back(threadSecondsOf([&] {
            stale = subject.markChanged() && stale;
            patch.draw(none, highlight, allFlags);
        }));
        m.repaints.push_back(threadSecondsOf([&] { patch.draw(none, highlight, allFlags); }));
        const double end = wallSeconds();
        if (m.frames.size() == 1)
            firstEnd = end;
        lastRepetition = end - start;
    } while (anotherRepetition(options, m, wallSeconds() - firstEnd, lastRepetition));

    // Once more without drawing, so that a single repetition also checks the change.
    stale = subject.markChanged() && stale;
    if (!stale)
        m.notes.push_back("the change left the samples standing: frames did not resample");
    else if (subject.changesBySampleCount())
        m.notes.push_back("changed by the sample count");
}

std::string gibText(double bytes) {
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << bytes / double(1ull << 30) << " GiB";
    return text.str();
}

TMeasurement measureRow(const TOptions& options, const TRow& row) {
    const bool shrunk = options.quick && row.quick;
    const TSetting& setting = shrunk ? *row.quick : row.full;
    TMeasurement m;
    m.name = row.name;
    m.setting = setting.description;
    m.samples = setting.samples;
    if (shrunk)
        m.notes.push_back("smaller for --quick");

    const std::size_t baseline = resetHeapPeak();
    {
        const std::unique_ptr<TSubject> subject = setting.make();
        const double gridBytes = double(subject->estimatedGridBytes());
        const double limit = options.memoryLimitGiB * double(1ull << 30);
        if (gridBytes > limit) {
            m.samplePoints = subject->samplePointCount();
            m.notes.push_back("skipped: its grids need " + gibText(gridBytes) + ", over the " +
                              gibText(limit) + " limit (--memory-limit)");
            return m;
        }
        runRepetitions(options, *subject, m);
        m.samplePoints = subject->samplePointCount();
    }
    m.peakBytes = heapPeak() - baseline;
    if (int(m.frames.size()) < repetitionsOf(options))
        m.notes.push_back(std::to_string(m.frames.size()) + " of " +
                          std::to_string(repetitionsOf(options)) +
                          " repetitions within the time budget");
    return m;
}

// ---- The table ----------------------------------------------------------------------------

// About three significant digits, never in exponent form.
std::string number(double value) {
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : value >= 1 ? 2 : value >= 0.1 ? 3 : 4;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string milliseconds(double seconds) {
    return number(1e3 * seconds);
}

std::string microsecondsPerPoint(double seconds, std::size_t points) {
    return points == 0 ? "–" : number(1e6 * seconds / double(points));
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

void printHeader(const TOptions& options) {
    const std::time_t now = std::time(nullptr);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    const std::string buildType = TESSALINE_BUILD_TYPE;
    std::printf("tessalineBenchmark, %s build, %s: thread CPU time per frame, up to %d "
                "repetition(s) per row%s; draw flags %d, OpenGL calls do nothing.\n\n",
                buildType.empty() ? "unknown" : buildType.c_str(), date, repetitionsOf(options),
                options.quick ? ", --quick" : "", allFlags);
    std::printf("| Row | Setting | N | Sample points | Reps | Frame best (ms) | Frame median (ms) "
                "| Frame µs/point | Repaint best (ms) | Repaint median (ms) | Repaint µs/point "
                "| Peak heap (MiB) | Note |\n");
    std::printf("|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|---|\n");
}

void printRow(const TMeasurement& m) {
    std::printf("| %s | %s | %d | %zu | %zu |", m.name.c_str(), m.setting.c_str(), m.samples,
                m.samplePoints, m.frames.size());
    if (m.frames.empty()) {
        std::printf(" – | – | – | – | – | – | – |");
    } else {
        const double frame = median(m.frames);
        const double repaint = median(m.repaints);
        std::printf(" %s | %s | %s | %s | %s | %s | %s |", milliseconds(best(m.frames)).c_str(),
                    milliseconds(frame).c_str(),
                    microsecondsPerPoint(frame, m.samplePoints).c_str(),
                    milliseconds(best(m.repaints)).c_str(), milliseconds(repaint).c_str(),
                    microsecondsPerPoint(repaint, m.samplePoints).c_str(),
                    number(double(m.peakBytes) / double(1u << 20)).c_str());
    }
    std::printf(" %s |\n", joined(m.notes).c_str());
    std::fflush(stdout);
}

std::vector<TRow> selectedRows(const TOptions& options) {
    std::vector<TRow> rows = allRows();
    if (options.row.empty())
        return rows;
    for (const TRow& row : rows)
        if (row.name == options.row)
            return {row};
    throw std::string("no row named \"" + options.row + "\"");
}

int run(const TOptions& options) {
    const std::vector<TRow> rows = selectedRows(options);
    printHeader(options);
    for (const TRow& row : rows)
        printRow(measureRow(options, row));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
        printUsage(stdout);
        return 0;
    }
    try {
        return run(parseOptions(arguments));
    } catch (const std::string& message) {
        std::fprintf(stderr, "tessalineBenchmark: %s\n", message.c_str());
        printUsage(stderr);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessalineBenchmark: %s\n", error.what());
        return 1;
    }
}

// ---- Counting operator new and delete -----------------------------------------------------
//
// Every block carries its size just below the address handed out, so that unsized delete
// can take it off the count. Plain blocks get a header of the default new alignment, aligned
// blocks one of their alignment, which keeps the address aligned.

namespace {

constexpr std::size_t plainHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

std::size_t& storedSize(void* block) {
    return *(static_cast<std::size_t*>(block) - 1);
}

void* handOut(void* base, std::size_t header, std::size_t size) {
    void* block = static_cast<char*>(base) + header;
    storedSize(block) = size;
    countAllocation(size);
    return block;
}

void* baseOf(void* block, std::size_t header) {
    countRelease(storedSize(block));
    return static_cast<char*>(block) - header;
}

// Allocates through malloc or aligned_alloc, calling the new-handler until it succeeds or
// there is none left.
template <class TAllocate> void* allocateOrThrow(std::size_t size, TAllocate&& allocate) {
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
    if (size > std::size_t(-1) - plainHeader)
        throw std::bad_alloc();
    return allocateOrThrow(size, [](std::size_t n) -> void* {
        void* base = std::malloc(n + plainHeader);
        return base ? handOut(base, plainHeader, n) : nullptr;
    });
}

std::size_t alignedHeader(std::align_val_t alignment) {
    return std::max(std::size_t(alignment), plainHeader);
}

void* countedAlignedNew(std::size_t size, std::align_val_t alignment) {
    const std::size_t header = alignedHeader(alignment);
    const std::size_t align = std::size_t(alignment);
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
    if (block)
        std::free(baseOf(block, plainHeader));
}

void countedAlignedDelete(void* block, std::align_val_t alignment) {
    if (block)
        std::free(baseOf(block, alignedHeader(alignment)));
}

template <class TAllocate> void* orNull(TAllocate&& allocate) noexcept {
    try {
        return allocate();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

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
