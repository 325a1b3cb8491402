#ifndef TESSALINE_TEST_SUPPORT_H
#define TESSALINE_TEST_SUPPORT_H

#include "patch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

inline std::ostream& operator<<(std::ostream& out, const TPoint4& p) {
    return out << "(" << p.x << ", " << p.y << ", " << p.z << ", " << p.w << ")";
}

// All four components within tolerance (exact by default).
inline void expectPoint(const TPoint4& actual, const TPoint4& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.w, expected.w, tolerance) << actual << " vs " << expected;
}

// The surfaces report errors by throwing a string holding the message.
template <typename Action> void expectThrownMessage(Action action, const std::string& expected) {
    try {
        action();
        ADD_FAILURE() << "no exception, expected \"" << expected << "\"";
    } catch (const std::string& message) {
        EXPECT_EQ(message, expected);
    }
}

#endif
