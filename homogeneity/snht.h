#pragma once
// The standard normal homogeneity test (SNHT) of Alexandersson in its five
// forms: a single shift of the mean, version II (shift with a free standard
// deviation), a shift of mean and standard deviation, a double shift and a
// trend between two levels. The statistic is computed on the standardised
// values with cumulative sums, so the shift forms are linear in n and the
// double-shift and trend searches quadratic.
//
// Qt-free: the window passes a stop request that the long searches ask once
// per outer step (the Esc of the busy-job protocol).

#include "core/series.h"
#include "core/workspace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Asked between steps of a long search; true means "stop now".
using StopRequest = std::function<bool()>;

enum class SnhtVariant : uint8_t { Shift, VersionII, DoubleShift, Trend, TwoDeviations };
enum class SnhtRelation : uint8_t { Differences, Ratios, Single };

// The kinds: shift 0/1/5, version II 10/11/110, double shift 20/21/25,
// trend 30/31/52, two standard deviations 40/41/210 (differences, ratios,
// single series).
bool IsSnhtKind(uint8_t kind);
SnhtVariant SnhtVariantOf(uint8_t kind);
SnhtRelation SnhtRelationOf(uint8_t kind);

// The tested value of one pair (X the reference, Y the candidate): Y / X for
// ratios (0 when X is 0; 1 when both are 0 and onesForZeroRatios), Y - X for
// differences, X for a single series.
double SnhtTestedValue(SnhtRelation relation, const ValuePair& pair, bool onesForZeroRatios);

// The computation on the tested values q (q[0] is position 1).
struct SnhtComputation {
    std::vector<double> Z;      // standardised values (unchanged when their spread is 0)
    double Spread = 0.0;        // s; the missing-value code when the spread is 0
    // Statistic per split: Statistic[j] belongs to position FirstSplit + j.
    // Shift: T(k), k = 1..n-1; version II and two deviations: k = 2..n-2;
    // trend: the largest T(a, b) over b for each start a = 1..n-L; double
    // shift: empty (the statistic is two-dimensional).
    std::vector<double> Statistic;
    int32_t FirstSplit = 1;
    int32_t K0 = 0;             // position of the maximum (double shift, trend: a0)
    int32_t K1 = 0;             // double shift, trend: b0
    double T0 = 0.0;            // the maximum
    double Amount = 0.0;        // amount of change (0 where the kind gives none)
    bool NoSpread = false;      // the values have no spread: no split shows a change
    // Version II: a split whose parts have no spread (a step without noise:
    // the logarithm of zero); two deviations: no split has spread in both
    // parts. Either way the statistic cannot be computed.
    bool PartsWithoutSpread = false;
    bool Interrupted = false;   // the stop request ended the search
};

struct SnhtOptions {
    uint8_t TrendLength = 5;        // minimal length L of a trend
    uint8_t RelationKind = 2;       // 2 differences, else ratios (amounts of kind 5 and II)
    double MissingValue = -999.0;   // the spread used when the values are constant
    StopRequest Stop;               // asked once per outer step of double shift and trend
};

// Standardises q into z (sample standard deviation, divisor n - 1) and
// computes the statistic, its maximum (the first one wins) and the amount of
// change.
void SnhtCompute(uint8_t kind, const std::vector<double>& q, const SnhtOptions& options,
                 SnhtComputation& out);

// The fewest values (without missing ones) a kind can test, as its search
// needs them: a split with values on both sides (two on either side for
// version II, two deviations and the double shift), a trend its minimal
// length and a value before it.
int32_t SnhtShortestSeries(uint8_t kind, uint8_t trendLength);

// 95 % critical values. n is the length of the tested series with its
// missing values. The double-shift cubic grows without bound beyond the
// lengths it was fitted on; it is capped like the shift polynomial.
double CritValShift95(int32_t n);
double CritValDoubleShift95(int32_t n);
constexpr double CritValTwoDeviations95 = 16.9;

// What the detail lines of one run are written from (see SnhtResults).
struct SnhtDetails;

// The window's results of one test run.
struct SnhtResults {
    int32_t N = 0;
    double ChangeYear = 0.0;
    double SecondChangeYear = 0.0;
    double ToValue = 0.0;
    double ChangeAmount = 0.0;
    // Why the test has no result (no values, too few, no spread): no time
    // and no mark may be shown then. Empty when it has one.
    std::string NoResult;
    // The detail lines of this run (the window keeps them for "Show
    // Details"): the heading, a line per split for the shift, version II
    // and two-deviation kinds, and the closing line; the single missing-value
    // line instead when values were missing. A long series has a line for
    // each of its tens of thousands of splits and few runs are looked at in
    // detail, so the lines are written on the first call, from the numbers
    // of the run and with its formatting (decimals, series mode, time axis).
    const std::vector<std::string>& Lines() const;
    std::shared_ptr<const SnhtDetails> Details;
};

enum class TestOutcome : uint8_t {
    Done,        // results, test values and detail lines are set
    Empty,       // no values: nothing computed
    Locked,      // another computation holds a series without its missing values
    Failed,      // reported through ReportError; results as far as they were set
    Interrupted  // the stop request ended the search; no results
};

// Runs one SNHT kind on a series (pairs or a single series) of the
// workspace ws through the missing-value protocol: fills the results with
// their detail lines and replaces testValues (null on every outcome but
// Done). The shared result lines of ws are left alone: the window keeps the
// lines of its own run. The relation kind (amounts as differences or
// ratios) and the labels come from ws. Exceptions are reported under
// "ftestAB.Alexandersson". The stop request is asked once per outer step of
// the double-shift and trend searches.
TestOutcome Alexandersson(uint8_t kind, uint8_t trendLength, Series series, SnhtResults& results,
                          Series& testValues, const StopRequest& stop = {},
                          Workspace& ws = ProgramWorkspace());
