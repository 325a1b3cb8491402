#ifndef TESSALINE_SIZE_CHECK_H
#define TESSALINE_SIZE_CHECK_H

#include <cstddef>
#include <stdexcept>

// Refuses an array shorter than count with std::out_of_range, as its at() would refuse the
// last element read: for loops that check once and then read through plain indices.
template <typename Array>
void requireSize(const Array& array, std::size_t count, const char* what) {
    if (array.size() < count)
        throw std::out_of_range(what);
}

#endif
