#include "knotSpans.h"
#include "nurbsNets.h"
#include "nurbsPatch.h"
#include "nurbsReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// On well-conditioned nets (weights 0.5 … 2, positions within ±1) the sampled points and
// normals carry the accuracy the data allow: held to the long-double reference, not to
// evaluate, whose derivatives are differences of two de Boor points and lose digits on
// short spans and at high degree.

namespace {

// What the grids must reach against the reference: points relative to 1 + |x|, normals as
// angles.
constexpr long double pointTolerance = 1e-13L;
constexpr long double angleTolerance = 1e-13L;

struct AccuracyCase {
    std::string name;
    std::function<TNurbsPatch()> make;
    int samples;
    // Every sample of every span pair, or the first and the last span pair at their first,
    // middle and last sample in each direction: evaluate costs p³ steps a point, and the
    // large nets of high degree would take minutes.
    bool everySample;
};

void PrintTo(const AccuracyCase& c, std::ostream* out) {
    *out << c.name;
}

// The span pairs that the test looks at, by their positions (k, kk) in the spans' order.
std::vector<std::pair<std::size_t, std::size_t>> pairPositions(std::size_t countU,
                                                               std::size_t countV, bool every) {
    std::vector<std::pair<std::size_t, std::size_t>> positions;
    for (std::size_t k = 0; k < countU; ++k)
        for (std::size_t kk = 0; kk < countV; ++kk)
            if (every || (k == 0 && kk == 0) || (k + 1 == countU && kk + 1 == countV))
                positions.push_back({k, kk});
    return positions;
}

std::vector<int> samplePositions(int n, bool every) {
    std::vector<int> positions;
    for (int l = 0; l < n; ++l)
        if (every || l == 0 || l == n / 2 || l == n - 1)
            positions.push_back(l);
    return positions;
}

struct Worst {
    long double point = 0;
    long double fastAngle = 0;
    long double evaluateAngle = 0;
};

class NurbsNormalAccuracyTest : public testing::TestWithParam<AccuracyCase> {};

TEST_P(NurbsNormalAccuracyTest, GridsAreAsCloseToTheReferenceAsTheDataAllow) {
    const AccuracyCase& c = GetParam();
    TNurbsPatch patch = c.make();
    patch.setSamples(c.samples);
    patch.evaluateAll();
    const int n = patch.gridSamples();
    const ReferenceSurface reference(patch);
    const std::vector<unsigned> spans[] = {
        nonEmptySpans(knotsOf(patch, 0), unsigned(patch.degree(0)), patch.controlPointCount(0)),
        nonEmptySpans(knotsOf(patch, 1), unsigned(patch.degree(1)), patch.controlPointCount(1))};
    ASSERT_EQ(patch.pointGrids().size(), spans[0].size() * spans[1].size());

    Worst worst;
    for (const auto& [k, kk] : pairPositions(spans[0].size(), spans[1].size(), c.everySample)) {
        const unsigned s = spans[0][k], t = spans[1][kk];
        const std::size_t g = k * spans[1].size() + kk;
        const Span span = spanData(patch, s, t);
        for (int m : samplePositions(n, c.everySample))
            for (int l : samplePositions(n, c.everySample)) {
                const double u = sampleAt(patch, 0, s, l, n), v = sampleAt(patch, 1, t, m, n);
                const ReferenceSample r = reference.at(s, t, u, v);
                TPoint4 du, dv;
                patch.evaluate(u, v, span.net, span.uWindow, span.vWindow, du, dv);
                const std::size_t index = std::size_t(l + m * n);
                worst.point =
                    std::max(worst.point, relativeError(patch.pointGrids()[g].at(index), r.point));
                worst.fastAngle = std::max(worst.fastAngle,
                                           angleTo(patch.normalGrids()[g].at(index), r.normal()));
                worst.evaluateAngle =
                    std::max(worst.evaluateAngle, angleTo(cross(du, dv), r.normal()));
            }
    }

    std::ostringstream figures;
    figures << "n " << n << ": point " << double(worst.point) << ", normal "
            << double(worst.fastAngle) << " rad, evaluate's normal " << double(worst.evaluateAngle)
            << " rad";
    RecordProperty("worst", figures.str());
    EXPECT_LE(worst.point, pointTolerance) << figures.str();
    EXPECT_LE(worst.fastAngle, angleTolerance) << figures.str();
    EXPECT_LE(worst.fastAngle, 2 * worst.evaluateAngle) << figures.str();
}

std::string accuracyName(const testing::TestParamInfo<AccuracyCase>& info) {
    return info.param.name;
}

// The 99 × 99 net of the NURBS page's largest settings, at every degree it carries. Five
// samples per span keep the grids small; where they sit in the span is what matters.
std::vector<AccuracyCase> largestNets() {
    std::vector<AccuracyCase> cases;
    for (int degree = 1; degree <= 98; ++degree)
        cases.push_back({"count99Degree" + std::to_string(degree),
                         [degree] { return netOf(99, 99, degree, degree, true); }, 5, false});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LargestNet, NurbsNormalAccuracyTest, testing::ValuesIn(largestNets()),
                         accuracyName);

INSTANTIATE_TEST_SUITE_P(
    WellConditionedNets, NurbsNormalAccuracyTest,
    testing::Values(
        // Where the last-level difference cancels worst: a span 600 times shorter than the
        // spans beside it.
        AccuracyCase{
            "degree2ShortSpan",
            [] {
                TNurbsPatch patch = netOf(8, 6, 2, 2, true);
                const double d = 1.0 / 600;
                setKnots(patch, 0, {0, 1, 2, 3, 3 + d, 4 + d, 5 + d, 6 + d, 7 + d, 8 + d, 9 + d});
                return patch;
            },
            20, true},
        AccuracyCase{"cubicByQuadratic", [] { return netOf(6, 5, 3, 2, true); }, 30, true},
        AccuracyCase{"degree30OneSpanPair", [] { return netOf(31, 31, 30, 30, true); }, 20, true},
        AccuracyCase{"degree50Count60", [] { return netOf(60, 60, 50, 50, true); }, 20, false},
        AccuracyCase{"degree70By20", [] { return netOf(80, 30, 70, 20, true); }, 30, false}),
    accuracyName);

} // namespace
