// tessalineWindowBenchmark: the time of a paint in the program's own window, OpenGL's work
// included, on Google Benchmark. It needs a display: in CI, Xvfb with Mesa's software
// OpenGL (xvfb-run, LIBGL_ALWAYS_SOFTWARE=1, QT_QPA_PLATFORM=xcb).
//
// The main window is shown as the program shows it, and its view paints the surface under
// test in place of the window's own, with the flags the window draws with while the
// highlight and the iso-lines are on. A paint marks the surface changed (so it resamples),
// repaints the view and waits in glFinish until OpenGL is done; a repaint does the same
// without the change. The figure is wall time, since the rasteriser may run threads of its
// own; the CPU time of this thread is reported beside it.

#include "commandLine.h"
#include "mainWindow.h"
#include "report.h"
#include "subjects.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the window draws while nothing is dragged, with the highlight and iso-lines shown.
constexpr int defaultDrawFlags =
    DrawMesh | DrawSurface | DrawControlPoints | DrawHighlight | DrawIsolines;

constexpr int samples = 99;
constexpr int bezierDegree = 39; // 40 × 40 control points
constexpr unsigned nurbsCount = 99;
std::vector<int> defaultNurbsDegrees() {
    return {1, 10, 50, 98};
}

constexpr int defaultRepetitions = 5;
// A window that is not on screen by then will not come.
constexpr int exposeTimeoutMs = 10000;
constexpr int warmUpPaints = 3;
constexpr int warmUpSamples = 20;

struct TCase {
    std::string name;
    std::string setting;
    std::function<std::unique_ptr<TSubject>()> make;
    int nurbsDegree; // 0 for the Bézier patch

    std::string paintName() const { return name + "/paint"; }
    std::string repaintName() const { return name + "/repaint"; }
};

TCase bezierCase() {
    const std::string d = std::to_string(bezierDegree);
    return {"Window/Bezier/degree:" + d + "x" + d + "/N:" + std::to_string(samples),
            "40 × 40 points, degrees " + d + " × " + d,
            [] { return makeBezierSubject(bezierDegree, bezierDegree, samples); }, 0};
}

TCase nurbsCase(int degree) {
    const std::string c = std::to_string(nurbsCount);
    const std::string d = std::to_string(degree);
    return {"Window/NURBS/" + c + "x" + c + "/degree:" + d + "/N:" + std::to_string(samples),
            c + " × " + c + " points, degrees " + d + " × " + d + ", raised net",
            [degree] { return makeRaisedNurbsSubject(nurbsCount, degree, samples); }, degree};
}

// The program's window, whose view paints the surface it is given.
class TStage {
public:
    explicit TStage(int flags) : view(window.RenderWidget), flags(flags) {
        QObject::disconnect(view, SIGNAL(repainting()), &window, nullptr);
        QObject::connect(view, &TRenderWidget::repainting, [this] { paintSubject(); });
        window.show();
    }

    // Waits until the window is on screen; a hidden view does not paint.
    bool reachScreen() {
        QElapsedTimer clock;
        clock.start();
        while (!isExposed() && clock.elapsed() < exposeTimeoutMs)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QApplication::processEvents();
        return isExposed();
    }

    // A software rasteriser compiles its code for a drawing state the first time it meets
    // it: a few paints of a small surface keep that out of the first benchmark.
    void warmUp() {
        const std::unique_ptr<TSubject> small = makeBezierSubject(2, 2, warmUpSamples);
        show(small.get());
        for (int i = 0; i < warmUpPaints; ++i) {
            small->markChanged();
            paint();
        }
        show(nullptr);
    }

    void show(TSubject* shown) { subject = shown; }

    // One paint as the window makes it, and the wait until OpenGL has carried it out.
    void paint() {
        view->repaint();
        view->makeCurrent();
        glFinish();
    }

    long paintCount() const { return paints; }
    int drawFlags() const { return flags; }
    int viewWidth() const { return view->width(); }
    int viewHeight() const { return view->height(); }

    std::string glString(GLenum name) {
        view->makeCurrent();
        const GLubyte* text = glGetString(name);
        return text ? reinterpret_cast<const char*>(text) : "unknown";
    }

private:
    bool isExposed() const { return window.windowHandle() && window.windowHandle()->isExposed(); }

    void paintSubject() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ++paints;
        if (subject)
            subject->draw(flags);
    }

    TMainWindow window;
    TRenderWidget* view;
    int flags;
    TSubject* subject = nullptr;
    long paints = 0;
};

struct TContext {
    TStage& stage;
    TSubjectSlot slot;
};

void reportSampling(benchmark::State& state, const TSubject& subject) {
    state.counters["points"] = double(subject.samplePointCount());
    state.SetLabel(subject.note());
}

