#ifndef TESSALINE_BENCH_SUBJECTS_H
#define TESSALINE_BENCH_SUBJECTS_H

// The surfaces the benchmarks time, set up through the public API of the model, with the
// one change of each kind that forces a resample.

#include "bezierPatch.h"
#include "bezierTriangle.h"
#include "coonsPatch.h"
#include "cyclide.h"
#include "cylinderPlane.h"
#include "nurbsPatch.h"
#include "patch.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// Every flag draw knows; the model benchmark draws with all of them.
constexpr int allDrawFlags =
    DrawMesh | DrawSurface | DrawControlPoints | DrawControlNet | DrawHighlight | DrawIsolines;

// The sample grids of a NURBS patch: one grid of n × n samples for each non-empty span pair.
struct TSpanSampling {
    std::size_t spanPairs = 0;
    int samplesPerSpan = 0;
};

// One surface set up for a benchmark, with what the benchmark needs to know about it.
class TSubject {
public:
    virtual ~TSubject() = default;

    virtual TPatch& patch() = 0;
    virtual bool isEvaluated() const = 0;
    // The sample points the last draw left (or, before the first one, will leave).
    virtual std::size_t samplePointCount() const = 0;
    virtual TBarycentric highlight() const { return TBarycentric(0.4, 0.3); }
    // How a surface sampled span by span is sampled (it follows from the settings alone);
    // nothing for the others.
    virtual std::optional<TSpanSampling> spanSampling() const { return std::nullopt; }
    // The note on a report of this surface: its span sampling and how it is changed.
    std::string note() const;

    void draw(int flags) { patch().draw(TIndex(false, 0), highlight(), flags); }

    // Marks the surface changed through its public API. When the kind's own cheap change
    // leaves the samples standing, a change of the sample count there and back takes its
    // place from then on. Returns whether the samples are now out of date.
    bool markChanged();

    // Whether a change has been made while the samples were up to date, and whether one of
    // those left them standing even so.
    bool changeWasChecked() const { return checked; }
    bool changeFailed() const { return failed; }
    bool changesBySampleCount() const { return bySampleCount; }

protected:
    // The cheapest change of the kind's own that should force a resample.
    virtual void touch() = 0;

private:
    bool bySampleCount = false;
    bool checked = false;
    bool failed = false;
};

std::unique_ptr<TSubject> makeBezierSubject(int degreeU, int degreeV, int n);
std::unique_ptr<TSubject> makeCoonsSubject(int degreeU, int degreeV, int n);
// The net as setControlPointCount lays it: flat, every weight 1.
std::unique_ptr<TSubject> makeNurbsSubject(unsigned count, int degree, int n);
// A net that is not flat and not polynomial: each point's z and weight (within 0.5 … 2)
// moved by a fixed pattern, so that the rational paths run and the surface has relief.
std::unique_ptr<TSubject> makeRaisedNurbsSubject(unsigned count, int degree, int n);
std::unique_ptr<TSubject> makeTriangleSubject(int degree, int n);
std::unique_ptr<TSubject> makeCyclideSubject(int n);
std::unique_ptr<TSubject> makeCylinderPlaneSubject(int n);

// The surface that one body leaves for the next of the same row: the repaints reuse the
// frames' surface, and a frame goes on from the last one's as a user's edits do. It holds one
// surface at a time, so that a large one does not stay while the next row runs.
class TSubjectSlot {
public:
    // This row's surface, if it is here; any other row's is dropped.
    std::unique_ptr<TSubject> take(const std::string& row) {
        std::unique_ptr<TSubject> taken = std::move(subject);
        if (key != row)
            taken.reset();
        return taken;
    }
    void put(const std::string& row, std::unique_ptr<TSubject> kept) {
        key = row;
        subject = std::move(kept);
    }

private:
    std::string key;
    std::unique_ptr<TSubject> subject;
};

#endif
