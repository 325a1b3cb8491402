#ifndef TESSALINE_BARYCENTRIC_H
#define TESSALINE_BARYCENTRIC_H

// Parameters u, v, w kept so that w = 1 - u - v; nothing checks their range.
class TBarycentric {
public:
    TBarycentric(double u, double v);

    double u() const { return uValue; }
    double v() const { return vValue; }
    double w() const { return wValue; }

    void setU(double x);
    void setV(double x);
    // Keeps u and moves v.
    void setW(double x);

private:
    double uValue;
    double vValue;
    double wValue;
};

#endif
