#ifndef TESSALINE_INDEX_H
#define TESSALINE_INDEX_H

#include <cstdint>

// The index of one control point; what it numbers is each kind's own layout.
class TIndex {
public:
    TIndex(bool valid, unsigned index);
    TIndex(const TIndex& other) = default;
    TIndex& operator=(const TIndex& other) = default;

    bool isValid() const { return valid; }
    unsigned index() const { return value; }

    // Two invalid indices are equal whatever their index.
    bool operator==(const TIndex& other) const;
    bool operator!=(const TIndex& other) const;

private:
    bool valid;
    std::uint32_t value;
};

#endif
