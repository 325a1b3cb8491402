#ifndef TESSALINE_NURBS_SAMPLING_H
#define TESSALINE_NURBS_SAMPLING_H

// The numerical steps of the NURBS patch's sampling: the de Boor α, the span basis tables,
// the contraction of a net with two directions' tables, and the finishing step from the
// homogeneous sums. The iso-curves build on these in nurbsCurves.h.

#include "point4.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

// The α of a de Boor step and of the Cox–de Boor recurrence: where x lies between the knots
// low and high. It is exactly 0 at low and exactly 1 at high, so that a step at a knot
// copies a point and zero weights stay exact. Every de Boor step and basis table of the
// patch takes its α from here.
inline double deBoorAlpha(double x, double low, double high) {
    return (x - low) / (high - low);
}

// The parameters of one direction, spread over one span: n of them from knots[s] to
// knots[s + 1] as sampleParameters places them, the last one backOff short of the end.
// Throws std::out_of_range when knots holds no knot s + 1.
std::vector<double> spanParameters(const std::vector<double>& knots, unsigned s, int n,
                                   double backOff);

// The non-zero B-spline basis functions of one span at a list of parameters: for each
// parameter x the degree + 1 values N_a(x), a = 0 … degree, N_a belonging to local control
// point a of the span (net position s − degree + a), and their derivatives with respect
// to the span-local parameter, h·dN_a/dx with h the span's length. The values come from the
// triangular Cox–de Boor recurrence on deBoorAlpha, the derivatives from the values of one
// degree less: a difference of two rounded points would cancel on short spans and at high
// degree.
class TSpanBasis {
public:
    // window: the span's 2·degree + 2 knots around it (knotWindow); a shorter one throws
    // std::out_of_range. The span [window[degree], window[degree + 1]] must not be empty.
    TSpanBasis(const std::vector<double>& parameters, const std::vector<double>& window,
               unsigned degree);

    std::size_t size() const { return count; }
    std::size_t width() const { return rowLength; }
    // The width() values and derivatives at parameter l; l < size() or std::out_of_range.
    const double* values(std::size_t l) const { return &valueRows.at(l * rowLength); }
    const double* derivatives(std::size_t l) const { return &derivativeRows.at(l * rowLength); }

private:
    std::size_t count;
    std::size_t rowLength;
    std::vector<double> valueRows; // row l belongs to parameter l
    std::vector<double> derivativeRows;
};

// One direction of a sampled net: its degree, its non-empty spans in ascending order with a
// basis table each, and how the net is laid out along it (count points, neighbours stride
// elements apart).
struct TSampledDirection {
    unsigned degree;
    const std::vector<unsigned>& spans;
    const std::vector<TSpanBasis>& bases; // bases[k] belongs to spans[k]
    std::size_t count;
    std::size_t stride;
};

// The homogeneous sums of one sample: the point S and its derivatives with respect to the
// span-local parameters of the two directions.
struct THomogeneousSample {
    TPoint4 point;
    TPoint4 first;
    TPoint4 second;
};

// Hands every sample of every span pair to visit(k, l, kk, m, sample): l is a parameter of
// first.bases[k] and m one of second.bases[kk]. The net is contracted with the first
// direction's basis once per first-direction sample and net line across (values and
// derivatives, eight numbers), shared by every span of the second direction; each sample then
// sums second.degree + 1 of those with the second direction's basis, twelve multiply-adds
// each. work keeps its storage from one call to the next. Throws std::out_of_range when the
// net holds fewer points than the two directions' counts and strides reach, a span has
// fewer than degree points before it or none at it, or the bases do not match the spans
// one for one at the direction's degree.
template <typename Visit>
void contractSpanGrids(const std::vector<TPoint4>& net, const TSampledDirection& first,
                       const TSampledDirection& second, std::vector<double>& work, Visit visit);

// The finished sample of the homogeneous sums: the point S / S.w and the span-local
// derivatives of the rational surface, (S′·S.w − S·S′.w) / S.w² on x, y, z with w = 0. Needs
// S.w ≠ 0: a point at infinity has no such derivatives.
struct TRationalSample {
    TPoint4 point;
    TPoint4 first;
    TPoint4 second;
};
TRationalSample finishSample(const THomogeneousSample& sums);

