#ifndef TESSALINE_CACHE_H
#define TESSALINE_CACHE_H

#include <array>
#include <utility>

// A value a kind computes from its own state and a key (the highlight's parameters, say),
// kept until the kind changes or another key asks for it. Each kind's changed() calls
// invalidate() on all of its caches, so that one call drops everything derived from the
// old state. Keys compare with ==: a key holding a NaN equals nothing and is computed
// afresh every time.
template <typename Key, typename Value> class TCache {
public:
    void invalidate() { valid = false; }

    // The value for key; compute(value) fills it in place, so that its storage is reused,
    // when the kept one is stale. Should compute throw, the cache stays invalid.
    template <typename Compute> const Value& get(const Key& key, Compute&& compute) {
        if (!valid || !(storedKey == key)) {
            valid = false;
            std::forward<Compute>(compute)(value);
            storedKey = key;
            valid = true;
        }
        return value;
    }

private:
    bool valid = false;
    Key storedKey{};
    Value value{};
};

// The key of what depends on a highlighted parameter pair (u, v) or triple (u, v, w).
using TParameterPair = std::array<double, 2>;
using TParameterTriple = std::array<double, 3>;

#endif
