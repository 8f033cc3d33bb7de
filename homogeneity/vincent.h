#pragma once
// The Vincent test: a candidate Y is regressed on its reference X and on
// time in four models (homogeneous, trend, step, trends before and after a
// step), and the residuals of the chosen model are judged: lags of their
// autocorrelation outside 2/sqrt(n), the Durbin-Watson D against its 5 %
// bounds, and the lag-one serial correlation and von Neumann ratio. Three
// failures of four mark the candidate as suspect.
//
// Qt-free; works on copies of the gap-free pairs and never on open data.
// The split searches of the step models evaluate every split from updated
// normal equations (prefix sums), so a model costs O(n); only the best split
// is fitted directly.

#include "core/series.h"
#include "core/time_axis.h"
#include "homogeneity/snht.h"  // StopRequest

#include <cstdint>
#include <string>
#include <vector>

struct VincentOptions {
    uint8_t DecPlaces = 1;        // decimals of data values (100: automatic)
    uint8_t SeriesMode = 2;       // numbers of monthly and daily modes take automatic decimals
    double MissingValue = -999.0;
    int32_t MissingCount = 0;     // values removed before the test (for the report)
    GapFreeAxis Axis;             // times of the positions
    StopRequest Stop;             // asked now and then during the split searches
};

// Durbin-Watson 5 % bounds of the model's k. The fitted quartics hold up to
// about 100 values and run off beyond; longer series take the bounds of 100.
struct DurbinWatsonBounds {
    double Lower = 0.0;
    double Upper = 0.0;
    bool Held = false;  // n above 100: the bounds of n = 100
};
DurbinWatsonBounds DurbinWatsonBoundsOf(uint8_t k, int32_t n);
// The Durbin-Watson D of residuals e (sum of squared successive differences
// over the sum of squares; missingValue when that sum is 0) and the lag-one
// autoregression r1 (0 when undefined).
void DurbinWatsonD(const std::vector<double>& e, double missingValue, double& D, double& r1);
constexpr int32_t DurbinWatsonBoundsLimit = 100;

struct VincentComputation {
    uint8_t Model = 1;
    std::vector<std::string> Lines;     // the report
    std::vector<double> Coefficients;   // b_0, b_1 (reference), b_2, ... of the model shown
    std::vector<double> Residuals;      // of the model shown, gap-free order
    std::vector<double> Fitted;         // fitted values (model 1: zeros)
    double Model1SSE = 0.0;
    double ResidualVariance = 0.0;      // SSE / n of the model shown
    double D = -999.0;                  // Durbin-Watson D (the missing code when SSE = 0)
    double LagOne = 0.0;                // lag-1 autoregression coefficient of the residuals
    double SerialR = 0.0;               // lag-1 serial correlation of the randomness block
    double ResidualMean = 0.0;
    std::vector<double> Acf;            // residual autocorrelations, lags 0..L, L = n div 3
    double ConfLimit = 0.0;             // 2 / sqrt(n)
    std::string LagsText;               // "2,5," or "  /"
    int32_t LagsOut = 0;
    DurbinWatsonBounds Bounds;
    std::string Verdict;                // "O.K.", " ? " or "out"
    int32_t Failures = 0;
    std::string Summary;                // the one-line result of the overview
    // Models 3 and 4: the gap-free position p of the step (0 when none),
    // its position on the full series and its time.
    int32_t StepPosition = 0;
    int32_t StepFullPosition = 0;
    double StepTime = 0.0;
    double StepMagnitude = 0.0;         // model 4
    double StepT = 0.0;                 // model 3: t of the fitted values at the step
    double StepF = 0.0;                 // model 3: F of "no change"
    bool TooShort = false;              // models 3, 4 on fewer than 7 values: model 1 shown
    int32_t N = 0;                      // values tested (without the missing ones)
    // The residuals of the model shown have no spread (it fits without
    // residue): its coefficients stand, the statistics of its residuals
    // show "-" and fail nothing.
    bool ResidualsWithoutSpread = false;
    // Why the test has no result: no values, too few, or a candidate that
    // its reference explains without residue (the reference plus a
    // constant): no step and no verdict may be shown then.
    std::string NoResult;
    bool Interrupted = false;
};

constexpr int32_t VincentStepMinValues = 7;

// Computes model 1 and then the asked model (2 to 4) on the gap-free pairs
// (X the reference, Y the candidate).
void VincentCompute(uint8_t model, const std::vector<ValuePair>& pairs, const VincentOptions& options,
                    VincentComputation& out);
