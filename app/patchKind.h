#ifndef TESSALINE_PATCH_KIND_H
#define TESSALINE_PATCH_KIND_H

// The six surface kinds, in the order of the selector's items and of the control pages:
// a kind's value is its index in both.
enum class TPatchKind { Bezier, Nurbs, Triangle, Cyclide, CylinderPlane, Coons };

constexpr int patchKindCount = 6;

constexpr int patchKindIndex(TPatchKind kind) {
    return static_cast<int>(kind);
}

// Whether a selector index names one of the kinds.
constexpr bool isPatchKindIndex(int index) {
    return index >= 0 && index < patchKindCount;
}

// The kinds built of parts around the origin; the others span the unit square.
constexpr bool isComposite(TPatchKind kind) {
    return kind == TPatchKind::Cyclide || kind == TPatchKind::CylinderPlane;
}

#endif