// The paints of one benchmark, each checked to have reached the view.
template <class TBeforePaint>
void timePaints(benchmark::State& state, TContext& context, TSubject& subject,
                TBeforePaint&& beforePaint) {
    context.stage.show(&subject);
    const long before = context.stage.paintCount();
    for (auto _ : state) {
        beforePaint();
        context.stage.paint();
    }
    context.stage.show(nullptr);
    reportSampling(state, subject);
    if (context.stage.paintCount() - before != long(state.iterations()))
        state.SkipWithError("the view did not paint on every repaint");
}

void paints(benchmark::State& state, const TCase& paintCase, TContext& context) {
    guarded(state, [&] {
        std::unique_ptr<TSubject> subject = context.slot.take(paintCase.name);
        if (!subject)
            subject = paintCase.make();
        timePaints(state, context, *subject, [&] { subject->markChanged(); });
        context.slot.put(paintCase.name, std::move(subject));
    });
}

void repaints(benchmark::State& state, const TCase& paintCase, TContext& context) {
    guarded(state, [&] {
        std::unique_ptr<TSubject> subject = context.slot.take(paintCase.name);
        if (!subject)
            subject = paintCase.make();
        if (!subject->isEvaluated()) {
            context.stage.show(subject.get());
            context.stage.paint();
        }
        timePaints(state, context, *subject, [] {});
        context.slot.put(paintCase.name, std::move(subject));
    });
}

