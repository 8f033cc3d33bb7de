#pragma once
// Regression for several parts: a series is cut into a given number of
// consecutive parts of at least a given length, a polynomial (or the mean) is
// fitted to each part, and the split with the smallest total residual sum of
// squares is found. The search is exact: dynamic programming over the part
// costs (from prefix sums for the mean and the straight line, from a QR
// updated point by point for higher degrees), with ties going to the split
// that comes first when the last break moves fastest. The same procedure with
// one fixed split and the mean of each part shows the size of an adjustment
// around a year. Qt-free; a stop request is polled between rows of the search.

#include "core/series.h"
#include "homogeneity/regression_models.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The values by position (index 0 is position 1). X empty: each part is
// fitted on the positions within it, missing values keeping their places
// (a part is fitted on time); else on these x values (pairs).
struct PartsProblem {
    std::vector<double> Y;
    std::vector<double> X;
    int32_t Degree = 1;     // 0..9
    int32_t MinLength = 5;  // positions per part, at least 1
};

// n * S_e of the fit of positions [from, to) (1-based, to exclusive) through
// the report-free least squares; +infinity when that fit fails (no unique
// solution, too big numbers). The reference the search agrees with.
double PartCost(const PartsProblem& problem, int32_t from, int32_t to);

struct PartsSplit {
    std::vector<int32_t> P;  // P[0] = start .. P[parts] = N + 1
    double Total = 0.0;      // sum of the part costs
    bool Found = false;      // some admissible split has every fit
    bool Interrupted = false;
};

// The best split of positions start..N into `parts` parts. stop is asked
// once per row of the search; progress gets 0..100.
PartsSplit BestSplit(const PartsProblem& problem, int32_t start, int32_t parts,
                     const std::function<bool()>& stop = {}, const std::function<void(int)>& progress = {});

// Number of admissible splits of `length` positions into `parts` parts of at
// least minLength (as a real: it can exceed 64 bits).
double CountSplits(int32_t length, int32_t parts, int32_t minLength);

// The search of the window: modes 0 (a series on its positions), 2 (the
// second series of a pair on the first), 10 (two means around a year) and 12
// (the same on the differences or ratios of a pair).
struct PartsOptions {
    uint8_t Mode = 0;
    int32_t Parts = 2;       // requested number of parts
    int32_t MinValues = 5;   // minimum values per part
    int32_t Degree = 1;      // 0 the mean, 1 a line, 2..9 a polynomial
    int32_t Year = 0;        // modes 10, 12: first year of the second part
    int32_t Period = 20;     // modes 10, 12: years on each side (values of annual data)
    uint8_t SeriesMode = 1;
    std::function<bool()> Stop;
    std::function<void(int)> Progress;
    // How many per-split trace lines are kept before the count of the rest.
    size_t TraceLines = 100;
};

struct PartsResult {
    RegressionSeries Series_;   // TestValues, FittedValues, AuxValues (odd parts), AuxValues2 (even)
    std::vector<int32_t> P;     // the best split
    std::vector<std::vector<double>> Coefficients;  // per part
    double Sr = 0.0, Se = 0.0;  // best SSR and SSE per value present
    double R2 = 0.0;
    int32_t Parts = 0;          // the number of parts used
    double Splits = 0.0;        // admissible splits searched
    bool Found = false;
    bool Interrupted = false;
    // Why the series has no break to find (values without spread, or one
    // fit of the whole series without residuals); empty when it was searched.
    std::string NoResult;
    std::string PositionsText;
    std::string SummaryText;
    std::vector<std::string> Memo;
    // The report of this run with its trace lines (those that begin with
    // "."), what "Show Details" shows.
    std::vector<std::string> Lines;
};

enum class PartsOutcome : uint8_t { Done, Refused };

// Runs the search and fills the report lines, the memo lines, the curves and the
// summary. Refused (with a message) when the data cannot be split as asked:
// a year outside the series, no values, a pair mode without a pair.
PartsOutcome kMNC_parts(Series series, const PartsOptions& options, PartsResult& out);
