#ifndef TESSALINE_DRAWING_H
#define TESSALINE_DRAWING_H

// The drawing conventions every kind's draw shares. They issue OpenGL calls into the
// current context and must run while it is current. Only the kinds' sources include this
// header: the program sees the surfaces through TPatch alone, and the model's build alone
// defines the macro below.
#ifndef TESSALINE_MODEL_SOURCE
#error                                                                                             \
    "drawing.h belongs to the surface kinds' own sources; include drawingColours.h for the colours"
#endif

#include "drawingColours.h"
#include "patch.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace drawing {

void setColour(const TColour& colour);
// A stored sample point or vector, sent with its x, y, z as they are.
void sendVertex(const TPoint4& p);
void sendNormal(const TPoint4& n);
// A control point, sent at its position divided by w (raw x, y, z when w is 0).
void sendControlPoint(const TPoint4& p);

// Lighting off, depth test on: the state every draw starts from.
void beginDrawing();

// Lit, filled triangles: beginSurface, the triangles, endSurface.
void beginSurface();
void endSurface();
// One vertex of a smoothly shaded surface: its normal, then its point.
void smoothVertex(const TPoint4& point, const TPoint4& normal);
// The same for sample k of a point grid and its normal grid; std::out_of_range when k is
// outside either.
void smoothVertex(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals,
                  std::size_t k);
// Two triangles per cell of an n × n grid whose sample (k, l) is element k + l·n:
// (P00, P10, P01) and (P01, P10, P11), with per-vertex normals or one face normal each.
// Both grids need n·n elements (std::out_of_range before anything is sent otherwise);
// nothing is sent when n < 2.
void gridTriangles(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals, int n,
                   bool smooth);
// The whole surface of one grid; nothing when n < 2.
void drawGridSurface(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals, int n,
                     bool smooth);

// Grey lines: beginMesh, then the strips of each grid.
void beginMesh();
// n strips of constant l, then n strips of constant k, of a grid of n·n elements
// (std::out_of_range before anything is sent when it has fewer).
void gridMeshLines(const std::vector<TPoint4>& points, int n);
// The mesh of one grid; nothing when n < 2.
void drawGridMesh(const std::vector<TPoint4>& points, int n);

// The control net: beginControlNet, then its polylines.
void beginControlNet();
// One line strip through the points, each divided by w.
void controlPolyline(const std::vector<TPoint4>& points);
// The net of a countU × countV array whose point (i, j) is element i + j·countU: the
// rows, then the columns. The net needs countU·countV points (std::out_of_range before
// the first strip begins otherwise).
void drawControlNetGrid(const std::vector<TPoint4>& net, int countU, int countV);

// Control points show through the surface: the depth test is off while they are drawn.
void beginControlPoints();
void controlPointVertex(const TPoint4& p, bool selected);
void endControlPoints();
// The points of a net whose TIndex is the array index, the selected one brighter.
void drawControlPoints(const std::vector<TPoint4>& net, const TIndex& selected);

// The highlighted surface point in white, then one segment from it along each vector.
void drawHighlight(const TPoint4& point, const std::vector<std::pair<TColour, TPoint4>>& vectors);
// The rectangular kinds' highlight: du red, dv green and their cross product blue.
void drawHighlightWithNormal(const TPoint4& point, const TPoint4& du, const TPoint4& dv);

// One line strip through points sent as they are.
void lineStrip(const std::vector<TPoint4>& points);

// An iso-curve of a Bézier kind in one colour: its homogeneous control polygon, then the
// curve through its samples (already divided; none when there are no samples).
void drawIsoCurve(const TColour& colour, const std::vector<TPoint4>& polygon,
                  const std::vector<TPoint4>& curve);

} // namespace drawing

#endif
