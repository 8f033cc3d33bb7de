#pragma once
// The bivariate homogeneity test: a candidate Y against a reference X,
// tested for one shift of Y relative to its linear dependence on X,
// Y = B + c*X. For every split i the shift D(i) that a step after the split
// would need and its statistic T(i) are computed; the largest T is the
// change. Qt-free.

#include "core/series.h"
#include "core/workspace.h"
#include "homogeneity/snht.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The characteristics of a pair series: means, standard deviations and the
// covariance with the divisor n - statPop (n > 1; 0 otherwise).
struct PairMoments {
    double MeanX = 0.0, MeanY = 0.0, SdX = 0.0, SdY = 0.0, Cov = 0.0;
};
PairMoments PairMomentsOf(const std::vector<ValuePair>& pairs, bool statPop);

struct BivariateComputation {
    // First pass, on the pairs as they are: T(i) and D(i), i = 1..n-1
    // (entry i - 1), for the detail lines.
    std::vector<double> RawStatistic;
    std::vector<double> Shift;
    // Second pass, on the standardised pairs: T(i), i = 1..n-1, and its
    // maximum, the test statistic T0.
    std::vector<double> Statistic;
    double T0 = 0.0;
    int32_t K0 = 0;            // split of the first pass's maximum (0: none)
    double Amount = 0.0;       // the shift of Y at K0
    double B = 0.0, C = 0.0;   // Y = B + c X before the change
    double B2 = 0.0;           // intercept after the change
    PairMoments Moments;       // of the standardised pairs (the window's fields)
    bool ZeroVariance = false; // some split had K(i) = 0 in the first pass
    bool Strange = false;      // the closed-form shift differs from D(K0)
};

// Where the characteristics of a pair series come from; PairMomentsOf when
// none is given.
using PairMomentsSource = std::function<PairMoments(const std::vector<ValuePair>&)>;

void BivariateCompute(const std::vector<ValuePair>& pairs, bool statPop, BivariateComputation& out,
                      const PairMomentsSource& moments = {});

// Whether Y lies on a straight line in X but for rounding residue (the
// residuals of the least-squares line have no spread; with a reference
// without spread, whether Y has none): the reference explains the candidate
// exactly and no step is left to find.
bool ReferenceExplainsCandidate(const std::vector<ValuePair>& pairs);

// 95 % critical value; n is the length of the tested series with its
// missing values.
double CritValBivar95(int32_t n);

struct BivariateResults {
    int32_t N = 0;
    double ChangeYear = 0.0;
    double ToValue = 0.0;
    double ChangeAmount = 0.0;
    PairMoments Moments;  // of the standardised pairs
    std::vector<std::string> Lines;  // the detail lines (copied to ResultLines)
    // Why the test has no result (no values, too few, a reference or
    // differences without spread): no time and no mark may be shown then.
    std::string NoResult;
};

// Runs the test on a pair series of the workspace ws through the
// missing-value protocol: fills the results with their detail lines,
// replaces testValues (null unless Done) and copies the lines to the
// workspace's ResultLines. A split with zero variance is reported once per
// run. Exceptions are reported under "ftestAB.BivariateTest".
TestOutcome BivariateTest(Series series, BivariateResults& results, Series& testValues,
                          Workspace& ws = ProgramWorkspace());
