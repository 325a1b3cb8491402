#ifndef TESSALINE_TEST_SUPPORT_H
#define TESSALINE_TEST_SUPPORT_H

// What the model tests share: points printed and compared, the thrown messages, one draw
// replayed from the GL record and checks of what it sent, and the comparison of a fast
// path with the per-point algorithm that stays its oracle.

#include "drawingColours.h"
#include "glRecorder.h"
#include "patch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

std::ostream& operator<<(std::ostream& out, const TPoint4& p);

// All four components within tolerance.
void expectPoint(const TPoint4& actual, const TPoint4& expected, double tolerance = 1e-12);

// Point by point, exactly.
void expectSamePoints(const std::vector<TPoint4>& actual, const std::vector<TPoint4>& expected);

// The surfaces report errors by throwing a string holding the message.
template <typename Action> void expectThrownMessage(Action action, const std::string& expected) {
    try {
        action();
        ADD_FAILURE() << "no exception, expected \"" << expected << "\"";
    } catch (const std::string& message) {
        EXPECT_EQ(message, expected);
    }
}

// A valid control-point index.
TIndex at(unsigned index);

// Control points 0 … count − 1 as they are stored.
std::vector<TPoint4> netOf(const TPatch& patch, unsigned count);

// The surface point at (u, v) divided by its weight, for the kinds whose evaluate gives
// the point with its two partial derivatives.
template <typename Patch> TPoint4 positionAt(const Patch& patch, double u, double v) {
    TPoint4 du{}, dv{};
    return divideByWeight(patch.evaluate(u, v, du, dv));
}

// (f(h) − f(−h)) / 2h: the derivative at step 0 of f, a function of the step.
template <typename Function> TPoint4 centralDifference(Function f, double h) {
    return (1 / (2 * h)) * (f(h) - f(-h));
}

// The length of x, y, z, and the distance between two points by it.
double length(const TPoint4& p);
double distance(const TPoint4& a, const TPoint4& b);

// --- drawing ---

// One draw into a fresh record, replayed into its primitives.
std::vector<glrec::Primitive> drawn(TPatch& patch, int flags,
                                    const TBarycentric& highlight = TBarycentric(0, 0),
                                    const TIndex& selected = TIndex(false, 0));

// One draw into a fresh record, as the calls it made.
std::vector<glrec::Call> drawnCalls(TPatch& patch, int flags,
                                    const TBarycentric& highlight = TBarycentric(0, 0),
                                    const TIndex& selected = TIndex(false, 0));

// A drawn vertex's position (w = 1) and the normal current at it (w = 0).
TPoint4 position(const glrec::Vertex& vertex);
TPoint4 normal(const glrec::Vertex& vertex);

double distance(const glrec::Vertex& vertex, const TPoint4& p);

// x, y, z of the vertex, or of the normal current at it, within tolerance of the point's.
void expectVertexAt(const glrec::Vertex& vertex, const TPoint4& expected, double tolerance = 1e-12);
void expectNormal(const glrec::Vertex& vertex, const TPoint4& expected, double tolerance = 1e-12);

// The colour current at the vertex, as floats.
void expectColour(const glrec::Vertex& vertex, const drawing::TColour& colour);

// --- fast paths against their oracle ---

// How |·| is taken in the comparison with the oracle.
enum class OracleNorm {
    eachComponent, // every component on its own
    length,        // the length of all four components at once
};

// |a − b| ≤ 1e-12·(1 + |a|), a being the oracle's value.
::testing::AssertionResult matchesOracle(const TPoint4& fast, const TPoint4& oracle,
                                         OracleNorm norm = OracleNorm::eachComponent);

// A drawn vertex: x, y, z, each on its own.
::testing::AssertionResult matchesOracle(const glrec::Vertex& fast, const TPoint4& oracle);

#endif
