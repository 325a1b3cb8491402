#include "glRecorder.h"
#include "nurbsNets.h"
#include "nurbsPatch.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The sampled grids, the iso-curve polygons and the iso-curve strips are computed from
// tables of basis values; evaluate and blossom, which work point by point, are the
// reference they must agree with.

namespace {

std::vector<unsigned> nonEmptySpans(const TNurbsPatch& patch, int dir) {
    std::vector<unsigned> spans;
    for (unsigned s = unsigned(patch.degree(dir)); s < patch.controlPointCount(dir); ++s)
        if (patch.knot(dir, int(s)) != patch.knot(dir, int(s) + 1))
            spans.push_back(s);
    return spans;
}

// Sample l of n over span s as the sampling places it: the last one 1e-7 inside.
double sampleAt(const TNurbsPatch& patch, int dir, unsigned s, int l, int n) {
    const double a = patch.knot(dir, int(s)), b = patch.knot(dir, int(s) + 1);
    const double t = a + (b - a) * (double(l) / double(n - 1));
    return l == n - 1 ? t - 1e-7 : t;
}

// Vertex k of n of an iso-curve strip over span s: the last one 1e-4 short of the end.
double isolineAt(const TNurbsPatch& patch, int dir, unsigned s, int k, int n) {
    const double a = patch.knot(dir, int(s)), b = patch.knot(dir, int(s) + 1);
    const double t = (b - a) * (double(k) / double(n - 1)) + a;
    return k == n - 1 ? t - 1e-4 : t;
}

// A smooth bumpy net over the unit square with weights between 0.5 and 2, stored
// homogeneous.
void makeRational(TNurbsPatch& patch) {
    const unsigned countU = patch.controlPointCount(0), countV = patch.controlPointCount(1);
    for (unsigned j = 0; j < countV; ++j)
        for (unsigned i = 0; i < countU; ++i) {
            const unsigned index = i + j * countU;
            const TPoint4 flat = patch.controlPoint(TIndex(true, index));
            const double w = 0.5 + 1.5 * (0.5 + 0.5 * std::sin(1.7 * i + 2.3 * j));
            const double z = 0.3 * std::cos(0.9 * i - 1.3 * j);
            patch.setControlPoint(TIndex(true, index), {flat.x * w, flat.y * w, z * w, w});
        }
}

TNurbsPatch netOf(unsigned countU, unsigned countV, int p, int q, bool rational) {
    TNurbsPatch patch;
    patch.setControlPointCount(0, countU);
    patch.setControlPointCount(1, countV);
    patch.setDegree(0, p);
    patch.setDegree(1, q);
    if (rational)
        makeRational(patch);
    return patch;
}

void setKnots(TNurbsPatch& patch, int dir, const std::vector<double>& knots) {
    for (std::size_t i = 0; i < knots.size(); ++i)
        patch.setKnot(dir, int(i), knots[i]);
}

struct Case {
    std::string name;
    std::function<TNurbsPatch()> make;
    std::vector<int> sampleCounts;
};

const std::vector<Case>& hardCases() {
    static const std::vector<Case> cases = {
        {"rational cubic by quadratic, nine span pairs",
         [] { return netOf(6, 5, 3, 2, true); },
         {2, 99}},
        {"cylinder, weight-0 points",
         [] {
             TNurbsPatch patch;
             patch.makeCylinder(0.4, {1, 0.5, 0.2, 1});
             return patch;
         },
         {2, 99}},
        {"sphere preset", [] { return sphere(); }, {2, 99}},
        {"repeated interior knots, double and full multiplicity",
         [] {
             TNurbsPatch patch = netOf(10, 7, 3, 2, true);
             setKnots(patch, 0, {0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 3, 4, 4, 4});
             setKnots(patch, 1, {0, 1, 2, 2, 3, 3, 3, 4, 5, 6});
             return patch;
         },
         {2, 99}},
        {"unclamped uneven knots",
         [] {
             TNurbsPatch patch = netOf(7, 6, 4, 3, true);
             setKnots(patch, 0, {-1, -0.5, 0.25, 0.3, 1.5, 2, 3.75, 4, 4.5, 6, 7, 9});
             setKnots(patch, 1, {0, 0.1, 0.7, 1.2, 2.9, 3, 3.3, 4, 4.4, 5});
             return patch;
         },
         {2, 99}},
        {"degree 1, rational", [] { return netOf(5, 4, 1, 1, true); }, {2, 99}},
        {"degree 5 by 1", [] { return netOf(8, 3, 5, 1, true); }, {2, 99}},
        {"degree 30, one span pair", [] { return netOf(31, 31, 30, 30, true); }, {2, 99}},
        // The largest degrees the NURBS page offers; evaluate is slow there, so few samples.
        {"degree 98, count 99", [] { return netOf(99, 99, 98, 98, true); }, {2, 5}},
    };
    return cases;
}

TEST(NurbsSamplingTest, EverySampleAndNormalMatchesEvaluate) {
    for (const Case& c : hardCases())
        for (int samples : c.sampleCounts) {
            SCOPED_TRACE(c.name + ", N = " + std::to_string(samples));
            TNurbsPatch patch = c.make();
            patch.setSamples(samples);
            patch.evaluateAll();
            const int n = patch.gridSamples();
            ASSERT_EQ(n, samples);
            const std::vector<unsigned> spansU = nonEmptySpans(patch, 0);
            const std::vector<unsigned> spansV = nonEmptySpans(patch, 1);
            ASSERT_EQ(patch.pointGrids().size(), spansU.size() * spansV.size());
            std::size_t g = 0;
            int failures = 0;
            for (unsigned s : spansU)
                for (unsigned t : spansV) {
                    const Span span = spanData(patch, s, t);
                    const std::vector<TPoint4>& points = patch.pointGrids().at(g);
                    const std::vector<TPoint4>& normals = patch.normalGrids().at(g);
                    ASSERT_EQ(points.size(), std::size_t(n * n));
                    ASSERT_EQ(normals.size(), std::size_t(n * n));
                    for (int m = 0; m < n; ++m)
                        for (int l = 0; l < n; ++l) {
                            TPoint4 du, dv;
                            const TPoint4 point = patch.evaluate(
                                sampleAt(patch, 0, s, l, n), sampleAt(patch, 1, t, m, n), span.net,
                                span.uWindow, span.vWindow, du, dv);
                            const std::size_t k = std::size_t(l + m * n);
                            const auto pointOk = matchesOracle(points[k], divideByWeight(point));
                            const auto normalOk = matchesOracle(normals[k], cross(du, dv));
                            if ((!pointOk || !normalOk) && ++failures <= 5)
                                ADD_FAILURE()
                                    << "grid " << g << " sample " << l << ", " << m << ": "
                                    << pointOk.message() << " " << normalOk.message();
                        }
                    ++g;
                }
            EXPECT_EQ(failures, 0);
        }
}

// The parameters of the drawn highlight, as draw moves them: back from the domain end.
double highlightParameter(const TNurbsPatch& patch, int dir, double fraction) {
    const double start = patch.domainStart(dir), end = patch.domainEnd(dir);
    return start + (end - start) * fraction;
}

unsigned spanHolding(const TNurbsPatch& patch, int dir, double t) {
    unsigned s = unsigned(patch.degree(dir));
    while (s + 1 < patch.controlPointCount(dir) && patch.knot(dir, int(s) + 1) <= t)
        ++s;
    return s;
}

// Control point k of span s's Bézier piece picked by the blossom: k copies of the end.
std::vector<double> endArguments(const TNurbsPatch& patch, int dir, unsigned s, unsigned k) {
    std::vector<double> arguments(unsigned(patch.degree(dir)), patch.knot(dir, int(s)));
    for (unsigned i = 0; i < k; ++i)
        arguments[i] = patch.knot(dir, int(s) + 1);
    return arguments;
}

TEST(NurbsSamplingTest, IsoCurvePolygonsAndStripsMatchBlossomAndEvaluate) {
    // Inside spans, on interior knots (repeated ones among them), and at the domain end
    // (drawn 1e-7 before it).
    const double fractions[][2] = {{0.37, 0.61}, {0.5, 0.5}, {1.0 / 3, 0.5}, {1.0, 1.0}};
    for (const Case& c : hardCases()) {
        // The reference blossoms cost (p + 1)·p·q·(p + q) steps; degree 98 would take minutes.
        if (c.make().degree(0) > 30)
            continue;
        for (const auto& f : fractions) {
            TNurbsPatch patch = c.make();
            patch.setSamples(c.sampleCounts.back());
            const double u = highlightParameter(patch, 0, f[0]);
            const double v = highlightParameter(patch, 1, f[1]);
            SCOPED_TRACE(c.name + " at " + std::to_string(u) + ", " + std::to_string(v));
            glrec::reset();
            patch.draw(TIndex(false, 0), TBarycentric(u, v), DrawIsolines);
            const std::vector<glrec::Primitive> strips = glrec::primitives(GL_LINE_STRIP);

            const double uStar = u == patch.domainEnd(0) ? u - 1e-7 : u;
            const double vStar = v == patch.domainEnd(1) ? v - 1e-7 : v;
            const unsigned sU = spanHolding(patch, 0, uStar), sV = spanHolding(patch, 1, vStar);
            const unsigned p = unsigned(patch.degree(0)), q = unsigned(patch.degree(1));
            const Span span = spanData(patch, sU, sV);
            const std::vector<unsigned> spansU = nonEmptySpans(patch, 0);
            const std::vector<unsigned> spansV = nonEmptySpans(patch, 1);
            ASSERT_EQ(strips.size(), 2 + spansU.size() + spansV.size());

            // Direction 0 draws the u-polygon and the u-strips, 1 the v-ones. A polygon point
            // is the blossom with end arguments along its curve and the highlight across it.
            const std::size_t degrees[] = {p, q};
            const unsigned highlightSpans[] = {sU, sV};
            const std::vector<unsigned>* curveSpans[] = {&spansU, &spansV};
            const char* names[] = {"u", "v"};
            for (int dir = 0; dir < 2; ++dir) {
                const glrec::Primitive& polygon = strips[std::size_t(dir)];
                ASSERT_EQ(polygon.vertices.size(), degrees[dir] + 1);
                for (unsigned k = 0; k <= degrees[dir]; ++k) {
                    const std::vector<double> ends =
                        endArguments(patch, dir, highlightSpans[dir], k);
                    const std::vector<double> uArguments =
                        dir == 0 ? ends : std::vector<double>(p, uStar);
                    const std::vector<double> vArguments =
                        dir == 1 ? ends : std::vector<double>(q, vStar);
                    EXPECT_TRUE(
                        matchesOracle(polygon.vertices[k],
                                      divideByWeight(patch.blossom(uArguments, vArguments, span.net,
                                                                   span.uWindow, span.vWindow))))
                        << names[dir] << "-polygon point " << k;
                }
            }

            const int n = patch.samples();
            std::size_t strip = 2;
            for (int dir = 0; dir < 2; ++dir)
                for (unsigned s : *curveSpans[dir]) {
                    const Span curveSpan =
                        dir == 0 ? spanData(patch, s, sV) : spanData(patch, sU, s);
                    ASSERT_EQ(strips[strip].vertices.size(), std::size_t(n));
                    for (int k = 0; k < n; ++k) {
                        const double along = isolineAt(patch, dir, s, k, n);
                        TPoint4 du, dv;
                        EXPECT_TRUE(matchesOracle(
                            strips[strip].vertices[std::size_t(k)],
                            divideByWeight(patch.evaluate(
                                dir == 0 ? along : uStar, dir == 1 ? along : vStar, curveSpan.net,
                                curveSpan.uWindow, curveSpan.vWindow, du, dv))))
                            << names[dir] << "-strip over span " << s << ", vertex " << k;
                    }
                    ++strip;
                }
        }
    }
}

} // namespace
