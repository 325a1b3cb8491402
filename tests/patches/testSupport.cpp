/*
 * Helpers shared by the model tests. They print and compare TPoint4 values, build a net from a
 * patch's stored control points, run one draw into a freshly reset GL record and read back its
 * primitives or calls, turn recorded vertices into points and normals, and compare fast paths with
 * their oracle. The oracle comparisons return gtest AssertionResults, so a caller's EXPECT_TRUE
 * prints the offending values and component.
 */
#include "testSupport.h"

#include <cmath>

std::ostream& operator<<(std::ostream& out, const TPoint4& p) {
    return out << "(" << p.x << ", " << p.y << ", " << p.z << ", " << p.w << ")";
}

void expectPoint(const TPoint4& actual, const TPoint4& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.w, expected.w, tolerance) << actual << " vs " << expected;
}

// ASSERT_EQ returns from this function on a size mismatch, so the loop never indexes past the
// shorter vector.
void expectSamePoints(const std::vector<TPoint4>& actual, const std::vector<TPoint4>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        expectPoint(actual[i], expected[i], 0.0);
}

TIndex at(unsigned index) {
    return TIndex(true, index);
}

std::vector<TPoint4> netOf(const TPatch& patch, unsigned count) {
    std::vector<TPoint4> net;
    // Indices 0 … count − 1, each marked valid, in storage order.
    for (unsigned i = 0; i < count; ++i)
        net.push_back(patch.controlPoint(at(i)));
    return net;
}

double length(const TPoint4& p) {
    return std::sqrt(sqr(p.x) + sqr(p.y) + sqr(p.z));
}

double distance(const TPoint4& a, const TPoint4& b) {
    return std::sqrt(sqr(a.x - b.x) + sqr(a.y - b.y) + sqr(a.z - b.z));
}

// --- drawing ---

std::vector<glrec::Primitive> drawn(TPatch& patch, int flags, const TBarycentric& highlight,
                                    const TIndex& selected) {
    // Resetting first makes the record hold this draw alone; drawnCalls does the same.
    glrec::reset();
    patch.draw(selected, highlight, flags);
    return glrec::primitives();
}

std::vector<glrec::Call> drawnCalls(TPatch& patch, int flags, const TBarycentric& highlight,
                                    const TIndex& selected) {
    glrec::reset();
    patch.draw(selected, highlight, flags);
    return glrec::calls();
}

TPoint4 position(const glrec::Vertex& vertex) {
    // w = 1 for a position and w = 0 for the normal below, matching the header's convention.
    return {vertex.x, vertex.y, vertex.z, 1};
}

TPoint4 normal(const glrec::Vertex& vertex) {
    return {vertex.nx, vertex.ny, vertex.nz, 0};
}

double distance(const glrec::Vertex& vertex, const TPoint4& p) {
    return distance(position(vertex), p);
}

void expectVertexAt(const glrec::Vertex& vertex, const TPoint4& expected, double tolerance) {
    const TPoint4 p = position(vertex);
    EXPECT_NEAR(vertex.x, expected.x, tolerance) << p << " vs " << expected;
    EXPECT_NEAR(vertex.y, expected.y, tolerance) << p << " vs " << expected;
    EXPECT_NEAR(vertex.z, expected.z, tolerance) << p << " vs " << expected;
}

void expectNormal(const glrec::Vertex& vertex, const TPoint4& expected, double tolerance) {
    const TPoint4 n = normal(vertex);
    EXPECT_NEAR(vertex.nx, expected.x, tolerance) << n << " vs " << expected;
    EXPECT_NEAR(vertex.ny, expected.y, tolerance) << n << " vs " << expected;
    EXPECT_NEAR(vertex.nz, expected.z, tolerance) << n << " vs " << expected;
}

void expectColour(const glrec::Vertex& vertex, const drawing::TColour& colour) {
    // EXPECT_FLOAT_EQ allows a difference of a few units in the last place of a float.
    EXPECT_FLOAT_EQ(vertex.r, colour.r);
    EXPECT_FLOAT_EQ(vertex.g, colour.g);
    EXPECT_FLOAT_EQ(vertex.b, colour.b);
}

// --- fast paths against their oracle ---

namespace {

// Written so that a NaN on either side fails.
bool withinOracleTolerance(double error, double size) {
    // The bound grows with the oracle's size: size 1000 allows 1.001e-9.
    return error <= 1e-12 * (1 + size);
}

double fourLength(const TPoint4& p) {
    return std::sqrt(sqr(p.x) + sqr(p.y) + sqr(p.z) + sqr(p.w));
}

::testing::AssertionResult eachComponentMatches(const double* fast, const double* oracle,
                                                int count) {
    // Stops at the first component off and reports that one alone; fast and oracle are indexed
    // alike.
    for (int c = 0; c < count; ++c)
        if (!withinOracleTolerance(std::abs(oracle[c] - fast[c]), std::abs(oracle[c])))
            return ::testing::AssertionFailure()
                   << "component " << c << " off by " << std::abs(oracle[c] - fast[c]);
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult matchesOracle(const TPoint4& fast, const TPoint4& oracle,
                                         OracleNorm norm) {
    if (norm == OracleNorm::length) {
        // One bound for all four at once: an oracle (3, 4, 0, 0) has size 5, so a total error up
        // to 6e-12 passes.
        const double error = fourLength(fast - oracle), size = fourLength(oracle);
        if (withinOracleTolerance(error, size))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << fast << " vs " << oracle << ": off by " << error << " at size " << size;
    }
    const double a[] = {oracle.x, oracle.y, oracle.z, oracle.w};
    const double b[] = {fast.x, fast.y, fast.z, fast.w};
    const ::testing::AssertionResult result = eachComponentMatches(b, a, 4);
    if (result)
        return result;
    return ::testing::AssertionFailure() << fast << " vs " << oracle << ": " << result.message();
}

::testing::AssertionResult matchesOracle(const glrec::Vertex& fast, const TPoint4& oracle) {
    // A vertex has no w, so only x, y and z are compared.
    const double a[] = {oracle.x, oracle.y, oracle.z};
    const double b[] = {fast.x, fast.y, fast.z};
    const ::testing::AssertionResult result = eachComponentMatches(b, a, 3);
    if (result)
        return result;
    return ::testing::AssertionFailure()
           << position(fast) << " vs " << oracle << ": " << result.message();
}
