// The order in which a window takes its surfaces down, watched from outside: every block
// that operator delete releases is logged, and a block belongs to the surface whose bytes
// held its address when the window was still whole.

#include "mainWindow.h"

#include <QtTest>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The log is a fixed array: operator delete must not allocate.
struct TReleaseLog {
    static constexpr std::size_t capacity = 1 << 20;
    std::array<const void*, capacity> blocks;
    std::size_t count = 0;
    bool recording = false;
};

TReleaseLog& releaseLog() {
    static TReleaseLog log;
    return log;
}

// Marks the moment the widgets go, among the released blocks.
const char widgetsGone = 0;

void noteRelease(const void* block) {
    TReleaseLog& log = releaseLog();
    if (log.recording && block && log.count < TReleaseLog::capacity)
        log.blocks[log.count++] = block;
}

using TWord = std::uintptr_t;

// The first word of a polymorphic object is its virtual table pointer, the same for
// every object of its class: it finds where each surface member sits in the window.
template <typename Surface> TWord tableOf() {
    static const Surface sample;
    TWord word = 0;
    std::memcpy(&word, static_cast<const void*>(&sample), sizeof word);
    return word;
}

} // namespace

// The allocation functions are replaced as a whole, on malloc and free, so that every
// block operator delete is given comes from the operator new beside it (a sanitizer's own
// operator new would not pair with free).
namespace {

void* allocate(std::size_t size) {
    void* const block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void release(void* block) noexcept {
    noteRelease(block);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* block) noexcept {
    release(block);
}

void operator delete[](void* block) noexcept {
    release(block);
}

void operator delete(void* block, std::size_t) noexcept {
    release(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}

class TMainWindowLifetimeTest : public QObject {
    Q_OBJECT

private slots:
    void surfacesGoInReverseOrderBeforeTheWidgets();
};

void TMainWindowLifetimeTest::surfacesGoInReverseOrderBeforeTheWidgets() {
    const std::vector<TWord> tables = {tableOf<TBezierPatch>(),    tableOf<TNurbsPatch>(),
                                       tableOf<TBezierTriangle>(), tableOf<TCyclide>(),
                                       tableOf<TCylinderPlane>(),  tableOf<TCoonsPatch>()};
    const char* const names[] = {"Bézier patch", "NURBS patch",    "Bézier triangle",
                                 "cyclide",      "cylinder-plane", "Coons patch"};

    auto* window = new TMainWindow(nullptr, Qt::WindowFlags());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QObject::connect(window->RenderWidget, &QObject::destroyed, [] { noteRelease(&widgetsGone); });

    std::vector<TWord> words(sizeof(TMainWindow) / sizeof(TWord));
    std::memcpy(words.data(), static_cast<const void*>(window), words.size() * sizeof(TWord));

    // Where each surface starts: the first word holding its class's table. The composite
    // surfaces hold Bézier and NURBS parts, but only after the members of those kinds.
    std::vector<std::size_t> starts;
    for (const TWord table : tables) {
        std::size_t at = 0;
        while (at < words.size() && words[at] != table)
            ++at;
        QVERIFY2(at < words.size(), "a surface is not held by value");
        starts.push_back(at);
    }
    for (std::size_t k = 1; k < starts.size(); ++k)
        QVERIFY2(starts[k - 1] < starts[k], "the surfaces are not held in their order");
    starts.push_back(starts.back() + sizeof(TCoonsPatch) / sizeof(TWord));

    releaseLog().count = 0;
    releaseLog().recording = true;
    delete window;
    releaseLog().recording = false;

    // Which surface each released block belonged to, each address counted once: memory
    // given back may be handed out and released again while the widgets go.
    QStringList order;
    std::vector<bool> claimed(words.size(), false);
    for (std::size_t i = 0; i < releaseLog().count; ++i) {
        const void* block = releaseLog().blocks[i];
        if (block == &widgetsGone) {
            order << "widgets";
            continue;
        }
        for (std::size_t kind = 0; kind < tables.size(); ++kind)
            for (std::size_t at = starts[kind]; at < starts[kind + 1]; ++at)
                if (!claimed[at] && words[at] == TWord(block)) {
                    claimed[at] = true;
                    if (order.isEmpty() || order.last() != names[kind])
                        order << QString::fromUtf8(names[kind]);
                }
    }
    QCOMPARE(order, QStringList() << "Coons patch"
                                  << "cylinder-plane"
                                  << "cyclide" << QString::fromUtf8("Bézier triangle")
                                  << "NURBS patch" << QString::fromUtf8("Bézier patch")
                                  << "widgets");
}

QTEST_MAIN(TMainWindowLifetimeTest)
#include "mainWindowLifetimeTest.moc"
