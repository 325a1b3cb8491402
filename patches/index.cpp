/*
 * Builds and compares TIndex values; != is the negation of ==.
 */
#include "index.h"

TIndex::TIndex(bool valid, unsigned index) : valid(valid), value(index) {}

bool TIndex::operator==(const TIndex& other) const {
    // An invalid index never equals a valid one, even when their values match.
    if (!valid || !other.valid)
        return valid == other.valid;
    return value == other.value;
}

bool TIndex::operator!=(const TIndex& other) const {
    return !(*this == other);
}