// ---- contractSpanGrids ------------------------------------------------------------------

namespace nurbsSampling {

// The checks that contractSpanGrids makes once, before its loops that index unchecked.
inline void requireNet(const std::vector<TPoint4>& net, const TSampledDirection& first,
                       const TSampledDirection& second) {
    if (first.count != 0 && second.count != 0)
        net.at((first.count - 1) * first.stride + (second.count - 1) * second.stride);
    for (const TSampledDirection* direction : {&first, &second}) {
        for (unsigned s : direction->spans)
            if (s < direction->degree || s >= direction->count)
                throw std::out_of_range("a sampled span reaches outside the net");
        if (direction->bases.size() != direction->spans.size())
            throw std::out_of_range("a sampled span has no basis table");
        for (const TSpanBasis& basis : direction->bases)
            if (basis.width() != std::size_t(direction->degree) + 1)
                throw std::out_of_range("a basis table of another degree");
    }
}

} // namespace nurbsSampling

template <typename Visit>
void contractSpanGrids(const std::vector<TPoint4>& net, const TSampledDirection& first,
                       const TSampledDirection& second, std::vector<double>& work, Visit visit) {
    nurbsSampling::requireNet(net, first, second);
    const std::size_t lines = second.count;
    std::size_t firstSamples = 0;
    for (const TSpanBasis& basis : first.bases)
        firstSamples += basis.size();
    work.resize(firstSamples * lines * 8);

    // After the checks above the loops read the net and the work through plain pointers:
    // these are the innermost loops of the sampling.
    const TPoint4* const points = net.data();
    double* const contracted = work.data();
    std::size_t sample = 0;
    for (std::size_t k = 0; k < first.spans.size(); ++k) {
        const TSpanBasis& basis = first.bases.at(k);
        const std::size_t start = (first.spans[k] - first.degree) * first.stride;
        for (std::size_t l = 0; l < basis.size(); ++l, ++sample) {
            const double* n = basis.values(l);
            const double* d = basis.derivatives(l);
            for (std::size_t g = 0; g < lines; ++g) {
                const TPoint4* p = points + start + g * second.stride;
                double sum[8] = {};
                for (std::size_t a = 0; a <= first.degree; ++a, p += first.stride) {
                    const double c[4] = {p->x, p->y, p->z, p->w};
                    for (int i = 0; i < 4; ++i) {
                        sum[i] += n[a] * c[i];
                        sum[4 + i] += d[a] * c[i];
                    }
                }
                double* out = contracted + (sample * lines + g) * 8;
                for (int i = 0; i < 8; ++i)
                    out[i] = sum[i];
            }
        }
    }

    for (std::size_t kk = 0; kk < second.spans.size(); ++kk) {
        const TSpanBasis& basis = second.bases.at(kk);
        const std::size_t firstLine = second.spans[kk] - second.degree;
        std::size_t spanStart = 0;
        for (std::size_t k = 0; k < first.spans.size(); ++k) {
            const std::size_t count = first.bases[k].size();
            for (std::size_t m = 0; m < basis.size(); ++m) {
                const double* n = basis.values(m);
                const double* d = basis.derivatives(m);
                for (std::size_t l = 0; l < count; ++l) {
                    const double* c = contracted + ((spanStart + l) * lines + firstLine) * 8;
                    double sum[12] = {};
                    for (std::size_t b = 0; b <= second.degree; ++b, c += 8)
                        for (int i = 0; i < 4; ++i) {
                            sum[i] += n[b] * c[i];
                            sum[4 + i] += n[b] * c[4 + i];
                            sum[8 + i] += d[b] * c[i];
                        }
                    visit(k, l, kk, m,
                          THomogeneousSample{{sum[0], sum[1], sum[2], sum[3]},
                                             {sum[4], sum[5], sum[6], sum[7]},
                                             {sum[8], sum[9], sum[10], sum[11]}});
                }
            }
            spanStart += count;
        }
    }
}

#endif
