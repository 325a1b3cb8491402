/*
 * Turns sample grids and control nets into immediate-mode OpenGL calls. Each element has a begin
 * step that sets colour and polygon mode or lighting, then its vertices, then an end step where
 * state must be restored. Lighting is on only between beginSurface and endSurface, and the depth
 * test is off only between beginControlPoints and endControlPoints. Grids are read through
 * TGridView, whose size check runs before any vertex is sent.
 */
#include "drawing.h"
#include "gridView.h"

#include <GL/gl.h>

namespace drawing {

void setColour(const TColour& colour) {
    glColor3f(colour.r, colour.g, colour.b);
}

void sendVertex(const TPoint4& p) {
    glVertex3d(p.x, p.y, p.z);
}

void sendNormal(const TPoint4& n) {
    glNormal3d(n.x, n.y, n.z);
}

void sendControlPoint(const TPoint4& p) {
    sendVertex(divideByWeight(p));
}

void beginDrawing() {
    // Later begin steps rely on lighting starting off, since beginMesh and beginControlNet never
    // turn it off themselves.
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void beginSurface() {
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_TRIANGLES);
}

void endSurface() {
    // glEnd must come first, because state changes such as glDisable are not allowed between
    // glBegin and glEnd.
    glEnd();
    glDisable(GL_LIGHTING);
}

void smoothVertex(const TPoint4& point, const TPoint4& normal) {
    sendNormal(normal);
    sendVertex(point);
}

void smoothVertex(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals,
                  std::size_t k) {
    smoothVertex(points.at(k), normals.at(k));
}

void gridTriangles(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals, int n,
                   bool smooth) {
    // A negative n wraps to a huge N, which the views' size check refuses with std::out_of_range.
    const std::size_t N = static_cast<std::size_t>(n);
    if (N < 2)
        return;
    // This sends every sample six times: once both views have checked that their grids
    // are whole, the smooth vertices are read through plain pointers.
    const TGridView grid(points, N, N);
    const TGridView normalGrid(normals, N, N);
    // row(0) goes through at(0, 0), which would throw on an empty grid. N ≥ 2 rules that out, and
    // the constructor's check lets every index below N·N be read through these pointers.
    const TPoint4* const point = grid.row(0);
    const TPoint4* const normal = normalGrid.row(0);
    const auto smoothCorner = [point, normal](std::size_t i) { smoothVertex(point[i], normal[i]); };
    for (std::size_t l = 0; l + 1 < N; ++l)
        for (std::size_t k = 0; k + 1 < N; ++k) {
            // The corners of cell (k, l), as indices into both grids.
            const std::size_t i00 = grid.index(k, l), i10 = grid.index(k + 1, l),
                              i01 = grid.index(k, l + 1), i11 = grid.index(k + 1, l + 1);
            // For n = 3 and cell (1, 0) the corners are 1, 2, 4 and 5. Both triangles share the
            // diagonal P10–P01, and the vertex order is the same in both shading modes.
            if (smooth) {
                smoothCorner(i00);
                smoothCorner(i10);
                smoothCorner(i01);
                smoothCorner(i01);
                smoothCorner(i10);
                smoothCorner(i11);
                continue;
            }
            // The flat path reads each corner through at() rather than through the pointers.
            const TPoint4 &p00 = points.at(i00), &p10 = points.at(i10), &p01 = points.at(i01),
                          &p11 = points.at(i11);
            // Face normals in the turning sense of each triangle's vertex order.
            sendNormal(cross(p01 - p10, p00 - p10));
            sendVertex(p00);
            sendVertex(p10);
            sendVertex(p01);
            sendNormal(cross(p10 - p01, p11 - p10));
            sendVertex(p01);
            sendVertex(p10);
            sendVertex(p11);
        }
}

void drawGridSurface(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals, int n,
                     bool smooth) {
    // The int is tested before gridTriangles casts it, so a negative n draws nothing here instead
    // of throwing.
    if (n < 2)
        return;
    beginSurface();
    gridTriangles(points, normals, n, smooth);
    endSurface();
}

void beginMesh() {
    setColour(colours::mesh);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

namespace {

// The line strips of a countU × countV grid: one per row j, then one per column i, each
// point sent by send.
template <typename Send>
void gridLines(const std::vector<TPoint4>& points, std::size_t countU, std::size_t countV,
               Send send) {
    // The view is built before the first glBegin, so a short vector throws while no strip is open.
    const TGridView grid(points, countU, countV);
    for (std::size_t j = 0; j < countV; ++j) {
        glBegin(GL_LINE_STRIP);
        for (std::size_t i = 0; i < countU; ++i)
            send(grid.at(i, j));
        glEnd();
    }
    for (std::size_t i = 0; i < countU; ++i) {
        glBegin(GL_LINE_STRIP);
        for (std::size_t j = 0; j < countV; ++j)
            send(grid.at(i, j));
        glEnd();
    }
}

} // namespace

void gridMeshLines(const std::vector<TPoint4>& points, int n) {
    const std::size_t N = static_cast<std::size_t>(n);
    // There is no n < 2 test here: n = 1 gives two one-point strips, and n = 0 gives none.
    gridLines(points, N, N, sendVertex);
}

void drawGridMesh(const std::vector<TPoint4>& points, int n) {
    if (n < 2)
        return;
    beginMesh();
    gridMeshLines(points, n);
}

void beginControlNet() {
    setColour(colours::controlNet);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

void controlPolyline(const std::vector<TPoint4>& points) {
    glBegin(GL_LINE_STRIP);
    for (const TPoint4& p : points)
        sendControlPoint(p);
    glEnd();
}

void drawControlNetGrid(const std::vector<TPoint4>& net, int countU, int countV) {
    beginControlNet();
    gridLines(net, static_cast<std::size_t>(countU), static_cast<std::size_t>(countV),
              sendControlPoint);
}

void beginControlPoints() {
    // The depth test is turned off before glBegin, since state changes are refused inside a
    // glBegin/glEnd pair.
    glDisable(GL_DEPTH_TEST);
    setColour(colours::controlPoint);
    glBegin(GL_POINTS);
}

void controlPointVertex(const TPoint4& p, bool selected) {
    // glColor is allowed between glBegin and glEnd, so each point picks its own colour inside the
    // single GL_POINTS block.
    setColour(selected ? colours::selectedPoint : colours::controlPoint);
    sendControlPoint(p);
}

void endControlPoints() {
    glEnd();
    glEnable(GL_DEPTH_TEST);
}

void drawControlPoints(const std::vector<TPoint4>& net, const TIndex& selected) {
    beginControlPoints();
    for (std::size_t i = 0; i < net.size(); ++i)
        controlPointVertex(net[i], selected.isValid() && selected.index() == i);
    endControlPoints();
}

void drawHighlight(const TPoint4& point, const std::vector<std::pair<TColour, TPoint4>>& vectors) {
    glBegin(GL_POINTS);
    setColour(colours::white);
    sendVertex(point);
    glEnd();
    glBegin(GL_LINES);
    for (const auto& [colour, vector] : vectors) {
        setColour(colour);
        sendVertex(point);
        // The far end adds only x, y and z, so the vector's w plays no part.
        glVertex3d(point.x + vector.x, point.y + vector.y, point.z + vector.z);
    }
    glEnd();
}

void drawHighlightWithNormal(const TPoint4& point, const TPoint4& du, const TPoint4& dv) {
    drawHighlight(point,
                  {{colours::red, du}, {colours::green, dv}, {colours::blue, cross(du, dv)}});
}

void lineStrip(const std::vector<TPoint4>& points) {
    glBegin(GL_LINE_STRIP);
    for (const TPoint4& p : points)
        sendVertex(p);
    glEnd();
}

void drawIsoCurve(const TColour& colour, const std::vector<TPoint4>& polygon,
                  const std::vector<TPoint4>& curve) {
    setColour(colour);
    controlPolyline(polygon);
    if (!curve.empty())
        lineStrip(curve);
}

} // namespace drawing
