/*
 * Keeps w equal to 1 − u − v: each setter stores its value and recomputes one other, so the three
 * still sum to 1.
 */
#include "barycentric.h"

TBarycentric::TBarycentric(double u, double v) : uValue(u), vValue(v), wValue((1 - u) - v) {}

void TBarycentric::setU(double x) {
    uValue = x;
    wValue = (1 - x) - vValue;
}

void TBarycentric::setV(double x) {
    vValue = x;
    wValue = (1 - uValue) - x;
}

void TBarycentric::setW(double x) {
    wValue = x;
    vValue = (1 - uValue) - x;
}
