#ifndef TESSALINE_SAMPLE_SLICES_H
#define TESSALINE_SAMPLE_SLICES_H

// Row ranges of a sample grid, so that the comparison of every sample of a large grid runs
// as several tests side by side instead of one long one. The slices of a grid cover each of
// its rows exactly once.

#include <cstddef>
#include <string>
#include <vector>

// Rows first … end − 1.
struct TRowSlice {
    std::size_t first;
    std::size_t end;
};

// rows rows in parts slices of nearly equal size (one slice when parts ≤ 1).
inline std::vector<TRowSlice> rowSlices(std::size_t rows, std::size_t parts) {
    if (parts < 1)
        parts = 1;
    std::vector<TRowSlice> slices;
    for (std::size_t p = 0; p < parts; ++p)
        slices.push_back({rows * p / parts, rows * (p + 1) / parts});
    return slices;
}

// The rows of a triangular grid of N samples a side, row a holding N − a samples, in parts
// slices of nearly equal sample counts.
inline std::vector<TRowSlice> triangleRowSlices(std::size_t N, std::size_t parts) {
    if (parts < 1)
        parts = 1;
    const std::size_t total = N * (N + 1) / 2;
    std::vector<TRowSlice> slices;
    std::size_t first = 0, done = 0;
    for (std::size_t a = 0; a < N; ++a) {
        done += N - a;
        if (done * parts >= total * (slices.size() + 1) || a + 1 == N) {
            slices.push_back({first, a + 1});
            first = a + 1;
        }
    }
    return slices;
}

// "_rows12to23" for a test name; nothing for a slice that is the whole grid.
inline std::string sliceSuffix(const TRowSlice& slice, std::size_t rows) {
    if (slice.first == 0 && slice.end == rows)
        return "";
    return "_rows" + std::to_string(slice.first) + "to" + std::to_string(slice.end - 1);
}

#endif
