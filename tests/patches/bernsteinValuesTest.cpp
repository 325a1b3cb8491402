#include "bernstein.h"
#include "longDoubleReference.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The per-sample Bernstein values of the triangle's sampler against C(n, i)·t^i·(1 − t)^(n − i)
// in long double, and the step up by one degree against the values of that degree.
struct ValuesCase {
    const char* name;
    int degree;
    double t;
};

void PrintTo(const ValuesCase& c, std::ostream* out) {
    *out << c.name;
}

// Each value within a few hundred roundings of its own size: the product form takes up to
// 2n steps, each rounded once.
::testing::AssertionResult matchBinomialForm(const std::vector<double>& values, int n, double t) {
    const std::vector<reference::real> exact = reference::bernstein(n, t);
    if (values.size() != exact.size())
        return ::testing::AssertionFailure() << values.size() << " values for degree " << n;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const reference::real error = std::abs(values[i] - exact[i]);
        if (!(error <= 4 * (2 * n + 1) * DBL_EPSILON * exact[i]))
            return ::testing::AssertionFailure()
                   << "B_" << i << " = " << values[i] << ", off by " << double(error);
    }
    return ::testing::AssertionSuccess();
}

class BernsteinValuesTest : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(BernsteinValuesTest, AreTheBinomialForm) {
    const ValuesCase& c = GetParam();
    std::vector<double> values;
    bernsteinValues(c.degree, c.t, values);
    EXPECT_TRUE(matchBinomialForm(values, c.degree, c.t));
}

TEST_P(BernsteinValuesTest, OneDegreeUpAreTheValuesOfThatDegree) {
    const ValuesCase& c = GetParam();
    std::vector<double> lower, values;
    bernsteinValues(c.degree, c.t, lower);
    raiseBernsteinValues(c.t, lower, values);
    EXPECT_TRUE(matchBinomialForm(values, c.degree + 1, c.t));
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, BernsteinValuesTest,
    ::testing::Values(ValuesCase{"degree0", 0, 0.3}, ValuesCase{"degree1", 1, 0.3},
                      ValuesCase{"degree2Middle", 2, 0.5}, ValuesCase{"degree7Low", 7, 0.1},
                      ValuesCase{"degree7High", 7, 0.8}, ValuesCase{"degree98", 98, 0.37},
                      ValuesCase{"degree98High", 98, 0.93}),
    [](const ::testing::TestParamInfo<ValuesCase>& info) { return std::string(info.param.name); });

// At the ends the values are exactly 0 and 1, so that a curve there is exactly its end
// point, also at infinity; raising the degree keeps that.
class BernsteinEndsTest : public ::testing::TestWithParam<int> {};

TEST_P(BernsteinEndsTest, AreExactlyZeroAndOne) {
    const int n = GetParam();
    for (const double t : {0.0, 1.0}) {
        std::vector<double> values, raised;
        bernsteinValues(n, t, values);
        raiseBernsteinValues(t, values, raised);
        for (int i = 0; i <= n; ++i)
            EXPECT_EQ(values[std::size_t(i)], (t == 0 ? i == 0 : i == n) ? 1.0 : 0.0)
                << "t " << t << ", B_" << i;
        for (int i = 0; i <= n + 1; ++i)
            EXPECT_EQ(raised[std::size_t(i)], (t == 0 ? i == 0 : i == n + 1) ? 1.0 : 0.0)
                << "t " << t << ", raised B_" << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Degrees, BernsteinEndsTest, ::testing::Values(0, 1, 5, 99),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "degree" + std::to_string(info.param);
                         });

} // namespace