void registerCase(const TCase& paintCase, TContext& context) {
    benchmark::internal::Benchmark* paint = benchmark::RegisterBenchmark(
        paintCase.paintName().c_str(),
        [&paintCase, &context](benchmark::State& state) { paints(state, paintCase, context); });
    benchmark::internal::Benchmark* repaint = benchmark::RegisterBenchmark(
        paintCase.repaintName().c_str(),
        [&paintCase, &context](benchmark::State& state) { repaints(state, paintCase, context); });
    for (benchmark::internal::Benchmark* b : {paint, repaint})
        withBest(b)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// ---- The summary ----------------------------------------------------------------------

// How the NURBS paints compare with the Bézier one: each as a multiple of it by the
// median, and the largest among those whose grids the patch capped.
void printComparison(const TFigures& bezier, const std::vector<TCase>& cases,
                     const TRecordingReporter& reporter) {
    const TCase* worst = nullptr;
    const TFigures* worstFigures = nullptr;
    int worstSamples = 0;
    for (const TCase& paintCase : cases) {
        const TFigures* figures = reporter.figures(paintCase.paintName());
        // The grids follow from the settings alone: a new surface tells them.
        const std::optional<TSpanSampling> sampling = paintCase.make()->spanSampling();
        const bool capped = sampling && sampling->samplesPerSpan < samples;
        if (figures && capped &&
            (!worstFigures || figures->medianReal > worstFigures->medianReal)) {
            worst = &paintCase;
            worstFigures = figures;
            worstSamples = sampling->samplesPerSpan;
        }
    }
    if (!worst || bezier.medianReal <= 0)
        return;
    const double ratio = worstFigures->medianReal / bezier.medianReal;
    std::printf("\nThe largest capped NURBS paint, degree %d (%d samples per span): median "
                "%s ms, %.2f × the Bézier paint's %s ms (within 2 ×: %s).\n",
                worst->nurbsDegree, worstSamples, milliseconds(worstFigures->medianReal).c_str(),
                ratio, milliseconds(bezier.medianReal).c_str(), ratio <= 2.0 ? "yes" : "no");
}

void printSummary(TStage& stage, const std::vector<TCase>& cases,
                  const TRecordingReporter& reporter) {
    std::printf("\ntessalineWindowBenchmark: wall time of a paint with glFinish (thread CPU "
                "time beside it), best and median over the repetitions; draw flags %d; a "
                "%d × %d view; OpenGL renderer %s, %s.\n\n",
                stage.drawFlags(), stage.viewWidth(), stage.viewHeight(),
                stage.glString(GL_RENDERER).c_str(), stage.glString(GL_VERSION).c_str());
    std::printf("| Benchmark | Setting | Sample points | Reps | Paint best (ms) | Paint median "
                "(ms) | Paint CPU median (ms) | Repaint best (ms) | Repaint median (ms) | "
                "Repaint CPU median (ms) | Paint ÷ Bézier paint |\n"
                "|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n");
    const TFigures* bezier = reporter.figures(bezierCase().paintName());
    for (const TCase& paintCase : cases) {
        const TFigures* paint = reporter.figures(paintCase.paintName());
        const TFigures* repaint = reporter.figures(paintCase.repaintName());
        if (!paint || !repaint)
            continue;
        const std::string ratio = bezier && bezier->medianReal > 0
                                      ? significant(paint->medianReal / bezier->medianReal)
                                      : "–";
        std::printf("| %s | %s | %.0f | %d | %s | %s | %s | %s | %s | %s | %s |\n",
                    paintCase.name.c_str(), paintCase.setting.c_str(), paint->counter("points"),
                    paint->repetitions, milliseconds(paint->bestReal).c_str(),
                    milliseconds(paint->medianReal).c_str(), milliseconds(paint->medianCpu).c_str(),
                    milliseconds(repaint->bestReal).c_str(),
                    milliseconds(repaint->medianReal).c_str(),
                    milliseconds(repaint->medianCpu).c_str(), ratio.c_str());
    }
    if (bezier)
        printComparison(*bezier, cases, reporter);
    for (const std::string& failure : reporter.failures())
        std::printf("Failed: %s\n", failure.c_str());
}

// ---- The program ----------------------------------------------------------------------

std::vector<int> parseDegrees(const std::string& text) {
    std::vector<int> degrees;
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        std::size_t used = 0;
        int degree = 0;
        try {
            degree = std::stoi(item, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != item.size() || degree < 1 || degree >= int(nurbsCount))
            throw TUsageError("--nurbs-degrees needs degrees from 1 to " +
                              std::to_string(nurbsCount - 1) + ", not \"" + item + "\"");
        degrees.push_back(degree);
    }
    if (degrees.empty())
        throw TUsageError("--nurbs-degrees needs at least one degree");
    return degrees;
}

void printUsage() {
    std::printf("tessalineWindowBenchmark [--quick] [--nurbs-degrees=D,D,…] [--draw-flags=F]\n"
                "                         [library flags]\n"
                "  --quick            every benchmark once: to see that everything goes through\n"
                "  --nurbs-degrees=…  the degrees of the 99 × 99 NURBS net (default 1,10,50,98)\n"
                "  --draw-flags=F     the draw flags (default %d: mesh, surface, control points,\n"
                "                     highlight and iso-lines), to see where the time goes\n"
                "Needs a display; under Xvfb with Mesa's software OpenGL:\n"
                "  LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb xvfb-run -a -s \"-screen 0 "
                "1280x1024x24\" tessalineWindowBenchmark\n"
                "Runs %d repetitions unless --benchmark_repetitions says otherwise; a Markdown\n"
                "summary follows the report unless --benchmark_format is json or csv.\n\n",
                defaultDrawFlags, defaultRepetitions);
    benchmark::PrintDefaultHelp();
}

int run(TCommandLine& commandLine) {
    const bool quick = commandLine.takeSwitch("quick");
    const std::optional<std::string> degreeList = commandLine.take("nurbs-degrees");
    const std::vector<int> degrees = degreeList ? parseDegrees(*degreeList) : defaultNurbsDegrees();
    const int flags = commandLine.takeWhole("draw-flags", 0).value_or(defaultDrawFlags);
    commandLine.setDefault("benchmark_repetitions",
                           quick ? "1" : std::to_string(defaultRepetitions));
    if (quick)
        commandLine.setDefault("benchmark_min_time", "0");
    const std::optional<TCommandLine::TOutputs> outputs = commandLine.initialiseLibrary(printUsage);
    if (!outputs)
        return 2;

    TStage stage(flags);
    if (!stage.reachScreen()) {
        std::fprintf(stderr, "tessalineWindowBenchmark: the window did not come on screen\n");
        return 1;
    }
    stage.warmUp();
    benchmark::AddCustomContext("gl_renderer", stage.glString(GL_RENDERER));
    benchmark::AddCustomContext("gl_version", stage.glString(GL_VERSION));
    benchmark::AddCustomContext("view", std::to_string(stage.viewWidth()) + "x" +
                                            std::to_string(stage.viewHeight()));

    std::vector<TCase> cases = {bezierCase()};
    for (int degree : degrees)
        cases.push_back(nurbsCase(degree));
    TContext context{stage, {}};
    for (const TCase& paintCase : cases)
        registerCase(paintCase, context);

    TRecordingReporter display;
    const std::unique_ptr<benchmark::BenchmarkReporter> file =
        outputs->toFile ? makeFileReporter(outputs->fileFormat) : nullptr;
    runBenchmarks(display, file.get());
    benchmark::Shutdown();

    if (outputs->format == "console")
        printSummary(stage, cases, display);
    return display.failures().empty() ? 0 : 1;
}

bool asksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help")
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Before the application, which needs a display.
    if (asksForHelp(argc, argv)) {
        printUsage();
        return 0;
    }
    QApplication application(argc, argv);
    TCommandLine commandLine(argc, argv);
    try {
        return run(commandLine);
    } catch (const TUsageError& error) {
        std::fprintf(stderr, "tessalineWindowBenchmark: %s\n", error.what());
        return 2;
    }
}
