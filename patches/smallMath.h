#ifndef TESSALINE_SMALL_MATH_H
#define TESSALINE_SMALL_MATH_H

inline double sqr(double x) {
    return x * x;
}

// -x for x < 0, else x: -0.0 and NaN come back as they are.
inline double absolute(double x) {
    return x < 0 ? -x : x;
}

#endif
