/*
 * Checks TCache through a counter that numbers each computation. A value is reused while the key
 * and the cache's state stay, and recomputed after a new key or invalidate. A NaN key is
 * recomputed on every call, and a computation that throws stores nothing.
 */
#include "cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

struct TCounted {
    int computed = 0;
    TCache<TParameterPair, int> cache;
    int get(double u, double v) {
        return cache.get({u, v}, [&](int& value) { value = ++computed; });
    }
};

TEST(CacheTest, KeepsTheValueWhileKeyAndStateStay) {
    TCounted c;
    EXPECT_EQ(c.get(0.5, 0.5), 1);
    EXPECT_EQ(c.get(0.5, 0.5), 1);
    EXPECT_EQ(c.get(0.5, 0.25), 2);
    c.cache.invalidate();
    EXPECT_EQ(c.get(0.5, 0.25), 3);
}

TEST(CacheTest, ANaNKeyIsComputedEveryTime) {
    TCounted c;
    c.get(NAN, 0);
    EXPECT_EQ(c.get(NAN, 0), 2);
}

TEST(CacheTest, StaysInvalidWhenTheComputationThrows) {
    TCache<TParameterPair, int> cache;
    cache.get({0, 0}, [](int& value) { value = 1; });
    EXPECT_THROW(cache.get({1, 1}, [](int&) { throw std::runtime_error("refused"); }),
                 std::runtime_error);
    int calls = 0;
    EXPECT_EQ(cache.get({1, 1}, [&](int& value) { value = ++calls; }), 1);
}

} // namespace
