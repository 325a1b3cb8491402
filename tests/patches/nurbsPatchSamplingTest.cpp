#include "glRecorder.h"
#include "knotSpans.h"
#include "nurbsNets.h"
#include "nurbsPatch.h"
#include "nurbsReference.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// The sampled grids, the highlight, the iso-curve polygons and the iso-curve strips are
// computed from tables of basis values and one shared reduction of the net; evaluate and
// blossom, which work point by point, are the reference for the points they must agree
// with. Normals are held to the long-double reference, which is closer to the truth than
// evaluate's, except where a weight of 0 is in play: there evaluate's own quotient case
// is the definition.

namespace {

std::vector<unsigned> spansOf(const TNurbsPatch& patch, int dir) {
    return nonEmptySpans(knotsOf(patch, dir), unsigned(patch.degree(dir)),
                         patch.controlPointCount(dir));
}

// Vertex k of n of an iso-curve strip over span s: the last one 1e-4 short of the end.
double isolineAt(const TNurbsPatch& patch, int dir, unsigned s, int k, int n) {
    const double a = patch.knot(dir, int(s)), b = patch.knot(dir, int(s) + 1);
    const double t = (b - a) * (double(k) / double(n - 1)) + a;
    return k == n - 1 ? t - 1e-4 : t;
}

struct Net {
    std::string name;
    std::function<TNurbsPatch()> make;
    bool zeroWeights; // control points at infinity
};

const Net cubicByQuadratic{"rationalCubicByQuadratic", [] { return netOf(6, 5, 3, 2, true); },
                           false};
const Net cylinder{"cylinder",
                   [] {
                       TNurbsPatch patch;
                       patch.makeCylinder(0.4, {1, 0.5, 0.2, 1});
                       return patch;
                   },
                   true};
const Net spherePreset{"sphere", [] { return sphere(); }, false};
const Net repeatedKnots{"repeatedInteriorKnots",
                        [] {
                            // Double and full multiplicity.
                            TNurbsPatch patch = netOf(10, 7, 3, 2, true);
                            setKnots(patch, 0, {0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 3, 4, 4, 4});
                            setKnots(patch, 1, {0, 1, 2, 2, 3, 3, 3, 4, 5, 6});
                            return patch;
                        },
                        false};
const Net unclamped{"unclampedUnevenKnots",
                    [] {
                        TNurbsPatch patch = netOf(7, 6, 4, 3, true);
                        setKnots(patch, 0, {-1, -0.5, 0.25, 0.3, 1.5, 2, 3.75, 4, 4.5, 6, 7, 9});
                        setKnots(patch, 1, {0, 0.1, 0.7, 1.2, 2.9, 3, 3.3, 4, 4.4, 5});
                        return patch;
                    },
                    false};
// Clamped knots and a corner point at infinity: the corner samples lie at infinity, where
// the grids take evaluate's own sample.
const Net cornerAtInfinity{"cornerAtInfinity",
                           [] {
                               TNurbsPatch patch = netOf(5, 4, 2, 2, true);
                               setKnots(patch, 0, {0, 0, 0, 1, 2, 3, 3, 3});
                               setKnots(patch, 1, {0, 0, 0, 1, 2, 2, 2});
                               patch.setControlPoint(TIndex(true, 0), {1, -0.5, 0.25, 0});
                               return patch;
                           },
                           true};
const Net degreeOne{"degreeOneRational", [] { return netOf(5, 4, 1, 1, true); }, false};
const Net degreeFiveByOne{"degreeFiveByOne", [] { return netOf(8, 3, 5, 1, true); }, false};
const Net degreeThirty{"degreeThirtyOneSpanPair", [] { return netOf(31, 31, 30, 30, true); },
                       false};
// The largest degrees the NURBS page offers; evaluate is slow there, so few samples.
const Net degreeNinetyEight{"degree98Count99", [] { return netOf(99, 99, 98, 98, true); }, false};

struct SamplingCase {
    const Net* net;
    int samples;
    // The n per span the grids take: N unless the span pairs together would pass the draw
    // budget at N.
    int gridSamples;
};

void PrintTo(const SamplingCase& c, std::ostream* out) {
    *out << c.net->name << ", N = " << c.samples;
}

std::string caseName(const testing::TestParamInfo<SamplingCase>& info) {
    return info.param.net->name + "_N" + std::to_string(info.param.samples);
}

class NurbsSamplingTest : public testing::TestWithParam<SamplingCase> {};

TEST_P(NurbsSamplingTest, EverySampleMatchesEvaluateAndEveryNormalTheReference) {
    const SamplingCase& c = GetParam();
    TNurbsPatch patch = c.net->make();
    patch.setSamples(c.samples);
    patch.evaluateAll();
    const int n = patch.gridSamples();
    ASSERT_EQ(n, c.gridSamples);
    const std::vector<unsigned> spansU = spansOf(patch, 0);
    const std::vector<unsigned> spansV = spansOf(patch, 1);
    ASSERT_EQ(patch.pointGrids().size(), spansU.size() * spansV.size());
    const ReferenceSurface reference(patch);
    std::size_t g = 0;
    int failures = 0;
    for (unsigned s : spansU)
        for (unsigned t : spansV) {
            const Span span = spanData(patch, s, t);
            const std::vector<TPoint4>& points = patch.pointGrids().at(g);
            const std::vector<TPoint4>& normals = patch.normalGrids().at(g);
            ASSERT_EQ(points.size(), std::size_t(n * n));
            ASSERT_EQ(normals.size(), std::size_t(n * n));
            std::vector<ReferenceBasis> uBases;
            for (int l = 0; l < n; ++l)
                uBases.push_back(reference.basis(0, s, sampleAt(patch, 0, s, l, n)));
            for (int m = 0; m < n; ++m) {
                const ReferenceBasis vBasis = reference.basis(1, t, sampleAt(patch, 1, t, m, n));
                for (int l = 0; l < n; ++l) {
                    const double u = sampleAt(patch, 0, s, l, n), v = sampleAt(patch, 1, t, m, n);
                    TPoint4 du, dv;
                    const TPoint4 point =
                        patch.evaluate(u, v, span.net, span.uWindow, span.vWindow, du, dv);
                    const TPoint4 normal =
                        c.net->zeroWeights
                            ? cross(du, dv)
                            : toPoint(reference.at(uBases[std::size_t(l)], vBasis).normal(), 0);
                    const std::size_t k = std::size_t(l + m * n);
                    const auto pointOk = matchesOracle(points[k], divideByWeight(point));
                    const auto normalOk = matchesOracle(normals[k], normal);
                    if ((!pointOk || !normalOk) && ++failures <= 5)
                        ADD_FAILURE() << "grid " << g << " sample " << l << ", " << m << ": "
                                      << pointOk.message() << " " << normalOk.message();
                }
            }
            ++g;
        }
    EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(
    HardNets, NurbsSamplingTest,
    testing::Values(SamplingCase{&cubicByQuadratic, 2, 2}, SamplingCase{&cubicByQuadratic, 99, 33},
                    SamplingCase{&cylinder, 2, 2}, SamplingCase{&cylinder, 99, 70},
                    SamplingCase{&spherePreset, 2, 2}, SamplingCase{&spherePreset, 99, 35},
                    SamplingCase{&repeatedKnots, 2, 2}, SamplingCase{&repeatedKnots, 99, 40},
                    SamplingCase{&unclamped, 2, 2}, SamplingCase{&unclamped, 99, 33},
                    SamplingCase{&cornerAtInfinity, 2, 2}, SamplingCase{&cornerAtInfinity, 99, 40},
                    SamplingCase{&degreeOne, 2, 2}, SamplingCase{&degreeOne, 99, 28},
                    SamplingCase{&degreeFiveByOne, 2, 2}, SamplingCase{&degreeFiveByOne, 99, 40},
                    SamplingCase{&degreeThirty, 2, 2}, SamplingCase{&degreeThirty, 99, 99},
                    SamplingCase{&degreeNinetyEight, 2, 2}, SamplingCase{&degreeNinetyEight, 5, 5}),
    caseName);

// Control point k of span s's Bézier piece picked by the blossom: k copies of the end.
std::vector<double> endArguments(const TNurbsPatch& patch, int dir, unsigned s, unsigned k) {
    std::vector<double> arguments(unsigned(patch.degree(dir)), patch.knot(dir, int(s)));
    for (unsigned i = 0; i < k; ++i)
        arguments[i] = patch.knot(dir, int(s) + 1);
    return arguments;
}

// The highlight as draw places it: a fraction of the domain, moved back from the domain
// end, and the span pair that holds it.
struct Highlight {
    double u, v;         // as handed to draw
    double uStar, vStar; // as evaluated
    unsigned sU, sV;
};

Highlight highlightAt(const TNurbsPatch& patch, double fu, double fv) {
    Highlight h{};
    const double fractions[] = {fu, fv};
    double* given[] = {&h.u, &h.v};
    double* used[] = {&h.uStar, &h.vStar};
    unsigned* spans[] = {&h.sU, &h.sV};
    for (int dir = 0; dir < 2; ++dir) {
        const double start = patch.domainStart(dir), end = patch.domainEnd(dir);
        *given[dir] = start + (end - start) * fractions[dir];
        *used[dir] = *given[dir] == end ? *given[dir] - 1e-7 : *given[dir];
        *spans[dir] = spanHolding(knotsOf(patch, dir), unsigned(patch.degree(dir)),
                                  patch.controlPointCount(dir), *used[dir]);
    }
    return h;
}

// The white point and the ends of the du and dv segments against evaluate for the point
// and the reference (or evaluate, with weights of 0) for the vectors.
void expectHighlight(TNurbsPatch& patch, const Highlight& h, bool zeroWeights) {
    glrec::reset();
    patch.draw(TIndex(false, 0), TBarycentric(h.u, h.v), DrawHighlight);
    const std::vector<glrec::Primitive> points = glrec::primitives(GL_POINTS);
    const std::vector<glrec::Primitive> lines = glrec::primitives(GL_LINES);
    ASSERT_EQ(points.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].vertices.size(), 6u);
    const Span span = spanData(patch, h.sU, h.sV);
    TPoint4 du, dv;
    const TPoint4 point = divideByWeight(
        patch.evaluate(h.uStar, h.vStar, span.net, span.uWindow, span.vWindow, du, dv));
    if (!zeroWeights) {
        const ReferenceSample r = ReferenceSurface(patch).at(h.sU, h.sV, h.uStar, h.vStar);
        du = toPoint(r.du, 0);
        dv = toPoint(r.dv, 0);
    }
    EXPECT_TRUE(matchesOracle(points[0].vertices[0], point)) << "highlighted point";
    EXPECT_TRUE(matchesOracle(lines[0].vertices[1], point + du)) << "end of du";
    EXPECT_TRUE(matchesOracle(lines[0].vertices[3], point + dv)) << "end of dv";
}

struct IsoCurveCase {
    const Net* net;
    double fu, fv; // the highlight as fractions of the domain
    std::string where;
};

void PrintTo(const IsoCurveCase& c, std::ostream* out) {
    *out << c.net->name << " at " << c.where;
}

std::string isoCurveName(const testing::TestParamInfo<IsoCurveCase>& info) {
    return info.param.net->name + "_" + info.param.where;
}

class NurbsIsoCurveTest : public testing::TestWithParam<IsoCurveCase> {};

TEST_P(NurbsIsoCurveTest, HighlightPolygonsAndStripsMatchEvaluateAndBlossom) {
    const IsoCurveCase& c = GetParam();
    TNurbsPatch patch = c.net->make();
    patch.setSamples(99);
    const Highlight h = highlightAt(patch, c.fu, c.fv);
    expectHighlight(patch, h, c.net->zeroWeights);

    glrec::reset();
    patch.draw(TIndex(false, 0), TBarycentric(h.u, h.v), DrawIsolines);
    const std::vector<glrec::Primitive> strips = glrec::primitives(GL_LINE_STRIP);
    const unsigned p = unsigned(patch.degree(0)), q = unsigned(patch.degree(1));
    const Span span = spanData(patch, h.sU, h.sV);
    const std::vector<unsigned> spansU = spansOf(patch, 0);
    const std::vector<unsigned> spansV = spansOf(patch, 1);
    ASSERT_EQ(strips.size(), 2 + spansU.size() + spansV.size());

    // Direction 0 draws the u-polygon and the u-strips, 1 the v-ones. A polygon point is the
    // blossom with end arguments along its curve and the highlight across it.
    const std::size_t degrees[] = {p, q};
    const unsigned highlightSpans[] = {h.sU, h.sV};
    const std::vector<unsigned>* curveSpans[] = {&spansU, &spansV};
    const char* names[] = {"u", "v"};
    for (int dir = 0; dir < 2; ++dir) {
        const glrec::Primitive& polygon = strips[std::size_t(dir)];
        ASSERT_EQ(polygon.vertices.size(), degrees[dir] + 1);
        for (unsigned k = 0; k <= degrees[dir]; ++k) {
            const std::vector<double> ends = endArguments(patch, dir, highlightSpans[dir], k);
            const std::vector<double> uArguments =
                dir == 0 ? ends : std::vector<double>(p, h.uStar);
            const std::vector<double> vArguments =
                dir == 1 ? ends : std::vector<double>(q, h.vStar);
            EXPECT_TRUE(matchesOracle(polygon.vertices[k],
                                      divideByWeight(patch.blossom(uArguments, vArguments, span.net,
                                                                   span.uWindow, span.vWindow))))
                << names[dir] << "-polygon point " << k;
        }
    }

    const int n = patch.samples();
    std::size_t strip = 2;
    for (int dir = 0; dir < 2; ++dir)
        for (unsigned s : *curveSpans[dir]) {
            const Span curveSpan = dir == 0 ? spanData(patch, s, h.sV) : spanData(patch, h.sU, s);
            ASSERT_EQ(strips[strip].vertices.size(), std::size_t(n));
            for (int k = 0; k < n; ++k) {
                const double along = isolineAt(patch, dir, s, k, n);
                TPoint4 du, dv;
                EXPECT_TRUE(matchesOracle(
                    strips[strip].vertices[std::size_t(k)],
                    divideByWeight(patch.evaluate(dir == 0 ? along : h.uStar,
                                                  dir == 1 ? along : h.vStar, curveSpan.net,
                                                  curveSpan.uWindow, curveSpan.vWindow, du, dv))))
                    << names[dir] << "-strip over span " << s << ", vertex " << k;
            }
            ++strip;
        }
}

// Inside spans, on interior knots (repeated ones among them), and at the domain end (drawn
// 1e-7 before it). The reference blossoms cost (p + 1)·p·q·(p + q) steps, so the polygons
// of degree 98 are checked below at a few points only.
std::vector<IsoCurveCase> isoCurveCases() {
    const Net* nets[] = {&cubicByQuadratic, &cylinder,        &spherePreset,
                         &repeatedKnots,    &unclamped,       &cornerAtInfinity,
                         &degreeOne,        &degreeFiveByOne, &degreeThirty};
    struct Where {
        double fu, fv;
        const char* name;
    };
    const Where places[] = {{0.0, 0.0, "domainStart"},
                            {0.37, 0.61, "insideSpans"},
                            {0.5, 0.5, "middle"},
                            {1.0 / 3, 0.5, "thirdAlongU"},
                            {1.0, 1.0, "domainEnd"}};
    std::vector<IsoCurveCase> cases;
    for (const Net* net : nets)
        for (const Where& w : places)
            cases.push_back({net, w.fu, w.fv, w.name});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(HardNets, NurbsIsoCurveTest, testing::ValuesIn(isoCurveCases()),
                         isoCurveName);

// At degree 98 the highlight, the ends and the middle of a polygon, and every vertex of its
// strip, one direction at a time.
class NurbsDegreeNinetyEightTest : public testing::TestWithParam<int> {};

TEST_P(NurbsDegreeNinetyEightTest, HighlightPolygonAndStripMatchEvaluateAndBlossom) {
    const int dir = GetParam();
    TNurbsPatch patch = degreeNinetyEight.make();
    patch.setSamples(99);
    const Highlight h = highlightAt(patch, 0.37, 0.61);
    expectHighlight(patch, h, false);

    glrec::reset();
    patch.draw(TIndex(false, 0), TBarycentric(h.u, h.v), DrawIsolines);
    const std::vector<glrec::Primitive> strips = glrec::primitives(GL_LINE_STRIP);
    ASSERT_EQ(strips.size(), 4u);
    const Span span = spanData(patch, h.sU, h.sV);
    const std::size_t polygon = std::size_t(dir), strip = 2 + std::size_t(dir);
    const unsigned s = dir == 0 ? h.sU : h.sV;
    ASSERT_EQ(strips[polygon].vertices.size(), 99u);
    for (unsigned k : {0u, 1u, 49u, 97u, 98u}) {
        const std::vector<double> ends = endArguments(patch, dir, s, k);
        const std::vector<double> across(98, dir == 0 ? h.vStar : h.uStar);
        const TPoint4 b = dir == 0
                              ? patch.blossom(ends, across, span.net, span.uWindow, span.vWindow)
                              : patch.blossom(across, ends, span.net, span.uWindow, span.vWindow);
        EXPECT_TRUE(matchesOracle(strips[polygon].vertices[k], divideByWeight(b)))
            << "polygon point " << k;
    }
    ASSERT_EQ(strips[strip].vertices.size(), 99u);
    for (int k = 0; k < 99; ++k) {
        const double along = isolineAt(patch, dir, s, k, 99);
        TPoint4 du, dv;
        EXPECT_TRUE(matchesOracle(
            strips[strip].vertices[std::size_t(k)],
            divideByWeight(patch.evaluate(dir == 0 ? along : h.uStar, dir == 1 ? along : h.vStar,
                                          span.net, span.uWindow, span.vWindow, du, dv))))
            << "strip vertex " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, NurbsDegreeNinetyEightTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "alongU" : "alongV";
                         });

} // namespace
